#pragma once
// The table of the installation's machines that closes a connection
// application of type B: 11 columns and 22 rows - the headings, ten
// motors, five welding sets and four other machines, each group numbered
// from 1 under its caption, and the notes (4) and (5) left for the power
// utility's hand. The blank application prints it empty; the filled one
// with the machines of the job.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace print { class Layout; }

namespace MachinesTable {

// The groups in the order they are printed: their tables of the job
// database and the rows each prints.
struct Group {
    const char* table;
    int rows;
};
constexpr std::array<Group, 3> Groups = {{{"Kinhthres_TypoyB", 10}, {"Kolhseis_TypoyB", 5}, {"Loipa_TypoyB", 4}}};

constexpr int Columns = 11;
constexpr int Rows = 22;
inline const QString Format = QStringLiteral("300|500|500|2800|900|900|900|800|1100|1200|1100");

// The cells of machine n of its group: two empty cells, the number, then
// the machine's eight fields (kind, count, power, phases, voltage, coupling
// current, starting power factor, approved current); a field missing from
// the list is an empty cell. The fields stay whole in their cells, a "|"
// typed in one included.
QStringList MachineCells(int n, const QStringList& fields);

// The fields of each group's rows, in stored order; a group with fewer rows
// than it prints gets empty numbered rows.
using Machines = std::array<std::vector<QStringList>, 3>;

// Lays the table out at the current position, from the left margin: the
// rows as AddTable gives them inside one table definition, the cell
// settings, and EndTable. Rows 1 to 20 print in Arial 10, the notes in
// Courier New Greek 8. The right margin becomes 0.5 cm, so that the table's
// 11,000 twips (19.4 cm) keep their widths beside a left margin of 1 cm.
void Print(print::Layout& tg, const Machines& machines);

} // namespace MachinesTable
