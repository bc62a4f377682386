#include "platform/print/Layout.h"
#include "platform/print/PagePainter.h"
#include "platform/print/TableDef.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/PictureBox.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"
#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace print {

namespace {

[[noreturn]] void Refuse(const QString& what) { throw rt::Error(380, what); }

struct Column { double width = 0; Align align = Align::Left; };

// A table's text shrinks to fit its cells down to this size (or the
// document's own size when that is smaller) and no further: one word no
// blank can break must not set a whole report in type nobody can read.
constexpr double ReadableCellPoints = 6;

// A word still wider than its cell at the readable size is broken inside
// the cell, between letters, so that all of it is printed there.
QString BreakOverlongWords(const QString& text, const QFont& font, double room)
{
    const QFontMetricsF fm(font);
    QString out, word;
    auto flush = [&] {
        if (fm.horizontalAdvance(word) <= room) {
            out += word;
        } else {
            QString chunk;
            for (qsizetype i = 0; i < word.size();) {
                const qsizetype n = word[i].isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
                const QString next = chunk + word.mid(i, n);
                if (!chunk.isEmpty() && fm.horizontalAdvance(next) > room) {
                    out += chunk + QLatin1Char('\n');
                    chunk = word.mid(i, n);
                } else {
                    chunk = next;
                }
                i += n;
            }
            out += chunk;
        }
        word.clear();
    };
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            flush();
            out += ch;
        } else {
            word += ch;
        }
    }
    flush();
    return out;
}

// A column format: "|"-separated widths, each with ">", "^" or "<" in front.
std::vector<Column> ParseFormat(const QString& format)
{
    std::vector<Column> columns;
    for (QString entry : format.split(QLatin1Char('|'))) {
        Column c;
        entry = entry.trimmed();
        if (entry.startsWith(QLatin1Char('>'))) c.align = Align::Right;
        else if (entry.startsWith(QLatin1Char('^'))) c.align = Align::Center;
        if (entry.startsWith(QLatin1Char('>')) || entry.startsWith(QLatin1Char('^')) || entry.startsWith(QLatin1Char('<')))
            entry.remove(0, 1);
        const double w = ParseLength(entry);
        if (w < 0) Refuse(QStringLiteral("Negative column width \"%1\"").arg(entry));
        c.width = std::round(w);
        columns.push_back(c);
    }
    return columns;
}

rtf::CharFormat CharFormatOf(const FontSpec& f, long colour)
{
    rtf::CharFormat c;
    c.font = f.name;
    c.halfPoints = int(std::lround(f.size * 2));
    c.bold = f.bold;
    c.italic = f.italic;
    c.underline = f.underline;
    if (colour != 0)
        c.color = rtf::Color{uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF)};
    return c;
}

FontSpec FontOf(const rtf::CharFormat& c, const FontSpec& fallback)
{
    FontSpec f = fallback;
    if (!c.font.isEmpty()) f.name = c.font;
    f.size = c.halfPoints / 2.0;
    f.bold = c.bold;
    f.italic = c.italic;
    f.underline = c.underline;
    return f;
}

long ColourOf(const std::optional<rtf::Color>& c)
{
    return c ? long(c->red) | (long(c->green) << 8) | (long(c->blue) << 16) : 0;
}

Align AlignOf(rtf::Align a)
{
    switch (a) {
    case rtf::Align::Right: return Align::Right;
    case rtf::Align::Center: return Align::Center;
    case rtf::Align::Justify: return Align::Justify;
    default: return Align::Left;
    }
}

rtf::Align RtfAlign(Align a)
{
    switch (a) {
    case Align::Right: return rtf::Align::Right;
    case Align::Center: return rtf::Align::Center;
    case Align::Justify: return rtf::Align::Justify;
    default: return rtf::Align::Left;
    }
}

} // namespace

QImage LoadPicture(const QString& path)
{
    if (!QFileInfo(path).isFile()) throw rt::Error(53, QStringLiteral("File not found: %1").arg(path));
    // By content: a bitmap named .jpg loads as the bitmap it is.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) throw rt::Error(481, QStringLiteral("Invalid picture: %1").arg(path));
    return image;
}

void LoadPicture(forms::PictureBox& box, const QString& path)
{
    box.SetPicture(QImage());
    box.SetPicture(LoadPicture(path));
}

Layout::Layout() = default;
Layout::~Layout() = default;

// --- the document -------------------------------------------------------------

void Layout::ResetLaidTable()
{
    tableRows_ = 0;
    tableBodySize_ = 0;
    tableHeaderRow_ = -1;
    tableHeaderCells_.clear();
    tablePage_ = -1;
    tableBodyFlow_.clear();
    tableColumns_.clear();
}

void Layout::StartDoc()
{
    pages_.clear();
    overlay_ = -1;
    flow_ = rtf::Document();
    flow_.page.width = int(PageWidth());
    flow_.page.height = int(PageHeight());
    flow_.page.marginLeft = int(left_);
    flow_.page.marginRight = int(right_);
    flow_.page.marginTop = int(top_);
    flow_.page.marginBottom = int(bottom_);
    pendingRuns_.clear();
    pendingBreak_ = false;
    tables_ = 0;
    ResetLaidTable();
    def_.reset();
    started_ = true;
    BeginPage();
    DocumentChanged();
}

