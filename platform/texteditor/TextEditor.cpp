#include "platform/texteditor/TextEditor.h"
#include "platform/gdi/Gdi.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Dispatch.h"
#include "platform/forms/Forms.h"
#include "platform/texteditor/TextListDialog.h"
#include "platform/forms/TextPages.h"
#include "platform/texteditor/TextParagraphDialog.h"
#include "platform/texteditor/TextStyleDialog.h"
#include "platform/texteditor/TextTabDialog.h"
#include "platform/texteditor/TextTableDialog.h"
#include "platform/forms/WindowHandles.h"
#include "platform/print/PdfEncryption.h"
#include "platform/print/Printers.h"
#include "platform/print/Sheets.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <functional>

namespace forms {

namespace {

const QString kNotYet = QStringLiteral("Η λειτουργία αυτή δεν είναι ακόμη διαθέσιμη.");
const QString kNoObjects = QStringLiteral("Η εισαγωγή αντικειμένων δεν υποστηρίζεται.");
const QString kNoWord = QStringLiteral("Η μορφή Microsoft Word (.doc) δεν υποστηρίζεται");
constexpr int kBadFormat = 321;

// Undo kinds of the commands, as the editor's captions number them.
enum UndoKind { kTyping = 1, kDeleting = 2, kAttributes = 3, kInsertStyle = 15, kDeleteStyle = 16,
            kStyleAttributes = 17, kStyle = 18, kInsertImages = 19, kDeleteImages = 20, kImageAttributes = 21,
            kTableAttributes = 22, kInsertTable = 23, kDeleteColumn = 24, kInsertColumn = 25,
            kDeleteRows = 26, kInsertRows = 27, kCharacter = 28, kParagraph = 29, kLists = 30, kReplace = 34 };

rtf::CharFormat EditorFont()
{
    rtf::CharFormat f;
    f.font = QStringLiteral("Arial");
    return f;
}

void RaiseEvent(const QObject* box, const char* event, const std::function<void()>& handler)
{
    if (handler) Dispatch(EventName(box, event).c_str(), handler);
}

long ColourRef(const QColor& c) { return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16; }
QColor QtColour(long c) { return gdi::QtColour(static_cast<gdi::COLORREF>(c)); }

void CollectTables(QTextFrame* frame, std::vector<QTextTable*>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(child)) out.push_back(t);
        CollectTables(child, out);
    }
}

// The PDF that write makes, from a private temporary file.
QByteArray PlainPdf(const std::function<void(const QString&)>& write)
{
    QTemporaryDir dir;
    if (!dir.isValid()) throw rt::Error(75, QStringLiteral("Δεν είναι δυνατή η δημιουργία προσωρινού φακέλου."));
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    write(plain);
    QFile file(plain);
    if (!file.open(QIODevice::ReadOnly)) throw rt::Error(75, QStringLiteral("Το προσωρινό PDF δεν διαβάζεται."));
    return file.readAll();
}

QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    if (!QFileInfo::exists(path)) throw rt::Error(53, QStringLiteral("Το αρχείο \"%1\" δεν βρέθηκε.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw rt::Error(75, QStringLiteral("Δεν είναι δυνατή η ανάγνωση του αρχείου \"%1\": %2").arg(path, file.errorString()));
    return file.readAll();
}

// Plain text files: code page 1253 unless a character is not in it, then
// UTF-8 with a byte-order mark, so that nothing turns into "?".
QByteArray EncodeText(const QString& text)
{
    const QByteArray ansi = rt::ToAnsi(text, 1253);
    if (rt::FromAnsi(ansi, 1253) == text) return ansi;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// A byte-order mark decides (UTF-8, or the UTF-16 of a "Unicode" text
// file), else UTF-8 when the bytes are UTF-8, else the Windows Greek page.
QString DecodeText(const QByteArray& bytes)
{
    if (const auto bom = QStringConverter::encodingForData(bytes)) return QStringDecoder(*bom)(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8(bytes);
    if (!utf8.hasError()) return s;
    return rt::FromAnsi(bytes, 1253);
}

rtf::ListFormat::Kind ListKindOf(const QTextBlock& b) { return ListFormatOfBlock(b).kind; }

} // namespace

// Writes bytes into a temporary file beside path and renames it into
// place: a failure leaves the old file whole.
void TextEditor::WriteWhole(const QString& path, const QByteArray& bytes)
{
    if (const int err = win32::SaveBytes(path, bytes))
        throw rt::Error(75, QStringLiteral("Δεν είναι δυνατή η εγγραφή του αρχείου \"%1\": %2").arg(path, win32::SaveErrorText(err)));
}

// --- the control ---------------------------------------------------------------------

TextEditor::TextEditor(QWidget* parent) : QTextEdit(parent), model_(EditorFont())
{
    const QFont font(QStringLiteral("Arial"), 12);
    setFont(font);
    document()->setDefaultFont(font);
    setAcceptRichText(false);
    // The right button is the host's (its MouseDown event): the control has
    // no menu of its own, which would open a second one after the host's.
    setContextMenuPolicy(Qt::PreventContextMenu);
    page_.width = 11906;
    page_.height = 16837;
    page_.marginLeft = page_.marginRight = page_.marginTop = page_.marginBottom = 1440;
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        // A command of several changes takes several undo levels: each
        // of them, from the level its command began at, is of its kind.
        if (syncing_) return;
        const int levels = document()->availableUndoSteps();
        const int start = std::clamp(nextKind_ ? blockStart_ : levels - 1, 0, std::max(levels - 1, 0));
        undoKinds_.resize(size_t(start), kTyping);
        undoKinds_.resize(size_t(levels), nextKind_ ? nextKind_ : kTyping);
    });
    connect(document(), &QTextDocument::contentsChanged, this, [this] { Changed(); });
    // QTextEdit lays the text out as an endless strip whenever its window
    // or its scroll bars change; the page view takes its sheets back.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { ApplyPageSize(); });
    // A picture's sides set after a move of the caret are a step of their own.
    connect(this, &QTextEdit::selectionChanged, this, [this] { attributeStep_ = -1; Changed(); });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        attributeStep_ = -1;
        // What is typed after a page number is text, not more of the field.
        if (!textCursor().hasSelection() && currentCharFormat().hasProperty(kPageNumber)) {
            QTextCharFormat f = currentCharFormat();
            f.clearProperty(kPageNumber);
            setCurrentCharFormat(f);
        }
        Changed();
    });
}

TextEditor::~TextEditor() = default;

void TextEditor::Changed()
{
    if (auto* bar = qobject_cast<TextStatusBar*>(WindowFromHandle(statusBar_))) bar->Refresh();
    if (auto* ruler = qobject_cast<TextRuler*>(WindowFromHandle(ruler_))) ruler->update();
    RaiseEvent(this, "Change", Change);
}

void TextEditor::Action(int kind)
{
    nextKind_ = kind;
    blockStart_ = document()->availableUndoSteps();
}

template <class F> void TextEditor::Edit(int kind, F&& f)
{
    Action(kind);
    QTextCursor c = textCursor();
    c.beginEditBlock();
    f(c);
    c.endEditBlock();
    nextKind_ = 0;
    setTextCursor(c);
}

rtf::Document TextEditor::Live() const
{
    return model_.ModelOf(document());
}

void TextEditor::Show(const rtf::Document& d)
{
    const QSignalBlocker block(document());
    clear();
    model_.Clear();
    QTextCursor c(document());
    // One edit: the document is laid out once at its end, not again after
    // every paragraph and cell (a table of a few hundred rows took minutes).
    c.beginEditBlock();
    model_.Insert(c, d, true);
    c.endEditBlock();
    PlaceAnchors();
    ApplyView();
    document()->clearUndoRedoStacks();
    undoKinds_.clear();
    attributeStep_ = 0;
    moveCursor(QTextCursor::Start);
}

rtf::Document TextEditor::Document() const
{
    rtf::Document d = active_ == 16 ? Live() : body_;
    if (active_ != 16) d.styles = DocumentStyles(document());   // the one sheet, as the area shown has it
    d.codePage = 1253;
    d.page = page_;
    d.headerFooter = areas_;
    if (active_ != 16) d.headerFooter[active_] = Live().blocks;
    d.headerDistance = headerDistance_;
    d.footerDistance = footerDistance_;
    d.fixedPictures = Anchored();
    d.viewMode = viewMode_;
    return d;
}

void TextEditor::SetDocument(const rtf::Document& d)
{
    if (active_ != 16) {
        const int old = active_;
        active_ = 16;
        RaiseEvent(this, "HeaderFooterDeactivated", [&] { if (HeaderFooterDeactivated) HeaderFooterDeactivated(old); });
    }
    page_ = d.page;
    areas_ = d.headerFooter;
    headerDistance_ = d.headerDistance;
    footerDistance_ = d.footerDistance;
    fixed_ = d.fixedPictures;
    body_ = rtf::Document{};
    if (d.viewMode >= 0) viewMode_ = std::clamp(d.viewMode, 0, 2);   // a document that says nothing keeps the view
    Show(d);
    Changed();
}

// --- the view -----------------------------------------------------------------------------

namespace {

constexpr double kPageGap = 16;             // grey between two pages in page view, 1/96 inch
const QColor kDesk(128, 128, 128);          // the grey around the sheets in page view

} // namespace

void TextEditor::SetViewMode(int mode)
{
    mode = std::clamp(mode, 0, 2);
    if (mode == viewMode_) return;
    viewMode_ = mode;
    ApplyView();
    document()->clearUndoRedoStacks();
    undoKinds_.clear();
    ensureCursorVisible();
    viewport()->update();
}

void TextEditor::SetPage(int rtf::Page::*field, int v)
{
    if (page_.*field == v) return;
    page_.*field = v;
    if (!PageView()) return;
    ApplyView();
    document()->clearUndoRedoStacks();
    undoKinds_.clear();
}

// Page view lays the text out as it prints: the layout's pages are the
// sheets with a gap below each, the margins of its root frame the page's
// margins, so that lines fall on pages as on paper while typing, the caret
// and the mouse work as in any view. Normal view is one strip as wide as
// the window. The margins are formats of the document, undone as edits
// are: the caller starts a new undo history after a change.
void TextEditor::ApplyView()
{
    QTextDocument* doc = document();
    const bool pages = PageView();
    QTextFrameFormat root = doc->rootFrame()->frameFormat();
    const double top = pages ? page_.marginTop / kTwipsPerUnit : doc->documentMargin();
    const double bottom = pages ? page_.marginBottom / kTwipsPerUnit + kPageGap : doc->documentMargin();
    const double left = pages ? page_.marginLeft / kTwipsPerUnit : doc->documentMargin();
    const double right = pages ? page_.marginRight / kTwipsPerUnit : doc->documentMargin();
    if (root.topMargin() != top || root.bottomMargin() != bottom || root.leftMargin() != left || root.rightMargin() != right) {
        root.setTopMargin(top);
        root.setBottomMargin(bottom);
        root.setLeftMargin(left);
        root.setRightMargin(right);
        const QSignalBlocker block(doc);
        syncing_ = true;
        doc->rootFrame()->setFrameFormat(root);
        syncing_ = false;
    }
    if (pages) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(int(std::lround(page_.width / kTwipsPerUnit * zoom_ / 100.0)));
        SyncPageBreaks();
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
        setViewportMargins(0, 0, 0, 0);
    }
    ApplyPageSize();
}

// The sheets' size in the layout, which QTextEdit sets back to an endless
// strip whenever it lays the text out for the window. In the centred page
// view the window's room beside the sheets is shared on both sides.
void TextEditor::ApplyPageSize()
{
    if (!PageView()) return;
    const double z = zoom_ / 100.0;
    const double w = std::lround(page_.width / kTwipsPerUnit * z);
    const double h = std::lround((page_.height / kTwipsPerUnit + kPageGap) * z);
    if (document()->pageSize() != QSizeF(w, h)) document()->setPageSize(QSizeF(w, h));
    const int side = viewMode_ == 2 ? std::max(0, (width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - int(w)) / 2) : 0;
    if (viewportMargins().left() != side) {
        setViewportMargins(side, 0, 0, 0);
        if (auto* ruler = qobject_cast<TextRuler*>(WindowFromHandle(ruler_))) ruler->update();
    }
}

