#pragma once
// One control instance for the foundation's tests: a fake engine, its own
// conversion settings, and the settings store, run-time state and handle
// allocator in its parts, registered under a fresh instance number (made
// current).

#include "control/common/KeloEngine.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

// Records what the store and the state ask of the engine.
class FakeEngine : public KeloEngine {
public:
    std::vector<int16_t> layers = std::vector<int16_t>(256, 0);
    LineStylesData_t lineStyles;
    int lineStyleCalls = 0;
    int resetScreens = 0;
    std::vector<int32_t> reloads;
    std::vector<int32_t> commands;
    KeloStatus_t status;
    std::string lastRec;

    void SetLayerOff(const std::vector<int16_t>& states) override
    {
        if (states.size() == 256)
            for (size_t i = 0; i < 256; ++i)
                layers[i] = static_cast<int16_t>(states[i] & 7);
    }
    void GetLayerOff(std::vector<int16_t>& states) override { states = layers; }
    int16_t LayerOffVal(int16_t layer) override { return layers[static_cast<size_t>(layer)] != 0 ? 1 : 0; }
    void SetLineStylesData(const LineStylesData_t& data) override
    {
        lineStyles = data;
        ++lineStyleCalls;
    }
    void ResetScreen() override { ++resetScreens; }
    void ReloadMessages(int32_t klIndex) override { reloads.push_back(klIndex); }
    void Command(int32_t command) override { commands.push_back(command); }
    int32_t GetKeloStatus(KeloStatus_t& s) override
    {
        s = status;
        return -1;
    }
    std::string GetLastRecStr() override { return lastRec; }
};

struct TestInstance {
    QTemporaryDir programDir;
    FakeEngine engine;
    LibMath::Settings settings;
    int32_t index = 0;
    // The parts the objects reach each other through, registered under the
    // instance's number for the routines called with it.
    KeloParts parts;
    std::unique_ptr<cKeloDim> dim;
    std::unique_ptr<cKeloProp> prop;
    std::unique_ptr<cHandle> handle;

    TestInstance()
    {
        prgGlobals::AddInstance();
        index = prgGlobals::InstanceCount;
        prgGlobals::CurrentIndex = index;
        parts.klIndex = index;
        parts.Settings = &settings;
        parts.Engine = &engine;
        prgGlobals::Register(parts);
        dim = std::make_unique<cKeloDim>(parts, programDir.path().toStdString());
        parts.KeloDim = dim.get();
        prop = std::make_unique<cKeloProp>(parts);
        parts.KeloProp = prop.get();
        handle = std::make_unique<cHandle>(parts);
        parts.Handle = handle.get();
    }
    ~TestInstance()
    {
        prgGlobals::ClearInstanceSlots(index);
        prgGlobals::CurrentIndex = 0;
    }
};
