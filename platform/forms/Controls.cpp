#include "platform/forms/Controls.h"
#include "platform/gdi/Gdi.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/Cursor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <climits>

namespace forms {

bool LeavesTheControl(const QFocusEvent* e)
{
    // A context menu takes the focus for a moment; another window takes the
    // activation (and a form being closed or destroyed gives it up) without
    // moving the focus inside the form.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

std::string EventName(const QObject* control, const char* event)
{
    QString name = control ? control->objectName() : QString();
    if (name.isEmpty() && control) name = QString::fromLatin1(control->metaObject()->className());
    return name.toStdString() + '.' + event;
}

int KeyAsciiOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128) return u;
    return rt::CodePage::Get(1253).ToByte(u);
}

QChar CharOfKeyAscii(int keyAscii)
{
    if (keyAscii < 0 || keyAscii > 255) return QChar(u'?');
    if (keyAscii < 128) return QChar(char16_t(keyAscii));
    return QChar(char16_t(rt::CodePage::Get(1253).ToChar(uint8_t(keyAscii))));
}

void Raise(const QObject* control, const char* event, std::function<void()> handler)
{
    if (handler) Dispatch(EventName(control, event).c_str(), handler);
}

namespace {

Qt::Alignment ToQt(int alignment)
{
    switch (alignment) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

int KeyCodeOf(const QKeyEvent* e)
{
    return win32::VirtualKeyOf(e->key());
}

int ShiftOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int ButtonOf(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// ---------------------------------------------------------------------------
// TextControl

int TextControl::TypedKey(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return 13;
    if (e->key() == Qt::Key_Backspace) return 8;
    if (e->key() == Qt::Key_Escape) return 27;
    if (!e->text().isEmpty() && e->text().at(0).unicode() >= 32 && e->text().at(0).unicode() != 127
        && !(e->modifiers() & Qt::ControlModifier))
        return e->text().at(0).unicode();
    return 0;
}

int TextControl::RaiseKeyPress(int key)
{
    // The handler sees the code-page code and may put another character in
    // place of the one typed.
    if (!KeyPress) return key;
    const int typed = KeyAsciiOf(QChar(char16_t(key)));
    int ascii = typed;
    const auto handler = KeyPress;
    Dispatch(EventName(Widget(), "KeyPress").c_str(), [&] { handler(ascii); });
    if (ascii == typed) return key;        // unchanged: the character as typed
    return ascii <= 0 ? 0 : CharOfKeyAscii(ascii).unicode();
}

void TextControl::TakeInputMethodEvent(QInputMethodEvent* e, bool readOnly,
                                       const std::function<void(QInputMethodEvent*)>& base)
{
    const QString commit = e->commitString();
    if (commit.isEmpty() || readOnly) {
        base(e);
        return;
    }
    QInputMethodEvent rest(e->preeditString(), e->attributes());
    if (e->replacementLength() != 0)
        rest.setCommitString(QString(), e->replacementStart(), e->replacementLength());
    base(&rest);
    EnterComposed(commit);
    e->accept();
}

void TextControl::EnterComposed(const QString& commit)
{
    Form* form = qobject_cast<Form*>(Widget()->window());
    for (QChar c : commit) {
        int ascii = c.unicode();
        if (form) form->PreviewKey(ascii);
        if (ascii == 0) continue;
        ascii = RaiseKeyPress(ascii);
        if (ascii != 0) EnterChar(ascii);
    }
}

// ---------------------------------------------------------------------------
// TextBox

TextBox::TextBox(QWidget* parent) : ControlOf<QLineEdit>(parent)
{
    // An edit box of the platform takes no dropped text; a drop would also
    // bypass the digits-only and upper-case styles.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, [this] { Raise(this, "Change", Change); });
}

void TextBox::SetText(const QString& s)
{
    // The maximum length limits what the user enters, not what the program
    // puts in the box, so the box is not limited through QLineEdit.
    setText(s);
}

void TextBox::SetMaxLength(int n)
{
    maxLength_ = n > 0 ? n : 0;
}

void TextBox::SetPasswordChar(QChar c)
{
    passwordChar_ = c;
    if (c.isNull()) {
        setEchoMode(QLineEdit::Normal);
        setStyleSheet(QString());
        return;
    }
    // The box shows the form's own character, not the style's bullet.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(c.unicode())));
    setEchoMode(QLineEdit::Password);
}

void TextBox::SetNumericOnly() { numericOnly_ = true; }
void TextBox::SetUpperCase() { upperCase_ = true; }
void TextBox::SetSelectOnFocus(int length) { selectOnFocus_ = length; }
void TextBox::SetAlignment(int alignment) { setAlignment(ToQt(alignment)); }

int TextBox::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::SetSelStart(int start)
{
    setCursorPosition(std::clamp(start, 0, int(text().size())));
}

int TextBox::SelLength() const
{
    return int(selectedText().size());
}

void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    setSelection(start, std::clamp(length, 0, int(text().size()) - start));
}

bool TextBox::filterChar(QChar& c)
{
    if (numericOnly_ && !(c >= u'0' && c <= u'9')) return false;
    if (upperCase_) c = c.toUpper();
    return true;
}

int TextBox::Room() const
{
    if (maxLength_ <= 0) return INT_MAX;
    return std::max(0, maxLength_ - int(text().size() - selectedText().size()));
}

void TextBox::EnterChar(int ascii)
{
    if (isReadOnly() || ascii < 32) return;
    QChar c{char16_t(ascii)};
    if (!filterChar(c) || Room() == 0) {
        QApplication::beep();
        return;
    }
    insert(QString(c));
}

void TextBox::PasteText(QString s)
{
    if (isReadOnly()) return;
    s.remove(u'\r');
    s.replace(u'\n', u' ');
    QString accepted;
    for (QChar c : s) {
        const int ascii = RaiseKeyPress(c.unicode());
        if (ascii < 32) continue;          // refused by the handler
        QChar k{char16_t(ascii)};
        if (!filterChar(k)) {
            QApplication::beep();          // a paste with a refused character is refused whole
            return;
        }
        accepted += k;
    }
    accepted.truncate(std::min<qsizetype>(accepted.size(), Room()));
    if (!accepted.isEmpty()) insert(accepted);
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        PasteText(QApplication::clipboard()->text());
        e->accept();
        return;
    }
    const int key = TypedKey(e);
    if (key == 0) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    const int ascii = RaiseKeyPress(key);
    if (ascii == 0) {
        e->accept();
        return;
    }
    if (ascii == 13 || ascii == 8 || ascii == 27) {
        if (ascii == key) {
            QLineEdit::keyPressEvent(e);
        } else {
            const Qt::Key k = ascii == 13 ? Qt::Key_Return : ascii == 8 ? Qt::Key_Backspace : Qt::Key_Escape;
            QKeyEvent other(QEvent::KeyPress, k, Qt::NoModifier, QString(QChar{char16_t(ascii)}));
            QLineEdit::keyPressEvent(&other);
            e->setAccepted(other.isAccepted());
        }
        return;
    }
    e->accept();
    EnterChar(ascii);
}

void TextBox::inputMethodEvent(QInputMethodEvent* e)
{
    TakeInputMethodEvent(e, isReadOnly(), [this](QInputMethodEvent* rest) { QLineEdit::inputMethodEvent(rest); });
}

QAction* PasteEntryOf(const QMenu* menu)
{
    if (!menu) return nullptr;
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* a : menu->actions())
        if (a->text() == paste || a->text().startsWith(paste + u'\t')) return a;
    return nullptr;
}