void Layout::EndDoc()
{
    if (overlay_ >= 0) return EndOverlay();
    CheckStarted();
    EndLine();
    // Blank lines that ran past the foot of the last page began one more
    // with nothing on it: no sheet of the document (the page before it was
    // finished when they ran on).
    if (flowedOnto_ && pages_.size() > 1 && pages_.back().items.empty()) pages_.pop_back();
    else FinishPage();
    started_ = false;
    FlowFooter();
    DocumentChanged();
    if (exportFormat_ == 4 && !exportFile_.isEmpty()) SaveRtf(exportFile_);
}

void Layout::KillDoc()
{
    pages_.clear();
    overlay_ = -1;
    flow_ = rtf::Document();
    pendingRuns_.clear();
    pendingBreak_ = false;
    def_.reset();
    started_ = false;
    DocumentChanged();
}

void Layout::NewPage()
{
    if (overlay_ >= 0 || (!started_ && !pages_.empty())) return;
    CheckStarted();
    EndLine();
    // Blank lines that ran past the foot have already begun a page: with
    // nothing drawn on it yet, that page is the new one (a text that fills
    // its last page to the foot, then a blank line and a new page, would
    // otherwise leave a blank sheet behind it). Output starts at its top.
    if (flowedOnto_ && pages_.back().items.empty()) {
        x_ = left_;
        y_ = top_;
        xSet_ = false;
    } else {
        BreakPage();
    }
    flowedOnto_ = false;
    pendingBreak_ = true;
}

// The page drawn over stands last while it is open, where all output goes.
void Layout::StartOverlay(int page)
{
    if (started_ || page < 1 || page > int(pages_.size())) Refuse(QStringLiteral("No finished page %1").arg(page));
    overlay_ = page - 1;
    std::rotate(pages_.begin() + overlay_, pages_.begin() + overlay_ + 1, pages_.end());
    started_ = true;
}

void Layout::EndOverlay()
{
    if (overlay_ < 0) return;
    EndLine();
    std::rotate(pages_.begin() + overlay_, pages_.end() - 1, pages_.end());
    overlay_ = -1;
    started_ = false;
    DocumentChanged();
}

void Layout::EndLine()
{
    if (inLine_) Paragraph(QString());
    else if (!pendingRuns_.empty()) FlowParagraph({}, Align::Left);
}

void Layout::CheckStarted() const
{
    if (!started_) throw rt::Error(5, QStringLiteral("No document has been started"));
}

void Layout::BeginPage()
{
    Page p;
    p.width = PageWidth();
    p.height = PageHeight();
    pages_.push_back(std::move(p));
    x_ = left_;
    y_ = top_;
    xSet_ = false;
    inLine_ = false;
    lineHeight_ = 0;
    flowedOnto_ = false;
    if (StartPageEvent) StartPageEvent();
}

void Layout::FinishPage()
{
    if (EndPageEvent) EndPageEvent();
    Page& page = pages_.back();
    const int number = int(pages_.size());
    const QFontMetricsF fm(QtFont(hdrFont_));
    const double h = fm.lineSpacing();
    if (!footer_.isEmpty()) {
        Item it;
        it.text = QString(footer_).replace(QStringLiteral("%d"), QString::number(number));
        it.font = hdrFont_;
        it.align = Align::Center;
        it.rect = QRectF(left_, page.height - bottom_ + std::max(0.0, (bottom_ - h) / 2), page.width - left_ - right_, h);
        page.items.push_back(it);
    }
    const Align aligns[3] = {Align::Left, Align::Center, Align::Right};
    for (int i = 0; i < std::min<int>(3, int(headerParts_.size())); ++i) {
        QString part = headerParts_[i];
        part.replace(QStringLiteral("%d"), QString::number(number)).replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        const QStringList lines = part.split(QLatin1Char('\r'));
        const double top = std::max(0.0, (top_ - h * lines.size()) / 2);
        for (int l = 0; l < lines.size(); ++l) {
            if (lines[l].isEmpty()) continue;
            Item it;
            it.text = lines[l];
            it.font = hdrFont_;
            it.align = aligns[i];
            it.rect = QRectF(left_, top + l * h, page.width - left_ - right_, h);
            page.items.push_back(it);
        }
    }
}

void Layout::BreakPage()
{
    FinishPage();
    BeginPage();
    flowedOnto_ = true;
}

// --- text ---------------------------------------------------------------------

Align Layout::AlignOfCode() const
{
    switch (alignCode_) {
    case 1: return Align::Right;
    case 2: case 4: return Align::Center;
    case 3: return Align::Justify;
    default: return Align::Left;
    }
}

void Layout::Paragraph(const QString& text)
{
    CheckStarted();
    LayRuns({Run{text, font_, colour_}}, AlignOfCode(), indentLeft_, indentRight_, indentFirst_);
    std::vector<Run> all;
    FlowParagraph({Run{text, font_, colour_}}, AlignOfCode());
}

void Layout::Text(const QString& text)
{
    CheckStarted();
    const QFont qf = QtFont(font_);
    const QFontMetricsF fm(qf);
    const double w = fm.horizontalAdvance(text);
    const double h = fm.lineSpacing();
    if (y_ + h > Bottom() && y_ > top_) BreakPage();
    double x = x_;
    if (!inLine_) {
        const double l = left_ + indentLeft_, r = PageWidth() - right_ - indentRight_;
        if (alignCode_ == 1) x = std::max(l, r - w);
        else if (alignCode_ == 2 || alignCode_ == 4) x = std::max(l, l + (r - l - w) / 2);
    }
    Item it;
    it.kind = Item::Text;
    it.text = text;
    it.font = font_;
    it.colour = colour_;
    it.rect = QRectF(x, y_, w, h);
    pages_.back().items.push_back(it);
    x_ = x + w;
    lineHeight_ = std::max(lineHeight_, h);
    inLine_ = true;
    rtf::Run run;
    run.text = text;
    run.format = CharFormatOf(font_, colour_);
    pendingRuns_.push_back(run);
}

