/*
 * Carries text between the rtf model and a QTextDocument, both ways. Insert writes blocks at a
 * cursor and comes back to InsertBlocks for tables inside cells; ModelOf walks the root frame and
 * rebuilds the model. What Qt's formats have no place for, such as frame lines, cell edges and
 * section pages, travels in extra properties that the writing half sets and the reading half looks
 * up, so the two must change together. Pictures keep their source data in pictures_, keyed by
 * resource names numbered from next_. Paste and Copy run through the same two halves.
 */
#include "platform/forms/TextModel.h"

#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"

#include <QMimeData>
#include <QPainter>
#include <QTextDocumentFragment>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace forms {

namespace {

double Units(int twips) { return twips / kTwipsPerUnit; }
// Rounds to the nearest twip, so that a length turned into units and back is the same number
// again. A plain cast could lose a twip on a trip through the document when the product falls a
// hair short of a whole number.
int Twips(double units) { return int(std::lround(units * kTwipsPerUnit)); }

} // namespace

// Lays the four sides out as twelve numbers: left, top, right, bottom, each as style, width,
// space. The top line's width is thus entry 4. DecodeBorders reads by these positions, so the
// order here and there must stay the same.
QVariantList EncodeBorders(const rtf::Borders& b)
{
    QVariantList l;
    for (const rtf::Border* s : {&b.left, &b.top, &b.right, &b.bottom}) l << int(s->style) << s->width << s->space;
    return l;
}

rtf::Borders DecodeBorders(const QVariant& v)
{
    rtf::Borders b;
    const QVariantList l = v.toList();
    // A property that was not set gives an empty list and ends here too: a list of another length
    // than twelve means no lines at all.
    if (l.size() != 12) return b;
    rtf::Border* sides[] = {&b.left, &b.top, &b.right, &b.bottom};
    for (int i = 0; i < 4; ++i) {
        // The style is held to 0..2 before the cast, so that an odd number in the property still
        // becomes a style the drawing and saving code can tell apart.
        sides[i]->style = rtf::Border::Style(std::clamp(l[3 * i].toInt(), 0, 2));
        sides[i]->width = l[3 * i + 1].toInt();
        sides[i]->space = l[3 * i + 2].toInt();
    }
    return b;
}

namespace {

bool HasLines(const rtf::Borders& b)
{
    return b.left.style || b.top.style || b.right.style || b.bottom.style;
}

rtf::Borders FrameOf(const QTextBlockFormat& b)
{
    return b.hasProperty(kFrameLines) ? DecodeBorders(b.property(kFrameLines)) : rtf::Borders{};
}

} // namespace

// The height or width, in twips, that a line and its distance from the text take up. A double line
// counts as three: width 20 and space 80 need 80 + 60 = 140. A single line of width 0 counts as
// 15, so with space 80 it needs 95. A side without a line needs nothing, whatever its space says.
int FrameRoom(const rtf::Border& b)
{
    if (b.style == rtf::Border::None) return 0;
    // Drawn at least a pixel wide (PaintFrameLines).
    const int line = std::max(b.width, 15);
    return b.space + (b.style == rtf::Border::Double ? 3 * line : line);
}

// The margins hold the paragraph's spacing plus the room of its frame lines. The lines are read
// from the format itself, so they must be set on it before this is called; ParagraphFormatOf takes
// the same room off again.
void SetSpacing(QTextBlockFormat& b, int before, int after)
{
    const rtf::Borders frame = FrameOf(b);
    b.setTopMargin(Units(before + FrameRoom(frame.top)));
    b.setBottomMargin(Units(after + FrameRoom(frame.bottom)));
}

void SetFrameLines(QTextBlockFormat& b, const rtf::Borders& lines)
{
    // Read before the lines are replaced, because the spacing is the margin less the room of the
    // lines now set. With a spacing of 100, no line yet and a new one needing 95, this gives 100
    // and the margin becomes 195; read after the change it would give 5, and the spacing would be
    // lost.
    const rtf::ParagraphFormat spacing = ParagraphFormatOf(b);
    b.setProperty(kFrameLines, EncodeBorders(lines));
    SetSpacing(b, spacing.spaceBefore, spacing.spaceAfter);
}

// --- paragraphs -----------------------------------------------------------------

