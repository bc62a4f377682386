// The control's life: defaults, the property bag, paint, resize, the
// appearance members, sessions and the temporary drawing.
#include "ShellHost.h"

#include "control/commands/cModKelo.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/render/cBmpScreen.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/OwnTempFolder.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// InitProperties is called by hand here, so the values read back come from the control's own
// defaults and not from a saved property bag.
TEST(ShellLifecycle, ANewControlHasTheDefaultsAndNoSession)
{
    ShellControl c;
    c.shell->InitProperties();
    EXPECT_EQ(c.shell->ScrollBars(), 3);
    EXPECT_TRUE(c.shell->Enabled());
    EXPECT_EQ(c.shell->BackColor(), 0xFFFFFF);
    EXPECT_EQ(c.shell->ForeColor(), 0);
    EXPECT_TRUE(c.shell->AutoRedraw());
    const std::vector<std::pair<const char*, rt::Variant>> expected{
        {"PenColor", rt::Variant(int16_t(0))},   {"PenWidth", rt::Variant(int16_t(1))},
        {"PenLayer", rt::Variant(int16_t(0))},   {"PenLineStyle", rt::Variant(int16_t(0))},
        {"PenPointStyle", rt::Variant(int16_t(0))}, {"Pen3DHeight", rt::Variant(3.1f)},
        {"PenFontNumber", rt::Variant(int16_t(1))}, {"PenFontScale", rt::Variant(1.0f)},
        {"Language", rt::Variant(1)},            {"FontName", rt::Variant("Arial")},
        {"FontSize", rt::Variant(8)},            {"FontCharset", rt::Variant(161)},
    };
    // With one argument PenOrFont reads the member of that name; with two, as in the next test, it
    // stores a value. The key goes into the message because one assertion serves the whole table.
    for (const auto& [key, value] : expected)
        EXPECT_EQ(c.shell->PenOrFont(key), value) << key;
    EXPECT_FALSE(c.shell->fSessionOn);
    EXPECT_FALSE(c.host.timer);
}

// One control writes a bag after two changes, then a second control reads a bag that holds a
// single key. The second is given other values first, so a gap in the bag has to put the default
// back and not just leave the member as it was.
TEST(ShellLifecycle, ThePropertyBagLeavesOutDefaultsAndFillsGaps)
{
    ShellControl c;
    c.shell->InitProperties();
    com::PropertyBag bag;
    c.shell->WriteProperties(bag);
    EXPECT_TRUE(bag.Keys().isEmpty()); // a default control writes nothing
    // The default is 3, so 2 differs and must reach the bag.
    c.shell->ScrollBars(2);
    c.shell->PenOrFont("PenPointRadius", rt::Variant(0.5f));
    c.shell->WriteProperties(bag);
    // 3 is the type code of a 32-bit integer Variant. The stored type matters as well as the
    // value, since a container saves both.
    EXPECT_EQ(bag.Read("ScrollBars", rt::Variant()).VarType(), 3);
    EXPECT_EQ(bag.Keys(), (QStringList{"ScrollBars", "PenPointRadius"}));

    ShellControl d;
    com::PropertyBag saved;
    // The last argument is the default to compare with: 4 differs from 1, so the key is stored. It
    // is the only key in this bag.
    saved.Write("PenWidth", rt::Variant(int16_t(4)), rt::Variant(int16_t(1)));
    d.shell->PenOrFont("PenPointRadius", rt::Variant(0.9f));
    d.shell->PenOrFont("FontName", rt::Variant("Courier New"));
    d.shell->ReadProperties(saved);
    EXPECT_EQ(d.shell->PenOrFont("PenWidth").toInt(), 4);
    // The bag has no such key, so the 0.9 set above gives way to the default 0.2.
    EXPECT_EQ(d.shell->PenOrFont("PenPointRadius").toSingle(), 0.2f);
    EXPECT_EQ(d.shell->PenOrFont("FontName").toString(), "Arial");
}

