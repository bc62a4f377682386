// Vertex commands from the editor's menus on the real control: the
// selection made by the mouse, the command's dialog answered, the items it
// adds and the undo that takes them back.
#include "control/common/frmDialog.h"
#include "control/common/PrgRest.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItem.h"
#include "tests/editor/RuzaduFixture.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

namespace ruzadutest {
namespace {

namespace KV = ruzadu::KeloCalls;

class RuzaduVertexTest : public RuzaduRealWindowTest {
protected:
    void MouseClick(float x, float y) { ClickAt(Pixel(x, y)); }
    void WindowSelect(float x1, float y1, float x2, float y2)
    {
        window->Entry("Menu_Window_select")->trigger();
        Pump(50);
        MouseClick(x1, y1);
        MouseClick(x2, y2);
    }
    int32_t Square()
    {
        std::vector<float> x{0, 10, 20, 20, 10}, y{0, 10, 10, 20, 20}, z(5, 0.f);
        const int32_t h = KV::Add_Shape(*window->Kelo, x, y, z, 1, 1, 0, 0);
        Pump(50);
        return h;
    }
};

// The editor points the control's options folder at its block folder: the
// prompts of the control's dialogs come from the message file there.
TEST_F(RuzaduVertexTest, TheHatchDialogAsksItsValuesByName)
{
    auto& w = Shown();
    Square();
    WindowSelect(5, 5, 25, 25);
    QStringList labels;
    forms::Script::OnModal([&labels](QWidget* f) {
        auto* box = dynamic_cast<frmDialog*>(f);
        ASSERT_NE(box, nullptr);
        for (int i = 1; box->LAB_dialog.Exists(i); ++i) labels << box->LAB_dialog[i]->Caption().trimmed();
        box->CMD_dialog[2]->click();
    });
    w.Entry("Menu_Hatch")->trigger();
    Pump(300);
    EXPECT_EQ(labels.join(u'|'), QString::fromUtf8("ΑπόστΔ=|Γωνία=|Εσωτερικά=|Περίγραμμα=|Μάσκα:"));
    // Cancelled: nothing was added.
    EXPECT_EQ(AllHandles().size(), 1u);
}

TEST_F(RuzaduVertexTest, TheHatchFillsTheSelectedShapeAndUndoTakesItBack)
{
    auto& w = Shown();
    const int32_t square = Square();
    WindowSelect(5, 5, 25, 25);
    forms::Script::OnModal([](QWidget* f) {
        auto* box = dynamic_cast<frmDialog*>(f);
        ASSERT_NE(box, nullptr);
        box->TXT_dialog[1]->SetText(QStringLiteral("2"));
        box->CMD_dialog[1]->click();
    });
    w.Entry("Menu_Hatch")->trigger();
    Pump(300);
    std::vector<std::vector<float>> lines;
    for (int32_t h : AllHandles()) {
        if (h == square) continue;
        int32_t type = 0;
        std::vector<float> d;
        KV::GetProperties(*w.Kelo, h, type, d);
        d.resize(6);
        lines.push_back(d);
    }
    std::vector<std::vector<float>> expected;
    for (float y = 10; y <= 20; y += 2) expected.push_back({10, y, 0, 20, y, 0});
    EXPECT_EQ(lines, expected);
    w.Entry("Menu_Undo")->trigger();
    Pump(300);
    EXPECT_EQ(AllHandles(), std::vector<int32_t>{square});
}

// Nothing selected and no vertices picked: the status line says the
// command cannot run, and nothing is added.
TEST_F(RuzaduVertexTest, WithNothingSelectedTheStatusLineSaysTheCommandCannotRun)
{
    auto& w = Shown();
    PrgRest::TextScreenCalls().clear();
    w.Entry("Menu_Bezier")->trigger();
    Pump(300);
    // "Αδύνατη εντολή ..." in the DOS Greek code page of the message file.
    const std::string unable = "\x80\x9b\xe7\xa4\x98\xab\x9e \x9c\xa4\xab\xa6\xa2\xe3 ...";
    bool told = false;
    for (const PrgRest::TextScreenCall& c : PrgRest::TextScreenCalls())
        told = told || (c.hook == "PrintTextAt" && c.text.find(unable) != std::string::npos);
    EXPECT_TRUE(told);
    EXPECT_TRUE(AllHandles().empty());
}

} // namespace
} // namespace ruzadutest