QTextBlockFormat BlockFormatOf(const rtf::ParagraphFormat& f)
{
    QTextBlockFormat b;
    switch (f.align) {
    case rtf::Align::Left: b.setAlignment(Qt::AlignLeft); break;
    case rtf::Align::Center: b.setAlignment(Qt::AlignHCenter); break;
    case rtf::Align::Right: b.setAlignment(Qt::AlignRight); break;
    case rtf::Align::Justify: b.setAlignment(Qt::AlignJustify); break;
    }
    b.setLeftMargin(Units(f.leftIndent));
    b.setRightMargin(Units(f.rightIndent));
    b.setTextIndent(Units(f.firstIndent));
    // The frame's room goes into the margins, where the lines can be drawn without touching the
    // neighbouring text. SetSpacing must compute the same sums.
    b.setTopMargin(Units(f.spaceBefore + FrameRoom(f.frame.top)));
    b.setBottomMargin(Units(f.spaceAfter + FrameRoom(f.frame.bottom)));
    // Three cases share the one number. As a multiple, 240 is a single line, so 360 becomes 150
    // percent; otherwise -300 is a height of exactly 300 twips and 300 is the least height. Zero
    // sets no line height and leaves the text to its natural one.
    if (f.lineSpacing != 0) {
        if (f.lineMultiple) b.setLineHeight(f.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (f.lineSpacing < 0) b.setLineHeight(Units(-f.lineSpacing), QTextBlockFormat::FixedHeight);
        else b.setLineHeight(Units(f.lineSpacing), QTextBlockFormat::MinimumHeight);
    }
    QList<QTextOption::Tab> tabs;
    QVariantList bars;
    for (const rtf::TabStop& t : f.tabs) {
        switch (t.kind) {
        // QTextOption has no bar among its tab types, so bars are put aside in twips and stored in
        // a property of their own.
        case rtf::TabStop::Bar: bars << t.position; break;
        case rtf::TabStop::Left: tabs << QTextOption::Tab(Units(t.position), QTextOption::LeftTab); break;
        case rtf::TabStop::Center: tabs << QTextOption::Tab(Units(t.position), QTextOption::CenterTab); break;
        case rtf::TabStop::Right: tabs << QTextOption::Tab(Units(t.position), QTextOption::RightTab); break;
        case rtf::TabStop::Decimal:   // the program's decimal separator is the comma
            tabs << QTextOption::Tab(Units(t.position), QTextOption::DelimiterTab, QChar(u','));
            break;
        }
    }
    if (!tabs.isEmpty()) b.setTabPositions(tabs);
    if (!bars.isEmpty()) b.setProperty(kBarTabs, bars);
    // This and the two properties after it are set when there is something to keep. A missing one
    // reads back as no lines, false or 0, so a plain paragraph's format stays free of them.
    if (HasLines(f.frame)) b.setProperty(kFrameLines, EncodeBorders(f.frame));
    if (f.frameJoined) b.setProperty(kFrameJoined, true);
    if (f.style) b.setProperty(kParagraphStyle, f.style);
    return b;
}

rtf::ParagraphFormat ParagraphFormatOf(const QTextBlockFormat& b)
{
    rtf::ParagraphFormat f;
    // The vertical flags are masked off first. A paragraph with none of the three alignments
    // tested below keeps the align value a new rtf::ParagraphFormat starts with.
    const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter) f.align = rtf::Align::Center;
    else if (a & Qt::AlignRight) f.align = rtf::Align::Right;
    else if (a & Qt::AlignJustify) f.align = rtf::Align::Justify;
    f.leftIndent = Twips(b.leftMargin());
    f.rightIndent = Twips(b.rightMargin());
    f.firstIndent = Twips(b.textIndent());
    // The frame has to be known before the two spacings below, since each is the margin less the
    // room of the line on that side.
    f.frame = FrameOf(b);
    f.spaceBefore = Twips(b.topMargin()) - FrameRoom(f.frame.top);
    f.spaceAfter = Twips(b.bottomMargin()) - FrameRoom(f.frame.bottom);
    switch (b.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // The reverse of BlockFormatOf: 150 percent becomes 360 again. In the next case the minus
        // sign marks an exact height, as it did on the way in.
        f.lineSpacing = int(std::lround(b.lineHeight() * 240.0 / 100.0));
        f.lineMultiple = true;
        break;
    case QTextBlockFormat::FixedHeight: f.lineSpacing = -Twips(b.lineHeight()); break;
    case QTextBlockFormat::MinimumHeight: f.lineSpacing = Twips(b.lineHeight()); break;
    default: break;
    }
    for (const QTextOption::Tab& t : b.tabPositions()) {
        rtf::TabStop s;
        s.position = Twips(t.position);
        switch (t.type) {
        case QTextOption::CenterTab: s.kind = rtf::TabStop::Center; break;
        case QTextOption::RightTab: s.kind = rtf::TabStop::Right; break;
        case QTextOption::DelimiterTab: s.kind = rtf::TabStop::Decimal; break;
        default: s.kind = rtf::TabStop::Left; break;
        }
        f.tabs.push_back(s);
    }
    // The bars come after the other stops, whatever their positions, since they were stored apart
    // from them.
    for (const QVariant& v : b.property(kBarTabs).toList()) f.tabs.push_back(rtf::TabStop{v.toInt(), rtf::TabStop::Bar});
    f.frameJoined = b.boolProperty(kFrameJoined);
    f.style = b.intProperty(kParagraphStyle);
    return f;
}

// --- characters -----------------------------------------------------------------

QTextCharFormat CharFormatOf(const rtf::CharFormat& f)
{
    QTextCharFormat c;
    // Without a font name no family is set, so the text falls back to the document's font.
    if (!f.font.isEmpty()) c.setFontFamilies(QStringList{f.font});
    // The model counts half points: 25 is a size of 12.5 points.
    c.setFontPointSize(f.halfPoints / 2.0);
    c.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    c.setFontItalic(f.italic);
    c.setFontUnderline(f.underline);
    c.setFontStrikeOut(f.strike);
    // A colour the model leaves open sets no brush, which ColorOf reads back as no colour. Black
    // given outright and no colour at all thus stay two different things.
    if (f.color) c.setForeground(QColor(f.color->red, f.color->green, f.color->blue));
    if (f.highlight) c.setBackground(QColor(f.highlight->red, f.highlight->green, f.highlight->blue));
    return c;
}

namespace {

// No colour is told in two ways, by a missing property or by a brush of style NoBrush. Both must
// be caught, or the brush's default colour would be saved as if the text had been given it.
std::optional<rtf::Color> ColorOf(const QTextCharFormat& c, QTextFormat::Property p)
{
    if (!c.hasProperty(p)) return std::nullopt;
    const QBrush brush = c.brushProperty(p);
    if (brush.style() == Qt::NoBrush) return std::nullopt;
    const QColor q = brush.color();
    return rtf::Color{uint8_t(q.red()), uint8_t(q.green()), uint8_t(q.blue())};
}

} // namespace

// Font and size come from the defaults when the format does not name them. The switches and
// colours do not: text whose format says nothing about its weight reads as not bold even if the
// defaults are bold.
rtf::CharFormat ModelCharFormat(const QTextCharFormat& c, const rtf::CharFormat& defaults)
{
    rtf::CharFormat f = defaults;
    const QStringList families = c.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty() && !families.front().isEmpty()) f.font = families.front();
    if (c.fontPointSize() > 0) f.halfPoints = int(std::lround(c.fontPointSize() * 2));
    // Weights from DemiBold up count as bold. A page's weight of 600 therefore becomes bold here
    // and goes back into a document as 700.
    f.bold = c.fontWeight() >= QFont::DemiBold;
    f.italic = c.fontItalic();
    f.underline = c.fontUnderline();
    f.strike = c.fontStrikeOut();
    f.color = ColorOf(c, QTextFormat::ForegroundBrush);
    f.highlight = ColorOf(c, QTextFormat::BackgroundBrush);
    return f;
}

// --- pictures -------------------------------------------------------------------

namespace {

// Reads four bytes, lowest first. The casts to uint8_t matter where char is signed: a byte of 0xFF
// would otherwise spread its sign over the higher bytes. The caller must see to it that at + 3
// lies within the array.
uint32_t Le32(const QByteArray& b, int at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16
           | uint32_t(uint8_t(b[at + 3])) << 24;
}

// A DIB is a BMP file without its 14-byte file header; the header's only
// content is where the pixels start, after the info header and palette.
QImage DibImage(const QByteArray& dib)
{
    // The fields read below reach up to byte 35, so with 40 bytes at hand no read runs past the
    // end, whatever header size the data claims.
    if (dib.size() < 40) return {};
    const uint32_t headerSize = Le32(dib, 0);
    if (headerSize < 12 || headerSize > uint32_t(dib.size())) return {};
    uint32_t palette = 0;
    if (headerSize >= 40) {
        const uint32_t bits = uint8_t(dib[14]) | uint8_t(dib[15]) << 8;
        const uint32_t used = Le32(dib, 32);
        // A stated count of colours wins, held to 256 so that a wild number cannot overflow the
        // offset. With none stated, 8 bits a pixel or fewer mean a full palette: 8 bits give 256
        // entries.
        palette = used ? std::min<uint32_t>(used, 256) : (bits <= 8 ? 1u << bits : 0);
        if (headerSize == 40 && Le32(dib, 16) == 3) palette += 3;   // BI_BITFIELDS masks
    }
    // Where the pixels start in the finished file, at four bytes a palette entry. A 40-byte header
    // with 8 bits a pixel and a full palette gives 14 + 40 + 1024 = 1078; one with 24 bits and no
    // palette gives 54.
    const uint32_t offset = 14 + headerSize + palette * 4;
    QByteArray bmp("BM");
    const uint32_t fileSize = 14 + uint32_t(dib.size());
    // The file size, a reserved zero and the pixel offset, each as four bytes with the lowest
    // first. With the two letters before them they make up the 14 bytes.
    for (uint32_t v : {fileSize, 0u, offset})
        for (int i = 0; i < 4; ++i) bmp.append(char((v >> (8 * i)) & 0xFF));
    bmp += dib;
    return QImage::fromData(bmp, "BMP");
}

} // namespace

