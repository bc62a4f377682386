// Writing a file so that a failure leaves no partial file behind and an
// existing file as it was: the content goes into a new file beside the
// target (mkstemp), which is renamed over the target once every write has
// succeeded.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace SaveReplacing {

// write gets the path of the new file and returns true when everything was
// written. True when the target then holds the new content.
bool Save(std::string_view target, const std::function<bool(const std::string& tempPath)>& write);
// The same for content held whole in memory.
bool SaveBytes(std::string_view target, std::string_view bytes);

} // namespace SaveReplacing