void TextEditor::resizeEvent(QResizeEvent* e)
{
    QTextEdit::resizeEvent(e);
    ApplyPageSize();
}

// A paragraph that begins with a page break begins a page in page view
// (where the layout knows of no other breaks); kept with the edit that
// made it, so that undo takes both back.
void TextEditor::SyncPageBreaks()
{
    if (!PageView()) return;
    QTextCursor c(document());
    bool open = false;
    int section = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        // A section begins a page too (its pages show at the document's size).
        const QVariantList mark = b.blockFormat().property(kSectionPage).toList();
        const bool begins = !mark.isEmpty() && mark[0].toInt() != section && b != document()->begin();
        if (!mark.isEmpty()) section = mark[0].toInt();
        const auto want = b.text().startsWith(u'\f') || begins ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto;
        if (b.blockFormat().pageBreakPolicy() == want) continue;
        if (!open) {
            syncing_ = true;
            if (document()->availableUndoSteps() > 0) c.joinPreviousEditBlock();
            else c.beginEditBlock();
            open = true;
        }
        c.setPosition(b.position());
        QTextBlockFormat f;
        f.setPageBreakPolicy(want);
        c.mergeBlockFormat(f);
    }
    if (!open) return;
    c.endEditBlock();
    syncing_ = false;
}

int TextEditor::ViewPages() const
{
    if (!PageView()) return 0;
    const double h = document()->pageSize().height();
    return h > 0 ? std::max(1, int(std::ceil((document()->documentLayout()->documentSize().height() - 0.5) / h))) : 1;
}

QRect TextEditor::ViewPageRect(int page) const
{
    if (!PageView() || page < 1) return QRect();
    const QSizeF size = document()->pageSize();
    return QRect(int(-horizontalScrollBar()->value()), int((page - 1) * size.height() - verticalScrollBar()->value()),
                 int(size.width()), int(std::lround(page_.height / kTwipsPerUnit * zoom_ / 100.0)));
}

// The body's block (tables count as one, as in the model) holding a place.
int TextEditor::TopBlockAt(int position) const
{
    int n = 0;
    for (auto it = document()->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* f = it.currentFrame()) {
            if (position >= f->firstPosition() && position <= f->lastPosition()) return n;
            ++n;
            continue;
        }
        const QTextBlock b = it.currentBlock();
        if (b.text().isEmpty() && b.blockFormat().boolProperty(kFillerBlock)) continue;
        if (b.contains(position)) return n;
        ++n;
    }
    return std::max(n - 1, 0);
}

void TextEditor::PlaceAnchors()
{
    anchors_.clear();
    if (active_ != 16) return;
    std::vector<int> starts;                  // where each of the body's blocks begins
    for (auto it = document()->rootFrame()->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* f = it.currentFrame()) starts.push_back(f->firstPosition());
        else if (!(it.currentBlock().text().isEmpty() && it.currentBlock().blockFormat().boolProperty(kFillerBlock)))
            starts.push_back(it.currentBlock().position());
    }
    for (const rtf::FixedPicture& f : fixed_) {
        QTextCursor c(document());
        if (f.anchor >= 0 && size_t(f.anchor) < starts.size()) c.setPosition(std::max(starts[size_t(f.anchor)], 0));
        anchors_.push_back(c);
    }
}

std::vector<rtf::FixedPicture> TextEditor::Anchored() const
{
    std::vector<rtf::FixedPicture> out = fixed_;
    if (active_ != 16 || anchors_.size() != out.size()) return out;
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i].anchor >= 0) out[i].anchor = TopBlockAt(anchors_[i].position());
    return out;
}

// The view's page of the body's block anchor.
int TextEditor::AnchorPage(int anchor) const
{
    int n = 0;
    const double h = document()->pageSize().height();
    for (auto it = document()->rootFrame()->begin(); !it.atEnd(); ++it) {
        QRectF r;
        if (QTextFrame* f = it.currentFrame()) r = document()->documentLayout()->frameBoundingRect(f);
        else if (it.currentBlock().text().isEmpty() && it.currentBlock().blockFormat().boolProperty(kFillerBlock)) continue;
        else r = document()->documentLayout()->blockBoundingRect(it.currentBlock());
        if (n++ == anchor) return h > 0 ? int(std::floor(r.top() / h)) + 1 : 1;
    }
    return 1;
}

// Page view: the grey desk and the sheets under the text, and above it
// the headers and footers and the fixed pictures of every page in sight.
void TextEditor::PaintPages(bool sheets)
{
    QPainter p(viewport());
    const int pages = ViewPages();
    const QRect visible = viewport()->rect();
    if (sheets) p.fillRect(visible, kDesk);
    rtf::Document areas;
    if (!sheets) {
        areas.page = page_;
        areas.headerFooter = areas_;
        areas.headerDistance = headerDistance_;
        areas.footerDistance = footerDistance_;
    }
    std::unique_ptr<TextPages> layout;
    const double z = zoom_ / 100.0;
    for (int page = 1; page <= pages; ++page) {
        const QRect sheet = ViewPageRect(page);
        if (!sheet.intersects(visible)) continue;
        if (sheets) {
            p.fillRect(sheet, Qt::white);
            p.setPen(QPen(Qt::black, 0));
            p.drawRect(sheet.adjusted(0, 0, -1, -1));
            continue;
        }
        if (!layout) layout = std::make_unique<TextPages>(areas);
        p.save();
        p.translate(sheet.topLeft());
        p.scale(z / kTwipsPerUnit, z / kTwipsPerUnit);
        layout->PaintHeaderFooter(p, page);
        for (const rtf::FixedPicture& f : Anchored()) {
            if ((f.page >= 1 ? f.page : AnchorPage(f.anchor)) != page) continue;
            const QImage decoded = DecodePicture(f.picture);
            const int w = PictureTwips(f.picture, true, decoded.width());
            const int h = PictureTwips(f.picture, false, decoded.height());
            p.drawImage(QRectF(f.x, f.y, w, h), decoded.isNull() ? PictureImage(f.picture, w, h) : decoded);
        }
        p.restore();
    }
}

// --- load-save attributes and kept members ---------------------------------------------

rt::Variant TextEditor::LoadSaveAttribute(int index) const
{
    const auto it = attributes_.find(index);
    if (it != attributes_.end()) return it->second;
    if (index == 8 || index == 11 || index == 12) return rt::Variant(QString());
    return rt::Variant(0);
}

void TextEditor::SetLoadSaveAttribute(int index, const rt::Variant& value) { attributes_[index] = value; }

int TextEditor::Kept(int member) const
{
    const auto it = kept_.find(member);
    return it == kept_.end() ? 0 : it->second;
}

void TextEditor::SetKept(int member, int value) { kept_[member] = value; }

// --- text and selection -----------------------------------------------------------------

QString TextEditor::Text() const { return rtf::PlainText(Live()); }

int TextEditor::SelStart() const { return textCursor().selectionStart(); }

int TextEditor::SelLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextEditor::SetSelStart(int start)
{
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(start, 0, document()->characterCount() - 1));
    setTextCursor(c);
}

void TextEditor::SetSelLength(int length)
{
    QTextCursor c = textCursor();
    const int last = document()->characterCount() - 1;
    const int anchor = c.selectionStart();
    int end = length < 0 ? last : std::clamp(anchor + length, anchor, last);
    // A length that takes in a cell's end mark stops at the cell's end: the
    // selection of one cell, a row or the table stays inside the table.
    if (end > anchor) {
        QTextCursor probe(document());
        probe.setPosition(end - 1);
        if (QTextTable* t = probe.currentTable()) {
            const QTextTableCell cell = t->cellAt(end - 1);
            if (cell.isValid() && cell.lastPosition() == end - 1) end = end - 1;
        }
    }
    c.setPosition(anchor);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TextEditor::SelText() const
{
    QString s = textCursor().selectedText();
    s.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return s;
}

void TextEditor::SetSelText(const QString& text)
{
    Edit(text.isEmpty() ? kDeleting : kTyping, [&](QTextCursor& c) {
        QString t = text;
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QStringList lines = t.split(u'\n');
        c.removeSelectedText();
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) c.insertBlock();
            // A page break alone (the page-break command) begins a
            // paragraph: the page view breaks pages at paragraphs.
            if (lines[i] == QStringLiteral("\f") && !c.atBlockStart()) c.insertBlock();
            c.insertText(lines[i]);
        }
    });
    SyncPageBreaks();
}

bool TextEditor::ControlChars() const { return controlChars_; }

void TextEditor::SetControlChars(bool on)
{
    controlChars_ = on;
    QTextOption o = document()->defaultTextOption();
    o.setFlags(on ? (o.flags() | QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators)
                  : (o.flags() & ~(QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators)));
    document()->setDefaultTextOption(o);
}

// The whole view scales: the text is laid out for a device of the
// screen's resolution times the zoom, so fonts, pictures, tables, indents
// and frames grow alike and the mouse and the caret keep working in the
// layout's own units. The document itself does not change.
void TextEditor::SetZoomFactor(double percent)
{
    percent = std::clamp(percent, 10.0, 400.0);
    if (percent == zoom_) return;
    zoom_ = percent;
    if (zoom_ == 100) {
        document()->documentLayout()->setPaintDevice(nullptr);
    } else {
        const double dpi = logicalDpiY() * zoom_ / 100.0;
        zoomDevice_ = QImage(1, 1, QImage::Format_RGB32);
        zoomDevice_.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        zoomDevice_.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        document()->documentLayout()->setPaintDevice(&zoomDevice_);
    }
    // The sheets grow with the zoom; their margins grow as formats do.
    if (PageView()) ApplyView();
    document()->markContentsDirty(0, document()->characterCount());
    ensureCursorVisible();
    viewport()->update();
}

// --- undo -----------------------------------------------------------------------------------

int TextEditor::UndoActionNumber() const
{
    const int levels = document()->availableUndoSteps();
    if (levels <= 0) return 0;
    return size_t(levels) <= undoKinds_.size() ? undoKinds_[size_t(levels - 1)] : kTyping;
}

int TextEditor::RedoActionNumber() const
{
    if (!document()->isRedoAvailable()) return 0;
    const size_t next = size_t(document()->availableUndoSteps());
    const int kind = next < undoKinds_.size() ? undoKinds_[next] : kTyping;
    // The three text actions have redo numbers of their own.
    return kind >= 1 && kind <= 3 ? kind + 9 : kind;
}

void TextEditor::Undo() { undo(); }
void TextEditor::Redo() { redo(); }

// --- clipboard, find, fonts, colours -------------------------------------------------------

bool TextEditor::CanCopy() const { return textCursor().hasSelection(); }

bool TextEditor::CanPaste() const { return !isReadOnly() && canPaste(); }

void TextEditor::Clip(int action)
{
    switch (action) {
    case 1: Action(DeletionKind(0)); cut(); nextKind_ = 0; break;
    case 2: copy(); break;
    case 3: Action(kTyping); paste(); nextKind_ = 0; break;
    case 4: Edit(DeletionKind(0), [](QTextCursor& c) { c.removeSelectedText(); }); break;
    default: break;
    }
}

void TextEditor::FindReplace(int kind)
{
    const QString what = InputBox(QStringLiteral("Εύρεση:"), QStringLiteral("Εύρεση"), textCursor().selectedText());
    if (what.isEmpty()) return;
    if (kind != 2) {
        if (!find(what)) {
            moveCursor(QTextCursor::Start);
            if (!find(what)) RaiseMessage(QStringLiteral("Το κείμενο \"%1\" δεν βρέθηκε.").arg(what));
        }
        return;
    }
    const QString with = InputBox(QStringLiteral("Αντικατάσταση με:"), QStringLiteral("Αντικατάσταση"));
    // The box gives an empty text on Cancel: that replaces nothing rather
    // than deleting every occurrence.
    if (with.isEmpty()) return;
    Edit(kReplace, [&](QTextCursor&) {
        QTextCursor f(document());
        for (;;) {
            f = document()->find(what, f);
            if (f.isNull()) break;
            f.insertText(with);
        }
    });
}