// The shown size of a picture in twips, along its width or its height. The first of these that is
// above zero counts: the goal size, the picture's own size, the pixels of the decoded image, and
// at last one inch. The scale is applied afterwards.
int PictureTwips(const rtf::Picture& p, bool across, int imagePixels)
{
    int goal = across ? p.goalWidth : p.goalHeight;
    const int size = across ? p.width : p.height;
    const bool metafile = p.kind == rtf::PictureKind::Wmf || p.kind == rtf::PictureKind::Emf;
    // A metafile's own size counts in hundredths of a millimetre, 2540 to the inch: 5080 gives
    // 2880 twips. Other kinds count in pixels of 15 twips, so 100 pixels give 1500.
    if (goal <= 0) goal = metafile ? int(int64_t(size) * 1440 / 2540) : size * 15;
    if (goal <= 0) goal = imagePixels > 0 ? imagePixels * 15 : 1440;
    // The scale is a percentage: a goal of 1440 at 50 gives 720. The product is formed in 64 bits
    // because a large goal times a large scale can exceed an int; the result is then held between
    // 15 and 126720 twips.
    const int64_t scaled = int64_t(goal) * (across ? p.scaleX : p.scaleY) / 100;
    return int(std::clamp<int64_t>(scaled, 15, 31680 * 4));
}

namespace {

// A picture that cannot be drawn shows as a framed box of its size.
QImage Placeholder(int widthTwips, int heightTwips)
{
    // Drawn at most 800 pixels a side and stretched to the picture's size, so
    // that a text claiming huge pictures costs no huge images.
    const int w = std::clamp(widthTwips / 15, 8, 800);
    const int h = std::clamp(heightTwips / 15, 8, 800);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setPen(QPen(Qt::darkGray, 1));
    // One less than the size, since a one-pixel pen draws the right and bottom edges at x + width
    // and y + height. With the full size both would fall outside the image.
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.drawLine(0, 0, w - 1, h - 1);
    painter.drawLine(0, h - 1, w - 1, 0);
    return img;
}

// The lines of a cell that came without ours, as a page read gives them:
// a line one pixel wide is the thinnest line, as the page was written.
rtf::Borders LinesOfCell(const QTextTableCellFormat& f)
{
    rtf::Borders b;
    const auto side = [&](rtf::Border& out, int widthProperty, int styleProperty) {
        // Either property is enough to make a line. What the other one leaves out is filled in
        // below: a width of 1, or a solid style.
        if (!f.hasProperty(widthProperty) && !f.hasProperty(styleProperty)) return;
        const double w = f.hasProperty(widthProperty) ? f.doubleProperty(widthProperty) : 1.0;
        const int style = f.hasProperty(styleProperty) ? f.intProperty(styleProperty)
                                                       : int(QTextFrameFormat::BorderStyle_Solid);
        // Written as a negated test so that a width that is not a number also counts as no line.
        if (!(w > 0) || style == QTextFrameFormat::BorderStyle_None) return;
        out.style = style == QTextFrameFormat::BorderStyle_Double ? rtf::Border::Double : rtf::Border::Single;
        out.width = w <= 1.0 ? 0 : std::min(Twips(w), 1440);
    };
    side(b.left, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle);
    side(b.top, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle);
    side(b.right, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle);
    side(b.bottom, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle);
    return b;
}

QTextTableCellFormat CellFormatOf(const rtf::Cell& cell, const rtf::Row& row, bool firstInRow)
{
    QTextTableCellFormat f;
    auto side = [](const rtf::Border& b, auto setWidth, auto setStyle) {
        if (b.style == rtf::Border::None) {
            setWidth(0.0);
            return;
        }
        // Qt gets a width of at least 1, so that a line of width 0, the thinnest, still shows. The
        // true width is kept by kCellBorders below and is the one read back.
        setWidth(std::max(1.0, Units(b.width)));
        setStyle(b.style == rtf::Border::Double ? QTextFrameFormat::BorderStyle_Double
                                                : QTextFrameFormat::BorderStyle_Solid);
    };
    side(cell.borders.left, [&](qreal w) { f.setLeftBorder(w); }, [&](auto s) { f.setLeftBorderStyle(s); });
    side(cell.borders.top, [&](qreal w) { f.setTopBorder(w); }, [&](auto s) { f.setTopBorderStyle(s); });
    side(cell.borders.right, [&](qreal w) { f.setRightBorder(w); }, [&](auto s) { f.setRightBorderStyle(s); });
    side(cell.borders.bottom, [&](qreal w) { f.setBottomBorder(w); }, [&](auto s) { f.setBottomBorderStyle(s); });
    f.setBorderBrush(QBrush(Qt::black));
    if (cell.shading) f.setBackground(QColor(cell.shading->red, cell.shading->green, cell.shading->blue));
    // The exact edge in twips. TableOf prefers it to the column's width, which is shared by the
    // whole table, so rows whose cells end at different places keep their own edges.
    f.setProperty(kCellEdge, cell.rightEdge);
    f.setProperty(kCellBorders, EncodeBorders(cell.borders));
    // A Qt table has no format for a row, so the row's left edge and gap ride on its first cell.
    // TableOf looks for them in column 0.
    if (firstInRow) {
        f.setProperty(kRowLeft, row.left);
        f.setProperty(kRowGap, row.gap);
    }
    return f;
}


// --- lists ----------------------------------------------------------------------

// Lists of ours carry their whole format in properties and no style of
// QTextDocument's, which would draw its own bullet and count from 1.
QTextListFormat QtListFormat(const rtf::ListFormat& l)
{
    QTextListFormat f;
    f.setStyle(QTextListFormat::ListStyleUndefined);
    f.setProperty(kListKind, int(l.kind == rtf::ListFormat::Bullets ? rtf::ListFormat::Bullets : rtf::ListFormat::Numbers));
    if (l.kind == rtf::ListFormat::Bullets) {
        f.setProperty(kListBullet, int(l.bullet));
    } else {
        // Styles are held to 3..7, the forms that ListNumberText and ListFormatOf deal in.
        f.setProperty(kListStyle, std::clamp(l.style, 3, 7));
        f.setProperty(kListStart, l.start);
    }
    f.setIndent(std::clamp(l.level, 1, 9));
    f.setProperty(kListIndent, std::max(l.indent, 0));
    return f;
}

rtf::ListFormat ListFormatOf(const QTextListFormat& f)
{
    rtf::ListFormat l;
    if (f.hasProperty(kListKind)) {
        l.kind = f.intProperty(kListKind) == rtf::ListFormat::Bullets ? rtf::ListFormat::Bullets : rtf::ListFormat::Numbers;
        if (f.hasProperty(kListBullet)) l.bullet = char16_t(f.intProperty(kListBullet));
        if (f.hasProperty(kListStyle)) l.style = std::clamp(f.intProperty(kListStyle), 3, 7);
    } else {
        // A list QTextDocument made itself (an HTML page read).
        switch (f.style()) {
        case QTextListFormat::ListDecimal: l.kind = rtf::ListFormat::Numbers; l.style = 3; break;
        case QTextListFormat::ListUpperAlpha: l.kind = rtf::ListFormat::Numbers; l.style = 4; break;
        case QTextListFormat::ListLowerAlpha: l.kind = rtf::ListFormat::Numbers; l.style = 5; break;
        case QTextListFormat::ListUpperRoman: l.kind = rtf::ListFormat::Numbers; l.style = 6; break;
        case QTextListFormat::ListLowerRoman: l.kind = rtf::ListFormat::Numbers; l.style = 7; break;
        default: l.kind = rtf::ListFormat::Bullets; break;
        }
    }
    // A list read from a page has no start of ours and counts from 1. Bullets carry no start.
    if (l.kind == rtf::ListFormat::Numbers) l.start = f.hasProperty(kListStart) ? f.intProperty(kListStart) : 1;
    l.level = std::clamp(f.indent(), 1, 9);
    if (f.hasProperty(kListIndent)) l.indent = f.intProperty(kListIndent);
    return l;
}

// Packs red into the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 +
// 128 * 256 = 33023. A packed colour cannot be negative, which leaves -1 free to mean no colour.
QVariant EncodeColour(const std::optional<rtf::Color>& c)
{
    return c ? QVariant(int(c->red) | int(c->green) << 8 | int(c->blue) << 16) : QVariant(-1);
}

std::optional<rtf::Color> DecodeColour(const QVariant& v)
{
    const int c = v.toInt();
    if (c < 0) return std::nullopt;
    return rtf::Color{uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)};
}

} // namespace

