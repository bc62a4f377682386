#include "platform/forms/TextPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

constexpr int kMinBody = 567;               // 1 cm

rtf::CharFormat PageFont()
{
    rtf::CharFormat f;
    f.font = QStringLiteral("Arial");
    return f;
}

void Prepare(QTextDocument& d)
{
    d.setDocumentMargin(0);
    d.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
}

void DrawLayout(QPainter& p, QTextDocument& d, const QRectF& clip)
{
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    d.documentLayout()->draw(&p, ctx);
}

} // namespace

void BreakPagesAtFormFeeds(QTextDocument& d)
{
    QTextCursor c(&d);
    for (;;) {
        c = d.find(QString(QChar(u'\f')), c);
        if (c.isNull()) break;
        c.removeSelectedText();
        c.insertBlock();
        QTextBlockFormat f = c.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.setBlockFormat(f);
    }
}

TextPages::TextPages(const rtf::Document& d) : doc_(d), model_(PageFont())
{
    const rtf::Page& pg = doc_.page;
    bodyRect_ = QRect(pg.marginLeft, pg.marginTop, std::max(pg.width - pg.marginLeft - pg.marginRight, kMinBody),
                      std::max(pg.height - pg.marginTop - pg.marginBottom, kMinBody));
    body_ = std::make_unique<QTextDocument>();
    Prepare(*body_);
    rtf::Document flow;
    flow.blocks = doc_.blocks;
    QTextCursor c(body_.get());
    model_.Insert(c, flow, true);
    BreakPagesAtFormFeeds(*body_);
    body_->setPageSize(QSizeF(bodyRect_.width() / kTwipsPerUnit, PageUnits()));
}

TextPages::~TextPages() = default;

// The layout counts in 1/64 of its unit; a page height of whole units
// keeps page n's top exactly where the painter expects it, however many
// pages come before.
double TextPages::PageUnits() const { return std::floor(bodyRect_.height() / kTwipsPerUnit); }

int TextPages::PageCount() const { return std::max(body_->pageCount(), 1); }

QRect TextPages::BodyRect() const { return bodyRect_; }

void TextPages::Paint(QPainter& p, int page) const
{
    const rtf::Page& pg = doc_.page;
    p.save();
    p.fillRect(QRectF(0, 0, pg.width, pg.height), Qt::white);
    if (page >= 1 && page <= PageCount()) {
        const auto& areas = doc_.headerFooter;
        const bool first = page == 1;
        PaintArea(p, first && areas.count(rtf::HeaderFirst) ? rtf::HeaderFirst : rtf::Header, true, page);
        PaintArea(p, first && areas.count(rtf::FooterFirst) ? rtf::FooterFirst : rtf::Footer, false, page);
        p.save();
        p.translate(bodyRect_.left(), bodyRect_.top());
        p.scale(kTwipsPerUnit, kTwipsPerUnit);
        const double h = PageUnits();
        // Clipped to the page's band of the layout, across the whole sheet:
        // lines on the body's edges (a table as wide as the body has its
        // right border there) are drawn whole.
        const QRectF clip(-bodyRect_.left() / kTwipsPerUnit, (page - 1) * h, pg.width / kTwipsPerUnit, h);
        p.translate(0, -clip.top());
        p.setClipRect(clip);
        // The layout is given a clip a little inside the page, so that the
        // next page's first line is not drawn at all (a PDF would keep its
        // text, clipped or not).
        DrawLayout(p, *body_, clip.adjusted(0, 0, 0, -0.5));
        PaintFrames(p, *body_, clip.top(), clip.bottom());
        p.restore();
        for (const rtf::FixedPicture& f : doc_.fixedPictures) {
            if (f.page != page) continue;
            const QImage decoded = DecodePicture(f.picture);
            const int w = PictureTwips(f.picture, true, decoded.width());
            const int hh = PictureTwips(f.picture, false, decoded.height());
            p.drawImage(QRectF(f.x, f.y, w, hh), decoded.isNull() ? PictureImage(f.picture, w, hh) : decoded);
        }
    }
    p.restore();
}

