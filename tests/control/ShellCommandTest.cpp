// The Command property, the command dispatcher and the magnifier lens of
// the shell, over a host that records the engine's commands, the public
// members it asks for and the lens elements it loads.
#include "HostedShell.h"

#include "control/common/cKeloProp.h"
#include "control/exchange/magnifier/PicControl.h"
#include "tests/support/TestApp.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Each override either appends its arguments to a list or serves fields a test can change. Lens
// elements live in a vector whose index is the element number; an unloaded element leaves a null
// slot, and LensCount later trims such slots from the end.
struct CommandHost : FakeShellHost {
    struct Selection {
        std::string id;
        int32_t points = 0;
        bool box = false, noSnap = false;
    };
    std::vector<Selection> selections;
    std::vector<std::vector<double>> clipboard, prints;
    float box[6] = {10, 5, 0, 0, 0, 0}; // a selection 10 x 5, corners reversed
    // The engine's scale is one less than the size in pixels, 417 and 416, 366 and 365; a test
    // that changes one pair has to change the other to match.
    int32_t pixelsW = 417, pixelsH = 366;
    int32_t scaleW = 416, scaleH = 365;
    std::vector<std::pair<int32_t, int32_t>> scales;
    QWidget form;                                     // made before its lenses, gone after them
    // The elements are owned here and are children of the form as well. Destroying them first
    // takes them off the form's child list; the other way round, Qt would delete them and these
    // pointers would delete them again.
    std::vector<std::unique_ptr<PicControl>> lenses; // element 0 first

    CommandHost() { lenses.push_back(std::make_unique<PicControl>(&form)); }

    // Succeeds even when nothing is selected, so a test of an empty selection depends on the
    // selection list alone.
    bool BoundsSelectedItems_Get(float& a, float& b, float& c, float& d, float& e, float& f) override
    {
        a = box[0], b = box[1], c = box[2], d = box[3], e = box[4], f = box[5];
        return true;
    }
    bool PrintToPrinter(const std::string& name, int32_t paper, float unit, float x1, float y1, float x2, float y2,
                        bool sel, bool land, bool ext, bool dialog) override
    {
        // Flags and numbers share one row of doubles. The tests read it by position: 3 to 6 are
        // the box, 7 is the selection flag and 10 the dialog flag.
        prints.push_back({double(name.size()), double(paper), unit, x1, y1, x2, y2, double(sel), double(land),
                          double(ext), double(dialog)});
        return true;
    }
    bool CopyToClipboard(int32_t w, int32_t h, bool sel, float x1, float y1, float x2, float y2, float s) override
    {
        clipboard.push_back({double(w), double(h), double(sel), x1, y1, x2, y2, s});
        return true;
    }
    bool SelectPoints(const std::string& id, int32_t n, bool boxOn, bool noSnap) override
    {
        selections.push_back({id, n, boxOn, noSnap});
        return true;
    }
    int32_t ScaleWidthPixels() override { return pixelsW; }
    int32_t ScaleHeightPixels() override { return pixelsH; }
    void GetNavScale(int32_t& w, int32_t& h) override { w = scaleW, h = scaleH; }
    void NavScale(int32_t w, int32_t h) override
    {
        // The new scale is kept as well as logged, so a later GetNavScale returns it, and a shell
        // that enlarges the surface must set the old size back itself.
        scaleW = w, scaleH = h;
        scales.emplace_back(w, h);
    }
    int16_t LensCount() override
    {
        // Empty slots are dropped only from the end, and element 0 is never dropped. With elements
        // 0 and 1 loaded the count is 2; after element 1 is unloaded it is 1, and number 1 is free
        // again.
        while (lenses.size() > 1 && !lenses.back())
            lenses.pop_back();
        return static_cast<int16_t>(lenses.size());
    }
    PicControl* Lens(int16_t i) override
    {
        return i >= 0 && size_t(i) < lenses.size() ? lenses[size_t(i)].get() : nullptr;
    }
    PicControl* LoadLens(int16_t i) override
    {
        // Resizing fills any gap with null slots. Loading a number already in use destroys the old
        // element, so pointers to it taken earlier are dead.
        if (size_t(i) >= lenses.size())
            lenses.resize(size_t(i) + 1);
        lenses[size_t(i)] = std::make_unique<PicControl>(&form);
        return lenses[size_t(i)].get();
    }
    void UnloadLens(int16_t i) override
    {
        // The slot is emptied but not removed, so the numbers of the other elements do not shift.
        // A negative index turns into a huge size_t and is ignored.
        if (size_t(i) < lenses.size())
            lenses[size_t(i)].reset();
    }
    int Loaded() const
    {
        int n = 0;
        // Starts at 1 because element 0 belongs to the control from the start and is not a lens a
        // command opened.
        for (size_t i = 1; i < lenses.size(); ++i)
            n += lenses[i] ? 1 : 0;
        return n;
    }
};

