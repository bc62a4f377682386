/*
 * Connects the exchange formats to the rest of the control in two ways: it fills the empty maker
 * slots of the interfaces with the concrete classes, and it wraps the DXF and PLT readers as
 * objects a host calls by dispatch id. A call passes from Invoke to the object's dispatch table,
 * whose lambda turns the variants into plain C++ arguments, runs the reader and stores its Boolean
 * in the result. The wrappers get their readers from the interfaces' New() and so never name a
 * concrete class.
 */
#include "control/exchange/Exchange.h"

#include "control/common/cACADIn.h"
#include "control/common/cDrawing2Swf.h"
#include "control/common/cImageX.h"
#include "control/common/cPLT.h"
#include "control/common/cRTFImport.h"
#include "control/common/cSVG.h"
#include "control/exchange/dxf/AcadIn.h"
#include "control/exchange/hpgl/PltImport.h"
#include "control/exchange/raster/ImageX.h"
#include "control/exchange/rtf/RtfImport.h"
#include "control/exchange/svg/SvgFile.h"
#include "control/exchange/swf/Drawing2Swf.h"
#include "platform/com/Dispatch.h"

#include <memory>

// Each slot is tested by itself, so a second call on the same thread changes nothing and one maker
// set beforehand does not keep the others from being filled.
void exchange::InstallFactories()
{
    if (!cACADIn::Make())
        cACADIn::Make() = [] { return std::make_unique<AcadIn>(); };
    if (!cDrawing2Swf::Make())
        cDrawing2Swf::Make() = [] { return std::make_unique<Drawing2Swf>(); };
    if (!cPLT::Make())
        cPLT::Make() = [] { return std::make_unique<PltImport>(); };
    if (!cRTFImport::Make())
        cRTFImport::Make() = [] { return std::make_unique<RtfImport>(); };
    if (!cSVG::Make())
        cSVG::Make() = [] { return std::make_unique<SvgFile>(); };
    if (!cImageX::Make())
        cImageX::Make() = [] { return std::make_unique<ImageX>(); };
}

namespace {

// cACADIn as a host creates it: one member, ImportDXFFile, its ten
// arguments by reference (none of them written back).
class ACADInObject : public com::Object {
public:
    ACADInObject()
    {
        // All ten arguments are required, which is why the lambda indexes a[0] to a[9] without
        // asking whether one is missing. It captures this, so the table must not outlive the
        // object.
        table_.Add({"ImportDXFFile", exchange::kImportDXFFileId, com::MemberKind::Method, 10, 10,
                    [this](com::Args& a, rt::Variant& result) {
                        // The properties may come as an array, one entry per element in order, or
                        // as a single string.
                        rt::OneBased<std::string> props;
                        for (const rt::Variant& v : a[5].arrayItems())
                            props.Add(v.toText().toStdString());
                        if (a[5].type() == rt::Variant::Type::String)
                            props.Add(a[5].toText().toStdString());
                        const bool ok =
                            reader_->ImportDXFFile(a[0].toString().toStdString(), a[1].toSingle(), a[2].toSingle(),
                                                   a[3].toSingle(), a[4].toText().toStdString(), props, a[6].toBool(),
                                                   a[7].toBool(), a[8].toBool(), a[9].toLong());
                        result = rt::Variant(ok);
                    }});
    }
    com::HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override
    {
        return table_.Invoke(dispId, args, result);
    }

private:
    std::unique_ptr<cACADIn> reader_ = cACADIn::New();
    com::DispatchTable table_;
};

} // namespace

// Nothing here keeps the new object, so its release falls to the caller; each call gives an object
// with its own reader.
com::Object* exchange::MakeACADIn()
{
    return new ACADInObject();
}

namespace {

// cPLT as a host creates it: one member, ImportPLTFile, its fourteen
// arguments by reference; the four extents are written back when given.
class PLTObject : public com::Object {
public:
    PLTObject()
    {
        // Only the first four arguments are required; the lambda must test each of the other ten
        // with Missing before it reads or writes it.
        table_.Add({"ImportPLTFile", exchange::kImportPLTFileId, com::MemberKind::Method, 4, 14,
                    [this](com::Args& a, rt::Variant& result) {
                        // The empty first element moves the properties to index 1 onward: an array
                        // of two strings gives a vector of three, with the first string in
                        // props[1].
                        std::vector<std::string> props(1);
                        for (const rt::Variant& v : a[3].arrayItems())
                            props.push_back(v.toText().toStdString());
                        if (a[3].type() == rt::Variant::Type::String)
                            props.push_back(a[3].toText().toStdString());
                        const auto single = [&a](size_t i, float given) {
                            return a.Missing(i) ? given : a[i].toSingle();
                        };
                        // The reader works on local copies, because an extent the host left out
                        // has no argument to receive a value.
                        float extents[4] = {single(10, 0), single(11, 0), single(12, 0), single(13, 0)};
                        const int16_t penonoff = a.Missing(9) ? int16_t{1} : a[9].toInt();
                        const bool ok = reader_->ImportPLTFile(
                            a[0].toString().toStdString(), a[1].toLong(), a[2].toInt(), props, single(4, 0),
                            single(5, 0), single(6, 0), single(7, 1.0f), single(8, 0), penonoff, extents[0],
                            extents[1], extents[2], extents[3]);
                        // Extent i belongs to argument 10 + i. The copy back does not depend on
                        // ok, so a host also gets the extents as they stand after an import that
                        // returned false.
                        for (size_t i = 0; i < 4; ++i)
                            if (!a.Missing(10 + i))
                                a[10 + i] = rt::Variant(extents[i]);
                        result = rt::Variant(ok);
                    }});
    }
    com::HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override
    {
        return table_.Invoke(dispId, args, result);
    }

private:
    std::unique_ptr<cPLT> reader_ = cPLT::New();
    com::DispatchTable table_;
};

} // namespace

com::Object* exchange::MakePLT()
{
    return new PLTObject();
}
