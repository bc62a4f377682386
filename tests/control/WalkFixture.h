#pragma once
// A control instance for the walk's tests: the instance on an engine with
// its work folder, then (once the test's links are attached) the view of a
// 100 x 75 window and an open, empty store.

#include "GuiApp.h"

#include "control/common/KeloEngine.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

#include <QTemporaryDir>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

inline std::unique_ptr<KeloInstance> OpenWalkInstance(const QTemporaryDir& program, const QTemporaryDir& work,
                                                      KeloEngine& engine)
{
    GuiApp();
    auto in = std::make_unique<KeloInstance>(program.path().toStdString());
    in->Dim().sWorkDir(work.path().toStdString());
    in->Engine(&engine);
    return in;
}

inline void ReadyWalkStore(cModSxd& s)
{
    s.horind = 1;
    s.ResetScreen();
    s.zx1 = 0, s.zy1 = 0, s.zx2 = 100, s.zy2 = 75;
    s.ZoomRange(s.zx1, s.zy1, s.zx2, s.zy2);
    s.OpenSxdFiles();
    s.ResetSxdData();
}

// IEEE Singles, low byte first.
inline std::string IeeeReals(std::initializer_list<float> v)
{
    std::string out;
    for (float f : v) {
        char b[4];
        std::memcpy(b, &f, 4);
        out.append(b, 4);
    }
    return out;
}