void TextEditor::FontDialog()
{
    const QTextCharFormat cf = textCursor().charFormat();
    FontChoice choice;
    const QStringList families = cf.fontFamilies().toStringList();
    choice.name = families.isEmpty() ? QStringLiteral("Arial") : families.front();
    choice.size = cf.fontPointSize() > 0 ? cf.fontPointSize() : 12;
    choice.bold = cf.fontWeight() >= QFont::DemiBold;
    choice.italic = cf.fontItalic();
    choice.underline = cf.fontUnderline();
    choice.strikeout = cf.fontStrikeOut();
    const FontChoice shown = choice;
    if (!ChooseFont(this, choice)) return;
    // What the dialog showed is the caret's format: of a selection in
    // several fonts and styles, only what the user changed goes to all its
    // characters, the rest stays theirs.
    QTextCharFormat f;
    if (choice.name != shown.name) f.setFontFamilies(QStringList{choice.name});
    if (choice.size > 0 && choice.size != shown.size) f.setFontPointSize(choice.size);
    if (choice.bold != shown.bold) f.setFontWeight(choice.bold ? QFont::Bold : QFont::Normal);
    if (choice.italic != shown.italic) f.setFontItalic(choice.italic);
    if (choice.underline != shown.underline) f.setFontUnderline(choice.underline);
    if (choice.strikeout != shown.strikeout) f.setFontStrikeOut(choice.strikeout);
    if (f.properties().isEmpty()) return;
    Edit(kCharacter, [&](QTextCursor& c) { c.mergeCharFormat(f); });
}

namespace {

// The one colour of a selection's characters, -1 when they have several.
long SelectionColour(const QTextCursor& cursor, bool foreground)
{
    auto colourOf = [&](const QTextCharFormat& f) -> long {
        const QBrush b = foreground ? f.foreground() : f.background();
        if (b.style() == Qt::NoBrush) return foreground ? 0 : 0xFFFFFF;
        return ColourRef(b.color());
    };
    if (!cursor.hasSelection()) return colourOf(cursor.charFormat());
    const QTextDocument* d = cursor.document();
    long colour = -2;
    for (QTextBlock b = d->findBlock(cursor.selectionStart()); b.isValid() && b.position() <= cursor.selectionEnd();
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= cursor.selectionStart() || f.position() >= cursor.selectionEnd()) continue;
            const long c = colourOf(f.charFormat());
            if (colour == -2) colour = c;
            else if (colour != c) return -1;
        }
    }
    return colour == -2 ? colourOf(cursor.charFormat()) : colour;
}

} // namespace

long TextEditor::ForeColor() const { return SelectionColour(textCursor(), true); }
long TextEditor::TextBkColor() const { return SelectionColour(textCursor(), false); }

void TextEditor::SetForeColor(long colour)
{
    Edit(kAttributes, [&](QTextCursor& c) {
        QTextCharFormat f;
        f.setForeground(QtColour(colour));
        c.mergeCharFormat(f);
    });
}

void TextEditor::SetTextBkColor(long colour)
{
    Edit(kAttributes, [&](QTextCursor& c) {
        QTextCharFormat f;
        f.setBackground(QtColour(colour));
        c.mergeCharFormat(f);
    });
}

void TextEditor::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    if (pointer == 11) viewport()->setCursor(Qt::WaitCursor);
    else viewport()->unsetCursor();
}

int TextEditor::ScrollPosY() const { return int(std::lround(verticalScrollBar()->value() * kTwipsPerUnit * 100.0 / zoom_)); }

void TextEditor::SetScrollPosY(int twips)
{
    verticalScrollBar()->setValue(int(std::lround(twips / kTwipsPerUnit * zoom_ / 100.0)));
}

// --- tables -----------------------------------------------------------------------------------

QTextTable* TextEditor::TableAt(int table) const
{
    std::vector<QTextTable*> all;
    CollectTables(document()->rootFrame(), all);
    return table >= 1 && size_t(table) <= all.size() ? all[size_t(table - 1)] : nullptr;
}

QTextTable* TextEditor::CurrentTable() const { return textCursor().currentTable(); }

int TextEditor::TableAtInputPos() const
{
    QTextTable* t = CurrentTable();
    if (!t) return 0;
    std::vector<QTextTable*> all;
    CollectTables(document()->rootFrame(), all);
    return int(std::find(all.begin(), all.end(), t) - all.begin()) + 1;
}

int TextEditor::TableColAtInputPos() const
{
    QTextTable* t = CurrentTable();
    return t ? t->cellAt(textCursor()).column() + 1 : 0;
}

int TextEditor::TableRowAtInputPos() const
{
    QTextTable* t = CurrentTable();
    return t ? t->cellAt(textCursor()).row() + 1 : 0;
}

int TextEditor::TableColumns(int table) const
{
    QTextTable* t = TableAt(table);
    return t ? t->columns() : 0;
}

int TextEditor::TableRows(int table) const
{
    QTextTable* t = TableAt(table);
    return t ? t->rows() : 0;
}

int TextEditor::TableCellStart(int table, int row, int column) const
{
    QTextTable* t = TableAt(table);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns()) return 0;
    return t->cellAt(row - 1, column - 1).firstPosition() + 1;
}

int TextEditor::TableCellLength(int table, int row, int column) const
{
    QTextTable* t = TableAt(table);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns()) return 0;
    const QTextTableCell cell = t->cellAt(row - 1, column - 1);
    return cell.lastPosition() - cell.firstPosition();
}

bool TextEditor::TableCanInsert() const { return !isReadOnly() && !CurrentTable(); }

bool TextEditor::TableInsert(int rows, int columns, int position)
{
    if (rows < 1 || columns < 1 || rows > 1000 || columns > 64 || !TableCanInsert()) return false;
    if (position >= 0) SetSelStart(position);
    Edit(kInsertTable, [&](QTextCursor& c) {
        c.clearSelection();
        const int width = std::max(BodyRect().width() / columns, 150);
        QTextTableFormat tf;
        tf.setBorderCollapse(true);
        tf.setBorder(0);
        tf.setCellSpacing(0);
        tf.setCellPadding(108 / kTwipsPerUnit);
        QList<QTextLength> widths;
        for (int i = 0; i < columns; ++i) widths << QTextLength(QTextLength::FixedLength, width / kTwipsPerUnit);
        tf.setColumnWidthConstraints(widths);
        SpaceBeforeTable(c);
        QTextTable* t = c.insertTable(rows, columns, tf);
        rtf::Cell cell;
        cell.borders.left.style = cell.borders.top.style = cell.borders.right.style = cell.borders.bottom.style =
            gridLines_ ? rtf::Border::Single : rtf::Border::None;
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < columns; ++col) {
                QTextTableCellFormat f = t->cellAt(r, col).format().toTableCellFormat();
                f.setProperty(kCellEdge, width * (col + 1));
                f.setProperty(kCellBorders, EncodeBorders(cell.borders));
                const double line = gridLines_ ? 1.0 : 0.0;
                f.setLeftBorder(line);
                f.setTopBorder(line);
                f.setRightBorder(line);
                f.setBottomBorder(line);
                // Solid as a read table's lines are: the default style
                // draws nothing until the table is formatted again.
                f.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                f.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                f.setRightBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                f.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                f.setBorderBrush(QBrush(Qt::black));
                if (col == 0) {
                    f.setProperty(kRowLeft, 0);
                    f.setProperty(kRowGap, 108);
                }
                t->cellAt(r, col).setFormat(f);
            }
        c = t->cellAt(0, 0).firstCursorPosition();
    });
    return true;
}

bool TextEditor::TableCanDeleteLines() const { return CurrentTable() != nullptr && !isReadOnly(); }

void TextEditor::TableDeleteLines()
{
    QTextTable* t = CurrentTable();
    if (!t || isReadOnly()) return;
    int firstRow = 0, rows = 1, firstCol = 0, cols = 0;
    QTextCursor c = textCursor();
    if (c.hasComplexSelection()) c.selectedTableCells(&firstRow, &rows, &firstCol, &cols);
    else firstRow = t->cellAt(c).row();
    Edit(kDeleteRows, [&](QTextCursor& ec) {
        if (firstRow == 0 && rows >= t->rows()) {
            // Every row: the table goes, with its frame.
            QTextCursor all(document());
            all.setPosition(t->firstPosition() - 1);
            all.setPosition(t->lastPosition() + 1, QTextCursor::KeepAnchor);
            all.removeSelectedText();
            ec = all;
            return;
        }
        // Taking the first row out gives the paragraph before the table the
        // first cell's formats: it keeps its own (a spacer stays one).
        QTextCursor before(document());
        before.setPosition(t->firstPosition() - 1);
        const QTextBlockFormat format = before.blockFormat();
        const QTextCharFormat marks = before.blockCharFormat();
        t->removeRows(firstRow, rows);
        if (firstRow == 0) {
            before.setPosition(t->firstPosition() - 1);
            before.setBlockFormat(format);
            before.setBlockCharFormat(marks);
        }
        ec = t->cellAt(std::min(firstRow, t->rows() - 1), 0).firstCursorPosition();
    });
}

void TextEditor::SetTableGridLines(bool on)
{
    gridLines_ = on;
    viewport()->update();
}

bool TextEditor::TableCanDeleteColumn() const { QTextTable* t = CurrentTable(); return t && t->columns() > 1; }
bool TextEditor::TableCanInsertColumn() const { QTextTable* t = CurrentTable(); return t && t->columns() < 64; }
bool TextEditor::TableCanInsertLines() const { return CurrentTable() != nullptr; }
bool TextEditor::TableCanSplit() const
{
    QTextTable* t = CurrentTable();
    return t && t->rows() > 1;
}

namespace {

// A cell's format carries its lines and its right edge as they are saved.
// QTextTable gives the cells it adds one cell's format for the whole row, or
// none at the table's end, and keeps the edges of the cells beside them: the
// table would be saved with lines missing and cells of no width. These set
// them as the table shows.

// The cell that begins at (row, column), not one merged over it.
bool OwnTableCell(QTextTable* t, int row, int column, QTextTableCell& cell)
{
    if (row < 0 || column < 0 || row >= t->rows() || column >= t->columns()) return false;
    cell = t->cellAt(row, column);
    return cell.isValid() && cell.row() == row && cell.column() == column;
}

// The right edge of the cell before (row, column): that of the nearest cell
// to the left with one, else the row's left edge.
int EdgeBeforeCell(QTextTable* t, int row, int column)
{
    QTextTableCell cell;
    for (int c = column - 1; c >= 0; --c)
        if (OwnTableCell(t, row, c, cell) && cell.format().hasProperty(kCellEdge)) return cell.format().intProperty(kCellEdge);
    return OwnTableCell(t, row, 0, cell) ? cell.format().intProperty(kRowLeft) : 0;
}

// The edges of the cells of a row from column on move by shift.
void ShiftCellEdges(QTextTable* t, int row, int column, int shift)
{
    QTextTableCell cell;
    for (int c = column; c < t->columns(); ++c) {
        if (!OwnTableCell(t, row, c, cell)) continue;
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (!f.hasProperty(kCellEdge)) continue;
        f.setProperty(kCellEdge, f.intProperty(kCellEdge) + shift);
        cell.setFormat(f);
    }
}

// New rows first .. first + count - 1 take, cell by cell, the format of the
// row they were put beside.
void FormatRowsLike(QTextTable* t, int first, int count, int like)
{
    QTextTableCell cell, model;
    for (int r = first; r < first + count; ++r)
        for (int c = 0; c < t->columns(); ++c)
            if (OwnTableCell(t, r, c, cell))
                cell.setFormat(OwnTableCell(t, like, c, model) ? model.format().toTableCellFormat() : QTextTableCellFormat());
}

// A new column at column takes, row by row, the format and the width of the
// cell it was put beside (as the table's width of it is that cell's); the
// cells after it move right by that width.
void FormatColumnLike(QTextTable* t, int column)
{
    const int from = column > 0 ? column - 1 : column + 1;
    QTextTableCell cell, model;
    for (int r = 0; r < t->rows(); ++r) {
        if (!OwnTableCell(t, r, column, cell)) continue;
        if (!OwnTableCell(t, r, from, model)) {
            cell.setFormat(QTextTableCellFormat());
            continue;
        }
        QTextTableCellFormat f = model.format().toTableCellFormat();
        if (f.boolProperty(kPaddingCell) || !f.hasProperty(kCellEdge)) {
            cell.setFormat(f);
            continue;
        }
        const int edge = f.intProperty(kCellEdge);
        const int left = from < column ? EdgeBeforeCell(t, r, from) : f.intProperty(kRowLeft);
        f.setProperty(kCellEdge, (from < column ? edge : left) + edge - left);
        cell.setFormat(f);
        ShiftCellEdges(t, r, column + 1, edge - left);
    }
}

} // namespace

