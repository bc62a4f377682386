// The XML drawing reader on any bytes, against a control that records
// nothing and hands out handles: whatever the document holds (broken
// markup, missing attributes, numbers out of range, drawings that name each
// other), the import ends, reads nothing outside its data and leaves no
// temporary file behind.
#include "tests/control/DrawingInstance.h"

#include "control/common/LibGen.h"
#include "control/xml/cXMLImport.h"
#include "platform/com/Dispatch.h"

#include <QDir>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

struct XmlImportFuzz : DrawingInstance {
    com::DispatchTable control;
    int32_t last = 0;
    std::string file;
    XmlImportFuzz() : DrawingInstance(false)
    {
        int32_t id = 1;
        for (const char* name :
             {"GetKeloProperty", "SetKeloProperty", "SetLayers", "SetPalette", "SetLineStyles", "SetFonts", "Add_Line",
              "Add_Ellipse", "Add_Text", "Add_Point", "Add_Data", "Add_BlockLines", "Add_Shape", "Add_Picture",
              "TransformItems", "SetHandleKey"})
            control.Add({name, id++, com::MemberKind::Method, 0, 20, [this](com::Args& a, rt::Variant& r) {
                             for (size_t i = 0; i < a.Given(); ++i)
                                 (void)a[i].arrayItems().size();
                             r = ++last;
                         }});
        control.Add({"LastHandle", id++, com::MemberKind::Get, 0, 0, [this](com::Args&, rt::Variant& r) { r = last; }});
        file = dataDir.path().toStdString() + "/fuzz.xml";
        LibGen::SetMessageHandler([](const std::string&, const std::string&, int32_t) {});
    }
};

XmlImportFuzz& XmlImportFuzzInstance()
{
    thread_local XmlImportFuzz d;
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlImportFuzz& d = XmlImportFuzzInstance();
    std::ofstream(d.file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    cXMLImport reader;
    reader.oKelo = &d.control;
    reader.mIndex = d.index;
    std::string name = size > 0 && (data[0] & 1) ? "DOOR" : "";
    reader.ImportXML(d.file, name, 1, 2, 3);
    if (!QDir(QString::fromStdString(d.dim->sWorkDir())).entryList({"~qn*"}, QDir::Files).isEmpty())
        __builtin_trap();
    return 0;
}
