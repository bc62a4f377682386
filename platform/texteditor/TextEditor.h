#pragma once
// The document editor's text control over QTextEdit: the text with its
// tables, lists, frames and pictures (the model of platform/rtf, mapped by
// TextModel.h), header and footer areas, pages drawn by one painter
// (TextPages.h) on any platform/gdi DC, printing through platform/print
// and the file formats by number. Members the editor reaches by name keep
// their names; those it reaches by number are named by their role, with
// the number beside them. Lengths are twips.
#include "platform/forms/TextModel.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Variant.h"

#include <QImage>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFormat>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QLabel;

namespace forms {

class TextPages;
class TextStatusBar;
class TextRuler;
class TextButtonBar;

class TextEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit TextEditor(QWidget* parent = nullptr);
    ~TextEditor() override;

    // The whole document: body, header and footer areas, page, fixed pictures.
    rtf::Document Document() const;
    void SetDocument(const rtf::Document& d);

    // --- page --------------------------------------------------------------
    int PageWidth() const { return page_.width; }            // 12
    void SetPageWidth(int v) { SetPage(&rtf::Page::width, v); }
    int PageHeight() const { return page_.height; }          // 13
    void SetPageHeight(int v) { SetPage(&rtf::Page::height, v); }
    int PageMarginL() const { return page_.marginLeft; }     // 22
    void SetPageMarginL(int v) { SetPage(&rtf::Page::marginLeft, std::max(v, 0)); }
    int PageMarginT() const { return page_.marginTop; }      // 23
    void SetPageMarginT(int v) { SetPage(&rtf::Page::marginTop, std::max(v, 0)); }
    int PageMarginR() const { return page_.marginRight; }    // 24
    void SetPageMarginR(int v) { SetPage(&rtf::Page::marginRight, std::max(v, 0)); }
    int PageMarginB() const { return page_.marginBottom; }   // 25
    void SetPageMarginB(int v) { SetPage(&rtf::Page::marginBottom, std::max(v, 0)); }
    // 112: 0-5 page settings carried through loads and saves, 8-12 the HTML
    // and PDF options (8 and 11, 12 texts), 37 and 38 kept.
    rt::Variant LoadSaveAttribute(int index) const;
    void SetLoadSaveAttribute(int index, const rt::Variant& value);

    // --- text and selection ------------------------------------------------
    QString Text() const;                                   // 15, paragraphs joined by CR LF
    int SelLength() const;                                  // 30
    void SetSelLength(int length);                          // -1: to the end
    int SelStart() const;                                   // 31, from 0
    void SetSelStart(int start);
    QString SelText() const;
    void SetSelText(const QString& text);                   // "\f" inserts a page break
    bool ControlChars() const;                              // 27
    void SetControlChars(bool on);
    bool InsertionMode() const { return !overwriteMode(); } // 29: true inserts, false overwrites
    void SetInsertionMode(bool on) { setOverwriteMode(!on); }
    // 37: 0 normal (the text as one strip), 1 page (the pages as they
    // print, with margins, headers, footers and page breaks), 2 the pages
    // centred in the window. The mode goes with the document saved. A
    // change of mode, or of the page in page view, begins a new undo
    // history: the page's margins are the layout's.
    int ViewMode() const { return viewMode_; }
    void SetViewMode(int mode);
    // Page view: the pages laid out in the view, and page n's sheet in the
    // view's coordinates (from 1).
    int ViewPages() const;
    QRect ViewPageRect(int page) const;
    double ZoomFactor() const { return zoom_; }             // 39, percent
    void SetZoomFactor(double percent);
    int UndoActionNumber() const;                           // 68
    int RedoActionNumber() const;                           // 69
    void Undo();                                            // 87
    void Redo();                                            // 88
    bool CanUndo() const { return UndoActionNumber() != 0; }
    bool CanRedo() const { return RedoActionNumber() != 0; }
    bool CanCopy() const;                                   // 151
    bool CanPaste() const;                                  // 152
    void Clip(int action);                                  // 1 cut, 2 copy, 3 paste, 4 delete
    // 1 find, 2 replace: asked through the kit's input prompts.
    void FindReplace(int kind);
    void FontDialog();
    long ForeColor() const;                                 // -1: the selection has several
    void SetForeColor(long colour);
    long TextBkColor() const;
    void SetTextBkColor(long colour);
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    int ScrollPosY() const;
    void SetScrollPosY(int twips);

