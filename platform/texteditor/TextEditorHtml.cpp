// The text control's HTML formats: 4 HTML and 10 XHTML written by our own
// writer with the stylesheet and picture settings, 11 the stylesheet's
// rules alone; 4 and 10 read through QTextDocument's HTML, pictures taken
// only from files under the page's own folder.
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/TextModel.h"
#include "platform/rtf/HtmlWriter.h"
#include "platform/runtime/Runtime.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace forms {

namespace {

// An HTML page whose pictures come only from files under its folder: no
// network, no absolute paths, nothing above the folder.
class LocalHtmlDocument : public QTextDocument {
public:
    explicit LocalHtmlDocument(const QString& folder) : folder_(QDir(folder).canonicalPath()) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource) return QVariant();
        if (name.scheme() == QLatin1String("data")) {
            // A picture carried inside the page.
            const QString text = name.toString(QUrl::FullyEncoded);
            const qsizetype comma = text.indexOf(u',');
            if (comma < 0 || !text.left(comma).endsWith(QLatin1String(";base64"))) return QVariant();
            const QImage image = QImage::fromData(QByteArray::fromBase64(text.mid(comma + 1).toLatin1()));
            return image.isNull() ? QVariant() : QVariant(image);
        }
        if (folder_.isEmpty()) return QVariant();
        if (!name.scheme().isEmpty() && name.scheme() != QLatin1String("file")) return QVariant();
        const QString path = name.scheme().isEmpty() ? name.path() : name.toLocalFile();
        if (path.isEmpty() || QDir::isAbsolutePath(path)) return QVariant();
        const QString file = QFileInfo(QDir(folder_).filePath(path)).canonicalFilePath();
        if (file.isEmpty() || !file.startsWith(folder_ + QLatin1Char('/'))) return QVariant();
        QImage image;
        if (!image.load(file)) return QVariant();
        return image;
    }

private:
    QString folder_;
};

