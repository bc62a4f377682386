#pragma once
// The one mapping between the rich-text model (rtf::Document) and a
// QTextDocument, shared by the rich-text box and the text editor: tables
// become QTextTable, bulleted and numbered paragraphs QTextList, PNG, JPEG
// and DIB pictures images, WMF pictures are played through platform/gdi;
// what Qt cannot show (frame lines, cell edges as written, bar tabs) rides
// in the formats' user properties so that the text is written back whole.
#include "platform/rtf/Rtf.h"

#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <map>

class QMimeData;
class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace forms {

// QTextDocument lays out in units of 1/96 inch: 15 twips each.
constexpr double kTwipsPerUnit = 15.0;

// User properties of the formats that keep what QTextDocument cannot show.
enum TextProperty {
    kFrameLines = QTextFormat::UserProperty + 1,   // paragraph frame lines (rtf::Borders, encoded)
    kCellEdge,
    kCellBorders,
    kRowLeft,
    kRowGap,
    kPaddingCell,
    kFillerBlock,
    kBarTabs,                                      // bar tab positions, twips
    kListIndent,                                   // a list's \pnindent, twips
    kListStart,                                    // the first number of a list
    kListKind,                                     // a list of ours: rtf::ListFormat::Kind
    kListStyle,                                    // its number form, 3-7
    kListBullet,                                   // its bullet character
    kParagraphStyle,                               // a paragraph's style number
    kStyleSheet,                                   // the document's styles (on the root frame)
    kPageNumber,                                   // characters that show the page's number (a field)
    kFrameJoined,                                  // a paragraph's frame joins those of its framed neighbours
    kSectionPage,                                  // the first block of a section: its number and page
    kMarkFormat,                                   // an empty paragraph keeps its block's character format when saved
};

class TextModel {
public:
    explicit TextModel(const rtf::CharFormat& defaultFormat) : default_(defaultFormat) {}

    // Inserts d at the cursor. With whole set, d replaces an empty document
    // and its first paragraph's format replaces that of the first block.
    void Insert(QTextCursor& cursor, const rtf::Document& d, bool whole);
    // The blocks of doc (page, headers and footers are the caller's).
    rtf::Document ModelOf(const QTextDocument* doc) const;
    // Inserts a picture at the cursor in the given character format.
    void InsertPicture(QTextCursor& cursor, const rtf::Picture& p, const QTextCharFormat& format);
    // The picture behind an image name of the document, or null.
    const rtf::Picture* PictureOf(const QString& name) const;
    rtf::Picture* PictureOf(const QString& name);
    // A new image name of doc for the picture shown as name with other
    // attributes p: the old name stays, so that undo can return to it.
    QString PictureVariant(QTextDocument& doc, const QString& name, const rtf::Picture& p);
    void Clear() { pictures_.clear(); }
    const rtf::CharFormat& DefaultFormat() const { return default_; }

    // Clipboard data: RTF when it is offered, else plain text. HTML is not
    // taken: it brings what the model would drop when the text is saved.
    static bool Offers(const QMimeData* source);
    // Inserts the data at the cursor (replacing its selection) in one edit.
    void Paste(QTextCursor& cursor, const QMimeData* source);
    // The cursor's selection as clipboard data: our RTF and its plain text.
    QMimeData* Copy(const QTextCursor& cursor) const;

private:
    void InsertRuns(QTextCursor& cursor, const std::vector<rtf::Run>& runs);
    void InsertBlocks(QTextCursor& cursor, const std::vector<rtf::Block>& blocks, bool whole,
                      const std::vector<rtf::Section>* sections);
    bool InsertTable(QTextCursor& cursor, const rtf::Table& t, const rtf::Section* section);
    QVariant SectionMark(const rtf::Page& page);

    std::map<QString, rtf::Picture> pictures_;   // the pictures shown, by resource name
    int next_ = 0;
    int sections_ = 0;                           // sections marked so far
    rtf::CharFormat default_;
};

QTextBlockFormat BlockFormatOf(const rtf::ParagraphFormat& f);
rtf::ParagraphFormat ParagraphFormatOf(const QTextBlockFormat& b);
QTextCharFormat CharFormatOf(const rtf::CharFormat& f);
rtf::CharFormat ModelCharFormat(const QTextCharFormat& c, const rtf::CharFormat& defaults);
QVariantList EncodeBorders(const rtf::Borders& b);
rtf::Borders DecodeBorders(const QVariant& v);
// A frame line takes room beside the text, in twips: its distance from the
// text and the line (a double line: both lines and the gap between them).
// A paragraph's top and bottom margins in the layout are its spacing and
// the room of its top and bottom lines, so that the frame never reaches
// into the text around it.
int FrameRoom(const rtf::Border& b);
// Sets the paragraph's space before and after (twips), its frame's room added.
void SetSpacing(QTextBlockFormat& b, int before, int after);
// Gives the paragraph frame lines, its spacing kept.
void SetFrameLines(QTextBlockFormat& b, const rtf::Borders& lines);
// Makes the cursor's paragraph a list item of l (or no list item).
void ApplyList(QTextCursor& cursor, const rtf::ListFormat& l);
// Called at the place a table is about to be put: the layout lays an empty
// paragraph standing just before a table out under the table (a blank line
// there is lost, a bullet on it drawn over the first row), so an empty
// paragraph of the text gets an empty spacer block (kFillerBlock, never
// saved) between it and the table, and the cursor moves into the spacer.
void SpaceBeforeTable(QTextCursor& cursor);
// The list format of a paragraph (kind None outside lists).
rtf::ListFormat ListFormatOfBlock(const QTextBlock& b);
// What stands before a list paragraph's text: its bullet, or its number
// (counted from the list's first number) in the list's form with a point;
// empty outside lists. Lists of ours are drawn by PaintFrameLines
// (TextPages.h): QTextDocument draws neither other bullets nor a first
// number other than 1.
QString ListMarker(const QTextBlock& b);
// The number n in a list's number form (3-7): "12", "L", "l", "XII", "xii".
QString ListNumberText(int n, int form);

// The document's paragraph styles, kept with its root frame so that a
// change of them is undone with the text.
std::vector<rtf::Style> DocumentStyles(const QTextDocument* doc);
void SetDocumentStyles(QTextDocument* doc, const std::vector<rtf::Style>& styles);

// The size a picture is shown at, in twips.
int PictureTwips(const rtf::Picture& p, bool across, int imagePixels);
// A bitmap picture (PNG, JPEG, DIB) as an image; null for a metafile or
// bytes that are no picture.
QImage DecodePicture(const rtf::Picture& p);
// The picture as an image of about the size shown (at most 800 pixels a
// side for metafiles); a framed box when it cannot be drawn.
QImage PictureImage(const rtf::Picture& p, int widthTwips, int heightTwips);

} // namespace forms
