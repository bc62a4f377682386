/*
 * Shows a still view picture with a movable square lens over it, and fills the lens by stretching
 * a matching part of a finer image into it. SetPicture takes in the fine image, puts PicAll into
 * the view box, has LayOut measure how far the picture exceeds the frame, and then draws or
 * centres the lens. Mouse events arrive through eventFilter, which changes the lens place, has
 * TmrZoomTick clamp it and DrawLens redraw it, and passes presses and double clicks out through
 * two callbacks. The real-valued places lens_, main_ and thumb_ are the truth; the widgets only
 * show them rounded. PicAll and MagnifyQualityScale must be set before SetPicture, which uses both
 * at once.
 */
#include "control/exchange/magnifier/PicControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"

#include <QBuffer>
#include <QMouseEvent>

#include <cmath>

namespace {

// Halves go to the even neighbour, as the runtime rounds.
double PicRound(double v) { return std::nearbyint(v); }

// A whole number that must fit 16 bits (overflow is error 6, division by
// zero error 11: the lens drawing swallows both).
int16_t PicInt16(double v)
{
    // Catches infinity as well as the NaN of 0/0, so callers can divide first and leave the check
    // to this function.
    if (!std::isfinite(v))
        throw rt::Error(11);
    const double r = PicRound(v);
    // The range is tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5 goes to
    // the even 32768 and throws.
    if (r < -32768 || r > 32767)
        throw rt::Error(6);
    return static_cast<int16_t>(r);
}

// The three lens sizes, in pixels.
constexpr int kPicLensSizes[3] = {67, 113, 160};
// The control's own background, the bag default of BackColor.
constexpr int32_t kPicOwnBack = 0xFFFFFF;


// A picture box takes the size of its picture (with its border).
void PicAutoSize(forms::PictureBox* box)
{
    // The frame is counted on both sides, so a 400-pixel picture with a frame width of 1 gives a
    // box 402 wide. A null picture leaves the box at its present size.
    const QImage& picture = box->Picture();
    const int frame = 2 * box->frameWidth();
    if (!picture.isNull())
        box->resize(picture.width() + frame, picture.height() + frame);
}

int16_t PicShift(Qt::KeyboardModifiers m) { return static_cast<int16_t>(forms::ShiftOf(m)); }

int16_t PicButtonOf(Qt::MouseButton b) { return static_cast<int16_t>(forms::ButtonOf(b)); }

} // namespace

forms::PictureBox* PicControl::Box(QWidget* parent, int left, int top, int width, int height, bool visible)
{
    auto* box = new forms::PictureBox(parent);
    box->setFrameShape(QFrame::NoFrame);
    box->SetScaleMode(3);
    // There are 15 twips to a pixel and the division is whole: 855 becomes 57. A value that is no
    // multiple of 15 loses its fraction.
    box->setGeometry(left / 15, top / 15, width / 15, height / 15);
    box->setVisible(visible);
    return box;
}

PicControl::PicControl(QWidget* parent) : QWidget(parent)
{
    hide();
    Picture1 = Box(this, 4320, 240, 975, 735, false);
    // Has to run before the event filter loop below, because it creates picInsert. The view boxes
    // do not exist yet while it runs.
    BuildPanel();
    picFrame = Box(this, 0, 0, 2655, 2895, true);
    picMain = Box(picFrame, 0, 0, 855, 975, false);
    picZoom = Box(picMain, 120, 0, 405, 405, false);
    // picZoom is a child of picMain, so lens_ counts from the picture's corner and not the
    // frame's. The start place is 120 / 15 = 8 pixels from the left.
    lens_ = QPointF(picZoom->x(), picZoom->y());
    picZoom->SetMouseIcon(QPixmap(QStringLiteral(":/magnifier/lens.png")));
    picZoom->SetMousePointer(99);
    for (QWidget* w : {static_cast<QWidget*>(picMain), static_cast<QWidget*>(picZoom),
                       static_cast<QWidget*>(picInsert)}) {
        w->installEventFilter(this);
        // Without tracking, Qt sends moves only while a button is down, and eventFilter would miss
        // the plain move over picMain that ends a lens drag.
        w->setMouseTracking(true);
    }
    picFrame->raise();
    Initialize();
}

