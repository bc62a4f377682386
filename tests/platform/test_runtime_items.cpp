// The runtime's delimited items over memory: a Write # line and the items
// of Input # read in sequence.
#include "platform/runtime/CodePage.h"
#include "platform/runtime/InputItems.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>

TEST(RuntimeItems, WriteLines)
{
    // Text items go out in quotes, and the line ends in CR LF even when it holds one item.
    EXPECT_EQ(rt::WriteItems({QStringLiteral("Zoom")}), QByteArray("\"Zoom\"\r\n"));
    // Numbers stand unquoted, with a point for decimals and an exponent of at least two digits:
    // 1e-7f is written 1E-07.
    EXPECT_EQ(rt::WriteItems({0.0f, 0.5f, -100.0f, 1e-7f, 3.4e38f, 0.1f, int16_t(-5), int32_t(255)}),
              QByteArray("0,0.5,-100,1E-07,3.4E+38,0.1,-5,255\r\n"));
    EXPECT_EQ(rt::WriteItems({QStringLiteral("Ωμ, α"), 2.5f}), "\"" + rt::ToAnsi(QStringLiteral("Ωμ, α")) + "\",2.5\r\n");
    // Every real comes back as the same 4-byte value.
    for (const float v : {0.1f, 1.0f / 3, 123456.79f, -1e-30f, 3.4028235e38f, 1.17549435e-38f}) {
        // A one-item line is the number's text plus CR LF, so cutting the last two bytes leaves
        // only what from_chars must read.
        const QByteArray line = rt::WriteItems({v});
        float back = 0;
        std::string text = line.left(line.size() - 2).toStdString();
        std::from_chars(text.data(), text.data() + text.size(), back);
        // Comparing the bits asks for the very same float, which a comparison with a tolerance
        // would not.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
    }
}

TEST(RuntimeItems, InputItemsInSequence)
{
    // Text between a closing quote and the comma is dropped, an open quote runs to the end, and
    // "x," gives one item, not a second empty one.
    const struct {
        const char* text;
        std::vector<const char*> items;
    } cases[] = {
        {"\"Zoom\"\r\n0,0,100,50\r\n", {"Zoom", "0", "0", "100", "50"}},
        {"a\nb\rc\r\n\"d,e\"  , f ", {"a", "b", "c", "d,e", "f"}},
        {"\"q\"junk,next", {"q", "next"}},
        {"1,,2", {"1", "", "2"}},
        {"  \"open", {"open"}},
        {"x,", {"x"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        rt::InputItems in{QString::fromUtf8(c.text)};
        std::vector<QString> got;
        QString item;
        while (in.Next(item))
            got.push_back(item);
        EXPECT_TRUE(in.AtEnd()) << c.text;
        EXPECT_EQ(in.Left(), 0) << c.text;
        // The loop below indexes the expected items by this count, so a mismatch must stop the
        // test here.
        ASSERT_EQ(got.size(), c.items.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], QString::fromUtf8(c.items[i])) << c.text << " item " << i;
        // The first item is what FirstInputItem gives.
        EXPECT_EQ(rt::FirstInputItem(QString::fromUtf8(c.text)), got.empty() ? QString() : got[0]) << c.text;
    }
    rt::InputItems greek = rt::InputItems::FromBytes(rt::ToAnsi(QStringLiteral("\"Πίνακας\",1")));
    QString item;
    ASSERT_TRUE(greek.Next(item));
    EXPECT_EQ(item, QStringLiteral("Πίνακας"));
    // Only the "1" is left: reading the quoted item also used up the comma after it.
    EXPECT_EQ(greek.Left(), 1);
}