void Layout::LayRuns(const std::vector<Run>& runs, Align align, double leftIndent, double rightIndent,
                     double firstIndent)
{
    QString text;
    QList<QTextLayout::FormatRange> formats;
    for (const Run& r : runs) {
        QTextLayout::FormatRange f;
        f.start = int(text.size());
        f.length = int(r.text.size());
        f.format.setFont(QtFont(r.font));
        text += r.text;
        formats.push_back(f);
    }
    // Line breaks inside a paragraph's text (CR LF, CR, LF) become line
    // separators.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator).replace(QLatin1Char('\v'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    const FontSpec& first = runs.front().font;
    QTextLayout layout(text, QtFont(first));
    layout.setFormats(formats);
    QTextOption option;
    // Between words; a word wider than the line itself (a line of
    // underscores to fill in by hand) is broken at the margin rather than
    // run on past it and off the paper.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double lineLeft = left_ + leftIndent;
    const double lineRight = PageWidth() - right_ - rightIndent;
    layout.beginLayout();
    bool firstLine = true;
    const double emptyHeight = QFontMetricsF(QtFont(first)).lineSpacing();
    bool any = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLeadingIncluded(true);     // lines as far apart as the font's line spacing
        any = true;
        double start = firstLine ? (inLine_ || xSet_ ? x_ : lineLeft + firstIndent) : lineLeft;
        start = std::min(start, lineRight - 1);
        line.setLineWidth(std::max(1.0, lineRight - start));
        const double h = std::max(line.height(), firstLine && inLine_ ? lineHeight_ : 0.0);
        if (y_ + h > Bottom() && y_ > top_ && !(firstLine && inLine_)) {
            BreakPage();
            if (!firstLine || !inLine_) start = firstLine ? lineLeft + firstIndent : lineLeft;
        }
        double shift = 0;
        const double natural = line.naturalTextWidth();
        const double room = lineRight - start;
        if (align == Align::Right) shift = std::max(0.0, room - natural);
        else if (align == Align::Center) shift = std::max(0.0, (room - natural) / 2);
        const int lineStart = line.textStart(), lineEnd = line.textStart() + line.textLength();
        int offset = 0;
        for (const Run& r : runs) {
            const int rs = offset, re = offset + int(r.text.size());
            offset = re;
            const int s = std::max(rs, lineStart), e = std::min(re, lineEnd);
            if (s >= e) continue;
            QString piece = text.mid(s, e - s);
            if (e == lineEnd) {
                while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator)) piece.chop(1);
            }
            if (piece.isEmpty()) continue;
            const double x0 = line.cursorToX(s), x1 = line.cursorToX(e);
            Item it;
            it.kind = Item::Text;
            it.text = piece;
            it.font = r.font;
            it.colour = r.colour;
            it.align = align;
            it.rect = QRectF(start + shift + x0, y_, std::max(0.0, x1 - x0), h);
            pages_.back().items.push_back(it);
        }
        y_ += h;
        firstLine = false;
        inLine_ = false;
        lineHeight_ = 0;
    }
    layout.endLayout();
    if (!any) {
        const double h = std::max(emptyHeight, inLine_ ? lineHeight_ : 0.0);
        if (y_ + h > Bottom() && y_ > top_ && !inLine_) BreakPage();
        y_ += h;
    }
    x_ = left_;
    xSet_ = false;
    inLine_ = false;
    lineHeight_ = 0;
}

void Layout::RichText(const QString& text)
{
    CheckStarted();
    if (text.startsWith(QLatin1String("{\\rtf"))) {
        // The text is what a rich-text box or the database held: 7-bit RTF,
        // any character above that in the program's code page.
        LayRtf(rtf::ReadRtf(rt::ToAnsi(text)));
        return;
    }
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : plain.split(QLatin1Char('\n'))) Paragraph(line);
}

void Layout::LayRtf(const rtf::Document& doc)
{
    for (const rtf::Block& block : doc.blocks) {
        if (const auto* para = std::get_if<rtf::Paragraph>(&block)) {
            std::vector<Run> runs;
            for (const rtf::Run& r : para->runs) {
                if (r.kind == rtf::Run::Text) runs.push_back(Run{r.text, FontOf(r.format, font_), ColourOf(r.format.color)});
                else if (r.kind == rtf::Run::Tab) runs.push_back(Run{QStringLiteral("    "), FontOf(r.format, font_), 0});
                else if (r.kind == rtf::Run::LineBreak) runs.push_back(Run{QString(QChar::LineSeparator), FontOf(r.format, font_), 0});
            }
            const bool pageBreak = std::any_of(para->runs.begin(), para->runs.end(),
                                               [](const rtf::Run& r) { return r.kind == rtf::Run::PageBreak; });
            if (pageBreak) {
                BreakPage();
                flowedOnto_ = false;       // asked for, as NewPage
            }
            if (runs.empty()) runs.push_back(Run{QString(), font_, colour_});
            const rtf::ParagraphFormat& f = para->format;
            LayRuns(runs, AlignOf(f.align), indentLeft_ + f.leftIndent, indentRight_ + f.rightIndent,
                    f.firstIndent + indentFirst_);
            FlowParagraph(runs, AlignOf(f.align));
        } else if (const auto* table = std::get_if<rtf::Table>(&block)) {
            bool append = false;
            for (const rtf::Row& row : table->rows) {
                std::vector<CellSpec> cells;
                int edge = row.left;
                for (const rtf::Cell& c : row.cells) {
                    CellSpec s;
                    s.width = std::max(0, c.rightEdge - edge);
                    edge = c.rightEdge;
                    QStringList lines;
                    for (const rtf::Paragraph& p : c.paragraphs) lines << p.Text();
                    s.text = lines.join(QLatin1Char('\n'));
                    cells.push_back(s);
                }
                cells = FitRow(std::move(cells));
                if (!append) { ++tables_; tableRows_ = 0; }
                PlaceRow(cells, tableRows_++, nullptr);
                FlowRow(cells, append);
                append = true;
            }
        }
    }
}

