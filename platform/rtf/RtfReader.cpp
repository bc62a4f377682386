// The RTF reader. The text comes from outside (stored memos, files another
// program wrote, the clipboard), so every index is checked against the end
// of the bytes, nesting is bounded and no value read is trusted as a size.
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfInternal.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtf {

namespace {

constexpr int kBadFormat = 321;           // the runtime's "Invalid file format"
constexpr int kMaxTwips = 31680 * 20;     // far beyond any page; keeps sizes read sane

int ClampTwips(int v) { return std::clamp(v, -kMaxTwips, kMaxTwips); }

// Shape: the inside of a drawing object, of which only its picture is
// read; FieldInst: a field's instruction; FieldResult: the number a page-
// number field showed; ListTable and ListOverrides: the lists of \ls.
enum class Dest { Body, Skip, FontTable, ColorTable, Picture, ListNumber, ListBullet, StyleSheet, Shape, FieldInst,
                  FieldResult, ListTable, ListOverrides };

constexpr uint64_t Pair(int low, int high) { return uint64_t(uint32_t(low)) | uint64_t(uint32_t(high)) << 32; }

// A word of a pair to be written whole. The compiler writes only the half
// that changed otherwise, and a whole word read back soon after (a run's
// format key, at the next text) then waits until that write has reached
// the cache, where a whole word written is handed on at once.
inline uint64_t Whole(uint64_t v)
{
#if defined(__GNUC__)
    asm("" : "+r"(v));                    // the compiler no longer sees which half changed
#endif
    return v;
}

// The switches of the characters' format, as bits.
enum Switch : uint64_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrike = 8 };

// What a group carries and gives back when it closes.
struct State {
    Dest dest = Dest::Body;
    bool ownsPicture = false;             // the group that opened the picture being read
    int uc = 1;                           // fallback characters after \uN
    // The characters' format, packed as a run's format key packs it
    // (Reader::FormatKey): a run's key is read from here, not built.
    uint64_t fontSize = kPlainFontSize;   // the font's number (-1 = the default font, \deff), the size in half points
    uint64_t colors = 0;                  // the colour's and the background's indexes into the colour table; 0 = automatic
    uint64_t switches = 0;                // Switch bits
    static constexpr uint64_t kPlainFontSize = Pair(-1, 24);
    int Font() const { return int(uint32_t(fontSize)); }
    void SetSwitch(uint64_t bit, bool on) { switches = on ? switches | bit : switches & ~bit; }
    bool inTable = false;
    TabStop::Kind nextTabKind = TabStop::Left;
    // Our lists write \li and \fi with the list's own indent in them, for
    // other readers; the model's indents are without it.
    bool listIndentIn = false;
    bool pageBreakBefore = false;         // \pagebb
    bool listOfTable = false;             // the paragraph's list is one of the list table (\ls)
    int itap = 1;                         // the table level of a paragraph in a table (\itap)
    bool nestProps = false;               // inside \nesttableprops: row words describe a nested row
};

struct Font {
    FontName name;                        // shared by every run in the font
    int charset = 1;
};

// Which border the words \brdrs, \brdrdb, \brdrw and \brsp describe.
enum class BorderTarget { None, ParaLeft, ParaTop, ParaRight, ParaBottom, ParaBox,
                          CellLeft, CellTop, CellRight, CellBottom };

int CodePageOfCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 161: return 1253;
    case 162: return 1254;
    case 238: return 1250;
    case 204: return 1251;
    default: return documentCodePage;
    }
}

bool IsKnownCodePage(int cp)
{
    return cp == 874 || (cp >= 1250 && cp <= 1258);
}

// One compare: setting bit 5 folds 'A'..'Z' onto 'a'..'z' and no other byte.
bool IsLetter(char c) { return uint8_t((uint8_t(c) | 0x20) - 'a') < 26; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Eight bytes as a machine word, the first in its lowest byte.
uint64_t Load8(const char* at)
{
    uint64_t v;
    std::memcpy(&v, at, sizeof(v));
    return v;
}

#if defined(__SSE2__)
// Of sixteen bytes, which are letters (as IsLetter), digits, '-' and ' ':
// a bit each, the first byte's lowest. All four come from one load, so a
// control word's end is known a few steps after its bytes are.
struct ByteKinds {
    unsigned letters, digits, minus, space;
};

ByteKinds KindsOf16(const char* at)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Unsigned ranges: a byte minus the range's first is at most its width.
    const __m128i fromA = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i from0 = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(fromA, _mm_set1_epi8(25)), fromA);
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(from0, _mm_set1_epi8(9)), from0);
    return ByteKinds{unsigned(_mm_movemask_epi8(letter)), unsigned(_mm_movemask_epi8(digit)),
                     unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')))),
                     unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))))};
}
#endif

// Every control word the reader acts on. A word read is looked up once
// (WordId) and then compared as its number: the hundred and more tests a
// word goes through cost a string comparison each otherwise.
constexpr std::string_view kWords[] = {
    "annotation", "ansicpg", "atnauthor", "atnid", "b", "bin", "blue", "box", "brdrb", "brdrbar", "brdrbtw",
    "brdrcf", "brdrdb", "brdrl", "brdrnone", "brdrr", "brdrt", "brdrw", "brsp", "bullet", "cb", "cell",
    "cellx", "cf", "chcbpat", "clbrdrb", "clbrdrl", "clbrdrr", "clbrdrt", "clcbpat", "colortbl", "cs", "deff",
    "dibitmap", "ds",
    "emdash", "emfblip", "emspace", "endash", "enspace", "f", "fcharset", "fi", "field", "filetbl", "fldinst",
    "fldrslt", "fonttbl", "footer", "footerf", "footerl", "footerr", "footery", "footnote", "fs", "green",
    "header", "headerf", "headerl", "headerr", "headery", "highlight", "i", "ilvl", "info", "intbl", "itap", "jpegblip",
    "ldblquote", "levelnfc", "levelstartat", "li", "line", "list", "listid", "listlevel", "listoverride",
    "listoverridetable", "listtable", "listtext", "lquote", "ls", "lxdb", "lxdl", "lxdr", "lxdt",
    "lxframejoin", "lxpage", "lxpicdist", "lxpnind", "lxpnlvl", "lxviewmode", "macpict", "margb", "margbsxn", "margl", "marglsxn", "margr",
    "margrsxn", "margt", "margtsxn", "nestcell", "nestrow", "nesttableprops", "nonesttables", "nonshppict", "objclass", "objdata", "page", "pagebb", "paperh", "paperw", "par",
    "pard", "pghsxn", "pgwsxn", "pich", "pichgoal", "picscalex", "picscaley", "pict", "picw", "picwgoal",
    "plain", "pmmetafile", "pn", "pndec", "pngblip", "pnindent", "pnlcltr", "pnlcrm", "pnlvl", "pnlvlblt",
    "pnlvlbody", "pnlvlcont", "pnstart", "pntext", "pntxta", "pntxtb", "pnucltr", "pnucrm", "posx", "posy",
    "qc", "qd", "qj", "ql", "qmspace", "qr", "rdblquote", "red", "revtbl", "ri", "row", "rquote", "rsidtbl",
    "s", "sa", "sb", "sect", "sectd", "shp", "shpbxmargin", "shpbxpage", "shpbymargin", "shpbypage", "shpinst",
    "shpleft", "shppict", "shprslt", "shptop", "sl", "slmult", "sp", "strike", "striked",
    "stylesheet", "sv", "tab", "tb", "tc", "ts",
    "template", "titlepg", "tqc", "tqdec", "tqr", "trgaph", "trleft", "trowd", "tx", "u", "uc", "ul", "uld",
    "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulnone", "ulth", "ulthd", "ulthdash",
    "ulthldash", "ululdbwave", "ulw", "ulwave", "wbitmap", "wmetafile", "xe",
};
constexpr int kUnknownWord = -1;

// What \pard gives: assigned, not built, at every paragraph, so that a
// format's list of tab stops keeps its room.
const ParagraphFormat kPlainParagraph;

constexpr bool WordsFitKeys()
{
    for (const std::string_view w : kWords)
        if (w.size() > 24) return false;
    return true;
}
static_assert(WordsFitKeys(), "a word of kWords is longer than a word key holds");

// The number of a word of kWords, at compile time: a word missing from the
// list does not compile.
consteval int W(std::string_view word)
{
    for (size_t i = 0; i < std::size(kWords); ++i)
        if (kWords[i] == word) return int(i);
    throw "not a word of kWords";
}

// A control word's letters packed into three machine words, zeros after
// the last letter (a letter is never zero, so the length is in the key).
// Longer words than the key holds are no words of kWords.
struct WordKey {
    uint64_t part[3] = {0, 0, 0};
    bool operator==(const WordKey&) const = default;
};
constexpr size_t kWordKeyLetters = sizeof(WordKey::part);

constexpr WordKey KeyOf(std::string_view word)
{
    // Gathered in three locals, which stay in registers, and stored once.
    uint64_t part[3] = {0, 0, 0};
    const size_t n = word.size();
    for (size_t i = 0; i < n && i < 8; ++i) part[0] |= uint64_t(uint8_t(word[i])) << (8 * i);
    for (size_t i = 8; i < n && i < 16; ++i) part[1] |= uint64_t(uint8_t(word[i])) << (8 * (i - 8));
    for (size_t i = 16; i < n && i < 24; ++i) part[2] |= uint64_t(uint8_t(word[i])) << (8 * (i - 16));
    return WordKey{{part[0], part[1], part[2]}};
}

size_t SlotOf(const WordKey& k, size_t count)
{
    const uint64_t h = (k.part[0] * 0x9E3779B97F4A7C15ull) ^ (k.part[1] * 0xC2B2AE3D27D4EB4Full)
                       ^ (k.part[2] * 0x165667B19E3779F9ull);
    return size_t(h >> 32) % count;
}

// The words of kWords in an open-addressed table of their own: a word read
// is packed and hashed once and compared with one or two candidates, a
// compare of three machine words each.
int WordIdOfKey(const WordKey& key)
{
    constexpr size_t kSlots = 512;        // more than twice the words: probes stay short
    struct Table {
        std::array<int16_t, kSlots> words;
        std::array<WordKey, std::size(kWords)> keys;
    };
    static const Table table = [] {
        Table t;
        t.words.fill(-1);
        for (size_t i = 0; i < std::size(kWords); ++i) {
            t.keys[i] = KeyOf(kWords[i]);
            size_t at = SlotOf(t.keys[i], kSlots);
            while (t.words[at] >= 0) at = (at + 1) % kSlots;
            t.words[at] = int16_t(i);
        }
        return t;
    }();
    for (size_t at = SlotOf(key, kSlots); table.words[at] >= 0; at = (at + 1) % kSlots)
        if (table.keys[size_t(table.words[at])] == key) return table.words[at];
    return kUnknownWord;
}

int WordId(std::string_view word)
{
    return word.size() > kWordKeyLetters ? kUnknownWord : WordIdOfKey(KeyOf(word));
}

// The number of a word of at most eight letters at word, with eight bytes
// readable there: its key is those bytes, the ones after the word masked
// off (the letters' order in a key is the bytes' order on a little-endian
// machine). Nearly every word of a text is that short; they have a table
// of their own that holds each key beside its number, so a look-up is one
// hash and, mostly, one compare.
int ShortWordIdOfKey(uint64_t part);

int ShortWordId(const char* word, size_t letters)
{
    uint64_t part = 0;
    std::memcpy(&part, word, sizeof(part));
    if (letters < sizeof(part)) part &= (uint64_t(1) << (8 * letters)) - 1;
    return ShortWordIdOfKey(part);
}

// The words of nearly every text, placed in the table before the others:
// each finds its key in the slot its hash names, with no second compare.
constexpr int kFrequentWords[] = {
    W("par"), W("pard"), W("plain"), W("f"), W("fs"), W("b"), W("i"), W("ul"), W("ulnone"), W("cf"), W("u"),
    W("tab"), W("line"), W("cell"), W("row"), W("intbl"), W("cellx"), W("trowd"), W("ql"), W("qc"), W("qr"),
    W("qj"), W("li"), W("ri"), W("fi"), W("sb"), W("sa"), W("sl"), W("highlight"), W("strike"), W("s"), W("uc")};

