#pragma once
// Enter on the official data-entry forms that turn Enter into Tab: inside a
// grid it stays in the grid. While a cell is being edited the edit ends at
// once and the grid's after-edit moves on to the next cell, where the next
// key lands; on the grid itself it moves to that next cell. The focus never
// leaves a grid on Enter.
#include <functional>
#include <utility>

namespace forms { class FlexGrid; }

namespace GridEnter {

enum class Focus { Outside, Editing, OnGrid };

// Where the keyboard focus is for this grid: elsewhere, in the editor of
// one of its cells, or on the grid itself.
Focus Of(const forms::FlexGrid& grid);

// The form's Enter (its KeyPress with 13), which it drops: Editing ends the
// edit (the grid takes the focus back, and its after-edit runs), OnGrid
// moves the current cell to next(row, col), Outside sends Tab. Returns where
// the focus was.
Focus Handle(forms::FlexGrid& grid, int& KeyAscii, const std::function<std::pair<int, int>(int, int)>& next);

} // namespace GridEnter
