/*
 * Keeps the one state object of the process and, on reset, closes the row before its database.
 */
#include "editor/RuzaduState.h"

namespace ruzadu {

void RuzaduState::Reset()
{
    if (PrintPositionRs) PrintPositionRs->Close();
    if (JobDatabase) JobDatabase->Close();
    *this = RuzaduState();
}

RuzaduState& State()
{
    static RuzaduState state;
    return state;
}

} // namespace ruzadu