// --- positions and page ---------------------------------------------------------

void Layout::SetCurrentX(Length x)
{
    x_ = x.Twips();
    xSet_ = true;
}

void Layout::SetCurrentY(Length y)
{
    y_ = y.Twips();
    inLine_ = false;
    lineHeight_ = 0;
}

static double NonNegative(Length v)
{
    if (v.Twips() < 0) Refuse(QStringLiteral("Negative margin"));
    return v.Twips();
}

void Layout::SetMarginLeft(Length v)
{
    const double old = left_;
    left_ = NonNegative(v);
    if (started_ && !inLine_ && x_ == old) x_ = left_;
    FlowMargins();
}

void Layout::SetMarginTop(Length v)
{
    const double old = top_;
    top_ = NonNegative(v);
    if (started_ && pages_.back().items.empty() && y_ == old) y_ = top_;
    FlowMargins();
}

void Layout::SetMarginRight(Length v)
{
    right_ = NonNegative(v);
    FlowMargins();
}

void Layout::SetMarginBottom(Length v)
{
    bottom_ = NonNegative(v);
    FlowMargins();
}

// Margins set once the document has begun, before anything of it, are the
// margins its pages are printed with: the rich-text copy's page takes them.
void Layout::FlowMargins()
{
    if (!started_ || overlay_ >= 0 || !flow_.blocks.empty() || !pendingRuns_.empty()) return;
    flow_.page.marginLeft = int(left_);
    flow_.page.marginRight = int(right_);
    flow_.page.marginTop = int(top_);
    flow_.page.marginBottom = int(bottom_);
}
void Layout::SetIndentLeft(Length v) { indentLeft_ = v.Twips(); }
void Layout::SetIndentRight(Length v) { indentRight_ = v.Twips(); }
void Layout::SetIndentFirst(Length v) { indentFirst_ = v.Twips(); }

void Layout::SetPaperSize(int code)
{
    PaperOf(code);
    paper_ = code;
}

void Layout::SetOrientation(int orientation)
{
    if (orientation != 0 && orientation != 1) Refuse(QStringLiteral("Orientation must be 0 or 1"));
    orientation_ = orientation;
}

double Layout::PageWidth() const
{
    const PaperSheet s = PaperOf(paper_);
    return orientation_ == 1 ? s.height : s.width;
}

double Layout::PageHeight() const
{
    const PaperSheet s = PaperOf(paper_);
    return orientation_ == 1 ? s.width : s.height;
}

void Layout::SetFontSize(double points)
{
    if (!(points >= 1 && points <= 1638)) Refuse(QStringLiteral("Font size out of range"));
    font_.size = points;
}

void Layout::SetTextAlign(int code)
{
    if (code < 0 || code > 4) Refuse(QStringLiteral("Unknown alignment code %1").arg(code));
    alignCode_ = code;
}

void Layout::SetTableBorder(int style)
{
    if (style != 0 && style != 7) Refuse(QStringLiteral("Table border must be 0 or 7"));
    border_ = style;
}

void Layout::SetCellPaddingX(Length v)
{
    if (v.Twips() < 0) Refuse(QStringLiteral("Negative cell padding"));
    padX_ = v.Twips();
}

void Layout::SetCellPaddingY(Length v)
{
    if (v.Twips() < 0) Refuse(QStringLiteral("Negative cell padding"));
    padY_ = v.Twips();
}

void Layout::SetExportFormat(int format)
{
    if (format != 0 && format != 4) Refuse(QStringLiteral("Unknown export format %1").arg(format));
    exportFormat_ = format;
}

// --- tables ---------------------------------------------------------------------

void Layout::AddTable(const QString& format, const QString& header, const QString& body,
                      long headerShade, long bodyShade, bool append)
{
    AddTable(format, header.isEmpty() ? QStringList() : header.split(QLatin1Char('|')),
             body.isEmpty() ? QStringList() : body.split(QLatin1Char('|')), headerShade, bodyShade, append);
}

