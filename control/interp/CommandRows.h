// The table of one command group: each row hands a run of action numbers
// to its handler, which gets the step's parts in one bundle. An action no
// row takes answers Unable, which the dispatch ends with the
// unable-command message.
#pragma once

#include "control/interp/KeloActionInterpreter.h"
#include "control/store/cModSxd.h"

#include <cstdint>
#include <span>

struct KeloParts;

// What a handler of a command group works on.
struct CommandStep {
    KeloActionInterpreter& in;
    const KeloParts& parts;
    KeloActionState& a;
    cModSxd& sxd;
};

struct CommandRow {
    int16_t first, last;
    KeloActionSteps::StepEnd (*handler)(CommandStep& s);
};

inline KeloActionSteps::StepEnd RunCommandRows(std::span<const CommandRow> rows, CommandStep& s)
{
    for (const CommandRow& row : rows)
        if (s.a.energty >= row.first && s.a.energty <= row.last)
            return row.handler(s);
    return KeloActionSteps::StepEnd::Unable;
}
