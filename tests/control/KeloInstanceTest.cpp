// The instance object: two controls in one thread share nothing, and the
// routines called with a number that has no instance raise error 91.
#include "GuiApp.h"

#include "control/cad/cXmem.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "tests/control/NullLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_items.h"
#include "tests/support/ErrorOf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The do-nothing engine links, with the view's record walk for the walk a
// save runs.
struct SaveLinks : NullLinks {
    KeloInstance* in = nullptr;
    void ShowObjects() override
    {
        if (in)
            in->Store().ShowObjects(0);
    }
};

// One control as a host makes it: an instance with folders of its own and
// the do-nothing engine links.
struct Control {
    QTemporaryDir program, work, data;
    SaveLinks links;
    NullFastLinesDraw fast;
    std::unique_ptr<KeloInstance> in;
    Control()
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Links(&links);
        links.in = in.get();
        in->FastDraw(&fast);
        in->Dim().sWorkDir(work.path().toStdString());
        in->Dim().sDataDir(data.path().toStdString());
    }
    ~Control() { in.reset(); } // before the links go
    std::string Saved(const std::string& name)
    {
        int16_t ok = 0;
        EXPECT_TRUE(in->Store().SAVEsxdFile(name, ok));
        return ReadFile(in->Dim().sDataDir() + name + ".KLO");
    }
};

const std::vector<std::string> noProps{""};

// The steps of two different drawings, so that they can run alone or
// interleaved.
std::vector<std::function<void(cModSxd&)>> DrawingSteps(int which)
{
    std::vector<std::function<void(cModSxd&)>> steps;
    steps.push_back([](cModSxd& s) {
        s.OpenSxdFiles();
        s.LOADsxdFile("plan");
    });
    for (int i = 0; i < 4; ++i)
        steps.push_back([which, i](cModSxd& s) {
            if (which == 0)
                s.Direct_SxdLine(1, 2, 0, 3 + i, 4, 0, 1, 1, 0, 0, noProps, false);
            else
                s.Direct_SxdLine(-5.5f * i, 7, 1, 9, -2.25f, 0, int16_t(2 + i), 3, 1, int16_t(i), noProps, false);
        });
    if (which == 1)
        steps.push_back([](cModSxd& s) {
            s.Direct_SxdPoint(4, 4, 0, 5, 1, 0, 2, noProps);
            s.sTitle = "second";
        });
    return steps;
}

} // namespace

TEST(KeloInstance, TwoInstancesInOneThreadSaveWhatEachSavesAlone)
{
    std::string alone[2];
    for (int which = 0; which < 2; ++which) {
        Control c;
        for (auto& step : DrawingSteps(which))
            step(c.in->Store());
        alone[which] = c.Saved("plan");
        ASSERT_FALSE(alone[which].empty());
    }
    ASSERT_NE(alone[0], alone[1]);

    Control a, b;
    ASSERT_NE(a.in->klIndex(), b.in->klIndex());
    EXPECT_EQ(&KeloInstance::Of(a.in->klIndex()), a.in.get());
    EXPECT_EQ(&KeloInstance::Of(b.in->klIndex()), b.in.get());
    const auto stepsA = DrawingSteps(0), stepsB = DrawingSteps(1);
    for (size_t i = 0; i < std::max(stepsA.size(), stepsB.size()); ++i) {
        // Whichever instance was made current last, each works on its own.
        if (i < stepsA.size()) {
            b.in->MakeCurrent();
            stepsA[i](a.in->Store());
        }
        if (i < stepsB.size()) {
            a.in->MakeCurrent();
            stepsB[i](b.in->Store());
        }
    }
    EXPECT_EQ(b.Saved("plan"), alone[1]);
    EXPECT_EQ(a.Saved("plan"), alone[0]);
}

TEST(KeloInstance, ARoutineCalledWithANumberWithoutInstanceRaises91)
{
    int32_t gone = 0;
    {
        Control c;
        gone = c.in->klIndex();
        EXPECT_EQ(prgGlobals::PartsOf(gone).ModSxd, &c.in->Store());
        EXPECT_EQ(prgGlobals::PartsOf(gone).Xmem, &c.in->Xmem());
        EXPECT_EQ(&c.in->Parts(), &prgGlobals::PartsOf(gone));
        EXPECT_EQ(testsupport::ErrorOf([&] { prgSxd4::RedrawAllHandles(gone); }), 0);
    }
    // Its entry was cleared when it ended.
    EXPECT_EQ(prgGlobals::oParts[static_cast<size_t>(gone)], nullptr);
    EXPECT_EQ(prgGlobals::CurrentIndex, 0);
    for (int32_t k : {gone, 0, -1, prgGlobals::InstanceCount + 5}) {
        EXPECT_EQ(testsupport::ErrorOf([&] { KeloInstance::Of(k); }), 91) << k;
        EXPECT_EQ(testsupport::ErrorOf([&] { prgSxd4::RedrawAllHandles(k); }), 91) << k;
        EXPECT_EQ(testsupport::ErrorOf([&] { prgGlobals::PartsOf(k); }), 91) << k;
        EXPECT_EQ(testsupport::ErrorOf([&] { prgGlobals::SettingsOf(k); }), 91) << k;
    }
}
