/*
 * Turns text descriptions into images at DotsPerInch and writes those that a folder lacks. Parse
 * makes a Description from text, Descriptions does so for the bundled resources, Draw paints one,
 * and the two Ensure functions join these steps with a look for an existing file. Positions stay
 * in centimetres of the page until drawing, when the box's corner is subtracted and PixelsPerCm
 * applied. LayOutTexts alone places the texts, for both DrawForm and Captions, so the rectangles
 * reported agree with what is painted.
 */
#include "quotation/officialforms/BlankForms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace BlankForms {

namespace {

// About 78.74 at 200 dots per inch; kept fractional so that rounding can wait for the finished
// position.
constexpr double PixelsPerCm = DotsPerInch / 2.54;

double Number(const QString& text, const QString& line)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) throw rt::Error(5, QStringLiteral("Blank form description: bad number in \"%1\"").arg(line));
    return v;
}

QFont FontOf(double points, bool bold)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // A size in pixels does not depend on the screen's resolution: 13 points give 13 / 72 * 200 =
    // 36 pixels. Qt takes no pixel size below 1, hence the floor.
    f.setPixelSize(std::max(1, int(std::lround(points / 72.0 * DotsPerInch))));
    f.setBold(bold);
    return f;
}

void DrawGrid(QPainter& p, int width, int height)
{
    // Lines at whole millimetres from the image's corner; every fifth and
    // tenth one bolder.
    const double perMm = PixelsPerCm / 10;
    const QColor thin(230, 160, 110), medium(215, 120, 60), bold(190, 80, 20);
    for (int axis = 0; axis < 2; ++axis) {
        const int extent = axis == 0 ? width : height;
        for (int mm = 0; mm * perMm < extent; ++mm) {
            // Rounded from the exact product each time, not by adding a rounded step, so errors do
            // not pile up: millimetre 5 falls at 39.37 and goes to 39, millimetre 10 at 78.74 and
            // goes to 79.
            const int at = int(std::lround(mm * perMm));
            const int w = mm % 10 == 0 ? 3 : mm % 5 == 0 ? 2 : 1;
            const QColor& c = mm % 10 == 0 ? bold : mm % 5 == 0 ? medium : thin;
            // Centres the line on its position: a bold line at 79 covers pixels 78 to 80. The one
            // at 0 starts at -1, and the painter clips that pixel.
            const int from = at - w / 2;
            if (axis == 0) p.fillRect(from, 0, w, height, c);
            else p.fillRect(0, from, width, w, c);
        }
    }
}

enum class BlankFormsFont { Title, Notice, Caption };

QFont BlankFormsFontOf(BlankFormsFont which)
{
    switch (which) {
    case BlankFormsFont::Title: return FontOf(13, true);
    case BlankFormsFont::Notice: return FontOf(9, true);
    case BlankFormsFont::Caption: break;
    }
    return FontOf(7, false);
}

// A text set with its font, pixels of the image.
struct BlankFormsText {
    QString text;
    QRectF rect;
    BlankFormsFont font;
};

// Works in pixels from the box's corner. It measures with the fonts DrawForm paints with, both
// taken from BlankFormsFontOf, and measuring fonts in Qt needs a running QGuiApplication.
std::vector<BlankFormsText> LayOutTexts(const Description& d)
{
    std::vector<BlankFormsText> out;
    if (d.grid) return out;
    const double width = d.box.width() * PixelsPerCm;
    // Page centimetres to image pixels: with a box starting at 1.6, a field at 3.3 lies 1.7 cm in,
    // at pixel 133.9.
    auto px = [&](double cm, double origin) { return (cm - origin) * PixelsPerCm; };
    auto centred = [&](const QString& text, BlankFormsFont font, double top) {
        const QFontMetricsF m(BlankFormsFontOf(font));
        const double w = m.horizontalAdvance(text);
        out.push_back({text, QRectF((width - w) / 2, top, w, m.height()), font});
        // The top of the following line, which is how the notice lands right under the title.
        return top + m.lineSpacing();
    };
    const double noticeTop = centred(d.name, BlankFormsFont::Title, px(d.headingY, d.box.top()));
    centred(Notice, BlankFormsFont::Notice, noticeTop);

    // The caption stands where the description puts it, beside the value.
    const QFontMetricsF cm(BlankFormsFontOf(BlankFormsFont::Caption));
    const double gap = 0.15 * PixelsPerCm, baseline = 0.38 * PixelsPerCm;
    for (const Field& f : d.fields) {
        const double x = px(f.x, d.box.left()), y = px(f.y, d.box.top());
        const double w = cm.horizontalAdvance(f.caption);
        double left = 0, base = 0;
        // Each side fixes the caption's left edge and its baseline; the rectangle's top is derived
        // from the baseline below.
        switch (f.side) {
        case Field::Left: left = x - gap - w; base = y + baseline; break;
        case Field::Right: left = x + f.length * PixelsPerCm + gap; base = y + baseline; break;
        case Field::Above: left = x; base = y - 0.08 * PixelsPerCm; break;
        // Goes on to the next field, so no text is added; DrawForm still draws this field's dotted
        // line.
        case Field::None: continue;
        }
        out.push_back({f.caption, QRectF(left, base - cm.ascent(), w, cm.ascent() + cm.descent()), BlankFormsFont::Caption});
    }
    return out;
}

