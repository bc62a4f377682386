// The main window's layout: every caption fits its control and no two
// controls overlap; the drawing area follows the window's size, the side
// panels keep to the right edge.
#include "platform/forms/CheckEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TabControl.h"
#include "editor/KeloRuler.h"
#include "editor/SX_AllaghKeimenoy.h"
#include "editor/SX_Epilogh_grammatvn.h"
#include "editor/SX_Grammatoseira.h"
#include "editor/SX_Line_Style.h"
#include "editor/SX_Pen.h"
#include "editor/Sx_Rotate_Angle.h"
#include "editor/sx_palette.h"
#include "editor/FrmFillType.h"
#include "editor/SX_AntigrafhEikonvn.h"
#include "editor/SX_Epilogh_Katochs.h"
#include "editor/Sx_DiasyndeshPlhktroy.h"
#include "editor/sx_Diamerismata.h"
#include "editor/sx_Epipeda.h"
#include "editor/sx_dioruosh_ektypvshs.h"
#include "tests/editor/RuzaduFixture.h"
#include "tests/support/FormLayout.h"

#include <QFontMetrics>
#include <QTabBar>

#include <functional>
#include <QStyle>

namespace ruzadutest {
namespace {

class RuzaduLayoutTest : public RuzaduTest {};

// Each tab of the main window's two tab strips shown in turn, then checked.
void OnEveryTab(ruzadu::SX_kentrikh& w, const std::function<void(int tab)>& check)
{
    w.show();
    for (forms::TabControl* tabs : {w.Tab1[0], w.Tab1[1]})
        for (int t = 0; t < tabs->Tabs(); ++t) {
            tabs->SetTab(t);
            check(t);
        }
}

// Every named control inside a frame lies within it, and every check
// editor's caption fits on one line beside its box (only those shown, when
// asked); where names the window in the failure messages.
void ExpectInsideFramesAndCaptionsWhole(QWidget& root, const std::string& where, bool shownBoxesOnly)
{
    for (QWidget* c : root.findChildren<QWidget*>()) {
        auto* frame = qobject_cast<forms::Frame*>(c->parentWidget());
        if (!frame || c->objectName().isEmpty() || !c->isVisibleTo(frame)) continue;
        EXPECT_TRUE(frame->rect().contains(c->geometry()))
            << where << c->objectName().toStdString() << " in " << frame->objectName().toStdString();
    }
    for (forms::CheckEdit* box : root.findChildren<forms::CheckEdit*>()) {
        if (box->text().isEmpty() || (shownBoxesOnly && !box->isVisible())) continue;
        QStyle* style = box->style();
        const int room = box->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) -
                         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        EXPECT_LE(QFontMetrics(box->font()).horizontalAdvance(box->text()), room)
            << where << box->objectName().toStdString();
    }
}

// The seven attribute dialogs, in the order of their captions.
std::vector<std::unique_ptr<forms::Form>> AttributeDialogs()
{
    std::vector<std::unique_ptr<forms::Form>> dialogs;
    dialogs.push_back(std::make_unique<ruzadu::sx_palette>());
    dialogs.push_back(std::make_unique<ruzadu::SX_Pen>());
    dialogs.push_back(std::make_unique<ruzadu::SX_Line_Style>());
    dialogs.push_back(std::make_unique<ruzadu::Sx_Rotate_Angle>());
    dialogs.push_back(std::make_unique<ruzadu::SX_Grammatoseira>());
    dialogs.push_back(std::make_unique<ruzadu::SX_AllaghKeimenoy>());
    dialogs.push_back(std::make_unique<ruzadu::SX_Epilogh_grammatvn>());
    return dialogs;
}

// Twips placed on the pixel grid, as the forms kit places them.
int LayoutPixels(int twips) { return qRound(twips / double(forms::TwipsPerPixel)); }

TEST_F(RuzaduLayoutTest, EveryTextFitsItsControlAndNoControlsOverlap)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartRecorded();
    OnEveryTab(w, [&](int t) {
        const QStringList faults = testsupport::formlayout::Faults(w);
        EXPECT_TRUE(faults.isEmpty()) << "tab " << t << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    });
}

