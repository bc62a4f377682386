#pragma once
// What the report choosers and their print windows share: the pick lists
// of the choosers, the ticked jobs, and the report table (its style, its
// opening row, its data and total rows, the cell texts).
#include "quotation/cashbook/PersonnelBook.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace forms {
class CheckBox;
class CheckListBox;
class ListBox;
} // namespace forms
namespace rt { class Variant; }
namespace print { class Layout; }
class PrintPreviewWindow;
struct PrintWindowKind;

namespace ReportParts {

// Fills the list afresh: each entry carries its record's key as item data,
// and nothing is selected afterwards.
void FillList(forms::ListBox& list, const std::vector<PersonnelBook::Entry>& entries);
// The item data of the ticked entries, first to last.
std::vector<int32_t> TickedJobs(const forms::CheckListBox& jobs);
// The colour stored under the key of section "Tavlora"; `def` when the key
// is missing, and `current` when its text is no colour number.
long ReadColour(const QString& key, long def, long current);
// Ticks the box by the truth value stored under the key of section
// "Tavlora" ("0" when missing); a text that is no truth value leaves it.
void ReadOption(forms::CheckBox& box, const QString& key);

// The print window of every report: printing goes through the print
// dialog, and each page carries a footer.
PrintWindowKind ReportWindowKind();

// The table's border (none when asked) and shades: with monochrome printing
// the header takes the window's alternate shade and the colour keys are not
// read; otherwise the two keys give header and alternate shade.
void ApplyTableStyle(PrintPreviewWindow& window, bool noBorders, bool monochrome, const QString& headerKey,
                     const QString& alternateKey);

// One table of a report: the format and header go with every call, and a
// row is a list of cells, so that a "|" inside a text stays in its cell.
struct Table {
    print::Layout& tg;
    QString format;
    QStringList header;
    // The shaded header row and one empty row under it.
    void Open(long headerShade, int columns) const;
    // A row appended with its body shade (0: none).
    void Row(const QStringList& cells, long bodyShade) const;
    // A bold row appended with the shade given as header shade and no body
    // shade, as the cash reports pass their total rows.
    void TotalRow(const QStringList& cells, long headerShade) const;
    // A bold row appended with its body shade, as the work cards pass theirs.
    void BoldRow(const QStringList& cells, long bodyShade) const;
};

// Cell texts: money "###,###,###,##0.00", dates "DD/MM/YYYY" (empty for no
// value), the settled mark "N" or "O" (Latin capitals).
QString Money(double amount);
// A Single (the cards' sums are kept so) is shown from its digits, as a
// stored one is: 2,675, held as 2,67499995..., shows 2,68.
QString Money(float amount);
QString Money(const rt::Variant& amount);
QString DateText(const rt::Variant& date);
QString SettledMark(bool settled);
bool IsTrue(const rt::Variant& v);
// The number the first three characters of a report item give ("002" 2).
int ReportNumber(const QString& item);

} // namespace ReportParts
