#pragma once
// A started control with its real interpreter (recorded), store and walk,
// a block library folder of its own, lines laid and selected, and the
// helpers the file and block command tests share.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct FilesControl {
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    cModKelo& kelo = c.In().Commands();
    QTemporaryDir lib;
    std::string libDir = lib.path().toStdString() + "/";
    int beeps = 0;

    FilesControl()
    {
        c.Steps();
        sxd.LayerLock.assign(256, 0);
        sxd.LayerOff.assign(256, 0);
        c.Dim().sLibDir(libDir);
        LibGen::SetBeepHandler([this] { ++beeps; });
    }
    ~FilesControl() { LibGen::SetBeepHandler(nullptr); }

    // A line from (x1, y1) to (x2, y2), selected unless told; its handle.
    int32_t Line(float x1, float y1, float x2, float y2, bool select = true)
    {
        const int32_t h = sxd.Direct_SxdLine(x1, y1, 0, x2, y2, 0, 3, 1, 0, 0, {}, false);
        EXPECT_GT(h, 0);
        if (select)
            Select(sxd.GetLastRecStr());
        return h;
    }
    // The record at the address added to the selection.
    void Select(const std::string& at)
    {
        const size_t pos = static_cast<uint8_t>(at[1]) | static_cast<uint8_t>(at[2]) << 8;
        sxd.SelectStr += at;
        sxd.sxdarr[pos + 4] = 1;
        a.SelRecs = static_cast<int16_t>(sxd.SelectStr.size() / 3);
    }
    // The handles of the records the drawing holds.
    std::vector<int32_t> Records()
    {
        std::vector<int32_t> h;
        sxd.GetAllHandles(h, 0, false);
        return std::vector<int32_t>(h.begin() + 1, h.end());
    }
    // One step with the actions queued.
    void Run(std::initializer_list<int16_t> actions)
    {
        a.energbuf = Queue(actions);
        c.Step();
    }
    // The point step with the point.
    void Point(float x, float y)
    {
        a.NewX = x;
        a.NewY = y;
        c.Steps().PointStep();
    }
    std::string Klf() { return c.Dim().sKLFDir(); }
    // The last undo entry, taken off the ring.
    std::string LastUndo()
    {
        std::string entry;
        int16_t op = 2;
        c.In().Store1().UndoBuffer(op, entry);
        return entry;
    }
};

inline std::string FilesRead(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void FilesWrite(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
