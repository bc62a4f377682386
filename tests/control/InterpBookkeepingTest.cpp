// The walk's bookkeeping pieces of the command support: the small
// constants, and the end of a walk that measured and changed in one go
// (the length reported, the change file closed, the selection cleared).
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(InterpBookkeeping, SmallConstants)
{
    int16_t v[5] = {9, 9, 9, 9, 9};
    cModKelo::GetOneTwoEtc(v[0], v[1], v[2], v[3], v[4]);
    EXPECT_EQ(std::vector<int16_t>(v, v + 5), (std::vector<int16_t>{0, 1, 2, 3, 4}));
}

TEST(InterpBookkeeping, MeasureAndChangeEndInOneCall)
{
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    cModSxd& s = c.Store();
    // A change under way: its file opened on a record's head.
    std::vector<uint8_t> page(64, 7);
    int16_t firstdr = 0, aaChange = 0, drawtrans = 0;
    kelo.NearChange(2, 5, firstdr, 0, aaChange, page, 10, "abc", 0, drawtrans);
    ASSERT_NE(kelo.ChangeFileNo, 0);
    ASSERT_EQ(aaChange, 1);

    std::vector<std::string> shown;
    LibGen::SetMessageHandler([&](const std::string& m, const std::string&, int32_t) { shown.push_back(m); });
    s.SelectStr = "abc";
    int16_t measure = 1, info = 0, change = 2, dxf = 0;
    float length = 12.345678f;
    kelo.NearMeasureInfoEtc(firstdr, 0, 0, aaChange, measure, length, info, change, dxf);
    LibGen::SetMessageHandler({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Distance = " + rt::DoubleText(12.3457).toStdString());
    EXPECT_EQ(measure, 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(kelo.ChangeFileNo, 0); // closed
    EXPECT_EQ(change, 0);
    EXPECT_EQ(firstdr, 0);
    EXPECT_EQ(aaChange, 1);
    EXPECT_TRUE(s.SelectStr.empty());
    EXPECT_TRUE(LibFileIO::FileExists(c.Dim().sWorkDir() + "~CH1.tmp"));
}
