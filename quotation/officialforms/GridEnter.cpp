#include "quotation/officialforms/GridEnter.h"
#include "platform/forms/FlexGrid.h"
#include "quotation/clientbook/SendKey.h"
#include <QApplication>

namespace GridEnter {

Focus Of(const forms::FlexGrid& grid)
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return Focus::Outside;
    if (focus == &grid) return Focus::OnGrid;
    return grid.isAncestorOf(focus) ? Focus::Editing : Focus::Outside;
}

Focus Handle(forms::FlexGrid& grid, int& KeyAscii, const std::function<std::pair<int, int>(int, int)>& next)
{
    const Focus where = Of(grid);
    switch (where) {
    case Focus::Editing:
        // The edit ends at once, as the editor loses the focus to its grid:
        // the cell is kept and the grid's after-edit moves on before the
        // next key comes.
        KeyAscii = 0;
        grid.setFocus(Qt::OtherFocusReason);
        break;
    case Focus::OnGrid: {
        KeyAscii = 0;
        if (grid.Row() < 0 || grid.Col() < 0) break;
        const auto [row, col] = next(grid.Row(), grid.Col());
        grid.SetRow(row);
        grid.SetCol(col);
        break;
    }
    case Focus::Outside:
        KeyAscii = 0;
        SendKey::SendKeyInput(9, true);
        break;
    }
    return where;
}

} // namespace GridEnter
