// The magnifier lens control on its own: magnification, lens size and scroll
// speed, the lens drawn from the fine picture, dragging and its events, the
// layout and the property bag, the navigation bar and the tool panel.
#include "control/exchange/magnifier/PicControl.h"

#include "platform/gdi/Gdi.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// A picture whose pixel (x, y) tells where it came from: red x / 8,
// green y / 8, blue 0.
QImage MagnifierCoded(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x / 8) & 0xFF, (y / 8) & 0xFF, 0));
    return image;
}

QImage MagnifierPlain(int w, int h, QRgb colour = qRgb(200, 200, 200))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

void MagnifierMouse(QWidget* w, QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, w->mapFromGlobal(global), global, button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}

// A control of 400 x 300 pixels showing a view picture of w x h and its fine
// picture q times larger, the magnification 2 (shown as 1.5).
struct MagnifierSetup {
    bool app = (testsupport::App(), true); // before the control
    PicControl c;
    std::vector<std::string> events;
    MagnifierSetup(int w, int h, float q = 2, int cw = 400, int ch = 300)
    {
        c.InitProperties();
        c.resize(cw, ch);
        c.PicGotoZoom = [this](int32_t x, int32_t y, int32_t pw, int32_t ph) {
            events.push_back("GotoZoom " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(pw) +
                             " " + std::to_string(ph));
        };
        c.PicMouseButton = [this](int16_t b, int16_t s) {
            events.push_back("MouseButton " + std::to_string(b) + " " + std::to_string(s));
        };
        c.PicAll = MagnifierPlain(w, h);
        c.MagnifyQualityScale = q;
        c.SetMagnify(2);
        c.SetLenzSize(0);
        c.SetPicture(MagnifierCoded(int(w * q), int(h * q)));
    }
    QPointF LensOnScreen() const { return c.MainPlace() + c.LensPlace(); }
};

} // namespace

TEST(Magnifier, MagnificationLensSizeAndScrollSpeedFollowTheirRules)
{
    MagnifierSetup s(800, 600);
    PicControl& c = s.c;
    // Magnify: 2 shows as 1.5 and reads back 2; other whole numbers as they are.
    c.SetMagnify(3);
    EXPECT_EQ(c.Magnification(), 3.0f);
    c.SetMagnify(2);
    EXPECT_EQ(c.Magnification(), 1.5f);
    EXPECT_EQ(c.Combo3->Text(), "1.5x");
    EXPECT_EQ(c.Magnify(), 2);
    // The list: a known entry sets it and redraws the visible lens.
    ASSERT_TRUE(c.LensVisible());
    c.SetLensPlace(0, 0);
    c.DrawLens();
    c.Combo3->SetText("2.5x");
    EXPECT_EQ(c.Magnification(), 2.5f);
    EXPECT_EQ(c.LensSource().width(), 54); // 67 / (2.5 / 2)
    c.Combo3->SetText("9x");
    EXPECT_EQ(c.Magnification(), 2.5f);

    // Lens sizes by step; an unknown step keeps the size.
    const struct {
        int32_t step;
        int side;
    } sizes[] = {{0, 67}, {1, 113}, {2, 160}, {5, 160}};
    for (const auto& t : sizes) {
        c.SetLenzSize(t.step);
        EXPECT_EQ(c.picZoom->size(), QSize(t.side, t.side)) << t.step;
    }
    // An unknown step still draws the visible lens (at its place now).
    c.SetLensPlace(0, 0);
    c.DrawLens();
    const QRect atCorner = c.LensSource();
    c.SetLensPlace(40, 24);
    c.SetLenzSize(7);
    EXPECT_EQ(c.picZoom->width(), 160);
    EXPECT_NE(c.LensSource(), atCorner);
    const QRect drawn = c.LensSource();
    c.DrawLens();
    EXPECT_EQ(c.LensSource(), drawn);
    c.SetLenzSize(1);
    c.SetLensPlace(0, 0);
    c.DrawLens();
    EXPECT_EQ(c.LensSource().width(), 90); // 113 / (2.5 / 2), the lens redrawn at its size
    c.Combo2->SetText("Large");
    EXPECT_EQ(c.LenzSize(), 2);
    EXPECT_EQ(c.picZoom->width(), 160);
    c.Combo2->SetText("Huge");
    EXPECT_EQ(c.LenzSize(), 2);

    // Scroll speed: clamped and shown; text that is no whole number is left.
    c.SetScrollSpeed(5);
    EXPECT_EQ(c.ScrollSpeed(), 10);
    EXPECT_EQ(c.Combo1->Text(), "10");
    c.SetScrollSpeed(1000);
    EXPECT_EQ(c.ScrollSpeed(), 400);
    EXPECT_EQ(c.Combo1->Text(), "400");
    c.Combo1->SetText("abc");
    EXPECT_EQ(c.ScrollSpeed(), 400);
    c.Combo1->SetText("30");
    EXPECT_EQ(c.ScrollSpeed(), 30);
}

