/*
 * Turns the prompt items of an input box into rows, places those rows and turns the typed texts
 * back into answers. ParseItems comes first, and its rows feed both Arrange and Finish, so the
 * same vector must reach both. Rows stay parallel to the caller's 1-based items, empty ones
 * included, whereas label widths, boxes and typed texts count non-empty rows only. Nothing is kept
 * between calls.
 */
#include "control/commands/InputBoxItems.h"

#include "control/common/PrgRest.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace InputBoxItems {

std::string RTrim(std::string_view text)
{
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ')
        --n;
    return std::string(text.substr(0, n));
}

std::string Message(const KeloParts& parts, int16_t n)
{
    std::string text;
    PrgRest::GetMessageText(n, text, parts);
    return text;
}

int32_t RightColumn(int32_t longest)
{
    // With longest 20, W is 70 and a is 24, so the result is 9 + 23 + 24 - 1 = 55; from longest 66
    // on it stays at 78.
    const int32_t W = TextWindowRight - TextWindowLeft + 1;
    const int32_t a = std::min(longest + 4, W);
    return TextWindowLeft + (W - a) / 2 + a - 1;
}

Row ParseItem(std::string_view item, int32_t rightColumn)
{
    Row row;
    if (item.empty())
        return row;
    row.empty = false;
    // The end mark: the first "_" after the first character.
    if (const size_t mark = item.find('_', 1); mark != std::string_view::npos)
        item = item.substr(0, mark);
    // A ":" wins wherever it stands in the cut item, even behind an "=". "Dx= 1.5_" has none, so
    // it gives a number field with sign 3, label "Dx=" plus two blanks, and start "1.5".
    size_t sign = item.find(':');
    row.kind = TextField;
    if (sign == std::string_view::npos) {
        sign = item.find('=');
        row.kind = NumberField;
    }
    if (sign == std::string_view::npos) {
        // No dialog passes one: the whole item is its label, the field empty.
        row.kind = TextField;
        row.sign = static_cast<int32_t>(item.size());
        row.label = RTrim(item) + "  ";
        return row;
    }
    row.sign = static_cast<int32_t>(sign) + 1;
    row.label = RTrim(item.substr(0, sign)) + item[sign] + "  ";
    // The character right after the sign (the prompt's blank) is skipped.
    const size_t from = sign + 2;
    const int32_t most = rightColumn - row.sign - 4;
    // Both tests guard the substr: a from past the end would throw, and a negative most would
    // become a huge count and cut nothing.
    if (from < item.size() && most > 0)
        row.start = std::string(item.substr(from, static_cast<size_t>(most)));
    return row;
}

std::vector<Row> ParseItems(const rt::OneBased<std::string>& bded)
{
    // The longest item is measured uncut, end mark included, and before any parsing, because all
    // rows share one right column.
    int32_t longest = 0;
    for (const std::string& item : bded)
        longest = std::max(longest, static_cast<int32_t>(item.size()));
    const int32_t R = RightColumn(longest);
    std::vector<Row> rows;
    for (const std::string& item : bded)
        rows.push_back(ParseItem(item, R));
    return rows;
}

bool NumberFieldOk(std::string_view text)
{
    int16_t ok = 0;
    PrgRest::CheckNumberChars(text, ok, "+-");
    if (ok != 1)
        return false;
    // Every dialog keeps its numbers in Singles or smaller: a run of digits
    // past the largest Single would become an endless limit, distance or
    // elevation, so it is refused as a text that is no number is.
    const double v = rt::Val(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    return std::fabs(v) <= std::numeric_limits<float>::max();
}

void Finish(rt::OneBased<std::string>& bded, int16_t& ans, const std::vector<Row>& rows,
            const rt::OneBased<std::string>& passedIn, bool accepted, const std::vector<std::string>& typed)
{
    ans = accepted ? 1 : 0;
    size_t field = 0;
    for (size_t j = 0; j < rows.size(); ++j) {
        const Row& row = rows[j];
        if (row.empty)
            continue;
        // Rows count from 0 and items from 1. With an empty second item, typed[1] belongs to
        // bded[3].
        std::string& item = bded[static_cast<int32_t>(j) + 1];
        if (!accepted) {
            item = row.start;
            continue;
        }
        const std::string text = field < typed.size() ? RTrim(typed[field]) : std::string();
        ++field;
        if (row.kind == NumberField && !NumberFieldOk(text)) {
            ans = 0;
            // Earlier items may already hold typed texts, so the whole list is put back; passedIn
            // must therefore be a separate copy, not bded itself.
            bded = passedIn;
            return;
        }
        item = text;
    }
}

int32_t RowPitch(int32_t templateHeight)
{
    return static_cast<int32_t>(std::nearbyint(templateHeight * 1.2));
}

Layout Arrange(const std::vector<Row>& rows, const std::vector<double>& labelWidths, int32_t D, int32_t B,
               int32_t lTextWidth, double fieldHeight, double buttonHeight, bool buttons)
{
    Layout out;
    double labelRight = 0;
    size_t l = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (row.empty)
            continue;
        // The row's own index sets its height, so an empty row leaves a gap. With B 20, row 3 has
        // its field at 40 and its label at 42.
        const double j = static_cast<double>(i) + 1;
        const double width = l < labelWidths.size() ? labelWidths[l] : 0;
        ++l;
        out.labels.push_back(Box{0, (j - 0.9) * B, width, 0});
        labelRight = std::max(labelRight, width);
        const double least = static_cast<double>(row.sign + 2) * D;
        out.fields.push_back(Box{0, B * (j - 1), lTextWidth > least ? lTextWidth : least, fieldHeight});
    }
    // Fields get their left edge in a second pass, since the widest label is known only now.
    double X = 0, Y = 0;
    for (Box& f : out.fields) {
        f.left = labelRight;
        X = std::max(X, f.Right());
        Y = std::max(Y, f.Bottom());
    }
    out.buttons = buttons;
    if (buttons) {
        // One pitch is left free for the line: three rows with B 20 put the line at 70 and the
        // buttons at 80.
        const double j = static_cast<double>(rows.size()) + 1;
        out.lineY = (j - 0.5) * B;
        out.ok = Box{static_cast<double>(D), B * j, 4.0 * D, buttonHeight};
        out.esc = Box{6.0 * D, B * j, 5.0 * D, buttonHeight};
        // Esc moves to end D short of the widest field. This needs X above 11 D, so its left edge
        // stays right of OK's end at 5 D.
        if (out.esc.Right() < X)
            out.esc.left = X - out.esc.width - D;
        X = std::max({X, out.ok.Right(), out.esc.Right()});
        Y = std::max({Y, out.ok.Bottom(), out.esc.Bottom()});
        out.lineX2 = X;
    }
    out.formWidth = D + X;
    out.formHeight = Y + 1.5 * B;
    return out;
}

} // namespace InputBoxItems