    // --- tables (numbers from 1) -------------------------------------------
    bool TableInsert(int rows, int columns, int position);  // 108 (position -1: the caret)
    void TableDeleteLines();                                // 109: the selected rows, or the table
    bool TableCanInsert() const;                            // 110
    bool TableCanDeleteLines() const;                       // 111
    // 115: a dotted grid along the cell sides without lines of their own,
    // on screen only, for every table at once.
    bool TableGridLines() const { return gridLines_; }
    void SetTableGridLines(bool on);
    int TableColumns(int table) const;                      // 117
    int TableRows(int table) const;                         // 118
    int TableAtInputPos() const;                            // 120, 0 outside tables
    int TableColAtInputPos() const;                         // 121
    int TableRowAtInputPos() const;                         // 122
    int TableCellStart(int table, int row, int column) const;   // 132, from 1
    int TableCellLength(int table, int row, int column) const;  // 133
    void TableDeleteColumn();                               // 158
    void TableInsertLines(int where, int count);            // 159: 1 above, 2 below
    void TableInsertColumn(int where);                      // 160: 1 left, 2 right
    bool TableCanDeleteColumn() const;                      // 161
    bool TableCanInsertColumn() const;                      // 162
    bool TableCanInsertLines() const;                       // 163
    bool TableCanSplit() const;                             // 184
    // The table dialog's values at the caret, twips: the caret column's
    // width, the cells' line width, the padding of a cell's text; false
    // outside tables.
    bool TableLayout(int& columnWidth, int& lineWidth, int& padding) const;
    // Sets them (the width of the caret's column in every row, the line
    // width of every cell line, the padding of every row), one undo step (22);
    // a value below 0 leaves that part of every row as it is.
    void SetTableLayout(int columnWidth, int lineWidth, int padding);
    // The background of the caret's cell (0x00BBGGRR), -1 when it has none.
    long TableCellColor() const;
    // SetTableLayout, and the selected cells (without a selection of cells,
    // the caret's) take the background colour (-1 none; -2 leaves the
    // backgrounds as they are): one undo step (22).
    void SetTableProperties(int columnWidth, int lineWidth, int padding, long colour);
    void TableSplit(int where);                             // 185: 1 above, 2 below

    // --- paragraphs ---------------------------------------------------------
    int FrameDistance() const;                              // 17, -1 mixed
    void SetFrameDistance(int twips);
    int FrameLineWidth() const;                             // 18, -1 mixed
    void SetFrameLineWidth(int twips);
    // 19: bits 1 left, 2 right, 4 top, 8 bottom, 16 lines at the tab
    // stops, 64 double, 128 joined (framed paragraphs in a row share one
    // frame); a part to remove is its bit moved into the high byte (32
    // single lines); joining has none and ends when the frame is removed;
    // 0 changes nothing.
    int FrameStyle() const;
    void SetFrameStyle(int style);
    // 153, 154: attributes for bullets and numbers: 1 the number style (3-7)
    // or bullet character, 2 the first number, 3 (numbers) or 2 (bullets) the
    // level, 4 or 3 the indent, 9 or 5 the text position. They apply with 155.
    int BulletAttribute(int index) const;
    void SetBulletAttribute(int index, int value);
    int NumberAttribute(int index) const;
    void SetNumberAttribute(int index, int value);
    int ListType() const;                                   // 155: 0 none, 2 bullets, 4 numbers
    void SetListType(int type);
    // The caret paragraph's format, as the paragraph and tab dialogs show it.
    rtf::ParagraphFormat ParagraphFormat() const;
    // The alignment, indents, spacing and line spacing of f given to the
    // selected paragraphs, one undo step (29): the parts named (LayoutPart
    // bits) only, so that paragraphs that differ keep the rest their own.
    enum LayoutPart { LayoutAlign = 1, LayoutLeft = 2, LayoutRight = 4, LayoutFirst = 8, LayoutBefore = 16,
                      LayoutAfter = 32, LayoutLine = 64, LayoutAll = 127 };
    void SetParagraphLayout(const rtf::ParagraphFormat& f, int parts = LayoutAll);
    // The tab stops (left, centre, right, decimal) of the selected
    // paragraphs, one undo step (29); their bar tabs stay.
    void SetTabStops(const std::vector<rtf::TabStop>& tabs);
    // The tab dialog's changes given to each selected paragraph's own stops,
    // one undo step (29): clearAll first takes all of them away, then the
    // positions cleared go and the stops set come (one already at a position
    // takes the new kind); their bar tabs stay.
    void ChangeTabStops(const std::vector<rtf::TabStop>& set, const std::vector<int>& cleared, bool clearAll);

