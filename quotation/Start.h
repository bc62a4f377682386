#pragma once
// What Tavlora does at start before its login window: the program's title,
// translations and error handler, the program folder, the one-copy check
// and the files a first start places in the data folder; and what it does
// once that window is on the screen.
#include <optional>

class QWidget;

namespace Start {

// Runs the start up to the login window. Empty when the login may be shown;
// otherwise the program ends with the code given (a message has been shown,
// or another copy is running).
std::optional<int> Prepare();

// The blank forms the prints draw over are written into the program folder
// (those missing) once the first window has been painted: drawing them
// takes longer than everything else of a first start, and nothing needs
// them before a login. One that cannot be written leaves its print without
// a background, nothing more.
void AfterShown(QWidget& first);

} // namespace Start
