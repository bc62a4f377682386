// The old design's mouse and key calls of the outside-tools bridge over a
// started control.
#include "InterpControl.h"

#include "control/cad/cModLb1.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

TEST(CadMouseShims, TextCellsOfThePointer)
{
    InterpControl c;
    cModLb1& lb1 = *c.In().Parts().ModLb1;
    struct Case {
        int16_t x, y, column, row;
    };
    // Cells are 8 units square and counted from 1, so x = 17 lies in column 17 / 8 + 1 = 3.
    // Division rounds down, not towards zero: x = -1 gives column 0, where truncation would give
    // 1.
    for (const Case& k : std::vector<Case>{{17, 9, 3, 2}, {0, 0, 1, 1}, {7, 8, 1, 2}, {-1, 0, 0, 1}}) {
        c.Dim().KlMouseX = k.x;
        c.Dim().KlMouseY = k.y;
        int16_t column = 0, row = 0;
        lb1.mousegetxy(column, row);
        EXPECT_EQ((std::array<int16_t, 2>{column, row}), (std::array<int16_t, 2>{k.column, k.row}))
            << k.x << "," << k.y;
    }
}

TEST(CadMouseShims, TheDriverIsAskedOnlyWithAMouse)
{
    InterpControl c;
    cModLb1& lb1 = *c.In().Parts().ModLb1;
    c.Dim().MouseType = 3;
    int16_t found = 7;
    lb1.mouseinstall(found);
    EXPECT_EQ(found, -1);
    // With this mouse type the driver is not asked and the caller's 7 stays as it was.
    c.Dim().MouseType = 5000;
    found = 7;
    lb1.mouseinstall(found);
    EXPECT_EQ(found, 7);

    // A bridge-less copy of the parts: a call of the driver would fail.
    KeloParts alone = c.In().Parts();
    alone.Instance = nullptr;
    // The copied parts still share the dimension data with the control, so the position set
    // through this object can be read from c.
    cModLb1 bare(alone);
    c.Dim().KlMouseX = c.Dim().KlMouseY = 0;
    EXPECT_NO_THROW(bare.Mouseins());
    EXPECT_EQ((std::array<int16_t, 2>{c.Dim().KlMouseX, c.Dim().KlMouseY}), (std::array<int16_t, 2>{8, 16}));
    std::string key = "x";
    EXPECT_THROW(bare.kleidimouse(key), std::exception) << "the key comes through the bridge";
    c.Dim().MouseType = 3;
    EXPECT_THROW(bare.mouseinstall(found), std::exception);
}

TEST(CadMouseShims, KeysAfterOnePoll)
{
    InterpControl c;
    cModLb1& lb1 = *c.In().Parts().ModLb1;
    for (float type : {3.0f, 5000.0f}) {
        c.Dim().MouseType = type;
        c.Dim().fExitAction = true; // no step takes the key meanwhile
        c.Nav().KeyCode("k");
        c.Dim().fExitAction = false;
        std::string key;
        lb1.kleidi(key);
        EXPECT_EQ(key, "k") << type;
        // The first read used up the only key, so the second finds nothing and must overwrite the
        // old "k" with an empty text.
        lb1.kleidimouse(key);
        EXPECT_EQ(key, "") << type;
    }
    // No result to compare; the test fails only if the call throws.
    lb1.putmhn("nothing to show");
}