void DrawForm(QPainter& p, const Description& d, int width)
{
    auto px = [&](double cm, double origin) { return (cm - origin) * PixelsPerCm; };
    p.setPen(QPen(Qt::black, 3));
    // A pen 3 wide reaches 1.5 to either side of its path, so the inset of 1.5 keeps the whole
    // frame inside the image.
    p.drawRect(QRectF(1.5, 1.5, width - 3, std::round(d.box.height() * PixelsPerCm) - 3));

    for (const BlankFormsText& t : LayOutTexts(d)) {
        p.setFont(BlankFormsFontOf(t.font));
        p.setPen(t.font == BlankFormsFont::Title    ? QColor(Qt::black)
                 : t.font == BlankFormsFont::Notice ? QColor(160, 0, 0)
                                                    : QColor(60, 60, 60));
        // drawText wants the baseline, so the ascent that LayOutTexts took off is added back.
        p.drawText(QPointF(t.rect.left(), t.rect.top() + QFontMetricsF(p.font()).ascent()), t.text);
    }
    // The dotted line runs under the value.
    p.setPen(QPen(Qt::black, 2, Qt::DotLine));
    for (const Field& f : d.fields) {
        const double x = px(f.x, d.box.left()), y = px(f.y, d.box.top());
        const double line = y + LineBelow(d, f) * PixelsPerCm;
        p.drawLine(QPointF(x, line), QPointF(x + f.length * PixelsPerCm, line));
    }
}

bool Write(const QImage& image, const QString& path)
{
    // The suffix decides the format: "bmp" in any case gives a bitmap, anything else JPEG data at
    // quality 90. The -1 leaves the bitmap at Qt's default.
    const QByteArray format = QFileInfo(path).suffix().toLower() == QLatin1String("bmp") ? "BMP" : "JPG";
    return win32::SaveFile(path, [&](QIODevice& file) {
               return image.save(&file, format.constData(), format == "JPG" ? 90 : -1);
           }) == 0;
}

} // namespace

Description Parse(const QString& text)
{
    Description d;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Also drops the carriage return left when lines end in CR LF.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QString key = line.section(QLatin1Char(' '), 0, 0);
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto need = [&](int n) {
            if (words.size() < n) throw rt::Error(5, QStringLiteral("Blank form description: short line \"%1\"").arg(line));
        };
        if (key == QLatin1String("file")) {
            need(2);
            d.file = words[1];
            d.copies = words.mid(2);
        } else if (key == QLatin1String("box")) {
            need(5);
            d.box = QRectF(Number(words[1], line), Number(words[2], line), Number(words[3], line), Number(words[4], line));
        } else if (key == QLatin1String("name")) {
            d.name = line.section(QLatin1Char(' '), 1).trimmed();
        } else if (key == QLatin1String("heading")) {
            need(2);
            d.headingY = Number(words[1], line);
        } else if (key == QLatin1String("grid")) {
            d.grid = true;
        } else if (key == QLatin1String("field")) {
            need(5);
            // The order must match Field::Side, because the index found here is cast to that enum:
            // "above" is at 2, as is Above.
            const QStringList sides = {QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("above"),
                                       QStringLiteral("none")};
            // After need(5), exactly five words means no caption. So "none" with a caption is
            // refused, and so is any other side without one.
            if (!sides.contains(words[4]) || (words[4] == QLatin1String("none")) != (words.size() == 5))
                throw rt::Error(5, QStringLiteral("Blank form description: unknown side or missing caption in \"%1\"").arg(line));
            // The caption is everything from the sixth word on, so it may contain spaces.
            d.fields.push_back({Number(words[1], line), Number(words[2], line), Number(words[3], line),
                                Field::Side(sides.indexOf(words[4])),
                                line.section(QLatin1Char(' '), 5, -1, QString::SectionSkipEmpty)});
        } else {
            throw rt::Error(5, QStringLiteral("Blank form description: unknown line \"%1\"").arg(line));
        }
    }
    // The name, heading and fields may be missing, but a file name and a box with a positive size
    // may not: Draw takes the image's size from the box.
    if (d.file.isEmpty() || d.box.width() <= 0 || d.box.height() <= 0)
        throw rt::Error(5, QStringLiteral("Blank form description without its file or box"));
    return d;
}