TEST(Magnifier, TheLensShowsTheFinePictureUnderItEnlarged)
{
    MagnifierSetup s(800, 600);
    PicControl& c = s.c;
    ASSERT_EQ(c.Magnification(), 1.5f);
    const struct {
        double left, top;
        QRect source;
    } places[] = {{0, 0, QRect(0, 0, 89, 89)}, {733, 533, QRect(1488, 1088, 89, 89)}};
    for (const auto& p : places) {
        c.SetLensPlace(p.left, p.top);
        c.DrawLens();
        EXPECT_EQ(c.LensSource(), p.source) << p.left;
        // The lens's corners carry the source rectangle's corners.
        const QImage lens = c.picZoom->Image();
        ASSERT_EQ(lens.size(), QSize(67, 67));
        EXPECT_EQ(qRed(lens.pixel(0, 0)), p.source.left() / 8);
        EXPECT_EQ(qGreen(lens.pixel(0, 0)), p.source.top() / 8);
        EXPECT_NEAR(qRed(lens.pixel(66, 66)), (p.source.right()) / 8, 1);
    }
    // White behind: the stretch mode stays; any other colour sets mode 2.
    const int before = gdi::GetStretchBltMode(c.picZoom->hDC());
    c.DrawLens();
    EXPECT_EQ(gdi::GetStretchBltMode(c.picZoom->hDC()), before);
    c.SetBackColor(0x000080);
    gdi::SetStretchBltMode(c.picZoom->hDC(), gdi::BLACKONWHITE);
    c.DrawLens();
    EXPECT_EQ(gdi::GetStretchBltMode(c.picZoom->hDC()), gdi::WHITEONBLACK);
}

TEST(Magnifier, TheLensIsDrawnWhenTheControlIsShown)
{
    // The first fine picture centres the lens and shows it undrawn; the
    // drawing control shows the element afterwards, which draws it.
    MagnifierSetup s(800, 600);
    PicControl& c = s.c;
    ASSERT_TRUE(c.LensVisible());
    ASSERT_EQ(c.LensPlace(), QPointF(200 - 33.5, 150 - 33.5));
    c.show();
    EXPECT_EQ(c.LensSource(), QRect(338, 238, 89, 89));
    EXPECT_EQ(qRed(c.picZoom->Image().pixel(0, 0)), 338 / 8);
}

TEST(Magnifier, AFinePictureExactlyQTimesTheLensLeavesTheLensAsItWas)
{
    MagnifierSetup s(800, 600);
    PicControl& c = s.c;
    c.SetLensPlace(100, 100);
    c.DrawLens();
    const QImage shown = c.picZoom->Image();
    const QRect source = c.LensSource();
    // 134 = 2 x 67 divides by zero in the lens's place rule.
    c.SetPicture(MagnifierPlain(134, 134, qRgb(0, 0, 255)));
    c.SetLensPlace(10, 10);
    c.DrawLens();
    EXPECT_EQ(c.LensSource(), source);
    EXPECT_EQ(c.picZoom->Image(), shown);
}

TEST(Magnifier, ALensLargerThanTheViewIsHiddenAndComesBackCentredWithTheNextPicture)
{
    MagnifierSetup s(50, 50);
    PicControl& c = s.c;
    c.DrawLens();
    EXPECT_FALSE(c.LensVisible());
    c.PicAll = MagnifierPlain(800, 600);
    c.SetPicture(MagnifierCoded(1600, 1200));
    ASSERT_TRUE(c.LensVisible());
    EXPECT_EQ(c.LensPlace(), QPointF(200 - 33.5, 150 - 33.5));
}

