#pragma once
// The laid-out document: pages of placed items in twips from the sheet's
// top-left corner. Tests read it; one painter (PagePainter.h) draws it for
// the preview, the printer and PDF alike.
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace print {

// A font as the callers name it. The name is kept as given ("Arial greek");
// FontFamily() gives the family that draws it.
struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10;                      // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

// The family drawing a font name: a trailing " greek" (the character-set
// suffix of the old font names) is dropped; Arial is drawn with Liberation
// Sans, Courier New with Liberation Mono, Times New Roman with Liberation
// Serif, which keep their metrics.
QString FontFamily(const QString& name);

// Horizontal alignment of a text item or a cell.
enum class Align { Left, Right, Center, Justify };

struct Item {
    enum Kind { Text, Cell, Picture, Line };
    Kind kind = Text;
    QRectF rect;                           // twips
    QString text;                          // Text, Cell
    FontSpec font;
    long colour = 0;                       // text colour, 0x00BBGGRR
    long shade = -1;                       // Cell: back colour, -1 none
    bool frame = false;                    // Cell: frame lines on all four sides
    QPointF padding{60, 30};               // Cell: room between frame and text, left and right,
                                           // above and below (twips)
    Align align = Align::Left;
    bool middle = false;                   // Cell: its lines centred between top and bottom
    bool vertical = false;                 // Cell: its text runs upwards, from the bottom edge
    QImage picture;                        // Picture
    int table = -1;                        // Cell: the table it belongs to (in order of laying out)
    int row = -1;                          // Cell: row within its table
    int col = -1;                          // Cell: column
    QLineF line;                           // Line: from one end to the other, twips
    double penWidth = 0;                   // Line: twips; 0 the thinnest the device draws
    bool physical = false;                 // drawn while the physical page was on
};

struct Page {
    double width = 11906;
    double height = 16838;
    std::vector<Item> items;
};

} // namespace print