void TextBox::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    // The menu's paste goes through the same checks as typed text.
    if (QAction* paste = PasteEntryOf(menu)) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { PasteText(QApplication::clipboard()->text()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TextBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        PasteText(QApplication::clipboard()->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Raise(this, "Click", Click);
}

void TextBox::mousePressEvent(QMouseEvent* e)
{
    // The press that gave the focus comes after the focus: what the focus
    // selected (the select-on-focus style, a GotFocus handler) would be
    // dropped for a caret at the pointer, and a box full to its maximum
    // length would then take no typing at all.
    const bool keep = keepFocusSelection_ && e->button() == Qt::LeftButton && hasSelectedText();
    keepFocusSelection_ = false;
    if (keep) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    keepFocusSelection_ = false;
    if (e->reason() == Qt::PopupFocusReason) return;   // back from the context menu
    // The length given is the box's whole content as the user types it; a
    // text the program put in wider than that (a stored value shown with
    // its decimals) is selected whole, or what is typed would leave its tail.
    if (selectOnFocus_ >= 0) {
        const int all = int(text().size());
        setSelection(0, maxLength_ > 0 && all > maxLength_ ? all : std::min(selectOnFocus_, all));
    }
    Raise(this, "GotFocus", GotFocus);
    keepFocusSelection_ = e->reason() == Qt::MouseFocusReason && hasFocus() && hasSelectedText();
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    keepFocusSelection_ = false;
    QLineEdit::focusOutEvent(e);
    if (!LeavesTheControl(e)) return;
    Raise(this, "LostFocus", LostFocus);
}

void TextBox::TypeText(const QString& s)
{
    for (QChar c : s) {
        int key = Qt::Key_unknown;
        if (c == u'\r' || c == u'\n') {
            key = Qt::Key_Return;
            c = u'\r';
        } else if (c == u'\b') {
            key = Qt::Key_Backspace;
        } else if (c.unicode() < 128 && c.isLetterOrNumber()) {
            key = c.toUpper().unicode();     // Qt's keys of Latin letters and digits
        } else if (c == u' ') {
            key = Qt::Key_Space;
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(this, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(this, &release);
    }
}

// ---------------------------------------------------------------------------
// Buttons, check box, label, frame

CommandButton::CommandButton(const QString& caption, QWidget* parent) : ControlOf<QPushButton>(parent)
{
    setText(caption);
    connect(this, &QPushButton::clicked, this, [this] { Raise(this, "Click", Click); });
}

void CommandButton::paintEvent(QPaintEvent* e)
{
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The room of the text: the style's contents less the gap it keeps
    // around a text, and the icon's with its spacing.
    QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(2, 0, -2, 0);
    const bool hasIcon = !opt.icon.isNull();
    if (hasIcon) room.setLeft(room.left() + opt.iconSize.width() + 4);
    const QFontMetrics fm(font());
    const QString caption = text();
    QString shown;                         // "&x" shows x, "&&" one "&"
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    if (shown.isEmpty() || fm.horizontalAdvance(shown) <= room.width()) {
        QPushButton::paintEvent(e);
        return;
    }
    // The button without its caption (bevel, focus), then the icon at the
    // left and the caption wrapped over the button's whole height.
    QPainter p(this);
    QStyleOptionButton bare = opt;
    bare.text.clear();
    bare.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButton, &bare, &p, this);
    const int shift = isDown() || isChecked()
        ? style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this) : 0;
    const int drop = isDown() || isChecked() ? style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this) : 0;
    if (hasIcon) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = opt.icon.pixmap(opt.iconSize, devicePixelRatio(), mode);
        const int left = room.left() - opt.iconSize.width() - 4 + shift;
        p.drawPixmap(left, (height() - opt.iconSize.height()) / 2 + drop, pixmap);
    }
    int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this)) flags |= Qt::TextHideMnemonic;
    const QRect box(room.left() + shift, drop, room.width(), height());
    style()->drawItemText(&p, box, flags, opt.palette, isEnabled(), caption, QPalette::ButtonText);
}

