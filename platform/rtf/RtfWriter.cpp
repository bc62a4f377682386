// The RTF writer. Output is 7-bit: every character beyond ASCII is written
// as \'xx of code page 1253 or, when that page lacks it, as \uN with one
// "?" for readers that do not know \u. Each run is its own group, so no
// format leaks from one run into the next.
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfInternal.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"

#include <algorithm>
#include <functional>

namespace rtf {

namespace {

class DocumentWriter {
public:
    explicit DocumentWriter(const Document& d) : doc_(d) {}

    QByteArray Write()
    {
        Collect();
        out_ += "{\\rtf1\\ansi\\ansicpg1253\\deff0{\\fonttbl";
        for (int i = 0; i < int(fonts_.size()); ++i) {
            out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset161 ";
            Escape(QString(fonts_[size_t(i)]).remove(u';'));   // ";" ends a name in the table
            out_ += ";}";
        }
        // The bullet "•" is the symbol font's byte 0xB7, as other readers expect.
        if (symbolFont_ >= 0) out_ += "{\\f" + QByteArray::number(symbolFont_) + "\\fnil\\fcharset2 Symbol;}";
        out_ += "}";
        if (!colors_.empty()) {
            out_ += "{\\colortbl ;";
            for (const Color& c : colors_)
                out_ += "\\red" + QByteArray::number(c.red) + "\\green" + QByteArray::number(c.green)
                        + "\\blue" + QByteArray::number(c.blue) + ";";
            out_ += "}";
        }
        WriteStyleSheet();
        out_ += "\r\n";
        const Page& pg = doc_.page;
        out_ += "\\paperw" + QByteArray::number(pg.width) + "\\paperh" + QByteArray::number(pg.height)
                + "\\margl" + QByteArray::number(pg.marginLeft) + "\\margr" + QByteArray::number(pg.marginRight)
                + "\\margt" + QByteArray::number(pg.marginTop) + "\\margb" + QByteArray::number(pg.marginBottom);
        // The view: pages for other readers too, ours keeps its kind of page view.
        if (doc_.viewMode > 0) out_ += "\\viewkind1\\lxviewmode" + Num(std::min(doc_.viewMode, 2));
        else out_ += doc_.viewMode == 0 ? "\\viewkind4\\lxviewmode0" : "\\viewkind4";
        out_ += "\\uc1\r\n";
        WriteHeaderFooter();
        WriteBody();
        for (const FixedPicture& f : doc_.fixedPictures) {
            if (Anchored(f)) continue;
            // No paragraph to keep it with: a placed paragraph of its own at the end.
            out_ += "\\pard\\phpg\\pvpg\\posx" + Num(f.x) + "\\posy" + Num(f.y) + "{\\*\\lxpage" + Num(f.page) + "}";
            WriteRun(Run{Run::Image, {}, CharFormat{}, f.picture});
            out_ += "\\par\r\n";
        }
        out_ += "}";
        return out_;
    }

private:
    void WriteBlocks(const std::vector<Block>& blocks)
    {
        for (const Block& b : blocks) {
            if (const auto* p = std::get_if<Paragraph>(&b)) WriteParagraph(*p, 0, "\\par");
            else WriteTable(std::get<Table>(b), 1);
        }
    }

    bool Anchored(const FixedPicture& f) const
    {
        return f.anchor >= 0 && size_t(f.anchor) < doc_.blocks.size()
               && std::holds_alternative<Paragraph>(doc_.blocks[size_t(f.anchor)]);
    }

    // The body: a block that ends its section ends with \sect, and the
    // next section's page setup follows; fixed pictures go with the
    // paragraphs they are anchored to.
    void WriteBody()
    {
        const std::vector<Block>& blocks = doc_.blocks;
        size_t next = 0;                      // the next section break
        for (size_t i = 0; i < blocks.size(); ++i) {
            while (next < doc_.sections.size() && doc_.sections[next].block <= i) ++next;
            const bool ends = next < doc_.sections.size() && doc_.sections[next].block == i + 1;
            if (const auto* p = std::get_if<Paragraph>(&blocks[i])) {
                anchoredHere_.clear();
                for (const FixedPicture& f : doc_.fixedPictures)
                    if (Anchored(f) && size_t(f.anchor) == i) anchoredHere_.push_back(&f);
                WriteParagraph(*p, 0, ends ? "\\sect" : "\\par");
                anchoredHere_.clear();
            } else {
                WriteTable(std::get<Table>(blocks[i]), 1);
                if (ends) out_ += "\\sect\r\n";
            }
            if (!ends) continue;
            const Page& pg = doc_.sections[next].page;
            out_ += "\\sectd\\pgwsxn" + Num(pg.width) + "\\pghsxn" + Num(pg.height) + "\\marglsxn" + Num(pg.marginLeft)
                    + "\\margrsxn" + Num(pg.marginRight) + "\\margtsxn" + Num(pg.marginTop) + "\\margbsxn"
                    + Num(pg.marginBottom) + "\r\n";
        }
    }

