// The control widget with its shell: members by dispatch id, a temporary
// session, the tick through the forms dispatcher, the changed-property
// notice and the pointers.
#include "control/api/cKeloNav.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_host.h"
#include "platform/com/Dispatch.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Timer.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TestApp.h"

#include <QTemporaryDir>

#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Invokes a member by its id and gives its result. A failed call is reported with the id in hex,
// but the test goes on with whatever r holds. The arguments are a copy, so values a member writes
// back into them don't reach the caller.
rt::Variant Call(cKelo& k, int32_t id, std::vector<rt::Variant> args = {})
{
    rt::Variant r;
    const com::HResult hr = k.Invoke(id, args, r);
    EXPECT_TRUE(hr.Ok()) << std::hex << id << " " << hr.description;
    return r;
}

// An interpreter that does no work and can be told to fail. It throws only for a mode other than
// 0, so calls with mode 0 get through even while fail is set.
struct Failing : KeloInterpreter {
    bool fail = false;
    int steps = 0;
    void KeloAction(int16_t& mode) override
    {
        ++steps;
        if (fail && mode != 0)
            throw rt::Error(5);
    }
    bool fActionInProgress() override { return false; }
    void EraseArrays() override {}
    void CancelMultiOn() override {}
};

TEST(KeloControl, MembersByDispatchIdAndATemporarySession)
{
    testsupport::App();
    forms::Script::Begin();
    cKelo k;
    std::vector<std::string> notices;
    k.PropertyChangedNotice = [&](const char* name) { notices.push_back(name); };
    k.InitProperties();
    EXPECT_EQ(Call(k, 0x68030251).toLong(), 3);          // ScrollBars
    EXPECT_EQ(Call(k, 0x68030245).toLong(), 0xFFFFFF);   // BackColor
    EXPECT_EQ(Call(k, 0x68030267).toString(), "Arial");  // FontName
    EXPECT_EQ(Call(k, 0x68030257).toSingle(), 0.2f);     // PenPointRadius
    // hwnd: the window handle, handed to the drawing API object on the read.
    ASSERT_NE(k.hwnd(), 0);
    // Zeroed first, so that the equal handles below can only come from the read in between.
    k.Nav()->hwnd(0);
    EXPECT_EQ(Call(k, 0x6803024b).toLong(), k.hwnd());
    EXPECT_EQ(k.Nav()->hwnd(), k.hwnd());
    // Drops the notices gathered up to here, so the list below holds those of the one write.
    notices.clear();
    // The same id reads the property when called without arguments and writes it when given one.
    Call(k, 0x68030245, {rt::Variant(0x00FF00)});
    EXPECT_EQ(notices, std::vector<std::string>{"BackColor"});

    // Without a file name the session is temporary: its drawing is TEMP.KLO in the data folder,
    // and the folder goes when the session ends.
    EXPECT_TRUE(Call(k, 0x60030348).toBool()); // StartKelo()
    const std::string name = Call(k, 0x68030242).toString().toStdString();
    // Kept before EndKelo, since the folder's path is needed afterwards to see that it is gone.
    const std::string folder = k.Instance()->Dim().sDataDir();
    EXPECT_EQ(name, folder + "TEMP.KLO");
    EXPECT_TRUE(k.Timer1().Enabled());
    EXPECT_EQ(k.Timer1().Interval(), 10);
    Call(k, 0x600302b5); // EndKelo
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(k.Timer1().Enabled());
    EXPECT_EQ(Call(k, 0x68030242).toString(), "");
    forms::Script::End();
}

TEST(KeloControl, EndingASessionMarksTheBarsAndDropsTheRequestForFullBars)
{
    testsupport::App();
    cKelo k;
    k.InitProperties();
    // Without automatic redraw the bars are not updated, so the flags are
    // as the end of the session left them.
    k.Shell().AutoRedraw(false);
    // Each flag starts at the opposite of what is expected, so all three checks need EndKelo to
    // have changed something. No session is started first.
    k.Shell().fFullBars = true;
    k.Shell().fSyncHBar = false;
    k.Shell().fSyncVBar = false;
    k.EndKelo();
    EXPECT_TRUE(k.Shell().fSyncHBar);
    EXPECT_TRUE(k.Shell().fSyncVBar);
    EXPECT_FALSE(k.Shell().fFullBars);
}

