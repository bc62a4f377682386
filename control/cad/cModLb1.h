// The outside-tool and engine-end routines of a control instance: the
// block-file clean-up, the engine's end with the removal of its work files
// and the sweep of orphaned work folders, the start-up calls of the old
// design and the common data of the outside tools. What they ask of the
// layers above goes through cModLb1Calls; the outside file tool and the old
// pointer and status calls do nothing.
#pragma once

#include "control/common/KeloParts.h"

#include "control/cad/cModLb1Calls.h"
#include "platform/runtime/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>

class cModLb1 {
public:
    explicit cModLb1(const KeloParts& parts);
    cModLb1(const cModLb1&) = delete;
    cModLb1& operator=(const cModLb1&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // Deletes the files matching the pattern (* and ?) when there is a
    // current drawing file; errors are ignored.
    void KillAllBlk(std::string_view pattern);

    // What the routines ask of the layers above; null detaches.
    void Calls(cModLb1Calls* calls) { calls_ = calls; }
    cModLb1Calls* Calls() const { return calls_; }

    // The values the common data file of the outside tools carries; the
    // engine's start fills them.
    struct ComData {
        int16_t Number = 0;
        int16_t TextRows = 0;
        int16_t ScreenMode = 0;
        rt::Variant ScreenKind;
        std::string CurrentFolder; // the remembered current folder
        int16_t StatusColour = 0;
    };
    ComData Com;
    // The path of the outside tools' swap program (nothing runs it).
    std::string SwapProgram;

    // Engine end: the record files and extended memory closed (through the
    // calls; with none attached nothing happens), the work folder's temp
    // files deleted, a temporary "@KL" work folder removed with its
    // "~OPTKELO/", then the sweep of orphaned work folders.
    void TelosExe();
    // Deletes the temp files of the work folder (errors ignored): in a
    // temporary "@KL....tmp" work folder its TMP/ folder and every file, in
    // another folder its "*.TMP" and "*.TPL" files; then in both its
    // "~*.TMP" files, and the "@*.BLK" files of the block library folder
    // when one is set. A "lock.tmp" always stays: it marks a live folder.
    void KillAllTemp();
    // Removes every "@KL....tmp" folder of the system temp folder (with its
    // TMP/ and "~OPTKELO/") whose "lock.tmp" is missing or not held: on
    // Linux an open file can be deleted, so the file lock, not the open
    // file, tells a live control's folder.
    static void DeleteAllTmpDirs();
    // Installs the extended-memory emulation.
    void ArxiExe();
    // Remembers the swap program of the tools folder, after filling the
    // remembered current folder when it is empty.
    void SetSwapProgram();
    // Copies the print settings into the plot state; the plot state comes
    // with the plot output.
    void SetPrintProperties() {}
    // Runs the outside file tool for an extension through the outside tools
    // attached (cModLb1Calls::ExecFile); its answer lands in the drawing
    // name. Without them nothing happens.
    void ExecFile(std::string_view extension)
    {
        if (calls_)
            calls_->ExecFile(extension);
    }
    void mousehide() {}
    void mouseshow() {}
    // The plot and the 3D tool, through the outside tools attached: error 0
    // and no file without them.
    void PlotExec(int16_t& ern)
    {
        ern = 0;
        if (calls_)
            calls_->PlotExec(ern);
    }
    void Exec3D(std::string& dxffl)
    {
        dxffl.clear();
        if (calls_)
            calls_->Exec3D(dxffl);
    }
    // The outside help or text tool through the outside tools attached
    // (cModLb1Calls::ExecHelp); without them eidos 0.
    void ExecHelp(int16_t Tools, int16_t& eidos, const std::string& text, const std::string& Fwhat)
    {
        if (calls_)
            calls_->ExecHelp(Tools, eidos, text, Fwhat);
        else
            eidos = 0;
    }
    // ---- The old design's mouse and key calls (control/interp) ------------------------
    // Mouse start-up: with mouse type 5000 (no mouse) the engine's pointer
    // goes to 8, 16; otherwise the driver is reset and, when present, polled
    // once (without a driver: 8, 16 and mouse type 5000).
    void Mouseins();
    // The pending key of the control (cModKelo::WinKeyStroke).
    void keystroke(std::string& key);
    // The text cell (8 x 8 pixels, from 1) of the engine's pointer.
    void mousegetxy(int16_t& column, int16_t& row);
    // Resets the driver: found := -1 when a mouse answers, else 0; nothing
    // at all with mouse type 5000.
    void mouseinstall(int16_t& found);
    // kleidi is kleidimouse: the pointer polled once (not for mouse type
    // 5000), then the pending key.
    void kleidi(std::string& key);
    void kleidimouse(std::string& key);
    // The old status line's message: there is no status line to write.
    void putmhn(std::string_view /*text*/) {}
    // Place the pointer, set its range: their only effect is clearing the
    // stored click; nothing for mouse type 5000.
    void mouseput();
    void mouserange();
    void EraseMhnSxd() {}
    // Write and read the common data file of the outside tools (file
    // number of an open file). Its file form comes with the outside tools;
    // until then Com is what they exchange and stays as it is.
    void setcomdata(int16_t /*fileNumber*/) {}
    void getcomdata(int16_t /*fileNumber*/) {}

private:
    const KeloParts& parts_;
    cModLb1Calls* calls_ = nullptr;
};
