// The lens control's navigation bar (ten picture buttons that align the view
// picture to a corner or the centre of the frame, the lens staying where it
// is on screen) and its tool panel (an overview with its thumb, the picture
// size bar and the lists of scroll speed, lens size and magnification).
#include "control/exchange/magnifier/PicControl.h"

#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"

#include <cmath>

namespace {

// Must round as PicRound does, halves to the even neighbour, so that both sources show the same
// place at the same pixel.
double PanelRound(double v) { return std::nearbyint(v); }

// Place in twips, 15 to a pixel. The label starts hidden, and its background is transparent so
// that the panel's picture shows through.
forms::Label* PanelLabel(QWidget* parent, const char* caption, int left, int top)
{
    auto* label = new forms::Label(QString::fromUtf8(caption), parent);
    label->move(left / 15, top / 15);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("color: rgb(90, 133, 243); background: transparent;"));
    label->setVisible(false);
    return label;
}

forms::ComboBox* PanelCombo(QWidget* parent, int left, int top, const QStringList& entries, const char* tip)
{
    auto* combo = new forms::ComboBox(forms::ComboBox::DropDown, parent);
    combo->move(left / 15, top / 15);
    for (const QString& entry : entries)
        combo->AddItem(entry);
    // A null tip leaves the list without one, as for the scroll speeds.
    if (tip)
        combo->SetToolTipText(QString::fromUtf8(tip));
    combo->setVisible(false);
    return combo;
}

// The index is the button number and has to match the switch in ButtonUp and the numbered up and
// down images.
const char* const kPanelButtonTips[10] = {
    "Left-botto corner", "Right-bottom corner", "Centered",    "Upper-left corner", "Upper-right corner",
    "Scroll Left",       "Scroll right",        "Scroll up", "Scroll down",      "Enable magnifying glass "};

} // namespace