// Failures come back as result codes from Invoke and not as exceptions. Each call breaks one rule
// only, so that each code has a single cause.
TEST(ShellLifecycle, DispatchFailuresAreItsCodes)
{
    ShellControl c;
    com::DispatchTable t;
    c.shell->AddDispatchMembers(t);
    rt::Variant r;
    // text has the four arguments SetBoundsZoom takes, so the count is right and only the "x" in a
    // number's place can fail.
    std::vector<rt::Variant> none, one{rt::Variant(1)}, text{rt::Variant("x"), 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(t.Invoke(0x60039999, none, r).number, com::kMemberNotFound);
    EXPECT_EQ(t.Invoke(0x600302b5, one, r).number, com::kBadParamCount); // EndKelo takes nothing
    EXPECT_EQ(t.Invoke(0x600302c0, text, r).number, com::kTypeMismatch);  // SetBoundsZoom
    int32_t id = 0;
    // Names are looked up without regard to case, as automation clients expect: STARTKELO and
    // filename both find their members.
    ASSERT_TRUE(t.GetIDOfName("STARTKELO", id).Ok());
    EXPECT_EQ(id, 0x60030348);
    ASSERT_TRUE(t.GetIDOfName("filename", id).Ok());
    EXPECT_EQ(id, 0x68030242);
}

TEST(ShellLifecycle, PaintAndResizeFollowTheSession)
{
    ShellControl c;
    QTemporaryDir data;
    // Creating the control may already have cleared the surface, so the count starts again from
    // zero.
    c.host.clears = 0;
    c.host.dispatched.clear(); // creation's view-state reset sent None_c
    c.shell->Paint();
    c.shell->Resize();
    // Without a session Paint and Resize together clear the surface once, send the engine no
    // command and raise no event.
    EXPECT_EQ(c.host.clears, 1);
    EXPECT_TRUE(c.host.dispatched.empty());
    EXPECT_TRUE(c.log.names.empty());

    c.OpenNamed(data.path().toStdString());
    // A back bitmap that copies: one Paint and no redraw through the engine.
    cBmpScreen& bmp = c.in->BackBuffer();
    // Both device contexts must exist for the copy to succeed. Command 204 is then sent alone,
    // without the 205 that redraws.
    bmp.hDC(gdi::CreateImageDC(50, 50));
    bmp.MemDC(gdi::CreateImageDC(50, 50));
    c.shell->Paint();
    EXPECT_EQ(c.log.names, std::vector<std::string>{"Paint"});
    EXPECT_EQ(c.host.dispatched, std::vector<int32_t>{204});
    // A copy that fails: redrawn through command 205.
    bmp.MemDC(0);
    c.host.dispatched.clear();
    c.shell->Paint();
    EXPECT_EQ(c.host.dispatched, (std::vector<int32_t>{204, 205}));
    c.host.dispatched.clear();
    c.shell->Resize();
    EXPECT_EQ(c.host.dispatched, std::vector<int32_t>{200});
    // Counted by name because the log also holds the Paint events from above.
    EXPECT_EQ(c.log.Count("Resize"), 1);
}

// Without a session a new back colour clears the surface and notifies the container. With one it
// sends command 31 instead and gives no notice, even while AutoRedraw is off.
TEST(ShellLifecycle, BackColorAndAutoRedraw)
{
    ShellControl c;
    QTemporaryDir data;
    c.host.clears = 0;
    c.shell->BackColor(0x0000FF);
    EXPECT_EQ(c.host.clears, 1);
    EXPECT_EQ(c.host.notices.back(), "BackColor");
    // Turned off before the session opens, so that the first AutoRedraw(true) further down is a
    // real change from False to True.
    c.shell->AutoRedraw(false);
    c.shell->AutoRedraw(false);
    c.OpenNamed(data.path().toStdString());
    c.host.notices.clear();
    c.shell->BackColor(0x00FF00);
    EXPECT_EQ(c.host.dispatched, std::vector<int32_t>{31});
    EXPECT_TRUE(c.host.notices.empty());
    c.host.dispatched.clear();
    c.shell->AutoRedraw(true); // False to True: redraws
    c.shell->AutoRedraw(true); // True to True: only stored
    c.shell->AutoRedraw(false);
    // Three assignments, one command: only the step from False to True redraws.
    EXPECT_EQ(c.host.dispatched, std::vector<int32_t>{31});
}

// Both an empty name and a bare file name without a folder lead to a temporary drawing. The name
// given is not used: the file is TEMP.KLO in a folder of its own.
TEST(ShellSession, StartKeloOpensATemporaryDrawing)
{
    for (const std::string name : {"", "plan.klo"}) {
        ShellControl c;
        EXPECT_TRUE(c.shell->StartKelo(name));
        const std::string folder = c.in->Dim().sDataDir();
        // The folder ends in a separator, so parent_path only strips that and filename then gives
        // the last part: "/tmp/@KL1.TMP/" becomes "@KL1.TMP".
        const std::string title = fs::path(folder).parent_path().filename().string();
        EXPECT_EQ(title.substr(0, 3), "@KL");
        EXPECT_EQ(QString::fromStdString(title).toUpper().right(4), ".TMP");
        EXPECT_TRUE(c.in->Commands().TempLockOpen());
        EXPECT_TRUE(fs::exists(folder + "lock.tmp"));
        EXPECT_EQ(c.shell->filename(), folder + "TEMP.KLO");
        EXPECT_TRUE(c.in->Dim().FileIsTemporary);
        EXPECT_TRUE(c.host.timer);
        EXPECT_EQ(c.host.starts, 1);
        EXPECT_FALSE(c.in->Dim().StopTimerOn);

        // Set so that EndKelo has something to reset. The changes of a temporary drawing go with
        // its folder, so the flag must not outlive them.
        c.in->Dim().IsChanged = true;
        c.shell->EndKelo();
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_FALSE(c.shell->IsChanged());
        EXPECT_FALSE(c.in->Dim().IsChanged);
        EXPECT_FALSE(c.shell->fSessionOn);
        EXPECT_EQ(c.shell->filename(), "");
    }
}

// The bad folder is tried twice, first with no session and then over an open one. The second
// failure must leave the open drawing, its name and its data folder as they were, so the folder
// has to be checked before the old session ends.
TEST(ShellSession, AMissingFolderChangesNothing)
{
    ShellControl c;
    EXPECT_FALSE(c.shell->StartKelo("/no/such/folder/plan"));
    EXPECT_FALSE(c.shell->fSessionOn);
    EXPECT_EQ(c.host.starts, 0);
    QTemporaryDir data;
    EXPECT_TRUE(c.shell->StartKelo(data.path().toStdString() + "/plan"));
    EXPECT_FALSE(c.shell->StartKelo("/no/such/folder/plan"));
    EXPECT_TRUE(c.shell->fSessionOn);
    // A name without an extension gets .KLO.
    EXPECT_EQ(c.shell->filename(), data.path().toStdString() + "/plan.KLO");
    EXPECT_EQ(c.in->Dim().sDataDir(), data.path().toStdString() + "/");
    // The same name in another case does nothing.
    c.shell->filename(data.path().toStdString() + "/PLAN.klo");
    // Still the spelling "plan" from the start, so the assignment did not open the file again
    // under its new spelling.
    EXPECT_EQ(c.host.navFile, data.path().toStdString() + "/plan");
}

TEST(ShellSession, ANamedDrawingAfterATemporaryOneKeepsItsChanges)
{
    QTemporaryDir data;
    ShellControl c;
    ASSERT_TRUE(c.shell->StartKelo());
    const std::string temp = c.in->Dim().sDataDir();
    EXPECT_TRUE(c.shell->StartKelo(data.path().toStdString() + "/plan"));
    EXPECT_FALSE(fs::exists(temp)); // the temporary drawing ended first
    EXPECT_FALSE(c.in->Dim().FileIsTemporary);
    EXPECT_FALSE(c.in->Commands().TempLockOpen());
    // Terminate must leave this flag set for a named drawing, in contrast to the temporary one in
    // the next test, where it is cleared.
    c.shell->IsChanged(true);
    c.shell->Terminate();
    EXPECT_TRUE(c.in->Dim().IsChanged);
}

TEST(ShellSession, TerminationRemovesATemporaryDrawing)
{
    ShellControl c;
    ASSERT_TRUE(c.shell->StartKelo());
    const std::string temp = c.in->Dim().sDataDir();
    c.in->Dim().IsChanged = true;
    c.shell->Terminate();
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_FALSE(c.in->Dim().IsChanged);
    EXPECT_FALSE(c.host.timer);
    // Command 35 has to be the last thing the engine receives.
    EXPECT_EQ(c.host.dispatched.back(), 35);
}

TEST(ShellSession, FoldersAndSwitches)
{
    ShellControl c;
    QTemporaryDir a, b;
    std::string opt, data, lib, com;
    // The folders in force are read first, to compare with after the change.
    c.shell->DirsGet(opt, data, lib, com);
    // An empty string means "leave this folder as it is". The folders that are given get a closing
    // separator if they lack one.
    c.shell->DirsSet(a.path().toStdString(), "", b.path().toStdString(), "");
    std::string opt2, data2, lib2, com2;
    c.shell->DirsGet(opt2, data2, lib2, com2);
    EXPECT_EQ(opt2, a.path().toStdString() + "/");
    EXPECT_EQ(lib2, b.path().toStdString() + "/");
    EXPECT_EQ(data2, data);
    EXPECT_EQ(com2, com);
    c.shell->PauseKelo(true);
    EXPECT_TRUE(c.shell->PauseKelo());
    c.shell->StartKelo(a.path().toStdString() + "/x");
    EXPECT_FALSE(c.shell->PauseKelo()); // a session start resumes the engine
}

} // namespace

