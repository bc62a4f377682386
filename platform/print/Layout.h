#pragma once
// The print-layout engine: one document at a time, laid out into pages of
// placed items (PageModel.h) as the calls come. Output is appended at the
// current position and goes on to a new page by itself at the bottom
// margin. Lengths are twips or texts with their unit (Lengths.h); font sizes
// points; colours 0x00BBGGRR.
//
// Decisions the callers rely on:
//  - The engine's own defaults: A4 portrait, margins of 1440 twips (one
//    inch), no indents, font "Arial" 10 pt, black, alignment 0, border 7.
//  - Alignment codes of paragraphs and texts: 0 left, 1 right, 2 and 4
//    centred, 3 justified (shown as left-aligned lines). Tables ignore them:
//    their columns carry their own alignment.
//  - Tables: the column format is "|"-separated entries, a width in twips or
//    with its unit, with ">" (right), "^" (centred) or "<" (left, the
//    default) in front, blanks allowed after the mark ("^ 3.5cm"). The header and the body are one row each. A table
//    starts at the left margin and never leaves the paper: a row wider than
//    the printable width (the sheet less both margins) has its columns
//    scaled to it, each in proportion (whole twips, rounded down); a row
//    that fits keeps its widths. A column of width 0 shows no text. A row is
//    never split: one that does not fit goes whole to the next page. With
//    the append flag only the body row is added, below the table before
//    when it is given in that table's columns (else it starts a table);
//    the header is not repeated in line, but a body row that goes to the
//    next page has the table's header set above it there (below what was
//    laid out on that page before it, a title or a caption), so that every
//    page of a long report shows what its columns hold. Cells have 60 twips of room left and right
//    and 30 above and below the text, unless the document sets its own. A cell's text wraps at the blanks
//    between words (CellLines, PagePainter.h); when a word is wider than
//    the cell's room, the cell's text is set in the largest size, in half
//    points, at which its widest word fits, so that no number or caption is
//    split or clipped. Text other than a number shrinks no further than
//    6 pt (or the document's size when smaller); a word still too wide
//    there is broken between its letters inside its cell, and a number set
//    smaller than that keeps its own size, so that neither takes the rest
//    of the table down into unreadable type. A table is set in one size
//    for its header and one for its body, the largest at which every cell
//    of each fits, so that the figures of a column never differ in size
//    (a grid likewise). The same widths and sizes go
//    to the pages and to the rich text; the grid and the tables of rich
//    text are laid out the same way.
//  - The header and footer texts are placed when a page is complete: the
//    header ("left|centre|right") in the top margin, the footer (its "%d"
//    the page number) centred in the bottom margin, both in the header-and-
//    footer font at 9 pt. A carriage return (or CR LF) in a header part
//    starts a second line of that part, below the first.
//  - An appended row whose call gives a header shade and no body shade
//    takes the header shade: the header is not repeated, and the shade is
//    what the caller asked the new row to carry.
//  - Setting the top margin while the page is still empty also moves the
//    current position down to it, so a document whose first call is a new
//    top margin starts there.
#include "platform/print/Lengths.h"
#include "platform/print/PageModel.h"
#include "platform/rtf/Rtf.h"
#include "platform/runtime/Variant.h"
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace forms { class FlexGrid; class PictureBox; }

