// The direct-command mailbox: when each mailbox counts as holding a
// request, and what its Erase member keeps.
#include "control/common/cDirect.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The path is built from dir, so dir has to be declared first. The unnamed stream closes at the
// end of its statement, which puts the file on disk before a test asks for it. The file goes with
// the directory when the object is destroyed, so a test must keep the object alive as long as the
// path has to exist.
struct Existing {
    QTemporaryDir dir;
    std::string path = (dir.path() + QStringLiteral("/in.dxf")).toStdString();
    Existing() { std::ofstream(path) << "0\nEOF\n"; }
};

TEST(cDirectTest, ChangeRequestIsGivenOutOnlyWhileMarked)
{
    cDirect d(KeloParts::None());
    rt::Variant v(QStringLiteral("before"));
    EXPECT_FALSE(d.Get_DirectChange(v));
    d.Set_DirectChange(rt::Variant(int16_t(5)));
    EXPECT_TRUE(d.Has_DirectChange());
    EXPECT_TRUE(d.Get_DirectChange(v));
    EXPECT_EQ(v.toLong(), 5);
    d.Erase_DirectChange();
    // Starts with a text of its own, so a Get that returned false but still wrote the old 5 would
    // be noticed.
    rt::Variant after(QStringLiteral("unchanged"));
    EXPECT_FALSE(d.Get_DirectChange(after));
    EXPECT_EQ(after.toString(), QStringLiteral("unchanged"));
}

TEST(cDirectTest, DxfInCountsOnlyForAnExistingFile)
{
    Existing file;
    cDirect d(KeloParts::None());
    // The two calls differ in the path alone, so the changed answer can only come from whether the
    // file exists.
    d.Set_DxfInData(file.path + ".missing", "0,1", 1, 2, 3, {"", "p"}, true, false, true);
    EXPECT_FALSE(d.Has_DxfInData());
    d.Set_DxfInData(file.path, "0,1", 1, 2, 3, {"", "p"}, true, false, true);
    EXPECT_TRUE(d.Has_DxfInData());
}

TEST(cDirectTest, InsertionNeedsABlockNameOrAnExistingDrawing)
{
    Existing file;
    // A block name is enough with no drawing at all, and a drawing is enough without a block name,
    // but then it must exist on disk.
    const struct {
        std::string drawing, block;
        bool has;
    } cases[] = {
        {"", "DOOR", true},
        {file.path, "", true},
        {file.path + ".missing", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        cDirect d(KeloParts::None());
        d.Set_KloInData(c.drawing, c.block, 1, 2, 3, 1, 0, {});
        EXPECT_EQ(d.Has_KloInData(), c.has) << c.drawing << " / " << c.block;
    }
}

TEST(cDirectTest, ErasingDxfInKeepsTheSkipFlags)
{
    cDirect d(KeloParts::None());
    // No file a.dxf is needed here: the values are stored and erased whether or not the file
    // exists.
    d.Set_DxfInData("a.dxf", "0,1", 1, 2, 3, {"", "p"}, true, false, true);
    d.Erase_DxfInData();
    std::string file = "x", layers = "x";
    float x = 9, y = 9, z = 9;
    std::vector<std::string> props{"x"};
    // Each flag starts as the opposite of what was set, so a Get that left them alone would fail
    // the checks below.
    bool noText = false, noBlock = true, noDim = false;
    d.Get_DxfInData(file, layers, x, y, z, props, noText, noBlock, noDim);
    EXPECT_EQ(file, "");
    EXPECT_EQ(layers, "");
    EXPECT_EQ(x + y + z, 0.0f);
    EXPECT_TRUE(props.empty());
    EXPECT_TRUE(noText);
    EXPECT_FALSE(noBlock);
    EXPECT_TRUE(noDim);
}

TEST(cDirectTest, ErasingDxfOutClearsTheSharedFileAndPointOnly)
{
    cDirect d(KeloParts::None());
    d.Set_DxfInData("in.dxf", "WALLS", 1, 2, 3, {"", "p"}, false, false, false);
    d.Erase_DxfOutData();
    EXPECT_FALSE(d.Has_DxfOutData());
    std::string file, layers;
    float x = 9, y = 9, z = 9;
    std::vector<std::string> props;
    bool a, b, c;
    d.Get_DxfInData(file, layers, x, y, z, props, a, b, c);
    EXPECT_EQ(file, "");
    EXPECT_EQ(x + y + z, 0.0f);
    EXPECT_EQ(layers, "WALLS");
    // The erase for the output side leaves the layers and the properties. The empty first property
    // counts too, hence 2.
    EXPECT_EQ(props.size(), 2u);
}

TEST(cDirectTest, AreaStaysUntilErased)
{
    cDirect d(KeloParts::None());
    EXPECT_FALSE(d.Has_AreaData());
    d.Set_AreaData(1, 2, 3, 4);
    float a, b, c, e;
    d.Get_AreaData(a, b, c, e);
    EXPECT_EQ(c, 3.0f);
    // Asked after a Get on purpose: reading the area does not use it up, and only the erase ends
    // it.
    EXPECT_TRUE(d.Has_AreaData());
    d.Erase_AreaData();
    EXPECT_FALSE(d.Has_AreaData());
    d.Get_AreaData(a, b, c, e);
    EXPECT_EQ(a + b + c + e, 0.0f);
}

} // namespace