void Layout::AddTable(const QString& format, const QStringList& header, const QStringList& body,
                      long headerShade, long bodyShade, bool append)
{
    CheckStarted();
    std::vector<CellSpec> columns;
    for (const Column& c : ParseFormat(format)) {
        CellSpec s;
        s.width = c.width;
        s.align = c.align;
        s.colour = colour_;
        s.bold = font_.bold;
        columns.push_back(s);
    }
    if (def_) {
        // Kept for EndTable, each row with what is current now.
        for (const QStringList* texts : {&header, &body}) {
            if (texts->isEmpty()) continue;
            TableDef::Row row;
            for (size_t i = 0; i < columns.size(); ++i) {
                TableDef::Cell c;
                c.width = columns[i].width;
                c.text = i < size_t(texts->size()) && c.width > 0 ? (*texts)[int(i)] : QString();
                c.align = columns[i].align;
                c.font = font_;
                c.colour = colour_;
                const long shade = texts == &header ? headerShade : bodyShade;
                c.shade = shade == 0 ? -1 : shade & 0xFFFFFF;
                c.frame = border_ == 7;
                row.cells.push_back(c);
            }
            def_->rows.push_back(std::move(row));
        }
        return;
    }
    LayTable(columns, header, body, headerShade, bodyShade, append);
}

void Layout::LayTable(const std::vector<CellSpec>& columns, const QStringList& header,
                      const QStringList& body, long headerShade, long bodyShade, bool append)
{
    EndLine();
    auto row = [&](const QStringList& texts, long shade) {
        std::vector<CellSpec> cells = columns;
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i].text = i < size_t(texts.size()) && cells[i].width > 0 ? texts[int(i)] : QString();
            cells[i].shade = shade == 0 ? -1 : shade & 0xFFFFFF;
        }
        return FitRow(std::move(cells));
    };
    // A row in columns other than those of the table before (another
    // report's table, laid out after a page or a title of its own) starts a
    // table of its own: the earlier table's captions do not head it, nor do
    // its sizes bind it.
    std::vector<std::pair<double, Align>> layout;
    for (const CellSpec& c : columns) layout.emplace_back(c.width, c.align);
    if (append && layout != tableColumns_) append = false;
    // A row appended to the table before carries the header shade when it
    // is given no body shade of its own.
    const long appendedShade = append && tables_ > 0 && bodyShade == 0 ? headerShade : bodyShade;
    if (!append || tables_ == 0) {
        ++tables_;
        append = false;
        ResetLaidTable();
        tableColumns_ = layout;
    }
    if (!append && !header.isEmpty()) {
        std::vector<CellSpec> cells = row(header, headerShade);
        SetOneSize(cells, 0, SmallestCellSize());
        tableHeaderRow_ = tableRows_;
        PlaceRow(cells, tableRows_++, nullptr);
        tableHeaderCells_ = cells;
        tablePage_ = int(pages_.size()) - 1;
        FlowRow(cells, false);
        append = true;
    }
    if (!body.isEmpty()) {
        std::vector<CellSpec> cells = row(body, appendedShade);
        const double size = SetOneSize(cells, tableBodySize_, SmallestCellSize());
        if (tableBodySize_ > 0 && size < tableBodySize_) ShrinkTableBody(size);
        tableBodySize_ = size;
        const std::vector<CellSpec>* header = tableHeaderCells_.empty() ? nullptr : &tableHeaderCells_;
        // Texts laid out between two rows (a caption, a memo) or the
        // caller's own new page may have taken the table onto a page that
        // has no header yet: it goes there first, below those texts.
        if (header && append && tablePage_ >= 0 && tablePage_ != int(pages_.size()) - 1) {
            if (y_ + RowHeight(*header) + RowHeight(cells) > Bottom() && y_ > top_) BreakPage();
            PlaceRow(*header, -1, nullptr);
        }
        PlaceRow(cells, tableRows_++, header);
        tablePage_ = int(pages_.size()) - 1;
        FlowRow(cells, append);
        if (auto* t = std::get_if<rtf::Table>(&flow_.blocks.back()))
            tableBodyFlow_.emplace_back(flow_.blocks.size() - 1, t->rows.size() - 1);
    }
    x_ = left_;
}

double Layout::SetOneSize(std::vector<CellSpec>& cells, double atMost, double readable)
{
    // A number set smaller than the readable size to stay whole keeps its
    // own size and does not take the rest of the table down with it.
    double size = atMost;
    for (const CellSpec& c : cells) {
        const double s = std::max(c.font.size, readable);
        if (size <= 0 || s < size) size = s;
    }
    for (CellSpec& c : cells) c.font.size = std::min(c.font.size, size);
    return size;
}

double Layout::SmallestCellSize() const
{
    return std::min(ReadableCellPoints, font_.size);
}

void Layout::ShrinkTableBody(double size)
{
    const int table = tables_ - 1;
    for (Page& page : pages_)
        for (Item& it : page.items)
            if (it.kind == Item::Cell && it.table == table && it.row >= 0 && it.row != tableHeaderRow_)
                it.font.size = std::min(it.font.size, size);
    for (const auto& [block, row] : tableBodyFlow_) {
        if (block >= flow_.blocks.size()) continue;
        auto* t = std::get_if<rtf::Table>(&flow_.blocks[block]);
        if (!t || row >= t->rows.size()) continue;
        for (rtf::Cell& cell : t->rows[row].cells)
            for (rtf::Paragraph& p : cell.paragraphs)
                for (rtf::Run& run : p.runs)
                    run.format.halfPoints = std::min(run.format.halfPoints, int(std::lround(size * 2)));
    }
}

double Layout::WidthScale(double total) const
{
    const double printable = std::max(0.0, PageWidth() - left_ - right_);
    return total > printable ? printable / total : 1.0;
}