void PicControl::Initialize()
{
    // Making the lens visible is the step that can run out of memory; the
    // rest follows only when it did not.
    try {
        picZoom->setVisible(true);
    } catch (const rt::Error& e) {
        // Only number 7 ends the setup here, with MagnifyQualityScale still 0. An error with
        // another number is dropped and the lines below run.
        if (e.Number() == 7)
            return;
    }
    MagnifyQualityScale = 1;
    Picture1->setVisible(false);
    Picture1->SetScaleMode(3);
    Picture1->move(0, 0);
}

// ---- Properties ----------------------------------------------------------------------------

void PicControl::SetAlignNavBar(int32_t v)
{
    alignNavBar_ = v;
    LayOut();
}

void PicControl::SetAppearance(int32_t v)
{
    appearance_ = v;
    // Appearance 1 also forces border style 1, so the border is applied a second time through
    // SetBorderStyle. Other values leave the border style alone.
    ApplyBorder();
    if (v == 1)
        SetBorderStyle(1);
}

// There is no field for the colour: picMain holds it, and the lens and thumb drawing read it here
// to choose their stretch mode.
int32_t PicControl::BackColor() const { return static_cast<int32_t>(picMain->BackColor()); }

void PicControl::SetBackColor(int32_t bgr)
{
    picMain->SetBackColor(bgr);
    for (forms::PictureBox* box : {picFrame, picHolder, picZoom, Picture1})
        box->SetBackColor(bgr);
}

void PicControl::SetBorderStyle(int32_t v)
{
    borderStyle_ = v;
    ApplyBorder();
}

void PicControl::ApplyBorder()
{
    picMain->setFrameShape(borderStyle_ == 1 ? QFrame::Panel : QFrame::NoFrame);
    picMain->setFrameShadow(appearance_ == 1 ? QFrame::Sunken : QFrame::Plain);
    // The frame shape changes the frame width, so the box is fitted to its picture again.
    PicAutoSize(picMain);
}

void PicControl::SetLenzSize(int32_t v)
{
    lenzSize_ = v;
    SetLensSize(v);
}

// Several magnifications read the same: 1.5, 2.0 and 2.5 all round to 2, because halves go to the
// even number.
int32_t PicControl::Magnify() const { return static_cast<int32_t>(PicRound(m_)); }

void PicControl::SetMagnify(int32_t n)
{
    m_ = float(n);
    // The list's "1.5x" stands for 2: its change handler takes the text.
    if (m_ == 2.0f)
        Combo3->SetText(QStringLiteral("1.5x"));
    if (LensVisible())
        DrawLens();
}

QImage PicControl::Picture() const { return picMain->Picture(); }

void PicControl::SetScrollSpeed(int16_t v)
{
    scrollSpeed_ = std::clamp<int16_t>(v, 10, 400);
    // Setting the list's text can call ScrollSpeedChosen, which would come back here. While
    // choosing_ is set, the speed is stored but the text is not written again.
    if (choosing_)
        return;
    choosing_ = true;
    // The destructor clears the flag on every way out, also when SetText throws. A flag left set
    // would make ScrollSpeedChosen ignore the list from then on.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{choosing_};
    Combo1->SetText(QString::number(scrollSpeed_));
}

void PicControl::RaisePicGotoZoom(int32_t picX, int32_t picY, int32_t picWidth, int32_t picHeight)
{
    if (PicGotoZoom)
        PicGotoZoom(picX, picY, picWidth, picHeight);
}

