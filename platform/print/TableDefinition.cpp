// Tables defined cell by cell: StartTable, the rows AddTable keeps, the
// settings of TableCell, and EndTable, which lays them out with their merged
// cells, heights, alignments, fonts and upright texts.
#include "platform/print/PagePainter.h"
#include "platform/print/TableDef.h"
#include "platform/runtime/Runtime.h"
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace print {

namespace {

// Being noreturn, it can end the default branch of a switch in functions that must return a value.
[[noreturn]] void RefuseTable(const QString& what) { throw rt::Error(380, what); }

// The lines of a cell's text and the height they take.
double LinesHeight(const QString& text, const QFont& font, double room)
{
    const QFontMetricsF fm(font);
    if (text.isEmpty()) return 0;
    const qsizetype lines = CellLines(text, font, room).size();
    // The last line counts with its bare height, without the leading below it: three lines take
    // two line spacings plus one height.
    return double(lines - 1) * fm.lineSpacing() + fm.height();
}

// As AddTable's cells: a word wider than the room sets the text smaller.
FontSpec FitAcross(const FontSpec& font, const QString& text, double room)
{
    // Each step goes down to the next half point: 10 becomes floor(19) / 2 = 9.5, and 10.3 also
    // becomes 9.5. It stops at 1 pt even if the widest word is still too wide.
    FontSpec f = font;
    if (room <= 0 || text.isEmpty()) return f;
    while (f.size > 1 && WidestWord(text, QtFont(f)) > room) f.size = std::max(1.0, std::floor(f.size * 2 - 1) / 2);
    return f;
}

// Codes 5 and 7 both centre the text, so the code can't be recovered from the Align; that is why a
// cell stores both. Any other code is refused with error 380.
Align AlignOfSetting(int code)
{
    switch (code) {
    case 3: return Align::Left;
    case 5:
    case 7: return Align::Center;
    default: RefuseTable(QStringLiteral("Unknown cell alignment %1").arg(code));
    }
}

} // namespace

void Layout::StartTable()
{
    CheckStarted();
    EndLine();
    // A definition still open is dropped here, with its rows, and an empty one takes its place.
    def_ = std::make_unique<TableDef>();
}

void Layout::SetTableCell(int setting, int row, int col, const rt::Variant& value)
{
    SetTableCell(setting, row, col, row, col, value);
}

// Rows and columns are 1-based and both ends are included. The range and the value are checked
// before the first cell is touched, so a refused call leaves the table as it was.
void Layout::SetTableCell(int setting, int row1, int col1, int row2, int col2, const rt::Variant& value)
{
    if (!def_) throw rt::Error(381, QStringLiteral("No table is being defined"));
    const int rows = int(def_->rows.size());
    if (row1 < 1 || row2 < row1 || row2 > rows || col1 < 1 || col2 < col1)
        throw rt::Error(381, QStringLiteral("No cells (%1, %2) to (%3, %4)").arg(row1).arg(col1).arg(row2).arg(col2));
    // Rows may differ in their number of cells, so the last column is checked against each row in
    // the range.
    for (int r = row1; r <= row2; ++r)
        if (col2 > int(def_->rows[size_t(r - 1)].cells.size()))
            throw rt::Error(381, QStringLiteral("Row %1 has no column %2").arg(r).arg(col2));
    // The value is read once, before any cell changes.
    std::function<void(TableDef::Row&, TableDef::Cell&)> apply;
    switch (setting) {
    case tcRowHeight: {
        const double h = value.type() == rt::Variant::Type::String ? ParseLength(value.toText()) : value.toDouble();
        if (h < 0) RefuseTable(QStringLiteral("Negative row height"));
        // The height belongs to the row, so the columns given matter only for the range check.
        // Setting 0 goes back to the height the texts need.
        apply = [h](TableDef::Row& r, TableDef::Cell&) { r.height = h; };
        break;
    }
    case tcColSpan:
    case tcRowSpan: {
        const int n = value.toLong();
        if (n < 1) RefuseTable(QStringLiteral("A cell spans at least itself"));
        // Spans are not held against the table's size here, as rows may still be added;
        // LayDefinedTable cuts them off at the edges.
        if (setting == tcColSpan) apply = [n](TableDef::Row&, TableDef::Cell& c) { c.colSpan = n; };
        else apply = [n](TableDef::Row&, TableDef::Cell& c) { c.rowSpan = n; };
        break;
    }
    case tcText: {
        const QString text = value.toText();
        apply = [text](TableDef::Row&, TableDef::Cell& c) { c.text = text; };
        break;
    }
    case tcAlign: {
        const int code = value.toLong();
        const Align a = AlignOfSetting(code);
        apply = [code, a](TableDef::Row&, TableDef::Cell& c) { c.alignCode = code; c.align = a; };
        break;
    }
    case tcFontName: {
        const QString name = value.toText();
        apply = [name](TableDef::Row&, TableDef::Cell& c) { c.font.name = name; };
        break;
    }
    case tcVertical: {
        const bool on = value.toBool();
        apply = [on](TableDef::Row&, TableDef::Cell& c) { c.vertical = on; };
        break;
    }
    default: RefuseTable(QStringLiteral("Unknown table-cell setting %1").arg(setting));
    }
    for (int r = row1; r <= row2; ++r) {
        TableDef::Row& row = def_->rows[size_t(r - 1)];
        for (int c = col1; c <= col2; ++c) apply(row, row.cells[size_t(c - 1)]);
    }
}

// Cells can be read only while the table is being defined: once EndTable has taken the definition,
// each call throws 381.
rt::Variant Layout::TableCell(int setting, int row, int col) const
{
    if (!def_ || row < 1 || row > int(def_->rows.size()) || col < 1 ||
        col > int(def_->rows[size_t(row - 1)].cells.size()))
        throw rt::Error(381, QStringLiteral("No cell (%1, %2)").arg(row).arg(col));
    const TableDef::Row& r = def_->rows[size_t(row - 1)];
    const TableDef::Cell& c = r.cells[size_t(col - 1)];
    switch (setting) {
    case tcRowHeight: return rt::Variant(r.height);
    case tcColSpan: return rt::Variant(c.colSpan);
    case tcText: return rt::Variant(c.text);
    // Gives back the code as it was set, 0 when no setting was made, even if the row's format
    // aligned the cell.
    case tcAlign: return rt::Variant(c.alignCode);
    case tcFontName: return rt::Variant(c.font.name);
    case tcRowSpan: return rt::Variant(c.rowSpan);
    case tcVertical: return rt::Variant(c.vertical);
    default: RefuseTable(QStringLiteral("Unknown table-cell setting %1").arg(setting));
    }
}

void Layout::EndTable()
{
    if (!def_) return;
    // Taking the definition out first closes it whatever follows: if CheckStarted or the layout
    // throws, no half-finished table stays open.
    const std::unique_ptr<TableDef> def = std::move(def_);
    CheckStarted();
    LayDefinedTable(*def);
}

FontSpec Layout::FitVertical(const FontSpec& font, const QString& text, double along, double across) const
{
    // Half points down to 1 pt, until the widest word fits along the cell
    // and the lines side by side fit across it.
    FontSpec f = font;
    // For upright text the lines run along the cell's height and stack across its width. The
    // wrapping changes with the font size, so the lines are counted anew at each size tried.
    const auto fits = [&] {
        const QFont q = QtFont(f);
        const double lines = double(CellLines(text, q, along).size());
        return WidestWord(text, q) <= along && lines * QFontMetricsF(q).lineSpacing() <= across;
    };
    if (text.isEmpty() || along <= 0 || across <= 0) return f;
    while (f.size > 1 && !fits()) f.size = std::max(1.0, std::floor(f.size * 2 - 1) / 2);
    return f;
}

// Works in passes that build on each other: column widths, spans, fonts and row heights, extra
// height for merged cells, and last the placing on pages. Nothing is placed before all heights are
// final, because a merged cell can still make a lower row taller.
void Layout::LayDefinedTable(const TableDef& def)
{
    const int rows = int(def.rows.size());
    if (rows == 0) return;
    struct Placed {
        bool covered = false;              // inside another cell's span
        int rowEnd = 0, colEnd = 0;        // last row and column it covers, 0-based
        double x = 0, width = 0;
        FontSpec font;
    };
    auto placed = std::vector<std::vector<Placed>>(size_t(rows));
    auto widths = std::vector<std::vector<double>>(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const auto& cells = def.rows[size_t(r)].cells;
        double total = 0;
        for (const auto& c : cells) total += c.width;
        // Each row is scaled by its own total, and only ever down. Rounding down keeps the scaled
        // cells from adding up to more than the room: 1001 twips at 0.75 become 750.
        const double scale = WidthScale(total);
        for (const auto& c : cells) widths[size_t(r)].push_back(scale < 1 ? std::floor(c.width * scale) : c.width);
        placed[size_t(r)].resize(cells.size());
    }
    // The spans, as far as the table reaches; a cell inside one prints nothing.
    for (int r = 0; r < rows; ++r) {
        const auto& cells = def.rows[size_t(r)].cells;
        double x = left_;
        for (int c = 0; c < int(cells.size()); ++c) {
            Placed& p = placed[size_t(r)][size_t(c)];
            // Covered cells get their x too, since the cells to their right are counted on from
            // it.
            p.x = x;
            x += widths[size_t(r)][size_t(c)];
            // Cells are visited row by row from the left, so a cell already covered by an earlier
            // one starts no span, whatever its own settings say.
            if (p.covered) continue;
            // In a table of four rows, a cell in row index 2 with a row span of 5 ends at min(3,
            // 6) = 3.
            p.rowEnd = std::min(rows - 1, r + cells[size_t(c)].rowSpan - 1);
            p.colEnd = std::min(int(cells.size()) - 1, c + cells[size_t(c)].colSpan - 1);
            for (int k = c; k <= p.colEnd; ++k) p.width += widths[size_t(r)][size_t(k)];
            // Covering goes by column index, not by position, and a lower row with fewer cells is
            // covered only as far as it reaches.
            for (int rr = r; rr <= p.rowEnd; ++rr)
                for (int k = c; k <= p.colEnd && k < int(placed[size_t(rr)].size()); ++k)
                    if (rr != r || k != c) placed[size_t(rr)][size_t(k)].covered = true;
        }
    }
    // Heights: as set when the texts fit in them, else as the texts need
    // with the cell's room above and below.
    const auto need = [&](const TableDef::Cell& c, const Placed& p) {
        return LinesHeight(c.text, QtFont(p.font), p.width - 2 * padX_);
    };
    auto heights = std::vector<double>(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const TableDef::Row& row = def.rows[size_t(r)];
        double text = 0;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            Placed& p = placed[size_t(r)][c];
            if (p.covered) continue;
            // An upright text keeps its font for now, because fitting it needs the final cell
            // height; FitVertical does that when the cell is placed. Other texts are fitted to the
            // whole merged width.
            p.font = row.cells[c].vertical ? row.cells[c].font : FitAcross(row.cells[c].font, row.cells[c].text,
                                                                            p.width - 2 * padX_);
            // Upright texts never make a row taller, and a cell reaching over several rows is
            // dealt with in the next pass.
            if (row.cells[c].vertical || p.rowEnd > r) continue;
            text = std::max(text, need(row.cells[c], p));
        }
        // A set height is compared with the bare text: with 300 set, a text of 250 leaves 300,
        // while a text of 320 with padY_ 40 gives 400. With no height set, the row holds at least
        // one line of its first cell's font, plus the padding.
        if (row.height > 0) heights[size_t(r)] = row.height >= text ? row.height : text + 2 * padY_;
        else heights[size_t(r)] = std::max(text, QFontMetricsF(QtFont(row.cells.empty() ? font_ : row.cells[0].font)).lineSpacing()) + 2 * padY_;
    }
    // A merged cell whose text needs more than its rows gives it to its last row.
    for (int r = 0; r < rows; ++r)
        for (size_t c = 0; c < placed[size_t(r)].size(); ++c) {
            const Placed& p = placed[size_t(r)][c];
            const TableDef::Cell& cell = def.rows[size_t(r)].cells[c];
            if (p.covered || cell.vertical || p.rowEnd == r) continue;
            double have = 0;
            for (int rr = r; rr <= p.rowEnd; ++rr) have += heights[size_t(rr)];
            const double want = need(cell, p) + 2 * padY_;
            // If two rows of 300 hold a merged cell that needs 700, the second becomes 400. Growth
            // made by earlier cells is already in the sum for later ones.
            if (want > have) heights[size_t(p.rowEnd)] += want - have;
        }
    ++tables_;
    tableRows_ = 0;
    // Bands of rows that merged cells join; a band goes whole to a new page
    // when it does not fit.
    bool append = false;
    for (int r = 0; r < rows;) {
        int end = r;
        // The end moves while the loop runs, so overlapping merges chain: if row 0 reaches into
        // row 1 and a cell of row 1 reaches into row 2, all three form one band.
        for (int rr = r; rr <= end; ++rr)
            for (const Placed& p : placed[size_t(rr)])
                if (!p.covered) end = std::max(end, p.rowEnd);
        double band = 0;
        for (int rr = r; rr <= end; ++rr) band += heights[size_t(rr)];
        // At the top of a page no break is made, since a new page would give no more room; a band
        // taller than the page then runs past the bottom.
        if (y_ + band > Bottom() && y_ > top_) BreakPage();
        std::vector<double> tops;
        // Read only after the possible page break, so that the tops belong to the page the band
        // lands on.
        double y = y_;
        for (int rr = r; rr <= end; ++rr) {
            tops.push_back(y);
            y += heights[size_t(rr)];
        }
        for (int rr = r; rr <= end; ++rr) {
            const TableDef::Row& row = def.rows[size_t(rr)];
            // Each row goes out twice: as positioned items on the page, and as this plain list of
            // cells for FlowRow.
            std::vector<CellSpec> flow;
            for (size_t c = 0; c < row.cells.size(); ++c) {
                const Placed& p = placed[size_t(rr)][c];
                const TableDef::Cell& cell = row.cells[c];
                if (p.covered) {
                    // The rich text has no merged cells: a cell below a merged
                    // one stays empty there.
                    CellSpec s;
                    s.width = widths[size_t(rr)][c];
                    flow.push_back(s);
                    continue;
                }
                double h = 0;
                for (int k = rr; k <= p.rowEnd; ++k) h += heights[size_t(k)];
                Item it;
                it.kind = Item::Cell;
                it.rect = QRectF(p.x, tops[size_t(rr - r)], p.width, h);
                // A cell without width still gets its item, but with no text and no frame.
                it.text = p.width > 0 ? cell.text : QString();
                // The row heights are final here, so an upright text can be fitted to the full
                // height of its merged rows, less the padding.
                it.font = cell.vertical ? FitVertical(p.font, cell.text, h - 2 * padY_, p.width - 2 * padX_) : p.font;
                it.colour = cell.colour;
                it.shade = cell.shade;
                it.frame = cell.frame && p.width > 0;
                it.padding = QPointF(padX_, padY_);
                it.align = cell.align;
                it.middle = true;
                it.vertical = cell.vertical;
                // The counter was raised before the bands, so the current table's index is one
                // less. Row and column are 0-based here, unlike in TableCell.
                it.table = tables_ - 1;
                it.row = rr;
                it.col = int(c);
                pages_.back().items.push_back(it);
                CellSpec s;
                s.text = it.text;
                s.width = p.width;
                s.align = cell.align;
                s.shade = cell.shade;
                s.colour = cell.colour;
                s.font = it.font;
                s.bold = it.font.bold;
                flow.push_back(s);
                // The cells a merge covers to its right are part of it.
                for (int k = int(c) + 1; k <= p.colEnd; ++k) ++c;
            }
            // The flag is false for the table's first row only, and a page break between bands
            // does not reset it.
            FlowRow(flow, append);
            append = true;
            ++tableRows_;
        }
        // The position moves on once per band, after all its rows are placed from their stored
        // tops.
        y_ = y;
        r = end + 1;
    }
    x_ = left_;
    inLine_ = false;
}

} // namespace print
