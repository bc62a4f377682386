#pragma once
// Rich text as the programs store and exchange it: a document model with an
// RTF reader and writer of our own. No widget is needed; the rich-text box
// (platform/forms/RichTextBox.h) and the print layer map this model to and
// from what they show.
//
// Measures are in twips (1/1440 inch) unless said otherwise; font sizes in
// half points, as RTF writes them.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace rtf {

// Nesting of groups deeper than this is refused: no word processor writes
// more than a few dozen levels, and a deeper text is damaged or hostile.
constexpr int kMaxGroupDepth = 1000;

struct Color {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Color&) const = default;
};

// A font's name as a character format holds it: one pointer to a shared
// copy of the name. Every run of a document holds a format, and a document
// has thousands of runs and a handful of fonts; a whole string in each run
// would make every run two pointers larger. Reads as a QString; assigning a
// string makes a new shared copy, copying a FontName shares it. An empty
// name reads as a null string.
//
// The first names a program meets (a few hundred, of a sensible length)
// are kept once for the whole program: copies of those share it without
// counting, so a document's thousands of runs take and drop their font
// without a locked instruction each. Other names are counted copies.
class FontName {
public:
    FontName() = default;
    explicit FontName(const QString& name) : d_(name.isEmpty() ? nullptr : Make(name)) {}
    FontName(const FontName& o) noexcept : d_(o.d_) { Hold(); }
    FontName(FontName&& o) noexcept : d_(o.d_) { o.d_ = nullptr; }
    FontName& operator=(const FontName& o) noexcept
    {
        if (d_ != o.d_) {
            o.Hold();
            Release();
            d_ = o.d_;
        }
        return *this;
    }
    FontName& operator=(FontName&& o) noexcept
    {
        if (this != &o) {
            Release();
            d_ = o.d_;
            o.d_ = nullptr;
        }
        return *this;
    }
    FontName& operator=(const QString& name) { return *this = FontName(name); }
    ~FontName() { Release(); }

    operator const QString&() const noexcept { return d_ ? d_->name : Empty(); }
    bool isEmpty() const noexcept { return !d_; }