void TextEditor::TableDeleteColumn()
{
    QTextTable* t = CurrentTable();
    if (!t) return;
    const int col = t->cellAt(textCursor()).column();
    Edit(kDeleteColumn, [&](QTextCursor& c) {
        if (t->columns() <= 1) return;
        // The column's width leaves each row with it; the first keeps the row's left edge and gap.
        std::vector<std::pair<int, QTextTableCellFormat>> gone(size_t(t->rows()), {0, QTextTableCellFormat()});
        QTextTableCell cell;
        for (int r = 0; r < t->rows(); ++r) {
            if (!OwnTableCell(t, r, col, cell) || cell.columnSpan() > 1) continue;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            if (f.hasProperty(kCellEdge)) gone[size_t(r)] = {f.intProperty(kCellEdge) - EdgeBeforeCell(t, r, col), f};
        }
        t->removeColumns(col, 1);
        for (int r = 0; r < t->rows(); ++r) {
            const auto& [width, f] = gone[size_t(r)];
            if (width == 0) continue;
            ShiftCellEdges(t, r, col, -width);
            if (col == 0 && OwnTableCell(t, r, 0, cell) && f.hasProperty(kRowLeft)) {
                QTextTableCellFormat first = cell.format().toTableCellFormat();
                first.setProperty(kRowLeft, f.intProperty(kRowLeft));
                first.setProperty(kRowGap, f.property(kRowGap));
                cell.setFormat(first);
            }
        }
        c = t->cellAt(0, std::min(col, t->columns() - 1)).firstCursorPosition();
    });
}

void TextEditor::TableInsertLines(int where, int count)
{
    QTextTable* t = CurrentTable();
    if (!t || count < 1) return;
    const int row = t->cellAt(textCursor()).row();
    count = std::min(count, 1000);
    Edit(kInsertRows, [&](QTextCursor&) {
        const int first = where == 1 ? row : row + 1;
        t->insertRows(first, count);
        FormatRowsLike(t, first, count, where == 1 ? row + count : row);
    });
}

void TextEditor::TableInsertColumn(int where)
{
    QTextTable* t = CurrentTable();
    if (!t) return;
    const int col = t->cellAt(textCursor()).column();
    Edit(kInsertColumn, [&](QTextCursor&) {
        const int at = where == 1 ? col : col + 1;
        t->insertColumns(at, 1);
        FormatColumnLike(t, at);
    });
}

namespace {

// The caret's table of the document d by its number among d's tables (from 0).
// Tables counted as the control numbers them: each before the tables
// inside its cells, in the order of the text.
rtf::Table* NthTableIn(rtf::Table& t, size_t& seen, size_t index)
{
    if (seen++ == index) return &t;
    for (rtf::Row& row : t.rows)
        for (rtf::Cell& cell : row.cells)
            for (rtf::Table& inner : cell.tables)
                if (rtf::Table* found = NthTableIn(inner, seen, index)) return found;
    return nullptr;
}

rtf::Table* NthTable(rtf::Document& d, size_t index)
{
    size_t seen = 0;
    for (rtf::Block& b : d.blocks)
        if (auto* t = std::get_if<rtf::Table>(&b))
            if (rtf::Table* found = NthTableIn(*t, seen, index)) return found;
    return nullptr;
}

} // namespace

bool TextEditor::TableLayout(int& columnWidth, int& lineWidth, int& padding) const
{
    const int number = TableAtInputPos();
    if (number == 0) return false;
    rtf::Document d = Live();
    const rtf::Table* t = NthTable(d, size_t(number - 1));
    const size_t row = size_t(TableRowAtInputPos() - 1), col = size_t(TableColAtInputPos() - 1);
    if (!t || row >= t->rows.size() || col >= t->rows[row].cells.size()) return false;
    const rtf::Row& r = t->rows[row];
    const int left = col == 0 ? r.left : r.cells[col - 1].rightEdge;
    columnWidth = r.cells[col].rightEdge - left;
    lineWidth = r.cells[col].borders.left.width;
    padding = r.gap;
    return true;
}

long TextEditor::TableCellColor() const
{
    const QTextTable* t = CurrentTable();
    if (!t) return -1;
    const QBrush b = t->cellAt(textCursor()).format().background();
    return b.style() == Qt::NoBrush ? -1 : ColourRef(b.color());
}

void TextEditor::SetTableLayout(int columnWidth, int lineWidth, int padding)
{
    SetTableProperties(columnWidth, lineWidth, padding, -2);
}

void TextEditor::SetTableProperties(int columnWidth, int lineWidth, int padding, long colour)
{
    const int number = TableAtInputPos();
    if (number == 0) return;
    const int row = TableRowAtInputPos(), col = TableColAtInputPos();
    rtf::Document d = Live();
    rtf::Table* t = NthTable(d, size_t(number - 1));
    if (!t) return;
    if (colour != -2) {
        int firstRow = -1, rows = 0, firstColumn = -1, columns = 0;
        textCursor().selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
        if (firstRow < 0) {
            firstRow = row - 1;
            firstColumn = col - 1;
            rows = columns = 1;
        }
        const QColor q = QtColour(colour);
        const std::optional<rtf::Color> shading =
            colour < 0 ? std::nullopt : std::optional(rtf::Color{uint8_t(q.red()), uint8_t(q.green()), uint8_t(q.blue())});
        for (int r = firstRow; r < firstRow + rows && size_t(r) < t->rows.size(); ++r)
            for (int k = firstColumn; k < firstColumn + columns && size_t(k) < t->rows[size_t(r)].cells.size(); ++k)
                t->rows[size_t(r)].cells[size_t(k)].shading = shading;
    }
    // A part not given stays each row's own: rows that differ keep their
    // columns, lines and padding.
    const bool keepWidth = columnWidth < 0, keepLine = lineWidth < 0, keepPadding = padding < 0;
    columnWidth = std::clamp(columnWidth, 150, 31680);
    lineWidth = std::clamp(lineWidth, 0, 240);
    padding = std::clamp(padding, 0, 1440);
    for (rtf::Row& r : t->rows) {
        if (!keepPadding) r.gap = padding;
        if (!keepWidth && size_t(col - 1) < r.cells.size()) {
            const size_t c = size_t(col - 1);
            const int left = c == 0 ? r.left : r.cells[c - 1].rightEdge;
            const int shift = left + columnWidth - r.cells[c].rightEdge;
            for (size_t k = c; k < r.cells.size(); ++k) r.cells[k].rightEdge += shift;
        }
        if (!keepLine)
            for (rtf::Cell& cell : r.cells)
                for (rtf::Border* b : {&cell.borders.left, &cell.borders.top, &cell.borders.right, &cell.borders.bottom})
                    b->width = lineWidth;
    }
    Edit(kTableAttributes, [&](QTextCursor& c) {
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        model_.Insert(c, d, true);
    });
    // The caret goes back into the cell it was in.
    if (QTextTable* table = TableAt(number); table && row <= table->rows() && col <= table->columns())
        setTextCursor(table->cellAt(row - 1, col - 1).firstCursorPosition());
}

void TextEditor::TableSplit(int where)
{
    QTextTable* t = CurrentTable();
    if (!t || t->rows() < 2) return;
    const int row = t->cellAt(textCursor()).row();
    const int at = where == 1 ? row : row + 1;        // the first row of the lower part
    if (at <= 0 || at >= t->rows()) return;
    // The table is rebuilt through the model: the rows from at on become a
    // table of their own after an empty paragraph.
    rtf::Document d = Live();
    std::vector<QTextTable*> all;
    CollectTables(document()->rootFrame(), all);
    const size_t index = size_t(std::find(all.begin(), all.end(), t) - all.begin());
    size_t seen = 0;
    for (size_t i = 0; i < d.blocks.size(); ++i) {
        auto* table = std::get_if<rtf::Table>(&d.blocks[i]);
        if (!table || seen++ != index) continue;
        rtf::Table lower;
        lower.rows.assign(table->rows.begin() + at, table->rows.end());
        table->rows.resize(size_t(at));
        d.blocks.insert(d.blocks.begin() + long(i) + 1, rtf::Paragraph{});
        d.blocks.insert(d.blocks.begin() + long(i) + 2, std::move(lower));
        break;
    }
    Edit(kTableAttributes, [&](QTextCursor& c) {
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        model_.Insert(c, d, true);
    });
}

// --- paragraphs: frames and lists -----------------------------------------------------------

void TextEditor::ForEachSelectedBlock(const std::function<void(QTextCursor&)>& f)
{
    QTextCursor sel = textCursor();
    QTextBlock b = document()->findBlock(sel.selectionStart());
    const QTextBlock last = document()->findBlock(sel.selectionEnd());
    for (; b.isValid(); b = b.next()) {
        QTextCursor c(b);
        f(c);
        if (b == last) break;
    }
}

namespace {

rtf::Borders BordersOf(const QTextBlockFormat& f)
{
    return f.hasProperty(kFrameLines) ? DecodeBorders(f.property(kFrameLines)) : rtf::Borders{};
}

void SetBorders(QTextCursor& c, const rtf::Borders& b)
{
    QTextBlockFormat f = c.blockFormat();
    SetFrameLines(f, b);
    c.setBlockFormat(f);
}

} // namespace

int TextEditor::FrameStyle() const
{
    const QTextBlockFormat f = textCursor().blockFormat();
    const rtf::Borders b = BordersOf(f);
    int v = 0;
    if (b.left.style) v |= 1;
    if (b.right.style) v |= 2;
    if (b.top.style) v |= 4;
    if (b.bottom.style) v |= 8;
    if (f.hasProperty(kBarTabs)) v |= 16;
    for (const rtf::Border* s : {&b.left, &b.right, &b.top, &b.bottom})
        if (s->style == rtf::Border::Double) v |= 64;
    if (f.boolProperty(kFrameJoined)) v |= 128;
    return v;
}

void TextEditor::SetFrameStyle(int style)
{
    if (style == 0) return;                   // no part named: nothing changes
    const int on = style & 0xFF, off = (style >> 8) & 0xFF;
    Edit(kParagraph, [&](QTextCursor&) {
        ForEachSelectedBlock([&](QTextCursor& c) {
            rtf::Borders b = BordersOf(c.blockFormat());
            const bool isDouble = [&] {
                if (on & 64) return true;
                if (on & 32) return false;
                for (const rtf::Border* s : {&b.left, &b.right, &b.top, &b.bottom})
                    if (s->style == rtf::Border::Double) return true;
                return false;
            }();
            const rtf::Border::Style lineStyle = isDouble ? rtf::Border::Double : rtf::Border::Single;
            const std::pair<int, rtf::Border*> sides[] = {{1, &b.left}, {2, &b.right}, {4, &b.top}, {8, &b.bottom}};
            for (const auto& [bit, side] : sides) {
                if (on & bit) side->style = lineStyle;
                if (off & bit) side->style = rtf::Border::None;
                if (side->style != rtf::Border::None && !(on & bit) && (on & (32 | 64))) side->style = lineStyle;
                if (side->style != rtf::Border::None && side->width == 0) side->width = 15;
            }
            SetBorders(c, b);
            QTextBlockFormat f = c.blockFormat();
            if (on & 16) {
                QVariantList bars;
                for (const QTextOption::Tab& t : f.tabPositions()) bars << int(std::lround(t.position * kTwipsPerUnit));
                if (bars.isEmpty()) bars << 0;
                f.setProperty(kBarTabs, bars);
            }
            if (off & 16) f.clearProperty(kBarTabs);
            // Joining has no bit to switch it off: it ends with the frame.
            if (on & 128) f.setProperty(kFrameJoined, true);
            if (!(b.left.style || b.top.style || b.right.style || b.bottom.style)) f.clearProperty(kFrameJoined);
            c.setBlockFormat(f);
        });
    });
}