namespace {

// The page-number fields of a header or footer show the page's number.
void NumberPagesOf(std::vector<rtf::Block>& blocks, int page)
{
    const auto number = [page](rtf::Paragraph& p) {
        for (rtf::Run& r : p.runs)
            if (r.kind == rtf::Run::PageNumber) r.text = QString::number(page);
    };
    for (rtf::Block& b : blocks) {
        if (auto* p = std::get_if<rtf::Paragraph>(&b)) {
            number(*p);
            continue;
        }
        for (rtf::Row& row : std::get<rtf::Table>(b).rows)
            for (rtf::Cell& cell : row.cells)
                for (rtf::Paragraph& p : cell.paragraphs) number(p);
    }
}

} // namespace

void TextPages::PaintArea(QPainter& p, int area, bool top, int page) const
{
    const auto it = doc_.headerFooter.find(area);
    if (it == doc_.headerFooter.end() || it->second.empty()) return;
    QTextDocument d;
    Prepare(d);
    TextModel model(PageFont());
    rtf::Document content;
    content.blocks = it->second;
    NumberPagesOf(content.blocks, page);
    QTextCursor c(&d);
    model.Insert(c, content, true);
    d.setTextWidth(bodyRect_.width() / kTwipsPerUnit);
    const double height = d.size().height() * kTwipsPerUnit;
    const double y = top ? doc_.headerDistance : doc_.page.height - doc_.footerDistance - height;
    p.save();
    p.translate(bodyRect_.left(), y);
    p.scale(kTwipsPerUnit, kTwipsPerUnit);
    const QRectF all(0, 0, d.textWidth(), d.size().height());
    DrawLayout(p, d, all);
    PaintFrames(p, d, all.top(), all.bottom());
    p.restore();
}

void TextPages::PaintFrames(QPainter& p, const QTextDocument& d, double firstY, double lastY) const
{
    PaintFrameLines(p, d, firstY, lastY);
}

namespace {

// The bullet or number of a list paragraph of ours, in the format of its
// first character, right-aligned a blank's width before its first line
// (blockOrigin: the paragraph's layout origin in the document).
// Layout units per unit of the formats: more than one when the layout is
// made for a device finer than the screen's 96 dots an inch (a zoomed view).
double LayoutScale(const QTextDocument& d)
{
    const QPaintDevice* device = d.documentLayout()->paintDevice();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

void PaintListMarker(QPainter& p, const QTextBlock& b, const QPointF& blockOrigin)
{
    const QTextLayout* layout = b.layout();
    if (!layout || layout->lineCount() == 0) return;
    const QString marker = ListMarker(b);
    if (marker.isEmpty()) return;
    QTextCharFormat cf = b.charFormat();
    if (auto it = b.begin(); !it.atEnd() && it.fragment().isValid()) cf = it.fragment().charFormat();
    QFont font = cf.font();
    // In the layout's units (1/96 inch) whatever the device's resolution.
    font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * 96.0 / 72.0 * LayoutScale(*b.document())))));
    const QFontMetricsF metrics(font);
    const QTextLine line = layout->lineAt(0);
    const QPointF origin = blockOrigin + line.position();
    const double x = origin.x() - metrics.horizontalAdvance(u' ') - metrics.horizontalAdvance(marker);
    p.save();
    p.setFont(font);
    p.setPen(cf.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : cf.foreground().color());
    p.drawText(QPointF(x, origin.y() + line.ascent()), marker);
    p.restore();
}

bool OwnList(const QTextBlock& b)
{
    return b.textList() && b.textList()->format().hasProperty(kListKind);
}

} // namespace

