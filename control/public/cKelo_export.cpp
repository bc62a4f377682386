// The export members: the XML drawing document and the movie written to a
// file.
#include "control/api/cKeloNav.h"
#include "control/common/LibFileIO.h"
#include "control/shell/KeloShell.h"
#include "control/public/KeloProp.h"
#include "control/public/KeloPublic.h"
#include "control/shell/cKelo.h"
#include "platform/com/Dispatch.h"
#include "platform/win32/SaveFile.h"
#include "platform/xml/Xml.h"

// Works without the shared frame, so it makes the control current itself. True means that the
// bytes were written and the file is found under the given name.
bool cKelo::PrintToXML(std::string& sXMLFile)
{
    // Refused before the control is made current or a document is built.
    if (sXMLFile.empty())
        return false;
    SetIndex();
    const std::shared_ptr<xml::Document> doc = XMLDoc();
    if (!doc)
        return false; // a refusal keeps the file there
    // The whole document is first turned into bytes in memory, so a failure at this step never
    // touches the target file.
    std::string bytes;
    if (!doc->SaveBytes(bytes))
        return false;
    // Written beside the target and renamed in: a failed write keeps the old file.
    if (win32::SaveBytes(sXMLFile, bytes) != 0)
        return false;
    return LibFileIO::FileExists(sXMLFile);
}

// The session, the enabled state and the drawing API are checked here because this member does not
// run through ItemFrame. On a refusal the by-reference arguments keep their values.
bool cKelo::PrintToSWF(std::string& sSwfFile, int32_t lWidth, int32_t lHeight, int32_t& lFrameRate, bool& fSelected,
                       float& xMin, float& yMin, float& xMax, float& yMax, int16_t& Alpha)
{
    SetIndex();
    if (!shell_->fSessionOn || !shell_->Enabled() || !nav_)
        return false;
    // The drawing API takes the flag as a 16-bit Boolean, where True is -1 and not 1.
    int16_t selected = fSelected ? -1 : 0;
    // Only -1 counts as success; another nonzero answer is reported as False.
    const bool ok = nav_->PrintToSWF(sSwfFile, lWidth, lHeight, lFrameRate, selected, xMin, yMin, xMax, yMax, Alpha) == -1;
    // Turned back into a bool after the call, so that a flag changed by the drawing API reaches
    // the caller.
    fSelected = selected != 0;
    return ok;
}

// ---- The dispatch entries of the imports and exports -----------------------------------------
namespace {

// An omitted optional argument is handed on as an empty Variant. The result is a separate Variant,
// so an entry that wants to return a value through it must assign the argument again after the
// call.
rt::Variant ExchangeOptional(com::Args& a, size_t i) { return a.Missing(i) ? rt::Variant() : a[i]; }

// The file name and the point X, Y, z by reference, written back.
struct ExchangePlace {
    // Held by reference, because Back writes into the host's own argument list; the object must
    // not outlive the dispatch call.
    com::Args& a;
    std::string file;
    float v[3];
    // Reads arguments 0 to 3 without testing for missing ones, so an entry that uses it has to
    // require at least four arguments.
    explicit ExchangePlace(com::Args& args) : a(args), file(args[0].toString().toStdString())
    {
        for (size_t i = 0; i < 3; ++i)
            v[i] = a[1 + i].toSingle();
    }
    // To be called after the member has run: the member is given file and v directly, and whatever
    // it left in them is what the host gets back.
    void Back()
    {
        a[0] = rt::Variant(QString::fromStdString(file));
        for (size_t i = 0; i < 3; ++i)
            a[1 + i] = rt::Variant(v[i]);
    }
};

} // namespace