// The frame's width and distance are kept on every side alike; a
// selection whose paragraphs differ answers -1.
int TextEditor::FrameMeasure(int rtf::Border::*measure) const
{
    int value = -2;
    QTextCursor sel = textCursor();
    QTextBlock block = document()->findBlock(sel.selectionStart());
    const QTextBlock last = document()->findBlock(sel.selectionEnd());
    for (; block.isValid(); block = block.next()) {
        // A file keeps the measures of the sides that have a line only: the
        // first such side tells them; a paragraph without lines, its left.
        const rtf::Borders b = BordersOf(block.blockFormat());
        const rtf::Border* side = &b.left;
        for (const rtf::Border* s : {&b.left, &b.right, &b.top, &b.bottom})
            if (s->style != rtf::Border::None) {
                side = s;
                break;
            }
        const int v = side->*measure;
        value = value == -2 || value == v ? v : -1;
        if (block == last) break;
    }
    return value == -2 ? 0 : value;
}

void TextEditor::SetFrameMeasure(int rtf::Border::*measure, int twips)
{
    twips = std::clamp(twips, 0, 1440);
    Edit(kParagraph, [&](QTextCursor&) {
        ForEachSelectedBlock([&](QTextCursor& c) {
            rtf::Borders b = BordersOf(c.blockFormat());
            b.left.*measure = b.top.*measure = b.right.*measure = b.bottom.*measure = twips;
            SetBorders(c, b);
        });
    });
}

int TextEditor::FrameLineWidth() const { return FrameMeasure(&rtf::Border::width); }
void TextEditor::SetFrameLineWidth(int twips) { SetFrameMeasure(&rtf::Border::width, twips); }
int TextEditor::FrameDistance() const { return FrameMeasure(&rtf::Border::space); }
void TextEditor::SetFrameDistance(int twips) { SetFrameMeasure(&rtf::Border::space, twips); }

int TextEditor::BulletAttribute(int index) const
{
    if (index < 0 || index > 5) return 0;
    const rtf::ListFormat l = ListFormatOfBlock(textCursor().block());
    if (l.kind == rtf::ListFormat::Bullets) {
        if (index == 1) return l.bullet;
        if (index == 2) return l.level;
    }
    return bullet_[index];
}

void TextEditor::SetBulletAttribute(int index, int value)
{
    if (index < 0 || index > 5) return;
    if (index == 2) value = std::clamp(value, 1, 9);
    else if (index >= 3) value = std::max(value, 0);
    bullet_[index] = value;
}

int TextEditor::NumberAttribute(int index) const
{
    if (index < 0 || index > 9) return 0;
    const rtf::ListFormat l = ListFormatOfBlock(textCursor().block());
    if (l.kind == rtf::ListFormat::Numbers) {
        if (index == 1) return l.style;
        if (index == 2) return l.start;
        if (index == 3) return l.level;
    }
    return number_[index];
}

void TextEditor::SetNumberAttribute(int index, int value)
{
    if (index < 0 || index > 9) return;
    if (index == 1) value = std::clamp(value, 3, 7);
    else if (index == 3) value = std::clamp(value, 1, 9);
    else if (index >= 4) value = std::max(value, 0);
    number_[index] = value;
}

int TextEditor::ListType() const { return int(ListKindOf(textCursor().block())); }

void TextEditor::SetListType(int type)
{
    rtf::ListFormat l;
    if (type == rtf::ListFormat::Bullets) {
        l.kind = rtf::ListFormat::Bullets;
        // A character the model cannot hold (or a control character) keeps "•".
        if (bullet_[1] >= 0x20 && bullet_[1] <= 0xFFFF && !QChar::isSurrogate(char32_t(bullet_[1])))
            l.bullet = char16_t(bullet_[1]);
        l.level = std::clamp(bullet_[2], 1, 9);
        l.indent = std::max(bullet_[5] - bullet_[3], 0);
    } else if (type == rtf::ListFormat::Numbers) {
        l.kind = rtf::ListFormat::Numbers;
        l.style = std::clamp(number_[1], 3, 7);
        l.start = std::max(number_[2], 0);
        l.level = std::clamp(number_[3], 1, 9);
        l.indent = std::max(number_[9] - number_[4], 0);
    }
    Edit(kLists, [&](QTextCursor&) { ForEachSelectedBlock([&](QTextCursor& c) { ApplyList(c, l); }); });
}

rtf::ParagraphFormat TextEditor::ParagraphFormat() const { return ParagraphFormatOf(textCursor().blockFormat()); }

void TextEditor::SetParagraphLayout(const rtf::ParagraphFormat& f, int parts)
{
    const QTextBlockFormat layout = BlockFormatOf(f);
    Edit(kParagraph, [&](QTextCursor&) {
        ForEachSelectedBlock([&](QTextCursor& c) {
            QTextBlockFormat b = c.blockFormat();
            if (parts & LayoutAlign) b.setAlignment(layout.alignment());
            if (parts & LayoutLeft) b.setLeftMargin(layout.leftMargin());
            if (parts & LayoutRight) b.setRightMargin(layout.rightMargin());
            if (parts & LayoutFirst) b.setTextIndent(layout.textIndent());
            if (parts & (LayoutBefore | LayoutAfter)) {
                const rtf::ParagraphFormat own = ParagraphFormatOf(b);
                // Each with the room of its own frame.
                SetSpacing(b, (parts & LayoutBefore) ? f.spaceBefore : own.spaceBefore,
                           (parts & LayoutAfter) ? f.spaceAfter : own.spaceAfter);
            }
            if (parts & LayoutLine) {
                if (f.lineSpacing == 0) b.setLineHeight(0, QTextBlockFormat::SingleHeight);
                else b.setLineHeight(layout.lineHeight(), layout.lineHeightType());
            }
            c.setBlockFormat(b);
        });
    });
}

void TextEditor::SetTabStops(const std::vector<rtf::TabStop>& tabs)
{
    rtf::ParagraphFormat f;
    for (const rtf::TabStop& t : tabs)
        if (t.kind != rtf::TabStop::Bar) f.tabs.push_back(t);
    const QList<QTextOption::Tab> stops = BlockFormatOf(f).tabPositions();
    Edit(kParagraph, [&](QTextCursor&) {
        ForEachSelectedBlock([&](QTextCursor& c) {
            QTextBlockFormat b = c.blockFormat();
            b.setTabPositions(stops);
            c.setBlockFormat(b);
        });
    });
}

void TextEditor::ChangeTabStops(const std::vector<rtf::TabStop>& set, const std::vector<int>& cleared, bool clearAll)
{
    Edit(kParagraph, [&](QTextCursor&) {
        ForEachSelectedBlock([&](QTextCursor& c) {
            QTextBlockFormat b = c.blockFormat();
            rtf::ParagraphFormat own;
            if (!clearAll)
                for (const rtf::TabStop& t : ParagraphFormatOf(b).tabs)
                    if (t.kind != rtf::TabStop::Bar) own.tabs.push_back(t);
            std::erase_if(own.tabs, [&](const rtf::TabStop& t) {
                return std::ranges::find(cleared, t.position) != cleared.end()
                       || std::ranges::any_of(set, [&](const rtf::TabStop& s) { return s.position == t.position; });
            });
            for (const rtf::TabStop& t : set)
                if (t.kind != rtf::TabStop::Bar) own.tabs.push_back(t);
            std::ranges::sort(own.tabs, {}, &rtf::TabStop::position);
            b.setTabPositions(BlockFormatOf(own).tabPositions());
            c.setBlockFormat(b);
        });
    });
}

// --- paragraph styles ------------------------------------------------------------------------

namespace {

const rtf::Style* StyleNumbered(const std::vector<rtf::Style>& styles, int number)
{
    const auto it = std::find_if(styles.begin(), styles.end(), [&](const rtf::Style& s) { return s.number == number; });
    return it == styles.end() ? nullptr : &*it;
}

// A paragraph takes a style: its number and the style's character format
// over all its text.
void GiveStyle(QTextCursor c, const rtf::Style& style)
{
    QTextBlockFormat b = c.blockFormat();
    if (style.number) b.setProperty(kParagraphStyle, style.number);
    else b.clearProperty(kParagraphStyle);
    c.setBlockFormat(b);
    const QTextCharFormat f = CharFormatOf(style.format);
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.mergeCharFormat(f);
    c.mergeBlockCharFormat(f);
}

} // namespace

std::vector<rtf::Style> TextEditor::DefaultStyles()
{
    rtf::CharFormat normal = EditorFont();
    auto heading = [&](int halfPoints) {
        rtf::CharFormat f = normal;
        f.halfPoints = halfPoints;
        f.bold = true;
        return f;
    };
    return {{0, QStringLiteral("Normal"), normal},
            {1, QStringLiteral("Heading 1"), heading(32)},
            {2, QStringLiteral("Heading 2"), heading(28)},
            {3, QStringLiteral("Heading 3"), heading(26)}};
}

// The paragraphs shown whose style changed from old to styles take its new
// format; those whose style went, that of "Normal".
void TextEditor::Restyle(const std::vector<rtf::Style>& old, const std::vector<rtf::Style>& styles)
{
    rtf::Style normal = DefaultStyles().front();
    if (const rtf::Style* n = StyleNumbered(styles, 0)) normal = *n;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const int number = b.blockFormat().intProperty(kParagraphStyle);
        const rtf::Style* now = StyleNumbered(styles, number);
        const rtf::Style* was = StyleNumbered(old, number);
        if (!now) GiveStyle(QTextCursor(b), normal);
        else if (was && !(was->format == now->format)) GiveStyle(QTextCursor(b), *now);
    }
}

std::vector<rtf::Style> TextEditor::Styles() const
{
    std::vector<rtf::Style> styles = DocumentStyles(document());
    return styles.empty() ? DefaultStyles() : styles;
}

int TextEditor::ParagraphStyle() const { return textCursor().blockFormat().intProperty(kParagraphStyle); }

void TextEditor::SetStyles(const std::vector<rtf::Style>& styles, int apply)
{
    const std::vector<rtf::Style> old = Styles();
    const rtf::Style* applied = apply >= 0 ? StyleNumbered(styles, apply) : nullptr;
    bool changed = false, gone = false;
    for (const rtf::Style& s : old) {
        const rtf::Style* now = StyleNumbered(styles, s.number);
        gone = gone || !now;
        changed = changed || (now && !(*now == s));
    }
    const bool came = std::any_of(styles.begin(), styles.end(), [&](const rtf::Style& s) { return !StyleNumbered(old, s.number); });
    const int kind = applied ? kStyle : changed ? kStyleAttributes : gone ? kDeleteStyle : came ? kInsertStyle : 0;
    if (kind == 0) return;
    Edit(kind, [&](QTextCursor&) {
        SetDocumentStyles(document(), styles);
        Restyle(old, styles);
        if (applied) ForEachSelectedBlock([&](QTextCursor& c) { GiveStyle(c, *applied); });
    });
}

// --- pictures --------------------------------------------------------------------------------

// The image format of the picture that is the whole selection; not valid
// when the selection is something else.
QTextImageFormat TextEditor::SelectedImage() const
{
    const QTextCursor c = textCursor();
    if (c.selectionEnd() - c.selectionStart() != 1) return QTextImageFormat();
    QTextCursor probe(document());
    probe.setPosition(c.selectionEnd());
    const QTextCharFormat f = probe.charFormat();
    return f.isImageFormat() ? f.toImageFormat() : QTextImageFormat();
}

const rtf::Picture* TextEditor::SelectedPicture() const
{
    const QTextImageFormat f = SelectedImage();
    return f.isValid() ? model_.PictureOf(f.name()) : nullptr;
}

// The undo kind of deleting the selection (direction 0), the character
// after the caret (1) or the one before it (-1): pictures alone are
// deleted images, anything else deleted text.
int TextEditor::DeletionKind(int direction) const
{
    const QTextCursor c = textCursor();
    int from = c.selectionStart(), to = c.selectionEnd();
    if (from == to && direction != 0) {
        if (direction < 0) from = std::max(from - 1, 0);
        else to = std::min(to + 1, document()->characterCount() - 1);
    }
    if (from == to) return kDeleting;
    for (int at = from + 1; at <= to; ++at) {
        QTextCursor probe(document());
        probe.setPosition(at);
        if (!probe.charFormat().isImageFormat() || document()->characterAt(at - 1) != QChar::ObjectReplacementCharacter)
            return kDeleting;
    }
    return kDeleteImages;
}

int TextEditor::ImageSelected() const { return imageSelected_ || SelectedPicture() ? 1 : 0; }