void PicControl::RaisePicMouseButton(int16_t Button, int16_t Shift)
{
    if (PicMouseButton)
        PicMouseButton(Button, Shift);
}

// ---- Places ----------------------------------------------------------------------------------

void PicControl::SetLensPlace(double left, double top)
{
    // Fractions are kept so that small moves add up: three drags of 0.4 pixel from 0 make 1.2, and
    // the widget goes to 1. Reading the place back from the widget would lose them.
    lens_ = QPointF(left, top);
    picZoom->move(int(PicRound(left)), int(PicRound(top)));
}

void PicControl::SetMainPlace(double left, double top)
{
    main_ = QPointF(left, top);
    picMain->move(int(PicRound(left)), int(PicRound(top)));
}

void PicControl::SetThumbPlace(double left, double top)
{
    thumb_ = QPointF(left, top);
    picInsert->move(int(PicRound(left)), int(PicRound(top)));
}

bool PicControl::LensVisible() const { return picZoom->Visible(); }

// ---- The lens -----------------------------------------------------------------------------

void PicControl::SetLensSize(int32_t step)
{
    // Lens side by step: 0 gives 67 pixels, 1 gives 113 and 2 gives 160.
    lenzSize_ = step;
    // Any other step keeps the lens's size; the visible lens is drawn all
    // the same.
    if (step >= 0 && step <= 2) {
        const int side = kPicLensSizes[step];
        picZoom->resize(side, side);
        picZoom->Cls(); // the persistent surface follows the new size
    }
    if (LensVisible())
        DrawLens();
}

void PicControl::CentreLens()
{
    // Centres on the frame, then subtracts the picture's place because the lens lives in the
    // picture. With a frame 400 wide, a lens of 67 and the picture at -50, left is 200 - 33.5 + 50
    // = 216.5, which is 166.5 within the frame. This places and shows the lens but does not draw
    // it.
    SetLensPlace(picFrame->width() / 2.0 - picZoom->width() / 2.0 - main_.x(),
                 picFrame->height() / 2.0 - picZoom->height() / 2.0 - main_.y());
    picZoom->setVisible(true);
}

void PicControl::DrawLens()
{
    try {
        // A lens larger than the view picture in either direction is hidden instead of drawn.
        if (picZoom->width() > picMain->width() || picZoom->height() > picMain->height()) {
            picZoom->setVisible(false);
            return;
        }
        // A hidden lens is centred and shown by this call. Callers that want it to stay hidden
        // therefore test LensVisible first, while others hide it on purpose to get it centred
        // again.
        if (!LensVisible())
            CentreLens();
        const double W = picZoom->width(), H = picZoom->height(), L = lens_.x(), T = lens_.y();
        const double SW = source_.width(), SH = source_.height(), Q = MagnifyQualityScale, M = m_;
        const double c = H / M;
        // The lens place becomes a percentage of its travel, and the source start slides by that
        // share of H - c. With H 160, M 2, Q 1 and a source 480 high, the travel is 320. T 160
        // gives 50 percent, ySrc 80 / 100 * 50 + 160 = 200 and hSrc 80, so rows 200 to 280 lie
        // centred under the lens. T 320 gives 400 to 480, ending exactly at the bottom edge.
        const int16_t pctY = PicInt16(100 / (SH / Q - H) * T);
        const int16_t ySrc = PicInt16((H - c) / 100 * pctY + T * Q);
        const int16_t pctX = PicInt16(100 / (SW / Q - W) * L);
        const int16_t xSrc = PicInt16((W - c) / 100 * pctX + L * Q);
        const double wSrc = PicRound(W / (M / Q)), hSrc = PicRound(H / (M / Q));
        // The sizes are tested before the lens surface is touched, so a calculation that fails
        // leaves the old content whole.
        if (!std::isfinite(wSrc) || !std::isfinite(hSrc) || std::abs(wSrc) > 32767 || std::abs(hSrc) > 32767)
            throw rt::Error(6);
        const gdi::HDC lens = picZoom->hDC();
        // In GDI this mode combines dropped pixels by OR, which keeps light lines on a dark ground
        // when the source is shrunk. A white ground leaves the mode alone.
        if ((BackColor() & 0xFFFFFF) != 0xFFFFFF)
            gdi::SetStretchBltMode(lens, gdi::WHITEONBLACK);
        gdi::StretchBlt(lens, 0, 0, int(PicRound(W)), int(PicRound(H)), Picture1->hDC(), xSrc, ySrc, int(wSrc),
                        int(hSrc), gdi::SRCCOPY);
        lensSource_ = QRect(xSrc, ySrc, int(wSrc), int(hSrc));
        picZoom->update();
    } catch (const rt::Error&) {
        // A source exactly Q times the lens divides by zero: the lens keeps
        // what it showed.
    }
}