    // The size a picture is shown at, in twips, for the shape's frame.
    static int ShownTwips(const Picture& p, bool across)
    {
        const int goal = across ? p.goalWidth : p.goalHeight;
        const int own = across ? p.width : p.height;
        const int scale = across ? p.scaleX : p.scaleY;
        // A metafile measures in 0.01 mm, a bitmap in pixels of 96 an inch.
        const long long twips = goal ? goal : (p.kind == PictureKind::Wmf || p.kind == PictureKind::Emf) ? own * 1440LL / 2540 : own * 15LL;
        return int(std::clamp(twips * scale / 100, 0LL, 31680LL * 20));
    }

    // A picture fixed on the page as a shape placed from the page's corner;
    // the page it stands on in a group of ours.
    void WriteShape(const FixedPicture& f)
    {
        out_ += "{\\shp{\\*\\shpinst\\shpleft" + Num(f.x) + "\\shptop" + Num(f.y) + "\\shpright"
                + Num(f.x + ShownTwips(f.picture, true)) + "\\shpbottom" + Num(f.y + ShownTwips(f.picture, false))
                + "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpz0";
        if (f.page >= 1) out_ += "{\\*\\lxpage" + Num(f.page) + "}";
        out_ += "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv ";
        WritePicture(f.picture);
        out_ += "}}}}";
    }

    void WriteStyleSheet()
    {
        if (doc_.styles.empty()) return;
        out_ += "{\\stylesheet";
        for (const Style& s : doc_.styles) {
            out_ += "{\\s" + Num(s.number);
            FormatWords(s.format);
            out_ += " ";
            Escape(QString(s.name).remove(u';'));   // ";" ends a name in the sheet
            out_ += ";}";
        }
        out_ += "}";
    }

    void WriteHeaderFooter()
    {
        const auto& areas = doc_.headerFooter;
        if (areas.empty()) return;
        out_ += "\\headery" + Num(doc_.headerDistance) + "\\footery" + Num(doc_.footerDistance);
        if (areas.count(HeaderFirst) || areas.count(FooterFirst)) out_ += "\\titlepg";
        out_ += "\r\n";
        static const std::pair<int, const char*> words[] = {
            {Header, "header"}, {HeaderFirst, "headerf"}, {Footer, "footer"}, {FooterFirst, "footerf"}};
        for (const auto& [area, word] : words) {
            const auto it = areas.find(area);
            if (it == areas.end()) continue;
            out_ += "{\\";
            out_ += word;
            out_ += " ";
            WriteBlocks(it->second);
            out_ += "}\r\n";
        }
    }

    // The font and colour tables hold what the runs use, in order of first use.
    void Collect()
    {
        bool bullets = false;
        auto runs = [&](const Paragraph& p) {
            bullets = bullets || (p.format.list.kind == ListFormat::Bullets && p.format.list.bullet == 0x2022);
            for (const Run& r : p.runs) {
                if (!r.format.font.isEmpty() && std::find(fonts_.begin(), fonts_.end(), r.format.font) == fonts_.end())
                    fonts_.push_back(r.format.font);
                for (const auto& c : {r.format.color, r.format.highlight})
                    if (c && std::find(colors_.begin(), colors_.end(), *c) == colors_.end()) colors_.push_back(*c);
            }
        };
        std::function<void(const Table&)> table = [&](const Table& t) {
            for (const Row& row : t.rows)
                for (const Cell& cell : row.cells) {
                    if (cell.shading && std::find(colors_.begin(), colors_.end(), *cell.shading) == colors_.end())
                        colors_.push_back(*cell.shading);
                    for (size_t i = 0; i < cell.paragraphs.size(); ++i) {
                        for (const Table& inner : cell.tables)
                            if (size_t(inner.before) == i) table(inner);
                        runs(cell.paragraphs[i]);
                    }
                }
        };
        auto blocks = [&](const std::vector<Block>& list) {
            for (const Block& b : list) {
                if (const auto* p = std::get_if<Paragraph>(&b)) runs(*p);
                else table(std::get<Table>(b));
            }
        };
        for (const Style& s : doc_.styles) runs(Paragraph{{}, {Run{Run::Text, {}, s.format, {}}}});
        blocks(doc_.blocks);
        for (const auto& area : doc_.headerFooter) blocks(area.second);
        // A run without a font name takes font 0, the document's default.
        if (fonts_.empty()) fonts_.push_back(QStringLiteral("Arial"));
        if (bullets) symbolFont_ = int(fonts_.size());
    }