// Each side panel shows its five tabs side by side, each caption whole,
// none of them behind scroll arrows.
TEST_F(RuzaduLayoutTest, EverySidePanelTabShowsWithinItsStrip)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartRecorded();
    w.show();
    for (int panel : {0, 1}) {
        QTabBar* strip = w.Tab1[panel]->tabBar();
        ASSERT_EQ(strip->count(), 5);
        for (int t = 0; t < strip->count(); ++t) {
            SCOPED_TRACE(panel * 10 + t);
            w.Tab1[panel]->SetTab(t);
            QCoreApplication::processEvents();
            // The first tab stays in sight whichever tab is chosen.
            EXPECT_GE(strip->tabRect(0).left(), 0);
            const QRect tab = strip->tabRect(t);
            EXPECT_LE(tab.right(), w.Tab1[panel]->width() - 1);
            EXPECT_GE(tab.width(), QFontMetrics(strip->font()).horizontalAdvance(strip->tabText(t)));
        }
        EXPECT_LE(strip->sizeHint().width(), w.Tab1[panel]->width());
    }
}

TEST_F(RuzaduLayoutTest, EveryControlOfAFrameLiesWithinIt)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartRecorded();
    OnEveryTab(w, [&](int) { ExpectInsideFramesAndCaptionsWhole(w, std::string(), true); });
}

TEST_F(RuzaduLayoutTest, EveryDialogShowsItsTextsWholeAndItsControlsWithinTheirFrames)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartRecorded();
    std::vector<std::unique_ptr<forms::Form>> dialogs = AttributeDialogs();
    dialogs.push_back(std::make_unique<ruzadu::sx_Epipeda>());
    dialogs.push_back(std::make_unique<ruzadu::sx_Diamerismata>());
    dialogs.push_back(std::make_unique<ruzadu::SX_AntigrafhEikonvn>());
    dialogs.push_back(std::make_unique<ruzadu::sx_dioruosh_ektypvshs>());
    dialogs.push_back(std::make_unique<ruzadu::SX_Epilogh_Katochs>());
    dialogs.push_back(std::make_unique<ruzadu::FrmFillType>());
    dialogs.push_back(std::make_unique<ruzadu::Sx_DiasyndeshPlhktroy>(w));
    for (auto& d : dialogs) {
        d->show();
        ExpectInsideFramesAndCaptionsWhole(*d, d->Caption().toStdString() + ": ", false);
        const QStringList faults = testsupport::formlayout::Faults(*d);
        EXPECT_TRUE(faults.isEmpty()) << d->Caption().toStdString() << ":\n  "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
        d->hide();
    }
}

TEST_F(RuzaduLayoutTest, TheAttributeDialogsShowEveryText)
{
    std::vector<std::unique_ptr<forms::Form>> dialogs = AttributeDialogs();
    const char* const captions[] = {"Παλέτα χρωμάτων", "Αλλαγή πάχους", "Τύπος γραμμής", "Περιστροφή με μοίρες",
                                    "Επιλογή γραμματοσειράς", "Αλλαγή του κειμένου", "Επιλογή γραμματοσειράς"};
    for (size_t i = 0; i < dialogs.size(); ++i) {
        forms::Form& d = *dialogs[i];
        EXPECT_EQ(d.Caption(), QString::fromUtf8(captions[i]));
        d.Load();
        d.show();
        const QStringList faults = testsupport::formlayout::Faults(d);
        EXPECT_TRUE(faults.isEmpty()) << captions[i] << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        d.hide();
    }
}

