#pragma once
// What Tavlora does at start before its login window: the program's title,
// translations and error handler, the program folder, the one-copy check
// and the files a first start places in the data folder.
#include <optional>

namespace Start {

// Runs the start up to the login window. Empty when the login may be shown;
// otherwise the program ends with the code given (a message has been shown,
// or another copy is running).
std::optional<int> Prepare();

} // namespace Start
