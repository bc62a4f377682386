#pragma once
// One control instance drawing into a window device context of a given
// size, as the drawing benchmarks use it: its surface, links, back buffer
// and painter joined as a shown control has them, and taken apart in the
// reverse order.
#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/render/cBmpScreen.h"
#include "control/render/cGraphics.h"
#include "platform/gdi/Gdi.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

struct BenchSurface {
    QTemporaryDir program;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<cKeloNav> surface;
    std::unique_ptr<KeloLinks> links;
    gdi::HDC window;

    // A work and a data folder, when given, are the instance's before its
    // surface is made.
    BenchSurface(int windowId, int width, int height, const std::string& workDir = {},
                 const std::string& dataDir = {})
        : window(gdi::CreateWindowDC(windowId, width, height))
    {
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        if (!workDir.empty())
            in->Dim().sWorkDir(workDir);
        if (!dataDir.empty())
            in->Dim().sDataDir(dataDir);
        surface = std::make_unique<cKeloNav>(in->Parts());
        in->Attach(surface.get(), nullptr, nullptr);
        in->Engine(surface.get());
        links = std::make_unique<KeloLinks>(*in, *surface);
        surface->ScaleWidth(width);
        surface->ScaleHeight(height);
        surface->DrawMode(gdi::R2_COPYPEN);
        surface->hDC(window);
        surface->Cls();
    }
    ~BenchSurface()
    {
        links.reset();
        in->BackBuffer().hDC(0);
        in->Painter().hDC(0);
        in->Attach(nullptr, nullptr, nullptr);
        in->Engine(nullptr);
        surface.reset();
        in.reset();
        gdi::DeleteDC(window);
    }
    BenchSurface(const BenchSurface&) = delete;
    BenchSurface& operator=(const BenchSurface&) = delete;
};