void TextEditor::SetImageSelected(int v)
{
    imageSelected_ = 0;
    if (v == 0 && SelectedPicture()) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
    }
}

int TextEditor::ImageDistancesSettable() const { return SelectedPicture() ? 1 : 0; }

int TextEditor::ImageDistance(int side) const
{
    const rtf::Picture* p = SelectedPicture();
    if (!p) return 0;
    switch (side) {
    case 1: return p->distLeft;
    case 2: return p->distTop;
    case 3: return p->distRight;
    case 4: return p->distBottom;
    default: return 0;
    }
}

// A picture's attributes change as one undo step (21): the selected
// character takes a new image name for the changed picture, so undo gives
// it back the old one. The sides set one after another on the same
// picture, as the picture dialog sets them, make one step.
void TextEditor::SetImageDistance(int side, int twips)
{
    const QTextImageFormat image = SelectedImage();
    const rtf::Picture* old = image.isValid() ? model_.PictureOf(image.name()) : nullptr;
    if (!old || isReadOnly()) return;
    rtf::Picture p = *old;
    twips = std::clamp(twips, 0, 1440 * 20);
    int* distance = side == 1 ? &p.distLeft : side == 2 ? &p.distTop : side == 3 ? &p.distRight : side == 4 ? &p.distBottom : nullptr;
    if (!distance || *distance == twips) return;
    *distance = twips;
    QTextImageFormat changed = image;
    changed.setName(model_.PictureVariant(*document(), image.name(), p));
    const int steps = document()->availableUndoSteps();
    const bool join = steps > 0 && steps == attributeStep_ && !document()->isRedoAvailable() &&
                      UndoActionNumber() == kImageAttributes && attributePicture_ == image.name();
    if (join) nextKind_ = kImageAttributes;   // the step began with the first side
    else Action(kImageAttributes);
    QTextCursor c = textCursor();
    if (join) c.joinPreviousEditBlock();
    else c.beginEditBlock();
    c.setCharFormat(changed);
    c.endEditBlock();
    nextKind_ = 0;
    attributeStep_ = document()->availableUndoSteps();
    attributePicture_ = changed.name();
}

void TextEditor::SetImageStorage(int v)
{
    if (isReadOnly()) throw rt::Error(383, QStringLiteral("Το κείμενο είναι μόνο για ανάγνωση."));
    imageSaveMode_ = v;
}

QString TextEditor::ImageExportFilters() const
{
    return QStringLiteral("PNG (*.png)|*.png|JPEG (*.jpg)|*.jpg|Windows Bitmap (*.bmp)|*.bmp");
}

QString TextEditor::ImageFilters() const
{
    return QStringLiteral("Εικόνες (*.png;*.jpg;*.jpeg;*.bmp;*.wmf)|*.png;*.jpg;*.jpeg;*.bmp;*.wmf|"
                          "Όλα τα αρχεία (*.*)|*.*");
}

rtf::Picture TextEditor::PictureFromFile(const rt::Variant& source, int scaleX, int scaleY) const
{
    const QString path = source.toString();
    const QByteArray bytes = ReadWhole(path);
    rtf::Picture p;
    p.scaleX = std::clamp(scaleX > 0 ? scaleX : 100, 1, 1000);
    p.scaleY = std::clamp(scaleY > 0 ? scaleY : 100, 1, 1000);
    auto refuse = [&] {
        return rt::Error(481, QStringLiteral("Το αρχείο \"%1\" δεν είναι εικόνα που μπορεί να διαβαστεί.").arg(path));
    };
    if (bytes.startsWith("\xD7\xCD\xC6\x9A")) {        // a placeable metafile: its header holds the size
        if (bytes.size() < 22 + 18) throw refuse();
        auto le16 = [&](int at) { return int(int16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8)); };
        const int inch = std::max(le16(14), 1);
        p.kind = rtf::PictureKind::Wmf;
        p.data = bytes.mid(22);
        p.width = std::abs(le16(10) - le16(6)) * 2540 / inch;
        p.height = std::abs(le16(12) - le16(8)) * 2540 / inch;
        p.goalWidth = std::abs(le16(10) - le16(6)) * 1440 / inch;
        p.goalHeight = std::abs(le16(12) - le16(8)) * 1440 / inch;
        const uint8_t* data = reinterpret_cast<const uint8_t*>(p.data.constData());
        const gdi::HMETAFILE mf = gdi::SetMetaFileBitsEx(std::span<const uint8_t>(data, size_t(p.data.size())));
        if (!mf) throw refuse();
        gdi::DeleteMetaFile(mf);
        return p;
    }
    QImage img;
    if (bytes.startsWith("\x89PNG")) {
        p.kind = rtf::PictureKind::Png;
        p.data = bytes;
        img = QImage::fromData(bytes, "PNG");
    } else if (bytes.startsWith("\xFF\xD8")) {
        p.kind = rtf::PictureKind::Jpeg;
        p.data = bytes;
        img = QImage::fromData(bytes, "JPEG");
    } else if (bytes.startsWith("BM") && bytes.size() > 14) {
        p.kind = rtf::PictureKind::Dib;
        p.data = bytes.mid(14);
        img = QImage::fromData(bytes, "BMP");
    }
    if (img.isNull()) throw refuse();
    p.width = img.width();
    p.height = img.height();
    p.goalWidth = img.width() * 15;
    p.goalHeight = img.height() * 15;
    return p;
}

void TextEditor::ObjectInsertAsChar(int kind, const rt::Variant& source, int position, int scaleX, int scaleY, int,
                                    int)
{
    if (kind != 0) {
        RaiseMessage(kNoObjects);
        return;
    }
    const rtf::Picture p = PictureFromFile(source, scaleX, scaleY);
    if (position >= 0) SetSelStart(position);
    Edit(kInsertImages, [&](QTextCursor& c) {
        c.removeSelectedText();
        model_.InsertPicture(c, p, c.charFormat());
    });
}

namespace {

// An undo step that puts a fixed picture on its page (redo) or takes it
// off (undo).
class FixedPictureStep : public QAbstractUndoItem {
public:
    explicit FixedPictureStep(std::function<void(bool)> place) : place_(std::move(place)) {}
    void undo() override { place_(false); }
    void redo() override { place_(true); }

private:
    std::function<void(bool)> place_;
};

} // namespace

void TextEditor::ObjectInsertFixed(int kind, const rt::Variant& source, int x, int y, int scaleX, int scaleY, int,
                                   int, int, int, int, int, int, int)
{
    if (kind != 0) {
        RaiseMessage(kNoObjects);
        return;
    }
    rtf::FixedPicture f;
    f.picture = PictureFromFile(source, scaleX, scaleY);
    // y counts down the view: in page view each page and the gap below it.
    const int height = std::max(page_.height + (PageView() ? int(kPageGap * kTwipsPerUnit) : 0), 567);
    f.page = std::max(y, 0) / height + 1;
    f.x = std::max(x, 0);
    f.y = std::max(y, 0) % height;
    // Kept with the body's paragraph at the caret.
    f.anchor = active_ == 16 ? TopBlockAt(textCursor().position()) : -1;
    fixed_ = Anchored();
    const size_t at = fixed_.size();
    const auto place = [this, at, f](bool there) {
        fixed_ = Anchored();
        if (there) fixed_.insert(fixed_.begin() + std::ptrdiff_t(std::min(at, fixed_.size())), f);
        else if (at < fixed_.size()) fixed_.erase(fixed_.begin() + std::ptrdiff_t(at));
        PlaceAnchors();
        Changed();
        viewport()->update();
    };
    place(true);
    // The picture lies outside the text: its own step on the text's undo list.
    Action(kInsertImages);
    document()->appendUndoItem(new FixedPictureStep(place));
    nextKind_ = 0;
}

// --- header and footer areas -------------------------------------------------------------------

void TextEditor::HeaderFooterActivate(int area)
{
    if (area != 16 && area != rtf::Header && area != rtf::HeaderFirst && area != rtf::Footer
        && area != rtf::FooterFirst)
        return;
    if (area == active_) return;
    // The document has one style sheet: the area shown works on it and
    // hands it on, with the changes made there, to the next area or the body.
    rtf::Document shown = Live();
    const std::vector<rtf::Style> sheet = shown.styles;
    if (active_ == 16) {
        fixed_ = Anchored();                  // the anchors as the body leaves the view
        body_ = std::move(shown);
    } else {
        areas_[active_] = std::move(shown.blocks);
    }
    const int old = active_;
    active_ = area;
    if (area == 16) {
        rtf::Document body = std::move(body_);
        body_ = rtf::Document{};
        const std::vector<rtf::Style> before = body.styles;
        body.styles = sheet;
        Show(body);
        if (before != sheet) {
            // Its paragraphs of the styles changed meanwhile follow them.
            Restyle(before.empty() ? DefaultStyles() : before, sheet.empty() ? DefaultStyles() : sheet);
            document()->clearUndoRedoStacks();
            undoKinds_.clear();
        }
        RaiseEvent(this, "HeaderFooterDeactivated", [&] { if (HeaderFooterDeactivated) HeaderFooterDeactivated(old); });
    } else {
        rtf::Document content;
        content.blocks = areas_[area];
        content.styles = sheet;
        Show(content);
        RaiseEvent(this, "HeaderFooterActivated", [&] { if (HeaderFooterActivated) HeaderFooterActivated(area); });
    }
    Changed();
}

int TextEditor::HeaderFooter() const
{
    int bits = 0;
    for (const auto& a : areas_) bits |= a.first;
    if (active_ != 16) bits |= active_;
    return bits;
}

void TextEditor::SetHeaderFooter(int areas)
{
    if (active_ != 16 && !(areas & active_)) HeaderFooterActivate(16);
    for (int bit : {1, 2, 4, 8}) {
        if (areas & bit) areas_.try_emplace(bit);
        else areas_.erase(bit);
    }
    if (active_ != 16) areas_.erase(active_);   // the shown area lives in the control until it is left
    Changed();
}

int TextEditor::HeaderFooterPosition(int area) const
{
    if (area == rtf::Header || area == rtf::HeaderFirst) return headerDistance_;
    if (area == rtf::Footer || area == rtf::FooterFirst) return footerDistance_;
    return 0;
}

void TextEditor::SetHeaderFooterPosition(int area, int twips)
{
    twips = std::clamp(twips, 0, 31680);
    if (area == rtf::Header || area == rtf::HeaderFirst) headerDistance_ = twips;
    else if (area == rtf::Footer || area == rtf::FooterFirst) footerDistance_ = twips;
}

// --- pages and output -------------------------------------------------------------------------

// Laying a long document out takes far longer than taking its model: the
// preview asks for the count, a page's size and the page at every paint and
// prints page by page, so the layout is kept while the document equals the
// one it was made of.
std::shared_ptr<const TextPages> TextEditor::Pages() const
{
    rtf::Document d = Document();
    if (!pages_ || d != pagesOf_) {
        pages_ = std::make_shared<const TextPages>(d);
        pagesOf_ = std::move(d);
    }
    return pages_;
}

int TextEditor::CurrentPages() const { return Pages()->PageCount(); }

QSize TextEditor::PageSizeOf(int page) const
{
    const rtf::Page pg = Pages()->PageOf(page);
    return QSize(pg.width, pg.height);
}

QRect TextEditor::BodyRect() const { return Pages()->BodyRect(); }

void TextEditor::PrintPage(int page)
{
    if (!device_) return;
    const std::shared_ptr<const TextPages> layout = Pages();
    const TextPages& pages = *layout;
    const double sx = gdi::GetDeviceCaps(device_, gdi::LOGPIXELSX) / 1440.0 * printZoom_ / 100.0;
    const double sy = gdi::GetDeviceCaps(device_, gdi::LOGPIXELSY) / 1440.0 * printZoom_ / 100.0;
    gdi::PaintDevice(device_, [&](QPainter& p) {
        p.scale(sx, sy);
        pages.Paint(p, page);
    });
}

void TextEditor::PrintDoc(const QString& docName, int first, int last, int copies)
{
    const std::shared_ptr<const TextPages> layout = Pages();
    const TextPages& pages = *layout;
    first = std::max(first, 1);
    last = std::min(last, pages.PageCount());
    copies = std::clamp(copies, 1, 999);
    if (last < first) return;
    const int perCopy = last - first + 1;
    const QString printer = printer_.isEmpty() ? print::DefaultPrinter() : printer_;
    // Every copy is the whole range again, each page on a sheet of its own.
    const auto size = [&](int sheet) {
        const rtf::Page pg = pages.PageOf(first + sheet % perCopy);
        return QSizeF(pg.width, pg.height);
    };
    print::PrintSheets(printer, docName, perCopy * copies, size,
                       [&](QPainter& p, int sheet) { pages.Paint(p, first + sheet % perCopy); });
}

