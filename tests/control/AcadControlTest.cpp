// The importer reached through a control with its command interpreter: the
// outside-tool calls the control attaches answer the import with cAcad.
#include "AcadFake.h"
#include "InterpControl.h"

#include "control/cad/cModLb1.h"
#include "control/common/cHandle.h"
#include "control/interp/InterpLb1Calls.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(AcadControl, OutsideToolCallsImportThroughTheImporter)
{
    InterpControl c;
    // Install is not called on these seams, so the import has to fall back on the control's own
    // reader, here the recorder.
    AcadSeams seams;
    cModLb1Calls* calls = NeedPart(c.In().Parts().ModLb1).Calls();
    // Proves that the control attached the interpreter's calls; the import below goes through that
    // same object.
    ASSERT_NE(dynamic_cast<InterpLb1Calls*>(calls), nullptr);
    const std::string dxf = c.data.path().toStdString() + "/plan.dxf";
    // Line ends and the word ENTITIES are what let the importer take the file for a text DXF and
    // hand it to the reader.
    std::ofstream(dxf, std::ios::binary) << "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nEOF\r\n";
    EXPECT_TRUE(calls->ImportACADFile(dxf, 12, 34, 0, "", rt::OneBased<std::string>{""}, false, false, false,
                                      c.k.klIndex()));
    ASSERT_EQ(seams.readerCalls->size(), 1u);
    EXPECT_EQ(seams.readerCalls->front().file, dxf);
    EXPECT_EQ(seams.readerCalls->front().x, 12);
    EXPECT_EQ(seams.readerCalls->front().y, 34);
    // Without a library no DWG is written.
    const std::string dwg = c.data.path().toStdString() + "/plan.dwg";
    EXPECT_FALSE(calls->ConvertDXFtoDWG(dxf, dwg, c.k.klIndex()));
    EXPECT_FALSE(std::ifstream(dwg).good());
}

TEST(AcadControl, AddDwgOfAnExistingFileAddsNothing)
{
    InterpControl c;
    AcadSeams seams;
    std::string dwg = c.data.path().toStdString() + "/plan.dwg";
    std::ofstream(dwg, std::ios::binary) << "AC1015";
    std::string layers;
    float x = 0, y = 0, z = 0;
    rt::Variant handles;
    // The last handle is noted first: an unchanged value afterwards shows that no item was
    // created, although the file exists.
    const int32_t before = c.In().Handles().Handle();
    EXPECT_FALSE(c.k.Add_DWG(dwg, layers, x, y, z, rt::Variant(), false, false, false, handles));
    EXPECT_EQ(c.In().Handles().Handle(), before);
    EXPECT_TRUE(seams.readerCalls->empty());
}