    // --- paragraph styles ---------------------------------------------------
    // The document's paragraph styles: those it keeps, else "Normal" and
    // "Heading 1" to "Heading 3" (DefaultStyles).
    std::vector<rtf::Style> Styles() const;
    static std::vector<rtf::Style> DefaultStyles();
    int ParagraphStyle() const;                             // the caret paragraph's
    // The style sheet becomes styles, in one undo step: the paragraphs of a
    // style whose format changed take the new one, those of a style gone
    // return to "Normal", and apply (a style's number; -1 none) is given to
    // the selected paragraphs with its format. The step's number: 18 with
    // apply, else 17 when a style changed, 16 when one went, 15 when one
    // came; nothing changed makes no step.
    void SetStyles(const std::vector<rtf::Style>& styles, int apply);

    // --- pictures -----------------------------------------------------------
    int ImageSelected() const;                              // 54
    void SetImageSelected(int v);
    int ImageDistancesSettable() const;                     // 60
    int ImageDistance(int side) const;                      // 103: 1 left, 2 top, 3 right, 4 bottom
    void SetImageDistance(int side, int twips);
    int ImageSaveMode() const { return imageSaveMode_; }    // 62: 1 inside the document
    void SetImageSaveMode(int v) { imageSaveMode_ = v; }
    // 63, the picture dialog's probe: a read-only text refuses the storage
    // settings (rt::Error 383).
    int ImageStorage() const { return imageSaveMode_; }
    void SetImageStorage(int v);
    QString ImageExportFilters() const;                     // 180
    int ImageExportFormat() const { return imageFormat_; }  // 181
    void SetImageExportFormat(int v) { imageFormat_ = v; }
    int ImageJpegQuality() const { return jpegQuality_; }   // 189
    void SetImageJpegQuality(int v) { jpegQuality_ = v; }
    int ImageMaxResolution() const { return maxResolution_; }   // 190
    void SetImageMaxResolution(int v) { maxResolution_ = v; }
    QString ImageFilters() const;
    // kind 0: the picture file named by source; 1 (an object) is refused
    // with message 33. Raises rt::Error for a file that is no picture.
    void ObjectInsertAsChar(int kind, const rt::Variant& source, int position, int scaleX, int scaleY, int a, int b);
    void ObjectInsertFixed(int kind, const rt::Variant& source, int x, int y, int scaleX, int scaleY, int a, int b,
                           int c, int d, int e, int f, int g, int h);

    // --- header and footer areas -------------------------------------------
    void HeaderFooterActivate(int area);                    // 137, 16 back to the main text
    int HeaderFooterActive() const { return active_; }
    int HeaderFooterStyle() const { return headerFooterStyle_; }   // 139, kept
    void SetHeaderFooterStyle(int v) { headerFooterStyle_ = v; }
    int HeaderFooter() const;                               // 140
    void SetHeaderFooter(int areas);
    int HeaderFooterPosition(int area) const;               // 141: 1 header, 4 footer
    void SetHeaderFooterPosition(int area, int twips);