    int FontIndex(const QString& name) const
    {
        if (name.isEmpty()) return 0;
        return int(std::find(fonts_.begin(), fonts_.end(), name) - fonts_.begin());
    }

    int ColorIndex(const Color& c) const
    {
        return 1 + int(std::find(colors_.begin(), colors_.end(), c) - colors_.begin());
    }

    static QByteArray Num(int v) { return QByteArray::number(v); }

    void WriteBorder(const char* side, const Border& b)
    {
        if (b.style == Border::None) return;
        out_ += side;
        out_ += b.style == Border::Double ? "\\brdrdb" : "\\brdrs";
        if (b.width > 0) out_ += "\\brdrw" + Num(b.width);
        if (b.space > 0) out_ += "\\brsp" + Num(b.space);
    }

    // level: 0 in the body, 1 in a table's cell, 2 in a cell of a table
    // inside a cell, and so on.
    void WriteParagraph(const Paragraph& p, int level, const char* end)
    {
        const ParagraphFormat& f = p.format;
        out_ += "\\pard";
        if (f.style) out_ += "\\s" + Num(f.style);
        WriteList(f.list);
        if (level > 0) out_ += "\\intbl";
        if (level > 1) out_ += "\\itap" + Num(level);
        switch (f.align) {
        case Align::Left: break;
        case Align::Center: out_ += "\\qc"; break;
        case Align::Right: out_ += "\\qr"; break;
        case Align::Justify: out_ += "\\qj"; break;
        }
        // A list's text stands its indent in from the bullet or number,
        // which hangs before it (\lxpnind tells our reader so).
        const bool list = f.list.kind != ListFormat::None;
        const int left = f.leftIndent + (list ? f.list.level * f.list.indent : 0);
        const int first = f.firstIndent - (list ? f.list.indent : 0);
        if (left) out_ += "\\li" + Num(left);
        if (f.rightIndent) out_ += "\\ri" + Num(f.rightIndent);
        if (first) out_ += "\\fi" + Num(first);
        if (f.spaceBefore) out_ += "\\sb" + Num(f.spaceBefore);
        if (f.spaceAfter) out_ += "\\sa" + Num(f.spaceAfter);
        if (f.lineSpacing) out_ += "\\sl" + Num(f.lineSpacing) + (f.lineMultiple ? "\\slmult1" : "\\slmult0");
        for (const TabStop& t : f.tabs) {
            switch (t.kind) {
            case TabStop::Left: break;
            case TabStop::Center: out_ += "\\tqc"; break;
            case TabStop::Right: out_ += "\\tqr"; break;
            case TabStop::Decimal: out_ += "\\tqdec"; break;
            case TabStop::Bar: break;
            }
            out_ += (t.kind == TabStop::Bar ? "\\tb" : "\\tx") + Num(t.position);
        }
        WriteBorder("\\brdrt", f.frame.top);
        WriteBorder("\\brdrl", f.frame.left);
        WriteBorder("\\brdrb", f.frame.bottom);
        WriteBorder("\\brdrr", f.frame.right);
        if (f.frameJoined) out_ += "\\lxframejoin";
        if (!out_.endsWith('}')) out_ += " ";   // a space after a group would be text
        for (const FixedPicture* fixed : anchoredHere_) WriteShape(*fixed);
        for (const Run& r : p.runs) WriteRun(r);
        out_ += end;
        out_ += "\r\n";
    }