void PicControl::TmrZoomTick()
{
    double left = lens_.x(), top = lens_.y();
    // Limits the place to between 0 and picture size minus lens size: a lens of 113 on a picture
    // 600 wide stops at 487. If the lens is larger than the picture the limit is negative, and
    // DrawLens then hides the lens.
    if (top < 0)
        top = 0;
    else if (top > picMain->height() - picZoom->height())
        top = picMain->height() - picZoom->height();
    if (left < 0)
        left = 0;
    else if (left > picMain->width() - picZoom->width())
        left = picMain->width() - picZoom->width();
    SetLensPlace(left, top);
    DrawLens();
}

// This is a switch and not a counter: one unlock cancels any number of earlier locks.
void PicControl::LockFrame(bool locked) { picFrame->setUpdatesEnabled(!locked); }

void PicControl::ShowViewPicture()
{
    LockFrame(true);
    SetMainPlace(0, 0);
    PicAutoSize(picMain);
    picMain->SetPicture(PicAll);
    // Fits the box to the picture just set; LayOut must follow in the caller, because it measures
    // this size.
    PicAutoSize(picMain);
    picMain->setVisible(true);
    LockFrame(false);
}

void PicControl::SetPicture(const QImage& fine)
{
    // source_ supplies the dimensions for DrawLens and Picture1 the pixels, so both must hold the
    // same image.
    source_ = fine;
    Picture1->SetPicture(fine);
    PicAutoSize(Picture1);
    Picture1->Cls();
    LockFrame(true);
    ShowViewPicture();
    // ShowViewPicture ended by unlocking the frame, so it is locked again for the remaining steps.
    LockFrame(true);
    LayOut();
    if (LensVisible())
        DrawLens();
    // The place comes first because DrawPositionThumb copies from the overview at thumb_.
    SetThumbPlace(0, 0);
    DrawPositionThumb();
    // DrawLens may have hidden a lens that is too large. The lens is only placed and shown here;
    // its content waits for the next DrawLens, such as the one from showEvent.
    if (!LensVisible())
        CentreLens();
    // Position 2 is the 100 % entry of ApplyPictureSize.
    HScroll1->SetValue(2);
    LockFrame(false);
}

void PicControl::LayOut()
{
    const int Wc = int(PicRound(width())), Hc = int(PicRound(height()));
    picFrame->setGeometry(0, 0, Wc, Hc);
    picTools->move(Wc - picTools->width() - 1, 1);
    // The bar stops 78 pixels short of the right edge, clear of the tool panel, which takes 73
    // pixels and a gap of 1.
    picHolder->setGeometry(0, Hc - picHolder->height() - 1, Wc - 78, picHolder->height());
    // 0 puts the buttons at the left, 1 at the right and 2 in the middle; another value leaves
    // them where they are. In a control 600 wide the bar is 522 and the button strip 184, so the
    // middle is 169.
    switch (alignNavBar_) {
    case 0:
        picHolderInsert->move(0, picHolderInsert->y());
        break;
    case 1:
        picHolderInsert->move(picHolder->width() - picHolderInsert->width(), picHolderInsert->y());
        break;
    case 2:
        picHolderInsert->move(int(PicRound((picHolder->width() - picHolderInsert->width()) / 2.0)),
                              picHolderInsert->y());
        break;
    default:
        break;
    }
    // Positive when the picture is larger than the frame: a picture 800 wide in a frame of 600
    // gives 200, and placing it at -200 aligns the right edges. The bar buttons and the thumb rely
    // on these values, so LayOut must run after each change of either size.
    overflowY_ = static_cast<int16_t>(picMain->height() - picFrame->height());
    overflowX_ = static_cast<int16_t>(picMain->width() - picFrame->width());
}