namespace {

// Whether two paragraphs in a row of the same text (body or cell) share one frame.
bool FramesJoin(const QTextBlock& a, const QTextBlock& b)
{
    if (!a.isValid() || !b.isValid()) return false;
    for (const QTextBlock& x : {a, b})
        if (!x.blockFormat().hasProperty(kFrameLines) || !x.blockFormat().boolProperty(kFrameJoined)) return false;
    return QTextCursor(a).currentFrame() == QTextCursor(b).currentFrame();
}

} // namespace

void PaintFrameLines(QPainter& p, const QTextDocument& d, double firstY, double lastY)
{
    const QAbstractTextDocumentLayout* layout = d.documentLayout();
    const double scale = LayoutScale(d), unit = kTwipsPerUnit / scale;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const bool frame = bf.hasProperty(kFrameLines);
        const bool bars = bf.hasProperty(kBarTabs);
        const bool list = OwnList(b);
        if (!frame && !bars && !list) continue;
        const QRectF r = layout->blockBoundingRect(b);
        if (r.bottom() < firstY || r.top() > lastY) continue;
        if (list) PaintListMarker(p, b, r.topLeft());
        const double left = r.left() + bf.leftMargin() * scale;
        const double right = r.right() - bf.rightMargin() * scale;
        if (bars) {
            p.setPen(QPen(Qt::black, 1));
            for (const QVariant& v : bf.property(kBarTabs).toList())
                p.drawLine(QPointF(left + v.toInt() / unit, r.top()), QPointF(left + v.toInt() / unit, r.bottom()));
        }
        if (!frame) continue;
        const rtf::Borders borders = DecodeBorders(bf.property(kFrameLines));
        auto line = [&](const rtf::Border& s, QPointF a, QPointF z, QPointF offset) {
            if (s.style == rtf::Border::None) return;
            const double w = std::max(s.width, 15) / unit;
            p.setPen(QPen(Qt::black, w));
            p.drawLine(a, z);
            if (s.style == rtf::Border::Double) p.drawLine(a + offset * 2 * w, z + offset * 2 * w);
        };
        const double sl = borders.left.space / unit, sr = borders.right.space / unit;
        const double st = borders.top.space / unit, sb = borders.bottom.space / unit;
        // Joined frames make one: the box runs on into the next paragraph
        // of the row, and no line parts them.
        const bool joinedBefore = FramesJoin(b.previous(), b), joinedAfter = FramesJoin(b, b.next());
        const double top = joinedBefore ? r.top() : r.top() + bf.topMargin() * scale - st;
        const double bottom = joinedAfter ? layout->blockBoundingRect(b.next()).top() : r.bottom() - bf.bottomMargin() * scale + sb;
        const QRectF box(QPointF(left - sl, top), QPointF(right + sr, bottom));
        line(borders.left, box.topLeft(), box.bottomLeft(), QPointF(-1, 0));
        line(borders.right, box.topRight(), box.bottomRight(), QPointF(1, 0));
        if (!joinedBefore) line(borders.top, box.topLeft(), box.topRight(), QPointF(0, -1));
        if (!joinedAfter) line(borders.bottom, box.bottomLeft(), box.bottomRight(), QPointF(0, 1));
    }
}

QString TextPages::PageText(int page) const
{
    const double h = PageUnits();
    QStringList lines;
    for (QTextBlock b = body_->begin(); b.isValid(); b = b.next()) {
        const QRectF r = body_->documentLayout()->blockBoundingRect(b);
        if (int(std::floor(r.top() / h)) + 1 == page) lines << b.text();
    }
    return lines.join(QStringLiteral("\r\n"));
}

void PaintVisibleFrameLines(QTextEdit& edit)
{
    QPainter p(edit.viewport());
    const QPointF scroll(edit.horizontalScrollBar()->value(), edit.verticalScrollBar()->value());
    p.translate(-scroll);
    PaintFrameLines(p, *edit.document(), scroll.y(), scroll.y() + edit.viewport()->height());
}

} // namespace forms