    // --- pages and output --------------------------------------------------
    gdi::HDC PrintDevice() const { return device_; }        // 26
    void SetPrintDevice(gdi::HDC dc) { device_ = dc; }
    int PrintZoom() const { return printZoom_; }            // 49, percent
    void SetPrintZoom(int percent) { printZoom_ = std::clamp(percent, 1, 1000); }
    int CurrentPages() const;                               // 70
    // The document laid out on its pages; the same layout is handed out
    // for as long as the document stays as it was.
    std::shared_ptr<const TextPages> Pages() const;
    // The sheet of page n (from 1), twips: the page setup of its section.
    QSize PageSizeOf(int page) const;
    void PrintPage(int page);                               // 83: onto the DC of 26 at zoom 49
    // 149: pages first to last, copies times, on Printer().
    void PrintDoc(const QString& docName, int first, int last, int copies);
    QString Printer() const { return printer_; }            // empty: the default printer
    void SetPrinter(const QString& name) { printer_ = name; }
    bool SaveRtf(const QString& path);                      // 92
    QRect BodyRect() const;                                 // the text area of a page, twips

    // Load (99) and Save by format: 1 text, 3 ours (RTF behind offset bytes),
    // 4 HTML, 5 RTF, 9 Word (RTF), 10 XHTML, 11 CSS (save only), 12 PDF
    // (save only; encrypted when attribute 11 or 12 holds a password);
    // errors raise rt::Error. HTML follows the attributes 8 and 9 and the
    // picture settings 62, 181, 189 and 190.
    void Load(const QString& path, int offset, int format, bool intoSelection);
    void Save(const QString& path, int offset, int format, bool selectionOnly = false);
    // Whether the RTF file loaded last ended before its text closed (a file
    // cut short, read as far as it goes).
    bool LoadedCutShort() const { return cutShort_; }

    // The control's own dialogs, each change one undo step: 84 paragraph,
    // 114 table (at the caret's table), 156 lists, 173 tabs, 174 styles.
    bool ParagraphDialog();                                 // 84
    void TableDialog();                                     // 114
    void ListDialog();                                      // 156
    void TabDialog();                                       // 173
    void StyleDialog();                                     // 174
    // Kept only: 2, 14, 36.
    int Kept(int member) const;
    void SetKept(int member, int value);

    // 55, 56, 57: the status bar, ruler and button bar (window handles).
    long StatusBarHandle() const { return statusBar_; }
    void SetStatusBarHandle(long h);
    long RulerHandle() const { return ruler_; }
    void SetRulerHandle(long h);
    long ButtonBarHandle() const { return buttonBar_; }
    void SetButtonBarHandle(long h);

    // --- events -------------------------------------------------------------
    std::function<void()> Change;                                       // 13
    std::function<void(int keyCode, int shift)> KeyDown;                // 16
    std::function<void(int button, int shift, int x, int y)> MouseDown; // 21
    std::function<void()> GotFocus;                                     // 31
    std::function<void(int number, const QString& text, int a, int b, int c, int d, bool& handled)> Message; // 33
    std::function<void(int area)> HeaderFooterActivated;                // 65
    std::function<void(int area)> HeaderFooterDeactivated;              // 66

