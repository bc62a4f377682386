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
#include <climits>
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

// The left edge of a table: that of its row furthest left.
int TableLeftEdge(const rtf::Table& t)
{
    int left = INT_MAX;
    for (const rtf::Row& r : t.rows) left = std::min(left, r.left);
    return left == INT_MAX ? 0 : left;
}

// The right edge of a table: that of its cell furthest right.
int TableRightEdge(const rtf::Table& t, int none)
{
    int right = none;
    for (const rtf::Row& r : t.rows)
        for (const rtf::Cell& c : r.cells) right = std::max(right, c.rightEdge);
    return right;
}

// A table drawn smaller by factor, its edges from origin: columns, the
// space in its cells, its text and the tables inside it alike, so that
// what fitted a column fits it still and no word or number is split.
void ShrinkTable(rtf::Table& t, int origin, double factor)
{
    const auto scaled = [factor](int v) { return int(std::lround(v * factor)); };
    for (rtf::Row& row : t.rows) {
        row.left = origin + scaled(row.left - origin);
        row.gap = scaled(row.gap);
        for (rtf::Cell& cell : row.cells) {
            cell.rightEdge = origin + scaled(cell.rightEdge - origin);
            for (rtf::Paragraph& p : cell.paragraphs) {
                for (int* v : {&p.format.leftIndent, &p.format.rightIndent, &p.format.firstIndent,
                               &p.format.spaceBefore, &p.format.spaceAfter})
                    *v = scaled(*v);
                for (rtf::Run& r : p.runs) r.format.halfPoints = std::max(2, scaled(r.format.halfPoints));
            }
            for (rtf::Table& inner : cell.tables) ShrinkTable(inner, TableLeftEdge(inner), factor);
        }
    }
}

// A table inside a cell wider than its cell would widen the cell and push
// the outer table off the paper: it is drawn smaller to fit the cell, and
// so are the tables inside its cells.
void FitTablesToTheirCells(rtf::Table& t)
{
    for (rtf::Row& row : t.rows) {
        int edge = row.left;
        for (rtf::Cell& cell : row.cells) {
            const int room = std::max(cell.rightEdge - edge - 2 * row.gap, 15);
            edge = cell.rightEdge;
            for (rtf::Table& inner : cell.tables) {
                const int left = TableLeftEdge(inner);
                const int right = TableRightEdge(inner, INT_MIN);
                if (right > left && right - left > room) ShrinkTable(inner, left, double(room) / (right - left));
                FitTablesToTheirCells(inner);
            }
        }
    }
}

// A table wider than the text area would leave the paper, its right-hand
// cells lost in print: it is drawn smaller until it fits (the document
// itself keeps its widths and sizes; only the pages change).
void FitWideTablesToPage(std::vector<rtf::Block>& blocks, int width)
{
    for (rtf::Block& b : blocks) {
        auto* t = std::get_if<rtf::Table>(&b);
        if (!t) continue;
        const int right = TableRightEdge(*t, 0);
        if (right > width) ShrinkTable(*t, 0, double(width) / right);
        FitTablesToTheirCells(*t);
    }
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
    // Each section is laid out on pages of its own; the fixed pictures'
    // anchors are found where their paragraphs begin.
    std::vector<int> anchorAt(doc_.fixedPictures.size(), -1);
    std::vector<size_t> anchorPart(doc_.fixedPictures.size(), 0);
    size_t from = 0;
    for (size_t s = 0; s <= doc_.sections.size(); ++s) {
        const size_t to = s < doc_.sections.size() ? std::clamp(doc_.sections[s].block, from, doc_.blocks.size()) : doc_.blocks.size();
        if (s > 0 && to == from && s < doc_.sections.size()) continue;   // a section without blocks
        Part part;
        part.page = s == 0 ? doc_.page : doc_.sections[s - 1].page;
        const rtf::Page& pg = part.page;
        part.bodyRect = QRect(pg.marginLeft, pg.marginTop, std::max(pg.width - pg.marginLeft - pg.marginRight, kMinBody),
                              std::max(pg.height - pg.marginTop - pg.marginBottom, kMinBody));
        part.body = std::make_unique<QTextDocument>();
        Prepare(*part.body);
        rtf::Document flow;
        flow.blocks.assign(doc_.blocks.begin() + qsizetype(from), doc_.blocks.begin() + qsizetype(to));
        FitWideTablesToPage(flow.blocks, part.bodyRect.width());
        QTextCursor c(part.body.get());
        model_.Insert(c, flow, true);
        for (size_t f = 0; f < doc_.fixedPictures.size(); ++f) {
            const int anchor = doc_.fixedPictures[f].anchor;
            if (anchor < int(from) || anchor >= int(to) || doc_.fixedPictures[f].page >= 1) continue;
            // The anchor's place in the layout: form feeds become block
            // breaks of the same length, so places stay.
            int n = int(from);
            for (auto it = part.body->rootFrame()->begin(); !it.atEnd(); ++it) {
                const QTextBlock b = it.currentBlock();
                if (!it.currentFrame() && b.text().isEmpty() && b.blockFormat().boolProperty(kFillerBlock)) continue;
                if (n++ != anchor) continue;
                anchorAt[f] = it.currentFrame() ? it.currentFrame()->firstPosition() : b.position();
                anchorPart[f] = parts_.size();
                break;
            }
        }
        BreakPagesAtFormFeeds(*part.body);
        part.body->setPageSize(QSizeF(part.bodyRect.width() / kTwipsPerUnit, part.PageUnits()));
        part.first = parts_.empty() ? 1 : parts_.back().first + parts_.back().count;
        part.count = std::max(part.body->pageCount(), 1);
        parts_.push_back(std::move(part));
        from = to;
    }
    for (size_t f = 0; f < doc_.fixedPictures.size(); ++f) {
        int page = std::max(doc_.fixedPictures[f].page, 1);
        if (anchorAt[f] >= 0) {
            const Part& part = parts_[anchorPart[f]];
            const QTextBlock b = part.body->findBlock(anchorAt[f]);
            const QRectF r = part.body->documentLayout()->blockBoundingRect(b);
            page = part.first + int(std::floor(r.top() / part.PageUnits()));
        }
        fixedPages_.push_back(page);
    }
}