namespace print {

// A picture file (BMP, PNG, JPEG): rt::Error(53) when there is no such
// file, 481 when it is no picture.
QImage LoadPicture(const QString& path);
// Loads the file into the picture box (its Picture), read by its content
// whatever its name says. A file that fails leaves the box without a
// picture, never with the one before, and its error (53, 481) is thrown.
void LoadPicture(forms::PictureBox& box, const QString& path);

class Layout {
public:
    Layout();
    virtual ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // --- the document -----------------------------------------------------
    void StartDoc();                       // a new, empty document of one page
    // Completes the document. With an export file set, also writes it; a
    // write that fails throws rt::Error(75) once the document is complete.
    void EndDoc();
    // After EndDoc a new page is no page: the position stays, and output
    // goes on to a page opened by StartOverlay. On a page that output
    // running past the foot has just begun, with nothing drawn on it yet
    // (only blank lines went there), a new page adds none: output goes on
    // at that page's top.
    void NewPage();
    // Draws over a page of the ended document (1-based) until EndOverlay;
    // error 380 for a page the document does not have or a running document.
    void StartOverlay(int page);
    void EndOverlay();
    bool InOverlay() const { return overlay_ >= 0; }
    // Drops the document, complete or not: no pages.
    void KillDoc();
    bool DocStarted() const { return started_; }
    const std::vector<Page>& Pages() const { return pages_; }
    int PageCount() const { return int(pages_.size()); }
    // The document's name: the title of a print job and of a PDF file.
    // Empty: the print takes its window's caption (LayoutControl).
    QString DocName() const { return docName_; }
    void SetDocName(const QString& name) { docName_ = name; }

    // --- text ---------------------------------------------------------------
    // Appends the text as a paragraph (one or more lines wrapped between the
    // margins and indents); the empty text gives an empty line. After Text
    // on the same line the paragraph goes on from there; after SetCurrentX
    // its first line starts there. Its own line breaks (CR LF, CR or LF)
    // start new lines; every line after the first starts at the left margin.
    void Paragraph(const QString& text);
    // Writes the text at the current position and stays on the line.
    void Text(const QString& text);
    // Rich text ("{\rtf..."), read by platform/rtf, laid out as formatted
    // paragraphs and tables; any other text as one paragraph per line.
    void RichText(const QString& text);

    double CurrentX() const { return x_; }
    void SetCurrentX(Length x);
    double CurrentY() const { return y_; }
    void SetCurrentY(Length y);

    // --- page -----------------------------------------------------------------
    double MarginLeft() const { return left_; }
    double MarginTop() const { return top_; }
    double MarginRight() const { return right_; }
    double MarginBottom() const { return bottom_; }
    void SetMarginLeft(Length v);          // a negative margin is refused (380)
    void SetMarginTop(Length v);
    void SetMarginRight(Length v);
    void SetMarginBottom(Length v);
    double IndentLeft() const { return indentLeft_; }
    double IndentRight() const { return indentRight_; }
    double IndentFirst() const { return indentFirst_; }   // relative to the left indent
    void SetIndentLeft(Length v);
    void SetIndentRight(Length v);
    void SetIndentFirst(Length v);
    int PaperSize() const { return paper_; }
    void SetPaperSize(int code);           // Windows paper code (9 A4); others refused (380)
    int Orientation() const { return orientation_; }
    void SetOrientation(int orientation);  // 0 portrait, 1 landscape
    double PageWidth() const;              // of the sheet, twips, as oriented
    double PageHeight() const;
    double Zoom() const { return zoom_; }
    void SetZoom(double percent) { if (percent > 0) zoom_ = percent; }
    // Kept for the callers that set them; the layout itself does not read
    // them: the page-edge switch (output may reach the sheet's edge) and the
    // header-and-footer setting.
    bool PageEdge() const { return pageEdge_; }
    void SetPageEdge(bool on) { pageEdge_ = on; }
    // The physical page: the page-edge switch by the name the print forms
    // use. Items drawn while it is on are marked (Item::physical): they may
    // reach the paper's edge, as the full-sheet millimetre paper does.
    bool PhysicalPage() const { return pageEdge_; }
    void SetPhysicalPage(bool on) { pageEdge_ = on; }
    double HdrSetting() const { return hdrSetting_; }
    void SetHdrSetting(double v) { hdrSetting_ = v; }

