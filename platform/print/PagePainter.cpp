/*
 * Draws the items of a page and holds the text measuring that goes with it. Rectangles, fonts and
 * line widths are all in twips, and the painter's scale, set before PaintPage() is called, brings
 * them to the device. Cell text is broken into lines while painting, by the same function and font
 * conversion that are open to other callers, so both get the same breaks for the same width.
 */
#include "platform/print/PagePainter.h"
#include "platform/gdi/Gdi.h"
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace print {

QString FontFamily(const QString& name)
{
    QString family = name.trimmed();
    // "Arial greek" loses six characters, the blank included, and goes on as "Arial". A name with
    // no match below is returned trimmed but otherwise as given.
    if (family.endsWith(QLatin1String(" greek"), Qt::CaseInsensitive)) family.chop(6);
    family = family.trimmed();
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
    if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
    if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
    return family;
}

QFont QtFont(const FontSpec& font)
{
    QFont f(FontFamily(font.name));
    // A point is 20 twips, so 10 points become a pixel size of 200 in the painter's twip units. Qt
    // refuses a pixel size of 0, hence the lower bound.
    f.setPixelSize(std::max(1, int(std::lround(font.size * 20))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Hinting would fit glyph widths to a pixel grid; without it they scale evenly, which line
    // breaks measured in twips rely on.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

namespace {

// Words part at blanks and tabs; a no-break space holds its words together.
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

bool IsBlankOnly(const QString& s) { return std::all_of(s.begin(), s.end(), IsBlank); }

// The piece of a paragraph from at: the blanks there, then the word.
struct Piece { qsizetype word, end; };
// For "ab  cd" from 2 the word starts at 4 and ends at 6. When only blanks are left, word equals
// end. A start inside the text moves on by at least one character, so the callers' loops come to
// an end.
Piece PieceAt(const QString& para, qsizetype at)
{
    Piece p{at, at};
    while (p.word < para.size() && IsBlank(para[p.word])) ++p.word;
    p.end = p.word;
    while (p.end < para.size() && !IsBlank(para[p.end])) ++p.end;
    return p;
}

QStringList Paragraphs(const QString& text)
{
    QString plain = text;
    // The pair "\r\n" has to go first, or it would count as two breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain.split(QLatin1Char('\n'));
}

} // namespace

// Fills each line with as many words as fit. Without positive room each paragraph stays one line,
// and an empty text still gives one empty line.
QStringList CellLines(const QString& text, const QFont& font, double room)
{
    const QFontMetricsF fm(font);
    QStringList lines;
    for (const QString& para : Paragraphs(text)) {
        if (room <= 0) {
            lines << para;
            continue;
        }
        QString line;
        for (qsizetype at = 0; at < para.size();) {
            const Piece p = PieceAt(para, at);
            // A break needs a word already on the line, so a word wider than the room stands alone
            // and runs over instead of being split. With room 1000, a line of 600 and a next piece
            // of 500, the sum of 1100 starts a new line.
            if (p.word < p.end && !IsBlankOnly(line) && fm.horizontalAdvance(line + para.mid(at, p.end - at)) > room) {
                lines << line;
                line = para.mid(p.word, p.end - p.word);     // the blanks at the break go
            } else {
                line += para.mid(at, p.end - at);
            }
            at = p.end;
        }
        // An empty paragraph adds an empty line here, which keeps its height in the cell.
        lines << line;
    }
    return lines;
}

// Measures words without the blanks around them, parted as in CellLines(). In less room than this,
// at least one word runs over. Blank text gives 0.
double WidestWord(const QString& text, const QFont& font)
{
    const QFontMetricsF fm(font);
    double widest = 0;
    for (const QString& para : Paragraphs(text))
        for (qsizetype at = 0; at < para.size();) {
            const Piece p = PieceAt(para, at);
            if (p.end > p.word) widest = std::max(widest, fm.horizontalAdvance(para.mid(p.word, p.end - p.word)));
            at = p.end;
        }
    return widest;
}

void ScaleToTwips(QPainter& painter, double dotsPerInchX, double dotsPerInchY)
{
    // This multiplies onto the scale already set, so it belongs once on an unscaled painter. At
    // 600 dpi an A4 width of 11906 twips becomes about 4961 dots.
    painter.scale(dotsPerInchX / 1440.0, dotsPerInchY / 1440.0);
}

static QColor Bgr(long c)
{
    return gdi::QtColour(static_cast<gdi::COLORREF>(c));
}

static int QtAlign(Align a)
{
    switch (a) {
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    // Justify ends up here too and is drawn flush left.
    default: return Qt::AlignLeft;
    }
}

namespace {

// A picture far finer than the screen (a floor plan's snapshot made for
// the printer) loses its thin lines when the painter picks one of its
// pixels for each pixel of the screen: averaged down to the pixels it
// covers it keeps every line, lighter where it is thinner.
void DrawScreenPicture(QPainter& painter, const QRectF& rect, const QImage& picture)
{
    // The current transform tells how many pixels the picture will cover. Each side is kept at 1
    // or more, as scaling to an empty size would give a null image.
    const QRectF target = painter.transform().mapRect(rect);
    const QSize pixels(std::max(1, int(std::lround(target.width()))), std::max(1, int(std::lround(target.height()))));
    if (pixels.width() >= picture.width() && pixels.height() >= picture.height()) {
        painter.drawImage(rect, picture);
        return;
    }
    // The reduced image is still drawn into the twip rectangle, so place and size on the page stay
    // the same.
    painter.drawImage(rect, picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace

void PaintPage(QPainter& painter, const Page& page, bool screen)
{
    painter.save();
    // Items are painted in list order, a later one over an earlier one.
    for (const Item& it : page.items) {
        switch (it.kind) {
        case Item::Picture:
            if (screen)
                DrawScreenPicture(painter, it.rect, it.picture);
            else
                painter.drawImage(it.rect, it.picture);
            break;
        case Item::Text:
            painter.setFont(QtFont(it.font));
            painter.setPen(Bgr(it.colour));
            painter.drawText(it.rect, int(Qt::AlignVCenter) | QtAlign(it.align) | int(Qt::TextDontClip), it.text);
            break;
        case Item::Line:
            painter.setPen(QPen(Qt::black, it.penWidth));
            painter.drawLine(it.line);
            break;
        case Item::Cell:
            if (it.rect.width() <= 0) break;
            // The shade goes before the frame and the text, which it would otherwise cover.
            if (it.shade >= 0) painter.fillRect(it.rect, Bgr(it.shade));
            if (it.frame) {
                painter.setPen(QPen(Qt::black, 10));
                // drawRect() also fills with the current brush; without this a brush set by the
                // caller could paint over the shade.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(it.rect);
            }
            if (!it.text.isEmpty()) {
                // The lines as the layout broke them, inside the cell; an
                // upright text is drawn turned a quarter to the left, from
                // the cell's bottom edge upwards.
                const QFont font = QtFont(it.font);
                painter.setFont(font);
                painter.setPen(Bgr(it.colour));
                const double spacing = QFontMetricsF(font).lineSpacing();
                painter.save();
                // The clip is set before any turning, while the rectangle is still in page
                // coordinates, and it only narrows a clip already there. The save and restore
                // around it end both clip and turn with this cell.
                painter.setClipRect(it.rect, Qt::IntersectClip);
                QRectF cell = it.rect;
                if (it.vertical) {
                    // With the origin at the bottom left corner, the turn makes x run up the sheet
                    // and y run to the right. A cell 400 wide and 2000 high is then handled as
                    // 2000 wide and 400 high.
                    painter.translate(it.rect.left(), it.rect.bottom());
                    painter.rotate(-90);
                    cell = QRectF(0, 0, it.rect.height(), it.rect.width());
                }
                // The paddings swap for upright text so that they stay with the same sides of the
                // sheet: with 60 and 30, the turned 2000 by 400 cell leaves a box of 1940 by 280.
                const QRectF box = it.vertical
                    ? cell.adjusted(it.padding.y(), it.padding.x(), -it.padding.y(), -it.padding.x())
                    : cell.adjusted(it.padding.x(), it.padding.y(), -it.padding.x(), -it.padding.y());
                const QStringList lines = CellLines(it.text, font, box.width());
                double y = box.top();
                // Three lines spaced 230 around a centre of 1000 start at 1000 - 345 = 655. Too
                // many lines start above the box, and the clip cuts them at the cell's edge.
                if (it.middle) y = box.center().y() - double(lines.size()) * spacing / 2;
                for (const QString& line : lines) {
                    // Padding wider than the cell makes the box width negative; it is held at 0,
                    // and the text is still drawn because its own rectangle does not clip it.
                    painter.drawText(QRectF(box.left(), y, std::max(0.0, box.width()), spacing),
                                     int(Qt::AlignTop) | QtAlign(it.align) | int(Qt::TextDontClip), line);
                    y += spacing;
                }
                painter.restore();
            }
            break;
        }
    }
    painter.restore();
}

} // namespace print