void PicControl::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayOut();
}

// The drawing control sets the pictures on a hidden element and then shows
// it: the lens that the first picture centred is drawn only now.
void PicControl::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Show();
}

// ---- Lifecycle ---------------------------------------------------------------------------

void PicControl::InitProperties()
{
    SetAlignNavBar(2);
    scrollSpeed_ = 10;
    lenzSize_ = 0;
    // Written directly, so a new control starts at 2.0; going through SetMagnify(2) would choose
    // 1.5.
    m_ = 2.0f;
}

void PicControl::ReadProperties(const com::PropertyBag& bag)
{
    QImage stored;
    const QString picture = bag.Read(QStringLiteral("Picture"), rt::Variant(QString())).toString();
    if (!picture.isEmpty())
        stored.loadFromData(QByteArray::fromBase64(picture.toLatin1()), "PNG");
    // Sets the view box alone; PicAll and the fine source stay as they were. Empty or unreadable
    // picture data gives a null image, and the box then keeps its size.
    picMain->SetPicture(stored);
    PicAutoSize(picMain);
    SetScrollSpeed(static_cast<int16_t>(bag.Read(QStringLiteral("ScrollSpeed"), rt::Variant(int16_t(50))).toLong()));
    SetBorderStyle(bag.Read(QStringLiteral("BorderStyle"), rt::Variant(1)).toLong());
    SetAppearance(bag.Read(QStringLiteral("Appearance"), rt::Variant(1)).toLong());
    SetBackColor(bag.Read(QStringLiteral("BackColor"), rt::Variant(kPicOwnBack)).toLong());
    // Comes after the picture and the border because its setter runs LayOut, which measures the
    // finished picMain.
    SetAlignNavBar(bag.Read(QStringLiteral("AlignNavBar"), rt::Variant(2)).toLong());
    SetLenzSize(bag.Read(QStringLiteral("LenzSize"), rt::Variant(0)).toLong());
    // A stored 1.5 rounds to 2 here, and SetMagnify turns 2 back into 1.5.
    SetMagnify(static_cast<int32_t>(PicRound(bag.Read(QStringLiteral("Magnify"), rt::Variant(2.0f)).toDouble())));
}

void PicControl::WriteProperties(com::PropertyBag& bag) const
{
    // A picture is kept as the text of its PNG bytes; none is the default.
    QString picture;
    if (!picMain->Picture().isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picMain->Picture().save(&buffer, "PNG");
        picture = QString::fromLatin1(bytes.toBase64());
    }
    // The last argument is the default and must equal the one in ReadProperties, or a value left
    // out as default would read back as something else.
    bag.Write(QStringLiteral("Picture"), rt::Variant(picture), rt::Variant(QString()));
    bag.Write(QStringLiteral("ScrollSpeed"), rt::Variant(scrollSpeed_), rt::Variant(int16_t(50)));
    bag.Write(QStringLiteral("BorderStyle"), rt::Variant(borderStyle_), rt::Variant(1));
    bag.Write(QStringLiteral("Appearance"), rt::Variant(appearance_), rt::Variant(1));
    bag.Write(QStringLiteral("BackColor"), rt::Variant(BackColor()), rt::Variant(kPicOwnBack));
    bag.Write(QStringLiteral("AlignNavBar"), rt::Variant(alignNavBar_), rt::Variant(2));
    bag.Write(QStringLiteral("LenzSize"), rt::Variant(lenzSize_), rt::Variant(0));
    bag.Write(QStringLiteral("Magnify"), rt::Variant(m_), rt::Variant(2.0f));
}

