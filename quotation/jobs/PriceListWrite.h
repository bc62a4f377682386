#pragma once
// The one way the price-list windows write: the step is tried again while
// another user holds a lock, and whatever error is left is shown to the user.
#include <functional>

namespace PriceList {

// Runs the write; on an error it is shown and false returned.
bool Write(const std::function<void()>& step);

} // namespace PriceList
