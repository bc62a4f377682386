// The record builder's limit counts two bytes per character.
#include "control/common/cAddString.h"

#include <gtest/gtest.h>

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