struct CommandShell : ::testing::Test, HostedShell<CommandHost> {
    // The flag is set directly, so commands run without a drawing being opened.
    CommandShell() { shell->fSessionOn = true; }
};

TEST_F(CommandShell, CommandThreeAsksForFullBarsWhileEnabled)
{
    shell->Command(3);
    EXPECT_TRUE(shell->fFullBars);
    shell->Command(5);
    EXPECT_FALSE(shell->fFullBars);
    // Set by hand as a probe: an enabled control would clear it on any command like 5, so its
    // survival shows that 7 was stopped before that step.
    shell->fFullBars = true;
    host.enabled = false;
    host.navCommands.clear();
    shell->Command(7);
    EXPECT_TRUE(shell->fFullBars);
    EXPECT_TRUE(host.navCommands.empty()); // a disabled control runs nothing
}

TEST_F(CommandShell, TheSavingCommandsReachTheEngineAfterACancel)
{
    // The leading 1 in the expected list is the cancel; command 50 below goes through without one.
    for (int32_t c : {34, 70, 121}) {
        host.navCommands.clear();
        shell->Command(c);
        EXPECT_EQ(host.navCommands, (std::vector<int32_t>{1, c})) << c;
    }
    host.navCommands.clear();
    shell->Command(50);
    EXPECT_EQ(host.navCommands, std::vector<int32_t>{50});
}

TEST_F(CommandShell, PrintWithoutPrintAllStartsATwoPointBoxSelection)
{
    in->Prop().PrintAllOn(0);
    shell->Command(81);
    EXPECT_EQ(host.navCommands, std::vector<int32_t>{208});
    ASSERT_EQ(host.selections.size(), 1u);
    // The identifier begins with a null character. A plain literal starting with one would make an
    // empty string, so that character is built separately and the text appended.
    EXPECT_EQ(host.selections[0].id, std::string(1, '\0') + "@_Print");
    EXPECT_EQ(host.selections[0].points, 2);
    EXPECT_TRUE(host.selections[0].box);
    EXPECT_TRUE(host.selections[0].noSnap);
    EXPECT_TRUE(host.prints.empty());

    // With PrintAllOn everything is printed at once, after a cancel.
    host.navCommands.clear();
    // Flags of this kind use -1 for true and 0 for false.
    in->Prop().PrintAllOn(-1);
    shell->Command(81);
    EXPECT_EQ(host.navCommands, std::vector<int32_t>{1});
    ASSERT_EQ(host.prints.size(), 1u);
    EXPECT_EQ(host.prints[0][7], 0.0);  // not the selection
    EXPECT_EQ(host.prints[0][10], 1.0); // with the printer dialog
}

TEST_F(CommandShell, CopyAndCutWithNothingSelectedChangeNothing)
{
    for (int32_t c : {211, 213})
        shell->Command(c);
    EXPECT_TRUE(host.navCommands.empty());
    EXPECT_TRUE(host.clipboard.empty());
}

TEST_F(CommandShell, TheClipboardPictureIsSizedFromTheSelectionAndTheUnit)
{
    // One handle is enough to make isSelected true, which the test above leaves false.
    host.selection = {7};
    in->Prop().PrintUnit_MM(0); // stored as 10, and taken as 10 anyway
    shell->Command(211);
    ASSERT_EQ(host.clipboard.size(), 1u);
    // The reversed corners 10,5 and 0,0 come out sorted as 0,0 to 10,5. The picture keeps the
    // selection's proportion, 3932 to 1966 being 10 to 5, and the third number says that only the
    // selection is copied.
    const std::vector<double> expected{3932, 1966, 1, 0, 0, 10, 5, 1};
    EXPECT_EQ(host.clipboard[0], expected);
    EXPECT_EQ(host.navCommands, std::vector<int32_t>{22});
    host.navCommands.clear();
    shell->Command(213);
    EXPECT_EQ(host.navCommands, std::vector<int32_t>{23});
}