// Runs from the constructor before picFrame, picMain and picZoom exist, so nothing here may reach
// them.
void PicControl::BuildPanel()
{
    picTools = Box(this, 3000, 0, 1095, 3375, false);
    picTools->SetBackColor(0xFFFFFF & palette().color(QPalette::Window).rgb());
    Image2 = Box(picTools, 0, -480, 1305, 4035, false);
    Image2->SetPicture(QImage(QStringLiteral(":/magnifier/panel.png"))
                           .scaled(Image2->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picPosition = Box(picTools, 120, 120, 855, 615, false);
    picPosition->SetBackColor(0xFFFFFF);
    picInsert = Box(picPosition, 0, 0, 285, 285, false);
    picInsert->SetMouseIcon(QPixmap(QStringLiteral(":/magnifier/lens.png")));
    picInsert->SetMousePointer(99);
    thumb_ = QPointF(0, 0);

    QStringList speeds;
    // The list ends at 200, but SetScrollSpeed accepts speeds up to 400.
    for (int v = 10; v <= 200; v += 10)
        speeds << QString::number(v);
    Combo1 = PanelCombo(picTools, 45, 1020, speeds, nullptr);
    HScroll1 = new forms::ScrollBar(Qt::Horizontal, picTools);
    // These are pixels, unlike the twips passed to Box, PanelLabel and PanelCombo.
    HScroll1->setGeometry(32, 200, 33, 16);
    HScroll1->SetMin(0);
    // Positions 0 to 7 stand for 50 % to 600 % in ApplyPictureSize; 2 is 100 %.
    HScroll1->SetMax(7);
    HScroll1->SetValue(2);
    HScroll1->setVisible(false);
    // MagnificationChosen compares these texts literally, and SetMagnify writes "1.5x", so a
    // changed entry must be changed there too.
    Combo3 = PanelCombo(picTools, 45, 2280, {QStringLiteral("1.5x"), QStringLiteral("2.0x"), QStringLiteral("2.5x"),
                                             QStringLiteral("3.0x")},
                        "Magnification Size");
    // LensSizeChosen matches these words literally to choose the steps 0, 1 and 2.
    Combo2 = PanelCombo(picTools, 45, 1590, {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")},
                        "Lens Size");
    Label5 = PanelLabel(picTools, "Scroll Speed", 45, 780);
    Label4 = PanelLabel(picTools, "100%", 45, 2760);
    Label4->SetAlignment(2);
    Label4->resize(picTools->width() - 6, Label4->height());
    Label1 = PanelLabel(picTools, "Picture Size", 45, 2520);
    Label2 = PanelLabel(picTools, "Zoom 3x etc", 45, 2040);
    Label3 = PanelLabel(picTools, "Lens Size", 45, 1350);

    // Place and width are provisional: LayOut moves the bar to the bottom and fits it to the
    // control, keeping only this height of 21 pixels.
    picHolder = Box(this, 0, 3480, 3735, 315, false);
    picHolderInsert = Box(picHolder, 480, 0, 2760, 330, true);
    Image1 = Box(picHolderInsert, 0, 0, 2745, 315, false);
    Image1->SetPicture(QImage(QStringLiteral(":/magnifier/bar.png"))
                           .scaled(Image1->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    for (int i = 0; i < 10; ++i) {
        const size_t k = size_t(i);
        picUp[k] = QImage(QStringLiteral(":/magnifier/up%1.png").arg(i));
        picDown[k] = QImage(QStringLiteral(":/magnifier/down%1.png").arg(i));
        // Each button is 17 pixels wide and starts 18 after the one before, at 2 + 18 * i. The
        // last starts at 164 and ends at 181, inside the strip's 184.
        picButton[k] = Box(picHolderInsert, 30 + 270 * i, 30, 255, 255, true);
        picButton[k]->SetPicture(picUp[k]);
        picButton[k]->SetToolTipText(QString::fromLatin1(kPanelButtonTips[i]));
        // Presses and releases reach ButtonDown and ButtonUp through this filter.
        picButton[k]->installEventFilter(this);
    }

    // Handlers are attached last, so that filling the lists and setting the bar above cannot call
    // them. They use picMain and picZoom, which the constructor makes only after this method.
    Combo1->Click = [this] { ScrollSpeedChosen(); };
    Combo1->Change = [this] { ScrollSpeedChosen(); };
    Combo2->Click = [this] { LensSizeChosen(); };
    Combo2->Change = [this] { LensSizeChosen(); };
    Combo3->Click = [this] { MagnificationChosen(); };
    Combo3->Change = [this] { MagnificationChosen(); };
    HScroll1->Change = [this] { ApplyPictureSize(); };
}

// ---- The lists ---------------------------------------------------------------------------

void PicControl::MagnificationChosen()
{
    static const struct {
        const char* text;
        float m;
    } kChoices[] = {{"1.5x", 1.5f}, {"2.0x", 2.0f}, {"2.5x", 2.5f}, {"3.0x", 3.0f}};
    // Text that matches no entry keeps the present magnification, and a visible lens is still
    // redrawn.
    const QString text = Combo3->Text();
    for (const auto& c : kChoices)
        if (text == QLatin1String(c.text))
            m_ = c.m;
    if (LensVisible())
        DrawLens();
}

void PicControl::LensSizeChosen()
{
    // Unknown text changes nothing, so a half-typed word does not resize the lens.
    const QString text = Combo2->Text();
    if (text == QLatin1String("Small"))
        SetLensSize(0);
    else if (text == QLatin1String("Medium"))
        SetLensSize(1);
    else if (text == QLatin1String("Large"))
        SetLensSize(2);
}

void PicControl::ScrollSpeedChosen()
{
    // Text that is not a whole number leaves the speed as it was.
    bool whole = false;
    const int v = Combo1->Text().trimmed().toInt(&whole);
    // choosing_ is set while SetScrollSpeed itself writes the text; that change is ignored here,
    // which stops the two from calling each other.
    if (!whole || choosing_)
        return;
    // Limited before the cast because a plain cast would wrap: 65546 would become 10, whereas
    // 32767 goes on to be limited to 400.
    SetScrollSpeed(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
}

// ---- Navigation bar ----------------------------------------------------------------------

// The view picture moves to a side of the frame; the lens, its child, is
// moved within it the other way so that it stays where it is on screen.
void PicControl::LensToLeft()
{
    // Has to run before SetMainPlace, because it needs the picture's old place. With the picture
    // at -200 and the lens at 250, the lens shows at 50; it becomes 250 - 200 = 50 and the picture
    // then goes to 0, so it still shows at 50.
    if (!LensAtLeft)
        SetLensPlace(lens_.x() + main_.x(), lens_.y());
    LensAtLeft = true;
    LensAtRight = false;
}

void PicControl::LensToRight()
{
    // The new picture place will be -overflowX_, so that amount is added: with overflow 200, the
    // picture at 0 and the lens at 50, the lens goes to 250 and shows at 250 - 200 = 50.
    if (!LensAtRight)
        SetLensPlace(lens_.x() + main_.x() + overflowX_, lens_.y());
    LensAtRight = true;
    LensAtLeft = false;
}

void PicControl::LensToTop()
{
    if (!LensAtTop)
        SetLensPlace(lens_.x(), lens_.y() + main_.y());
    LensAtTop = true;
    LensAtBottom = false;
}

void PicControl::LensToBottom()
{
    if (!LensAtBottom)
        SetLensPlace(lens_.x(), lens_.y() + main_.y() + overflowY_);
    LensAtBottom = true;
    LensAtTop = false;
}

void PicControl::ButtonDown(int index)
{
    if (index < 0 || index > 9)
        return;
    picButton[size_t(index)]->SetPicture(picDown[size_t(index)]);
    // Stops a lens drag, so that later moves do not run its tick until the lens is pressed again.
    tmrZoom.Enabled = false;
}

void PicControl::ButtonUp(int index)
{
    if (index < 0 || index > 9)
        return;
    picButton[size_t(index)]->SetPicture(picUp[size_t(index)]);
    // Taken before the switch. A hidden lens is not shifted, and its side flags stay as they were.
    const bool lens = LensVisible();
    switch (index) {
    case 0:
        if (lens)
            LensToBottom(), LensToLeft();
        SetMainPlace(0, -overflowY_);
        break;
    case 1:
        if (lens)
            LensToBottom(), LensToRight();
        SetMainPlace(-overflowX_, -overflowY_);
        break;
    case 2:
        if (lens) {
            // The same shift for a picture place of minus half the overflow. Halves are kept: an
            // overflow of 201 puts the picture at -100.5, and the lens moves by the matching
            // 100.5.
            SetLensPlace(lens_.x() + main_.x() + overflowX_ / 2.0, lens_.y() + main_.y() + overflowY_ / 2.0);
            // A centred picture is at no side, so the next corner button must shift the lens
            // again.
            LensAtLeft = LensAtRight = LensAtTop = LensAtBottom = false;
        }
        SetMainPlace(-overflowX_ / 2.0, -overflowY_ / 2.0);
        break;
    case 3:
        if (lens)
            LensToTop(), LensToLeft();
        SetMainPlace(0, 0);
        break;
    case 4:
        if (lens)
            LensToTop(), LensToRight();
        SetMainPlace(-overflowX_, 0);
        break;
    case 9:
        if (picMain->Picture().isNull())
            return;
        // Hiding the lens first makes DrawLens centre it in the frame and show it again; without
        // this it would be redrawn where it stands.
        if (lens)
            picZoom->setVisible(false);
        DrawLens();
        break;
    default:
        break; // the scroll buttons do not scroll
    }
    // The lens now lies over another part of the picture, so its content has to be fetched anew.
    if (LensVisible())
        DrawLens();
    UpdatePositionThumb();
}

// ---- Tool panel --------------------------------------------------------------------------

void PicControl::UpdatePositionThumb()
{
    // No overflow in a direction leaves no scroll position: the thumb goes
    // to 0 there.
    const auto percent = [](double overflow, double place) -> double {
        if (overflow == 0)
            return 0;
        // The picture's place runs from 0 to -overflow, hence the minus sign: overflow 200 at
        // place -100 gives 50 percent.
        const double v = PanelRound(-(100 / overflow) * place);
        if (!std::isfinite(v) || v < -32768 || v > 32767)
            throw rt::Error(6);
        return v;
    };
    const double a = percent(overflowY_, main_.y()), b = percent(overflowX_, main_.x());
    // The thumb's travel is the overview less the thumb and 2 pixels: 57 - 2 - 19 = 36 across and
    // 41 - 2 - 19 = 20 down. At 50 percent each way it goes to 18, 10.
    SetThumbPlace((picPosition->width() - 2 - picInsert->width()) / 100.0 * b,
                  (picPosition->height() - 2 - picInsert->height()) / 100.0 * a);
}

void PicControl::DrawPositionThumb()
{
    try {
        const gdi::HDC thumb = picInsert->hDC();
        if ((BackColor() & 0xFFFFFF) != 0xFFFFFF)
            gdi::SetStretchBltMode(thumb, gdi::WHITEONBLACK);
        const int w = int(PanelRound(picInsert->width())), h = int(PanelRound(picInsert->height()));
        // Copies the part of the overview beneath the thumb at its own size, so the thumb shows
        // what it covers. It reads thumb_, which must be set before.
        gdi::StretchBlt(thumb, 0, 0, w, h, picPosition->hDC(), int(PanelRound(thumb_.x())), int(PanelRound(thumb_.y())),
                        w, h, gdi::SRCCOPY);
        picInsert->update();
    } catch (const rt::Error&) {
    }
}

void PicControl::ApplyPictureSize()
{
    if (picMain->Picture().isNull())
        return;
    const int v = HScroll1->Value();
    // From position 2 on each step adds 100: 2 gives 100 % and 7 gives 600 %.
    Label4->SetCaption(v == 0 ? QStringLiteral("50 %")
                       : v == 1 ? QStringLiteral("75 %")
                                : QString::number(v * 100 - 100) + QStringLiteral(" %"));
    LockFrame(true);
    ShowViewPicture();
    // ShowViewPicture has unlocked the frame; the lock is renewed so that the layout and the lens
    // appear together.
    LockFrame(true);
    LayOut();
    if (LensVisible()) {
        // ShowViewPicture put the picture back at 0, 0, so the lens is hidden to make DrawLens
        // centre it afresh. A lens that was hidden before stays hidden.
        picZoom->setVisible(false);
        DrawLens();
    }
    LockFrame(false);
}
