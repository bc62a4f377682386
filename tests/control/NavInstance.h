#pragma once
// One control instance for the drawing API layer's tests: the instance
// object, a drawing API layer whose direct engine actions are recorded,
// the engine links, a window DC of 200 x 200 pixels and a recording
// interpreter in place of the command interpreter.
#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/TestApp.h"

#include <QTemporaryDir>

#include <cstring>

#include <functional>
#include <string>
#include <vector>

// Takes the pending command as the interpreter does and records the calls.
struct RecordingInterpreter : KeloInterpreter {
    int32_t klIndex = 0;
    int steps = 0;
    std::vector<int16_t> taken;
    bool inProgress = false;
    int erased = 0;
    int multiCancels = 0;
    std::function<void(int16_t)> during; // runs inside a step with the number taken
    void KeloAction(int16_t& iActionType) override
    {
        ++steps;
        int16_t taken1 = 0;
        KeloInstance::Of(klIndex).Commands().GetActionID(taken1);
        if (taken1 != 0)
            taken.push_back(taken1);
        if (taken1 == 35)
            iActionType = -1;
        if (during)
            during(taken1);
    }
    bool fActionInProgress() override { return inProgress; }
    void EraseArrays() override { ++erased; }
    void CancelMultiOn() override { ++multiCancels; }
};

// Records the copies the Array repeat asks for.
struct RecordingNav : cKeloNav {
    using cKeloNav::cKeloNav;
    std::vector<KeloMove_t> copies;
    std::function<void()> onCopy;
    bool DoKeloAction(const Handles_t& /*InHandles*/, const KeloActionParam& vIn, int32_t myAction,
                      bool& /*fNewHandles*/, Handles_t& /*OutHandles*/, rt::Variant& /*vOut*/,
                      int32_t& /*errCode*/) override
    {
        if (myAction == 33 && vIn.bytes.size() == sizeof(KeloMove_t)) {
            KeloMove_t move;
            std::memcpy(&move, vIn.bytes.data(), sizeof move);
            copies.push_back(move);
        }
        if (onCopy)
            onCopy();
        return true;
    }
};

// The engine links with a stand-in walk that reports the handles of the
// selected items, and the outline segments drawn.
struct TestLinks : KeloLinks {
    TestLinks(KeloInstance& in, cKeloNav& nav) : KeloLinks(in, nav), in_(in) {}
    std::vector<int32_t> selected{0}; // handles from index 1
    int segments = 0;
    void ShowObjects() override
    {
        cKeloDim& dim = in_.Dim();
        if (dim.GetKloHandles == 1)
            dim.GetKloHandles = static_cast<int32_t>(selected.size()) - 1;
        else if (dim.GetKloHandles == 2)
            for (size_t i = 1; i < selected.size() && i < in_.Store().HandlesArr.size(); ++i)
                in_.Store().HandlesArr[i] = selected[i];
    }
    void SxdLineEx(float, float, float, float, int16_t, int16_t, int16_t) override { ++segments; }

private:
    KeloInstance& in_;
};

// An instance with a drawing API layer, its engine links and an interpreter
// of the test's kinds, registered and drawing on a 200 x 200 window DC.
template <class Nav, class Links, class Interp> struct ApiInstance {
    QTemporaryDir dir;
    KeloInstance in{(testsupport::App(), dir.path().toStdString())};
    int32_t k = in.klIndex();
    struct Dc {
        gdi::HDC h;
        ~Dc() { gdi::DeleteDC(h); }
    } dc{gdi::CreateWindowDC(0, 200, 200)};
    cModLb1 lb1{in.Parts()};
    Nav nav{in.Parts()};
    Links links{in, nav};
    Interp interp;

    ApiInstance()
    {
        in.Attach(&nav, nullptr, &lb1);
        in.Engine(&nav);
        interp.klIndex = k;
        nav.Interpreter(&interp);
        nav.ScaleWidth(200);
        nav.ScaleHeight(200);
        nav.hDC(dc.h);
    }
    ~ApiInstance()
    {
        nav.Interpreter(nullptr);
        in.Attach(nullptr, nullptr, nullptr);
        in.Engine(nullptr);
    }
};

struct NavInstance : ApiInstance<RecordingNav, TestLinks, RecordingInterpreter> {};