    // --- looks --------------------------------------------------------------
    const FontSpec& Font() const { return font_; }
    void SetFontName(const QString& name) { font_.name = name; }
    void SetFontSize(double points);       // refused (380) unless 1 to 1638
    void SetFontBold(bool bold) { font_.bold = bold; }
    void SetFontItalic(bool italic) { font_.italic = italic; }
    void SetFontUnderline(bool underline) { font_.underline = underline; }
    QString HdrFontName() const { return hdrFont_.name; }
    void SetHdrFontName(const QString& name) { hdrFont_.name = name; }
    long TextColor() const { return colour_; }
    void SetTextColor(long bgr) { colour_ = bgr & 0xFFFFFF; }
    int TextAlign() const { return alignCode_; }
    void SetTextAlign(int code);           // 0 to 4, see above; others refused (380)

    // --- tables ---------------------------------------------------------------
    int TableBorder() const { return border_; }
    void SetTableBorder(int style);        // 0 no lines, 7 all lines; others refused (380)
    // The room a cell keeps between its frame and its text, left and right
    // (the control's member 63) and above and below (member 64); 60 and 30
    // twips unless set. A negative room is refused (380).
    double CellPaddingX() const { return padX_; }
    double CellPaddingY() const { return padY_; }
    void SetCellPaddingX(Length v);
    void SetCellPaddingY(Length v);
    // Header and body as "|"-joined texts (split on "|" only: any other
    // character stays in its cell), or as lists of cells, so that a "|"
    // typed in a text stays in its cell. An empty text gives no row. Shades
    // 0 leave the cells unshaded. The format is checked before anything is
    // laid out: a wrong entry (not a length, negative) is refused (380).
    void AddTable(const QString& format, const QString& header, const QString& body,
                  long headerShade = 0, long bodyShade = 0, bool append = false);
    void AddTable(const QString& format, const QStringList& header, const QStringList& body,
                  long headerShade = 0, long bodyShade = 0, bool append = false);
    // The grid as shown: its visible columns at their widths, its fixed rows
    // as the header of every page, its colours, bold cells and shown texts.
    void RenderGrid(const forms::FlexGrid& grid);

    // --- table definitions (TableDefinition.cpp) -----------------------------
    // Between StartTable (159) and EndTable (160) the rows AddTable gives are
    // kept, each cell with the font, colour and border current when its row
    // was added; TableCell (161) changes cells of the kept rows; EndTable
    // lays the table out where the position is and moves below it. A second
    // StartTable drops a definition not ended. Cells of a defined table are
    // centred vertically. Merged cells (spans) are one cell; the cells they
    // cover print nothing. A row is as high as its height setting asks, or
    // as its texts need when that is more; a merged cell whose texts need
    // more than its rows gives the room to its last row. Rows joined by a
    // merged cell stay on one page. Columns are scaled as AddTable scales
    // them; a text running upwards wraps within the cell's height and is set
    // smaller, in half points, until its lines fit the cell's width.
    enum TableCellSetting {
        tcRowHeight = 7,                   // a length
        tcColSpan = 17,                    // columns the cell covers, itself included
        tcText = 18,
        tcAlign = 19,                      // 3 left; 5 and 7 centred
        tcFontName = 23,
        tcRowSpan = 41,                    // rows the cell covers, itself included
        tcVertical = 42                    // true: the text runs upwards
    };
    void StartTable();
    void EndTable();
    bool DefiningTable() const { return bool(def_); }
    // Rows and columns count from 1. A cell outside the kept rows (or no
    // definition open) is refused with error 381, an unknown setting or a
    // value it cannot take with 380; a refused block changes no cell.
    void SetTableCell(int setting, int row, int col, const rt::Variant& value);
    void SetTableCell(int setting, int row1, int col1, int row2, int col2, const rt::Variant& value);
    rt::Variant TableCell(int setting, int row, int col) const;

