// The readers through the real control: Add_RTF with the RTF reader calling
// the control's public members by name, Add_PLT with the plot reader.
#include "../PublicQueries.h"
#include "../PublicControl.h"

#include "control/api/cKeloNav.h"
#include "control/common/cHandle.h"
#include "control/common/cPLT.h"
#include "control/common/cRTFImport.h"
#include "control/exchange/Exchange.h"
#include "control/exchange/hpgl/PltImport.h"
#include "control/exchange/rtf/RtfImport.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/CodePage.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

std::string ControlImportFile(PublicControl& c, const char* name, const QByteArray& bytes)
{
    const QString path = c.work.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path.toStdString();
}

std::vector<int32_t> ControlImportHandles(const rt::Variant& v)
{
    std::vector<int32_t> out;
    for (const rt::Variant& item : v.arrayItems())
        out.push_back(item.toLong());
    return out;
}

// The control's text member, where the table has none of its own yet: the
// drawing API layer's text creator with the member's arguments.
void ControlImportTextMember(PublicControl& c, std::vector<std::string>& seen)
{
    if (int32_t id = 0; c.k.Dispatch().GetIDOfName("Add_Text", id).Ok())
        return;
    c.k.Dispatch().Add({"Add_Text", 0x7FFF0001, com::MemberKind::Method, 4, 17,
                        [&c, &seen](com::Args& a, rt::Variant& r) {
                            const std::string text =
                                rt::CodePage::Get(1253).TextToBytes(a[0].toText()).toStdString();
                            seen.push_back(text);
                            LibMath::Matrix m(3, 3);
                            for (int32_t i = 1; i <= 3; ++i)
                                m(i, i) = 1;
                            const float s = a.Missing(5) ? 1.0f : a[5].toSingle();
                            const int16_t layer = a.Missing(11) ? int16_t{0} : std::max<int16_t>(a[11].toInt(), 0);
                            r = c.k.Nav()->Add_Text(text, a[1].toSingle(), a[2].toSingle(), a[3].toSingle(), s, s, 0,
                                                    m, a.Missing(6) ? int16_t{1} : a[6].toInt(), 1, 1, 0, layer,
                                                    cKeloNav::Props{});
                        }});
}

TEST(ControlImport, RtfThroughTheControlsOwnMembers)
{
    // Item queries answered through the walk's own jobs.
    QueryControl qc;
    PublicControl& c = qc.c;
    exchange::InstallFactories();
    ASSERT_NE(dynamic_cast<RtfImport*>(cRTFImport::New().get()), nullptr);
    std::vector<std::string> seen;
    ControlImportTextMember(c, seen);
    const QByteArray doc = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                           "{\\colortbl;\\red1\\green2\\blue3;}\r\n"
                           "\\pard Hello\\par\\trowd\\cellx1440\\clbrdrt\\cellx2880 A\\cell B\\cell\\row}";
    std::string file = ControlImportFile(c, "doc.rtf", doc);
    const rt::Variant scaleBefore = c.k.GetKeloProperty(45);
    std::vector<int32_t> paletteBefore;
    const int16_t colours = c.k.GetPalette(paletteBefore);
    const int32_t h0 = c.k.Instance()->Handles().Handle();
    float x = 0, y = 0, z = 0;
    int16_t layer = -1;
    rt::Variant handles;
    ASSERT_TRUE(c.k.Add_RTF(file, x, y, z, rt::Variant(), layer, handles));
    // Three texts and the two top lines of the row.
    const std::vector<int32_t> got = ControlImportHandles(handles);
    ASSERT_EQ(got.size(), 6u);
    // The texts as the control's text member made them (or as the stand-in
    // member above saw them, where the control has none of its own).
    if (seen.empty())
        for (size_t i = 1; i < got.size(); ++i)
            if (const std::string t = c.k.GetText(got[i]); !t.empty())
                seen.push_back(t);
    EXPECT_EQ(seen, (std::vector<std::string>{"Hello", "A", "B"}));
    EXPECT_EQ(got[0], 0);
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_EQ(got[i], h0 + static_cast<int32_t>(i));
    // The state switched for the import is back; the colour joined.
    EXPECT_EQ(c.k.GetKeloProperty(45).toSingle(), scaleBefore.toSingle());
    EXPECT_TRUE(c.k.Shell().AutoRedraw());
    EXPECT_FALSE(c.k.Shell().UndoRecorderOn());
    std::vector<int32_t> palette;
    c.k.GetPalette(palette);
    EXPECT_EQ(c.k.GetPalette(palette), colours < 255 ? colours + 1 : colours);
    EXPECT_EQ(std::find(palette.begin(), palette.end(), 0x030201) != palette.end(), colours < 255);
}

TEST(ControlImport, PlotThroughTheControl)
{
    PublicControl c;
    c.Open();
    exchange::InstallFactories();
    ASSERT_NE(dynamic_cast<PltImport*>(cPLT::New().get()), nullptr);
    std::string file = ControlImportFile(c, "a.plt", "IN;SP1;PU100,100;PD200,100,200,200;LBAB\x03PU;");
    const int32_t h0 = c.k.Instance()->Handles().Handle();
    float x = 0, y = 0, z = 0, scale = 1, angle = 0;
    int16_t layer = -1;
    rt::Variant handles;
    EXPECT_TRUE(c.k.Add_PLT(file, x, y, z, scale, angle, rt::Variant(), layer, handles));
    EXPECT_EQ(ControlImportHandles(handles), (std::vector<int32_t>{0, h0 + 1, h0 + 2, h0 + 3}));
}

} // namespace