    // Raises message 33 (shown in a box when nobody handles it).
    void RaiseMessage(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool TableKey(QKeyEvent* e);                // Tab and Shift+Tab between cells
    void SetPage(int rtf::Page::*field, int v);
    bool PageView() const { return viewMode_ != 0 && active_ == 16; }
    void ApplyView();                           // the layout of the view mode, page and zoom
    void ApplyPageSize();
    void SyncPageBreaks();                      // paragraphs that begin with a page break begin a page
    void MarkBlankLines();                      // blank lines made by Return keep their format when saved
    void PaintPages(bool sheets);               // the sheets under the text, or their headers above it
    int TopBlockAt(int position) const;         // the body's block (as the model counts them) at a place
    void PlaceAnchors();                        // the fixed pictures' anchors in the body shown
    std::vector<rtf::FixedPicture> Anchored() const;   // the fixed pictures with their anchors as they are now
    int AnchorPage(int anchor) const;
    rtf::Document Live() const;                 // what the control shows now
    void Show(const rtf::Document& d);          // shows d, undo history cleared
    void Changed();
    friend class TextButtonBar;                 // its presses are undo steps of their kind
    void Action(int kind);                      // the undo kind of the command that begins
    template <class F> void Edit(int kind, F&& f);
    void ForEachSelectedBlock(const std::function<void(QTextCursor&)>& f);
    void Restyle(const std::vector<rtf::Style>& old, const std::vector<rtf::Style>& styles);
    int FrameMeasure(int rtf::Border::*measure) const;
    void SetFrameMeasure(int rtf::Border::*measure, int twips);
    QTextTable* TableAt(int table) const;
    QTextTable* CurrentTable() const;
    void InsertPicture(const rtf::Picture& p, bool fixed, int x, int y);
    rtf::Picture PictureFromFile(const rt::Variant& source, int scaleX, int scaleY) const;
    const rtf::Picture* SelectedPicture() const;
    QTextImageFormat SelectedImage() const;
    int PictureAt(const QPoint& point) const;          // the picture's position under the point, or -1
    void SelectPicture(int at);
    int DeletionKind(int direction) const;
    void SaveHtml(const QString& path, int format, const rtf::Document& d) const;
    static void WriteWhole(const QString& path, const QByteArray& bytes);
    static rtf::Document HtmlDocument(const QByteArray& bytes, const QString& folder, const rtf::CharFormat& font);

    TextModel model_;
    rtf::Page page_;
    std::map<int, std::vector<rtf::Block>> areas_;      // header and footer areas not shown
    rtf::Document body_;                                // the body while an area is shown
    std::vector<rtf::FixedPicture> fixed_;
    // Where each fixed picture's anchor paragraph begins while the body is
    // shown: cursors move with the edits before them.
    std::vector<QTextCursor> anchors_;
    int headerDistance_ = 720, footerDistance_ = 720;
    int active_ = 16;
    std::map<int, rt::Variant> attributes_;
    std::map<int, int> kept_;
    std::vector<int> undoKinds_;                        // per undo level, then the redo levels
    int nextKind_ = 0;
    int blockStart_ = 0;                                // the undo level the command began at
    int attributeStep_ = 0;                             // the undo level of the last picture attributes
    QString attributePicture_;                          // and the picture's image name then
    int viewMode_ = 0;
    bool syncing_ = false;                              // a change of the view's own, not an edit
    double zoom_ = 100;
    QImage zoomDevice_;                                 // the layout's device while zoomed
    int mousePointer_ = 0;
    int pressedPicture_ = -1;                           // the picture a mouse button went down on
    bool gridLines_ = true;
    bool cutShort_ = false;
    bool controlChars_ = false;
    int imageSaveMode_ = 1, imageFormat_ = 0, jpegQuality_ = 0, maxResolution_ = 0;
    int imageSelected_ = 0;
    int headerFooterStyle_ = 0;
    int bullet_[6] = {0, 0x2022, 1, 0, 0, 360};         // by index 0-5
    int number_[10] = {0, 3, 1, 1, 0, 0, 0, 0, 0, 360}; // by index 0-9
    gdi::HDC device_ = 0;
    // The last layout of Pages() and the document it was made of.
    mutable std::shared_ptr<const TextPages> pages_;
    mutable rtf::Document pagesOf_;
    int printZoom_ = 100;
    QString printer_;
    long statusBar_ = 0, ruler_ = 0, buttonBar_ = 0;
};

// The status bar linked to a text editor (55): page, line and column.
class TextStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TextStatusBar(QWidget* parent = nullptr);
    void Attach(TextEditor* editor);
    QString Text() const;
    void Refresh();
private:
    // The frame's one bar serves every document window: an editor that
    // goes away leaves it serving none, until another takes the focus.
    QPointer<TextEditor> editor_;
    QLabel* label_ = nullptr;
};

// The ruler linked to a text editor (56): a scale in centimetres with the
// page margins and the caret paragraph's indents.
class TextRuler : public QWidget {
    Q_OBJECT
public:
    explicit TextRuler(QWidget* parent = nullptr);
    void Attach(TextEditor* editor);
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    TextEditor* editor_ = nullptr;
};

// The paragraph button bar linked to a text editor (57): bold, italic,
// underline and the alignments of the selection.
class TextButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit TextButtonBar(QWidget* parent = nullptr);
    void Attach(TextEditor* editor);
    // Presses a button by name: "bold", "italic", "underline", "left",
    // "center", "right", "justify".
    void Press(const QString& name);
private:
    QPointer<TextEditor> editor_;        // as the status bar's
};

} // namespace forms