bool TextEditor::SaveRtf(const QString& path)
{
    try {
        Save(path, 0, 5);
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

void TextEditor::Save(const QString& path, int offset, int format, bool selectionOnly)
{
    (void)selectionOnly;                      // the editor always saves the whole document
    rtf::Document d = Document();
    QByteArray prefix;
    if (offset > 0) {
        // The caller's header, written before the save, stays in front.
        QFile old(path);
        if (old.open(QIODevice::ReadOnly)) prefix = old.read(offset);
        prefix = prefix.leftJustified(offset, '\0', true);
    }
    switch (format) {
    // A picture has no plain text: its place holder (U+FFFC) is left out.
    case 1: WriteWhole(path, prefix + EncodeText(rtf::PlainText(d).remove(QChar(0xFFFC)))); return;
    case 3: case 5: case 9: WriteWhole(path, prefix + rtf::WriteRtf(d)); return;
    case 4: case 10: case 11: SaveHtml(path, format, d); return;
    case 12: {
        const print::PdfProtection protection{LoadSaveAttribute(12).toString(), LoadSaveAttribute(11).toString(),
                                              LoadSaveAttribute(10).toInt()};
        const TextPages pages(d);
        const auto size = [&](int sheet) {
            const rtf::Page pg = pages.PageOf(sheet + 1);
            return QSizeF(pg.width, pg.height);
        };
        const auto writePdf = [&](const QString& to) {
            print::WriteSheetsPdf(to, QFileInfo(path).completeBaseName(), pages.PageCount(), size,
                                  [&](QPainter& p, int sheet) { pages.Paint(p, sheet + 1); });
        };
        if (!protection.Wanted()) {
            writePdf(path);
            return;
        }
        // With a password the PDF is encrypted or not written: the plain one
        // never reaches the document's folder.
        WriteWhole(path, print::EncryptPdf(PlainPdf(writePdf), protection));
        return;
    }
    default: throw rt::Error(kBadFormat, kNotYet);
    }
}

void TextEditor::Load(const QString& path, int offset, int format, bool intoSelection)
{
    if (format == 11 || format == 12)
        throw rt::Error(kBadFormat, QStringLiteral("Τα αρχεία αυτής της μορφής δεν ανοίγουν: \"%1\".").arg(path));
    QByteArray bytes = ReadWhole(path);
    if (offset > 0) {
        if (bytes.size() < offset)
            throw rt::Error(kBadFormat, QStringLiteral("Το αρχείο \"%1\" είναι μικρότερο από την κεφαλίδα του.").arg(path));
        bytes = bytes.mid(offset);
    }
    rtf::Document d;
    bool rtfFile = false;
    switch (format) {
    case 3:
        if (!bytes.startsWith("{\\rtf"))
            throw rt::Error(kBadFormat, QStringLiteral("Το αρχείο \"%1\" δεν είναι έγγραφο αυτού του προγράμματος.").arg(path));
        rtfFile = true;
        break;
    case 5: rtfFile = true; break;
    case 9:
        if (!bytes.startsWith("{\\rtf")) throw rt::Error(kBadFormat, kNoWord);
        rtfFile = true;
        break;
    default: break;
    }
    cutShort_ = false;
    if (rtfFile) d = rtf::ReadRtf(bytes, cutShort_);   // raises a clear error; nothing is changed yet
    else if (format == 4 || format == 10) d = HtmlDocument(bytes, QFileInfo(path).absolutePath(), EditorFont());
    else d = rtf::FromPlainText(DecodeText(bytes), EditorFont());
    // The file's page settings go to the attributes; 0 where it has none.
    const std::pair<const char*, int> words[] = {{"\\paperw", d.page.width}, {"\\paperh", d.page.height},
                                                 {"\\margl", d.page.marginLeft}, {"\\margt", d.page.marginTop},
                                                 {"\\margr", d.page.marginRight}, {"\\margb", d.page.marginBottom}};
    for (int i = 0; i < 6; ++i) attributes_[i] = rt::Variant(rtfFile && bytes.contains(words[i].first) ? words[i].second : 0);
    // A picture fixed on the page is part of the document too: a file
    // inserted beside it goes in at the caret rather than replacing it.
    const bool empty = document()->characterCount() <= 1 && areas_.empty() && fixed_.empty() && active_ == 16;
    if (!intoSelection || empty) {
        d.page = page_;                       // the caller applies the attributes
        if (!rtfFile) {
            d.headerDistance = headerDistance_;
            d.footerDistance = footerDistance_;
        }
        SetDocument(d);
        return;
    }
    Edit(kTyping, [&](QTextCursor& c) {
        c.removeSelectedText();
        model_.Insert(c, d, false);
    });
}

// --- dialogs of later parts and messages --------------------------------------------------------


bool TextEditor::ParagraphDialog()
{
    TextParagraphDialog d(this, window());
    ShowModal(&d);
    return d.Accepted;
}

void TextEditor::TableDialog()
{
    if (!CurrentTable()) return;
    TextTableDialog d(this, window());
    ShowModal(&d);
}

void TextEditor::ListDialog()
{
    TextListDialog d(this, window());
    ShowModal(&d);
}

void TextEditor::TabDialog()
{
    TextTabDialog d(this, window());
    ShowModal(&d);
}

void TextEditor::StyleDialog()
{
    TextStyleDialog d(this, window());
    ShowModal(&d);
}

void TextEditor::RaiseMessage(const QString& text)
{
    if (!Message) {
        MsgBox(text, vbInformation);
        return;
    }
    Dispatch(EventName(this, "Message").c_str(), [&] {
        bool handled = false;
        Message(0, text, 0, 0, 0, 0, handled);
    });
}

// --- linked bars ----------------------------------------------------------------------------------

void TextEditor::SetStatusBarHandle(long h)
{
    statusBar_ = h;
    if (auto* bar = qobject_cast<TextStatusBar*>(WindowFromHandle(h))) bar->Attach(this);
}

void TextEditor::SetRulerHandle(long h)
{
    ruler_ = h;
    if (auto* ruler = qobject_cast<TextRuler*>(WindowFromHandle(h))) ruler->Attach(this);
}

void TextEditor::SetButtonBarHandle(long h)
{
    buttonBar_ = h;
    if (auto* bar = qobject_cast<TextButtonBar*>(WindowFromHandle(h))) bar->Attach(this);
}

// --- events ------------------------------------------------------------------------------------------

namespace {

// The grid of a table on screen: a dotted grey line along every cell side
// that has no line of its own (nor its neighbour's). It is a view aid, so
// it is never printed and never saved.
void PaintTableGridLines(QTextEdit& edit, QPainter& p)
{
    QTextDocument* doc = edit.document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    std::vector<QTextTable*> tables;
    CollectTables(doc->rootFrame(), tables);
    // The formats' units in those of a zoomed layout.
    const double scale = layout->paintDevice() ? layout->paintDevice()->logicalDpiY() / 96.0 : 1.0;
    // A cell's text with its padding (its own, else the table's).
    const auto cellRect = [&](const QTextTable& t, const QTextTableCell& cell) {
        QRectF r;
        for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
            if (it.currentBlock().isValid()) r = r.united(layout->blockBoundingRect(it.currentBlock()));
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        const auto pad = [&](QTextFormat::Property side, double own) {
            return (f.hasProperty(side) ? own : t.format().cellPadding()) * scale;
        };
        return r.adjusted(-pad(QTextFormat::TableCellLeftPadding, f.leftPadding()),
                          -pad(QTextFormat::TableCellTopPadding, f.topPadding()),
                          pad(QTextFormat::TableCellRightPadding, f.rightPadding()),
                          pad(QTextFormat::TableCellBottomPadding, f.bottomPadding()));
    };
    for (QTextTable* t : tables) {
        const QRectF whole = layout->frameBoundingRect(t);
        const int rows = t->rows(), columns = t->columns();
        std::vector<double> top(size_t(rows) + 1, whole.bottom());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if (t->cellAt(r, c).row() == r) top[size_t(r)] = std::min(top[size_t(r)], cellRect(*t, t->cellAt(r, c)).top());
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) continue;   // the rest of a merged cell
                const QTextTableCellFormat f = cell.format().toTableCellFormat();
                const QRectF text = cellRect(*t, cell);
                const int lastRow = r + cell.rowSpan();
                const QRectF box(QPointF(text.left(), top[size_t(r)]), QPointF(text.right(), top[size_t(std::min(lastRow, rows))]));
                const auto neighbour = [&](int nr, int nc) {
                    return nr >= 0 && nc >= 0 && nr < rows && nc < columns ? t->cellAt(nr, nc).format().toTableCellFormat()
                                                                            : QTextTableCellFormat();
                };
                const struct { bool drawn; QLineF line; } sides[] = {
                    {f.leftBorder() > 0 || neighbour(r, c - 1).rightBorder() > 0, QLineF(box.topLeft(), box.bottomLeft())},
                    {f.topBorder() > 0 || neighbour(r - 1, c).bottomBorder() > 0, QLineF(box.topLeft(), box.topRight())},
                    {f.rightBorder() > 0 || neighbour(r, c + cell.columnSpan()).leftBorder() > 0,
                     QLineF(box.topRight(), box.bottomRight())},
                    {f.bottomBorder() > 0 || neighbour(lastRow, c).topBorder() > 0, QLineF(box.bottomLeft(), box.bottomRight())},
                };
                for (const auto& side : sides)
                    if (!side.drawn) p.drawLine(side.line);
            }
    }
}

} // namespace

// The room the centred page view leaves beside the text's window is the
// control's own: it gets the desk's grey, as the window has on the other side.
bool TextEditor::event(QEvent* e)
{
    // Ctrl+E belongs to the window (the Exit item): the X11 key scheme would
    // claim it for the text as "end of line", a key the control does not have.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (key->key() == Qt::Key_E && held == Qt::ControlModifier) {
            e->ignore();
            return true;
        }
    }
    const bool done = QTextEdit::event(e);
    if (e->type() == QEvent::Paint && PageView() && viewportMargins().left() > 0) {
        QPainter p(this);
        const QRect room = viewport()->geometry();
        p.fillRect(QRect(frameWidth(), room.top(), room.left() - frameWidth(), room.height()), kDesk);
    }
    return done;
}

// The grid of the tables and the frame lines of the paragraphs, over the
// text as QTextEdit draws it.
void TextEditor::paintEvent(QPaintEvent* e)
{
    if (PageView()) PaintPages(true);
    QTextEdit::paintEvent(e);
    if (PageView()) PaintPages(false);
    if (gridLines_) {
        QPainter p(viewport());
        p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        p.setPen(QPen(QColor(96, 96, 96), 0, Qt::DotLine));
        PaintTableGridLines(*this, p);
    }
    PaintVisibleFrameLines(*this);
}