void PicControl::Show()
{
    // The test matters: DrawLens would bring a hidden lens into view.
    if (LensVisible())
        DrawLens();
}

// ---- Mouse ---------------------------------------------------------------------------------

bool PicControl::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only these four types are QMouseEvents handled below, and the cast after this test depends
    // on it.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Global positions are used because the lens and the thumb move under the pointer, which would
    // shift positions measured within them.
    const QPointF global = mouse->globalPosition();
    if (watched == picZoom) {
        if (type == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton) {
            RaisePicGotoZoom(int32_t(PicRound(lens_.x())), int32_t(PicRound(lens_.y())), picZoom->width(),
                             picZoom->height());
            return true;
        }
        // Any button is reported, but only the left one starts a drag. Qt sends a double click in
        // place of the second press, so that one is not reported here.
        if (type == QEvent::MouseButtonPress) {
            if (mouse->button() == Qt::LeftButton) {
                tmrZoom.Enabled = true;
                dragFrom_ = global;
            }
            RaisePicMouseButton(PicButtonOf(mouse->button()), PicShift(mouse->modifiers()));
            return true;
        }
        // The lens follows the pointer while the left button is held; each
        // move is a tick of the drag timer, which keeps it on the picture.
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
            const QPointF d = global - dragFrom_;
            // The start point moves along with each event, so every step is a difference. After
            // the pointer has run past the picture's edge, the clamped lens moves back as soon as
            // the pointer turns round.
            dragFrom_ = global;
            SetLensPlace(lens_.x() + d.x(), lens_.y() + d.y());
            if (tmrZoom.Enabled)
                TmrZoomTick();
            return true;
        }
        // Releases and other double clicks end here; a move without the left button goes on to the
        // box itself.
        return type != QEvent::MouseMove;
    }
    if (watched == picMain) {
        if (type == QEvent::MouseButtonPress) {
            RaisePicMouseButton(PicButtonOf(mouse->button()), PicShift(mouse->modifiers()));
            return true;
        }
        // A move reaching the picture means the pointer is off the lens, so the drag is over. The
        // release of the button does not clear the flag itself.
        if (type == QEvent::MouseMove)
            tmrZoom.Enabled = false;
        return false;
    }
    if (watched == picInsert) {
        // The thumb follows the pointer; nothing clamps it and nothing moves
        // the view picture by it.
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            // dragFrom_ is shared with the lens drag; the press that starts either drag sets it
            // anew.
            thumbDrag_ = true;
            dragFrom_ = global;
            return true;
        }
        if (type == QEvent::MouseMove && thumbDrag_ && (mouse->buttons() & Qt::LeftButton)) {
            const QPointF d = global - dragFrom_;
            dragFrom_ = global;
            SetThumbPlace(thumb_.x() + d.x(), thumb_.y() + d.y());
            return true;
        }
        if (type == QEvent::MouseButtonRelease)
            thumbDrag_ = false;
        return false;
    }
    for (int i = 0; i < 10; ++i)
        if (watched == picButton[size_t(i)] && mouse->button() == Qt::LeftButton) {
            // A double click is consumed without ButtonDown, but the release after it still calls
            // ButtonUp, so the second of two quick clicks takes effect too. Moves carry no button
            // and fall through to the base class.
            if (type == QEvent::MouseButtonPress)
                ButtonDown(i);
            else if (type == QEvent::MouseButtonRelease)
                ButtonUp(i);
            return true;
        }
    return QWidget::eventFilter(watched, event);
}