CheckBox::CheckBox(const QString& caption, QWidget* parent) : ControlOf<QCheckBox>(parent)
{
    setText(caption);
    // The runtime's check box raises Click whenever its value changes, also
    // when the program sets it.
    connect(this, &QCheckBox::toggled, this, [this] { Raise(this, "Click", Click); });
}

void CheckBox::focusOutEvent(QFocusEvent* e)
{
    QCheckBox::focusOutEvent(e);
    if (LeavesTheControl(e)) Raise(this, "LostFocus", LostFocus);
}

Label::Label(const QString& caption, QWidget* parent) : ControlOf<QLabel>(parent)
{
    SetCaption(caption);
}

void Label::SetCaption(const QString& s)
{
    const bool changed = s != caption_;
    caption_ = s;
    ShowCaption();
    // Change follows a new caption, whoever set it; the handler may set the
    // caption again (it sees the new one already shown).
    if (changed) Raise(this, "Change", Change);
}

void Label::ShowCaption()
{
    const QString s = ShownLines(caption_);
    if (!s.contains(u'&')) {
        setTextFormat(Qt::PlainText);
        setText(s);
        if (autoSize_) adjustSize();
        return;
    }
    QString shown;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'&' && i + 1 < s.size()) {
            ++i;
            if (s[i] == u'&') shown += QStringLiteral("&amp;");
            else shown += QStringLiteral("<u>") + QString(s[i]).toHtmlEscaped() + QStringLiteral("</u>");
        } else if (s[i] == u'\n') {
            shown += QStringLiteral("<br>");
        } else {
            shown += QString(s[i]).toHtmlEscaped();
        }
    }
    setTextFormat(Qt::RichText);
    setText(shown);
    if (autoSize_) adjustSize();
}