namespace KeloPublic {

// The entries share one pattern: read the arguments into locals, call the member, then write the
// by-reference values back. The lambdas keep a reference to the control, so it must live as long
// as the table's entries are used.
void InstallExchangeMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    t.Put({"Add_PLT", 0x600303a4, K::Method, 4, 9, [&k](Args& a, rt::Variant& r) {
               ExchangePlace p(a);
               // An omitted scale becomes 1 and an omitted angle 0, so the plain call brings the
               // drawing in with neutral values.
               float scale = a.Missing(4) ? 1.0f : a[4].toSingle();
               float angle = a.Missing(5) ? 0.0f : a[5].toSingle();
               // An omitted layer is passed as -1. A given one is cut to 16 bits, so 70000 would
               // arrive as 4464.
               int16_t layer = a.Missing(7) ? int16_t(-1) : int16_t(a[7].toInt());
               rt::Variant handles = ExchangeOptional(a, 8);
               r = k.Add_PLT(p.file, p.v[0], p.v[1], p.v[2], scale, angle, ExchangeOptional(a, 6), layer, handles);
               p.Back();
               // An optional argument is written back only when the host passed it; the defaults
               // used for omitted ones stay local.
               if (!a.Missing(4))
                   a[4] = rt::Variant(scale);
               if (!a.Missing(5))
                   a[5] = rt::Variant(angle);
               if (!a.Missing(7))
                   a[7] = rt::Variant(layer);
               if (!a.Missing(8))
                   a[8] = handles;
           }});
    t.Put({"Add_RTF", 0x6003041d, K::Method, 4, 7, [&k](Args& a, rt::Variant& r) {
               ExchangePlace p(a);
               int16_t layer = a.Missing(5) ? int16_t(-1) : int16_t(a[5].toInt());
               rt::Variant handles = ExchangeOptional(a, 6);
               // Argument 4 is handed on as it came and not written back, unlike the layer and the
               // handles.
               r = k.Add_RTF(p.file, p.v[0], p.v[1], p.v[2], ExchangeOptional(a, 4), layer, handles);
               p.Back();
               if (!a.Missing(5))
                   a[5] = rt::Variant(layer);
               if (!a.Missing(6))
                   a[6] = handles;
           }});
    t.Put({"Add_XML", 0x6003041e, K::Method, 4, 5, [&k](Args& a, rt::Variant& r) {
               ExchangePlace p(a);
               rt::Variant handles = ExchangeOptional(a, 4);
               r = k.Add_XML(p.file, p.v[0], p.v[1], p.v[2], handles);
               p.Back();
               if (!a.Missing(4))
                   a[4] = handles;
           }});
    // The arguments fall into blocks: 0 to 3 the file and point, 4 passed on unchanged, 5 to 11
    // the fill, 12 to 15 the pen and 16 the handles. An added argument would shift the index
    // arithmetic of the pen loops.
    t.Put({"Add_SHP", 0x600303a5, K::Method, 4, 17, [&k](Args& a, rt::Variant& r) {
               ExchangePlace p(a);
               KeloFill_t fill;
               // The cast keeps the low 8 bits only, so 256 would become 0.
               fill.iType = static_cast<uint8_t>(a.Missing(5) ? 0 : a[5].toInt());
               fill.lHatchIndex = a.Missing(6) ? 0 : a[6].toLong();
               fill.iInForeColor = static_cast<int16_t>(a.Missing(7) ? 0 : a[7].toInt());
               fill.iInBackColor = static_cast<int16_t>(a.Missing(8) ? 0 : a[8].toInt());
               // Needs fill.iType already set, because the pattern is worked out from the argument
               // together with the fill type.
               fill.sPattern = a.Missing(9) ? std::string() : KeloProps::FillPatternOf(a[9], fill.iType);
               fill.zOrder = a.Missing(10) ? 0 : a[10].toLong();
               fill.lFlags = a.Missing(11) ? 0 : a[11].toLong();
               cKelo::Pen pen;
               // The order of these pointers is the order of arguments 12 to 15 and must match the
               // list that is written back below.
               int16_t* fields[] = {&pen.iClr, &pen.iWidth, &pen.iStyle, &pen.iLayer};
               // A pen value the host left out keeps the default that Pen itself gives it.
               for (size_t i = 0; i < 4; ++i)
                   if (!a.Missing(12 + i))
                       *fields[i] = static_cast<int16_t>(a[12 + i].toInt());
               rt::Variant handles = ExchangeOptional(a, 16);
               r = k.Add_SHP(p.file, p.v[0], p.v[1], p.v[2], ExchangeOptional(a, 4), fill, pen, handles);
               p.Back();
               // Read from the pen after the call, so values changed by Add_SHP reach the host.
               // The fill is not written back.
               const int16_t resolved[] = {pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer};
               for (size_t i = 0; i < 4; ++i)
                   if (!a.Missing(12 + i))
                       a[12 + i] = rt::Variant(resolved[i]);
               if (!a.Missing(16))
                   a[16] = handles;
           }});
    t.Put({"XMLDoc", 0x680303b1, K::Get, 0, 0,
           [&k](Args&, rt::Variant& r) { r = rt::Variant::FromObject(k.XMLDoc()); }});
    t.Put({"PrintToXML", 0x6003041f, K::Method, 1, 1, [&k](Args& a, rt::Variant& r) {
               std::string file = a[0].toString().toStdString();
               r = k.PrintToXML(file);
               // PrintToXML takes the name by reference, so the argument is refreshed whether or
               // not the export succeeded.
               a[0] = rt::Variant(QString::fromStdString(file));
           }});
    t.Put({"PrintToSWF", 0x60030424, K::Method, 4, 10, [&k](Args& a, rt::Variant& r) {
               std::string file = a[0].toString().toStdString();
               int32_t rate = a[3].toLong();
               // Selected, the box and alpha go in as locals and are not returned; of the
               // arguments only the file name and the frame rate are written back.
               bool selected = !a.Missing(4) && a[4].toBool();
               float box[4];
               // Arguments 5 to 8 are the box in the order xMin, yMin, xMax, yMax, and each
               // omitted side is 0.
               for (size_t i = 0; i < 4; ++i)
                   box[i] = a.Missing(5 + i) ? 0.0f : a[5 + i].toSingle();
               // An omitted alpha counts as 255.
               int16_t alpha = a.Missing(9) ? int16_t(255) : int16_t(a[9].toInt());
               r = k.PrintToSWF(file, a[1].toLong(), a[2].toLong(), rate, selected, box[0], box[1], box[2], box[3],
                                alpha);
               a[0] = rt::Variant(QString::fromStdString(file));
               a[3] = rt::Variant(rate);
           }});
}

} // namespace KeloPublic
