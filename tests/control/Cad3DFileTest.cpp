// The 3D segment file sxd3D.tmp of the work folder, byte for byte.
#include "CadToolsFixture.h"

#include "control/common/LibFileIO.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd2.h"

namespace {

// Four bytes of a real as written: IEEE little-endian or MBF.
std::string ThreeDRecord(int16_t poly, std::array<float, 8> reals, char plane, int16_t colour, int16_t width,
                         int16_t style, bool mbf)
{
    std::string r{static_cast<char>(poly & 0xFF), static_cast<char>(poly >> 8)};
    for (float v : reals)
        r += ToolsRealBytes(v, mbf);
    r += plane;
    for (int16_t v : {colour, width, style})
        r += std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    return r;
}

} // namespace

TEST(Cad3DFile, RecordsAndExtentsByteForByte)
{
    for (const bool mbf : {false, true}) {
        ToolsControl c;
        cModKelo& kelo = c.In().Commands();
        c.In().Parts().Settings->mbfMode = mbf;
        const std::string path = c.work + "sxd3D.tmp";
        kelo.Open3DFile();
        ASSERT_NE(kelo.File3DNumber(), 0);
        int16_t flat = 0;
        kelo.Write3Dxyz(flat, 9, 9, 9, 9, 9, 9, 0, 0, 0, 1, 1, 1); // flat, no plane, no polyline: nothing
        int16_t poly = -1;
        EXPECT_EQ(kelo.Write3Dxyz(poly, 1, 2, 3, 0.5f, -1, 0, 2, 1, 1, 5, 2, 3), 0);
        EXPECT_EQ(poly, 0) << "the caller's -1 reads 0";
        kelo.Close3DFile();
        EXPECT_EQ(kelo.File3DNumber(), 0);
        const std::string segment = ThreeDRecord(0, {1, 2, 3, 0.5f, -1, 0, 2, 1}, 1, 5, 2, 3, mbf);
        // Extents: smallest and largest of both ends at z + elevation and z +
        // elevation + height, and the first end itself.
        const std::string extents = ThreeDRecord(0, {0.5f, -1, 2, 1, 2, 6, 0, 0}, 0, 0, 0, 0, mbf);
        EXPECT_EQ(ToolsFileBytes(path), extents + segment) << mbf;

        // Closing with nothing written: the file anew, the extents left from before.
        kelo.Open3DFile();
        kelo.Close3DFile();
        EXPECT_EQ(ToolsFileBytes(path), extents) << mbf;
    }
}

TEST(Cad3DFile, NothingWithoutAnOpenFileAndZerosTheFirstTime)
{
    ToolsControl c;
    cModKelo& kelo = c.In().Commands();
    const std::string path = c.work + "sxd3D.tmp";
    int16_t poly = 1;
    kelo.Write3Dxyz(poly, 1, 1, 1, 2, 2, 2, 0, 1, 1, 1, 1, 1);
    EXPECT_FALSE(LibFileIO::FileExists(path));
    kelo.Open3DFile();
    kelo.Close3DFile();
    EXPECT_EQ(ToolsFileBytes(path), std::string(41, '\0'));

    // The walk's painter writes through the command support.
    kelo.Open3DFile();
    poly = 0;
    c.In().Store2().Painter().Write3Dxyz(poly, 1, 2, 3, 0.5f, -1, 0, 2, 1, 1, 5, 2, 3);
    kelo.Close3DFile();
    EXPECT_EQ(ToolsFileBytes(path).size(), 82u);
}
