#include "platform/rtf/HtmlWriter.h"

#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <map>

namespace rtf {

namespace {

QString Escape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default:
            // Control characters have no place in HTML or XML text.
            if (c.unicode() >= 0x20 || c == u'\n') out += c;
        }
    }
    return out;
}

// A file beside the page as a reference relative to it: a "#" or "?" in the
// name would end the path, a colon before any slash would make it a scheme
// and a "%" would begin an escape, so the browser (and our reader) would look
// for another file.
QString FileReference(const QString& name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name, "!$&'()*+,;=@"));
}

QString Pt(int twips) { return QString::number(twips / 20.0, 'g', 6) + QLatin1String("pt"); }

QString Hex(const Color& c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red, 2, 16, QLatin1Char('0'))
        .arg(c.green, 2, 16, QLatin1Char('0'))
        .arg(c.blue, 2, 16, QLatin1Char('0'));
}

// A text of the document (a font's name, a bullet) as the inside of a CSS
// string: in the rules of a <style> element a "<" could end the element
// (and open a script) and a "&" or "<" breaks an XHTML page, so those, ">"
// and the backslash go as CSS escapes, which read back as the same
// characters; quotes are left out.
QString CssString(const QString& name)
{
    QString out;
    for (QChar c : name) {
        switch (c.unicode()) {
        case '\'': case '"': break;
        case '\\': out += QLatin1String("\\5C "); break;
        case '<': out += QLatin1String("\\3C "); break;
        case '>': out += QLatin1String("\\3E "); break;
        case '&': out += QLatin1String("\\26 "); break;
        default: out += c;
        }
    }
    return out;
}

QString CharStyle(const CharFormat& f)
{
    QStringList s;
    if (!f.font.isEmpty()) s << QStringLiteral("font-family: '%1'").arg(CssString(f.font));
    s << QStringLiteral("font-size: %1pt").arg(f.halfPoints / 2.0);
    if (f.bold) s << QStringLiteral("font-weight: bold");
    if (f.italic) s << QStringLiteral("font-style: italic");
    if (f.underline || f.strike)
        s << QStringLiteral("text-decoration:%1%2").arg(f.underline ? QStringLiteral(" underline") : QString(),
                                                        f.strike ? QStringLiteral(" line-through") : QString());
    if (f.color) s << QStringLiteral("color: ") + Hex(*f.color);
    if (f.highlight) s << QStringLiteral("background-color: ") + Hex(*f.highlight);
    return s.join(QLatin1String("; "));
}

QString BorderStyle(const char* side, const Border& b)
{
    if (b.style == Border::None) return QString();
    const QString width = b.width > 0 ? Pt(b.width) : QStringLiteral("1px");
    return QStringLiteral("border-%1: %2 %3 black; padding-%1: %4")
        .arg(QLatin1String(side), width, b.style == Border::Double ? QStringLiteral("double") : QStringLiteral("solid"),
             Pt(b.space));
}

QString ParagraphStyle(const ParagraphFormat& f)
{
    QStringList s;
    static const char* const aligns[] = {"left", "center", "right", "justify"};
    s << QStringLiteral("text-align: %1").arg(QLatin1String(aligns[int(f.align)]));
    s << QStringLiteral("white-space: pre-wrap");   // spaces and tabs as typed
    s << QStringLiteral("margin: %1 %2 %3 %4").arg(Pt(f.spaceBefore), Pt(f.rightIndent), Pt(f.spaceAfter),
                                                    Pt(f.list.kind == ListFormat::None ? f.leftIndent : 0));
    if (f.firstIndent != 0) s << QStringLiteral("text-indent: ") + Pt(f.firstIndent);
    if (f.lineSpacing > 0 && f.lineMultiple) s << QStringLiteral("line-height: %1").arg(f.lineSpacing / 240.0);
    else if (f.lineSpacing != 0) s << QStringLiteral("line-height: ") + Pt(f.lineSpacing < 0 ? -f.lineSpacing : f.lineSpacing);
    const std::pair<const char*, const Border*> sides[] = {
        {"left", &f.frame.left}, {"top", &f.frame.top}, {"right", &f.frame.right}, {"bottom", &f.frame.bottom}};
    for (auto [side, b] : sides)
        if (const QString bs = BorderStyle(side, *b); !bs.isEmpty()) s << bs;
    return s.join(QLatin1String("; "));
}

// The marker of a list: the bullet chosen (the usual three by name, any
// other as the character itself) or the number form.
QString ListStyle(const ListFormat& l)
{
    if (l.kind == ListFormat::Numbers) {
        static const char* const forms[] = {"decimal", "upper-alpha", "lower-alpha", "upper-roman", "lower-roman"};
        return QStringLiteral("list-style-type: %1").arg(QLatin1String(forms[std::clamp(l.style, 3, 7) - 3]));
    }
    switch (l.bullet) {
    case 0x2022: case 0x00B7: return QStringLiteral("list-style-type: disc");
    case 0x25CB: case 0x25E6: case u'o': return QStringLiteral("list-style-type: circle");
    case 0x25A0: case 0x25AA: return QStringLiteral("list-style-type: square");
    default: break;
    }
    const QString bullet = CssString(QString(QChar(l.bullet)));
    if (bullet.isEmpty() || l.bullet < 0x20) return QStringLiteral("list-style-type: disc");
    return QStringLiteral("list-style-type: \"%1 \"").arg(bullet);
}

