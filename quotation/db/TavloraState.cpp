#include "quotation/db/TavloraState.h"

TavloraState& State()
{
    static TavloraState state;
    return state;
}

void TavloraState::Reset()
{
    // Recordsets before the connections they were opened on.
    SharedRecordset.reset();
    MemoRecordset.reset();
    *this = TavloraState();
}