TEST_F(RuzaduLayoutTest, TheDrawingAreaFollowsTheWindowsSize)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartRecorded();
    w.show();
    struct Size {
        int width, height;                 // pixels
    };
    for (const Size& s : {Size{1024, 768}, Size{1600, 1000}, Size{700, 500}, Size{60, 40}}) {
        SCOPED_TRACE(s.width);
        w.resize(s.width, s.height);
        const int ruler = LayoutPixels(250);
        const int top = w.ClientTop(w.cKeloRuler1) == 0 ? forms::TwipsTop(w.cKeloRuler1) : -1;
        const int rulerWidth = std::max(0, w.ScaleWidth() - (w.Tab1[0]->Width() + 600));
        const int rulerHeight = std::max(0, w.ScaleHeight() - (w.StatusBar1->Height() + 500));
        // Ruler 1 at (250, 0), ruler 2 at (0, 250), each 250 thick.
        EXPECT_EQ(w.ClientTop(w.cKeloRuler1), 0);
        EXPECT_EQ(w.cKeloRuler1->geometry(),
                  QRect(ruler, LayoutPixels(top), LayoutPixels(250 + rulerWidth) - ruler, ruler));
        EXPECT_EQ(w.cKeloRuler2->geometry(), QRect(0, LayoutPixels(top + 250), ruler,
                                                    LayoutPixels(top + 250 + rulerHeight) - LayoutPixels(top + 250)));
        // The drawing control reaches 250 beyond the end of each ruler: to
        // 100 before the side panel and onto the status bar's top.
        EXPECT_EQ(w.cKelo1->x(), ruler);
        EXPECT_EQ(w.cKelo1->y(), w.cKeloRuler2->y());
        EXPECT_EQ(w.cKelo1->x() + w.cKelo1->width(), LayoutPixels(500 + rulerWidth));
        EXPECT_EQ(w.cKelo1->y() + w.cKelo1->height(), LayoutPixels(top + 500 + rulerHeight));
        // The side panels at the right edge, clear of the drawing control.
        const int right = std::max(w.Width() - 150, w.ScaleWidth() - 100);
        for (forms::TabControl* panel : {w.Tab1[0], w.Tab1[1]}) {
            EXPECT_EQ(panel->x(), LayoutPixels(right - panel->Width()));
            if (s.width > 300) {
                EXPECT_GE(panel->x(), w.cKelo1->x() + w.cKelo1->width());
            }
        }
    }
}

// The start sets the first view before the window shows: the drawing
// control works with the size it is placed at, so the view is the zoom
// value's square there, and showing the window maximised keeps its scale
// with the origin in sight.
TEST_F(RuzaduLayoutTest, TheFirstViewIsTheZoomSquareOnThePlacedControl)
{
    HandOver("1");
    JobDatabase();
    JobIni("Zoom", "TrexonZoom", "40");
    auto& w = StartReal();
    ASSERT_FALSE(w.isVisible());
    const auto view = [&w](float (&z)[4]) { ASSERT_TRUE(ruzadu::KeloCalls::GetBoundsZoom(*w.Kelo, z[0], z[1], z[2], z[3])); };
    float z[4] = {};                       // read by the control on the way in: a number
    view(z);
    const double across = double(w.cKelo1->width()) / w.cKelo1->height();
    EXPECT_NEAR(z[0], 0, 0.5);
    EXPECT_NEAR(z[1], 0, 0.5);
    EXPECT_NEAR(z[3] - z[1], 40 * std::max(1.0, 1 / across), 1);
    EXPECT_NEAR(z[2] - z[0], 40 * std::max(1.0, across), 1);
    const double unitsPerPixel = (z[3] - z[1]) / w.cKelo1->height();
    w.showMaximized();
    QCoreApplication::processEvents();
    view(z);
    EXPECT_NEAR((z[3] - z[1]) / w.cKelo1->height(), unitsPerPixel, unitsPerPixel / 50);
    EXPECT_LE(z[0], 0);
    EXPECT_LE(z[1], 0);
    EXPECT_GT(z[2], 0);
    EXPECT_GT(z[3], 0);
}

} // namespace
} // namespace ruzadutest