    // --- pictures -------------------------------------------------------------
    // The picture to measure; its size in twips from its own resolution
    // (96 dots per inch when it gives none).
    void SetPicture(const QImage& picture) { picture_ = picture; }
    double PictureWidth() const;
    double PictureHeight() const;
    // Draws the picture scaled into the rectangle; the current position
    // does not move. A width and height of 0 draw it at its own size, made
    // smaller (in proportion) where that would run beyond the right or
    // bottom margin (the paper's edge with the page edge on); one of them 0
    // keeps its proportions.
    void DrawPicture(const QImage& picture, Length x, Length y, Length width, Length height);
    // The same with the placing mode and the shade flag the print forms
    // pass: mode 10 fills the box (the picture stretched to it) and no
    // shade; any other mode or a shade is refused (380), so that nothing
    // is drawn otherwise than asked.
    void DrawPicture(const QImage& picture, Length x, Length y, Length width, Length height, int mode,
                     bool shade);

    // --- lines ----------------------------------------------------------------
    // A straight line between two points, in the pen width; the current
    // position does not move. Lines are black: the text colour is for texts.
    void DrawLine(Length x1, Length y1, Length x2, Length y2);
    double PenWidth() const { return penWidth_; }
    void SetPenWidth(double twips);        // a negative width is refused (380)

    // --- header and footer ------------------------------------------------------
    // The header as "left|centre|right".
    QString Header() const { return headerParts_.join(QLatin1Char('|')); }
    void SetHeader(const QString& text) { headerParts_ = text.isEmpty() ? QStringList() : text.split(QLatin1Char('|')); }
    // The header by its parts, so that a "|" inside a text stays in its part.
    QStringList HeaderParts() const { return headerParts_; }
    void SetHeaderParts(const QStringList& parts) { headerParts_ = parts; }
    QString Footer() const { return footer_; }
    void SetFooter(const QString& text) { footer_ = text; }
    // Raised when a page begins and when it is complete (before its header
    // and footer are placed), so that a window may set the texts.
    std::function<void()> StartPageEvent;
    std::function<void()> EndPageEvent;

    // --- export -----------------------------------------------------------------
    // Export format 4 is RTF; 0 none; others refused (380). The file is
    // written at EndDoc.
    QString ExportFile() const { return exportFile_; }
    void SetExportFile(const QString& path) { exportFile_ = path; }
    int ExportFormat() const { return exportFormat_; }
    void SetExportFormat(int format);
    // The document as rich text: its paragraphs, tables and pictures in the
    // order they were laid out, pages parted by page breaks.
    const rtf::Document& AsRtf() const { return flow_; }
    // Writes AsRtf() to the file (rt::Error(75) on failure, the file unchanged).
    void SaveRtf(const QString& path) const;

protected:
    // The document was started or completed: a preview shows it again.
    virtual void DocumentChanged() {}

private:
    struct CellSpec {
        QString text;
        double width = 0;
        Align align = Align::Left;
        long shade = -1;
        long colour = 0;
        bool bold = false;
        FontSpec font;                     // as set by FitRow
    };
    struct Run { QString text; FontSpec font; long colour = 0; };
    void CheckStarted() const;
    void EndLine();                        // ends a line Text began; pictures go to the flow
    void BeginPage();
    void FinishPage();
    void BreakPage();                      // finish the page and begin the next
    double Bottom() const { return PageHeight() - bottom_; }
    void LayRuns(const std::vector<Run>& runs, Align align, double leftIndent, double rightIndent,
                 double firstIndent);
    // The row as it is printed: its widths scaled to the printable width when
    // they are wider together, and the font of each cell.
    std::vector<CellSpec> FitRow(std::vector<CellSpec> cells) const;
    // The factor that brings a row so many twips wide to the printable
    // width; 1 when it fits.
    double WidthScale(double total) const;
    FontSpec CellFont(const CellSpec& cell) const;
    double RowHeight(const std::vector<CellSpec>& cells) const;
    void PlaceRow(const std::vector<CellSpec>& cells, int row, const std::vector<CellSpec>* header);
    // A row higher than a page, set in parts over as many pages as its
    // lines need, the header above each further part.
    void PlaceTallRow(const std::vector<CellSpec>& cells, int row, const std::vector<CellSpec>* header);
    // The row at the current position, h high; the position moves below it.
    void PutRow(const std::vector<CellSpec>& cells, int row, double h);
    void LayTable(const std::vector<CellSpec>& columns, const QStringList& header,
                  const QStringList& body, long headerShade, long bodyShade, bool append);
    void LayRtf(const rtf::Document& doc);
    void FlowParagraph(const std::vector<Run>& runs, Align align);
    void FlowRow(const std::vector<CellSpec>& cells, bool append);
    void FlowFooter();                     // the page-number text as the copy's foot
    void FlowMargins();                    // margins set before anything flowed are the copy's page
    void FlowPicture(const QImage& picture, double width, double height);
    Align AlignOfCode() const;
    struct TableDef;
    std::unique_ptr<TableDef> def_;       // the table being defined
    void LayDefinedTable(const TableDef& def);
    FontSpec FitVertical(const FontSpec& font, const QString& text, double along, double across) const;

