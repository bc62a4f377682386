// The record store's undo helpers that the run-time state uses. The class
// gathers more members as the record store is built; these need nothing of
// an instance.
#pragma once

#include <string>
#include <string_view>

class cModSxd1 {
public:
    // A record range: the first and the latest record address (3 characters
    // each). An empty range becomes the address twice; otherwise characters
    // 4 to 6 become the address.
    static void MakeExplodeStr(std::string& range, std::string_view address);
};