void Label::SetAutoSize(bool on)
{
    autoSize_ = on;
    if (on) adjustSize();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) Raise(this, "DblClick", DblClick);
}

void Label::SetAlignment(int alignment) { setAlignment(ToQt(alignment)); }

Frame::Frame(const QString& caption, QWidget* parent) : ControlOf<QGroupBox>(parent)
{
    setTitle(caption);
}

// ---------------------------------------------------------------------------
// Line

Line::Line(QWidget* parent) : ControlOf<QWidget>(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Line::SetPoints(int x1, int y1, int x2, int y2)
{
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    // The widget covers the line's box, one pixel wide at least.
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    MoveTwips(this, left, top, std::abs(x2 - x1) + TwipsPerPixel, std::abs(y2 - y1) + TwipsPerPixel);
    update();
}

void Line::SetBorderColor(long colour)
{
    color_ = colour;
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor c = color_ >= 0 ? gdi::QtColour(static_cast<gdi::COLORREF>(color_))
                                 : palette().color(QPalette::WindowText);
    p.setPen(c);
    const int left = std::min(x1_, x2_), top = std::min(y1_, y2_);
    auto px = [](int twips) { return twips / TwipsPerPixel; };
    p.drawLine(px(x1_ - left), px(y1_ - top), px(x2_ - left), px(y2_ - top));
}

// ---------------------------------------------------------------------------
// Lists

ListControl::ListControl(QWidget* parent) : ControlOf<QListWidget>(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection, not the current row: Qt moves the current row before it
    // selects, and Click must find the new row selected.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!quiet_ && ListIndex() >= 0) RaiseClick();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (!quiet_) Raise(this, "DblClick", DblClick);
    });
}

QString ListControl::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

int ListControl::ListIndex() const
{
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void ListControl::RaiseClick()
{
    raised_ = true;
    Raise(this, "Click", Click);
}

void ListControl::mousePressEvent(QMouseEvent* e)
{
    raised_ = false;
    QListWidget::mousePressEvent(e);
    // A click on the row already selected selects nothing new; the runtime's
    // list raised Click for it all the same.
    if (!raised_ && !quiet_ && e->button() == Qt::LeftButton && itemAt(e->position().toPoint())
        && ListIndex() >= 0)
        RaiseClick();
}

void ListControl::Select(int index)
{
    quiet_ = true;
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
    } else {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
    quiet_ = false;
}

void ListControl::ClickItem(int index)
{
    if (index < 0 || index >= count()) return;
    Select(index);
    RaiseClick();
}

void ListControl::DblClickItem(int index)
{
    if (index < 0 || index >= count()) return;
    ClickItem(index);
    Raise(this, "DblClick", DblClick);
}

ListBox::ListBox(QWidget* parent) : ListControl(parent) {}

void ListBox::AddItem(const QString& text)
{
    quiet_ = true;
    addItem(text);
    quiet_ = false;
}

void ListBox::RemoveItem(int index)
{
    quiet_ = true;
    delete takeItem(index);
    quiet_ = false;
}

void ListBox::Clear()
{
    quiet_ = true;
    clear();
    quiet_ = false;
}

long ListBox::ItemData(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? long(it->data(Qt::UserRole).toLongLong()) : 0;
}

void ListBox::SetItemData(int index, long data)
{
    if (QListWidgetItem* it = item(index)) it->setData(Qt::UserRole, qlonglong(data));
}

void ListBox::SetListIndex(int index)
{
    Select(index);
    if (index >= 0 && index < count()) RaiseClick();
}

} // namespace forms