// Puts the cursor's paragraph into a list of the given format or takes it out of the one it is in.
// The paragraph's other formatting is not set here, so callers apply the block format first and
// the list after it.
void ApplyList(QTextCursor& c, const rtf::ListFormat& l)
{
    QTextList* current = c.currentList();
    // Out of its list a paragraph would keep the list's indent as its own
    // (QTextList::remove adds it), moving it further at every change.
    const auto leave = [&] {
        current->remove(c.block());
        // Fetched after the removal, which has just changed the block's indent; a format taken
        // before it would be out of date. The object index is the block's tie to its list and must
        // go with it.
        QTextBlockFormat b = c.blockFormat();
        b.setIndent(0);
        b.clearProperty(QTextFormat::ObjectIndex);
        c.setBlockFormat(b);
    };
    if (l.kind == rtf::ListFormat::None) {
        if (current) leave();
        return;
    }
    const QTextListFormat f = QtListFormat(l);
    // A paragraph already in such a list stays where it is. Leaving and joining again could move
    // it into another list object and change its number.
    if (current && current->format() == f) return;
    if (current) leave();
    const QTextBlock prev = c.block().previous();
    // Joining the list of the paragraph above lets the numbers run on, because ListMarker counts
    // items within one QTextList. A new list of the same format would begin again at its start
    // number.
    if (prev.isValid() && prev.textList() && prev.textList()->format() == f) prev.textList()->add(c.block());
    else c.createList(f);
}

void SpaceBeforeTable(QTextCursor& c)
{
    // A length of 1 is the block's end mark alone, that is, an empty block. If it is a paragraph
    // of the text, a filler goes between it and the table; the table then has a block before it
    // that ModelOf can skip without losing the paragraph.
    if (c.block().length() != 1 || c.blockFormat().boolProperty(kFillerBlock)) return;
    QTextBlockFormat filler;
    filler.setProperty(kFillerBlock, true);
    c.insertBlock(filler, QTextCharFormat());
}

rtf::ListFormat ListFormatOfBlock(const QTextBlock& b)
{
    const QTextList* list = b.textList();
    return list ? ListFormatOf(list->format()) : rtf::ListFormat{};
}