namespace {

// Bold, italic or underline of the selection on or off, as the button bar
// and Ctrl+B, Ctrl+I, Ctrl+U do.
void ToggleCharStyle(QTextCursor& c, const QString& name)
{
    const QTextCharFormat now = c.charFormat();
    QTextCharFormat f;
    if (name == QLatin1String("bold")) f.setFontWeight(now.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
    else if (name == QLatin1String("italic")) f.setFontItalic(!now.fontItalic());
    else if (name == QLatin1String("underline")) f.setFontUnderline(!now.fontUnderline());
    if (f.propertyCount() == 0) return;
    c.mergeCharFormat(f);
}

} // namespace

void TextEditor::keyPressEvent(QKeyEvent* e)
{
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    int code = e->key();
    if (e->key() == Qt::Key_Insert) code = 45;
    else if (e->key() == Qt::Key_Delete) code = 46;
    else if (e->key() == Qt::Key_Backspace) code = 8;
    if (KeyDown) Dispatch(EventName(this, "KeyDown").c_str(), [&] { KeyDown(code, shift); });
    if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) return;   // the handler decides
    if (TableKey(e)) return;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && !isReadOnly()) {
        const std::pair<Qt::Key, const char*> styles[] = {
            {Qt::Key_B, "bold"}, {Qt::Key_I, "italic"}, {Qt::Key_U, "underline"}};
        for (const auto& [key, name] : styles)
            if (e->key() == key) {
                Edit(kCharacter, [&](QTextCursor& c) { ToggleCharStyle(c, QString::fromLatin1(name)); });
                return;
            }
    }
    // Return on an empty line outside a list begins a new line in the same
    // paragraph and character format: the text edit would instead take the
    // formats off the empty line (its way of ending a quote or a heading),
    // so a second Return did nothing and the next text fell back to 12 pt.
    // The line kept after a table goes the same way once it holds text:
    // split there, both halves must become paragraphs of the text, or the
    // empty one left above would be dropped from what is saved.
    if (e->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) {
        QTextCursor c = textCursor();
        if (!c.hasSelection() && !c.currentList()
            && (c.block().text().isEmpty() || c.block().blockFormat().boolProperty(kFillerBlock))) {
            Edit(kTyping, [](QTextCursor& at) {
                // The line kept after a table becomes a paragraph of the text.
                QTextBlockFormat f = at.blockFormat();
                if (f.boolProperty(kFillerBlock)) {
                    f.clearProperty(kFillerBlock);
                    at.setBlockFormat(f);
                }
                at.insertBlock(f, at.charFormat());
            });
            ensureCursorVisible();
            SyncPageBreaks();
            return;
        }
    }
    // A cut by its key deletes the selection, as the Edit menu's cut does.
    Action(e->key() == Qt::Key_Backspace ? DeletionKind(-1)
           : e->key() == Qt::Key_Delete  ? DeletionKind(1)
           : e->matches(QKeySequence::Cut) ? DeletionKind(0)
                                           : kTyping);
    QTextEdit::keyPressEvent(e);
    nextKind_ = 0;
    if (e->matches(QKeySequence::InsertParagraphSeparator) && !isReadOnly()) MarkBlankLines();
    SyncPageBreaks();
}

// A blank line made by Return beside a line in another font or size keeps
// that format when saved, as a blank line read from a file does, so that it
// opens again as high as it was shown (not in a list or a table, where the
// line's format is theirs).
void TextEditor::MarkBlankLines()
{
    QTextCursor c = textCursor();
    if (c.hasSelection() || c.currentList() || CurrentTable()) return;
    std::vector<QTextBlock> blank;
    for (const QTextBlock& b : {c.block(), c.block().previous()})
        if (b.isValid() && b.length() == 1 && !b.textList() && !b.blockFormat().boolProperty(kMarkFormat)
            && !(ModelCharFormat(b.charFormat(), model_.DefaultFormat()) == model_.DefaultFormat()))
            blank.push_back(b);
    if (blank.empty()) return;
    syncing_ = true;
    c.joinPreviousEditBlock();
    for (const QTextBlock& b : blank) {
        QTextCursor at(b);
        QTextBlockFormat f = b.blockFormat();
        f.setProperty(kMarkFormat, true);
        at.setBlockFormat(f);
    }
    c.endEditBlock();
    syncing_ = false;
}

// In a table Tab goes to the next cell and Shift+Tab to the one before;
// Tab in the last cell adds a row, Ctrl+Tab types a tab character.
bool TextEditor::TableKey(QKeyEvent* e)
{
    QTextTable* t = CurrentTable();
    if (!t) return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool back = e->key() == Qt::Key_Backtab || (e->key() == Qt::Key_Tab && mods == Qt::ShiftModifier);
    if (e->key() == Qt::Key_Tab && mods == Qt::ControlModifier) {
        if (!isReadOnly()) Edit(kTyping, [](QTextCursor& c) { c.insertText(QStringLiteral("\t")); });
        return true;
    }
    if (!back && !(e->key() == Qt::Key_Tab && mods == Qt::NoModifier)) return false;
    const QTextTableCell cell = t->cellAt(textCursor());
    const int at = cell.row() * t->columns() + cell.column() + cell.columnSpan() - 1;
    if (back) {
        const int before = cell.row() * t->columns() + cell.column() - 1;
        if (before >= 0) setTextCursor(t->cellAt(before / t->columns(), before % t->columns()).firstCursorPosition());
        return true;
    }
    const int next = at + 1;
    if (next < t->rows() * t->columns()) {
        setTextCursor(t->cellAt(next / t->columns(), next % t->columns()).firstCursorPosition());
        return true;
    }
    if (isReadOnly()) return true;
    Edit(kInsertRows, [&](QTextCursor& c) {
        t->appendRows(1);
        FormatRowsLike(t, t->rows() - 1, 1, t->rows() - 2);
        c = t->cellAt(t->rows() - 1, 0).firstCursorPosition();
    });
    return true;
}

// The picture whose room in the text holds the point, in the window's
// pixels: its position, or -1 beside every picture.
int TextEditor::PictureAt(const QPoint& point) const
{
    const int near = cursorForPosition(point).position();
    for (const int at : {near - 1, near}) {
        if (at < 0 || document()->characterAt(at) != QChar::ObjectReplacementCharacter) continue;
        QTextCursor before(document()), after(document());
        before.setPosition(at);
        after.setPosition(at + 1);
        if (!after.charFormat().isImageFormat()) continue;
        const QRect from = cursorRect(before), to = cursorRect(after);
        if (from.top() == to.top() && point.x() >= from.left() && point.x() < to.left() && point.y() >= from.top()
            && point.y() <= from.bottom())
            return at;
    }
    return -1;
}

void TextEditor::SelectPicture(int at)
{
    QTextCursor c = textCursor();
    c.setPosition(at);
    c.setPosition(at + 1, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextEditor::mousePressEvent(QMouseEvent* e)
{
    QTextEdit::mousePressEvent(e);
    // A click on a picture selects it, with either button, as the picture
    // dialog and the right button's menu go by the picture selected.
    pressedPicture_ = -1;
    if ((e->button() == Qt::LeftButton || e->button() == Qt::RightButton) && !(e->modifiers() & Qt::ShiftModifier)) {
        pressedPicture_ = PictureAt(e->position().toPoint());
        if (pressedPicture_ >= 0) SelectPicture(pressedPicture_);
    }
    if (!MouseDown) return;
    const int button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    const int x = int(e->position().x() * kTwipsPerUnit), y = int(e->position().y() * kTwipsPerUnit);
    Dispatch(EventName(this, "MouseDown").c_str(), [&] { MouseDown(button, shift, x, y); });
}

// The release of a click on a picture leaves it selected (a click on a
// selection would otherwise place the caret there).
void TextEditor::mouseReleaseEvent(QMouseEvent* e)
{
    QTextEdit::mouseReleaseEvent(e);
    if (pressedPicture_ >= 0 && PictureAt(e->position().toPoint()) == pressedPicture_ && !textCursor().hasSelection())
        SelectPicture(pressedPicture_);
    pressedPicture_ = -1;
}

void TextEditor::focusInEvent(QFocusEvent* e)
{
    QTextEdit::focusInEvent(e);
    // The linked status and button bars may be shared by several editors:
    // they serve the one the user works in.
    if (auto* bar = qobject_cast<TextStatusBar*>(WindowFromHandle(statusBar_))) bar->Attach(this);
    if (auto* bar = qobject_cast<TextButtonBar*>(WindowFromHandle(buttonBar_))) bar->Attach(this);
    RaiseEvent(this, "GotFocus", GotFocus);
}

bool TextEditor::canInsertFromMimeData(const QMimeData* source) const { return TextModel::Offers(source); }

namespace {

bool CarriesLocalFiles(const QMimeData* data)
{
    if (!data) return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& u) { return u.isLocalFile(); });
}

} // namespace

// Files dragged over the text are no text to insert (their names would be
// typed in): they go on to the window that holds the control, whose frame
// opens a dropped document.
void TextEditor::dragEnterEvent(QDragEnterEvent* e)
{
    if (CarriesLocalFiles(e->mimeData())) {
        e->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(e);
}

void TextEditor::dragMoveEvent(QDragMoveEvent* e)
{
    if (CarriesLocalFiles(e->mimeData())) {
        e->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(e);
}

void TextEditor::dropEvent(QDropEvent* e)
{
    if (CarriesLocalFiles(e->mimeData())) {
        e->ignore();
        return;
    }
    QTextEdit::dropEvent(e);
}

void TextEditor::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly()) return;
    if (!nextKind_) Action(kTyping);
    QTextCursor c = textCursor();
    c.beginEditBlock();
    model_.Paste(c, source);
    c.endEditBlock();
    nextKind_ = 0;
    setTextCursor(c);
    SyncPageBreaks();
}

QMimeData* TextEditor::createMimeDataFromSelection() const { return model_.Copy(textCursor()); }

// --- the bars ----------------------------------------------------------------------------------------

TextStatusBar::TextStatusBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    label_ = new QLabel(this);
    layout->addWidget(label_);
}

void TextStatusBar::Attach(TextEditor* editor)
{
    editor_ = editor;
    Refresh();
}

QString TextStatusBar::Text() const { return label_->text(); }

void TextStatusBar::Refresh()
{
    if (!editor_) {
        label_->clear();
        return;
    }
    const QTextCursor c = editor_->textCursor();
    label_->setText(QStringLiteral("Γραμμή %1  Στήλη %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1));
}

TextRuler::TextRuler(QWidget* parent) : QWidget(parent) { setMinimumHeight(20); }

void TextRuler::Attach(TextEditor* editor)
{
    editor_ = editor;
    if (editor)
        connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update),
                Qt::UniqueConnection);
    update();
}

void TextRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!editor_) return;
    const double scale = editor_->ZoomFactor() / 100.0 / kTwipsPerUnit;   // pixels a twip
    // In the page views the scale starts at the sheet's left edge, wherever
    // the centred view or a sideways scroll has put it.
    const QRect sheet = editor_->ViewPageRect(1);
    const double origin = sheet.isNull()
        ? 0.0
        : mapFromGlobal(editor_->viewport()->mapToGlobal(sheet.topLeft())).x();
    p.translate(origin, 0);
    const int left = editor_->PageMarginL();
    const int right = editor_->PageWidth() - editor_->PageMarginR();
    p.fillRect(QRectF(left * scale, 2, (right - left) * scale, height() - 4), Qt::white);
    p.setPen(Qt::black);
    for (int cm = 0; cm * 567 <= editor_->PageWidth(); ++cm) {
        const double x = cm * 567 * scale;
        p.drawLine(QPointF(x, height() - 6), QPointF(x, height() - 2));
        if (cm > 0 && cm % 2 == 0) p.drawText(QPointF(x - 4, 12), QString::number(cm));
    }
    const QTextBlockFormat f = editor_->textCursor().blockFormat();
    const double indent = (left + f.leftMargin() * kTwipsPerUnit) * scale;
    p.drawLine(QPointF(indent, 0), QPointF(indent, height()));
}

TextButtonBar::TextButtonBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    const std::pair<const char*, const char*> buttons[] = {
        {"bold", "B"}, {"italic", "I"}, {"underline", "U"}, {"left", "Αρ"}, {"center", "Κέ"}, {"right", "Δε"},
        {"justify", "Πλ"}};
    for (const auto& [name, caption] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setFocusPolicy(Qt::NoFocus);
        const QString key = QString::fromLatin1(name);
        connect(b, &QPushButton::clicked, this, [this, key] { Press(key); });
        layout->addWidget(b);
    }
    layout->addStretch();
}

void TextButtonBar::Attach(TextEditor* editor) { editor_ = editor; }

void TextButtonBar::Press(const QString& name)
{
    if (!editor_) return;
    const std::pair<const char*, Qt::Alignment> aligns[] = {
        {"left", Qt::AlignLeft}, {"center", Qt::AlignHCenter}, {"right", Qt::AlignRight}, {"justify", Qt::AlignJustify}};
    for (const auto& [key, align] : aligns) {
        if (name != QLatin1String(key)) continue;
        editor_->Edit(kParagraph, [&](QTextCursor& c) {
            QTextBlockFormat b;
            b.setAlignment(align);
            c.mergeBlockFormat(b);
        });
        return;
    }
    editor_->Edit(kCharacter, [&](QTextCursor& c) { ToggleCharStyle(c, name); });
}

} // namespace forms
