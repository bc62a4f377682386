// The line geometry of the rendering layer and the locale check.
#include "RenderInstance.h"

#include "control/render/prgNew2.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

// The outline comes back in slots 1 to 7, with slot 0 left at 0: start, start plus offset, end
// plus offset, end, end minus offset, start minus offset, start again.
TEST(prgNew2, AWideLineOutlineOffsetsByHalfTheWidthRoundedToEven)
{
    struct Case {
        int x1, y1, x2, y2, width;
        std::vector<int32_t> x, y;
    };
    // Width 4 gives an offset of 2. Widths 5 and 3 give 2.5 and 1.5, which both round to the even
    // 2. The third line has no length and still gets an outline, offset along x as for a vertical
    // line.
    const Case cases[] = {
        {10, 10, 10, 50, 4, {0, 10, 12, 12, 10, 8, 8, 10}, {0, 10, 10, 50, 50, 50, 10, 10}},
        {10, 10, 50, 10, 5, {0, 10, 10, 50, 50, 50, 10, 10}, {0, 10, 12, 12, 10, 8, 8, 10}},
        {5, 5, 5, 5, 3, {0, 5, 7, 7, 5, 3, 3, 5}, {0, 5, 5, 5, 5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> x, y;
        EXPECT_TRUE(prgNew2::WideLinePolygon(c.x1, c.y1, c.x2, c.y2, static_cast<int16_t>(c.width), x, y,
                                             KeloParts::None()));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // A slanted line: the offset is square to it, half the width long.
    std::vector<int32_t> x, y;
    // The line is 50 long and half the width is 5, so the offset is 4 by 3 in size: the products
    // 120 and 120 cancel, and 16 + 9 = 25.
    prgNew2::WideLinePolygon(0, 0, 30, 40, 10, x, y, KeloParts::None());
    const int dx = x[2] - x[1], dy = y[2] - y[1];
    EXPECT_EQ(dx * 30 + dy * 40, 0);
    EXPECT_EQ(dx * dx + dy * dy, 25);

    // A slanted line starting at the least Long: the side of its outline is
    // chosen from a point just below the start, which has no Long of its own.
    constexpr int32_t least = std::numeric_limits<int32_t>::min();
    // The same 3-4-5 slope as above, so the offset is again 4 in x. Start and end must come back
    // exactly, which fails if the arithmetic just below the start wraps round.
    prgNew2::WideLinePolygon(0, least, 3000, least + 4000, 10, x, y, KeloParts::None());
    EXPECT_EQ(std::pair(x[1], y[1]), std::pair(0, least));
    EXPECT_EQ(std::pair(x[4], y[4]), std::pair(3000, least + 4000));
    EXPECT_EQ(std::pair(x[7], y[7]), std::pair(0, least));
    EXPECT_EQ(std::abs(x[2] - x[1]), 4);
    EXPECT_EQ(std::abs(x[3] - x[4]), 4);
}

TEST(prgNew2, ASlantedWideLineFarFromTheOriginKeepsItsWidth)
{
    // A wide line seen close up runs millions of pixels past the view; its
    // outline still lies half the width to either side of it.
    struct Case {
        // Several of these lines span about 4,000,000,000 in one axis, more than a 32-bit
        // difference can hold.
        int32_t x1, y1, x2, y2;
    } cases[] = {{-100000, -100000, 100000, 100000},
                 {-20000000, -20000000, 20000000, 20000000},
                 {-2000000000, -2000000000, 2000000000, 2000000000},
                 {2000000000, -2000000000, -2000000000, 2000000000},
                 {-2147483647, 5, 2147483647, 3005}};
    for (const Case& c : cases) {
        std::vector<int32_t> x, y;
        prgNew2::WideLinePolygon(c.x1, c.y1, c.x2, c.y2, 6, x, y, KeloParts::None());
        const int64_t dx = int64_t(x[2]) - x[1], dy = int64_t(y[2]) - y[1];
        // Half of width 6 is 3. On a diagonal each part is 3 / 1.414 = 2.12, rounded to 2, so the
        // squares add up to 8. The last case, picked out by its y1 of 5, is almost level: its
        // offset is 3 straight across, giving 9.
        EXPECT_EQ(dx * dx + dy * dy, c.y1 == 5 ? 9 : 8) << c.x1;
        // The end must carry the same offset as the start, and the far side its mirror image;
        // otherwise the band would taper or lean.
        EXPECT_EQ(int64_t(x[3]) - x[4], dx) << c.x1;
        EXPECT_EQ(int64_t(y[3]) - y[4], dy) << c.x1;
        EXPECT_EQ(int64_t(x[1]) - x[6], dx) << c.x1;
        EXPECT_EQ(int64_t(y[1]) - y[6], dy) << c.x1;
        EXPECT_EQ(int64_t(x[4]) - x[5], dx) << c.x1;
    }
}

TEST(prgNew2, LineCoefficientsDropSmallTermsAndProjectionsFindTheFoot)
{
    // Starting from 1 shows that the zeros below were written by the call.
    double a = 1, b = 1, c = 1;
    // The y difference of 0.04 counts as none, so the line is treated as level: a is 0 and b keeps
    // the x difference of 10.
    prgNew2::LineCoefficients(0, 0, 10, 0.04f, a, b, c);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 10);
    EXPECT_EQ(c, 0);
    float fx = 0, fy = 0;
    prgNew2::ProjectPointOnLine(3, 7, 0, 0, 10, 0, fx, fy);
    EXPECT_EQ(std::pair(fx, fy), std::pair(3.0f, 0.0f));
    prgNew2::ProjectPointOnLine(3, 7, 5, 0, 5, 10, fx, fy);
    EXPECT_EQ(std::pair(fx, fy), std::pair(5.0f, 7.0f));
    prgNew2::ProjectPointOnLine(2, 2, 0, 0, 4, 4, fx, fy);
    EXPECT_NEAR(fx, 2, 1e-5);
    EXPECT_NEAR(fy, 2, 1e-5);
    // Both differences are 0.01, smaller than the 0.04 dropped above, so no direction is left to
    // project on and the call raises an error.
    EXPECT_THROW(prgNew2::ProjectPointOnLine(1, 1, 0, 0, 0.01f, 0.01f, fx, fy), rt::Error);

    // The middle pair is the corner. Going from (1, 0) to (0, 1) around the origin gives 1, the
    // reverse gives -1, and points in one direction give 0.
    EXPECT_EQ(prgNew2::TurnSign(1, 0, 0, 0, 0, 1), 1);
    EXPECT_EQ(prgNew2::TurnSign(0, 1, 0, 0, 1, 0), -1);
    EXPECT_EQ(prgNew2::TurnSign(1, 1, 0, 0, 2, 2), 0);
    float rx = 0, ry = 0;
    prgNew2::RotateOffset(0, 0, 10, 0, 90, rx, ry);
    EXPECT_NEAR(rx, 0, 1e-4);
    EXPECT_NEAR(ry, 10, 1e-4);
}

TEST(prgNew2, HatchReachMeasuresAlongAndAcrossTheDirection)
{
    // Slots 1 to 4 hold the corners of a 10 by 10 square; slot 0 repeats the corner (0, 0).
    const std::vector<float> X = {0, 0, 10, 10, 0}, Y = {0, 0, 0, 10, 10};
    float back = -1, ahead = -1, backAcross = -1, aheadAcross = -1;
    prgNew2::HatchReach(0, 0, 0, X, Y, back, ahead, backAcross, aheadAcross);
    EXPECT_NEAR(ahead, 10, 1e-4);
    EXPECT_EQ(back, 0);
    EXPECT_NEAR(aheadAcross, 10, 1e-4);
    EXPECT_EQ(backAcross, 0);
    // From the centre, the square reaches 5 backwards both along and across, where the corner
    // start gave 0.
    prgNew2::HatchReach(5, 5, 0, X, Y, back, ahead, backAcross, aheadAcross);
    EXPECT_NEAR(back, 5, 1e-4);
    EXPECT_NEAR(backAcross, 5, 1e-4);
}

namespace {

// Sets the environment's locale for one test and puts it back.
struct Locale {
    std::string saved[3];
    // LC_ALL overrides LC_CTYPE, which overrides LANG. All three are cleared so that the LANG set
    // afterwards is the one that counts.
    const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
    explicit Locale(const char* value)
    {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(names[i]);
            saved[i] = v ? v : "";
            unsetenv(names[i]);
        }
        setenv("LANG", value, 1);
    }
    ~Locale()
    {
        for (int i = 0; i < 3; ++i) {
            // An empty entry stands for a variable that was not set, so it is removed again.
            if (saved[i].empty())
                unsetenv(names[i]);
            else
                setenv(names[i], saved[i].c_str(), 1);
        }
    }
};

} // namespace

TEST(prgNew2, TheLocaleComesFromTheEnvironmentUnlessAByteIsLostOnTheWay)
{
    struct Case {
        const char* locale;
        int32_t lcid;
    };
    // 1032 is Greek, 1040 Italian, 1036 French and 1033 US English. A name without a character set
    // still works, while German and "C" both end at English.
    for (const Case c : {Case{"el_GR.UTF-8", 1032}, Case{"it_IT.UTF-8", 1040}, Case{"fr_FR", 1036},
                         Case{"de_DE.UTF-8", 1033}, Case{"C", 1033}}) {
        // Set before the instance and the check, so that both run under the new locale.
        Locale env(c.locale);
        RenderInstance inst;
        prgNew2::CheckRegionalSettings(inst.index);
        EXPECT_EQ(inst.settings.currentLcid, c.lcid) << c.locale;
    }
    Locale env("el_GR.UTF-8");
    RenderInstance inst;
    // The replacement conversion turns byte 0x98 into "?" and passes other text through. That one
    // loss is enough to turn Greek, 1032 above, into English.
    prgNew2::CheckRegionalSettings(inst.index, [](const LibMath::Settings&, std::string_view b) {
        return static_cast<uint8_t>(b[0]) == 0x98 ? std::string("?") : std::string(b);
    });
    EXPECT_EQ(inst.settings.currentLcid, 1033);
}

// A legacy character set in the locale that shows bytes as other letters
// than the control's code page: the serious error is shown and the check
// falls back to English; a UTF-8 locale shows nothing.
TEST(prgNew2, ALegacyCharacterSetOfOtherLettersShowsTheRegionalSettingsError)
{
    // Prompts are logged between Begin and End, so the log must still be empty after the UTF-8
    // case for the count of one below to belong to the legacy case.
    forms::Script::Begin();
    {
        Locale env("el_GR.UTF-8");
        RenderInstance inst;
        prgNew2::CheckRegionalSettings(inst.index);
        EXPECT_EQ(inst.settings.currentLcid, 1032);
        EXPECT_TRUE(forms::Script::Log().empty());
    }
    {
        Locale env("el_GR.ISO-8859-7");
        RenderInstance inst;
        // The answer is lined up before the check, because the message box asks for it during the
        // call.
        forms::Script::Answer(forms::vbOK);
        prgNew2::CheckRegionalSettings(inst.index);
        EXPECT_EQ(inst.settings.currentLcid, 1033);
        ASSERT_EQ(forms::Script::Log().size(), 1u);
        const forms::Prompt& p = forms::Script::Log().back();
        EXPECT_EQ(p.title, QStringLiteral("KELO.OCX - Serious Regional Settings Error"));
        EXPECT_EQ(p.style, forms::vbCritical | forms::vbOKOnly);
        const QStringList lines = p.text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines.front(),
                  QStringLiteral("The language of the non-Unicode programs doesn't match to the language of the"));
        EXPECT_EQ(lines.back(),
                  QStringLiteral("programs at: Control Panel -> Regional and Language Options -> Advanced form."));
    }
    forms::Script::End();
}
