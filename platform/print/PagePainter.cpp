#include "platform/print/PagePainter.h"
#include <QPainter>
#include <cmath>

namespace print {

QString FontFamily(const QString& name)
{
    QString family = name.trimmed();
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
    f.setPixelSize(std::max(1, int(std::lround(font.size * 20))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void ScaleToTwips(QPainter& painter, double dotsPerInchX, double dotsPerInchY)
{
    painter.scale(dotsPerInchX / 1440.0, dotsPerInchY / 1440.0);
}

static QColor Bgr(long c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

static int QtAlign(Align a)
{
    switch (a) {
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

void PaintPage(QPainter& painter, const Page& page)
{
    painter.save();
    for (const Item& it : page.items) {
        switch (it.kind) {
        case Item::Picture:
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
            if (it.shade >= 0) painter.fillRect(it.rect, Bgr(it.shade));
            if (it.frame) {
                painter.setPen(QPen(Qt::black, 10));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(it.rect);
            }
            if (!it.text.isEmpty()) {
                painter.setFont(QtFont(it.font));
                painter.setPen(Bgr(it.colour));
                painter.drawText(it.rect.adjusted(60, 30, -60, -30),
                                 int(Qt::AlignTop) | QtAlign(it.align) | int(Qt::TextWordWrap), it.text);
            }
            break;
        }
    }
    painter.restore();
}

} // namespace print