std::vector<Description> Descriptions()
{
    std::vector<Description> out;
    const QDir dir(QStringLiteral(":/officialforms"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // An error from Parse is not caught here, so one bad description ends the whole call, and
        // with it either Ensure function.
        out.push_back(Parse(QString::fromUtf8(f.readAll())));
    }
    return out;
}

std::vector<Caption> Captions(const Description& d)
{
    std::vector<Caption> out;
    for (const BlankFormsText& t : LayOutTexts(d)) {
        const QRectF& r = t.rect;
        // The inverse of the conversion in LayOutTexts: divide by PixelsPerCm, then add the box's
        // corner.
        out.push_back({t.text, QRectF(d.box.left() + r.left() / PixelsPerCm, d.box.top() + r.top() / PixelsPerCm,
                                      r.width() / PixelsPerCm, r.height() / PixelsPerCm)});
    }
    return out;
}

QRectF ValueRect(const Field& f)
{
    // The height equals Under in LineBelow, so an unhindered dotted line runs along this
    // rectangle's lower edge; change the two together.
    return QRectF(f.x, f.y, f.length, 0.45);
}

double LineBelow(const Description& d, const Field& f)
{
    // The prints' 9-point text takes 0.36 cm from its top; a line just
    // below that still clears the value of the next row.
    constexpr double Under = 0.45, Clearance = 0.02;
    double below = Under;
    for (const Field& g : d.fields) {
        const double gap = g.y - f.y;
        // Skips the field itself, fields level with it or higher, and those too far down to
        // matter. A row 0.4 below lowers the result to 0.38, while one 0.5 below would allow 0.48
        // and leaves 0.45.
        if (&g == &f || gap <= 0 || gap - Clearance >= below) continue;
        // Only a field whose horizontal span overlaps this one counts; spans that merely touch do
        // not.
        if (g.x < f.x + f.length && f.x < g.x + g.length) below = gap - Clearance;
    }
    return below;
}

QImage Draw(const Description& d)
{
    const int width = int(std::lround(d.box.width() * PixelsPerCm));
    const int height = int(std::lround(d.box.height() * PixelsPerCm));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Qt stores the resolution per metre: 200 / 0.0254 rounds to 7874.
    const int perMetre = int(std::lround(DotsPerInch / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (d.grid) DrawGrid(p, width, height);
    else DrawForm(p, d, width);
    // Painting has to be finished before the image is converted or handed out.
    p.end();
    // The grid has few colours: an indexed bitmap keeps the file small.
    if (d.grid) return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return image;
}

QStringList EnsureInFolder(const QString& folder)
{
    QStringList failed;
    for (const Description& d : Descriptions()) {
        QImage image;
        for (const QString& name : QStringList{d.file} + d.copies) {
            if (QFileInfo(win32::FindNoCase(folder, name)).exists()) continue;
            // Drawn at the first missing name and reused for the copies, so a complete folder
            // costs no drawing.
            if (image.isNull()) image = Draw(d);
            if (!Write(image, win32::PathJoin(folder, name))) failed << name;
        }
    }
    return failed;
}

QStringList EnsureMillimetrePaper(const QString& folder)
{
    for (const Description& d : Descriptions()) {
        if (!d.grid || QFileInfo(win32::FindNoCase(folder, d.file)).exists()) continue;
        // Stops at the first failure, and looks at the main name alone, not at the copies.
        if (!Write(Draw(d), win32::PathJoin(folder, d.file))) return {d.file};
    }
    return {};
}

} // namespace BlankForms
