#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfInternal.h"
#include "platform/runtime/Runtime.h"

#include <map>
#include <mutex>

namespace rtf {

namespace detail {

const std::array<char16_t, 128>& HighHalf(int codePage)
{
    static std::mutex mutex;
    static std::map<int, std::array<char16_t, 128>> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = tables.find(codePage);
    if (it != tables.end()) return it->second;
    std::array<char16_t, 128> table{};
    QByteArray bytes(128, '\0');
    for (int i = 0; i < 128; ++i) bytes[i] = char(0x80 + i);
    const QString all = rt::FromAnsi(bytes, codePage);
    for (int i = 0; i < 128; ++i) {
        // A single-byte page gives one character per byte; anything else is
        // read byte by byte so that each byte keeps its own place.
        if (all.size() == 128) {
            table[size_t(i)] = all[i].unicode();
        } else {
            const QString one = rt::FromAnsi(bytes.mid(i, 1), codePage);
            table[size_t(i)] = one.size() == 1 ? one[0].unicode() : u'?';
        }
    }
    return tables.emplace(codePage, table).first->second;
}

int ByteOf1253(char16_t c)
{
    static const std::map<char16_t, int> bytes = [] {
        std::map<char16_t, int> m;
        const auto& high = HighHalf(1253);
        for (int i = 0; i < 128; ++i) {
            // A byte the page leaves undefined comes back as '?' (or a
            // private-use stand-in); neither is a character of the page.
            const char16_t ch = high[size_t(i)];
            if (ch != u'?' && ch != 0xFFFD && !(ch >= 0xF700 && ch <= 0xF7FF)) m.emplace(ch, 0x80 + i);
        }
        return m;
    }();
    if (c < 0x80) return c;
    auto it = bytes.find(c);
    return it == bytes.end() ? -1 : it->second;
}

} // namespace detail

static_assert(sizeof(Run) <= 56, "a run's kind no longer fits beside its format");

FontName::Shared* FontName::Make(const QString& name)
{
    // Bounded, as names come from the texts read: a text that names
    // thousands of fonts, or long ones, gets counted copies past the first.
    constexpr size_t kKeptNames = 512;
    constexpr qsizetype kKeptLength = 64;
    static std::mutex mutex;
    // Never destroyed: the names stay reachable while the program ends.
    static auto* const kept = new std::map<QString, Shared*>;
    if (name.size() <= kKeptLength) {
        std::lock_guard<std::mutex> lock(mutex);
        const auto it = kept->find(name);
        if (it != kept->end()) return it->second;
        if (kept->size() < kKeptNames) {
            const QString own(name.constData(), name.size());
            return kept->emplace(own, new Shared{{1}, true, own}).first->second;
        }
    }
    // A copy of the characters themselves: the name given may only borrow
    // them, and a format outlives the string it was set from.
    return new Shared{{1}, false, QString(name.constData(), name.size())};
}

const QString& FontName::Empty()
{
    static const QString none;
    return none;
}

const Picture& RunPicture::None()
{
    static const Picture none;
    return none;
}

// The runs of a paragraph read mostly hold pieces of one shared text block
// (the reader gives the texts of many paragraphs one block), and a run
// given up alone takes a locked decrement of the block's count: a good
// part of the time a document took to go. The runs drop their references
// here stretch by stretch instead, the runs holding one block one after
// the other with one subtraction, and their handles are cleared so that
// their own destructors leave the block alone. It is what their
// destructors would do one by one: the count falls by as many references
// as the stretch held, and whoever drops the last one frees the block; a
// copy of a run or a paragraph elsewhere holds references of its own and
// keeps the block.
Paragraph::~Paragraph()
{
    using TextData = QTypedArrayData<char16_t>;
    TextData* block = nullptr;
    int held = 0;
    const auto release = [&] {
        if (block && block->ref_.fetchAndSubOrdered(held) == held) TextData::deallocate(block);
    };
    // A document's runs, when it goes, were mostly written long before and
    // are out of the cache: asked for all at once, they come together
    // rather than one miss after the other as the loops below reach them.
    const char* const room = reinterpret_cast<const char*>(runs.data());
    for (size_t at = 0; at < runs.size() * sizeof(Run); at += 64) __builtin_prefetch(room + at, 1);
    for (Run& r : runs) {
        QString::DataPointer& text = r.text.data_ptr();
        if (!text.d) continue;            // no text, or a text of static data
        if (text.d != block) {
            release();
            block = text.d;
            held = 0;
        }
        ++held;
        text.d = nullptr;
    }
    release();
}

QString Paragraph::Text() const
{
    QString s;
    for (const Run& r : runs) {
        switch (r.kind) {
        case Run::Text: s += r.text; break;
        case Run::Tab: s += u'\t'; break;
        case Run::LineBreak: s += u'\v'; break;
        case Run::PageBreak: s += u'\f'; break;
        case Run::Image: s += QChar(0xFFFC); break;
        case Run::PageNumber: s += r.text; break;
        }
    }
    return s;
}

namespace {

// A table's rows as lines, its cells separated by tabs; a table inside a
// cell gives its own lines in the cell's text, before the paragraph it
// stands before.
void PlainTableLines(const Table& table, QStringList& lines)
{
    for (const Row& row : table.rows) {
        QStringList cells;
        for (const Cell& cell : row.cells) {
            QStringList paras;
            for (size_t i = 0; i < cell.paragraphs.size(); ++i) {
                for (const Table& inner : cell.tables)
                    if (size_t(inner.before) == i) PlainTableLines(inner, paras);
                paras << cell.paragraphs[i].Text();
            }
            cells << paras.join(QStringLiteral("\r\n"));
        }
        lines << cells.join(u'\t');
    }
}

} // namespace

QString PlainText(const Document& document)
{
    QStringList lines;
    for (const Block& b : document.blocks) {
        if (const auto* p = std::get_if<Paragraph>(&b)) lines << p->Text();
        else PlainTableLines(std::get<Table>(b), lines);
    }
    return lines.join(QStringLiteral("\r\n"));
}

Document FromPlainText(const QString& text, const CharFormat& format)
{
    Document doc;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    for (const QString& line : t.split(u'\n')) {
        Paragraph p;
        const QStringList pieces = line.split(u'\t');
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0) p.runs.push_back(Run{Run::Tab, {}, format, {}});
            if (!pieces[i].isEmpty()) p.runs.push_back(Run{Run::Text, pieces[i], format, {}});
        }
        doc.blocks.emplace_back(std::move(p));
    }
    return doc;
}

} // namespace rtf