std::vector<Layout::CellSpec> Layout::FitRow(std::vector<CellSpec> cells) const
{
    double total = 0;
    for (const CellSpec& c : cells) total += c.width;
    const double scale = WidthScale(total);
    if (scale < 1)
        for (CellSpec& c : cells) c.width = std::floor(c.width * scale);
    for (CellSpec& c : cells) {
        c.font = CellFont(c);
        const double room = c.width - 2 * padX_;
        if (room > 0 && !rt::IsNumeric(c.text) && WidestWord(c.text, QtFont(c.font)) > room)
            c.text = BreakOverlongWords(c.text, QtFont(c.font), room);
    }
    return cells;
}

FontSpec Layout::CellFont(const CellSpec& cell) const
{
    FontSpec f = font_;
    f.bold = cell.bold;
    const double room = cell.width - 2 * padX_;
    if (room <= 0 || cell.text.isEmpty()) return f;
    const double widest = WidestWord(cell.text, QtFont(f));
    if (widest <= room) return f;
    // Half points, the steps rich text can hold; a number no smaller than
    // 1 pt, so that it is never split, any other text no smaller than the
    // readable size, below which its words are broken in the cell.
    const double Smallest = rt::IsNumeric(cell.text) ? 1 : std::min(ReadableCellPoints, f.size);
    f.size = std::max(Smallest, std::floor(f.size * room / widest * 2) / 2);
    while (f.size > Smallest && WidestWord(cell.text, QtFont(f)) > room) f.size = std::max(Smallest, f.size - 0.5);
    return f;
}

double Layout::RowHeight(const std::vector<CellSpec>& cells) const
{
    double h = 0;
    for (const CellSpec& c : cells) {
        const QFont font = QtFont(c.font);
        const QFontMetricsF fm(font);
        double th = fm.lineSpacing();
        if (c.width > 2 * padX_ && !c.text.isEmpty()) {
            // Lines as far apart as the font's line spacing, the last as high as the font.
            const qsizetype lines = CellLines(c.text, font, c.width - 2 * padX_).size();
            th = std::max(th, double(lines - 1) * fm.lineSpacing() + fm.height());
        }
        h = std::max(h, th + 2 * padY_);
    }
    return h;
}

void Layout::PlaceRow(const std::vector<CellSpec>& cells, int row, const std::vector<CellSpec>* header)
{
    const double h = RowHeight(cells);
    // A row taller than a whole page (below its header) would run off the
    // paper's foot and lose its last lines: it is set in parts instead.
    if (h > Bottom() - top_ - (header ? RowHeight(*header) : 0.0)) return PlaceTallRow(cells, row, header);
    if (y_ + h > Bottom() && y_ > top_) {
        BreakPage();
        if (header) PlaceRow(*header, -1, nullptr);
    }
    PutRow(cells, row, h);
}

void Layout::PlaceTallRow(const std::vector<CellSpec>& cells, int row, const std::vector<CellSpec>* header)
{
    // Each cell's lines as the painter breaks them; a page takes as many
    // of each as it holds, the rest go on below the header of the next.
    struct Part {
        QStringList lines;
        qsizetype next = 0;
        double spacing = 0, height = 0;
    };
    std::vector<Part> parts;
    double tallestLine = 0;
    for (const CellSpec& c : cells) {
        Part p;
        const QFont font = QtFont(c.font);
        const QFontMetricsF fm(font);
        p.spacing = fm.lineSpacing();
        p.height = fm.height();
        if (!c.text.isEmpty())
            p.lines = c.width > 2 * padX_ ? CellLines(c.text, font, c.width - 2 * padX_) : QStringList{c.text};
        tallestLine = std::max(tallestLine, p.height);
        parts.push_back(std::move(p));
    }
    const auto linesLeft = [&parts] {
        return std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.next < p.lines.size(); });
    };
    const auto nextPage = [&] {
        BreakPage();
        if (header) PlaceRow(*header, -1, nullptr);
    };
    if (y_ + tallestLine + 2 * padY_ > Bottom() && y_ > top_) nextPage();
    for (;;) {
        const double room = Bottom() - y_ - 2 * padY_;
        std::vector<CellSpec> part = cells;
        for (size_t i = 0; i < parts.size(); ++i) {
            Part& p = parts[i];
            const qsizetype fits = std::max<qsizetype>(1, qsizetype(std::floor((room - p.height) / p.spacing)) + 1);
            const qsizetype take = std::min(fits, p.lines.size() - p.next);
            part[i].text = p.lines.mid(p.next, take).join(QLatin1Char('\n'));
            p.next += take;
        }
        PutRow(part, row, std::min(RowHeight(part), std::max(0.0, Bottom() - y_)));
        if (!linesLeft()) break;
        nextPage();
    }
}

void Layout::PutRow(const std::vector<CellSpec>& cells, int row, double h)
{
    double x = left_;
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellSpec& c = cells[i];
        Item it;
        it.kind = Item::Cell;
        it.rect = QRectF(x, y_, c.width, h);
        it.text = c.width > 0 ? c.text : QString();
        it.font = c.font;
        it.colour = c.colour;
        it.shade = c.shade;
        it.frame = border_ == 7 && c.width > 0;
        it.padding = QPointF(padX_, padY_);
        it.align = c.align;
        it.table = tables_ - 1;
        it.row = row;
        it.col = int(i);
        pages_.back().items.push_back(it);
        x += c.width;
    }
    y_ += h;
    x_ = left_;
    inLine_ = false;
}