    // Paragraph numbering; the level beyond the first goes in a word of
    // ours that other readers ignore.
    void WriteList(const ListFormat& l)
    {
        if (l.kind == ListFormat::None) return;
        out_ += "{\\*\\pn";
        if (l.kind == ListFormat::Bullets) {
            out_ += "\\pnlvlblt";
            if (l.bullet == 0x2022) out_ += "\\pnf" + Num(symbolFont_);
            out_ += "\\pnindent" + Num(l.indent) + "\\lxpnind";
            if (l.level > 1) out_ += "\\lxpnlvl" + Num(l.level);
            // "•" as the byte readers take for it; U+00B7, which that byte
            // would otherwise be in code page 1253, as \u.
            out_ += "{\\pntxtb ";
            if (l.bullet == 0x2022) out_ += "\\'b7";
            else if (l.bullet == 0xB7) out_ += "\\u183?";
            else Escape(QString(QChar(l.bullet)));
            out_ += "}}";
            return;
        }
        static const char* styles[] = {"\\pndec", "\\pnucltr", "\\pnlcltr", "\\pnucrm", "\\pnlcrm"};
        out_ += "\\pnlvlbody";
        out_ += styles[std::clamp(l.style, 3, 7) - 3];
        out_ += "\\pnstart" + Num(l.start) + "\\pnindent" + Num(l.indent) + "\\lxpnind";
        if (l.level > 1) out_ += "\\lxpnlvl" + Num(l.level);
        out_ += "{\\pntxta .}}";
    }

    void FormatWords(const CharFormat& f)
    {
        out_ += "\\f" + Num(FontIndex(f.font)) + "\\fs" + Num(f.halfPoints);
        if (f.bold) out_ += "\\b";
        if (f.italic) out_ += "\\i";
        if (f.underline) out_ += "\\ul";
        if (f.strike) out_ += "\\strike";
        if (f.color) out_ += "\\cf" + Num(ColorIndex(*f.color));
        if (f.highlight) out_ += "\\highlight" + Num(ColorIndex(*f.highlight));
    }

    void WriteRun(const Run& r)
    {
        if (r.kind == Run::PageNumber) {
            // A field: other readers show its result, ours keeps the field.
            out_ += "{";
            FormatWords(r.format);
            out_ += "{\\field{\\*\\fldinst PAGE }{\\fldrslt ";
            Escape(r.text);
            out_ += "}}}";
            return;
        }
        out_ += "{";
        FormatWords(r.format);
        switch (r.kind) {
        case Run::Text: out_ += " "; Escape(r.text); break;
        case Run::Tab: out_ += "\\tab"; break;
        case Run::LineBreak: out_ += "\\line"; break;
        case Run::PageBreak: out_ += "\\page"; break;
        case Run::Image: WritePicture(*r.picture); break;
        case Run::PageNumber: break;
        }
        out_ += "}";
    }

    void WritePicture(const Picture& p)
    {
        out_ += "{\\pict";
        switch (p.kind) {
        case PictureKind::Png: out_ += "\\pngblip"; break;
        case PictureKind::Jpeg: out_ += "\\jpegblip"; break;
        case PictureKind::Dib: out_ += "\\dibitmap0"; break;
        case PictureKind::Wmf: out_ += "\\wmetafile" + Num(p.mapMode); break;
        case PictureKind::Emf: out_ += "\\emfblip"; break;
        }
        if (p.scaleX != 100) out_ += "\\picscalex" + Num(p.scaleX);
        if (p.scaleY != 100) out_ += "\\picscaley" + Num(p.scaleY);
        out_ += "\\picw" + Num(p.width) + "\\pich" + Num(p.height);
        if (p.goalWidth) out_ += "\\picwgoal" + Num(p.goalWidth);
        if (p.goalHeight) out_ += "\\pichgoal" + Num(p.goalHeight);
        if (p.distLeft || p.distTop || p.distRight || p.distBottom)
            out_ += "{\\*\\lxpicdist\\lxdl" + Num(p.distLeft) + "\\lxdt" + Num(p.distTop) + "\\lxdr"
                    + Num(p.distRight) + "\\lxdb" + Num(p.distBottom) + "}";
        out_ += "\r\n";
        // 64 bytes to a line keeps the file readable for people and tools.
        for (qsizetype at = 0; at < p.data.size(); at += 64) {
            out_ += p.data.mid(at, 64).toHex();
            out_ += "\r\n";
        }
        out_ += "}";
    }