TEST_F(CommandShell, MagnifyTwiceLeavesOneLensElement)
{
    shell->Command(216);
    EXPECT_TRUE(in->Dim().MagnifyOn);
    EXPECT_EQ(in->Dim().PicControlIndex, 1);
    shell->Command(216);
    EXPECT_EQ(host.Loaded(), 1);
    // The index has to fall back to 1: had the first lens kept its slot, the second could not have
    // taken the same number.
    EXPECT_EQ(in->Dim().PicControlIndex, 1);
    ASSERT_NE(host.Lens(1), nullptr);
    // The form is never shown, so isVisible would be false here; isVisibleTo asks whether the lens
    // would appear if the form did.
    EXPECT_TRUE(host.Lens(1)->isVisibleTo(&host.form));
    // 204 leaves the lens open, any other command closes it.
    shell->DispatchCommand(204);
    EXPECT_TRUE(in->Dim().MagnifyOn);
    shell->Command(31);
    EXPECT_FALSE(in->Dim().MagnifyOn);
    EXPECT_EQ(host.Loaded(), 0);
}

TEST_F(CommandShell, TheLensRendersLargerOnlyOnSmallControls)
{
    // The engine surface, never below 12 pixels a side, is enlarged to at
    // most 2300 pixels on its longer side, however small the control is.
    struct Case {
        int32_t w, h, scaleW, scaleH;
        float q;
        int32_t enlargedW, enlargedH;
    };
    // The factor is 2300 divided by the longer side, and at least 1. For 1150 x 575 it is 2, and
    // the scale 1149 x 574 becomes 2298 x 1148. Sides of 1 and 0 count as 12, giving 2300 / 12. At
    // 2400 the limit is already passed, so nothing is enlarged.
    const Case cases[] = {
        {2400, 1000, 2399, 999, 1.0f, 0, 0},
        {1150, 575, 1149, 574, 2.0f, 2298, 1148},
        {1, 1, 12, 12, 2300.0f / 12.0f, 2300, 2300},
        {0, 0, 12, 12, 2300.0f / 12.0f, 2300, 2300},
    };
    for (const Case& c : cases) {
        host.pixelsW = c.w, host.pixelsH = c.h;
        host.scaleW = c.scaleW, host.scaleH = c.scaleH;
        // Cleared after the host's sizes are set and before the command, so the list holds only
        // what this case's rendering did.
        host.scales.clear();
        shell->Command(216);
        ASSERT_NE(host.Lens(1), nullptr);
        EXPECT_EQ(host.Lens(1)->MagnifyQualityScale, c.q) << c.w;
        // The factor belongs to the one lens; the control's own property has to stay at 1.
        EXPECT_EQ(in->Prop().MagnifyQualityScale(), 1.0f);
        EXPECT_FALSE(shell->fLensRender);
        EXPECT_FALSE(shell->mState.fLensBusy);
        if (c.q == 1.0f) {
            EXPECT_TRUE(host.scales.empty());
        } else {
            // Exactly two calls are allowed: the enlargement and the return to the original scale.
            // Without the second, the drawing itself would stay at the lens's size.
            const std::vector<std::pair<int32_t, int32_t>> enlargedAndBack{{c.enlargedW, c.enlargedH},
                                                                           {c.scaleW, c.scaleH}};
            EXPECT_EQ(host.scales, enlargedAndBack) << c.w;
        }
        // Closing frees element 1, so that the next case finds its lens under the same number.
        shell->CloseMagnifier();
    }
}

TEST_F(CommandShell, ARightClickClosesOnlyTheCurrentLens)
{
    shell->Command(216);
    // Both the element number and the button have to match: 5 is not the open lens, and button 1
    // is not the right one.
    shell->PicMouseButton(5, 2, 0); // another element
    EXPECT_TRUE(in->Dim().MagnifyOn);
    shell->PicMouseButton(1, 1, 0); // the left button
    EXPECT_TRUE(in->Dim().MagnifyOn);
    host.Lens(1)->RaisePicMouseButton(2, 0); // not bound by this host: nothing
    EXPECT_TRUE(in->Dim().MagnifyOn);
    shell->PicMouseButton(1, 2, 0);
    EXPECT_FALSE(in->Dim().MagnifyOn);
    EXPECT_EQ(host.Loaded(), 0);
}

TEST_F(CommandShell, ExitEndsTheSessionEvenWhenDisabled)
{
    host.enabled = false;
    shell->Command(35);
    EXPECT_FALSE(shell->fSessionOn);
    shell->Command(34); // no session: nothing
    // The list was never cleared in this test, so this also shows that 35 itself sent nothing to
    // the engine.
    EXPECT_TRUE(host.navCommands.empty());
}

} // namespace