void Layout::RenderGrid(const forms::FlexGrid& grid)
{
    CheckStarted();
    EndLine();
    const QFont gf = grid.font();
    const FontSpec saved = font_;
    font_.name = gf.family();
    font_.size = gf.pointSizeF() > 0 ? gf.pointSizeF() : font_.size;
    auto cellsOf = [&](int r) {
        std::vector<CellSpec> cells;
        for (int c = 0; c < grid.Cols(); ++c) {
            if (grid.ColHidden(c)) continue;
            CellSpec s;
            s.width = grid.ColWidth(c);
            s.text = grid.TextDisplay(r, c);
            const int a = grid.ColAlignment(c);
            if (a == forms::flexAlignGeneral) s.align = rt::IsNumeric(s.text) ? Align::Right : Align::Left;
            else if (a / 3 == 1) s.align = Align::Center;
            else if (a / 3 == 2) s.align = Align::Right;
            const long back = grid.CellBackColor(r, c);
            s.shade = back >= 0 ? back : (r < grid.FixedRows() ? 0xC0C0C0 : -1);
            const long fore = grid.CellForeColor(r, c);
            s.colour = fore >= 0 ? fore : 0;
            s.bold = grid.CellFontBold(r, c) || (r < grid.FixedRows() && gf.bold());
            cells.push_back(s);
        }
        return FitRow(std::move(cells));
    };
    ++tables_;
    ResetLaidTable();
    // One size for the fixed rows and one for the others: the largest at
    // which every cell of each fits.
    const double readable = SmallestCellSize();
    auto oneSize = [readable](std::vector<std::vector<CellSpec>>& rows) {
        double size = 0;
        for (auto& cells : rows) size = SetOneSize(cells, size, readable);
        for (auto& cells : rows) SetOneSize(cells, size, readable);
    };
    std::vector<std::vector<CellSpec>> header;
    for (int r = 0; r < std::min(grid.FixedRows(), grid.Rows()); ++r) header.push_back(cellsOf(r));
    oneSize(header);
    std::vector<std::vector<CellSpec>> body;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) body.push_back(cellsOf(r));
    oneSize(body);
    bool append = false;
    for (const auto& h : header) {
        PlaceRow(h, tableRows_++, nullptr);
        FlowRow(h, append);
        append = true;
    }
    for (const std::vector<CellSpec>& cells : body) {
        const double h = RowHeight(cells);
        if (y_ + h > Bottom() && y_ > top_) {
            BreakPage();
            for (const auto& hr : header) PlaceRow(hr, -1, nullptr);
        }
        PlaceRow(cells, tableRows_++, nullptr);
        FlowRow(cells, append);
        append = true;
    }
    font_ = saved;
}

// --- pictures ---------------------------------------------------------------------

static double TwipsOf(int pixels, int dotsPerMeter)
{
    const double dpi = dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
    return pixels * 1440.0 / dpi;
}

double Layout::PictureWidth() const { return picture_.isNull() ? 0 : TwipsOf(picture_.width(), picture_.dotsPerMeterX()); }
double Layout::PictureHeight() const { return picture_.isNull() ? 0 : TwipsOf(picture_.height(), picture_.dotsPerMeterY()); }

void Layout::DrawPicture(const QImage& picture, Length x, Length y, Length width, Length height)
{
    CheckStarted();
    if (picture.isNull()) throw rt::Error(481, QStringLiteral("Invalid picture"));
    // A size of 0 (a job whose sheets were never given a size asks for
    // 0 mm) takes the picture's own: both 0 its own size, one 0 the side in
    // proportion to the other, rather than a picture of no size at all.
    double w = width.Twips(), h = height.Twips();
    const double ownW = TwipsOf(picture.width(), picture.dotsPerMeterX());
    const double ownH = TwipsOf(picture.height(), picture.dotsPerMeterY());
    if (w == 0 && h == 0) {
        // Its own size, but never beyond the margins (the paper's edges with
        // the page edge on): a large drawing is drawn as large as fits from
        // its place, in its own proportions.
        const double roomW = PageWidth() - (pageEdge_ ? 0 : right_) - x.Twips();
        const double roomH = PageHeight() - (pageEdge_ ? 0 : bottom_) - y.Twips();
        const double scale = std::min({1.0, roomW / ownW, roomH / ownH});
        w = scale > 0 ? ownW * scale : ownW;
        h = scale > 0 ? ownH * scale : ownH;
    } else if (w == 0) {
        w = h * ownW / ownH;
    } else if (h == 0) {
        h = w * ownH / ownW;
    }
    Item it;
    it.kind = Item::Picture;
    it.picture = picture;
    it.rect = QRectF(x.Twips(), y.Twips(), w, h);
    it.physical = pageEdge_;
    pages_.back().items.push_back(it);
    FlowPicture(picture, w, h);
}

void Layout::DrawPicture(const QImage& picture, Length x, Length y, Length width, Length height, int mode,
                         bool shade)
{
    if (mode != 10) Refuse(QStringLiteral("Unknown picture mode %1").arg(mode));
    if (shade) Refuse(QStringLiteral("Shaded pictures are not drawn"));
    DrawPicture(picture, x, y, width, height);
}

// --- lines ------------------------------------------------------------------------

