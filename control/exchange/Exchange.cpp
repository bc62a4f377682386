#include "control/exchange/Exchange.h"

#include "control/common/cACADIn.h"
#include "control/common/cImageX.h"
#include "control/common/cSVG.h"
#include "control/exchange/dxf/AcadIn.h"
#include "control/exchange/raster/ImageX.h"
#include "control/exchange/svg/SvgFile.h"
#include "platform/com/Dispatch.h"

#include <memory>

void exchange::InstallFactories()
{
    if (!cACADIn::Make())
        cACADIn::Make() = [] { return std::make_unique<AcadIn>(); };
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
        table_.Add({"ImportDXFFile", exchange::kImportDXFFileId, com::MemberKind::Method, 10, 10,
                    [this](com::Args& a, rt::Variant& result) {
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

com::Object* exchange::MakeACADIn()
{
    return new ACADInObject();
}