// The same through the control: the property by its dispatch identifier
// and the control's own lens elements.
#include "control/api/cKeloNav.h"
#include "control/common/KeloInterpreter.h"
#include "control/commands/cModKelo.h"
#include "control/shell/cKelo.h"
#include "platform/com/Dispatch.h"

namespace {

// Stands in for the engine: at each step it asks the instance for its command and keeps those that
// are not 0. klIndex has to be set before the interpreter is handed to the control, since it
// decides which instance is asked.
struct TakingInterpreter : KeloInterpreter {
    int32_t klIndex = 0;
    std::vector<int16_t> taken;
    void KeloAction(int16_t& /*mode*/) override
    {
        int16_t c = 0;
        KeloInstance::Of(klIndex).Commands().GetActionID(c);
        if (c != 0)
            taken.push_back(c);
    }
    bool fActionInProgress() override { return false; }
    void EraseArrays() override {}
    void CancelMultiOn() override {}
};

TEST(KeloCommand, ThePropertyReachesTheEngineAndOpensOneLens)
{
    testsupport::App();
    QWidget form;
    // Declared after the form, so it is destroyed first; a child on the stack that outlived its
    // parent would be deleted twice.
    cKelo k(&form);
    form.resize(300, 300);
    k.setGeometry(0, 0, 250, 200);
    form.show();
    TakingInterpreter engine;
    engine.klIndex = k.klIndex();
    k.Nav()->Interpreter(&engine);
    QTemporaryDir data;
    ASSERT_TRUE(k.StartKelo(data.path().toStdString() + "/plan"));
    // Whatever the start itself ran is dropped, so the comparison below sees only the property's
    // commands.
    engine.taken.clear();

    std::vector<rt::Variant> args{rt::Variant(int32_t(34))};
    rt::Variant r;
    ASSERT_TRUE(k.Invoke(0x6803024e, args, r).Ok());
    EXPECT_EQ(engine.taken, (std::vector<int16_t>{1, 34}));
    std::vector<rt::Variant> none;
    ASSERT_TRUE(k.Dispatch().InvokeByName("Command", com::MemberKind::Get, none, r).Ok());
    // Reading the property gives 0, not the 34 just written: a command is carried out, not kept as
    // a value.
    EXPECT_EQ(r.toLong(), 0);

    // Counts the visible picture elements below the control, leaving out element 0, which exists
    // without any lens being open.
    auto lenses = [&] {
        int shown = 0;
        for (PicControl* p : k.findChildren<PicControl*>())
            shown += p != &k.PicControl0() && p->isVisible() ? 1 : 0;
        return shown;
    };
    k.Shell().Command(216);
    k.Shell().Command(216);
    // Lets pending Qt events run before the elements are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(lenses(), 1);
    EXPECT_EQ(k.Instance()->Dim().PicControlIndex, 1);
    // A right click on the lens closes it.
    PicControl* lens = nullptr;
    for (PicControl* p : k.findChildren<PicControl*>())
        if (p != &k.PicControl0() && p->isVisible())
            lens = p;
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(lens->size(), k.size());
    // The element shows the view picture with the lens centred on it, at the
    // control's magnification and lens size.
    EXPECT_EQ(lens->Picture().size(), k.size());
    ASSERT_TRUE(lens->LensVisible());
    const double side = lens->picZoom->width();
    // The control is 250 x 200, so its centre is 125,100 and the corner lies half a side back from
    // it. The side is held as a double, so an odd width keeps its half: 75 would give 37.5.
    EXPECT_EQ(lens->LensPlace(), QPointF(125 - side / 2, 100 - side / 2));
    // nearbyint rounds a half to the even number by default, so a scale of 2.5 would compare as 2
    // and 3.5 as 4.
    EXPECT_EQ(lens->Magnify(), int32_t(std::nearbyint(k.Instance()->Prop().MagnifyScale())));
    EXPECT_EQ(lens->LenzSize(), k.Instance()->Prop().MagnifyLensSize());
    // Unlike the fake host above, the control listens to its lens elements, so raising the event
    // is enough to close the lens.
    lens->RaisePicMouseButton(2, 0);
    EXPECT_FALSE(k.Instance()->Dim().MagnifyOn);
    EXPECT_EQ(lenses(), 0);
    k.Terminate();
    // The interpreter was declared after the control and is destroyed before it, so the control
    // must let go of it here.
    k.Nav()->Interpreter(nullptr);
}

} // namespace
