// The control's own reader of text DXF files (a public class of the type
// library, "Kelo.cACADIn"): ImportDXFFile reads the whole file and writes
// its entities as items into the engine of one control instance, the
// drawing's lower-left corner of its extents on the insertion point. The
// reader lives in control/exchange; the layers below reach it only through
// New(). Until a maker is installed (exchange::InstallFactories, per thread)
// this default object reads nothing and answers False.
#pragma once

#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class cACADIn {
public:
    virtual ~cACADIn() = default;

    // sLayerNames: "[NAME]" entries, the layers whose entities are read (all
    // when empty); sDxfProperties go to every item; myIndex the instance.
    virtual bool ImportDXFFile(const std::string& /*sDxfFile*/, float /*pInsX*/, float /*pInsY*/, float /*pInsZ*/,
                               const std::string& /*sLayerNames*/, const rt::OneBased<std::string>& /*sDxfProperties*/,
                               bool /*fNoText*/, bool /*fNoBlock*/, bool /*fNoDimension*/, int32_t /*myIndex*/)
    {
        return false;
    }

    // Makes the reader of one file; empty: this one, which reads nothing.
    static std::function<std::unique_ptr<cACADIn>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<cACADIn>()> make;
        return make;
    }
    static std::unique_ptr<cACADIn> New() { return Make() ? Make()() : std::make_unique<cACADIn>(); }
};
