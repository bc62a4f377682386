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

com::HResult ArgumentCount(const std::vector<rt::Variant>& args, size_t n)
{
    if (args.size() != n)
        return {com::kBadParamCount, "Wrong number of arguments"};
    return {};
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

com::HResult cVertex::Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result)
{
    switch (dispId) {
    case kDispSetMBF_Format: {
        if (auto r = ArgumentCount(args, 1); !r.Ok())
            return r;
        int16_t flag = 0;
        if (auto r = Guarded([&] { flag = args[0].type() == rt::Variant::Type::Boolean ? (args[0].toBool() ? -1 : 0)
                                                                                      : args[0].toInt(); });
            !r.Ok())
            return r;
        return SetMBF_Format(flag);
    }
    case kDispDoVertex: {
        if (auto r = ArgumentCount(args, 1); !r.Ok())
            return r;
        // Paths travel as bytes; a text is taken in UTF-8.
        std::string path;
        if (auto r = Guarded([&] {
                path = args[0].type() == rt::Variant::Type::Bytes ? args[0].rawBytes().toStdString()
                                                                   : args[0].toString().toStdString();
            });
            !r.Ok())
            return r;
        int16_t answered = 0;
        const com::HResult r = DoVertex(path, answered);
        result = rt::Variant(answered != 0);
        return r;
    }
    case kDispSetCurrentLCID: {
        if (auto r = ArgumentCount(args, 1); !r.Ok())
            return r;
        int32_t lcid = 0;
        if (auto r = Guarded([&] { lcid = args[0].toLong(); }); !r.Ok())
            return r;
        return SetCurrentLCID(lcid);
    }
    default:
        return {com::kMemberNotFound, "Member not found"};
    }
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