// Form 4 gives capital letters, 5 small ones, 6 capital Roman numerals, 7 small ones. Any other
// form, and a number the form cannot write, comes out in digits: 0 and below for letters, and
// outside 1 to 3999 for Roman numerals.
QString ListNumberText(int n, int form)
{
    if (n > 0 && (form == 4 || form == 5)) {
        QString s;
        // There is no letter for zero, hence the v - 1 in both places. For 28 the first turn gives
        // 27 % 26 = 1, a B, and leaves 1, which gives an A in front: "AB". 26 is "Z" and 27 is
        // "AA".
        for (int v = n; v > 0; v = (v - 1) / 26) s.prepend(QChar(char16_t(u'A' + (v - 1) % 26)));
        return form == 5 ? s.toLower() : s;
    }
    if (n > 0 && n < 4000 && (form == 6 || form == 7)) {
        static const std::pair<int, const char*> numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
            {100, "C"}, {90, "XC"}, {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"}};
        QString s;
        // Takes the largest value that still fits, as often as it fits. The pairs such as 900 and
        // 4 stand in the table in falling order, so 1994 gives M, CM, XC, IV without a special
        // case.
        for (const auto& [value, text] : numerals)
            for (; n >= value; n -= value) s += QLatin1String(text);
        return form == 7 ? s.toLower() : s;
    }
    return QString::number(n);
}

QString ListMarker(const QTextBlock& b)
{
    const QTextList* list = b.textList();
    if (!list) return {};
    const rtf::ListFormat l = ListFormatOf(list->format());
    if (l.kind == rtf::ListFormat::Bullets) return QString(QChar(l.bullet));
    // itemNumber counts from 0, so the start number is simply added: the third item of a list
    // starting at 3 is 3 + 2 = 5, shown as "5." or, in style 5, "e.".
    return ListNumberText(l.start + list->itemNumber(b), l.style) + u'.';
}

std::vector<rtf::Style> DocumentStyles(const QTextDocument* doc)
{
    std::vector<rtf::Style> styles;
    for (const QVariant& v : doc->rootFrame()->frameFormat().property(kStyleSheet).toList()) {
        const QVariantList e = v.toList();
        // Entries are read by position, in the order SetDocumentStyles writes them. One with
        // another number of fields is passed over, and the rest of the sheet is still read.
        if (e.size() != 10) continue;
        rtf::Style s;
        s.number = e[0].toInt();
        s.name = e[1].toString();
        s.format.font = e[2].toString();
        s.format.halfPoints = e[3].toInt();
        s.format.bold = e[4].toBool();
        s.format.italic = e[5].toBool();
        s.format.underline = e[6].toBool();
        s.format.strike = e[7].toBool();
        s.format.color = DecodeColour(e[8]);
        s.format.highlight = DecodeColour(e[9]);
        styles.push_back(std::move(s));
    }
    return styles;
}

void SetDocumentStyles(QTextDocument* doc, const std::vector<rtf::Style>& styles)
{
    QVariantList list;
    for (const rtf::Style& s : styles) {
        const rtf::CharFormat& f = s.format;
        // The inner list is wrapped in a QVariant on purpose: appended as it is, a list would be
        // joined to the outer one field by field, and the styles could not be told apart.
        list << QVariant(QVariantList{s.number, s.name, QString(f.font), f.halfPoints, f.bold, f.italic, f.underline, f.strike,
                                      EncodeColour(f.color), EncodeColour(f.highlight)});
    }
    QTextFrameFormat f = doc->rootFrame()->frameFormat();
    // Nothing to store and nothing stored: the document is left untouched. The next test does the
    // same for a sheet that is already there, so setting equal styles makes no change to the
    // document.
    if (list.isEmpty() && !f.hasProperty(kStyleSheet)) return;
    if (f.property(kStyleSheet).toList() == list) return;
    f.setProperty(kStyleSheet, list);
    doc->rootFrame()->setFrameFormat(f);
}

// A metafile is played through platform/gdi into an image of about its
// shown size; one the player refuses shows as a framed box.
QImage DecodePicture(const rtf::Picture& p)
{
    switch (p.kind) {
    case rtf::PictureKind::Png: return QImage::fromData(p.data, "PNG");
    case rtf::PictureKind::Jpeg: return QImage::fromData(p.data, "JPEG");
    case rtf::PictureKind::Dib: return DibImage(p.data);
    // Metafiles give a null image here, just as damaged data does. InsertPicture and PictureImage
    // both take null as the sign to go on to playing the metafile or drawing the box.
    case rtf::PictureKind::Wmf:
    case rtf::PictureKind::Emf: break;
    }
    return {};
}

QImage PictureImage(const rtf::Picture& p, int widthTwips, int heightTwips)
{
    if (QImage img = DecodePicture(p); !img.isNull()) return img;
    // What reaches the player is a Wmf with data. An Emf, an empty picture and a bitmap that
    // failed to decode end with the framed box.
    if (p.kind != rtf::PictureKind::Wmf || p.data.isEmpty()) return Placeholder(widthTwips, heightTwips);
    // One pixel for 15 twips, held to 8..800: a width of 2880 twips gives 192 pixels.
    const int w = std::clamp(widthTwips / 15, 8, 800);
    const int h = std::clamp(heightTwips / 15, 8, 800);
    const gdi::HMETAFILE mf = gdi::SetMetaFileBitsEx(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(p.data.constData()), size_t(p.data.size())));
    if (!mf) return Placeholder(widthTwips, heightTwips);
    const gdi::HDC dc = gdi::CreateImageDC(w, h);
    gdi::SetMapMode(dc, gdi::MM_ANISOTROPIC);
    // The picture's own extent is spread over the whole image, so its records scale to w by h
    // pixels. The extent is kept at 1 or more because a mapping cannot divide by zero.
    gdi::SetWindowExtEx(dc, std::max(p.width, 1), std::max(p.height, 1));
    gdi::SetViewportExtEx(dc, w, h);
    const bool played = gdi::PlayMetaFile(dc, mf);
    // The image is fetched while the device context still exists, and both handles are released
    // before the result is chosen, so a metafile that fails to play leaves nothing behind.
    QImage img = gdi::ImageOf(dc);
    gdi::DeleteDC(dc);
    gdi::DeleteMetaFile(mf);
    return played && !img.isNull() ? img : Placeholder(widthTwips, heightTwips);
}

// With whole set, the text fills a new, empty document and brings its styles and sections along. A
// paste brings neither, so the document it lands in keeps its own style sheet and pages.
void TextModel::Insert(QTextCursor& c, const rtf::Document& d, bool whole)
{
    if (whole) SetDocumentStyles(c.document(), d.styles);
    InsertBlocks(c, d.blocks, whole, whole ? &d.sections : nullptr);
}

// The page of a section, on the first block or table of the section; the
// section's number tells a section apart from the next, when a paragraph
// that begins one is split and its format goes with both halves.
QVariant TextModel::SectionMark(const rtf::Page& page)
{
    // Seven entries, the number and then six page sizes. ModelOf checks for that length and reads
    // the sizes in this order.
    return QVariantList{++sections_, page.width, page.height, page.marginLeft, page.marginRight, page.marginTop,
                        page.marginBottom};
}

// Writes blocks at the cursor and leaves the cursor after the last one. Two flags decide whether a
// paragraph needs a new block: fresh says that the cursor stands in an empty block waiting to be
// used, as at the start of a document and after a table; joins says that a pasted first paragraph
// continues the one at the cursor.
void TextModel::InsertBlocks(QTextCursor& c, const std::vector<rtf::Block>& blocks, bool whole,
                             const std::vector<rtf::Section>* sections)
{
    QTextBlockFormat filler;
    filler.setProperty(kFillerBlock, true);
    bool fresh = whole;                       // the cursor's block is empty and still unused
    bool joins = !whole;                      // a paste's first paragraph joins the one it lands in
    bool lastWasTable = false;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const rtf::Block& block = blocks[i];
        const rtf::Section* section = nullptr;
        // A section that starts at block 0 gets no mark, since the first section uses the page of
        // the document itself.
        if (sections)
            for (const rtf::Section& s : *sections)
                if (s.block == i && i > 0) section = &s;
        if (const auto* p = std::get_if<rtf::Paragraph>(&block)) {
            QTextBlockFormat bf = BlockFormatOf(p->format);
            if (section) bf.setProperty(kSectionPage, SectionMark(section->page));
            // A waiting empty block is given the format instead of adding another. Otherwise a
            // blank paragraph would appear at the top of the document and after each table.
            if (fresh) c.setBlockFormat(bf);
            else if (!joins) c.insertBlock(bf);
            // A pasted first paragraph leaves the list at the cursor alone unless it has a list of
            // its own; applying "no list" would pull the receiving paragraph out of its list.
            if (!joins || p->format.list.kind != rtf::ListFormat::None) ApplyList(c, p->format.list);
            joins = false;
            InsertRuns(c, p->runs);
            fresh = false;
            lastWasTable = false;
            continue;
        }
        const rtf::Table& t = std::get<rtf::Table>(block);
        if (t.rows.empty()) continue;
        // The empty block in front of a table is not a paragraph of the text. Marked as filler, it
        // is skipped when the document is read back; this also covers the block between two tables
        // in a row.
        if (fresh && whole) c.setBlockFormat(filler);
        joins = false;
        // A table without cells inserts nothing, so the cursor and the flag for a waiting block
        // stay as they were.
        if (!InsertTable(c, t, section)) continue;
        fresh = true;
        lastWasTable = true;
    }
    // The block that follows a closing table is needed by Qt but was not in the text, so it too
    // becomes a filler.
    if (whole && lastWasTable) c.setBlockFormat(filler);
}