    // A table at level 1 is one of the body; deeper ones stand in a cell
    // (\itap), their rows ended by \nestcell and \nestrow with the row's
    // definition in \nesttableprops, and a paragraph for readers without
    // nesting in \nonesttables.
    void WriteTable(const Table& t, int level)
    {
        const bool nested = level > 1;
        for (const Row& row : t.rows) {
            QByteArray definition = "\\trowd\\trgaph" + Num(row.gap) + "\\trleft" + Num(row.left);
            std::swap(out_, definition);
            for (const Cell& c : row.cells) {
                WriteBorder("\\clbrdrt", c.borders.top);
                WriteBorder("\\clbrdrl", c.borders.left);
                WriteBorder("\\clbrdrb", c.borders.bottom);
                WriteBorder("\\clbrdrr", c.borders.right);
                if (c.shading) out_ += "\\clcbpat" + Num(ColorIndex(*c.shading));
                out_ += "\\cellx" + Num(c.rightEdge);
            }
            std::swap(out_, definition);
            if (!nested) out_ += definition + "\r\n";
            const char* cellEnd = nested ? "\\nestcell" : "\\cell";
            for (const Cell& c : row.cells) {
                if (c.paragraphs.empty()) {
                    WriteParagraph(Paragraph{}, level, cellEnd);
                    continue;
                }
                for (size_t i = 0; i < c.paragraphs.size(); ++i) {
                    for (const Table& inner : c.tables) {
                        if (size_t(inner.before) != i) continue;
                        if (level < kMaxTableLevel) WriteTable(inner, level + 1);
                        else WriteTableAsParagraphs(inner, level);
                    }
                    WriteParagraph(c.paragraphs[i], level, i + 1 == c.paragraphs.size() ? cellEnd : "\\par");
                }
            }
            if (nested) out_ += "{\\*\\nesttableprops" + definition + "\\nestrow}{\\nonesttables\\par}\r\n";
            else out_ += "\\row\r\n";
        }
    }

    // A table nested deeper than RTF's levels (a page read from HTML nests
    // as deep as it likes) cannot stand in its cell: its texts become
    // paragraphs of the deepest cell, in their order, as the reader reads
    // deeper levels into the deepest, rather than being left out.
    void WriteTableAsParagraphs(const Table& t, int level)
    {
        for (const Row& row : t.rows)
            for (const Cell& c : row.cells)
                for (size_t i = 0; i < c.paragraphs.size(); ++i) {
                    for (const Table& inner : c.tables)
                        if (size_t(inner.before) == i) WriteTableAsParagraphs(inner, level);
                    WriteParagraph(c.paragraphs[i], level, "\\par");
                }
    }

    void Escape(const QString& s)
    {
        for (QChar ch : s) {
            const char16_t c = ch.unicode();
            switch (c) {
            case u'\\': out_ += "\\\\"; continue;
            case u'{': out_ += "\\{"; continue;
            case u'}': out_ += "\\}"; continue;
            default: break;
            }
            if (c < 0x20) continue;           // tabs and breaks are runs, not text
            if (c < 0x7F) {
                out_ += char(c);
                continue;
            }
            const int b = detail::ByteOf1253(c);
            if (b >= 0) {
                out_ += "\\'";
                out_ += QByteArray::number(b, 16).rightJustified(2, '0');
            } else {
                // \u takes a signed 16-bit number; a character beyond the
                // first plane goes as its two surrogates.
                out_ += "\\u" + Num(c >= 0x8000 ? int(c) - 65536 : int(c)) + "?";
            }
        }
    }

    const Document& doc_;
    QByteArray out_;
    std::vector<QString> fonts_;
    int symbolFont_ = -1;                  // the font of bullets, after the runs' fonts
    std::vector<Color> colors_;
    std::vector<const FixedPicture*> anchoredHere_;   // the fixed pictures of the paragraph being written
};

} // namespace

QByteArray WriteRtf(const Document& document)
{
    return DocumentWriter(document).Write();
}

void SaveRtfFile(const QString& path, const Document& document)
{
    const QByteArray bytes = WriteRtf(document);
    if (const int err = win32::SaveBytes(path, bytes))
        throw rt::Error(75, QStringLiteral("Cannot write the RTF file \"%1\": %2").arg(path, win32::SaveErrorText(err)));
}

} // namespace rtf
