// The outside-tool and engine-end routines of a control instance: the
// block-file clean-up, the engine's end with the removal of its work files
// and the sweep of orphaned work folders, the start-up calls of the old
// design and the common data of the outside tools. What they ask of the
// layers above goes through cModLb1Calls; the outside file tool and the old
// pointer and status calls do nothing.
#pragma once

#include "control/common/KeloParts.h"

#include "control/cad/ExchangeFile.h"
#include "control/cad/cModLb1Calls.h"
#include "control/common/cZoom.h"
#include "platform/runtime/Variant.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
        int16_t CursorValue = 0;   // only a tool's answer changes it
        int16_t CommandColumn = 0; // the command line's cursor column
    };
    ComData Com;
    // The path of the outside tools' swap program (nothing runs it).
    std::string SwapProgram;

    // Engine end: the record files and extended memory closed (through the
    // calls; with none attached nothing happens), the work folder's temp
    // files deleted, a temporary "@KL" work folder removed with its
    // "~OPTKELO/", then the sweep of orphaned work folders.
    void TelosExe();
    // Deletes the temp files of the work folder (errors ignored), the plot
    // record file closed first (through the calls): in a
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
    // Clears the drawing of the instance: record files closed and the store
    // reset, handles from the start, the redraw cache emptied, the grip
    // regions gone (region selection on), every memory block released, the
    // fast caches emptied, the temporary files deleted (control/view).
    void ClearAllData();
    // Installs the extended-memory emulation.
    void ArxiExe();
    // Remembers the swap program of the tools folder, after filling the
    // remembered current folder when it is empty.
    void SetSwapProgram();
    // ---- The plot state and the plot labels (cModLb1_plot.cpp) ---------------------------
    // What the plot tool gets in plot.dat; SetPrintProperties fills it from
    // the settings store.
    struct PlotState {
        float PrintUnit = 0;     // millimetres per drawing unit
        int16_t Landscape = 0;   // 1 landscape, 0 portrait
        float FirstConstant = 0;
        float OutputKind = 0;    // 0 print, 2 PLT, 3 PIC, 4 BMP, 5 PCX, 6 APL, 7 the setup box's
        float SecondConstant = 0;
        float MmPerInch = 0;
        float FactorX = 0, FactorY = 0;
        float DotsPerInch = 0;
        float PaperWidth = 0, PaperHeight = 0;
        int16_t PlotAll = 0;
        int16_t ThirdConstant = 0;
        float Baud = 0;          // the serial line: baud, parity, data and stop bits
        std::string Parity;
        int16_t DataBits = 0;
        float StopBits = 0;
        float PlotterUnit = 0;   // millimetres per plotter step
        int16_t PenCount = 0;
        std::array<int16_t, 8> Pens{}; // the pen of colours 0 .. 7
        int16_t SecondPenCount = 0;
        float PaperMargin = 0;
        int16_t IconValue = 0;
        float WindowX1 = 0, WindowY1 = 0, WindowX2 = 0, WindowY2 = 0;
        int32_t LabelCount = 0;
        // The label lines: line i at i - 1; size() is the room made.
        std::vector<std::string> Labels;
    };
    PlotState Plot;
    // Maps the plot window onto the plotter's step grid.
    cZoom ZoomMapper;
    // Fills the plot state from the settings store (print unit, landscape,
    // factors, paper, plot-all, plotter unit, margin) and its constants.
    void SetPrintProperties();
    void GetPlotAllStatus(int16_t& flag) { flag = Plot.PlotAll; }
    void SetPlotAllStatus(int16_t flag) { Plot.PlotAll = flag; }
    // Starts the label lines of a plot window: plotter unit 0 becomes
    // 0.025, no labels, room for 2,000 lines, the mapper set for the step
    // grid (left as it was when the grid would be 0 or not finite).
    void PLTTextInit(float x1, float y1, float x2, float y2);
    void PLTTextErase();
    // Appends the four label lines of one text (position, direction, size,
    // the text), growing the room by 2,000 lines when it is full.
    void SetPLTText(const std::string& text, float x, float y, float width, float height, float angle,
                    int16_t colour);
    // The folder of the plotter batch file poli.bat: "/" & folder & "/", or
    // empty; nothing calls them.
    void FindPoliDir(std::string& folder);
    static void SearchExistPoli(std::string& drive, std::string& folder);
    // The output check of the plot and file outputs (cModLb1Calls): answer
    // 0 stops the command; without the calls nothing goes on.
    void CheckOverPltFiles(std::string& resultFile, int16_t& answer, int16_t command, int16_t noCheck)
    {
        if (calls_)
            calls_->CheckOverPltFiles(resultFile, answer, command, noCheck);
        else
            answer = 0;
    }
    // Runs the outside file tool for an extension (cModLb1Calls::ExecFile);
    // its answer lands in the drawing name. Nothing without the calls.
    void ExecFile(std::string_view extension)
    {
        if (calls_)
            calls_->ExecFile(extension);
    }
    void mousehide() {}
    void mouseshow() {}
    // The plot and the 3D tool, through the outside tools attached: error
    // -1 and no file without them.
    void PlotExec(int16_t& ern)
    {
        ern = -1;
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
    // ---- The common data file of the outside tools (cModLb1_com.cpp) ----------------------
    // Writes its 12 CR LF lines into a file opened by PrgRest::OpenForOutput:
    // the drawing file, the options folder, the current folder (texts in the
    // instance's code page), the command-line row, the screen mode, 0, the
    // screen type, the cursor value, the command-line column, the pointer x
    // and y (number lines, " 25 "), the mouse type (" 3").
    void setcomdata(int16_t fileNumber);
    // Reads the 12 values back from a tool's answer (the sixth is dropped).
    // A missing value or a number that is none stops the read with the
    // runtime's error (62, 13, 6); the values read before it stay applied.
    void getcomdata(ExchangeFile::Reader& in);
    // Creates the file anew on a free file number and writes the common
    // data into it; the file stays open for the caller's own lines (number
    // 0 when it could not be made).
    void KoinoComFile(const std::string& path, int16_t& fileNumber);
    // The pointer saved by BeforeExec, given back by AfterExec.
    int16_t SavedMouseX = 0, SavedMouseY = 0;
    // 1 once the outside file tool left no answer: the file choice goes to
    // the control's own prompt from then on.
    int16_t FileToolFlag = 0;
    // The setup box (dialog 1 setup, 2 insertion, 3 output, others none),
    // the program start of EXEC and the outside editor, the text and icon
    // conversion and the text file of a text item, through the calls
    // attached (cModLb1Calls); without them nothing runs.
    void ExecBox(int16_t dialog)
    {
        if (calls_)
            calls_->ExecBox(dialog);
    }
    void ExecSxdProg(int16_t fromFile, int16_t kind, std::string& drive, std::string& folder, std::string& program,
                     std::string& arguments, int16_t& notRun)
    {
        notRun = 1;
        if (calls_)
            calls_->ExecSxdProg(fromFile, kind, drive, folder, program, arguments, notRun);
    }
    void ConvertText(const std::string& text, std::string& resultFile, int16_t colour, int16_t icon)
    {
        resultFile.clear();
        if (calls_)
            calls_->ConvertText(text, resultFile, colour, icon);
    }
    void NearGiveMeTextAsciiFile(int16_t command, const std::string& text, std::string& textFile,
                                 const std::string& selection)
    {
        textFile.clear();
        if (calls_)
            calls_->NearGiveMeTextAsciiFile(command, text, textFile, selection);
    }

private:
    const KeloParts& parts_;
    cModLb1Calls* calls_ = nullptr;
    bool mapperReady_ = false; // the step grid of the last PLTTextInit was usable
};
