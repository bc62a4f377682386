#pragma once
// A control instance for the walk's tests: the instance on an engine with
// its work folder, then (once the test's links are attached) the view of a
// 100 x 75 window and an open, empty store.

#include "GuiApp.h"

#include "control/common/KeloEngine.h"
#include "control/common/LibGen.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

#include <QTemporaryDir>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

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

// The message boxes shown while the walk runs (through the host's handler).
inline std::vector<std::string> WalkMessages(const std::function<void()>& walk)
{
    std::vector<std::string> shown;
    LibGen::SetMessageHandler([&](const std::string& m, const std::string&, int32_t) { shown.push_back(m); });
    walk();
    LibGen::SetMessageHandler(nullptr);
    return shown;
}

// The length a measure shows: the number that ends its only box (after
// the text of its message), NaN when it showed anything else.
inline double WalkShownDistance(const std::vector<std::string>& shown)
{
    if (shown.size() != 1)
        return std::nan("");
    // The number's form: a blank for its sign, then digits with a point.
    const std::string& text = shown[0];
    const size_t blank = text.rfind(' ');
    if (blank == std::string::npos || blank + 1 == text.size())
        return std::nan("");
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data() + blank + 1, text.data() + text.size(), v);
    return ec == std::errc() && end == text.data() + text.size() ? v : std::nan("");
}
