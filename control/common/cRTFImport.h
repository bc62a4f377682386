// The RTF document reader of the exchange formats: builds text items and
// table lines at an insertion point by calling the control's own public
// members by name through oKelo, the control's member table (each member
// with its own frame, undo and redraw). The reader lives in
// control/exchange; until its maker is installed (exchange::InstallFactories,
// per thread) this default object builds nothing and answers False. Tests
// put their own object in through Make.
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace com {
class DispatchTable;
}

class cRTFImport {
public:
    virtual ~cRTFImport() = default;

    // Set before the import: the control's member table and its instance
    // number.
    com::DispatchTable* oKelo = nullptr;
    int32_t mIndex = 0;

    virtual bool ImportRTF(const std::string& /*sFile*/, float /*x*/, float /*y*/, float /*z*/, int16_t /*iLayer*/,
                           const rt::Variant& /*vItemProperties*/)
    {
        return false;
    }

    // Makes the reader of one import; empty: this one, which reads nothing.
    static std::function<std::unique_ptr<cRTFImport>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<cRTFImport>()> make;
        return make;
    }
    static std::unique_ptr<cRTFImport> New() { return Make() ? Make()() : std::make_unique<cRTFImport>(); }
};
