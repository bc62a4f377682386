#pragma once
// The blank official forms the prints draw their values over. They are the
// program's own drawings, never copies of the printed forms: each is drawn
// from a description compiled into the program (resources/officialforms/,
// lengths in centimetres of the page) - the box the print draws the image
// into, a heading with the form's name and the notice that it is the
// program's sample and not the official form, and beside each value's
// position the caption of its entry box and a dotted line - or, for the
// millimetre paper, a grid with a line every millimetre. They are written
// into the program folder at start, at 200 dots per inch, under the names
// the prints load; a file of that name in any letter case is never
// replaced, so a user's own scan stays.
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace BlankForms {

constexpr int DotsPerInch = 200;
inline const QString Notice = QStringLiteral("ΥΠΟΔΕΙΓΜΑ ΤΟΥ ΠΡΟΓΡΑΜΜΑΤΟΣ – ΔΕΝ ΕΙΝΑΙ ΤΟ ΕΠΙΣΗΜΟ ΕΝΤΥΠΟ");

struct Field {
    enum Side { Left, Right, Above, None };
    double x = 0, y = 0;                   // the value's top-left corner, cm of the page
    double length = 0;                     // its dotted line, cm
    Side side = Left;                      // where its caption stands: before the value,
                                           // after the dotted line, above the value or
                                           // nowhere (a cell of a ruled group)
    QString caption;
};

struct Description {
    QString file;                          // the image's name in the program folder
    QStringList copies;                    // further names the same drawing is written under
    QRectF box;                            // where the print draws it, cm of the page
    QString name;                          // the heading; empty for the millimetre paper
    double headingY = 0;                   // top of the heading, cm of the page
    bool grid = false;                     // millimetre paper
    std::vector<Field> fields;
};

// A description's text: lines "file" (one name or more), "box", "name", "heading", "grid",
// "field x y length side caption" (side "left", "right" or "above"), or
// "field x y length none" for a value without a caption;
// "#" starts a comment. rt::Error(5) naming the
// line when one cannot be read.
Description Parse(const QString& text);
// The descriptions compiled into the program.
std::vector<Description> Descriptions();
// A text of the drawing: the heading's two lines and each field's caption,
// with the rectangle its ink may take, cm of the page.
struct Caption {
    QString text;
    QRectF rect;
};
// Where the drawing sets every text of a description (none for the
// millimetre paper).
std::vector<Caption> Captions(const Description& d);
// The room a field's value takes, cm of the page: from its top-left corner
// along its dotted line, a line of the prints' text high.
QRectF ValueRect(const Field& f);
// How far below a field's top its dotted line runs, cm: under a line of the
// prints' text, but above the value of a field that the print sets closer
// below it (the rows of the connection application of type B stand 0.4 cm
// apart), so that no line strikes through another value.
double LineBelow(const Description& d, const Field& f);
// The image of a description, the size of its box at DotsPerInch.
QImage Draw(const Description& d);
// Writes the image of every description that the folder lacks (its name in
// any letter case); returns the names it could not write, which the prints
// then lay out without a background.
QStringList EnsureInFolder(const QString& folder);
// The millimetre paper alone, for the drawing editor's folder, whose sheet
// print lays the floor plans on it; the same rules.
QStringList EnsureMillimetrePaper(const QString& folder);

} // namespace BlankForms
