#pragma once
// A control with the public members installed, 400 x 300 pixels unless
// told, its own folders, and a recording interpreter: the stand-in's
// answers, with the settings refresh, snap and grid calls and the commands
// taken recorded in order.
#include "control/api/InterpreterStandIn.h"
#include "control/api/cKeloNav.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloProp.h"
#include "control/public/KeloPublic.h"
#include "control/shell/KeloShell.h"
#include "control/exchange/magnifier/PicControl.h"
#include "control/shell/cKelo.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TestApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

struct RecordingInterpreter : InterpreterStandIn {
    using InterpreterStandIn::InterpreterStandIn;
    std::vector<std::string> calls;
    // When set: a command records whether the lens was open as it came.
    const bool* lens = nullptr;
    void RefreshProprerties() override
    {
        calls.push_back("Refresh");
        InterpreterStandIn::RefreshProprerties();
    }
    void SetSnap(int16_t on, float x, float y) override
    {
        calls.push_back("SetSnap " + Args(on, x, y));
        InterpreterStandIn::SetSnap(on, x, y);
    }
    void SetGrid(int16_t on, float x, float y) override
    {
        calls.push_back("SetGrid " + Args(on, x, y));
        InterpreterStandIn::SetGrid(on, x, y);
    }
    // Called on each interpreter step and each vertex command.
    std::function<void()> onAction;
    std::function<void(int32_t energty)> onVertex;
    void VertexEnergeia(int32_t energty, const std::string&, const std::string&, int16_t, int16_t,
                        const rt::OneBased<std::string>&) override
    {
        calls.push_back("Vertex " + std::to_string(energty));
        if (onVertex)
            onVertex(energty);
    }
    void KeloAction(int16_t& type) override
    {
        if (onAction)
            onAction();
        const size_t before = Taken.size();
        InterpreterStandIn::KeloAction(type);
        for (size_t i = before; i < Taken.size(); ++i)
            calls.push_back("Command " + std::to_string(Taken[i]) + (lens && *lens ? " lens" : ""));
    }
    long Redraws() const { return std::count(Taken.begin(), Taken.end(), int16_t(31)); }
    void Clear()
    {
        calls.clear();
        Taken.clear();
    }
    static std::string Args(int16_t on, float x, float y)
    {
        return std::to_string(on) + " " + rt::SingleText(x).toStdString() + " " + rt::SingleText(y).toStdString();
    }
};

struct PublicControl {
    bool app = (testsupport::App(), KeloPublic::Install(), true);
    QTemporaryDir data, work;
    cKelo k;
    RecordingInterpreter rec{k.klIndex()};
    std::vector<std::string> notices;

    explicit PublicControl(int w = 400, int h = 300)
    {
        // The undo stream goes to this control's own work folder.
        k.Instance()->Dim().sWorkDir(work.path().toStdString());
        k.resize(w, h);
        k.Nav()->Interpreter(&rec);
        k.PropertyChangedNotice = [this](const char* name) { notices.emplace_back(name); };
    }
    ~PublicControl()
    {
        k.Terminate();
        k.Nav()->Interpreter(nullptr);
    }
    PublicControl(const PublicControl&) = delete;
    PublicControl& operator=(const PublicControl&) = delete;

    void Open()
    {
        ASSERT_TRUE(k.StartKelo(data.path().toStdString() + "/plan"));
        rec.Clear();
        notices.clear();
    }
    cKeloProp& Prop() { return k.Instance()->Prop(); }
    cKeloDim& Dim() { return k.Instance()->Dim(); }
    // The lens element loaded for the open lens, null when none is.
    PicControl* Lens()
    {
        if (!Dim().MagnifyOn)
            return nullptr;
        for (PicControl* p : k.findChildren<PicControl*>())
            if (p != &k.PicControl0())
                return p;
        return &k.PicControl0();
    }
};