TextPages::~TextPages() = default;

// The layout counts in 1/64 of its unit; a page height of whole units
// keeps page n's top exactly where the painter expects it, however many
// pages come before.
double TextPages::Part::PageUnits() const { return std::floor(bodyRect.height() / kTwipsPerUnit); }

int TextPages::PageCount() const { return parts_.back().first + parts_.back().count - 1; }

QRect TextPages::BodyRect() const { return parts_.front().bodyRect; }

const TextPages::Part* TextPages::PartOf(int page) const
{
    for (const Part& part : parts_)
        if (page >= part.first && page < part.first + part.count) return &part;
    return nullptr;
}

rtf::Page TextPages::PageOf(int page) const
{
    const Part* part = PartOf(page);
    return part ? part->page : doc_.page;
}

int TextPages::PageOfFixed(size_t index) const { return index < fixedPages_.size() ? fixedPages_[index] : 0; }

void TextPages::Paint(QPainter& p, int page) const
{
    const Part* part = PartOf(page);
    const rtf::Page& pg = part ? part->page : doc_.page;
    p.save();
    p.fillRect(QRectF(0, 0, pg.width, pg.height), Qt::white);
    if (part) {
        PaintHeaderFooter(p, page);
        const QRect& bodyRect = part->bodyRect;
        p.save();
        p.translate(bodyRect.left(), bodyRect.top());
        p.scale(kTwipsPerUnit, kTwipsPerUnit);
        const double h = part->PageUnits();
        // Clipped to the page's band of the layout, across the whole sheet:
        // lines on the body's edges (a table as wide as the body has its
        // right border there) are drawn whole.
        const QRectF clip(-bodyRect.left() / kTwipsPerUnit, (page - part->first) * h, pg.width / kTwipsPerUnit, h);
        p.translate(0, -clip.top());
        p.setClipRect(clip);
        // The layout is given a clip a little inside the page, so that the
        // next page's first line is not drawn at all (a PDF would keep its
        // text, clipped or not).
        DrawLayout(p, *part->body, clip.adjusted(0, 0, 0, -0.5));
        // The layout keeps no room above the first line of a page: the
        // top line of a framed paragraph there stands in the page's top
        // margin, above the text area.
        p.setClipRect(clip.adjusted(0, -bodyRect.top() / kTwipsPerUnit, 0, 0));
        PaintFrameLines(p, *part->body, clip.top(), clip.bottom());
        p.restore();
        for (size_t i = 0; i < doc_.fixedPictures.size(); ++i) {
            const rtf::FixedPicture& f = doc_.fixedPictures[i];
            if (fixedPages_[i] != page) continue;
            const QImage decoded = DecodePicture(f.picture);
            const int w = PictureTwips(f.picture, true, decoded.width());
            const int hh = PictureTwips(f.picture, false, decoded.height());
            p.drawImage(QRectF(f.x, f.y, w, hh), decoded.isNull() ? PictureImage(f.picture, w, hh) : decoded);
        }
    }
    p.restore();
}

