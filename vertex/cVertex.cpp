#include "vertex/cVertex.h"

#include "vertex/modVertex.h"

#include "platform/runtime/Runtime.h"

#include <new>
#include <stdexcept>

namespace klVertex {
namespace {

// A failure of the command as the caller sees it: the run-time error's
// number and text, never an exception across the library's boundary.
template <class F> com::HResult Guarded(F f)
{
    try {
        f();
        return {};
    } catch (const rt::Error& e) {
        return com::RuntimeFailure(e.Number(), e.Description().toStdString());
    } catch (const std::bad_alloc&) {
        return com::RuntimeFailure(7, "Out of memory");
    } catch (const std::exception& e) {
        return com::RuntimeFailure(5, std::string("Invalid procedure call or argument: ") + e.what());
    }
}

} // namespace

com::HResult cVertex::SetMBF_Format(int16_t fMBFOn)
{
    State().settings.mbfMode = fMBFOn == -1;
    return {};
}

com::HResult cVertex::DoVertex(const std::string& sFile, int16_t& result)
{
    result = 0;
    if (sFile.find_first_not_of(' ') == std::string::npos)
        return {};
    return Guarded([&] { result = static_cast<int16_t>(RunVertexCommand(sFile)); });
}

com::HResult cVertex::SetCurrentLCID(const int32_t& CurrentLCID)
{
    State().settings.currentLcid = CurrentLCID;
    return {};
}

cVertex::cVertex()
{
    using com::Args;
    using com::MemberKind;
    Add({"SetMBF_Format", kDispSetMBF_Format, MemberKind::Method, 1, 1, [this](Args& a, rt::Variant&) {
             const int16_t flag = a[0].type() == rt::Variant::Type::Boolean ? (a[0].toBool() ? -1 : 0) : a[0].toInt();
             (void)SetMBF_Format(flag);
         }});
    Add({"DoVertex", kDispDoVertex, MemberKind::Method, 1, 1, [this](Args& a, rt::Variant& result) {
             // Paths travel as bytes; a text is taken in UTF-8.
             const std::string path = a[0].type() == rt::Variant::Type::Bytes ? a[0].rawBytes().toStdString()
                                                                                : a[0].toString().toStdString();
             int16_t answered = 0;
             const com::HResult r = DoVertex(path, answered);
             result = rt::Variant(answered != 0);
             if (!r.Ok())
                 throw com::MemberFailure{r};
         }});
    Add({"SetCurrentLCID", kDispSetCurrentLCID, MemberKind::Method, 1, 1, [this](Args& a, rt::Variant&) {
             (void)SetCurrentLCID(a[0].toLong());
         }});
}

} // namespace klVertex

namespace {
com::Object* MakeVertex() { return new klVertex::cVertex(); }
} // namespace

// The one symbol the library exports: registers cVertex with the host's
// object factory, in place of the self-registration entries of a server.
extern "C" __attribute__((visibility("default"))) int32_t ComRegisterServer(com::Registrar registrar)
{
    if (!registrar)
        return com::kInvalidArgument;
    return registrar(klVertex::kProgId, klVertex::kClsid, &MakeVertex);
}
