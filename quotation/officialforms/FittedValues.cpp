#include "quotation/officialforms/FittedValues.h"
#include "platform/print/PagePainter.h"
#include <QFontMetricsF>
#include <algorithm>

namespace FittedValues {

namespace {

constexpr double SmallestShare = 0.8;      // of the size, before a value continues below

// Where a value's ink lies: its text without the blanks around it.
struct Ink {
    QString core;
    double left = 0, right = 0, top = 0, height = 0;
    bool rightJustified = false;
};

Ink InkOf(const Value& v)
{
    const QFontMetricsF fm(print::QtFont(v.font));
    Ink ink;
    int lead = 0;
    while (lead < v.text.size() && v.text[lead] == QLatin1Char(' ')) ++lead;
    ink.core = v.text.trimmed();
    ink.left = v.x + fm.horizontalAdvance(v.text.left(lead));
    ink.right = ink.left + fm.horizontalAdvance(ink.core);
    ink.top = v.y;
    ink.height = fm.lineSpacing();
    ink.rightJustified = lead > 0;
    return ink;
}

bool LinesMeet(double top1, double height1, double top2, double height2)
{
    return top1 < top2 + height2 && top2 < top1 + height1;
}

double WidthAt(const QString& text, const print::FontSpec& font, double size)
{
    print::FontSpec f = font;
    f.size = size;
    return QFontMetricsF(print::QtFont(f)).horizontalAdvance(text);
}

// The size at which the text fits the room; never above the value's own
// size nor below one point.
double SizeFor(const QString& text, const print::FontSpec& font, double room)
{
    const double width = WidthAt(text, font, font.size);
    if (width <= room) return font.size;
    // A tenth of a point at a time from the proportional size, as the
    // measure of a font does not scale exactly with its size.
    double size = std::max(1.0, std::floor(font.size * room / width * 10) / 10);
    while (size > 1 && WidthAt(text, font, size) > room) size = std::max(1.0, size - 0.1);
    return size;
}

// The two halves of a text split at the blank that makes the longer half
// shortest; empty when it has no blank.
std::pair<QString, QString> SplitInTwo(const QString& text, const print::FontSpec& font)
{
    std::pair<QString, QString> best;
    double bestWidth = -1;
    for (int i = 1; i < text.size() - 1; ++i) {
        if (text[i] != QLatin1Char(' ')) continue;
        const QString a = text.left(i).trimmed(), b = text.mid(i + 1).trimmed();
        if (a.isEmpty() || b.isEmpty()) continue;
        const double w = std::max(WidthAt(a, font, font.size), WidthAt(b, font, font.size));
        if (bestWidth < 0 || w < bestWidth) {
            bestWidth = w;
            best = {a, b};
        }
    }
    return best;
}

} // namespace

std::vector<Value> Fit(const std::vector<Value>& values, double right)
{
    std::vector<Ink> inks;
    for (const Value& v : values) inks.push_back(InkOf(v));
    std::vector<Value> out;
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        const Ink& ink = inks[i];
        double roomRight = right;
        for (size_t j = 0; j < values.size(); ++j) {
            const Ink& other = inks[j];
            if (j == i || other.core.isEmpty() || other.left <= ink.left) continue;
            if (LinesMeet(ink.top, ink.height, other.top, other.height)) roomRight = std::min(roomRight, other.left - Gap);
        }
        double roomLeft = std::max(ink.left, EdgeMargin);
        // A right-justified value's leading blanks are its own field: its
        // figures may move into them, clear of a value before them on its line.
        if (ink.rightJustified) {
            double fieldLeft = std::max(v.x, EdgeMargin);
            for (size_t j = 0; j < values.size(); ++j) {
                const Ink& other = inks[j];
                if (j == i || other.core.isEmpty() || other.left >= ink.left) continue;
                if (LinesMeet(ink.top, ink.height, other.top, other.height))
                    fieldLeft = std::max(fieldLeft, other.right + Gap);
            }
            roomLeft = std::min(roomLeft, fieldLeft);
        }
        if (ink.core.isEmpty() || (ink.right <= roomRight && ink.left >= EdgeMargin)) {
            out.push_back(v);
            continue;
        }
        const double room = std::max(roomRight - roomLeft, 1.0);
        // The end the value keeps: its field's, or its room's.
        const double end = ink.rightJustified ? std::min(ink.right, roomRight) : roomRight;
        auto line = [&](const QString& text, double size, double top) {
            Value l = v;
            l.text = text;
            l.font.size = size;
            const double width = WidthAt(text, v.font, size);
            l.x = ink.rightJustified ? std::max(roomLeft, end - width) : roomLeft;
            l.y = top;
            out.push_back(l);
        };
        const double size = SizeFor(ink.core, v.font, room);
        if (size >= v.font.size * SmallestShare) {
            line(ink.core, size, v.y);
            continue;
        }
        // Room below: no other value's ink under the room's width within a
        // line's height.
        bool free = true;
        for (size_t j = 0; j < values.size() && free; ++j) {
            const Ink& other = inks[j];
            if (j == i || other.core.isEmpty()) continue;
            if (LinesMeet(ink.top + ink.height, ink.height, other.top, other.height) && other.left < roomRight
                && other.right > roomLeft)
                free = false;
        }
        const auto [first, second] = SplitInTwo(ink.core, v.font);
        if (free && !first.isEmpty()) {
            const double twoSize = std::min(SizeFor(first, v.font, room), SizeFor(second, v.font, room));
            if (twoSize > size) {
                print::FontSpec f = v.font;
                f.size = twoSize;
                line(first, twoSize, v.y);
                line(second, twoSize, v.y + QFontMetricsF(print::QtFont(f)).lineSpacing());
                continue;
            }
        }
        line(ink.core, size, v.y);
    }
    return out;
}

} // namespace FittedValues