// Paragraphs in a row of one list: of one kind, marker and first number.
bool SameList(const ListFormat& a, const ListFormat& b)
{
    if (a.kind != b.kind) return false;
    if (a.kind == ListFormat::Bullets) return a.bullet == b.bullet;
    return a.kind == ListFormat::None || (a.style == b.style && a.start == b.start);
}

class Writer {
public:
    explicit Writer(const HtmlOptions& o) : o_(o) {}

    HtmlOutput Write(const Document& d)
    {
        // A picture placed on the page has no page to stand on in HTML: it
        // goes with its paragraph, at the paragraph's start, so that the
        // page saved keeps it. One without a paragraph gets one at the end.
        documentBlocks_ = &d.blocks;
        std::vector<const Picture*> unanchored;
        for (const FixedPicture& f : d.fixedPictures) {
            const bool anchored = f.anchor >= 0 && size_t(f.anchor) < d.blocks.size()
                                  && std::holds_alternative<Paragraph>(d.blocks[size_t(f.anchor)]);
            if (anchored) placed_[size_t(f.anchor)].push_back(&f.picture);
            else unanchored.push_back(&f.picture);
        }
        QString body;
        WriteBlocks(body, d.blocks);
        if (!unanchored.empty()) {
            body += QLatin1String("<p>");
            for (const Picture* picture : unanchored) WritePicture(body, *picture);
            body += QLatin1String("</p>");
        }
        HtmlOutput out;
        out.css = Css().toUtf8();
        QString head;
        const QString end = o_.xhtml ? QStringLiteral(" />") : QStringLiteral(">");
        if (o_.xhtml) {
            head += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                                  "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
                                  "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"");
            head += end + QLatin1Char('\n');
        } else {
            head += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
        }
        head += QStringLiteral("<title>%1</title>\n").arg(Escape(o_.title));
        if (o_.stylesheet == StylesheetMode::Element)
            head += QStringLiteral("<style type=\"text/css\">\n%1</style>\n").arg(Css());
        else if (o_.stylesheet == StylesheetMode::FileKept || o_.stylesheet == StylesheetMode::File)
            head += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"").arg(Escape(FileReference(o_.stylesheetHref)))
                    + end + QLatin1Char('\n');
        // Nothing after the end: a reader would take a line break there for a space.
        out.page = (head + QLatin1String("</head>\n<body>\n") + body + QLatin1String("</body></html>")).toUtf8();
        out.pictureFiles = std::move(files_);
        return out;
    }

    // The rules of the classes used, in the order they were first used.
    QString Css() const
    {
        QString css;
        for (const auto& [name, style] : order_) css += QStringLiteral(".%1 { %2; }\n").arg(name, style);
        return css;
    }