int ShortWordIdOfKey(uint64_t part)
{
    constexpr size_t kSlots = 512;
    struct Slot {
        uint64_t key = 0;
        int word = -1;
    };
    // Made at compile time: no look-up pays for asking whether it was made.
    static constexpr std::array<Slot, kSlots> table = [] {
        std::array<Slot, kSlots> t{};
        std::array<bool, std::size(kWords)> placed{};
        const auto place = [&](size_t i) {
            if (placed[i] || kWords[i].size() > sizeof(uint64_t)) return;
            placed[i] = true;
            const uint64_t key = KeyOf(kWords[i]).part[0];
            size_t at = size_t((key * 0x9E3779B97F4A7C15ull) >> 55);
            while (t[at].word >= 0) at = (at + 1) % kSlots;
            t[at] = Slot{key, int(i)};
        };
        for (const int w : kFrequentWords) place(size_t(w));
        for (size_t i = 0; i < std::size(kWords); ++i) place(i);
        return t;
    }();
    // A word has a letter at least, so its key is never that of a free slot
    // (0): the key decides first, and a free slot ends the search.
    size_t at = size_t((part * 0x9E3779B97F4A7C15ull) >> 55);
    while (table[at].key != part) {
        if (table[at].word < 0) return kUnknownWord;
        at = (at + 1) % kSlots;
    }
    return table[at].word;
}

// The number of a word of kWords, or kUnknownWord: W for the tables made
// at compile time from lists of words.
constexpr int WordIndex(std::string_view word)
{
    for (size_t i = 0; i < std::size(kWords); ++i)
        if (kWords[i] == word) return int(i);
    return kUnknownWord;
}

// Destinations whose text is not part of the document even without "\*".
constexpr std::string_view kSkippedDestinations[] = {
    "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
    "nonshppict", "nonesttables", "pn", "shprslt", "revtbl", "rsidtbl", "filetbl", "objdata", "objclass", "tc", "xe",
    "annotation", "atnid", "atnauthor", "template"};

constexpr std::array<bool, std::size(kWords)> kSkippedWord = [] {
    std::array<bool, std::size(kWords)> v{};
    for (const std::string_view w : kSkippedDestinations) v[size_t(WordIndex(w))] = true;
    return v;
}();

bool SkippedDestination(int k)
{
    return k != kUnknownWord && kSkippedWord[size_t(k)];
}

// Words that open a destination or act in one (the first checks of
// Reader::Word); every other word known acts in the body's text alone.
constexpr std::array<bool, std::size(kWords)> kDestinationWord = [] {
    std::array<bool, std::size(kWords)> v = kSkippedWord;
    for (const std::string_view w : {"fonttbl", "colortbl", "stylesheet", "pict", "shppict", "fldrslt", "field",
                                     "header", "headerr", "headerf", "footer", "footerr", "footerf", "pn", "pntxtb",
                                     "pntext", "pntxta", "headerl", "footerl", "lxpicdist", "lxpage", "titlepg",
                                     "fldinst", "listtable", "listoverridetable", "shp", "shpinst", "listtext",
                                     "nesttableprops"})
        v[size_t(WordIndex(w))] = true;
    return v;
}();

bool DestinationWord(int k)
{
    return k == kUnknownWord || kDestinationWord[size_t(k)];
}

// A surrogate that lost its partner would make text no codec can write.
void MendSurrogates(Paragraph& p)
{
    for (Run& r : p.runs) {
        QString& t = r.text;
        const QChar* c = t.constData();   // read without a copy; written only where a half is lost
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (c[i].isHighSurrogate() && i + 1 < t.size() && c[i + 1].isLowSurrogate()) ++i;
            else if (c[i].isSurrogate()) {
                t[i] = QChar(0xFFFD);
                c = t.constData();
            }
        }
    }
}

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : data_(bytes.constData()), size_(bytes.size()) {}

    // Whether the text ended inside the document's group: a file cut short.
    bool Cut() const { return cut_; }

    Document Read()
    {
        if (size_ < 5 || std::string(data_, 5) != "{\\rtf")
            throw rt::Error(kBadFormat, QStringLiteral("Το αρχείο δεν είναι κείμενο RTF: δεν αρχίζει με «{\\rtf»."));
        doc_.blocks.reserve(ParagraphMarks());
        while (pos_ < limit_) Step();
        cut_ = !done_;                        // the document's group never closed
        Finish();
        if (!surrogates_) return std::move(doc_);   // only \u makes surrogates; bytes of a code page never do
        for (Block& b : doc_.blocks) {
            if (auto* p = std::get_if<Paragraph>(&b)) {
                MendSurrogates(*p);
                continue;
            }
            MendTable(std::get<Table>(b));
        }
        return std::move(doc_);
    }

private:
    static void MendTable(Table& t)
    {
        for (Row& row : t.rows)
            for (Cell& cell : row.cells) {
                for (Paragraph& p : cell.paragraphs) MendSurrogates(p);
                for (Table& inner : cell.tables) MendTable(inner);
            }
    }

    // About the blocks the text makes, from the paragraph ends in its first
    // part: the block list is sized once instead of growing by copies
    // through a long text, and the whole text is not searched twice. A text
    // whose later part has more paragraphs grows the list as any list
    // grows. Marks inside skipped groups make no blocks, so a hostile text
    // full of them is held to a room of a few times its own size.
    size_t ParagraphMarks() const
    {
        constexpr size_t kSample = 256 * 1024;
        const size_t size = size_t(size_);
        const std::string_view part(data_, std::min(size, kSample));
        size_t n = 0;
        for (size_t at = part.find("\\par"); at != std::string_view::npos; at = part.find("\\par", at + 4))
            n += at + 4 >= part.size() || !IsLetter(part[at + 4]);
        if (size > kSample) n = n * (size / 1024) / (kSample / 1024) + n / 8;   // an eighth more for the text's variation
        return std::min(n, size / 32) + 1;
    }

    // --- tokens -------------------------------------------------------------
    void Step()
    {
        const char c = data_[pos_++];
        switch (c) {
        case '{': OpenGroup(); break;
        case '}': CloseGroup(); break;
        case '\\': ControlWord(); break;
        case '\r': case '\n': break;      // line ends of the file are not text
        default:
            if (skip_ > 0) { --skip_; break; }
            if (st_.dest == Dest::Body && uint8_t(c) >= 0x20) TextBytes(pos_ - 1);
            else Char(uint8_t(c));
            break;
        }
    }

    // Text bytes up to the next mark, line end or control character go to
    // the text in one piece, as Char would take them one by one. They are
    // found and decoded in one pass, sixteen at a time, straight into the
    // room at the end of the text block.
    void TextBytes(int start)
    {
        static const std::array<bool, 256> ends = [] {
            std::array<bool, 256> e{};
            for (int b = 0; b < 0x20; ++b) e[size_t(b)] = true;
            e['\\'] = e['{'] = e['}'] = true;
            return e;
        }();
        OpenRun();
        const auto& high = *runHigh_;
        const char* const data = data_;
        const int size = size_;
        int at = start;
        // The block's room ahead is memory freed long before, out of the
        // cache: asked for a paragraph's text ahead, it is there when the
        // text comes (a prefetch past the room's end is harmless).
        __builtin_prefetch(textBlock_.data_ptr().data() + textBlock_.data_ptr().size + 256, 1);
        for (;;) {
            QString::DataPointer& d = textBlock_.data_ptr();
            // One place stays free for the terminating zero of the piece (CloseRun).
            const qsizetype room = d.d_ptr() ? textLimit_ - (d.data() + d.size) - 1 : 0;
            char16_t* const out = d.data() + d.size;
            qsizetype n = 0;
            bool stopped = false;
#if defined(__SSE2__)
            const __m128i backslash = _mm_set1_epi8('\\'), open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
            const __m128i lastControl = _mm_set1_epi8(0x1F), zero = _mm_setzero_si128();
            while (n + 16 <= room && at + 16 <= size) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
                const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, lastControl), v);   // v <= 0x1F
                const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(v, backslash),
                                                   _mm_or_si128(_mm_cmpeq_epi8(v, open), _mm_cmpeq_epi8(v, close)));
                const unsigned found = unsigned(_mm_movemask_epi8(_mm_or_si128(control, marks)));
                const unsigned upper = unsigned(_mm_movemask_epi8(v));
                // All sixteen are widened; only those before a mark count.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(v, zero));
                if (!(found | upper)) {
                    // The common case advances by a constant, so the next
                    // load need not wait for this one's answer.
                    n += 16;
                    at += 16;
                    continue;
                }
                const int take = found ? __builtin_ctz(found) : 16;
                // Bytes of the code page's upper half take their characters from its table.
                for (unsigned u = upper & ((1u << take) - 1); u; u &= u - 1) {
                    const int i = __builtin_ctz(u);
                    out[n + i] = high[uint8_t(data[at + i]) - 0x80];
                }
                n += take;
                at += take;
                if (found) {
                    stopped = true;
                    break;
                }
            }
