#pragma once
// What Tavlora does at start before its login window: the program's title,
// translations and error handler, the program folder, the one-copy check
// and the files a first start places in the data folder; and what it does
// once that window is on the screen.
#include <optional>

class QWidget;

namespace Start {

// Runs the start up to the building of the login window. Empty when it may
// be built; otherwise the program ends with the code given (a message has
// been shown, or another copy is running).
std::optional<int> Prepare();

// Ends what Prepare began: the users database of a first start, whose
// password hash is worked out beside the rest of the start, so the login
// window is built in the meantime and shown after this. Empty when the
// login may be shown; otherwise the program ends with the code given (a
// message has been shown).
std::optional<int> Finish();

// The blank forms the prints draw over are written into the program folder
// (those missing) once the first window has been painted: drawing them
// takes longer than everything else of a first start, and nothing needs
// them before a login. One that cannot be written leaves its print without
// a background, nothing more.
void AfterShown(QWidget& first);

} // namespace Start
