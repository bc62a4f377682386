#pragma once
// A control instance with the real record store and the real drawing
// walker, for the walker's tests: its own program and work folders, a
// recording surface, the view's links, a 100 x 75 zoom window and an empty
// page buffer. Open in SetUp, Close in TearDown.
#include "GuiApp.h"
#include "SurfaceEngine.h"
#include "TestInstance.h"

#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/view/ViewLinks.h"
#include "control/xml/cAnalyze.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

struct WalkerStoreLinks : ViewLinks {
    using ViewLinks::ViewLinks;
    bool ContinueUndo() override { return false; }
};

struct WalkerStore {
    QTemporaryDir program, work;
    RecordingEngine engine;
    std::unique_ptr<KeloInstance> in;
    std::unique_ptr<WalkerStoreLinks> links;
    cModSxd* s = nullptr;
    std::vector<std::string> noProps = {""};

    // The instance ready; records keep their property texts when told.
    void Open(bool properties)
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Dim().sWorkDir(work.path().toStdString());
        // A drawing of the work folder: its blocks go to the work folder's
        // block folder, not to the folder the tests run in.
        in->Dim().sKeloFile = work.path().toStdString() + "/plan.klf";
        in->Engine(&engine);
        links = std::make_unique<WalkerStoreLinks>(*in);
        s = &in->Store();
        s->horind = 1;
        s->ResetScreen();
        s->zx1 = 0, s->zy1 = 0, s->zx2 = 100, s->zy2 = 75;
        s->ZoomRange(s->zx1, s->zy1, s->zx2, s->zy2);
        s->OpenSxdFiles();
        s->ResetSxdData();
        in->Dim().Properties_On = properties;
        AnalyzeWalker::Make() = [] { return std::make_unique<cAnalyze>(); };
    }
    void Close()
    {
        AnalyzeWalker::Make() = nullptr;
        s->CloseSxdFiles(1);
        links.reset();
        in.reset();
    }
};