#endif
            if (!stopped) {
                for (; n < room && at < size; ++n, ++at) {
                    const uint8_t b = uint8_t(data[at]);
                    if (ends[b]) {
                        stopped = true;
                        break;
                    }
                    out[n] = b < 0x80 ? char16_t(b) : high[b - 0x80];
                }
            }
            d.size += n;
            if (stopped || at >= size) break;
            // The room ran out: the block makes more, and the loop goes on.
            MakeRoom(16);
        }
        pos_ = at;
    }

    // Bytes of the body's text, in the code page of their font, decoded
    // straight into the open run's text: a character or a few written as
    // \'hh (stretches of plain text go through TextBytes).
    void BodyBytes(const char* bytes, qsizetype n)
    {
        OpenRun();
        char16_t* out = TextRoom(n);
        const auto& high = *runHigh_;
        for (qsizetype i = 0; i < n; ++i) {
            const uint8_t b = uint8_t(bytes[i]);
            out[i] = b < 0x80 ? char16_t(b) : high[b - 0x80];
        }
    }

    void OpenGroup()
    {
        skip_ = 0;
        if (int(stack_.size()) >= kMaxGroupDepth)
            throw rt::Error(kBadFormat, QStringLiteral("Το κείμενο RTF έχει ομάδες μέσα σε ομάδες σε βάθος πάνω από %1 επίπεδα.")
                                            .arg(kMaxGroupDepth));
        stack_.push_back(st_);
        st_.ownsPicture = false;
        star_ = false;
        if (st_.dest == Dest::StyleSheet && stack_.size() == styleDepth_ + 1) {
            style_ = Style{};
            styleOpen_ = true;
        }
    }

    // The paragraph format of the group being read.
    const ParagraphFormat& Para() const { return paras_.back().format; }
    ParagraphFormat& OwnPara()
    {
        if (paras_.back().depth == stack_.size()) return paras_.back().format;
        return ParaOf(stack_.size());
    }

    // The paragraph format of the group at depth (stack_.size() the group
    // being read), made its own to be changed: groups inside it that share
    // it keep what they had.
    ParagraphFormat& ParaOf(size_t depth)
    {
        size_t i = paras_.size() - 1;
        while (paras_[i].depth > depth) --i;          // the first entry has depth 0
        const size_t above = i + 1 < paras_.size() ? paras_[i + 1].depth : stack_.size() + 1;
        if (depth + 1 < above && depth + 1 <= stack_.size())
            paras_.insert(paras_.begin() + qsizetype(i + 1), GroupPara{depth + 1, paras_[i].format});
        if (paras_[i].depth != depth) {
            paras_.insert(paras_.begin() + qsizetype(i + 1), GroupPara{depth, paras_[i].format});
            ++i;
        }
        return paras_[i].format;
    }

    // The group being read ends: its state and its paragraph format go.
    void PopGroup()
    {
        // Copied whole, as OpenGroup's push_back wrote it: a copy of the
        // members alone reads the last ones across two of those writes,
        // and such a read waits until both have reached the cache.
        static_assert(std::is_trivially_copyable_v<State>);
        std::memcpy(static_cast<void*>(&st_), &stack_.back(), sizeof(State));
        stack_.pop_back();
        while (paras_.back().depth > stack_.size()) paras_.pop_back();
    }

    // Reading stops: the token loop asks only for its limit.
    void Done()
    {
        done_ = true;
        limit_ = 0;
    }

    void CloseGroup()
    {
        skip_ = 0;
        star_ = false;
        if (listText_.depth > 0 && int(stack_.size()) == listText_.depth) {
            CloseRun();
            listText_.depth = 0;
            listText_.to = para_.runs.size();
        }
        if (st_.dest == Dest::FontTable) CommitFont();
        if (st_.dest == Dest::StyleSheet && stack_.size() == styleDepth_ + 1) CommitStyle();
        if (st_.ownsPicture) FinishPicture();
        if (areaDepth_ >= 0 && int(stack_.size()) == areaDepth_) FinishArea();
        if (shapeDepth_ >= 0 && int(stack_.size()) <= shapeDepth_) shapeDepth_ = -1;
        if (stack_.empty()) {                 // a "}" with no group open: the text ends here
            Done();
            return;
        }
        // A group of the body that closes before its paragraph has any text
        // (a blank line written as "{\f0\fs22 }\par") leaves its format to
        // the paragraph's mark.
        if (st_.dest == Dest::Body && para_.runs.empty()) [[unlikely]] {
            markKey_ = Key();
            markSet_ = true;
        }
        PopGroup();
        if (stack_.empty()) Done();           // the document's group closed; what follows is not read
    }

    // Inlined into the token loop, as before it had the words' fast path.
    [[gnu::always_inline]] void ControlWord()
    {
        if (pos_ >= size_) return;
        const char c = data_[pos_];
        if (!IsLetter(c)) {
            ++pos_;
            Symbol(c);
            return;
        }
        // Scanned with locals: a member written at every byte would be
        // stored and loaded again at every byte, as the text's bytes may
        // be any memory to the compiler.
        const int start = pos_;
        const int size = size_;
        const char* const data = data_;
        size_t letters = 0;
        bool hasParam = false;
        long long value = 0;
        int k = kUnknownWord;
        bool read = false;
#if defined(__SSE2__)
        if constexpr (std::endian::native == std::endian::little) {
            // Nearly every word is short, with a short number or none: with
            // sixteen bytes at hand, where its letters, digits and delimiter
            // end is read off their kinds, and its key is its letters' bytes
            // as they lie. A number of fewer than eight digits needs no
            // clamping; a longer word or number goes the long way.
            if (size - start >= 16) {
                const ByteKinds kinds = KindsOf16(data + start);
                letters = size_t(std::countr_zero(~kinds.letters));
                if (letters < 8) {
                    const unsigned minus = (kinds.minus >> letters) & 1;
                    const size_t digits = size_t(std::countr_zero(~(kinds.digits >> (letters + minus))));
                    if (digits < 8) {
                        // "-" counts only before a digit.
                        const size_t end = letters + (digits ? minus + digits : 0);
                        pos_ = start + int(end) + int((kinds.space >> end) & 1);   // the delimiter belongs to the word
                        if (digits > 0) {
                            const char* const number = data + start + letters + minus;
                            for (size_t i = 0; i < digits; ++i) value = value * 10 + (number[i] - '0');
                            if (minus) value = -value;
                            hasParam = true;
                        }
                        k = ShortWordIdOfKey(Load8(data + start) & ((uint64_t(1) << (8 * letters)) - 1));
                        read = true;
                    }
                }
            }
        }
#endif
        if (!read) {
            int at = start;
            while (at < size && IsLetter(data[at])) ++at;
            letters = size_t(at - start);
            bool negative = false;
            if (at < size && data[at] == '-' && at + 1 < size && IsDigit(data[at + 1])) {
                negative = true;
                ++at;
            }
            while (at < size && IsDigit(data[at])) {
                hasParam = true;
                value = std::min<long long>(value * 10 + (data[at] - '0'), 1LL << 32);
                ++at;
            }
            if (at < size && data[at] == ' ') ++at;   // the delimiter belongs to the word
            pos_ = at;
            if (negative) value = -value;
            if constexpr (std::endian::native == std::endian::little) {
                k = letters <= sizeof(uint64_t) && start + int(sizeof(uint64_t)) <= size
                        ? ShortWordId(data + start, letters) : WordId(std::string_view(data + start, letters));
            } else {
                k = WordId(std::string_view(data + start, letters));
            }
        }
        const std::string_view word(data + start, letters);
        const int param = int(std::clamp<long long>(value, INT32_MIN, INT32_MAX));

        if (k == W("bin")) {                  // raw bytes; counted as one fallback character
            Binary(hasParam ? value : 0);
            if (skip_ > 0) --skip_;
            return;
        }
        if (skip_ > 0) { --skip_; return; }
        const bool star = star_;
        star_ = false;
        // The words of the characters' format in the body's text, the most
        // of any text's words, set the group's state here: Word would pass
        // them through BodyWord to the same CharFormatWord, as they open no
        // destination. Any other word changes nothing there.
        if (st_.dest == Dest::Body && !star) {
            if (CharFormatWord(k, param, !hasParam || param != 0)) return;
            // The other words of nearly every paragraph, taken as BodyWord
            // takes them (Word passes them there), without the way there.
            if (k == W("u")) {
                if (hasParam) Unicode(param);
                return;
            }
            if (k == W("par")) {
                EndParagraph();
                return;
            }
        }
        Word(word, k, hasParam, param, star);
    }

    void Symbol(char c)
    {
        if (c == '\'') {
            int v = -1;
            if (pos_ + 1 < size_) {
                const int h = HexValue(data_[pos_]), l = HexValue(data_[pos_ + 1]);
                if (h >= 0 && l >= 0) {
                    v = h * 16 + l;
                    pos_ += 2;
                }
            }
            if (skip_ > 0) { --skip_; return; }
            if (v >= 0x20 && st_.dest == Dest::Body) HexText(uint8_t(v));
            else if (v >= 0) Char(uint8_t(v));
            return;
        }
        if (skip_ > 0) { --skip_; return; }
        switch (c) {
        case '\\': case '{': case '}': Char(uint8_t(c)); break;
        case '*': star_ = true; break;
        case '~': Text(u"\u00A0"); break;
        case '_': Text(u"\u2011"); break;
        case '\r': case '\n': EndParagraph(); break;
        case '\t': Special(Run::Tab); break;
        default: break;                       // \- \| \: and the like show nothing
        }
    }

    // A character of the body's text given as \'hh, and those of the same
    // kind right after it: a word in another script is written byte by byte
    // so, and goes to the text in one piece, as Char would take the bytes
    // one by one.
    void HexText(uint8_t first)
    {
        char bytes[64];
        bytes[0] = char(first);
        qsizetype n = 1;
        while (n < qsizetype(sizeof(bytes)) && pos_ + 3 < size_ && data_[pos_] == '\\' && data_[pos_ + 1] == '\'') {
            const int h = HexValue(data_[pos_ + 2]), l = HexValue(data_[pos_ + 3]);
            if (h < 0 || l < 0 || h * 16 + l < 0x20) break;
            bytes[n++] = char(h * 16 + l);
            pos_ += 4;
        }
        BodyBytes(bytes, n);
    }

    void Binary(long long n)
    {
        if (n < 0)
            throw rt::Error(kBadFormat, QStringLiteral("Το κείμενο RTF δίνει αρνητικό μήκος σε δυαδικά δεδομένα."));
        if (n > size_ - pos_)
            throw rt::Error(kBadFormat, QStringLiteral("Το κείμενο RTF αναγγέλλει %1 byte δυαδικών δεδομένων, αλλά ακολουθούν μόνο %2.")
                                            .arg(n).arg(size_ - pos_));
        if (st_.dest == Dest::Picture && picActive_) {
            picture_.data.append(data_ + pos_, int(n));
            nibble_ = -1;
        }
        pos_ += int(n);
    }

    // --- characters -----------------------------------------------------------
    void Char(uint8_t b)
    {
        switch (st_.dest) {
        case Dest::Skip: case Dest::ListNumber: case Dest::Shape: case Dest::ListTable: case Dest::ListOverrides:
            return;
        case Dest::FieldInst:
            if (b >= 0x20 && fieldInst_.size() < 256) fieldInst_.append(char(b));
            return;
        case Dest::FieldResult:
            if (b >= 0x20) {
                const char16_t c = DecodedByte(b);
                Text(QStringView(&c, 1));
            }
            return;
        case Dest::StyleSheet:
            if (b == ';') CommitStyle();
            else if (b >= 0x20) {
                const char16_t c = DecodedByte(b);
                Text(QStringView(&c, 1));
            }
            return;
        case Dest::ListBullet:
            // 0xB7 is the bullet of the Symbol font that such groups name, and
            // the byte this program has always written for "•".
            if (b == 0xB7) TakeBullet(0x2022);
            else if (b >= 0x20) TakeBullet(DecodedByte(b));
            return;
        case Dest::FontTable:
            if (b == ';') CommitFont();
            else fontName_.append(char(b));
            return;
        case Dest::ColorTable:
            if (b == ';') {
                colors_.push_back(colorSet_ ? std::optional<Color>(color_) : std::nullopt);
                ++tables_;
                color_ = Color{};
                colorSet_ = false;
            }
            return;
        case Dest::Picture:
            if (picActive_) {
                const int h = HexValue(char(b));
                if (h < 0) return;            // line breaks and blanks between the digits
                if (nibble_ < 0) nibble_ = h;
                else {
                    picture_.data.append(char(nibble_ * 16 + h));
                    nibble_ = -1;
                }
            }
            return;
        case Dest::Body:
            break;
        }
        if (b == '\t') {
            Special(Run::Tab);
            return;
        }
        if (b < 0x20) return;
        const char c = char(b);
        BodyBytes(&c, 1);
    }

    // Asked for every text byte: the answer is kept for the font and the
    // document's code page it was found for.
    int TextCodePage()
    {
        const int f = st_.Font() >= 0 ? st_.Font() : defaultFont_;
        if (f == cpFont_ && doc_.codePage == cpDocument_ && fonts_.size() == cpFonts_) return cp_;
        auto it = fonts_.find(f);
        cp_ = it == fonts_.end() ? doc_.codePage : CodePageOfCharset(it->second.charset, doc_.codePage);
        cpFont_ = f;
        cpDocument_ = doc_.codePage;
        cpFonts_ = fonts_.size();
        return cp_;
    }

    // The code page's table, kept for the page asked last: text asks for
    // it at every piece, and the page seldom changes.
    const std::array<char16_t, 128>& High(int codePage)
    {
        if (!high_ || codePage != highCodePage_) {
            high_ = &detail::HighHalf(codePage);
            highCodePage_ = codePage;
        }
        return *high_;
    }

    // A byte of text outside the body, in the code page of its font.
    char16_t DecodedByte(uint8_t b)
    {
        return b < 0x80 ? char16_t(b) : detail::HighHalf(TextCodePage())[b - 0x80];
    }

    // The first character of a bullet's text is the bullet of the paragraph
    // around the numbering group.
    void TakeBullet(char16_t c)
    {
        if (bulletTaken_ || c < 0x20 || bulletTarget_ >= stack_.size()) return;
        bulletTaken_ = true;
        ListFormat& l = ParaOf(bulletTarget_).list;
        if (l.kind == ListFormat::Bullets) l.bullet = c;
    }

    // A style of the style sheet ends (its ";" or its group's end): paragraph
    // styles with a name are kept, a number given twice keeps the last.
    void CommitStyle()
    {
        if (!styleOpen_) return;
        styleOpen_ = false;
        style_.name = style_.name.trimmed();
        if (style_.name.isEmpty()) return;
        style_.format = Format();
        auto& styles = doc_.styles;
        const auto same = std::find_if(styles.begin(), styles.end(), [&](const Style& s) { return s.number == style_.number; });
        if (same != styles.end()) *same = std::move(style_);
        else if (styles.size() < 4096) styles.push_back(std::move(style_));
        style_ = Style{};
    }

    // What decides a text run's format, as the group states it: the same
    // key gives the same format, so text in one format joins its run
    // without building and comparing the format. A key that differs can
    // still give an equal format (two colour entries alike, \f0 when the
    // default font is 0); the format itself decides then. The default
    // font is named as -1: \deff counts as a change of the tables.
    struct FormatKey {
        // The members packed into three machine words: built in registers
        // and compared as three words, with no bytes stored and read back.
        uint64_t fontSize = 0;            // the font's number, the size in half points
        uint64_t colors = 0;              // the colour's and the background's indexes
        uint64_t rest = 0;                // the switches, the tables' count
        bool operator==(const FormatKey& o) const
        {
            return ((fontSize ^ o.fontSize) | (colors ^ o.colors) | (rest ^ o.rest)) == 0;
        }
        int Font() const { return int(uint32_t(fontSize)); }
        int HalfPoints() const { return int(uint32_t(fontSize >> 32)); }
        int Color() const { return int(uint32_t(colors)); }
        int Highlight() const { return int(uint32_t(colors >> 32)); }
        bool Bold() const { return rest & kBold; }
        bool Italic() const { return rest & kItalic; }
        bool Underline() const { return rest & kUnderline; }
        bool Strike() const { return rest & kStrike; }
    };

    FormatKey Key() const { return FormatKey{st_.fontSize, st_.colors, st_.switches | uint64_t(tables_) << 32}; }

    CharFormat Format() { return FormatOf(Key()); }

    // A format is kept as an empty text run in it: a new run is a copy of
    // that run, built at once rather than made and then given the format.
    struct MadeFormat {
        Run run;
        const std::array<char16_t, 128>* high = nullptr;   // the code page's table of its text
    };

    // The formats made last, by the key that made them: a text goes back
    // and forth between a few formats (plain, bold, plain, italic, ...), and
    // a format found here needs no look-up of its font and colours.
    const CharFormat& FormatOf(const FormatKey& key) { return made_[MadeIndex(key)].run.format; }

    // Where the format of a key and the code page table of its text are
    // in made_. The keys lie apart from the formats, a few lines of
    // memory searched in one short loop.
    size_t MadeIndex(const FormatKey& key)
    {
        for (size_t i = 0; i < madeCount_; ++i)
            if (madeKeys_[i] == key) return i;
        return MakeFormat(key);
    }

    // Seldom: a text has a few formats, each made once.
    [[gnu::noinline]] size_t MakeFormat(const FormatKey& key)
    {
        const size_t at = madeNext_;
        MadeFormat& m = made_[at];
        madeNext_ = (madeNext_ + 1) % made_.size();
        madeCount_ = std::max(madeCount_, madeNext_ == 0 ? made_.size() : madeNext_);
        madeKeys_[at] = key;
        if (runMade_ == at) runMade_ = kNoMade;   // the open run's format leaves the slot
        CharFormat& f = m.run.format;
        f = CharFormat{};
        auto it = fonts_.find(key.Font() >= 0 ? key.Font() : defaultFont_);
        if (it != fonts_.end()) f.font = it->second.name;
        // As TextCodePage finds it; the key holds all it depends on.
        m.high = &High(it == fonts_.end() ? doc_.codePage : CodePageOfCharset(it->second.charset, doc_.codePage));
        f.halfPoints = key.HalfPoints();
        f.bold = key.Bold();
        f.italic = key.Italic();
        f.underline = key.Underline();
        f.strike = key.Strike();
        f.color = ColorAt(key.Color());
        f.highlight = ColorAt(key.Highlight());
        // Which of the formats made are equal to it, and so to each other.
        madeSame_[at] = uint8_t(1u << at);
        for (size_t i = 0; i < madeCount_; ++i) {
            if (i == at) continue;
            const uint8_t bit = uint8_t(1u << at);
            if (made_[i].run.format == f) {
                madeSame_[i] |= bit;
                madeSame_[at] |= uint8_t(1u << i);
            } else {
                madeSame_[i] &= uint8_t(~bit);
            }
        }
        return at;
    }

    std::optional<Color> ColorAt(int index) const
    {
        if (index <= 0 || index >= int(colors_.size())) return std::nullopt;
        return colors_[size_t(index)];
    }

    // Text of one format joins the text run before it; the halves of a
    // surrogate pair arrive one \u at a time and join here too. The texts
    // of the runs gather back to back in textBlock_; a run gets its text
    // when it closes (CloseRun). Every reader of para_.runs' texts closes
    // the open run first.
    void Text(QStringView s)
    {
        if (st_.dest == Dest::StyleSheet) {
            if (styleOpen_ && style_.name.size() < 256) style_.name.append(s);
            return;
        }
        if (st_.dest == Dest::ListBullet && !s.isEmpty()) TakeBullet(s[0].unicode());
        if (st_.dest == Dest::FieldResult && !para_.runs.empty() && para_.runs.back().kind == Run::PageNumber) {
            if (para_.runs.back().text.size() < 32) para_.runs.back().text.append(s);
            return;
        }
        if (st_.dest != Dest::Body || s.isEmpty()) return;
        OpenRun();
        std::copy_n(s.utf16(), s.size(), TextRoom(s.size()));
    }

    // Room for n more characters at the end of textBlock_, where the caller
    // writes them. Within the room made already no call to QString: a word
    // of text is a few instructions. The room left always holds a
    // terminating zero besides. Inlined: a run's closing asks it for its
    // terminating zero, and a call cost more than the question.
    [[gnu::always_inline]] char16_t* TextRoom(qsizetype n)
    {
        QString::DataPointer& d = textBlock_.data_ptr();
        if (textLimit_ - (d.data() + d.size) <= n) MakeRoom(n);   // no block: both are null
        QString::DataPointer& room = textBlock_.data_ptr();
        const qsizetype at = room.size;
        room.size += n;
        return room.data() + at;
    }

    // The texts of many paragraphs share one block of up to this many
    // characters: a paragraph's own allocation cost more than reading its
    // text. Blocks start small and double, so a short text stays small.
    static constexpr qsizetype kTextBlock = 8192;

    // Makes textBlock_ hold n more characters and a terminating zero. A
    // block no text has been given from grows as a string grows; one that
    // holds given texts stays as it is, and the open run's text moves to a
    // new block.
    [[gnu::noinline]] void MakeRoom(qsizetype n)
    {
        QString::DataPointer& d = textBlock_.data_ptr();
        if (!d.isShared() || !d.d_ptr()) {
            // Grows by more than asked; the new characters are not filled.
            textBlock_.resize(textBlock_.size() + n + 1);
            textBlock_.data_ptr().size -= n + 1;
            KeepLimit();
            return;
        }
        const qsizetype from = runStart_, keep = d.size - from;
        const qsizetype next = std::min(kTextBlock, 2 * d.constAllocatedCapacity());
        auto [header, data] = QTypedArrayData<char16_t>::allocate(std::max(next, 2 * (keep + n) + 1));
        std::copy_n(d.data() + from, keep, data);
        textBlock_ = QString(QString::DataPointer(header, data, keep));
        runStart_ = 0;
        KeepLimit();
    }

    // Where the room of textBlock_ ends, kept from its last growth: text
    // asks at every piece how much room is left, and the block says that
    // by a longer sum.
    void KeepLimit()
    {
        QString::DataPointer& d = textBlock_.data_ptr();
        textLimit_ = d.data() + d.size + d.freeSpaceAtEnd();
    }

    // The open run becomes one of the current format: text appended to
    // textBlock_ is then its text. The open run is the paragraph's last
    // (nothing adds a run before closing it), built when it opens.
    // The open run is of the current format most times text comes (a
    // piece of text between \' or \u of the same run): that is asked
    // first, word by word from the state, and the rest is SwitchRun's.
    // The words are read one by one, as the words of the format that set
    // them were written: a wider read of words just written waits for
    // the writes to land.
    [[gnu::always_inline]] void OpenRun()
    {
        const uint64_t fontSize = st_.fontSize, colors = st_.colors;
        const uint64_t rest = st_.switches | uint64_t(tables_) << 32;
        if (runOpen_ && ((fontSize ^ runKey_.fontSize) | (colors ^ runKey_.colors) | (rest ^ runKey_.rest)) == 0) return;
        SwitchRun(fontSize, colors, rest);
    }

    [[gnu::noinline]] void SwitchRun(uint64_t fontSize, uint64_t colors, uint64_t rest)
    {
        const FormatKey key{fontSize, colors, rest};
        // The key holds all the code page depends on (the font, the tables'
        // count, which a new code page also moves on): found with the format.
        const size_t at = MadeIndex(key);
        const MadeFormat& made = made_[at];
        runHigh_ = made.high;
        const CharFormat& f = made.run.format;
        auto& runs = para_.runs;
        // The open run's format is that of the slot runMade_ while it
        // holds it: the slots' equalities answer without comparing.
        if (runOpen_ && (runMade_ != kNoMade ? (madeSame_[at] >> runMade_) & 1 : f == runs.back().format)) {
            KeepRunKey(fontSize, colors, rest);
            runMade_ = at;
            return;
        }
        // A run closed here has another format; one closed before (a
        // paragraph set aside, a tab) may continue.
        const bool closedHere = runOpen_;
        if (closedHere) GiveRunText();
        runStart_ = textBlock_.size();
        KeepRunKey(fontSize, colors, rest);
        runMade_ = at;
        runOpen_ = true;
        if (!closedHere && !runs.empty() && runs.back().kind == Run::Text && runs.back().format == f) {
            ContinueRun();
            return;
        }
        runs.push_back(made.run);             // a text run of the format
    }

    // The open run's key, word by word from the registers that hold it: a
    // copy of the key the look-up was given would read back as one wide word
    // the narrow words just stored for it, and that read waits until they
    // reach the cache, behind the stores of the runs being written.
    [[gnu::always_inline]] void KeepRunKey(uint64_t fontSize, uint64_t colors, uint64_t rest)
    {
        runKey_.fontSize = fontSize;
        runKey_.colors = colors;
        runKey_.rest = rest;
    }

    // The run before continues (a paragraph set aside comes back with its
    // last run): its text is gathered again, and more joins it.
    [[gnu::noinline]] void ContinueRun()
    {
        const QString t = std::move(para_.runs.back().text);
        std::copy_n(t.utf16(), t.size(), TextRoom(t.size()));
    }

    // The open run's text goes to it as a piece of textBlock_ itself, where
    // it was decoded: one allocation for the texts of many paragraphs, and
    // no copy. Each piece holds a reference to the block and ends in its own
    // terminating zero, as every string does; a piece that is changed gets a
    // copy of its own first, as any shared string does.
    void CloseRun()
    {
        if (runOpen_) GiveRunText();
    }

    // CloseRun's work, written out in SwitchRun too, where a run closes
    // each time the format changes.
    [[gnu::always_inline]] void GiveRunText()
    {
        *TextRoom(1) = 0;                     // the room made may move the run's text (MakeRoom)
        runOpen_ = false;
        QString::DataPointer& d = textBlock_.data_ptr();
        // Counted without a locked instruction: the block's holders are this
        // reader and the runs of the document it reads, which no other
        // thread sees before the document is returned.
        d.d_ptr()->ref_.storeRelaxed(d.d_ptr()->ref_.loadRelaxed() + 1);
        // The run has no text yet (it was made without, or a run continued
        // gave its text up to the block): its text is set in place, with no
        // string made and dropped around it, and the run, written a moment
        // ago and perhaps not yet in the cache, is not read back.
        QString::DataPointer& text = para_.runs.back().text.data_ptr();
        Q_ASSERT(!text.d_ptr());
        text.d = d.d_ptr();
        text.ptr = d.data() + runStart_;
        text.size = d.size - 1 - runStart_;
    }

    void Special(Run::Kind kind)
    {
        if (st_.dest != Dest::Body) return;
        CloseRun();
        NewRun(kind, Format());
    }

    // The runs of the paragraph being read gather in para_.runs, made room
    // for as many as the paragraph before had; a finished paragraph takes
    // that list when they fill it exactly, and gets them moved into a list
    // of exactly their number otherwise.
    void NewRun(Run::Kind kind, CharFormat&& format)
    {
        Run& r = para_.runs.emplace_back();
        r.kind = kind;
        r.format = std::move(format);
    }

    Paragraph TakeParagraph()
    {
        Paragraph p;
        TakeParagraph(p);
        return p;
    }

    // The paragraph read goes to p, a new one.
    void TakeParagraph(Paragraph& p)
    {
        CloseRun();
        const size_t n = para_.runs.size();
        if (n == para_.runs.capacity()) {
            // Room made for as many runs as the paragraph before had: when
            // this one has as many, its runs stay where they were built.
            // p is new: the swap leaves para_.runs without room.
            p.runs.swap(para_.runs);
        } else {
            p.runs.reserve(n);
            std::move(para_.runs.begin(), para_.runs.end(), std::back_inserter(p.runs));
            para_.runs = std::vector<Run>();
        }
        // Paragraphs of a text tend to have alike numbers of runs.
        para_.runs.reserve(n);
        // Its room is mostly memory freed long before (a document read
        // earlier), out of the cache: asked for now, it comes while the
        // paragraph's first words are read, and the first runs written
        // there need not wait for it.
        const char* const room = reinterpret_cast<const char*>(para_.runs.data());
        for (size_t at = 0; at < n * sizeof(Run); at += 64) __builtin_prefetch(room + at, 1);
        listText_ = ListText{};
        if (markSet_) [[unlikely]] {
            markSet_ = false;
            // An empty paragraph keeps the format of its mark as an empty run.
            if (n == 0) p.runs.emplace_back(Run::Text, QString(), FormatOf(markKey_));
        }
        p.format = Para();
        if (st_.pageBreakBefore) {
            Run br;
            br.kind = Run::PageBreak;
            if (!p.runs.empty()) br.format = p.runs.front().format;
            p.runs.insert(p.runs.begin(), std::move(br));
        }
        // A list of the list table hangs its number by the paragraph's first-line indent.
        if (st_.listOfTable && p.format.firstIndent < 0) p.format.list.indent = std::min(-p.format.firstIndent, 31680);
        if (st_.listIndentIn && p.format.list.kind != ListFormat::None) {
            p.format.leftIndent = ClampTwips(p.format.leftIndent - p.format.list.level * p.format.list.indent);
            p.format.firstIndent = ClampTwips(p.format.firstIndent + p.format.list.indent);
        }
    }

    void Unicode(int n)
    {
        if (n < 0) n += 65536;
        n &= 0xFFFF;
        if (n == '\t') Special(Run::Tab);
        else if (n >= 0x20) {                 // other control characters are no text
            const char16_t c = char16_t(n);
            surrogates_ = surrogates_ || QChar::isSurrogate(c);
            if (st_.dest == Dest::Body) {     // what Text does with it there
                OpenRun();
                *TextRoom(1) = c;
            } else {
                Text(QStringView(&c, 1));
            }
        }
        skip_ = st_.uc;
    }

    // --- structure ------------------------------------------------------------
    // The table level of the paragraph being read: 0 in the body, 1 in a
    // table's cell, 2 in a cell of a table inside a cell, and so on.
    int TableLevel() const { return st_.inTable ? std::clamp(st_.itap, 1, kMaxTableLevel) : 0; }

    void EndParagraph()
    {
        if (st_.dest != Dest::Body) return;
        if (fixed_ && TakeFixedPictures()) return;
        const int level = TableLevel();
        if (level >= 2) {
            NestLevel(level).paragraphs.push_back(TakeParagraph());
            return;
        }
        if (!nest_.empty()) CloseLevelsAbove(1);   // asked here: nearly every paragraph has none open
        if (level == 1) {
            cellParagraphs_.push_back(TakeParagraph());
            return;
        }
        pard_ = false;
        if (rowCells_.empty() && cellParagraphs_.empty() && cellTables_.empty()) {
            // No row to close first: the paragraph is built in its place.
            TakeParagraph(std::get<Paragraph>(doc_.blocks.emplace_back(std::in_place_type<Paragraph>)));
            // The next paragraph's place, made room for once at the start and
            // long out of the cache, is asked for while this one's text is read.
            const char* const next = reinterpret_cast<const char*>(doc_.blocks.data() + doc_.blocks.size());
            for (size_t at = 0; at < sizeof(Block); at += 64) __builtin_prefetch(next + at, 1);
        } else {
            Paragraph p = TakeParagraph();
            CloseRow();
            doc_.blocks.emplace_back(std::move(p));
        }
        tableOpen_ = false;
    }

    // \sect: the paragraph ends (a table's row needs none), and the body
    // goes on in a new section, of the document's page until \sectd's
    // words say otherwise.
    void EndSection()
    {
        if (st_.dest != Dest::Body) return;
        CloseRun();
        // Right after a row or a paragraph the break ends nothing more.
        const bool ended = para_.runs.empty() && !pard_ && rowCells_.empty() && cellParagraphs_.empty()
                           && cellTables_.empty() && nest_.empty();
        if (areaDepth_ >= 0 || (!ended && TableLevel() > 0)) {
            EndParagraph();
            return;
        }
        if (!ended) EndParagraph();
        if (doc_.sections.size() < 10000) doc_.sections.push_back(Section{doc_.blocks.size(), doc_.page});
    }

    // The page setup \sectd and its words give: of the section begun last,
    // or of the document's first section.
    Page& SectionPage() { return doc_.sections.empty() || areaDepth_ >= 0 ? doc_.page : doc_.sections.back().page; }

    void EndCell()
    {
        if (st_.dest != Dest::Body) return;
        CloseLevelsAbove(1);
        cellParagraphs_.push_back(TakeParagraph());
        Cell cell;
        cell.paragraphs = std::move(cellParagraphs_);
        cell.tables = std::move(cellTables_);
        cellParagraphs_.clear();
        cellTables_.clear();
        rowCells_.push_back(std::move(cell));
    }

    // A row of the cells read and their definitions (cells beyond the
    // definitions a cell wide each).
    static Row MakeRow(std::vector<Cell>& cells, const std::vector<Cell>& defs, int left, int gap)
    {
        Row row;
        row.left = left;
        row.gap = gap;
        const size_t n = std::max(cells.size(), defs.size());
        int edge = left;
        for (size_t i = 0; i < n; ++i) {
            Cell cell = i < cells.size() ? std::move(cells[i]) : Cell{};
            if (cell.paragraphs.empty()) cell.paragraphs.emplace_back();
            if (i < defs.size()) {
                cell.rightEdge = defs[i].rightEdge;
                cell.borders = defs[i].borders;
                cell.shading = defs[i].shading;
            } else {
                cell.rightEdge = edge + 1440;   // a cell the row forgot to define
            }
            edge = cell.rightEdge;
            row.cells.push_back(std::move(cell));
        }
        cells.clear();
        return row;
    }

    void EndRow()
    {
        if (st_.dest != Dest::Body) return;
        CloseRun();
        CloseLevelsAbove(1);
        if (!para_.runs.empty() || !cellParagraphs_.empty() || !cellTables_.empty()) EndCell();
        pard_ = false;
        Row row = MakeRow(rowCells_, cellDefs_, rowLeft_, rowGap_);
        if (row.cells.empty()) return;
        if (!tableOpen_ || doc_.blocks.empty() || !std::holds_alternative<Table>(doc_.blocks.back())) {
            doc_.blocks.emplace_back(Table{});
            tableOpen_ = true;
        }
        std::get<Table>(doc_.blocks.back()).rows.push_back(std::move(row));
    }

    // Cells left without \row (a text cut short) still make a row.
    void CloseRow()
    {
        CloseLevelsAbove(1);
        if (!rowCells_.empty() || !cellParagraphs_.empty() || !cellTables_.empty()) {
            if (!cellParagraphs_.empty() || !cellTables_.empty()) {
                Cell cell;
                cell.paragraphs = std::move(cellParagraphs_);
                cell.tables = std::move(cellTables_);
                cellParagraphs_.clear();
                cellTables_.clear();
                rowCells_.push_back(std::move(cell));
            }
            EndRow();
        }
    }

    // --- tables inside cells ------------------------------------------------
    // What a table of level 2 or deeper has read: the paragraphs and tables
    // of its open cell, the cells of its open row with their definitions,
    // and its rows.
    struct Nested {
        std::vector<Paragraph> paragraphs;
        std::vector<Table> tables;
        std::vector<Cell> rowCells;
        std::vector<Cell> cellDefs;
        int left = 0, gap = 0;
        Table table;
    };

    Nested& NestLevel(int level)
    {
        CloseLevelsAbove(level);
        if (nest_.size() < size_t(level - 1)) nest_.resize(size_t(level - 1));
        return nest_[size_t(level - 2)];
    }

    // The tables deeper than level end: each goes into the open cell of the
    // table around it, before that cell's next paragraph.
    void CloseLevelsAbove(int level)
    {
        while (nest_.size() + 1 > size_t(std::max(level, 1))) {
            Nested v = std::move(nest_.back());
            nest_.pop_back();
            if (!v.paragraphs.empty() || !v.tables.empty() || !v.rowCells.empty()) EndRowOf(v);   // a row cut short
            if (v.table.rows.empty()) continue;
            if (nest_.empty()) {
                v.table.before = int(cellParagraphs_.size());
                cellTables_.push_back(std::move(v.table));
            } else {
                v.table.before = int(nest_.back().paragraphs.size());
                nest_.back().tables.push_back(std::move(v.table));
            }
        }
    }

    // The level a nested cell or row ends at: that of its paragraph, at least 2.
    int NestedLevel() const { return std::max(TableLevel(), 2); }

    // The open cell of a nested table ends: its paragraphs and tables make
    // a cell of the row.
    static void EndCellOf(Nested& v)
    {
        Cell cell;
        cell.paragraphs = std::move(v.paragraphs);
        cell.tables = std::move(v.tables);
        v.paragraphs.clear();
        v.tables.clear();
        v.rowCells.push_back(std::move(cell));
    }

    // Its open row ends, with the cell still open (a text cut short).
    static void EndRowOf(Nested& v)
    {
        if (!v.paragraphs.empty() || !v.tables.empty()) EndCellOf(v);
        Row row = MakeRow(v.rowCells, v.cellDefs, v.left, v.gap);
        if (!row.cells.empty()) v.table.rows.push_back(std::move(row));
    }

    void EndNestedCell()
    {
        if (st_.dest != Dest::Body) return;
        Nested& v = NestLevel(NestedLevel());
        v.paragraphs.push_back(TakeParagraph());
        EndCellOf(v);
    }

    void EndNestedRow()
    {
        if (st_.dest != Dest::Body) return;
        CloseRun();
        Nested& v = NestLevel(NestedLevel());
        if (!para_.runs.empty()) v.paragraphs.push_back(TakeParagraph());
        EndRowOf(v);
    }

    // Where the words of a row's definition go: a nested level's inside
    // \nesttableprops or while its paragraphs are read, else the body's tables.
    Nested* RowDefinition()
    {
        const int level = st_.nestProps ? NestedLevel() : TableLevel();
        if (level < 2) return nullptr;
        if (nest_.size() < size_t(level - 1)) nest_.resize(size_t(level - 1));
        return &nest_[size_t(level - 2)];
    }

    void Finish()
    {
        skip_ = 0;
        // Groups left open at the end are closed as the writer meant them.
        while (!stack_.empty() && st_.dest != Dest::Body) {
            if (st_.ownsPicture) FinishPicture();
            PopGroup();
        }
        if (st_.dest != Dest::Body) return;
        if (areaDepth_ >= 0) FinishArea();    // a header cut short keeps what it had
        CloseText();
        // A section begins with a block: a break at the end, or one of two
        // in a row, begins none.
        auto& sections = doc_.sections;
        for (size_t i = sections.size(); i-- > 0;)
            if (sections[i].block == 0 || sections[i].block >= doc_.blocks.size()
                || (i + 1 < sections.size() && sections[i + 1].block == sections[i].block))
                sections.erase(sections.begin() + qsizetype(i));
    }

    // The text read last ends: its paragraph and any row left open.
    void CloseText()
    {
        CloseRun();
        if (!para_.runs.empty() && TableLevel() >= 2) {
            NestLevel(TableLevel()).paragraphs.push_back(TakeParagraph());
        } else if (!para_.runs.empty()) {
            Paragraph p = TakeParagraph();
            if (st_.inTable) {
                CloseLevelsAbove(1);
                cellParagraphs_.push_back(std::move(p));
            } else {
                CloseRow();
                doc_.blocks.emplace_back(std::move(p));
            }
        }
        CloseRow();
    }

    void CommitFont()
    {
        if (fontNumber_ < 0) {
            fontName_.clear();
            return;
        }
        QByteArray name = fontName_.trimmed();
        if (name.endsWith(';')) name.chop(1);
        Font f;
        f.charset = fontCharset_;
        const int cp = CodePageOfCharset(fontCharset_, doc_.codePage);
        const auto& high = detail::HighHalf(cp);
        QString decoded;
        for (char ch : name) {
            const uint8_t b = uint8_t(ch);
            if (b >= 0x20) decoded += b < 0x80 ? QChar(b) : QChar(high[b - 0x80]);
        }
        f.name = decoded;
        fonts_[fontNumber_] = std::move(f);
        ++tables_;
        cpFonts_ = SIZE_MAX; // a font redefined keeps the count: ask again
        fontNumber_ = -1;
        fontCharset_ = 1;
        fontName_.clear();
    }

    void StartPicture()
    {
        if (picActive_) return;               // a picture inside a picture adds nothing
        st_.dest = Dest::Picture;
        st_.ownsPicture = true;
        picActive_ = true;
        picKnown_ = false;
        picture_ = Picture{};
        nibble_ = -1;
    }

    void FinishPicture()
    {
        if (!picActive_) return;
        picActive_ = false;
        if (!picKnown_ || picture_.data.isEmpty()) return;
        // The picture belongs to the group around the picture's own.
        if (stack_.empty() || (stack_.back().dest != Dest::Body && stack_.back().dest != Dest::Shape)) return;
        Run r;
        r.kind = Run::Image;
        r.picture = std::move(picture_);
        picture_ = Picture{};
        const State saved = st_;
        st_ = stack_.back();
        st_.dest = Dest::Body;
        r.format = Format();
        st_ = saved;
        CloseRun();
        if (stack_.back().dest == Dest::Shape && PlaceShape(r)) return;
        para_.runs.push_back(std::move(r));
    }

    // A shape's picture placed on the page, not in a paragraph's line,
    // stands there, anchored to the body's paragraph being read; one placed
    // by its paragraph, or in a table or a header, stays in the text.
    bool PlaceShape(Run& r)
    {
        if (shapeDepth_ < 0 || shape_.yFrom == ShapePlace::Paragraph || areaDepth_ >= 0 || TableLevel() > 0) return false;
        if (doc_.fixedPictures.size() >= 10000) return false;
        const Page& pg = doc_.sections.empty() ? doc_.page : doc_.sections.back().page;
        FixedPicture f{std::move(*r.picture), shape_.page,
                       ClampTwips(shape_.x + (shape_.xFrom == ShapePlace::Page ? 0 : pg.marginLeft)),
                       ClampTwips(shape_.y + (shape_.yFrom == ShapePlace::Page ? 0 : pg.marginTop)),
                       int(std::min<size_t>(doc_.blocks.size(), INT_MAX))};
        doc_.fixedPictures.push_back(std::move(f));
        return true;
    }

    Border* ParaBorder(BorderTarget t)
    {
        switch (t) {
        case BorderTarget::ParaLeft: return &OwnPara().frame.left;
        case BorderTarget::ParaTop: return &OwnPara().frame.top;
        case BorderTarget::ParaRight: return &OwnPara().frame.right;
        case BorderTarget::ParaBottom: return &OwnPara().frame.bottom;
        case BorderTarget::CellLeft: return &cellBorders_.left;
        case BorderTarget::CellTop: return &cellBorders_.top;
        case BorderTarget::CellRight: return &cellBorders_.right;
        case BorderTarget::CellBottom: return &cellBorders_.bottom;
        default: return nullptr;
        }
    }

    template <typename F>
    void OnBorder(F apply)
    {
        if (border_ == BorderTarget::ParaBox) {
            apply(OwnPara().frame.left);
            apply(OwnPara().frame.top);
            apply(OwnPara().frame.right);
            apply(OwnPara().frame.bottom);
        } else if (Border* b = ParaBorder(border_)) {
            apply(*b);
        }
    }

    // --- control words ----------------------------------------------------------
    void Word(std::string_view w, int k, bool hasParam, int p, bool star)
    {
        const bool on = !hasParam || p != 0;
        if (st_.dest == Dest::Skip) return;
        // Most words of a text set the body's formats: they need none of the
        // destination checks.
        if (st_.dest == Dest::Body && !star && !DestinationWord(k)) {
            BodyWord(w, k, hasParam, p, on);
            return;
        }
        // Destinations first: a group that starts with "\*" and a word we do
        // not take is skipped whole.
        if (k == W("fonttbl")) { st_.dest = Dest::FontTable; fontNumber_ = -1; fontName_.clear(); return; }
        if (k == W("colortbl")) { st_.dest = Dest::ColorTable; colors_.clear(); ++tables_; color_ = {}; colorSet_ = false; return; }
        if (k == W("stylesheet")) {
            if (st_.dest != Dest::Body || areaDepth_ >= 0 || stack_.empty()) {
                st_.dest = Dest::Skip;
                return;
            }
            st_.dest = Dest::StyleSheet;
            styleDepth_ = stack_.size();
            styleOpen_ = false;
            doc_.styles.clear();
            return;
        }
        if (k == W("pict")) {
            if (st_.dest == Dest::Body || st_.dest == Dest::Shape) StartPicture();
            else st_.dest = Dest::Skip;
            return;
        }
        if (k == W("shppict")) return;
        if (k == W("shp")) {
            shape_ = ShapePlace{};
            shapeDepth_ = int(stack_.size());
            return;
        }
        if (k == W("nesttableprops")) {
            st_.nestProps = true;             // its words are those of the body
            return;
        }
        // The number or bullet another word processor writes before a list
        // paragraph for readers without lists: kept, unless the paragraph
        // turns out to be a list (\ls).
        if (k == W("listtext")) {
            if (st_.dest == Dest::Body) {
                CloseRun();
                listText_ = ListText{int(stack_.size()), para_.runs.size(), para_.runs.size()};
            }
            return;
        }
        if (k == W("field")) {
            fieldInst_.clear();
            return;
        }
        if (k == W("fldinst")) {
            st_.dest = st_.dest == Dest::Body ? Dest::FieldInst : Dest::Skip;
            return;
        }
        if (k == W("fldrslt")) {
            if (st_.dest == Dest::Body && PageField()) {
                CloseRun();
                NewRun(Run::PageNumber, Format());
                st_.dest = Dest::FieldResult;
            }
            return;
        }
        if (k == W("shpinst")) {
            st_.dest = st_.dest == Dest::Body ? Dest::Shape : Dest::Skip;
            return;
        }
        if (st_.dest == Dest::Shape) {        // of a shape only its place and picture are read
            switch (k) {
            case W("shpleft"): shape_.x = ClampTwips(p); break;
            case W("shptop"): shape_.y = ClampTwips(p); break;
            case W("shpbxpage"): shape_.xFrom = ShapePlace::Page; break;
            case W("shpbxmargin"): shape_.xFrom = ShapePlace::Margin; break;
            case W("shpbypage"): shape_.yFrom = ShapePlace::Page; break;
            case W("shpbymargin"): shape_.yFrom = ShapePlace::Margin; break;
            case W("lxpage"): shape_.page = std::clamp(p, 1, 100000); break;
            default: break;
            }
            return;
        }
        if (st_.dest == Dest::FieldInst) return;
        if (st_.dest == Dest::FieldResult) {
            if (k == W("u") && hasParam) Unicode(p);
            else CharFormatWord(k, p, on);
            return;
        }
        if (k == W("listtable")) {
            st_.dest = st_.dest == Dest::Body ? Dest::ListTable : Dest::Skip;
            return;
        }
        if (k == W("listoverridetable")) {
            st_.dest = st_.dest == Dest::Body ? Dest::ListOverrides : Dest::Skip;
            return;
        }
        if (st_.dest == Dest::ListTable) {
            ListTableWord(k, p);
            return;
        }
        if (st_.dest == Dest::ListOverrides) {
            if (k == W("listid")) overrideList_ = p;
            else if (k == W("ls") && overrides_.size() < 10000) overrides_[p] = overrideList_;
            return;
        }
        if (OurDestination(k, p)) return;
        if (SkippedDestination(k) || star) {
            st_.dest = Dest::Skip;
            return;
        }

        if (st_.dest == Dest::FontTable) {
            if (k == W("f")) { CommitFont(); fontNumber_ = p; fontCharset_ = 1; }
            else if (k == W("fcharset")) fontCharset_ = p;
            return;
        }
        if (st_.dest == Dest::ColorTable) {
            if (k == W("red")) { color_.red = uint8_t(std::clamp(p, 0, 255)); colorSet_ = true; }
            else if (k == W("green")) { color_.green = uint8_t(std::clamp(p, 0, 255)); colorSet_ = true; }
            else if (k == W("blue")) { color_.blue = uint8_t(std::clamp(p, 0, 255)); colorSet_ = true; }
            return;
        }
        if (st_.dest == Dest::Picture) {
            PictureWord(k, hasParam, p);
            return;
        }
        if (st_.dest == Dest::ListNumber) {
            ListWord(k, hasParam, p);
            return;
        }
        if (st_.dest == Dest::ListBullet) {
            if (k == W("u") && hasParam) Unicode(p);
            else if (k == W("bullet")) TakeBullet(0x2022);
            return;
        }
        if (st_.dest == Dest::StyleSheet) {
            // A style's own words; of its formats only the characters' are kept.
            if (k == W("s")) style_.number = std::clamp(p, 0, 32767);
            else if (k == W("cs") || k == W("ds") || k == W("ts")) {
                styleOpen_ = false;           // a character, section or table style: not a paragraph's
                st_.dest = Dest::Skip;
            } else if (k == W("u") && hasParam) Unicode(p);
            else CharFormatWord(k, p, on);
            return;
        }
        BodyWord(w, k, hasParam, p, on);
    }

    // The words of the body's text, paragraphs, tables and page.
    void BodyWord(std::string_view w, int k, bool hasParam, int p, bool on)
    {
        // Text and its formats: the words of nearly every text, dispatched
        // by their number at once.
        char16_t c = 0;
        switch (k) {
        case W("u"): if (hasParam) Unicode(p); return;
        case W("uc"): st_.uc = std::clamp(p, 0, 16); return;
        case W("par"): EndParagraph(); return;
        case W("sect"): EndSection(); return;
        case W("tab"): Special(Run::Tab); return;
        case W("line"): Special(Run::LineBreak); return;
        case W("page"): Special(Run::PageBreak); return;
        case W("cell"): EndCell(); return;
        case W("row"): EndRow(); return;
        case W("nestcell"): EndNestedCell(); return;
        case W("nestrow"): EndNestedRow(); return;
        case W("lquote"): c = 0x2018; break;
        case W("rquote"): c = 0x2019; break;
        case W("ldblquote"): c = 0x201C; break;
        case W("rdblquote"): c = 0x201D; break;
        case W("bullet"): c = 0x2022; break;
        case W("endash"): c = 0x2013; break;
        case W("emdash"): c = 0x2014; break;
        case W("enspace"): c = 0x2002; break;
        case W("emspace"): c = 0x2003; break;
        case W("qmspace"): c = 0x2005; break;
        case W("ansicpg"):
            if (IsKnownCodePage(p)) {
                doc_.codePage = p;
                ++tables_;                    // the text's bytes may decode otherwise: a run asks again
            }
            return;
        case W("deff"):
            defaultFont_ = p;
            ++tables_;                        // formats made for the default font may name another
            return;
        default:
            if (CharFormatWord(k, p, on)) return;
            break;
        }
        if (c) {
            Text(QStringView(&c, 1));
            return;
        }

        // Paragraphs.
        if (k == W("pard")) { OwnPara() = kPlainParagraph; st_.listIndentIn = false; st_.pageBreakBefore = false; st_.listOfTable = false; st_.inTable = false; st_.itap = 1; st_.nextTabKind = TabStop::Left; fixed_ = false; pard_ = true; return; }
        if (k == W("intbl")) { st_.inTable = true; return; }
        if (k == W("itap")) {
            st_.itap = std::clamp(p, 0, kMaxTableLevel);
            if (st_.itap == 0) st_.inTable = false;
            else st_.inTable = true;
            return;
        }
        if (k == W("lxviewmode")) { doc_.viewMode = std::clamp(p, 0, 2); return; }
        if (k == W("pagebb")) { st_.pageBreakBefore = true; return; }
        if (k == W("ls")) { OwnPara().list = ListOfOverride(p, Para().list.level); st_.listIndentIn = st_.listOfTable = true; DropListText(); return; }
        if (k == W("ilvl")) { if (Para().list.kind != ListFormat::None) OwnPara().list.level = std::clamp(p + 1, 1, 9); return; }
        if (k == W("s")) { OwnPara().style = std::clamp(p, 0, 32767); return; }
        if (k == W("ql")) { OwnPara().align = Align::Left; return; }
        if (k == W("qc")) { OwnPara().align = Align::Center; return; }
        if (k == W("qr")) { OwnPara().align = Align::Right; return; }
        if (k == W("qj") || k == W("qd")) { OwnPara().align = Align::Justify; return; }
        if (k == W("li")) { OwnPara().leftIndent = ClampTwips(p); return; }
        if (k == W("ri")) { OwnPara().rightIndent = ClampTwips(p); return; }
        if (k == W("fi")) { OwnPara().firstIndent = ClampTwips(p); return; }
        if (k == W("sb")) { OwnPara().spaceBefore = ClampTwips(p); return; }
        if (k == W("sa")) { OwnPara().spaceAfter = ClampTwips(p); return; }
        if (k == W("sl")) { OwnPara().lineSpacing = ClampTwips(p); return; }
        if (k == W("slmult")) { OwnPara().lineMultiple = p != 0; return; }
        if (k == W("tqc")) { st_.nextTabKind = TabStop::Center; return; }
        if (k == W("tqr")) { st_.nextTabKind = TabStop::Right; return; }
        if (k == W("tqdec")) { st_.nextTabKind = TabStop::Decimal; return; }
        if (k == W("tx")) {
            // A paragraph has few tab stops; a text that sets thousands is not honoured past a page's worth.
            if (Para().tabs.size() < 64) OwnPara().tabs.push_back(TabStop{ClampTwips(p), st_.nextTabKind});
            st_.nextTabKind = TabStop::Left;
            return;
        }
        if (k == W("tb")) {
            if (Para().tabs.size() < 64) OwnPara().tabs.push_back(TabStop{ClampTwips(p), TabStop::Bar});
            return;
        }
        if (k == W("posx")) { fixed_ = true; fixedX_ = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("posy")) { fixed_ = true; fixedY_ = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("headery")) { doc_.headerDistance = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("footery")) { doc_.footerDistance = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("brdrl")) { border_ = BorderTarget::ParaLeft; return; }
        if (k == W("brdrt")) { border_ = BorderTarget::ParaTop; return; }
        if (k == W("brdrr")) { border_ = BorderTarget::ParaRight; return; }
        if (k == W("brdrb")) { border_ = BorderTarget::ParaBottom; return; }
        if (k == W("box")) { border_ = BorderTarget::ParaBox; return; }
        if (k == W("clbrdrl")) { border_ = BorderTarget::CellLeft; return; }
        if (k == W("clbrdrt")) { border_ = BorderTarget::CellTop; return; }
        if (k == W("clbrdrr")) { border_ = BorderTarget::CellRight; return; }
        if (k == W("clbrdrb")) { border_ = BorderTarget::CellBottom; return; }
        if (k == W("brdrnone")) { OnBorder([](Border& b) { b.style = Border::None; }); return; }
        if (k == W("brdrdb")) { OnBorder([](Border& b) { b.style = Border::Double; }); return; }
        if (w.rfind("brdr", 0) == 0 && w.size() > 4 && k != W("brdrw") && k != W("brdrcf") && k != W("brdrbtw") && k != W("brdrbar")) {
            OnBorder([](Border& b) { b.style = Border::Single; });   // every other line style draws one line
            return;
        }
        if (k == W("lxframejoin")) { OwnPara().frameJoined = true; return; }
        if (k == W("brdrw")) { OnBorder([p](Border& b) { b.width = std::clamp(p, 0, 1440); }); return; }
        if (k == W("brsp")) { OnBorder([p](Border& b) { b.space = std::clamp(p, 0, 1440); }); return; }

        // Tables.
        if (k == W("clcbpat")) { cellShading_ = p; return; }
        if (k == W("trowd") || k == W("trleft") || k == W("trgaph") || k == W("cellx")) {
            Nested* nested = RowDefinition();
            std::vector<Cell>& defs = nested ? nested->cellDefs : cellDefs_;
            int& left = nested ? nested->left : rowLeft_;
            int& gap = nested ? nested->gap : rowGap_;
            if (k == W("trowd")) { defs.clear(); cellBorders_ = Borders{}; cellShading_ = 0; left = 0; gap = 0; border_ = BorderTarget::None; }
            else if (k == W("trleft")) left = ClampTwips(p);
            else if (k == W("trgaph")) gap = std::clamp(p, 0, 1440);
            else {
                if (defs.size() < 64) defs.push_back(Cell{ClampTwips(p), cellBorders_, {}, {}, ColorAt(cellShading_)});
                cellBorders_ = Borders{};
                cellShading_ = 0;
                border_ = BorderTarget::None;
            }
            return;
        }

        // The page: the document's, and that of its sections.
        // The document's page is kept apart too: \sectd gives it to the
        // section it begins, whatever the section before had.
        if (k == W("paperw")) { doc_.page.width = defaultPage_.width = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("paperh")) { doc_.page.height = defaultPage_.height = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("margl")) { doc_.page.marginLeft = defaultPage_.marginLeft = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("margr")) { doc_.page.marginRight = defaultPage_.marginRight = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("margt")) { doc_.page.marginTop = defaultPage_.marginTop = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("margb")) { doc_.page.marginBottom = defaultPage_.marginBottom = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("sectd")) {
            if (areaDepth_ < 0) SectionPage() = defaultPage_;
            return;
        }
        if (k == W("pgwsxn")) { SectionPage().width = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("pghsxn")) { SectionPage().height = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("marglsxn")) { SectionPage().marginLeft = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("margrsxn")) { SectionPage().marginRight = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("margtsxn")) { SectionPage().marginTop = std::clamp(p, 0, kMaxTwips); return; }
        if (k == W("margbsxn")) { SectionPage().marginBottom = std::clamp(p, 0, kMaxTwips); return; }
        // Anything else is a word this reader does not need.
    }

    // The words of the characters' format; true when k was one of them.
    [[gnu::always_inline]] bool CharFormatWord(int k, int p, bool on)
    {
        switch (k) {
        case W("plain"):
            st_.fontSize = State::kPlainFontSize;
            st_.switches = 0;
            st_.colors = 0;
            return true;
        case W("f"): st_.fontSize = Whole((st_.fontSize & ~uint64_t(UINT32_MAX)) | uint32_t(p)); return true;
        case W("fs"): st_.fontSize = Whole(Pair(st_.Font(), p > 0 ? std::min(p, 3276) : 24)); return true;
        case W("b"): st_.SetSwitch(kBold, on); return true;
        case W("i"): st_.SetSwitch(kItalic, on); return true;
        case W("strike"): case W("striked"): st_.SetSwitch(kStrike, on); return true;
        case W("ulnone"): st_.SetSwitch(kUnderline, false); return true;
        case W("ul"): case W("uld"): case W("uldb"): case W("ulw"): case W("ulwave"): case W("ulth"):
        case W("uldash"): case W("uldashd"): case W("uldashdd"): case W("ulhwave"): case W("ulldash"):
        case W("ulthd"): case W("ulthdash"): case W("ulthldash"): case W("ululdbwave"):
            st_.SetSwitch(kUnderline, on);
            return true;
        case W("cf"): st_.colors = Whole((st_.colors & ~uint64_t(UINT32_MAX)) | uint32_t(p)); return true;
        case W("highlight"): case W("cb"): case W("chcbpat"): st_.colors = Whole(Pair(int(uint32_t(st_.colors)), p)); return true;
        default: return false;
        }
    }

    void PictureWord(int k, bool hasParam, int p)
    {
        if (k == W("pngblip")) { picture_.kind = PictureKind::Png; picKnown_ = true; }
        else if (k == W("jpegblip")) { picture_.kind = PictureKind::Jpeg; picKnown_ = true; }
        else if (k == W("emfblip")) { picture_.kind = PictureKind::Emf; picKnown_ = true; }
        else if (k == W("dibitmap")) { picture_.kind = PictureKind::Dib; picKnown_ = true; }
        else if (k == W("wmetafile")) {
            picture_.kind = PictureKind::Wmf;
            picture_.mapMode = hasParam ? std::clamp(p, 1, 8) : 8;
            picKnown_ = true;
        }
        else if (k == W("macpict") || k == W("pmmetafile") || k == W("wbitmap")) picKnown_ = false;
        else if (k == W("picw")) picture_.width = std::clamp(p, 0, kMaxTwips);
        else if (k == W("pich")) picture_.height = std::clamp(p, 0, kMaxTwips);
        else if (k == W("picwgoal")) picture_.goalWidth = std::clamp(p, 0, kMaxTwips);
        else if (k == W("pichgoal")) picture_.goalHeight = std::clamp(p, 0, kMaxTwips);
        else if (k == W("picscalex")) picture_.scaleX = std::clamp(p, 1, 1000);
        else if (k == W("picscaley")) picture_.scaleY = std::clamp(p, 1, 1000);
        else if (k == W("lxdl")) picture_.distLeft = std::clamp(p, 0, 1440 * 20);
        else if (k == W("lxdt")) picture_.distTop = std::clamp(p, 0, 1440 * 20);
        else if (k == W("lxdr")) picture_.distRight = std::clamp(p, 0, 1440 * 20);
        else if (k == W("lxdb")) picture_.distBottom = std::clamp(p, 0, 1440 * 20);
    }

    // Destinations this reader takes that others skip: header and footer
    // areas, paragraph numbering, and the groups of ours (picture distances,
    // a fixed picture's page). True when w was one of them.
    bool OurDestination(int k, int p)
    {
        static const std::pair<int, int> areas[] = {
            {W("header"), Header}, {W("headerr"), Header}, {W("headerf"), HeaderFirst},
            {W("footer"), Footer}, {W("footerr"), Footer}, {W("footerf"), FooterFirst}};
        const auto it = std::find_if(std::begin(areas), std::end(areas), [k](const auto& a) { return a.first == k; });
        if (it != std::end(areas)) {
            if (st_.dest != Dest::Body || areaDepth_ >= 0 || stack_.empty()) {
                st_.dest = Dest::Skip;
                return true;
            }
            // The body read so far waits aside while the area fills the blocks.
            CloseRun();
            saved_.blocks = std::move(doc_.blocks);
            saved_.para = std::move(para_);
            saved_.cellParagraphs = std::move(cellParagraphs_);
            saved_.rowCells = std::move(rowCells_);
            saved_.cellTables = std::move(cellTables_);
            saved_.nest = std::move(nest_);
            saved_.tableOpen = tableOpen_;
            doc_.blocks.clear();
            para_ = Paragraph{};
            cellParagraphs_.clear();
            rowCells_.clear();
            cellTables_.clear();
            nest_.clear();
            tableOpen_ = false;
            area_ = it->second;
            areaDepth_ = int(stack_.size());
            markSet_ = false;
            st_.inTable = false;
            return true;
        }
        if (k == W("pn")) {
            st_.dest = st_.dest == Dest::Body && !stack_.empty() ? Dest::ListNumber : Dest::Skip;
            if (st_.dest == Dest::ListNumber) {
                ListFormat& l = ParaOf(stack_.size() - 1).list;
                l = ListFormat{};
                l.kind = ListFormat::Numbers;
                // Other programs hang the bullet or number by \li and \fi
                // as ours do (\lxpnind): without the hang taken out, the
                // list's text would stand its indent further in, and be
                // saved so.
                stack_.back().listIndentIn = true;
            }
            return true;
        }
        if (k == W("pntxtb") && st_.dest == Dest::ListNumber && stack_.size() >= 2) {
            st_.dest = Dest::ListBullet;
            bulletTarget_ = stack_.size() - 2;
            bulletTaken_ = false;
            return true;
        }
        if (k == W("pntext") || k == W("pntxta") || k == W("pntxtb") || k == W("headerl") || k == W("footerl")) {
            st_.dest = Dest::Skip;
            return true;
        }
        if (k == W("lxpicdist") && st_.dest == Dest::Picture) return true;
        if (k == W("lxpage")) {
            fixedPage_ = std::clamp(p, 1, 100000);
            st_.dest = Dest::Skip;
            return true;
        }
        if (k == W("titlepg")) return true;
        return false;
    }

    // The runs of the paragraph's \listtext go: the paragraph is a list.
    void DropListText()
    {
        if (listText_.depth > 0 || listText_.to <= listText_.from || listText_.to > para_.runs.size()) return;
        CloseRun();
        para_.runs.erase(para_.runs.begin() + qsizetype(listText_.from), para_.runs.begin() + qsizetype(listText_.to));
        listText_ = ListText{};
    }

    // Whether the field being read is a page number ("PAGE" and its switches).
    bool PageField() const
    {
        const QByteArray inst = fieldInst_.simplified();
        return inst == "PAGE" || inst.startsWith("PAGE ");
    }

    // Words of the list table: of each list, the numbering and start of its
    // first level, kept by the list's id.
    void ListTableWord(int k, int p)
    {
        if (k == W("list")) {
            listLevels_ = 0;
            listDef_ = ListDef{};
        } else if (k == W("listlevel")) {
            ++listLevels_;
        } else if (listLevels_ == 1 && k == W("levelnfc")) {
            listDef_.nfc = p;
        } else if (listLevels_ == 1 && k == W("levelstartat")) {
            listDef_.start = std::clamp(p, 0, 32767);
        } else if (k == W("listid") && lists_.size() < 10000) {
            lists_[p] = listDef_;
        }
    }

    // The list a paragraph's \lsN names, through the override table; an
    // unknown one is a bulleted list.
    ListFormat ListOfOverride(int ls, int level) const
    {
        ListFormat l;
        l.kind = ListFormat::Bullets;
        l.level = std::clamp(level, 1, 9);
        const auto o = overrides_.find(ls);
        if (o == overrides_.end()) return l;
        const auto d = lists_.find(o->second);
        if (d == lists_.end()) return l;
        // Numbering formats: 0 1, 2, 3; 1 I, II; 2 i, ii; 3 A, B; 4 a, b;
        // 23 bullet, 255 none.
        static const std::map<int, int> styles = {{0, 3}, {1, 6}, {2, 7}, {3, 4}, {4, 5}};
        const auto st = styles.find(d->second.nfc);
        if (st == styles.end()) return l;
        l.kind = ListFormat::Numbers;
        l.style = st->second;
        l.start = d->second.start;
        return l;
    }

    // Words of a \pn group; they describe the paragraph of the group around it.
    void ListWord(int k, bool hasParam, int p)
    {
        if (stack_.empty()) return;
        ListFormat& l = ParaOf(stack_.size() - 1).list;
        if (k == W("pnlvlblt")) l.kind = ListFormat::Bullets;
        else if (k == W("pnlvlbody") || k == W("pnlvlcont")) l.kind = ListFormat::Numbers;
        else if (k == W("pnlvl") || k == W("lxpnlvl")) { if (hasParam) l.level = std::clamp(p, 1, 9); }
        else if (k == W("pndec")) l.style = 3;
        else if (k == W("pnucltr")) l.style = 4;
        else if (k == W("pnlcltr")) l.style = 5;
        else if (k == W("pnucrm")) l.style = 6;
        else if (k == W("pnlcrm")) l.style = 7;
        else if (k == W("pnstart")) l.start = std::clamp(p, 0, 32767);
        else if (k == W("pnindent")) l.indent = std::clamp(p, 0, 31680);
        else if (k == W("lxpnind")) stack_.back().listIndentIn = true;
    }

    // A header or footer group closed: its blocks go to the area, the body
    // read before it comes back.
    void FinishArea()
    {
        CloseText();
        doc_.headerFooter[area_] = std::move(doc_.blocks);
        doc_.blocks = std::move(saved_.blocks);
        para_ = std::move(saved_.para);
        cellParagraphs_ = std::move(saved_.cellParagraphs);
        rowCells_ = std::move(saved_.rowCells);
        cellTables_ = std::move(saved_.cellTables);
        nest_ = std::move(saved_.nest);
        tableOpen_ = saved_.tableOpen;
        saved_ = Saved{};
        areaDepth_ = -1;
        markSet_ = false;
    }

    // A paragraph placed on the page (\posx, \posy): its pictures stand
    // where it says, outside the flow; its text, if any, stays in the flow.
    bool TakeFixedPictures()
    {
        fixed_ = false;
        CloseRun();
        bool text = false;
        std::vector<Run> kept;
        for (Run& r : para_.runs) {
            if (r.kind == Run::Image) {
                if (doc_.fixedPictures.size() < 10000)
                    doc_.fixedPictures.push_back(FixedPicture{std::move(*r.picture), fixedPage_, fixedX_, fixedY_});
            } else {
                text = text || r.kind == Run::Text;
                kept.push_back(std::move(r));
            }
        }
        para_.runs = std::move(kept);
        fixedPage_ = 1;
        if (text) return false;
        para_ = Paragraph{};
        return true;
    }

    const char* data_;
    int size_;
    int pos_ = 0;
    int limit_ = size_;                   // where the token loop stops: the end, or 0 once done
    bool done_ = false;
    bool cut_ = false;
    QByteArray fieldInst_;                // the instruction of the field being read
    struct ListText {
        int depth = 0;                    // of its group while it is open
        size_t from = 0, to = 0;          // its runs in the paragraph
    };
    ListText listText_;
    struct ListDef {
        int nfc = 23;
        int start = 1;
    };
    std::map<int, ListDef> lists_;        // by \listid
    std::map<int, int> overrides_;        // \ls -> \listid
    ListDef listDef_;
    int listLevels_ = 0;
    int overrideList_ = 0;
    bool star_ = false;
    int skip_ = 0;                        // fallback characters still to skip after \uN

    Document doc_;
    Page defaultPage_;                  // the document's page (\paperw and its words), which \sectd gives
    State st_;
    std::vector<State> stack_;
    // The paragraph formats of the open groups, apart from their states: a
    // group takes its own copy when it first changes its format, not at
    // every "{" (a paragraph's format is many times the rest of the state,
    // and most groups change only the characters' format). Each entry is
    // the format of the groups from its depth up to the next entry's.
    struct GroupPara {
        size_t depth;
        ParagraphFormat format;
    };
    std::vector<GroupPara> paras_ = std::vector<GroupPara>(1, GroupPara{0, {}});

    QString textBlock_;
    char16_t* textLimit_ = nullptr;       // the end of textBlock_'s room (KeepLimit)
    qsizetype runStart_ = 0;              // where the open run's text begins in textBlock_
    FormatKey runKey_;
    std::array<FormatKey, 8> madeKeys_;
    std::array<MadeFormat, 8> made_;
    size_t madeCount_ = 0, madeNext_ = 0;
    // Of each slot of made_, the slots whose formats are equal to its own
    // (itself too); and the slot of the open run's format, kNoMade when
    // none holds it any more.
    std::array<uint8_t, 8> madeSame_{};
    static constexpr size_t kNoMade = SIZE_MAX;
    size_t runMade_ = kNoMade;
    bool runOpen_ = false;
    unsigned tables_ = 0;                 // counts the changes of the font and colour tables and code page
    const std::array<char16_t, 128>* runHigh_ = nullptr;   // the code page's table of the open run's text
    bool surrogates_ = false;             // a \u gave half a surrogate pair
    const std::array<char16_t, 128>* high_ = nullptr;
    int highCodePage_ = 0;

    std::map<int, Font> fonts_;
    int cp_ = 0, cpFont_ = INT_MIN, cpDocument_ = 0;
    size_t cpFonts_ = SIZE_MAX;
    int defaultFont_ = 0;
    int fontNumber_ = -1;
    int fontCharset_ = 1;
    QByteArray fontName_;

    // The style sheet: the depth of its group and the style being read.
    size_t styleDepth_ = 0;
    Style style_;
    bool styleOpen_ = false;
    // A bullet's text: the state of the paragraph it is for.
    size_t bulletTarget_ = SIZE_MAX;
    bool bulletTaken_ = false;

    std::vector<std::optional<Color>> colors_;
    Color color_;
    bool colorSet_ = false;

    bool picActive_ = false;
    bool picKnown_ = false;
    Picture picture_;
    int nibble_ = -1;

    Paragraph para_;
    std::vector<Paragraph> cellParagraphs_;
    std::vector<Cell> rowCells_;
    std::vector<Cell> cellDefs_;
    Borders cellBorders_;
    int cellShading_ = 0;                 // colour index of the next cell's background
    BorderTarget border_ = BorderTarget::None;
    int rowLeft_ = 0;
    int rowGap_ = 0;
    bool tableOpen_ = false;

    // A header or footer being read: its area, the depth of its group and
    // the body waiting aside.
    struct Saved {
        std::vector<Block> blocks;
        Paragraph para;
        std::vector<Paragraph> cellParagraphs;
        std::vector<Cell> rowCells;
        std::vector<Table> cellTables;
        std::vector<Nested> nest;
        bool tableOpen = false;
    };
    Saved saved_;
    int area_ = 0;
    int areaDepth_ = -1;
    bool fixed_ = false;
    int fixedX_ = 0, fixedY_ = 0, fixedPage_ = 1;
    // The shape being read (\shp): where it is placed from, and the depth of its group.
    struct ShapePlace {
        enum From { Paragraph, Margin, Page };
        int x = 0, y = 0;
        From xFrom = Margin, yFrom = Paragraph;
        int page = 0;                     // ours: the page it stands on; 0 its anchor's
    };
    ShapePlace shape_;
    int shapeDepth_ = -1;
    // Tables of level 2 and deeper being read (level 2 first), and the
    // tables of the body's cell being read.
    std::vector<Nested> nest_;
    std::vector<Table> cellTables_;
    bool pard_ = false;                   // a paragraph was begun (\pard) since the last block ended
    // The format of a group that closed in the paragraph being read before
    // any text of it: what its mark is left with, should it stay empty.
    bool markSet_ = false;
    FormatKey markKey_;
};

} // namespace

Document ReadRtf(const QByteArray& bytes)
{
    return Reader(bytes).Read();
}

Document ReadRtf(const QByteArray& bytes, bool& cutShort)
{
    Reader reader(bytes);
    Document d = reader.Read();
    cutShort = reader.Cut();
    return d;
}

} // namespace rtf