// Inserts one table and leaves the cursor in the block after it; returns false, with the document
// unchanged, when no row has a cell. The table must have at least one row. Rows may differ in
// length: the longest, the first of them if several are equal, sets the number and widths of the
// columns.
bool TextModel::InsertTable(QTextCursor& c, const rtf::Table& t, const rtf::Section* section)
{
    size_t columns = 0;
    const rtf::Row* widest = &t.rows.front();
    for (const rtf::Row& r : t.rows) {
        if (r.cells.size() > columns) {
            columns = r.cells.size();
            widest = &r;
        }
    }
    if (columns == 0) return false;
    QTextTableFormat tf;
    tf.setBorderCollapse(true);
    tf.setBorder(0);
    tf.setCellSpacing(0);
    tf.setCellPadding(Units(t.rows.front().gap));
    if (section) tf.setProperty(kSectionPage, SectionMark(section->page));
    QList<QTextLength> widths;
    int edge = widest->left;
    for (const rtf::Cell& cell : widest->cells) {
        // Edges are measured from a common origin, so a width is the distance to the edge before:
        // a left edge of 100 and right edges of 1540 and 2980 give two columns of 1440. An edge
        // that does not advance still gets 15 twips.
        widths << QTextLength(QTextLength::FixedLength, Units(std::max(cell.rightEdge - edge, 15)));
        edge = cell.rightEdge;
    }
    tf.setColumnWidthConstraints(widths);
    SpaceBeforeTable(c);
    QTextTable* table = c.insertTable(int(t.rows.size()), int(columns), tf);
    for (size_t r = 0; r < t.rows.size(); ++r) {
        const rtf::Row& row = t.rows[r];
        for (size_t col = 0; col < columns; ++col) {
            QTextTableCell cell = table->cellAt(int(r), int(col));
            if (col >= row.cells.size()) {    // a row shorter than the table
                QTextTableCellFormat pad;
                // The mark lets TableOf leave the cell out, so a short row is as short when saved
                // as it was when read.
                pad.setProperty(kPaddingCell, true);
                cell.setFormat(pad);
                continue;
            }
            const rtf::Cell& mc = row.cells[col];
            cell.setFormat(CellFormatOf(mc, row, col == 0));
            QTextCursor cc = cell.firstCursorPosition();
            if (mc.tables.empty()) {
                for (size_t i = 0; i < mc.paragraphs.size(); ++i) {
                    // Each new cell already holds one empty block, which takes the first
                    // paragraph. Inserting a block for that one too would leave an empty line at
                    // the top of the cell.
                    if (i == 0) cc.setBlockFormat(BlockFormatOf(mc.paragraphs[i].format));
                    else cc.insertBlock(BlockFormatOf(mc.paragraphs[i].format));
                    ApplyList(cc, mc.paragraphs[i].format.list);
                    InsertRuns(cc, mc.paragraphs[i].runs);
                }
                continue;
            }
            // Tables inside the cell, each before its paragraph.
            std::vector<rtf::Block> content;
            // A nested table names the paragraph it stands before, counted from 0. Merging the two
            // lists by that number gives a plain run of blocks that InsertBlocks can take.
            for (size_t i = 0; i < mc.paragraphs.size(); ++i) {
                for (const rtf::Table& inner : mc.tables)
                    if (size_t(inner.before) == i) content.emplace_back(inner);
                content.emplace_back(mc.paragraphs[i]);
            }
            // A cell is filled like a whole document, because it also starts with one unused empty
            // block. Sections do not occur inside cells, hence the null.
            InsertBlocks(cc, content, true, nullptr);
        }
    }
    // One past the table's last position is the start of the block behind it. InsertBlocks counts
    // on the cursor being there when it treats that block as waiting for use.
    c.setPosition(table->lastPosition() + 1);
    return true;
}

void TextModel::InsertRuns(QTextCursor& c, const std::vector<rtf::Run>& runs)
{
    for (const rtf::Run& r : runs) {
        const QTextCharFormat f = CharFormatOf(r.format);
        switch (r.kind) {
        case rtf::Run::Text:
            if (!r.text.isEmpty()) {
                c.insertText(r.text, f);
                break;
            }
            // An empty paragraph's mark: its line is as high as its format
            // says, and the format is saved with it again.
            if (c.block().length() == 1) {
                // The flag tells ParagraphOf that this empty block's character format was set by
                // the text and must come back as an empty run. It has no effect once the block has
                // text, because the length is tested again there.
                QTextBlockFormat bf = c.blockFormat();
                bf.setProperty(kMarkFormat, true);
                c.setBlockFormat(bf);
                c.setBlockCharFormat(f);
            }
            break;
        case rtf::Run::Tab: c.insertText(QStringLiteral("\t"), f); break;
        // The line separator breaks the line within the paragraph; a newline given to insertText
        // would start a new block.
        case rtf::Run::LineBreak: c.insertText(QString(QChar::LineSeparator), f); break;
        // A page break is the form-feed character in the text, as the
        // document editor inserts it.
        case rtf::Run::PageBreak: c.insertText(QStringLiteral("\f"), f); break;
        // A run of this kind must have its picture set, as it is used without a test.
        case rtf::Run::Image: InsertPicture(c, *r.picture, f); break;
        case rtf::Run::PageNumber: {
            QTextCharFormat field = f;
            field.setProperty(kPageNumber, true);
            // The field's property needs a character to sit on, so a field without text shows "1".
            c.insertText(r.text.isEmpty() ? QStringLiteral("1") : r.text, field);
            c.setCharFormat(f);                // what is typed after it is text
            break;
        }
        }
    }
}