TEST(KeloControl, EveryPlainGetAnswersAndNamesFindTheirIds)
{
    testsupport::App();
    cKelo k;
    // Each name has to lead back to its own id. Members that are plain gets are also called with
    // no arguments, on a control that has neither a session nor its properties initialised.
    for (const com::Member& m : k.Dispatch().Members()) {
        int32_t id = 0;
        ASSERT_TRUE(k.Dispatch().GetIDOfName(m.name, id).Ok()) << m.name;
        EXPECT_EQ(id, m.dispId) << m.name;
        if (m.kind == com::MemberKind::Get) {
            std::vector<rt::Variant> none;
            rt::Variant r;
            EXPECT_TRUE(k.Dispatch().Invoke(m.dispId, com::MemberKind::Get, none, r).Ok()) << m.name;
        }
    }
}

TEST(KeloControl, AnErrorOfATickGoesToTheErrorHandler)
{
    testsupport::App();
    int reported = 0;
    // The handler counts in a local, so it is put back at the end of the test, after the inner
    // block has destroyed the control that may still report to it.
    forms::ErrorHandler previous = forms::SetErrorHandler([&](const std::exception&) { ++reported; });
    {
        cKelo k;
        // Declared after the control and so destroyed before it. The control must let go of the
        // pointer before the block ends, which is what Interpreter(nullptr) below is for.
        Failing engine;
        k.Nav()->Interpreter(&engine);
        QTemporaryDir data;
        // The session starts while fail is still off, so the one error counted comes from the
        // tick.
        ASSERT_TRUE(k.StartKelo(data.path().toStdString() + "/plan"));
        engine.fail = true;
        // Fire runs a tick at once, with no event loop and no waiting for the interval.
        k.Timer1().Fire();
        EXPECT_EQ(reported, 1);
        // The throw leaves the tick halfway. Both flags have to be down again all the same, as the
        // control would otherwise look busy to whatever tests them.
        EXPECT_FALSE(k.Nav()->fFormOn);
        EXPECT_FALSE(k.Shell().fStepBusy);
        engine.fail = false;
        k.Timer1().Fire();
        // Still 1: the second tick ran without an error, and the first one was not reported twice.
        EXPECT_EQ(reported, 1);
        k.Terminate();
        k.Nav()->Interpreter(nullptr);
    }
    forms::SetErrorHandler(previous);
}

TEST(KeloControl, PointersMapToCursors)
{
    // Several numbers share a cursor: 0 and 1 are both the arrow, 5 and 15 both the four-way size
    // cursor. The mapping can't be turned round to get a number from a shape.
    const std::vector<std::pair<int16_t, Qt::CursorShape>> table{
        {0, Qt::ArrowCursor},      {6, Qt::SizeBDiagCursor}, {7, Qt::SizeVerCursor},  {8, Qt::SizeFDiagCursor},
        {9, Qt::SizeHorCursor},    {11, Qt::WaitCursor},     {15, Qt::SizeAllCursor},
        // The rest of the forms' pointer numbers, which a host may give as
        // the select pointer (2, the cross, while a text waits for its place).
        {1, Qt::ArrowCursor},      {2, Qt::CrossCursor},     {3, Qt::IBeamCursor},    {5, Qt::SizeAllCursor},
        {10, Qt::UpArrowCursor},   {12, Qt::ForbiddenCursor}, {13, Qt::BusyCursor},   {14, Qt::WhatsThisCursor},
    };
    for (const auto& [pointer, shape] : table)
        EXPECT_EQ(cKeloHost::CursorOf(pointer), shape) << pointer;
}

} // namespace
