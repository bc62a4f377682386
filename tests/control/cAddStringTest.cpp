// The record builder's limit counts two bytes per character.
#include "control/common/cAddString.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

TEST(cAddString, CapacityAndRefusals)
{
    cAddString b;
    EXPECT_EQ(b.MaxBytes(), 32000);
    EXPECT_TRUE(b.AddString(std::string(31999, 'a')));
    EXPECT_FALSE(b.AddString("b"));
    EXPECT_EQ(b.Length(), 31999);
    EXPECT_TRUE(b.AddString(""));

    b.BeginAdd();
    EXPECT_TRUE(b.AddString(std::string(31997, 'a')));
    EXPECT_FALSE(b.Add3Strings("1", "23", "4")); // the second does not fit
    EXPECT_EQ(b.Length(), 31998);
    EXPECT_EQ(b.CurString().back(), '1');

    b.MaxBytes(0);
    b.MaxBytes(-5);
    EXPECT_EQ(b.MaxBytes(), 32000);
}

TEST(cAddString, EndAddHandsTheTextOverOnce)
{
    cAddString b;
    EXPECT_EQ(b.EndAdd(), "");
    std::string binary("\x00\x01\xFF", 3);
    EXPECT_TRUE(b.Add6Strings("a", binary, "b", "", "c", "d"));
    EXPECT_EQ(b.CurString(), "a" + binary + "bcd");
    EXPECT_EQ(b.EndAdd(), "a" + binary + "bcd");
    EXPECT_EQ(b.EndAdd(), "");

    b.MaxBytes(3); // room for two characters
    EXPECT_TRUE(b.Add2Strings("x", "y"));
    EXPECT_FALSE(b.AddString("z"));
    EXPECT_EQ(b.EndAdd(), "xy");
}

// Pieces added together keep what adding them one by one keeps, at every
// room left: those before the first that does not fit stay, the rest not.
TEST(cAddString, PiecesTogetherAsOneByOne)
{
    const std::vector<std::string_view> pieces{"ab", "", "c", "de"};
    for (size_t count = 2; count <= 4; ++count) {
        for (int room = 0; room <= 7; ++room) {
            SCOPED_TRACE("pieces " + std::to_string(count) + ", room " + std::to_string(room));
            cAddString together, single;
            for (cAddString* b : {&together, &single}) {
                b->MaxBytes(room + 3); // after "xy", room characters fit
                ASSERT_TRUE(b->AddString("xy"));
            }
            bool expected = true;
            for (size_t i = 0; i < count && expected; ++i)
                expected = single.AddString(pieces[i]);
            const bool got = count == 2   ? together.Add2Strings(pieces[0], pieces[1])
                             : count == 3 ? together.Add3Strings(pieces[0], pieces[1], pieces[2])
                                          : together.Add4Strings(pieces[0], pieces[1], pieces[2], pieces[3]);
            EXPECT_EQ(got, expected);
            EXPECT_EQ(together.CurString(), single.CurString());
            EXPECT_EQ(together.View(), single.CurString());
            EXPECT_EQ(together.Refused(), single.Refused());
        }
    }
}
