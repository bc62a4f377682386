/*
 * Builds the machines table in two stages: the rows of cells are added first, then spans,
 * alignments and captions are set by row and column, both counted from 1. Row 1 holds the
 * headings, the groups follow in the order of Groups, and the two notes close the table. The cell
 * settings name fixed rows, so they match the table only while Groups and the order of the
 * AddTable calls stay as they are.
 */
#include "quotation/officialforms/MachinesTable.h"
#include "platform/print/Layout.h"

namespace MachinesTable {

namespace {

// The first three cells are empty: Print writes the section's title into cell 1 and joins cells 2
// and 3, which leaves the eight field headings in columns 4 to 11.
const QString Heading = QStringLiteral("|||Είδος μηχανήματος|πλήθος|ΙΣΧΥΣ (KW)|Αριθ. Φάσεων|Τάση|Ρεύμα  Ζεύξ.(Α) "
                                       "|Συνφ. εκκινήσεως|Εγκρίθηκε ΡΖ(Α)");
// Note (4) ends its current with a Greek capital alpha, note (5) with a Latin A.
const QString Note4 = QStringLiteral("(4)|Οι πιο πάνω ισχείς και μέγιστο Ρεύμα ζεύξεως _ _ _ _ Α εγκρίνονται. "
                                     "Υπογρ. _ _ _ _ _ _ _ Ημερομ. _ _ _ _ _ _  ");
const QString Note5 = QStringLiteral("(5)|Το μέγιστο ρεύμα ζεύξεως μετρήθηκε _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ A  "
                                     "Υπογρ. _ _ _ _ _ _ _ Ημερομ. _ _ _ _ _ _  ");

} // namespace

QStringList MachineCells(int n, const QStringList& fields)
{
    QStringList cells = {QString(), QString(), QString::number(n)};
    // QStringList::value gives an empty string past the end of the list, so a short or empty list
    // still yields 11 cells; a field after the eighth is left out.
    for (int i = 0; i < Columns - 3; ++i) cells << fields.value(i);
    return cells;
}

void Print(print::Layout& tg, const Machines& machines)
{
    using L = print::Layout;
    tg.SetMarginRight("0.5cm");
    tg.StartTable();
    tg.SetTableBorder(7);
    tg.SetFontName(QStringLiteral("arial"));
    tg.SetFontSize(10);
    tg.AddTable(Format, QString(), Heading);
    for (size_t g = 0; g < Groups.size(); ++g)
        for (int n = 1; n <= Groups[g].rows; ++n) {
            // With 3 stored motors, rows 4 to 10 of the group carry just their numbers; a stored
            // row beyond the group's count is not printed.
            const std::vector<QStringList>& rows = machines[g];
            tg.AddTable(Format, QStringList(),
                        MachineCells(n, size_t(n) <= rows.size() ? rows[size_t(n - 1)] : QStringList()));
        }
    tg.SetFontSize(8);
    tg.SetFontName(QStringLiteral("courier new greek"));
    tg.AddTable(Format, QString(), Note4);
    tg.AddTable(Format, QString(), Note5);

    tg.SetTableCell(L::tcFontName, 1, 1, 20, 11, QStringLiteral("arial"));                    // a
    tg.SetTableCell(L::tcColSpan, 21, 2, 10);                                               // b
    tg.SetTableCell(L::tcColSpan, 22, 2, 10);                                               // c
    tg.SetTableCell(L::tcRowSpan, 1, 1, 20);                                                // d
    tg.SetTableCell(L::tcColSpan, 1, 2, 2);                                                 // e
    // These spans follow from Groups: 10 motors fill rows 2 to 11, 5 welding sets rows 12 to 16
    // and 4 other machines rows 17 to 20. Changing a count moves the later starts and the rows 20,
    // 21 and 22 named around here.
    tg.SetTableCell(L::tcRowSpan, 2, 2, 10);                                                // f
    tg.SetTableCell(L::tcRowSpan, 12, 2, 5);                                                // g
    tg.SetTableCell(L::tcRowSpan, 17, 2, 4);                                                // h
    tg.SetTableCell(L::tcVertical, 11, 1, 22, 1, true);                                     // i
    tg.SetTableCell(L::tcAlign, 2, 4, 20, 4, 3);                                            // j
    tg.SetTableCell(L::tcAlign, 1, 1, 1, 11, 7);                                            // k
    tg.SetTableCell(L::tcAlign, 2, 3, 20, 3, 5);                                            // l
    tg.SetTableCell(L::tcAlign, 2, 5, 20, 11, 5);                                           // m
    tg.SetTableCell(L::tcVertical, 1, 1, true);                                             // n
    tg.SetTableCell(L::tcText, 1, 1, QStringLiteral("(3) ΣΤΟΙΧΕΙΑ ΣΥΣΕΚΥΩΝ ΚΑΙ ΜΗΧΑΝΗΜΑΤΩΝ"));  // o
    tg.SetTableCell(L::tcAlign, 2, 2, 20, 2, 7);                                            // p
    tg.SetTableCell(L::tcText, 12, 2, QStringLiteral("Ηλεκτροσυγκ."));                       // q
    tg.SetTableCell(L::tcText, 17, 2, QStringLiteral("Λοιπά \rΜηχα/ματα"));                  // r
    tg.SetTableCell(L::tcText, 2, 2, QStringLiteral("Κινητήρες"));                           // s
    tg.SetTableCell(L::tcVertical, 17, 2, true);                                            // t
    tg.SetTableCell(L::tcVertical, 12, 2, true);                                            // u
    tg.SetTableCell(L::tcVertical, 2, 2, true);                                             // v
    tg.SetTableCell(L::tcRowHeight, 2, 1, 20, 11, QStringLiteral(".5cm"));                   // w
    tg.EndTable();
}

} // namespace MachinesTable
