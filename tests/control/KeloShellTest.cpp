// The control's instance registry and activation: numbers given once per
// thread, the current instance, the registry's 24 arrays, the low-memory
// message and a failing creation of the engine objects.
#include "control/api/InterpreterStandIn.h"
#include "control/api/cKeloNav.h"
#include "control/common/cMemStream.h"
#include "control/common/cACADIn.h"
#include "control/common/prgGlobals.h"
#include "control/exchange/Exchange.h"
#include "control/exchange/dxf/AcadIn.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cGraphics.h"
#include "control/shell/GeomLibObject.h"
#include "platform/kelobars/KeloScrollBars.h"
#include "control/shell/cKelo.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Win32.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TestApp.h"

#include <QScreen>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

// The private routines of the control, for these tests.
struct KeloShellAccess {
    // Runs the activation that cKelo keeps private. The tests call it to make a control current
    // again, to repeat the memory check and to retry a creation that failed.
    static void SetIndex(cKelo& c) { c.SetIndex(); }
};

namespace {

// The 24 engine parts registered at one number, in their declared order;
// none when the number has no instance.
std::vector<const void*> EntriesAt(int32_t k)
{
    // The sign is tested before the cast, which would turn a negative number into a huge index,
    // and the bound before the slot is read. A null slot counts as no instance, just like a number
    // past the end.
    if (k <= 0 || static_cast<size_t>(k) >= prgGlobals::oParts.size() || !prgGlobals::oParts[static_cast<size_t>(k)])
        return {};
    const KeloParts& p = *prgGlobals::oParts[static_cast<size_t>(k)];
    // The order gives the number in the failure text of the first test: "array 3" there means
    // KeloNav, the third entry here.
    return {p.GeomLib,        p.Mouse,     p.KeloNav,   p.Handle,       p.KeloProp,  p.KeloDim,
            p.Direct,         p.BlocksMem, p.CoordinatesMem, p.WMFMem,  p.BMPMem,    p.RedrawMem,
            p.ModKelo,        p.ModLb1,    p.ModSxd,    p.ModEvents,    p.ModSxd1,   p.ModSxd2,
            p.ModSxd3,        p.Xmem,      p.BmpScreen, p.KlMarkRegion, p.Graphics,  p.PrintGraphics};
}

// The title tells the control's messages apart: a failed activation is logged under "SetIndex",
// low memory under "Kelo".
int CountMessages(const QString& title)
{
    int n = 0;
    for (const forms::Prompt& p : forms::Script::Log())
        if (p.kind == forms::Prompt::Message && p.title == title)
            ++n;
    return n;
}

// Declare it first in a test: locals end in reverse order, so controls declared after it are gone
// before the prompt script ends and the memory figure is reset.
struct Scripted {
    Scripted()
    {
        testsupport::App();
        forms::Script::Begin();
    }
    ~Scripted()
    {
        forms::Script::End();
        // Drops a figure forced by the test, so that it does not carry over into the next one.
        win32::SetAvailPhysForTests(-1);
    }
};

TEST(KeloShell, ControlsAreNumberedOnceAndEndedSlotsStayEmpty)
{
    Scripted s;
    // Earlier tests on this thread may have used up numbers, so the expected ones count from here:
    // with n = 5 the three controls get 6, 7 and 8.
    const int32_t n = prgGlobals::InstanceCount;
    // Held by pointer so that it can be ended in the middle of the test while the second control
    // lives on.
    auto first = std::make_unique<cKelo>();
    cKelo second;
    EXPECT_EQ(first->klIndex(), n + 1);
    EXPECT_EQ(second.klIndex(), n + 2);
    ASSERT_NE(first->Nav(), nullptr);
    EXPECT_EQ(prgGlobals::PartsOf(n + 1).KeloNav, first->Nav());
    EXPECT_EQ(first->Nav()->klIndex(), n + 1);
    // Every entry of a live instance is filled.
    std::vector<const void*> entries = EntriesAt(n + 1);
    // An unregistered number gives an empty list, and the loop below would then pass without
    // checking anything.
    EXPECT_EQ(entries.size(), 24u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_NE(entries[i], nullptr) << "array " << i + 1;
    }

    // The current number stays with a retired instance until the next
    // activation.
    KeloShellAccess::SetIndex(*first);
    first.reset();
    EXPECT_EQ(prgGlobals::CurrentIndex, n + 1);
    cKelo third;
    EXPECT_EQ(third.klIndex(), n + 3);
    EXPECT_TRUE(EntriesAt(n + 1).empty());
    // Asking for the parts of an ended number raises error 91, while EntriesAt looks at the slot
    // itself and so can report it as empty.
    EXPECT_EQ(testsupport::ErrorOf([&] { prgGlobals::PartsOf(n + 1); }), 91);
    EXPECT_EQ(CountMessages("SetIndex"), 0);
}

TEST(KeloShell, TheLastActivatedControlIsCurrentForNewObjects)
{
    Scripted s;
    cKelo one, two;
    // Construction activates a control, so the one made last is current without a call to
    // SetIndex.
    EXPECT_EQ(prgGlobals::CurrentIndex, two.klIndex());
    KeloShellAccess::SetIndex(one);
    EXPECT_EQ(prgGlobals::CurrentIndex, one.klIndex());
    // An object made with a control's parts takes its number.
    cMemStream made(one.Instance()->Parts());
    EXPECT_EQ(made.klIndex(), one.klIndex());
    // The control's own objects keep their number.
    EXPECT_EQ(two.Nav()->klIndex(), two.klIndex());
}

TEST(KeloShell, AnotherThreadNumbersFromOne)
{
    // Both start at values the test does not expect, so a thread that failed to write them would
    // be noticed.
    int32_t number = 0, current = -1;
    std::thread other([&] {
        // Read before AddInstance, to see the value a new thread starts with.
        current = prgGlobals::CurrentIndex;
        prgGlobals::AddInstance();
        number = prgGlobals::InstanceCount;
    });
    // The join must come before the checks: it makes the thread's writes visible here, and
    // destroying a thread that is still joinable would terminate the program.
    other.join();
    EXPECT_EQ(number, 1);
    EXPECT_EQ(current, 0);
}

TEST(KeloShell, LowMemoryIsReportedOncePerInstance)
{
    Scripted s;
    // One KB under the 10,000 KB that is enough further down.
    win32::SetAvailPhysForTests(9999 * 1024);
    cKelo one;
    KeloShellAccess::SetIndex(one);
    KeloShellAccess::SetIndex(one);
    // Three activations have run by now, one in the constructor and two by hand, yet only the
    // first one reported.
    EXPECT_EQ(CountMessages("Kelo"), 1);
    cKelo two;
    EXPECT_EQ(CountMessages("Kelo"), 2);
    const forms::Prompt& p = forms::Script::Log().back();
    EXPECT_EQ(p.text, "Low memory...");
    // Masked, because the style may carry other bits besides the critical icon.
    EXPECT_EQ(p.style & forms::vbCritical, forms::vbCritical);
    // 10,000 KB is enough.
    win32::SetAvailPhysForTests(10000 * 1024);
    cKelo three;
    EXPECT_EQ(CountMessages("Kelo"), 2);
    EXPECT_NE(one.Nav(), nullptr); // low memory never stops the activation
}

TEST(KeloShell, AMissingScrollBarComponentLeavesNoEngineObject)
{
    Scripted s;
    // Comes before the failing maker is registered, so that this call cannot put another one in
    // its place.
    cKelo::RegisterClasses();
    // Registering succeeds; it is the maker's null result that later makes creating the scroll
    // bars fail.
    ASSERT_TRUE(com::Register(KeloScrollBars::kProgId, KeloScrollBars::kClsid, []() -> com::Object* {
                    return nullptr;
                }).Ok());
    // The failed creation does not escape the constructor: the control exists, but without an
    // instance, API layer or scroll bar.
    cKelo control;
    EXPECT_EQ(control.Nav(), nullptr);
    EXPECT_EQ(control.Instance(), nullptr);
    EXPECT_EQ(control.Scroll1(), nullptr);
    EXPECT_TRUE(EntriesAt(control.klIndex()).empty());
    rt::Variant handle;
    std::vector<rt::Variant> none;
    // The member still answers without an engine: the call succeeds and gives 0 instead of an
    // error.
    EXPECT_TRUE(control.Invoke(0x6803024b, none, handle).Ok()); // hwnd
    EXPECT_EQ(handle.toLong(), 0);
    // Kept as a starting count, since the test fixes only that at least one box appeared, not how
    // many.
    const int boxes = CountMessages("SetIndex");
    EXPECT_GE(boxes, 1);
    // Unlike low memory, a failed creation is reported again at the next activation, which also
    // shows that it is tried again.
    KeloShellAccess::SetIndex(control);
    EXPECT_GT(CountMessages("SetIndex"), boxes);

    // With the component back, the next activation creates them.
    ASSERT_TRUE(com::Register(KeloScrollBars::kProgId, KeloScrollBars::kClsid, []() -> com::Object* {
                    return new KeloScrollBars();
                }).Ok());
    // The same control recovers: its parts are now registered under the number it holds, and hwnd
    // gives its real window.
    KeloShellAccess::SetIndex(control);
    EXPECT_NE(control.Nav(), nullptr);
    EXPECT_NE(control.Scroll1(), nullptr);
    EXPECT_EQ(prgGlobals::PartsOf(control.klIndex()).KeloNav, control.Nav());
    EXPECT_TRUE(control.Invoke(0x6803024b, none, handle).Ok());
    EXPECT_EQ(handle.toLong(), control.hwnd());
}

TEST(KeloShell, TheFactoryMakesTheControlAndItsGeometryLibrary)
{
    Scripted s;
    cKelo::RegisterClasses();
    std::unique_ptr<com::Object> geometry;
    ASSERT_TRUE(com::Create("{4033ACE4-8BFA-11D4-938E-A1F40E7EF67E}", geometry).Ok());
    EXPECT_NE(dynamic_cast<cGeomLib*>(geometry.get()), nullptr);
    std::unique_ptr<com::Object> control;
    ASSERT_TRUE(com::Create("Kelo.cKelo", control).Ok());
    auto* kelo = dynamic_cast<cKelo*>(control.get());
    ASSERT_NE(kelo, nullptr);
    EXPECT_GT(kelo->klIndex(), 0);
    // The surface the control draws on and its window, in its API layer.
    EXPECT_EQ(kelo->Nav()->hDC(), kelo->hDC());
    EXPECT_EQ(kelo->Nav()->hwnd(), kelo->hwnd());
    // The device reports whole dots per inch, so the screen's fractional value is cut to an
    // integer before comparing.
    EXPECT_EQ(gdi::GetDeviceCaps(kelo->hDC(), gdi::LOGPIXELSX),
              static_cast<int>(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    std::unique_ptr<com::Object> reader;
    ASSERT_TRUE(com::Create("Kelo.cACADIn", reader).Ok());
    EXPECT_NE(reader, nullptr);
}

TEST(KeloShell, TheControlInstallsTheExchangeMakersOfItsThread)
{
    Scripted s;
    // Emptied first, so that the AcadIn seen below can only come from the maker this control
    // installs, not from one left by an earlier test.
    cACADIn::Make() = nullptr;
    {
        cKelo control;
        EXPECT_NE(dynamic_cast<AcadIn*>(cACADIn::New().get()), nullptr);
    }
    // A maker put in before the control stays.
    cACADIn::Make() = [] { return std::make_unique<cACADIn>(); };
    {
        cKelo control;
        // The maker above builds a plain cACADIn, so a null cast proves that the control did not
        // replace it.
        EXPECT_EQ(dynamic_cast<AcadIn*>(cACADIn::New().get()), nullptr);
    }
    cACADIn::Make() = nullptr;
}

TEST(KeloShell, TheInterpretersStandInTakesThePendingCommands)
{
    Scripted s;
    cKelo control;
    // The cast gives null if the control was set up with another interpreter, and the test stops
    // before using it.
    auto* standIn = dynamic_cast<InterpreterStandIn*>(&control.Nav()->Interpreter());
    ASSERT_NE(standIn, nullptr);
    control.Nav()->Command(31);
    control.Nav()->Command(35);
    // Each command is taken when it is set, in order. Were 31 left pending, 35 would overwrite it
    // or Command() below would not read 0.
    EXPECT_EQ(standIn->Taken, (std::vector<int16_t>{31, 35}));
    EXPECT_EQ(control.Nav()->Command(), 0);
    EXPECT_EQ(control.Nav()->ActionInProgress(), 0);
}

TEST(KeloShell, TheSharedLibraryRegistersTheControlTheGeometryLibraryAndTheDxfReader)
{
    Scripted s;
    ASSERT_TRUE(com::LoadServer(KELO_LIBRARY_PATH).Ok());
    std::unique_ptr<com::Object> control, geometry;
    ASSERT_TRUE(com::Create("{B8AEC4BE-CE76-4008-B174-585532640E28}", control).Ok());
    EXPECT_NE(control, nullptr);
    ASSERT_TRUE(com::Create("Kelo.cGeomLib", geometry).Ok());
    EXPECT_NE(geometry, nullptr);
    std::unique_ptr<com::Object> reader;
    ASSERT_TRUE(com::Create("{9734308E-C3E4-40C0-8BBE-6421E462CDD7}", reader).Ok());
    EXPECT_NE(reader, nullptr);
    std::unique_ptr<com::Object> plot;
    ASSERT_TRUE(com::Create("{5B1E7C42-9D3A-4F61-8C2B-0E7A4D95F318}", plot).Ok());
    EXPECT_NE(plot, nullptr);
    // A library that cannot be loaded is reported through the result, not by an exception.
    EXPECT_FALSE(com::LoadServer("/nonexistent/libkelo.so").Ok());
    // This program's own classes again, for the tests after this one.
    com::Register(cKelo::kProgId, cKelo::kClsid, []() -> com::Object* { return new cKelo(); });
    com::Register(GeomLibObject::kProgId, GeomLibObject::kClsid, []() -> com::Object* { return new GeomLibObject(); });
    com::Register(exchange::kACADInProgId, exchange::kACADInClsid, &exchange::MakeACADIn);
    com::Register(exchange::kPLTProgId, exchange::kPLTClsid, &exchange::MakePLT);
}

} // namespace
