/*
 * Turns a grid row into its bar-separated stored text and back, with the cell editing rules and
 * the print's labels beside it. FilterKey keeps bars out of the cells because DecodeLine splits at
 * each one.
 */
#include "quotation/officialforms/PowerUtilityMemo.h"

namespace PowerUtilityMemo {

const LabelledLine LabelledLines[7] = {
    {" ΔΙΕΥΘΥΝΣΗ ΟΙΚΟΔΟΜΗΣ: ", 1, "7cm"},
    {" ΟΝΟΜ/ΜΟ ΕΡΓΟΛΑΒΟΥ ΟΙΚΟΔΟΜΗΣ: ", 2, "9.5cm"},
    {" ΟΝΟΜ/ΜΟ ΕΡΓΟΛΑΒΟΥ ΗΛΕΚΤΡΟΛΟΓΟΥ: ", 3, "10cm"},
    {" ΣΥΝΟΛΟ ΚΙΒΩΤΙΩΝ ΜΕΤΡΗΤΩΝ ΔΙΑΤΑΞΗΣ: ", 4, "10cm"},
    {" ΜΟΝΟΦΑΣΙΚΑ: ", 5, "5cm"},
    {" ΕΚΤΟΣ ΔΙΑΤΑΞΗΣ: ", 7, "5.5CM"},
    {" ΗΜΕΡΟΜΗΝΙΑ ΚΑΤΑΘΕΣΕΩΣ: ", -1, "8CM"},
};

const LabelledLine ThreePhase = {"ΤΡΙΦΑΣΙΚΑ: ", 6, "13.5CM"};

QString EncodeLine(const QStringList& cells)
{
    QString line;
    for (int j = 0; j < CellCount; ++j) line += cells.value(j) + QLatin1Char('|');
    return line;
}

QStringList DecodeLine(const QString& line)
{
    // A full line splits into nine pieces, the ninth being the empty text after the closing bar,
    // and mid drops it; a short "1|2" is padded from two pieces to eight.
    QStringList cells = line.split(QLatin1Char('|'));
    while (cells.size() < CellCount) cells << QString();
    return cells.mid(0, CellCount);
}

int EditLimit(int col)
{
    switch (col) {
    case 1: case 2: case 3: case 4: return 5;
    case 0: case 5: return 0;
    case 6: return 10;
    case 7: return 25;
    case 8: return 37;
    default: return -1;
    }
}

int FilterKey(int KeyAscii)
{
    return KeyAscii == '|' ? 0 : KeyAscii;
}

std::pair<int, int> NextCell(int row, int col)
{
    if (col == 4) return {row, 6};
    if (col == 8) return row < LineCount ? std::pair{row + 1, 1} : std::pair{row, col};
    return {row, col + 1};
}

} // namespace PowerUtilityMemo