void Layout::DrawLine(Length x1, Length y1, Length x2, Length y2)
{
    CheckStarted();
    Item it;
    it.kind = Item::Line;
    it.line = QLineF(x1.Twips(), y1.Twips(), x2.Twips(), y2.Twips());
    it.rect = QRectF(it.line.p1(), it.line.p2()).normalized();
    it.penWidth = penWidth_;
    it.physical = pageEdge_;
    pages_.back().items.push_back(it);
}

void Layout::SetPenWidth(double twips)
{
    if (!(twips >= 0)) Refuse(QStringLiteral("Negative pen width"));
    penWidth_ = twips;
}

// --- the document as rich text ----------------------------------------------------

void Layout::FlowParagraph(const std::vector<Run>& runs, Align align)
{
    rtf::Paragraph p;
    p.format.align = RtfAlign(align);
    p.format.leftIndent = int(indentLeft_);
    p.format.rightIndent = int(indentRight_);
    p.format.firstIndent = int(indentFirst_);
    // The format of the paragraph's first text, or of the font in force when
    // it has none: what its page break and a blank line are shown in.
    const auto pending = std::find_if(pendingRuns_.begin(), pendingRuns_.end(),
                                      [](const rtf::Run& r) { return r.kind == rtf::Run::Text; });
    const rtf::CharFormat lead = pending != pendingRuns_.end() ? pending->format
                                 : runs.empty()                ? CharFormatOf(font_, colour_)
                                                               : CharFormatOf(runs.front().font, runs.front().colour);
    if (pendingBreak_) {
        rtf::Run br;
        br.kind = rtf::Run::PageBreak;
        br.format = lead;
        p.runs.push_back(br);
        pendingBreak_ = false;
    }
    for (rtf::Run& r : pendingRuns_) p.runs.push_back(std::move(r));
    pendingRuns_.clear();
    for (const Run& r : runs) {
        if (r.text.isEmpty()) continue;
        rtf::Run run;
        run.text = r.text;
        run.format = CharFormatOf(r.font, r.colour);
        p.runs.push_back(run);
    }
    // A blank line keeps the font and size it was printed in as the format
    // of its mark, or a reader shows it in its own default size.
    if (p.runs.empty()) {
        rtf::Run mark;
        mark.format = lead;
        p.runs.push_back(mark);
    }
    flow_.blocks.emplace_back(std::move(p));
}

// The page-number text printed at the foot of every page: the copy's foot,
// centred in the header-and-footer font, its number a field of the page.
void Layout::FlowFooter()
{
    if (footer_.isEmpty()) return;
    rtf::Paragraph p;
    p.format.align = rtf::Align::Center;
    const rtf::CharFormat format = CharFormatOf(hdrFont_, 0);
    const QStringList parts = footer_.split(QStringLiteral("%d"));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0) p.runs.push_back(rtf::Run{rtf::Run::PageNumber, QStringLiteral("1"), format, {}});
        if (!parts[i].isEmpty()) p.runs.push_back(rtf::Run{rtf::Run::Text, parts[i], format, {}});
    }
    flow_.headerFooter[rtf::Footer] = {rtf::Block(std::move(p))};
    const double h = QFontMetricsF(QtFont(hdrFont_)).lineSpacing();
    flow_.footerDistance = int(std::max(0.0, (bottom_ - h) / 2));
}

void Layout::FlowRow(const std::vector<CellSpec>& cells, bool append)
{
    if (pendingBreak_) FlowParagraph({}, Align::Left);
    rtf::Row row;
    row.gap = int(std::lround(padX_));    // the room beside the texts, as printed
    int edge = 0;
    for (const CellSpec& c : cells) {
        rtf::Cell cell;
        edge += int(c.width);
        cell.rightEdge = edge;
        if (border_ == 7) {
            rtf::Border b;
            b.style = rtf::Border::Single;
            cell.borders = {b, b, b, b};
        }
        // Shaded as printed: a reader shows the cell's background as the page does.
        if (c.shade >= 0)
            cell.shading = rtf::Color{uint8_t(c.shade & 0xFF), uint8_t((c.shade >> 8) & 0xFF), uint8_t((c.shade >> 16) & 0xFF)};
        rtf::Paragraph p;
        p.format.align = RtfAlign(c.align);
        // An empty cell keeps its font as its mark: its row is as high as printed.
        rtf::Run run;
        run.text = c.text;
        run.format = CharFormatOf(c.font, c.colour);
        p.runs.push_back(run);
        cell.paragraphs.push_back(p);
        row.cells.push_back(std::move(cell));
    }
    if (append && !flow_.blocks.empty())
        if (auto* t = std::get_if<rtf::Table>(&flow_.blocks.back())) {
            t->rows.push_back(std::move(row));
            return;
        }
    rtf::Table t;
    t.rows.push_back(std::move(row));
    flow_.blocks.emplace_back(std::move(t));
}

void Layout::FlowPicture(const QImage& picture, double width, double height)
{
    rtf::Picture pic;
    pic.kind = rtf::PictureKind::Png;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    pic.data = png;
    pic.width = picture.width();
    pic.height = picture.height();
    pic.goalWidth = int(std::lround(width));
    pic.goalHeight = int(std::lround(height));
    rtf::Run run;
    run.kind = rtf::Run::Image;
    run.picture = pic;
    pendingRuns_.push_back(run);
}

} // namespace print

namespace print {

void Layout::SaveRtf(const QString& path) const
{
    rtf::SaveRtfFile(path, flow_);
}

} // namespace print
