#pragma once
// The chosen one of a dialog's twelve colour panels: a click marks it (2)
// and unmarks the others (0); the opener reads back the first marked one.
// Shown, when set, draws each panel's new state, so the user sees the choice.
#include <array>
#include <cstdint>
#include <functional>

namespace ruzadu {

struct PanelMarking {
    std::array<int16_t, 12> Marked{};
    std::function<void(int i, bool marked)> Shown;
    void Mark(int i)
    {
        Marked.fill(0);
        if (i >= 0 && i < 12) Marked[size_t(i)] = 2;
        if (Shown)
            for (int j = 0; j < 12; ++j) Shown(j, Marked[size_t(j)] == 2);
    }
    // The index of the first marked panel; -1 when none is.
    int FirstMarked() const
    {
        for (size_t i = 0; i < Marked.size(); ++i)
            if (Marked[i] == 2) return int(i);
        return -1;
    }
};

} // namespace ruzadu