TEST(Magnifier, DraggingClampsTheLensAndTheEventsCarryButtonsAndPlaces)
{
    MagnifierSetup s(800, 600);
    PicControl& c = s.c;
    c.SetLensPlace(700, 500);
    QWidget* lens = c.picZoom;
    const QPointF at = lens->mapToGlobal(QPointF(5, 5));
    MagnifierMouse(lens, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(c.tmrZoom.Enabled);
    EXPECT_EQ(s.events, (std::vector<std::string>{"MouseButton 1 1"}));
    // Dragged 300 pixels right and down: back at the picture's edge.
    MagnifierMouse(lens, QEvent::MouseMove, at + QPointF(300, 300), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(c.LensPlace(), QPointF(800 - 67, 600 - 67));
    MagnifierMouse(lens, QEvent::MouseMove, at + QPointF(-2000, -2000), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(c.LensPlace(), QPointF(0, 0));
    // A move over the picture outside the lens stops the drag timer.
    MagnifierMouse(c.picMain, QEvent::MouseMove, c.picMain->mapToGlobal(QPointF(400, 400)), Qt::NoButton,
                   Qt::NoButton);
    EXPECT_FALSE(c.tmrZoom.Enabled);
    // A right button on the picture is reported.
    MagnifierMouse(c.picMain, QEvent::MouseButtonPress, c.picMain->mapToGlobal(QPointF(400, 400)), Qt::RightButton,
                   Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(s.events.back(), "MouseButton 2 2");
    // A double click reports the lens's rectangle rounded.
    c.SetLensPlace(10.4, 20.6);
    MagnifierMouse(lens, QEvent::MouseButtonDblClick, lens->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                   Qt::LeftButton);
    EXPECT_EQ(s.events.back(), "GotoZoom 10 21 67 67");
}

TEST(Magnifier, LayoutAndThePropertyBag)
{
    testsupport::App();
    PicControl c;
    c.InitProperties();
    EXPECT_EQ(c.AlignNavBar(), 2);
    EXPECT_EQ(c.ScrollSpeed(), 10);
    EXPECT_EQ(c.LenzSize(), 0);
    EXPECT_EQ(c.Magnification(), 2.0f);
    c.resize(400, 300);
    c.show(); // a hidden widget is laid out when shown
    EXPECT_EQ(c.picFrame->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(c.picTools->pos(), QPoint(400 - c.picTools->width() - 1, 1));
    EXPECT_EQ(c.picHolder->geometry(), QRect(0, 300 - c.picHolder->height() - 1, 322, c.picHolder->height()));
    const int free = 322 - c.picHolderInsert->width();
    const int insertLeft[3] = {0, free, free / 2};
    for (int32_t align = 0; align < 3; ++align) {
        c.SetAlignNavBar(align);
        EXPECT_EQ(c.picHolderInsert->x(), insertLeft[align]) << align;
    }
    c.PicAll = MagnifierPlain(600, 350);
    c.MagnifyQualityScale = 1;
    c.SetPicture(MagnifierPlain(600, 350));
    EXPECT_EQ(c.OverflowX(), 200);
    EXPECT_EQ(c.OverflowY(), 50);
    c.SetBorderStyle(0);
    c.SetAppearance(1);
    EXPECT_EQ(c.BorderStyle(), 1);

    // Written: the eight keys in order, each left out at its default.
    PicControl d;
    d.InitProperties();
    d.SetScrollSpeed(50);
    d.SetBorderStyle(0);
    d.SetAppearance(0);
    d.SetLenzSize(2);
    d.SetMagnify(3);
    com::PropertyBag bag;
    d.WriteProperties(bag);
    EXPECT_EQ(bag.Keys(), (QStringList{"BorderStyle", "Appearance", "LenzSize", "Magnify"}));
    EXPECT_EQ(bag.Read("Magnify", rt::Variant()).toDouble(), 3.0);
    // Read back: a stored 1.5 arrives as 2 and ends as 1.5.
    com::PropertyBag stored;
    stored.Write("Magnify", rt::Variant(1.5f), rt::Variant());
    stored.Write("ScrollSpeed", rt::Variant(int16_t(5)), rt::Variant());
    PicControl e;
    e.ReadProperties(stored);
    EXPECT_EQ(e.Magnification(), 1.5f);
    EXPECT_EQ(e.ScrollSpeed(), 10);
    EXPECT_EQ(e.BorderStyle(), 1);
    EXPECT_EQ(e.AlignNavBar(), 2);
}

TEST(Magnifier, TheCornerButtonsMoveThePictureAndKeepTheLensInPlaceOnScreen)
{
    // Overflow 200 x 100.
    MagnifierSetup s(600, 400);
    PicControl& c = s.c;
    ASSERT_EQ(c.OverflowX(), 200);
    ASSERT_EQ(c.OverflowY(), 100);
    ASSERT_TRUE(c.LensVisible());
    const QPointF screen = s.LensOnScreen();
    const auto press = [&](int i) {
        c.ButtonDown(i);
        EXPECT_EQ(c.picButton[size_t(i)]->Picture(), c.picDown[size_t(i)]);
        c.ButtonUp(i);
        EXPECT_EQ(c.picButton[size_t(i)]->Picture(), c.picUp[size_t(i)]);
    };
    const struct {
        int button;
        QPointF main;
    } steps[] = {{1, {-200, -100}}, {2, {-100, -50}}, {3, {0, 0}}, {1, {-200, -100}}, {1, {-200, -100}}};
    QPointF lensBefore;
    for (const auto& t : steps) {
        lensBefore = c.LensPlace();
        press(t.button);
        EXPECT_EQ(c.MainPlace(), t.main) << t.button;
        EXPECT_EQ(s.LensOnScreen(), screen) << t.button;
    }
    // The second press of button 1 moved nothing within the picture.
    EXPECT_EQ(c.LensPlace(), lensBefore);
    // The scroll buttons do not scroll.
    for (int i = 5; i <= 8; ++i) {
        press(i);
        EXPECT_EQ(c.MainPlace(), QPointF(-200, -100));
        EXPECT_EQ(c.LensPlace(), lensBefore);
    }
    // The picture's buttons press the same way by the mouse.
    const QPointF on = c.picButton[3]->mapToGlobal(QPointF(4, 4));
    MagnifierMouse(c.picButton[3], QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    MagnifierMouse(c.picButton[3], QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(c.MainPlace(), QPointF(0, 0));
    EXPECT_EQ(s.LensOnScreen(), screen);
    // Button 9 hides the lens and draws it again, centred on the frame.
    press(9);
    EXPECT_EQ(s.LensOnScreen(), QPointF(200 - 33.5, 150 - 33.5));

    // Without a view picture button 9 only swaps its pictures.
    testsupport::App();
    PicControl bare;
    bare.InitProperties();
    bare.resize(400, 300);
    const QPointF lens = bare.LensPlace();
    bare.ButtonDown(9);
    bare.ButtonUp(9);
    EXPECT_EQ(bare.LensPlace(), lens);
    EXPECT_EQ(bare.picButton[9]->Picture(), bare.picUp[9]);
}

TEST(Magnifier, PictureSizeBarAndOverviewThumb)
{
    MagnifierSetup s(600, 400);
    PicControl& c = s.c;
    EXPECT_EQ(c.Label4->Caption(), "100%");
    const QSize viewSize = c.picMain->size();
    const struct {
        int value;
        const char* caption;
    } values[] = {{3, "200 %"}, {0, "50 %"}, {1, "75 %"}, {7, "600 %"}, {2, "100 %"}};
    for (const auto& v : values) {
        c.HScroll1->SetValue(v.value);
        EXPECT_EQ(c.Label4->Caption(), v.caption);
        EXPECT_EQ(c.picMain->size(), viewSize);
    }
    // A new fine picture sets the bar back to 2.
    c.HScroll1->SetValue(5);
    c.SetPicture(MagnifierCoded(1200, 800));
    EXPECT_EQ(c.HScroll1->Value(), 2);
    EXPECT_EQ(c.Label4->Caption(), "100 %");
    EXPECT_EQ(c.ThumbPlace(), QPointF(0, 0));

    c.picPosition->resize(60, 40);
    c.picInsert->resize(20, 20);
    c.SetMainPlace(-100, -50);
    c.UpdatePositionThumb();
    EXPECT_EQ(c.ThumbPlace(), QPointF(19, 9));

    // No overflow: the thumb at 0 in that direction.
    MagnifierSetup flat(400, 300);
    flat.c.SetThumbPlace(7, 7);
    flat.c.UpdatePositionThumb();
    EXPECT_EQ(flat.c.ThumbPlace(), QPointF(0, 0));

    // A bar change without a view picture changes nothing.
    testsupport::App();
    PicControl bare;
    bare.HScroll1->SetValue(4);
    EXPECT_EQ(bare.Label4->Caption(), "100%");
}
