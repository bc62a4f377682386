/*
 * Turns text into line segments, fetched in two steps. grCreateTextVectors lays the text out as a
 * Qt path, flattens it and keeps the scaled edges in a list for the calling thread, returning
 * their number; grGetVectors copies them out. Both calls must come from the same thread, and each
 * create call clears the earlier list, even when it returns 0.
 */
#include "platform/kelogrph/Kelogrph.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelogrph {

namespace {

thread_local std::vector<int32_t> lastSegments; // 4 values a segment

int32_t Whole(double v)
{
    // Rounding a NaN or an infinity to an integer has no defined result, so these become 0.
    if (!std::isfinite(v))
        return 0;
    const double lim = static_cast<double>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::llround(std::clamp(v, -lim, lim)));
}

} // namespace

int32_t grCreateTextVectors(float x, float y, std::string_view text, std::string_view fontName, int32_t size,
                            float spacing, int32_t weight, int32_t italic, int32_t quality, int32_t flags)
{
    (void)flags;
    lastSegments.clear();
    // Qt needs a running GUI application for fonts.
    if (text.empty() || size <= 0 || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    // The path is made at a reference size and scaled: a larger reference
    // flattens the curves into more, shorter segments.
    const int reference = quality == 0 ? 24 : quality == 2 ? 384 : 96;
    QFont font(QString::fromUtf8(fontName.data(), static_cast<qsizetype>(fontName.size())));
    font.setPixelSize(reference);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic == 1);
    if (spacing > 0 && std::isfinite(spacing))
        font.setLetterSpacing(QFont::PercentageSpacing, static_cast<qreal>(spacing) * 100.0);
    QPainterPath path;
    path.addText(0, 0, font, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));

    // Size 48 at reference 96 gives a scale of 0.5.
    const double scale = static_cast<double>(size) / reference;
    for (const QPolygonF& poly : path.toSubpathPolygons(QTransform())) {
        for (qsizetype i = 1; i < poly.size(); ++i) {
            const QPointF a = poly[i - 1], b = poly[i];
            if (a == b)
                continue;
            lastSegments.push_back(Whole(x + a.x() * scale));
            // Qt's y grows downwards; the minus makes it grow upwards from the baseline at y.
            lastSegments.push_back(Whole(y - a.y() * scale));
            lastSegments.push_back(Whole(x + b.x() * scale));
            lastSegments.push_back(Whole(y - b.y() * scale));
        }
    }
    return static_cast<int32_t>(lastSegments.size() / 4);
}

void grGetVectors(std::span<int32_t> buffer)
{
    // Copies whole segments only: room for 10 values takes 8.
    const size_t whole = std::min(buffer.size() / 4, lastSegments.size() / 4) * 4;
    std::copy_n(lastSegments.begin(), whole, buffer.begin());
}

} // namespace kelogrph