// Stores the picture twice: as an image resource for showing, and as the model's own data in
// pictures_ for saving. Saving therefore writes the original bytes, not the image that was drawn
// from them.
void TextModel::InsertPicture(QTextCursor& c, const rtf::Picture& p, const QTextCharFormat& format)
{
    // Decoded first because the pixel size is the fallback for the shown size. A metafile has no
    // pixels yet; it is played afterwards, when w and h are known.
    QImage img = DecodePicture(p);
    const int w = PictureTwips(p, true, img.width());
    const int h = PictureTwips(p, false, img.height());
    if (img.isNull()) img = PictureImage(p, w, h);
    // The running number gives each inserted picture its own name. Two pictures under one name
    // would overwrite each other both as resource and in pictures_.
    const QString name = QStringLiteral("rtfpic:%1").arg(next_++);
    c.document()->addResource(QTextDocument::ImageResource, QUrl(name), img);
    pictures_[name] = p;
    QTextImageFormat f;
    f.merge(format);
    f.setName(name);
    f.setWidth(Units(w));
    f.setHeight(Units(h));
    c.insertImage(f);
}

// Null for a name this model did not hand out, such as an image that came with a page.
const rtf::Picture* TextModel::PictureOf(const QString& name) const
{
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

// A change made through this pointer affects each image in the text that bears the name, since
// they share one entry. PictureVariant makes a separate entry where that is not wanted.
rtf::Picture* TextModel::PictureOf(const QString& name)
{
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

// Gives a changed picture a name of its own while it goes on showing the same image. The text is
// not touched: the caller has to put the returned name into the image's format.
QString TextModel::PictureVariant(QTextDocument& doc, const QString& name, const rtf::Picture& p)
{
    const QString variant = QStringLiteral("rtfpic:%1").arg(next_++);
    doc.addResource(QTextDocument::ImageResource, QUrl(variant), doc.resource(QTextDocument::ImageResource, QUrl(name)));
    pictures_[variant] = p;
    return variant;
}


namespace {

// Reads blocks and tables back into the model. It holds references to the picture table and the
// default format, so it must not outlive them; ModelOf makes one for a single pass.
struct ModelBuilder {
    const std::map<QString, rtf::Picture>& pictures;
    const rtf::CharFormat& defaults;

    rtf::Paragraph ParagraphOf(const QTextBlock& b) const
    {
        rtf::Paragraph p;
        p.format = ParagraphFormatOf(b.blockFormat());
        if (const QTextList* list = b.textList()) p.format.list = ListFormatOf(list->format());
        // An empty block has no fragments for the loop below, so its format would be lost without
        // this empty run. InsertRuns turns the run back into the mark.
        if (b.length() == 1 && b.blockFormat().boolProperty(kMarkFormat))
            p.runs.push_back(rtf::Run{rtf::Run::Text, {}, ModelCharFormat(b.charFormat(), defaults), {}});
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            const rtf::CharFormat f = ModelCharFormat(cf, defaults);
            const QString text = frag.text();
            if (cf.isImageFormat()) {
                auto pic = pictures.find(cf.toImageFormat().name());
                if (pic == pictures.end()) continue;
                // Neighbouring characters of equal format share one fragment, so the same picture
                // twice in a row arrives as two replacement characters in one text. Each becomes a
                // run of its own.
                for (QChar ch : text)
                    if (ch == QChar::ObjectReplacementCharacter) p.runs.push_back(rtf::Run{rtf::Run::Image, {}, f, pic->second});
                continue;
            }
            if (cf.hasProperty(kPageNumber)) {
                p.runs.push_back(rtf::Run{rtf::Run::PageNumber, text, f, {}});
                continue;
            }
            QString piece;
            // Ends the text collected so far. It has to run before a tab or break is added to keep
            // the order: "ab", a tab and "c" give three runs, text, tab, text.
            auto flush = [&] {
                if (!piece.isEmpty()) p.runs.push_back(rtf::Run{rtf::Run::Text, piece, f, {}});
                piece.clear();
            };
            for (QChar ch : text) {
                if (ch == u'\t') { flush(); p.runs.push_back(rtf::Run{rtf::Run::Tab, {}, f, {}}); }
                else if (ch == QChar::LineSeparator) { flush(); p.runs.push_back(rtf::Run{rtf::Run::LineBreak, {}, f, {}}); }
                else if (ch == u'\f') { flush(); p.runs.push_back(rtf::Run{rtf::Run::PageBreak, {}, f, {}}); }
                else if (ch == QChar::ObjectReplacementCharacter) continue;
                else piece += ch;
            }
            flush();
        }
        return p;
    }

    // The paragraphs of a table and of the tables inside it, in the order
    // of the text, block by block, however deep it goes: what a document
    // cannot nest (a page read from HTML nests as deep as it likes) goes
    // into the deepest cell, as RTF reads deeper levels into the deepest.
    // No recursion: a page thousands of tables deep takes no stack.
    void FlattenTableInto(QTextTable* t, std::vector<rtf::Paragraph>& out) const
    {
        const QTextDocument* doc = t->document();
        // Blocks follow one another in text order across the borders of cells and tables, so this
        // single loop also passes through the tables within.
        for (QTextBlock b = doc->findBlock(t->firstPosition()); b.isValid() && b.position() < t->lastPosition();
             b = b.next()) {
            if (b.text().isEmpty() && b.blockFormat().boolProperty(kFillerBlock)) continue;
            out.push_back(ParagraphOf(b));
        }
    }

    // Reads a table row by row, carrying edge along as the right end of the last cell, in twips.
    // Inner tables are read by a call of the same method one level deeper, up to
    // rtf::kMaxTableLevel.
    rtf::Table TableOf(QTextTable* t, int level = 1) const
    {
        rtf::Table table;
        const QTextTableFormat tf = t->format();
        const QList<QTextLength> widths = tf.columnWidthConstraints();
        for (int r = 0; r < t->rows(); ++r) {
            rtf::Row row;
            row.gap = Twips(tf.cellPadding());
            int edge = 0;
            for (int col = 0; col < t->columns(); ++col) {
                const QTextTableCell qc = t->cellAt(r, col);
                const QTextCharFormat f = qc.format();
                if (f.boolProperty(kPaddingCell)) continue;
                // Columns without a fixed width, as pages often have them, are taken as one inch,
                // 1440 twips.
                const int width = col < widths.size() && widths[col].type() == QTextLength::FixedLength
                                      ? Twips(widths[col].rawValue()) : 1440;
                // A cell joined across columns (a page's colspan) reaches to
                // the end of its last column; one joined down from a row above
                // (rowspan) leaves an empty cell in its place, so that the
                // cells after it stay under their own columns.
                if (qc.column() != col && !row.cells.empty()) {
                    // With two columns of 1440 the cell was first given the edge 1440; the second
                    // column moves it to 2880. A cell that brought its own edge keeps it, and edge
                    // returns to that.
                    edge += width;
                    if (!f.hasProperty(kCellEdge)) row.cells.back().rightEdge = edge;
                    edge = row.cells.back().rightEdge;
                    continue;
                }
                if (col == 0) {
                    if (f.hasProperty(kRowLeft)) row.left = f.intProperty(kRowLeft);
                    if (f.hasProperty(kRowGap)) row.gap = f.intProperty(kRowGap);
                    edge = row.left;
                }
                rtf::Cell cell;
                edge += width;
                // The stored edge holds in the row where the cell begins. In the rows below that
                // it reaches down to, the edge is worked out from the column's width.
                cell.rightEdge = f.hasProperty(kCellEdge) && qc.row() == r ? f.intProperty(kCellEdge) : edge;
                edge = cell.rightEdge;
                if (qc.row() != r) {
                    cell.borders = f.hasProperty(kCellBorders) ? DecodeBorders(f.property(kCellBorders))
                                                               : LinesOfCell(f.toTableCellFormat());
                    cell.borders.top = rtf::Border{};   // the cell above goes on through it
                    if (f.background().style() != Qt::NoBrush) {
                        const QColor q = f.background().color();
                        cell.shading = rtf::Color{uint8_t(q.red()), uint8_t(q.green()), uint8_t(q.blue())};
                    }
                    cell.paragraphs.emplace_back();
                    row.cells.push_back(std::move(cell));
                    continue;
                }
                if (f.hasProperty(kCellBorders)) cell.borders = DecodeBorders(f.property(kCellBorders));
                else cell.borders = LinesOfCell(f.toTableCellFormat());
                if (f.background().style() != Qt::NoBrush) {
                    const QColor q = f.background().color();
                    cell.shading = rtf::Color{uint8_t(q.red()), uint8_t(q.green()), uint8_t(q.blue())};
                }
                // Its paragraphs, and tables inside it before the paragraph that follows them.
                for (QTextFrame::iterator it = qc.begin(); !it.atEnd(); ++it) {
                    if (auto* inner = qobject_cast<QTextTable*>(it.currentFrame())) {
                        if (level >= rtf::kMaxTableLevel) {
                            FlattenTableInto(inner, cell.paragraphs);
                            continue;
                        }
                        rtf::Table nested = TableOf(inner, level + 1);
                        // The count of paragraphs read so far is the number of the one that comes
                        // next, which is what before means to InsertTable.
                        nested.before = int(cell.paragraphs.size());
                        if (!nested.rows.empty()) cell.tables.push_back(std::move(nested));
                        continue;
                    }
                    const QTextBlock b = it.currentBlock();
                    if (!b.isValid() || (b.text().isEmpty() && b.blockFormat().boolProperty(kFillerBlock))) continue;
                    cell.paragraphs.push_back(ParagraphOf(b));
                }
                // A cell has at least one paragraph. The limit below relies on it: with none, size
                // - 1 would be -1. A table after the last of two paragraphs is noted as 2 and
                // becomes 1.
                if (cell.paragraphs.empty()) cell.paragraphs.emplace_back();
                // A table at the cell's end stands before the cell's last paragraph.
                for (rtf::Table& inner : cell.tables)
                    inner.before = std::min(inner.before, int(cell.paragraphs.size()) - 1);
                row.cells.push_back(std::move(cell));
            }
            if (!row.cells.empty()) table.rows.push_back(std::move(row));
        }
        return table;
    }
};

} // namespace

rtf::Document TextModel::ModelOf(const QTextDocument* doc) const
{
    rtf::Document d;
    d.styles = DocumentStyles(doc);
    const ModelBuilder build{pictures_, default_};
    QTextFrame* root = doc->rootFrame();
    int section = 0;                          // the number of the section read last
    // Notes a new section if the format carries a mark with another number than the last. It must
    // run before the block is added, because the count of blocks is then the number of the block
    // that begins the section.
    const auto begins = [&](const QTextFormat& f) {
        const QVariantList mark = f.property(kSectionPage).toList();
        if (mark.size() != 7 || mark[0].toInt() == section) return;
        // Remembered even when the block is the document's first. If that paragraph was split, the
        // second half has the same mark and would otherwise open a section in the middle of the
        // text.
        section = mark[0].toInt();
        if (d.blocks.empty()) return;         // the first section has the document's page
        rtf::Page page;
        int* fields[] = {&page.width, &page.height, &page.marginLeft, &page.marginRight, &page.marginTop, &page.marginBottom};
        for (int i = 0; i < 6; ++i) *fields[i] = mark[i + 1].toInt();
        if (!d.sections.empty() && d.sections.back().block == d.blocks.size()) d.sections.back().page = page;
        else d.sections.push_back(rtf::Section{d.blocks.size(), page});
    };
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(frame)) {
                rtf::Table table = build.TableOf(t);
                // Tested before the section is looked at, so a table that yields no rows does not
                // begin one.
                if (table.rows.empty()) continue;
                begins(t->format());
                d.blocks.emplace_back(std::move(table));
            }
            continue;
        }
        const QTextBlock b = it.currentBlock();
        // The mark alone is not enough to skip a block: once something has been typed into a
        // filler, it is a paragraph of the text.
        if (b.text().isEmpty() && b.blockFormat().boolProperty(kFillerBlock)) continue;
        begins(b.blockFormat());
        d.blocks.emplace_back(build.ParagraphOf(b));
    }
    return d;
}