void TextPages::PaintHeaderFooter(QPainter& p, int page) const
{
    // Pages past the body's (a view that lays the body out itself) are
    // pages of the last section.
    const Part* part = page >= 1 ? PartOf(page) : nullptr;
    if (!part && page >= 1) part = &parts_.back();
    if (!part) return;
    const auto& areas = doc_.headerFooter;
    const bool first = page == 1;
    PaintArea(p, *part, first && areas.count(rtf::HeaderFirst) ? rtf::HeaderFirst : rtf::Header, true, page);
    PaintArea(p, *part, first && areas.count(rtf::FooterFirst) ? rtf::FooterFirst : rtf::Footer, false, page);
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

void TextPages::PaintArea(QPainter& p, const Part& part, int area, bool top, int page) const
{
    const auto it = doc_.headerFooter.find(area);
    if (it == doc_.headerFooter.end() || it->second.empty()) return;
    QTextDocument d;
    Prepare(d);
    TextModel model(PageFont());
    rtf::Document content;
    content.blocks = it->second;
    NumberPagesOf(content.blocks, page);
    FitWideTablesToPage(content.blocks, part.bodyRect.width());
    QTextCursor c(&d);
    model.Insert(c, content, true);
    d.setTextWidth(part.bodyRect.width() / kTwipsPerUnit);
    const double height = d.size().height() * kTwipsPerUnit;
    const double y = top ? doc_.headerDistance : part.page.height - doc_.footerDistance - height;
    p.save();
    p.translate(part.bodyRect.left(), y);
    p.scale(kTwipsPerUnit, kTwipsPerUnit);
    const QRectF all(0, 0, d.textWidth(), d.size().height());
    DrawLayout(p, d, all);
    PaintFrameLines(p, d, all.top(), all.bottom());
    p.restore();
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

// Where a paragraph's text begins and ends in the layout: its first line's
// top and its last line's bottom. The block's rectangle begins where the
// block was placed, after its top margin, and that is on the page before
// when its first line was moved on to the next.
double TextTop(const QAbstractTextDocumentLayout& layout, const QTextBlock& b)
{
    const QTextLayout* lines = b.layout();
    const double top = layout.blockBoundingRect(b).top();
    return lines && lines->lineCount() > 0 ? top + lines->lineAt(0).y() : top;
}

double TextBottom(const QAbstractTextDocumentLayout& layout, const QTextBlock& b)
{
    const QTextLayout* lines = b.layout();
    const QRectF r = layout.blockBoundingRect(b);
    return lines && lines->lineCount() > 0 ? r.top() + lines->lineAt(lines->lineCount() - 1).rect().bottom() : r.bottom();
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
        // of the row, and no line parts them. The lines stand their
        // distance from the text, in the room the paragraph's margins keep
        // for them (FrameRoom).
        const bool joinedBefore = FramesJoin(b.previous(), b), joinedAfter = FramesJoin(b, b.next());
        const double textTop = TextTop(*layout, b);
        // A paragraph begun above firstY (on a page before) had its top
        // line there; here its sides begin at firstY.
        const bool begunBefore = textTop < firstY;
        const double top = begunBefore ? firstY : joinedBefore ? textTop : textTop - st;
        const double bottom = joinedAfter ? TextTop(*layout, b.next()) : TextBottom(*layout, b) + sb;
        const QRectF box(QPointF(left - sl, top), QPointF(right + sr, bottom));
        line(borders.left, box.topLeft(), box.bottomLeft(), QPointF(-1, 0));
        line(borders.right, box.topRight(), box.bottomRight(), QPointF(1, 0));
        if (!joinedBefore && !begunBefore) line(borders.top, box.topLeft(), box.topRight(), QPointF(0, -1));
        if (!joinedAfter) line(borders.bottom, box.bottomLeft(), box.bottomRight(), QPointF(0, 1));
    }
}

QString TextPages::PageText(int page) const
{
    const Part* part = PartOf(page);
    if (!part) return QString();
    const double h = part->PageUnits();
    QStringList lines;
    for (QTextBlock b = part->body->begin(); b.isValid(); b = b.next()) {
        const QRectF r = part->body->documentLayout()->blockBoundingRect(b);
        if (int(std::floor(r.top() / h)) + part->first == page) lines << b.text();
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