    friend bool operator==(const FontName& a, const FontName& b)
    {
        return a.d_ == b.d_ || static_cast<const QString&>(a) == static_cast<const QString&>(b);
    }
    friend bool operator==(const FontName& a, const QString& b) { return static_cast<const QString&>(a) == b; }

private:
    struct Shared {
        std::atomic<int> ref;
        bool lasting;                   // kept for the whole program: not counted
        const QString name;
    };
    void Hold() const noexcept
    {
        if (d_ && !d_->lasting) d_->ref.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept
    {
        if (d_ && !d_->lasting && d_->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) delete d_;
        d_ = nullptr;
    }
    // The kept copy of the name, or a new counted one.
    static Shared* Make(const QString& name);
    static const QString& Empty();
    Shared* d_ = nullptr;
};

// Its switches are single bits: a format is in every run, and the run
// places its kind in the format's last, unused bytes.
struct CharFormat {
    FontName font;                      // the font's name; empty = the document's default font
    int halfPoints = 24;                // 12 pt unless the text says otherwise
    bool bold : 1 = false;
    bool italic : 1 = false;
    bool underline : 1 = false;
    bool strike : 1 = false;
    // Fills the switches' byte, always false: a copy of a format (a new run
    // is one) then writes the byte whole, where it would otherwise read the
    // byte it overwrites to keep its other bits, and wait for the memory of
    // the new run to arrive before going on.
    bool spareBits : 4 = false;
    std::optional<Color> color;         // none = automatic (black)
    std::optional<Color> highlight;     // none = no background
    bool operator==(const CharFormat&) const = default;
};

enum class PictureKind { Png, Jpeg, Dib, Wmf, Emf };

struct Picture {
    PictureKind kind = PictureKind::Png;
    QByteArray data;                    // the picture's own bytes (a WMF without its placeable header)
    int width = 0;                      // \picw, \pich: pixels of a bitmap, 0.01 mm of a metafile
    int height = 0;
    int goalWidth = 0;                  // the size it is shown at, in twips; 0 = not given
    int goalHeight = 0;
    int scaleX = 100;                   // percent of the goal size
    int scaleY = 100;
    int mapMode = 8;                    // mapping mode of a WMF (8 = anisotropic)
    // Distances between the picture and the text around it, in twips;
    // written in a group of our own that other readers skip.
    int distLeft = 0, distTop = 0, distRight = 0, distBottom = 0;
    bool operator==(const Picture&) const = default;
};

// A run's picture, held apart from the run: a document has many text runs
// and few pictures, and a picture inside every run would make each run twice
// as large. Copies copy the picture; an empty holder reads as a default
// picture and is filled on the first write.
class RunPicture {
public:
    RunPicture() = default;
    RunPicture(Picture p) : p_(std::make_unique<Picture>(std::move(p))) {}
    RunPicture(const RunPicture& o) : p_(o.p_ ? std::make_unique<Picture>(*o.p_) : nullptr) {}
    RunPicture(RunPicture&&) noexcept = default;
    RunPicture& operator=(const RunPicture& o)
    {
        if (this != &o) p_ = o.p_ ? std::make_unique<Picture>(*o.p_) : nullptr;
        return *this;
    }
    RunPicture& operator=(RunPicture&&) noexcept = default;
    const Picture& operator*() const { return p_ ? *p_ : None(); }
    const Picture* operator->() const { return &**this; }
    Picture& operator*()
    {
        if (!p_) p_ = std::make_unique<Picture>();
        return *p_;
    }
    Picture* operator->() { return &**this; }
    bool operator==(const RunPicture& o) const { return **this == *o; }

private:
    static const Picture& None();
    std::unique_ptr<Picture> p_;
};

// One piece of a paragraph. Built as Run{kind, text, format, picture}; its
// members lie in another order, the kind in the format's spare bytes, so
// that a run, of which a text has one every few words, takes 56 bytes.
struct Run {
    // PageNumber: the number of the page it is printed on (a PAGE field);
    // its text is the number it showed last.
    enum Kind : uint8_t { Text, Tab, LineBreak, PageBreak, Image, PageNumber };
    Run() = default;
    explicit Run(Kind k, QString t = {}, CharFormat f = {}, RunPicture p = {})
        : text(std::move(t)), format(std::move(f)), kind(k), picture(std::move(p))
    {
    }
    QString text;                       // Text and PageNumber only
    [[no_unique_address]] CharFormat format;
    Kind kind = Text;
    RunPicture picture;                 // Image only
    bool operator==(const Run&) const = default;
};

struct Border {
    enum Style { None, Single, Double };
    Style style = None;
    int width = 0;                      // line width; 0 = the reader's thinnest line
    int space = 0;                      // distance between the line and the text
    bool operator==(const Border&) const = default;
};

struct Borders {
    Border left, top, right, bottom;
    bool operator==(const Borders&) const = default;
};

struct TabStop {
    enum Kind { Left, Center, Right, Decimal, Bar };   // a bar tab is a vertical line, no stop
    int position = 0;
    Kind kind = Left;
    bool operator==(const TabStop&) const = default;
};

enum class Align { Left, Center, Right, Justify };

// A bulleted or numbered paragraph (RTF's paragraph numbering, \pn).
struct ListFormat {
    enum Kind { None = 0, Bullets = 2, Numbers = 4 };
    Kind kind = None;
    // Numbers: 3 "1, 2, 3", 4 "A, B, C", 5 "a, b, c", 6 "I, II, III", 7 "i, ii, iii".
    int style = 3;
    int level = 1;                      // 1 to 9
    int start = 1;
    int indent = 360;                   // from the number to the text, twips, >= 0
    char16_t bullet = 0x2022;           // Bullets: the character before the text
    bool operator==(const ListFormat&) const = default;
};

struct ParagraphFormat {
    Align align = Align::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;                // relative to the left indent; negative hangs
    int spaceBefore = 0;
    int spaceAfter = 0;
    // Line spacing as RTF gives it: 0 single; with lineMultiple, 240 per
    // line; otherwise at least this height, or exactly -lineSpacing when negative.
    int lineSpacing = 0;
    bool lineMultiple = false;
    std::vector<TabStop> tabs;
    Borders frame;                      // the paragraph's frame lines
    // Framed paragraphs in a row that all have this share one frame: no
    // lines between them, the side lines running through.
    bool frameJoined = false;
    ListFormat list;
    int style = 0;                      // the number of its paragraph style (\sN), 0 "Normal"
    bool operator==(const ParagraphFormat&) const = default;
};

struct Paragraph {
    ParagraphFormat format;
    // An empty paragraph may hold one text run without text: the format
    // of its mark, which its blank line is shown and written in.
    std::vector<Run> runs;
    Paragraph() = default;
    // Built as Paragraph{format, runs}, as before it had a destructor of its own.
    Paragraph(ParagraphFormat f, std::vector<Run> r) : format(std::move(f)), runs(std::move(r)) {}
    Paragraph(const Paragraph&) = default;
    Paragraph(Paragraph&&) noexcept = default;
    Paragraph& operator=(const Paragraph&) = default;
    Paragraph& operator=(Paragraph&&) noexcept = default;
    // Gives up its runs' texts stretch by stretch (see RtfDocument.cpp).
    ~Paragraph();
    // Its plain text: a tab as '\t', a line break as '\v', a page break as
    // '\f', a picture as U+FFFC.
    QString Text() const;
    bool operator==(const Paragraph&) const = default;
};

struct Table;

struct Cell {
    int rightEdge = 0;                  // from the page's left margin
    Borders borders;
    std::vector<Paragraph> paragraphs;  // at least one after reading
    // Tables inside the cell, in order; each stands before the paragraph
    // its `before` names (a cell always ends with a paragraph).
    std::vector<Table> tables;
    std::optional<Color> shading;       // the cell's background (\clcbpat); none = clear
    bool operator==(const Cell&) const = default;
};

struct Row {
    int left = 0;                       // left edge of the row (\trleft)
    int gap = 0;                        // half the space between the texts of two cells (\trgaph)
    std::vector<Cell> cells;
    bool operator==(const Row&) const = default;
};

struct Table {
    std::vector<Row> rows;
    int before = 0;                     // inside a cell: the cell's paragraph it stands before
    bool operator==(const Table&) const = default;
};

// Tables are nested at most this deep (a table in a cell of a table is
// level 2); deeper levels of a text are read into the deepest.
constexpr int kMaxTableLevel = 8;

using Block = std::variant<Paragraph, Table>;

// A document that says nothing of its page gets an A4 page with the margins
// RTF assumes by default.
struct Page {
    int width = 11906;
    int height = 16837;
    int marginLeft = 1800;
    int marginRight = 1800;
    int marginTop = 1440;
    int marginBottom = 1440;
    bool operator==(const Page&) const = default;
};

// Header and footer areas, numbered as the document editor numbers them.
enum Area { Header = 1, HeaderFirst = 2, Footer = 4, FooterFirst = 8 };

// A picture at a fixed place of a page, outside the flow of the text
// (a shape, \shp, placed by \shpleft and \shptop from the page's corner).
// Its anchor is the body's paragraph it is kept with; the page is the
// anchor's page unless the picture names its own.
struct FixedPicture {
    Picture picture;
    int page = 1;                       // from 1; 0 the page its anchor is laid out on
    int x = 0, y = 0;                   // twips from the page's top left corner
    int anchor = -1;                    // the block (a paragraph) it is anchored to; -1 none
    bool operator==(const FixedPicture&) const = default;
};

// A section after the first (\sect, with its \sectd page setup): it
// begins on a new page with the block blocks[block], on pages of its own.
struct Section {
    size_t block = 0;
    Page page;
    bool operator==(const Section&) const = default;
};

// A paragraph style of the document's style sheet: its number (what a
// paragraph's \sN names), its name and the characters' format its
// paragraphs take.
struct Style {
    int number = 0;
    QString name;
    CharFormat format;
    bool operator==(const Style&) const = default;
};

struct Document {
    int codePage = 1252;                // \ansicpg of the text read; the writer always writes 1253
    Page page;
    std::vector<Block> blocks;
    // The header and footer areas the document has (an area may be empty),
    // by Area; the first-page ones apply on page 1 only (\titlepg).
    std::map<int, std::vector<Block>> headerFooter;
    int headerDistance = 720;           // from the page's top edge to the header (\headery)
    int footerDistance = 720;           // from the page's bottom edge to the footer (\footery)
    std::vector<FixedPicture> fixedPictures;
    std::vector<Style> styles;          // the paragraph styles (\stylesheet); empty: none given
    // The sections after the first, in the order of their first blocks;
    // the first section has the document's page.
    std::vector<Section> sections;
    // How the editor shows it: 0 continuous text, 1 pages, 2 pages
    // centred; -1 not said (the viewer keeps its own).
    int viewMode = -1;
    bool operator==(const Document&) const = default;
};

// Reads an RTF text. Lenient as word processors are (unknown control words
// ignored, missing closing braces at the end and anything after the last
// "}" tolerated); rt::Error (321) with a Greek description when the bytes
// do not begin with "{\rtf", nest groups deeper than kMaxGroupDepth or
// announce binary data past their end.
Document ReadRtf(const QByteArray& bytes);
// The same, and whether the text ended before the document's group closed:
// a file cut short, of which what was there is read.
Document ReadRtf(const QByteArray& bytes, bool& cutShort);

// The document as RTF: bytes below 128 only, code page 1253, characters of
// that page as \'xx and all others as \uN with one "?" for readers that do
// not know \u.
QByteArray WriteRtf(const Document& document);

// Writes the RTF into a temporary file beside path and renames it into
// place; rt::Error (75) naming the file when anything fails, and then the
// file at path is unchanged.
void SaveRtfFile(const QString& path, const Document& document);

// Plain text of a document: paragraphs joined by CR LF; a table row is one
// line with its cells separated by tabs.
QString PlainText(const Document& document);

// A plain text as a document: one paragraph per line (CR LF, LF or CR),
// tabs as tab runs, every run in format.
Document FromPlainText(const QString& text, const CharFormat& format);

} // namespace rtf