// --- clipboard ----------------------------------------------------------------------

namespace {

// In order of preference for a paste; Copy offers its RTF under the first name.
const QStringList kRtfFormats = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                 QStringLiteral("text/richtext")};

} // namespace

bool TextModel::Offers(const QMimeData* source)
{
    for (const QString& f : kRtfFormats)
        if (source->hasFormat(f)) return true;
    return source->hasText();
}

void TextModel::Paste(QTextCursor& c, const QMimeData* source)
{
    for (const QString& f : kRtfFormats) {
        if (!source->hasFormat(f)) continue;
        rtf::Document d;
        try {
            // Read in full before the document is touched. If it fails, the selection is still
            // there for the plain text to replace.
            d = rtf::ReadRtf(source->data(f));
        } catch (const rt::Error&) {
            break;                            // damaged RTF on the clipboard: take its plain text
        }
        // Removing the selection and inserting the new text make up one edit, so a single undo
        // takes back the whole paste.
        c.beginEditBlock();
        c.removeSelectedText();
        Insert(c, d, false);
        c.endEditBlock();
        return;
    }
    if (source->hasText()) c.insertText(QString(source->text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The caller owns the returned object. The selection is offered both as RTF and as plain text.
QMimeData* TextModel::Copy(const QTextCursor& cursor) const
{
    auto* mime = new QMimeData;
    const QTextDocumentFragment selection = cursor.selection();
    // ModelOf reads whole documents, so the selection is first put into a document of its own. Its
    // images keep their names and are still found in pictures_.
    QTextDocument scratch;
    QTextCursor(&scratch).insertFragment(selection);
    mime->setData(kRtfFormats.front(), rtf::WriteRtf(ModelOf(&scratch)));
    mime->setText(selection.toPlainText());
    return mime;
}

} // namespace forms