namespace {

using testsupport::TempDirIs;

// With no place to create the folder, the start fails before anything is set up: no session, no
// engine start and no lock file held open.
TEST(ShellSession, NoTemporaryFolderOpensNothing)
{
    ShellControl c;
    TempDirIs gone("/no/such/temporary/folder");
    EXPECT_FALSE(c.shell->StartKelo());
    EXPECT_FALSE(c.shell->fSessionOn);
    EXPECT_EQ(c.host.starts, 0);
    EXPECT_FALSE(c.in->Commands().TempLockOpen());
}

TEST(ShellTimer, AnimationSkipsPiecesWhoseBlockDoesNotFit)
{
    ShellControl c;
    QTemporaryDir data;
    c.OpenNamed(data.path().toStdString());
    // An interval of 0 would stop a timer; counted as 1 it gives the host interval 10 checked
    // below.
    c.in->Prop().AnimationInterVal(0); // counts as 1
    cMemStream& cache = c.in->RedrawMem();
    // The number of frames, which sets where the counter wraps.
    cache.ExtraMemData(rt::Variant(2));
    // Writes each value as four bytes, lowest first: 1000000 is 0x000F4240 and becomes 40 42 0F
    // 00. The cast to unsigned keeps the shift well defined for -1, which becomes four FF bytes.
    auto le = [](std::initializer_list<int32_t> values) {
        QByteArray b;
        for (int32_t v : values)
            for (int i = 0; i < 4; ++i)
                b.append(char((uint32_t(v) >> (8 * i)) & 0xFF));
        return b;
    };
    // The key of a piece starts with its frame number in brackets and a zero byte. That byte is
    // built separately because a C string literal converted to std::string ends at the first zero.
    const std::string frame1 = "[1]" + std::string(1, '\0');
    cache.AddData(frame1 + "a", rt::Variant(QByteArray("xy")));                          // shorter than k
    cache.AddData(frame1 + "b", rt::Variant(le({1, 2, 3, 4, 1000000})));                 // k beyond the bytes
    cache.AddData(frame1 + "c", rt::Variant(le({-1})));                                  // a negative k
    // The last four bytes of a piece hold k. Here 3 bytes of picture and 7 values of 4 bytes make
    // 31 bytes, ending in k = 0.
    cache.AddData(frame1 + "d", rt::Variant(QByteArray("pic") + le({0, 0, 4, 4, 1, 8, 0}))); // fits, k = 0
    c.shell->AnimateFrames();
    EXPECT_EQ(c.shell->mState.lAnimFrame, 1);
    EXPECT_EQ(c.host.interval, 10);
    c.shell->AnimateFrames();
    c.shell->AnimateFrames();
    // The three calls count 1, 2, 1: the counter wraps to the first frame and not to 0.
    EXPECT_EQ(c.shell->mState.lAnimFrame, 1); // wraps after frame 2
    cache.DeleteAllData();
    c.shell->AnimateFrames();
    // 0 stands for no frame once the cache is empty.
    EXPECT_EQ(c.shell->mState.lAnimFrame, 0);
}

} // namespace

namespace {

// The second start has to end the first session and remove its folder, yet finish with the flag,
// the name and the lock file of the new one. Ending the old session after setting up the new would
// wipe that state.
TEST(ShellSession, ASecondTemporaryDrawingEndsTheFirst)
{
    ShellControl c;
    ASSERT_TRUE(c.shell->StartKelo());
    const std::string first = c.in->Dim().sDataDir();
    ASSERT_TRUE(c.shell->StartKelo());
    const std::string second = c.in->Dim().sDataDir();
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second + "lock.tmp"));
    EXPECT_TRUE(c.in->Dim().FileIsTemporary);
    EXPECT_EQ(c.shell->filename(), second + "TEMP.KLO");
    c.shell->EndKelo();
    EXPECT_FALSE(fs::exists(second));
}

} // namespace