// QTextDocument's HTML reads "text-align: justify" from no stylesheet,
// only from the align attribute: the elements justified by their style
// attribute or by a class of the page's <style> get that attribute too.
QString WithJustifyAttributes(const QString& html)
{
    static const QRegularExpression justified(QStringLiteral("text-align\\s*:\\s*justify"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(justified)) return html;
    QSet<QString> classes;
    static const QRegularExpression rule(QStringLiteral("\\.([A-Za-z_][\\w-]*)\\s*\\{([^}]*)\\}"));
    for (auto it = rule.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).contains(justified)) classes.insert(m.captured(1));
    }
    static const QRegularExpression tag(QStringLiteral("<(p|li|div|h[1-6]|td|th)\\b([^>]*)>"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression style(QStringLiteral("\\bstyle\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression cls(QStringLiteral("\\bclass\\s*=\\s*\"([^\"]*)\""));
    QString out;
    qsizetype done = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString attributes = m.captured(2);
        const QRegularExpressionMatch st = style.match(attributes);
        const QRegularExpressionMatch cl = cls.match(attributes);
        bool justify = st.hasMatch() && st.captured(1).contains(justified);
        if (!justify && cl.hasMatch())
            for (const QString& c : cl.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                justify = justify || classes.contains(c);
        if (!justify) continue;
        out += QStringView(html).mid(done, m.capturedEnd(1) - done);
        out += QLatin1String(" align=\"justify\"");
        done = m.capturedEnd(1);
    }
    out += QStringView(html).mid(done);
    return out;
}

// QTextDocument's HTML takes the lengths of margins, indents and cell lines
// in pixels only and drops them in points, the unit our pages are written
// in: those become the pixels of the same length (a pixel being 15 twips,
// 3/4 point).
QString WithPixelIndents(const QString& html)
{
    static const QRegularExpression declaration(
        QStringLiteral("\\b(margin(?:-top|-right|-bottom|-left)?|text-indent|border(?:-top|-right|-bottom|-left)?)"
                       "(\\s*:\\s*)([^;\"}]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression points(QStringLiteral("(-?\\d+(?:\\.\\d+)?)pt\\b"));
    QString out;
    qsizetype done = 0;
    for (auto it = declaration.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString value = m.captured(3);
        if (!value.contains(points)) continue;
        QString pixels;
        qsizetype from = 0;
        for (auto p = points.globalMatch(value); p.hasNext();) {
            const QRegularExpressionMatch length = p.next();
            pixels += QStringView(value).mid(from, length.capturedStart() - from);
            pixels += QString::number(length.captured(1).toDouble() * 20.0 / kTwipsPerUnit, 'g', 8) + QLatin1String("px");
            from = length.capturedEnd();
        }
        pixels += QStringView(value).mid(from);
        out += QStringView(html).mid(done, m.capturedStart(3) - done);
        out += pixels;
        done = m.capturedEnd(3);
    }
    out += QStringView(html).mid(done);
    return out;
}

// QTextDocument's HTML takes a column's width from its cells' width
// attribute only, not from their style: a cell whose style (or class rule)
// gives its width in points gets the attribute with the same length in
// pixels, so the columns open as wide as they were written.
QString WithCellWidthAttributes(const QString& html)
{
    static const QRegularExpression width(QStringLiteral("(?<![\\w-])width\\s*:\\s*(\\d+(?:\\.\\d+)?)pt\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(width)) return html;
    QHash<QString, double> classes;
    static const QRegularExpression rule(QStringLiteral("\\.([A-Za-z_][\\w-]*)\\s*\\{([^}]*)\\}"));
    for (auto it = rule.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QRegularExpressionMatch w = width.match(m.captured(2));
        if (w.hasMatch()) classes.insert(m.captured(1), w.captured(1).toDouble());
    }
    static const QRegularExpression tag(QStringLiteral("<(td|th)\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression style(QStringLiteral("\\bstyle\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression cls(QStringLiteral("\\bclass\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression given(QStringLiteral("\\bwidth\\s*="), QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype done = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString attributes = m.captured(2);
        if (attributes.contains(given)) continue;
        double points = -1;
        if (const QRegularExpressionMatch st = style.match(attributes); st.hasMatch())
            if (const QRegularExpressionMatch w = width.match(st.captured(1)); w.hasMatch()) points = w.captured(1).toDouble();
        if (points < 0)
            if (const QRegularExpressionMatch cl = cls.match(attributes); cl.hasMatch())
                for (const QString& c : cl.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    points = classes.value(c, points);
        if (points < 0) continue;
        out += QStringView(html).mid(done, m.capturedEnd(1) - done);
        out += QStringLiteral(" width=\"%1\"").arg(QString::number(points * 20.0 / kTwipsPerUnit, 'g', 8));
        done = m.capturedEnd(1);
    }
    out += QStringView(html).mid(done);
    return out;
}

rtf::Picture PngPicture(const QImage& image)
{
    rtf::Picture p;
    QBuffer buffer(&p.data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    p.width = image.width();
    p.height = image.height();
    p.goalWidth = image.width() * 15;
    p.goalHeight = image.height() * 15;
    return p;
}

// A browser shows an empty paragraph as nothing, so a blank line of the
// document is written with a line break in it; reading takes it out again.
void BreakBlankLines(std::vector<rtf::Block>& blocks);

void BreakBlankLine(rtf::Paragraph& p)
{
    for (const rtf::Run& r : p.runs)
        if (r.kind != rtf::Run::Text || !r.text.isEmpty()) return;
    p.runs.push_back(rtf::Run{rtf::Run::LineBreak, {}, p.runs.empty() ? rtf::CharFormat{} : p.runs.front().format, {}});
}

void BreakBlankLines(rtf::Table& t)
{
    for (rtf::Row& r : t.rows)
        for (rtf::Cell& c : r.cells) {
            for (rtf::Paragraph& p : c.paragraphs) BreakBlankLine(p);
            for (rtf::Table& inner : c.tables) BreakBlankLines(inner);
        }
}

void BreakBlankLines(std::vector<rtf::Block>& blocks)
{
    for (rtf::Block& b : blocks) {
        if (auto* p = std::get_if<rtf::Paragraph>(&b)) BreakBlankLine(*p);
        else BreakBlankLines(std::get<rtf::Table>(b));
    }
}

// The paragraphs that hold nothing but one line break: blank lines.
void UnbreakBlankLines(QTextDocument& page)
{
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next())
        if (b.text() == QString(QChar::LineSeparator)) {
            QTextCursor c(b);
            c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
}

// QTextDocument's HTML puts an empty block of its own after every table,
// before the paragraph that follows it in the page, and one before a table
// that opens the page or a cell: those blocks are the spacers the editor
// keeps around a table, not blank lines of the text (blank lines of ours
// hold a line break until UnbreakBlankLines).
void MarkSpacersAroundTables(QTextFrame* frame)
{
    const auto mark = [](const QTextBlock& b) {
        QTextBlockFormat spacer;
        spacer.setProperty(kFillerBlock, true);
        QTextCursor(b).mergeBlockFormat(spacer);
    };
    bool afterTable = false;
    QTextBlock opening;                       // an empty first block, while nothing else came
    bool first = true;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* inner = it.currentFrame()) {
            MarkSpacersAroundTables(inner);
            afterTable = qobject_cast<QTextTable*>(inner) != nullptr;
            if (afterTable && opening.isValid()) mark(opening);
            opening = QTextBlock();
            first = false;
            continue;
        }
        const QTextBlock b = it.currentBlock();
        const bool empty = b.isValid() && b.length() == 1;
        if (afterTable && empty) mark(b);
        opening = first && empty ? b : QTextBlock();
        afterTable = false;
        first = false;
    }
}

// QTextDocument's HTML reads the page breaks our pages are written with
// (a line break styled "page-break-before: always") as plain line breaks:
// each becomes a private character, turned into the page break once the
// page is read (not in a page that holds that character itself).
constexpr char16_t kPageBreakMark = 0xE000;

bool HoldsPageBreakMark(const QString& html)
{
    return html.contains(QChar(kPageBreakMark)) || html.contains(QLatin1String("&#xE000;"), Qt::CaseInsensitive)
        || html.contains(QLatin1String("&#57344;"));
}

QString WithPageBreakMarks(const QString& html)
{
    if (HoldsPageBreakMark(html)) return html;
    static const QRegularExpression breaks(
        QStringLiteral("<br\\s+style\\s*=\\s*\"\\s*page-break-before\\s*:\\s*always\\s*;?\\s*\"\\s*/?>"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    out.replace(breaks, QStringLiteral("&#xE000;"));
    return out;
}

void PageBreaksFromMarks(QTextDocument& page)
{
    for (QTextCursor c(&page); !(c = page.find(QString(QChar(kPageBreakMark)), c)).isNull();)
        c.insertText(QStringLiteral("\f"));
}

// The page's text: a byte order mark decides, else UTF-8 when the bytes are
// UTF-8, else the Windows Greek page that Greek pages of older editors are
// written in (as plain text files are read), so their letters survive.
QString HtmlPageText(const QByteArray& bytes)
{
    if (const auto bom = QStringConverter::encodingForData(bytes)) return QStringDecoder(*bom)(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return rt::FromAnsi(bytes, 1253);
}

} // namespace

rtf::Document TextEditor::HtmlDocument(const QByteArray& bytes, const QString& folder, const rtf::CharFormat& font)
{
    LocalHtmlDocument page(folder);
    const QString html = HtmlPageText(bytes);
    page.setHtml(WithPageBreakMarks(WithPixelIndents(WithCellWidthAttributes(WithJustifyAttributes(html)))));
    if (!HoldsPageBreakMark(html)) PageBreaksFromMarks(page);
    MarkSpacersAroundTables(page.rootFrame());
    UnbreakBlankLines(page);
    // The pictures the page shows become pictures of the model.
    TextModel model(font);
    std::vector<std::pair<int, QTextImageFormat>> images;
    for (QTextBlock b = page.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    images.emplace_back(it.fragment().position() + i, it.fragment().charFormat().toImageFormat());
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        QTextCursor c(&page);
        c.setPosition(it->first);
        c.setPosition(it->first + 1, QTextCursor::KeepAnchor);
        const QVariant resource = page.resource(QTextDocument::ImageResource, QUrl(it->second.name()));
        QImage image = resource.value<QImage>();
        c.removeSelectedText();
        if (image.isNull()) continue;             // not found, or not allowed: left out
        QTextCharFormat plain = it->second;
        for (int property : {int(QTextFormat::ObjectType), int(QTextFormat::ImageName), int(QTextFormat::ImageWidth),
                             int(QTextFormat::ImageHeight)})
            plain.clearProperty(property);
        model.InsertPicture(c, PngPicture(image), plain);
    }
    return model.ModelOf(&page);
}

void TextEditor::SaveHtml(const QString& path, int format, const rtf::Document& d) const
{
    const QFileInfo target(path);
    const int mode = LoadSaveAttribute(9).toInt();
    rtf::HtmlOptions o;
    o.xhtml = format == 10;
    o.title = target.completeBaseName();
    o.stylesheet = format == 11 ? rtf::StylesheetMode::Element
                                : rtf::StylesheetMode(std::clamp(mode, 0, 3));
    // The stylesheet lies beside the page: of the name given only its last
    // part counts.
    QString css = QFileInfo(LoadSaveAttribute(8).toString()).fileName();
    if (css.isEmpty()) css = target.completeBaseName() + QLatin1String(".css");
    o.stylesheetHref = css;
    o.picturesInside = ImageSaveMode() != 0;
    o.pictureBaseName = target.completeBaseName();
    const int kind = ImageExportFormat();
    const int quality = ImageJpegQuality() > 0 ? std::min(ImageJpegQuality(), 100) : 75;
    const int maxDpi = ImageMaxResolution();
    o.picture = [&](const rtf::Picture& p) {
        const int goalW = p.goalWidth * p.scaleX / 100, goalH = p.goalHeight * p.scaleY / 100;
        QImage image = PictureImage(p, goalW, goalH);
        if (image.isNull()) return rtf::HtmlPicture{};
        if (maxDpi > 0 && goalW > 0 && goalH > 0) {
            const int w = std::max(1, goalW * maxDpi / 1440), h = std::max(1, goalH * maxDpi / 1440);
            if (image.width() > w || image.height() > h)
                image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        rtf::HtmlPicture out;
        QBuffer buffer(&out.data);
        buffer.open(QIODevice::WriteOnly);
        if (kind == 2) {
            image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", quality);
            out.mimeType = QStringLiteral("image/jpeg");
            out.extension = QStringLiteral("jpg");
        } else if (kind == 3) {
            image.save(&buffer, "BMP");
            out.mimeType = QStringLiteral("image/bmp");
            out.extension = QStringLiteral("bmp");
        } else {
            image.save(&buffer, "PNG");
            out.mimeType = QStringLiteral("image/png");
            out.extension = QStringLiteral("png");
        }
        return out;
    };
    rtf::Document written = d;
    BreakBlankLines(written.blocks);
    const rtf::HtmlOutput out = rtf::WriteHtml(written, o);
    if (format == 11) {
        WriteWhole(path, out.css);
        return;
    }
    const QDir folder = target.absoluteDir();
    if (o.stylesheet == rtf::StylesheetMode::File
        || (o.stylesheet == rtf::StylesheetMode::FileKept && !QFileInfo::exists(folder.filePath(css))))
        WriteWhole(folder.filePath(css), out.css);
    for (const auto& [name, bytes] : out.pictureFiles) WriteWhole(folder.filePath(name), bytes);
    WriteWhole(path, out.page);
}

} // namespace forms
