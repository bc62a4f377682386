// Typed coordinates: absolute, relative and polar points read from typed
// text, and the number rule of typed input.
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Feeds typed strings to GetLineNewXYZ and TypedNumber and compares the results with tables. A
// point test passes the text, two reference points and a number telling which of them counts, then
// checks the kind reported and the coordinates. Refused text must leave the point as it was, and
// the inputs must come back unchanged. The second test covers the reading of a single number,
// which stops early rather than refusing.
struct TypedXyz {
    float x, y, z;
};

} // namespace

TEST(InterpTypedCoordinates, AbsoluteRelativeAndPolarPoints)
{
    cModKelo kelo{KeloParts::None()};
    // No expected point contains 7, so a coordinate that is still 7 was not written.
    constexpr float kLeft = 7; // the point before the call
    // firstsec picks the reference: 1 the first point, 2 the second, 3 none. With 0 a relative
    // point counts from the origin and a polar one is refused. oknew is 1 for absolute, 2 for
    // relative, 3 for polar and 0 for refused; with firstsec 3 it is 2 or 3 although no point is
    // set, so it does not prove a point by itself.
    struct Case {
        std::string text;
        int16_t firstsec, rotateon;
        TypedXyz first, second;
        int16_t oknew;
        TypedXyz point;
    };
    const TypedXyz o{0, 0, 0}, left{kLeft, kLeft, kLeft};
    // Polar text is angle in degrees, then distance, and keeps the reference's z: "#-90,2" from
    // (1,1,5) goes 2 down to (1,-1,5). Angles run from -360 to 360. The size limit applies to the
    // result too: 1e30 is taken, but 6e29 added to 6e29 gives 1.2e30 and is refused.
    const std::vector<Case> cases = {
        {"10,20", 0, 0, {1, 1, 1}, {2, 2, 2}, 1, {10, 20, 0}},
        {"10,20", 1, 0, {1, 1, 1}, {2, 2, 2}, 1, {10, 20, 0}},
        {"10,20", 2, 0, {1, 1, 1}, {2, 2, 2}, 1, {10, 20, 0}},
        {"5", 1, 0, o, o, 1, {5, 0, 0}},
        {"1,2,", 0, 0, o, o, 1, {1, 2, 0}},
        {"-1,+2,3.5", 0, 0, o, o, 1, {-1, 2, 3.5f}},
        {"1,2,3,4", 0, 0, o, o, 1, {1, 2, 3}},
        {",,", 0, 0, o, o, 1, {0, 0, 0}},
        {"1.5.5,2", 0, 0, o, o, 1, {1.5f, 2, 0}},
        {"@5,5", 1, 0, {1, 1, 0}, o, 2, {6, 6, 0}},
        {"@5,5", 0, 0, {1, 1, 0}, o, 2, {5, 5, 0}},
        {"@1,2,3", 2, 0, {1, 1, 1}, {10, 10, 1}, 2, {11, 12, 4}},
        {"#90,10", 1, 0, {0, 0, 2}, o, 3, {0, 10, 2}},
        {"#90,0", 1, 1, o, o, 3, {0, 1, 0}},
        {"#90,0", 1, 0, o, o, 3, {0, 0, 0}},
        {"#90,0", 2, 1, o, o, 3, {0, 0, 0}}, // only the first point turns 0 into 1
        {"#180,3", 1, 0, {1, 1, 0}, o, 3, {-2, 1, 0}},
        {"#-90,2", 2, 0, o, {1, 1, 5}, 3, {1, -1, 5}},
        {"#360,1", 1, 0, o, o, 3, {1, 0, 0}},
        {"#-360,1", 1, 0, o, o, 3, {1, 0, 0}},
        {"@#30,2", 1, 0, o, o, 3, {2 * std::sqrt(3.0f) / 2, 1, 0}},
        // No point: the point stays.
        {"#400,5", 1, 0, o, o, 0, left},
        {"#-361,1", 1, 0, o, o, 0, left},
        {"#90,1", 0, 0, o, o, 0, left},
        {"10 20", 0, 0, o, o, 0, left},
        {"1e3", 0, 0, o, o, 0, left},
        {"", 1, 0, o, o, 0, left},
        {"@", 1, 0, o, o, 0, left},
        {"@#", 1, 0, o, o, 0, left},
        {"1,x", 0, 0, o, o, 0, left},
        {std::string(45, '9') + ",1", 0, 0, o, o, 0, left}, // past a Single
        // Past the coordinates the store keeps, given or reached.
        {"1" + std::string(31, '0') + ",0", 0, 0, o, o, 0, left},
        {"0,0,-1" + std::string(31, '0'), 0, 0, o, o, 0, left},
        {"@6" + std::string(29, '0') + ",0", 1, 0, {6e29f, 0, 0}, o, 0, left},
        {"#0,6" + std::string(29, '0'), 1, 0, {6e29f, 0, 0}, o, 0, left},
        {"1" + std::string(30, '0') + ",0", 0, 0, o, o, 1, {1e30f, 0, 0}},
        // No reference point known: the kind is told, the point stays.
        {"@1,1", 3, 0, o, o, 2, left},
        {"#90,1", 3, 0, o, o, 3, left},
    };
    for (const Case& k : cases) {
        std::string entermsg = k.text;
        // oknew starts at -1, a value no case expects, so even a 0 must have been written by the
        // call.
        int16_t firstsec = k.firstsec, rotateon = k.rotateon, oknew = -1;
        float fx = k.first.x, fy = k.first.y, fz = k.first.z, sx = k.second.x, sy = k.second.y, sz = k.second.z;
        float nx = kLeft, ny = kLeft, nz = kLeft;
        kelo.GetLineNewXYZ(entermsg, firstsec, fx, fy, fz, sx, sy, sz, nx, ny, nz, rotateon, oknew);
        const std::string what = k.text + " firstsec " + std::to_string(k.firstsec);
        EXPECT_EQ(oknew, k.oknew) << what;
        // The tolerance absorbs sine and cosine rounding; near 1e30 neighbouring floats lie much
        // further apart, so there the match has to be exact.
        EXPECT_NEAR(nx, k.point.x, 1e-5) << what;
        EXPECT_NEAR(ny, k.point.y, 1e-5) << what;
        EXPECT_NEAR(nz, k.point.z, 1e-5) << what;
        EXPECT_EQ(entermsg, k.text) << what;
        EXPECT_EQ(firstsec, k.firstsec) << what;
    }
}

// A sign, digits and one decimal point are read; whatever follows is dropped. "1E3" therefore
// gives 1 and " 5" gives 0, whereas the point reader above refuses "1e3" altogether.
TEST(InterpTypedCoordinates, NumbersStopAtTheFirstOtherCharacter)
{
    const std::vector<std::pair<std::string, double>> cases = {
        {"", 0},      {"-", 0},     {"+", 0},       {"12", 12},   {"-3.25", -3.25}, {"+.5", 0.5},
        {"5.", 5},    {"1.5.5", 1.5}, {"1E3", 1},   {"2,3", 2},   {"--5", 0},       {" 5", 0},
        {"&H10", 0},  {"007", 7},   {"-0.125x", -0.125},
    };
    // Exact comparison works because all these values are sums of powers of two, such as -3.25.
    for (const auto& [text, value] : cases)
        EXPECT_EQ(cModKelo::TypedNumber(text), value) << text;
    // 400 nines exceed the largest double, about 1.8e308, and must become infinity; the next line
    // goes below the smallest one and must become 0.
    EXPECT_EQ(cModKelo::TypedNumber(std::string(400, '9')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(cModKelo::TypedNumber("0." + std::string(400, '0') + "1"), 0);
}