private:
    // The attribute that gives an element its style: style="..." or a class.
    QString Styled(char prefix, const QString& style)
    {
        if (style.isEmpty()) return QString();
        if (o_.stylesheet == StylesheetMode::Attributes)
            return QStringLiteral(" style=\"%1\"").arg(Escape(style));
        auto it = classes_.find(style);
        if (it == classes_.end()) {
            const QString name = QStringLiteral("%1%2").arg(QLatin1Char(prefix)).arg(classes_.size() + 1);
            it = classes_.emplace(style, name).first;
            order_.emplace_back(name, style);
        }
        return QStringLiteral(" class=\"%1\"").arg(it->second);
    }

    void WriteBlocks(QString& out, const std::vector<Block>& blocks)
    {
        ListFormat openList;
        const auto closeList = [&] {
            if (openList.kind == ListFormat::Bullets) out += QLatin1String("</ul>\n");
            else if (openList.kind == ListFormat::Numbers) out += QLatin1String("</ol>\n");
            openList = ListFormat();
        };
        for (size_t i = 0; i < blocks.size(); ++i) {
            const Block& b = blocks[i];
            if (const auto* t = std::get_if<Table>(&b)) {
                closeList();
                WriteTable(out, *t);
                continue;
            }
            const Paragraph& p = std::get<Paragraph>(b);
            const ListFormat& list = p.format.list;
            const int kind = list.kind;
            if (!SameList(list, openList)) {
                closeList();
                if (kind == ListFormat::Bullets) out += QLatin1String("<ul") + Styled('l', ListStyle(list)) + QLatin1String(">\n");
                else if (kind == ListFormat::Numbers)
                    out += QStringLiteral("<ol start=\"%1\"").arg(list.start) + Styled('l', ListStyle(list)) + QLatin1String(">\n");
                openList = list;
            }
            const QString tag = kind == ListFormat::None ? QStringLiteral("p") : QStringLiteral("li");
            out += QLatin1Char('<') + tag + Styled('p', ParagraphStyle(p.format)) + QLatin1Char('>');
            if (&blocks == documentBlocks_)
                if (const auto it = placed_.find(i); it != placed_.end())
                    for (const Picture* picture : it->second) WritePicture(out, *picture);
            WriteRuns(out, p.runs);
            // No line break after the paragraph: a reader keeping spaces
            // as typed would take it for text.
            out += QLatin1String("</") + tag + QLatin1Char('>');
        }
        closeList();
    }

    void WriteTable(QString& out, const Table& t)
    {
        out += QLatin1String("<table") + Styled('t', QStringLiteral("border-collapse: collapse")) + QLatin1String(">\n");
        for (const Row& r : t.rows) {
            out += QLatin1String("<tr>\n");
            int left = r.left;
            for (const Cell& c : r.cells) {
                QStringList s;
                s << QStringLiteral("width: ") + Pt(std::max(c.rightEdge - left, 0));
                s << QStringLiteral("vertical-align: top");
                const std::pair<const char*, const Border*> sides[] = {{"left", &c.borders.left},
                                                                       {"top", &c.borders.top},
                                                                       {"right", &c.borders.right},
                                                                       {"bottom", &c.borders.bottom}};
                for (auto [side, b] : sides)
                    if (const QString bs = BorderStyle(side, *b); !bs.isEmpty()) s << bs;
                if (c.shading) s << QStringLiteral("background-color: ") + Hex(*c.shading);
                left = c.rightEdge;
                out += QLatin1String("<td") + Styled('c', s.join(QLatin1String("; "))) + QLatin1Char('>');
                // The cell's paragraphs, and its tables each before its paragraph.
                std::vector<Block> inner;
                for (size_t i = 0; i < c.paragraphs.size(); ++i) {
                    for (const Table& nested : c.tables)
                        if (size_t(nested.before) == i) inner.emplace_back(nested);
                    inner.emplace_back(c.paragraphs[i]);
                }
                WriteBlocks(out, inner);
                out += QLatin1String("</td>\n");
            }
            out += QLatin1String("</tr>\n");
        }
        out += QLatin1String("</table>\n");
    }

    void WriteRuns(QString& out, const std::vector<Run>& runs)
    {
        const QString br = o_.xhtml ? QStringLiteral("<br />") : QStringLiteral("<br>");
        for (const Run& r : runs) {
            switch (r.kind) {
            case Run::Text: case Run::PageNumber:
                out += QLatin1String("<span") + Styled('s', CharStyle(r.format)) + QLatin1Char('>') + Escape(r.text)
                       + QLatin1String("</span>");
                break;
            case Run::Tab:
                out += QLatin1String("<span") + Styled('s', CharStyle(r.format)) + QLatin1String(">\t</span>");
                break;
            case Run::LineBreak: out += br; break;
            case Run::PageBreak:
                out += o_.xhtml ? QStringLiteral("<br style=\"page-break-before: always\" />")
                                : QStringLiteral("<br style=\"page-break-before: always\">");
                break;
            case Run::Image: WritePicture(out, *r.picture); break;
            }
        }
    }

    void WritePicture(QString& out, const Picture& p)
    {
        if (!o_.picture) return;
        const HtmlPicture pic = o_.picture(p);
        if (pic.data.isEmpty()) return;
        QString src;
        if (o_.picturesInside) {
            src = QStringLiteral("data:%1;base64,%2").arg(pic.mimeType, QString::fromLatin1(pic.data.toBase64()));
        } else {
            const QString file = QStringLiteral("%1_%2.%3").arg(o_.pictureBaseName).arg(files_.size() + 1).arg(pic.extension);
            files_.emplace_back(file, pic.data);
            src = FileReference(file);
        }
        QString size;
        if (p.goalWidth > 0 && p.goalHeight > 0)
            size = QStringLiteral(" width=\"%1\" height=\"%2\"")
                       .arg(std::max(1, p.goalWidth * p.scaleX / 100 / 15))
                       .arg(std::max(1, p.goalHeight * p.scaleY / 100 / 15));
        out += QStringLiteral("<img src=\"%1\" alt=\"\"%2").arg(Escape(src), size)
               + (o_.xhtml ? QStringLiteral(" />") : QStringLiteral(">"));
    }

    const HtmlOptions& o_;
    std::map<QString, QString> classes_;               // style -> class name
    std::vector<std::pair<QString, QString>> order_;   // class name, style
    std::vector<std::pair<QString, QByteArray>> files_;
    const std::vector<Block>* documentBlocks_ = nullptr;
    std::map<size_t, std::vector<const Picture*>> placed_;   // the placed pictures by their paragraph
};

} // namespace

HtmlOutput WriteHtml(const Document& document, const HtmlOptions& options)
{
    return Writer(options).Write(document);
}

} // namespace rtf