    bool started_ = false;
    int overlay_ = -1;                     // the page drawn over, 0-based; -1 none
    std::vector<Page> pages_;
    QString docName_;
    double x_ = 0, y_ = 0;
    double lineHeight_ = 0;                // height of the line Text has begun
    bool inLine_ = false;
    double left_ = 1440, top_ = 1440, right_ = 1440, bottom_ = 1440;
    double indentLeft_ = 0, indentRight_ = 0, indentFirst_ = 0;
    int paper_ = 9;
    int orientation_ = 0;
    double zoom_ = 100;
    FontSpec font_;
    FontSpec hdrFont_ = {QStringLiteral("Arial"), 9, false, false};
    long colour_ = 0;
    int alignCode_ = 0;
    int border_ = 7;
    double padX_ = 60, padY_ = 30;         // room in a cell (CellPadX, CellPadY unless set)
    int tables_ = 0;                       // tables laid out so far
    int tableRows_ = 0;                    // rows of the last table
    // One size for the header and one for the body of the last table: the
    // largest at which every cell laid so far fits (0: none yet). A body row
    // that needs a smaller size sets the rows before it in that size too.
    double tableBodySize_ = 0;
    int tableHeaderRow_ = -1;              // the header's row in the last table; -1 none
    // The last table's header row, set again at the top of each page its
    // body runs onto (none when the table has no header).
    std::vector<CellSpec> tableHeaderCells_;
    int tablePage_ = -1;                   // the page its last row stands on
    std::vector<std::pair<size_t, size_t>> tableBodyFlow_;   // its body rows in the rich text: block, row
    // Its columns as the format gave them (width and alignment): a row given
    // in other columns is not a row of it, even with the append flag.
    std::vector<std::pair<double, Align>> tableColumns_;
    // A new table (or none, at the start of a document): its rows, sizes,
    // header and pages start again.
    void ResetLaidTable();
    void ShrinkTableBody(double size);
    // Sets every cell of the row in the smallest of their fitted sizes (and
    // of `atMost` when it is above 0); returns that size.
    static double SetOneSize(std::vector<CellSpec>& cells, double atMost, double readable);
    double SmallestCellSize() const;
    QImage picture_;
    QStringList headerParts_;
    QString footer_;
    bool pageEdge_ = false;
    double hdrSetting_ = 0;
    double penWidth_ = 0;
    bool xSet_ = false;                    // SetCurrentX placed the next paragraph's first line
    bool flowedOnto_ = false;              // the page was begun by output running past the foot
    QString exportFile_;
    int exportFormat_ = 0;
    rtf::Document flow_;
    std::vector<rtf::Run> pendingRuns_;    // Text written on a line not yet ended
    bool pendingBreak_ = false;
};

} // namespace print
