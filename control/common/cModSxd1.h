// The record store's helper class of a control instance: the reset values
// of the store, record copies, range strings, the selection step of a page,
// the undo ring and the page swap. MakeExplodeStr needs nothing of an
// instance; the other members are defined with the record store
// (control/store) and reach their siblings through the instance registry.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cModSxd1 {
public:
    cModSxd1();
    cModSxd1(const cModSxd1&) = delete;
    cModSxd1& operator=(const cModSxd1&) = delete;

    int32_t klIndex();
    void klIndex(int32_t value) { klIndex_ = value; }

    // A record range: the first and the latest record address (3 characters
    // each). An empty range becomes the address twice; otherwise characters
    // 4 to 6 become the address.
    static void MakeExplodeStr(std::string& range, std::string_view address);

    // ---- Store reset and records ---------------------------------------------------
    void NearResetSxdData(int16_t& LayerNo, std::string& sxdheader, float& objpoi, float& aasxdar, int16_t& nonew,
                          int16_t& arxcc, int16_t& telch, std::string& BFKill, int16_t& BLKlen, int16_t& StartPos,
                          int16_t& aaChange, std::string& chr1, std::string& chr0, std::string& chrS,
                          int32_t& oldlastrec);
    // Status bytes 4-7 := 1, 1, 0, 1; the Single at StartPos + 3 := -10,000,000.
    void ReenableRec(int16_t StartPos, std::string& ObjWrite);
    // LeObj bytes from the 1-based position (cut at the buffer's end).
    static void ObjectRecord(std::span<const uint8_t> bdwb, int32_t arxiobj, int32_t LeObj, std::string& ObjRec);

    // ---- Ranges and selection -------------------------------------------------------
    static void FindRangeSel(std::string_view range, int16_t& RangeI1, float& RangeR1, int16_t& RangeI2,
                             float& RangeR2);
    static void FindBasicStartEndContSelect(int16_t nowi, int32_t& ap1, int32_t& ap1end, int16_t RangeI1,
                                            float RangeR1, int16_t RangeI2, float RangeR2);
    // Adds the selected records of page nowi to the selection string, or
    // removes them: at most maxselect items (message 15 past it), at most
    // bufmax bytes (three beeps when a piece is refused).
    void MakeSelectString(int32_t scnrt, int16_t llnff, std::string& SelectStr, int16_t selecton, int16_t clippos,
                          int16_t selpos, int16_t nowi, int16_t seladd, int32_t& bncnrt, int32_t maxselect,
                          int32_t& selectcnt, int32_t bufmin, int32_t bufmax);

    // ---- Undo ring -----------------------------------------------------------------------
    // operation 1 push, 2 pop, 3 clear, 4 peek (the entry number comes back
    // in operation). Entries live in the keyed stream KLO.tmp of the work
    // folder; at most 3,000, the oldest dropped.
    void UndoBuffer(int16_t& operation, std::string& entry);
    void ClearUndo();
    int32_t UndoTop = 0;
    int32_t UndoActive = 0;
    int32_t UndoOldest = 0;
    int32_t UndoLimit = 0;
    int32_t UndoNextSlot = 0;

    // ---- Small routines -----------------------------------------------------------------
    // Parks the buffer as page current and loads page wanted into it; equal
    // numbers do nothing. False when either move failed (the buffer then
    // still holds page current).
    bool SwapSxdPages(std::vector<uint8_t>& buffer, float current, float wanted);
    static void Let4Integer(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t value);

    // ---- Drawing-file names ------------------------------------------------------------
    // savefile := the full path of the drawing file with ".KLO"; unchanged
    // for an empty name. A bare name lands in the data folder.
    void GiveMeFile(std::string_view sxdfl, std::string& savefile);

    // ---- Block files and folders ----------------------------------------------------------
    // The block folder (created when missing); empty without a current drawing.
    void BlockDir(std::string& DirBlock);
    std::string sBlockDir(std::string_view fileName);
    void MakeBlockDirectory();
    void DeleteAllInKLFDir();
    // 1 selects the library folder for GiveMeBlock, anything else the block folder.
    void SetBlockLib(int16_t BlLib) { blockLib_ = BlLib; }
    // The block file path of a block name; empty for an empty name and for
    // a name that is no plain file name ("/", "\", ":", control bytes, "."
    // or "..").
    void GiveMeBlock(std::string_view fl, std::string& Bfl);
    // Keeps the block files named in the block list "~block.tmp", deletes
    // the others, updates the \BLOCKS entries, deletes the list.
    void KillNoKlBlkFiles();
    void RenBBLFiles();

    // ---- Switching, save-as and command support ---------------------------------------------
    // Switches the store to the requested drawing (the control's drawing
    // name); nowfile becomes its name. A changed drawing is saved first
    // with SaveOnExit on, and after a Yes to the question with it off.
    void SwapSxdDrawFiles(std::string& nowfile, const std::string& requested);
    void CheckNowFile(std::string& oldnowfile, const std::string& nowfile, int16_t& MustSave, int16_t& MustReSet);
    // Save As (command 121): the request of the control's SaveAs method,
    // else the in-canvas prompt; a bare name only.
    void SaveAsFile(int16_t viewcl, int16_t& boxans, std::string& nowfile);
    void FilerFile(int16_t& boxans, std::string& blockname, std::string_view ext);
    void PutNowUndoString(int16_t ukind, std::string_view Sel);
    void UnableComMsg(int16_t& delcmnd);
    static void ComSwapNewFile(int16_t& drawchange, int16_t& menuchange, int16_t& Scrollchange);
    void OpenSxdPolyline(int16_t& polyLnOn, int16_t& lineon, int16_t& firstsec, float aasxdar, float objpoi,
                         std::vector<uint8_t>& sxdarr, float& BAKaasxdar, float& BAKobjpoi);

private:
    int16_t blockLib_ = 0;
    void UndoDeactivate();
    bool UndoStore(const std::string& entry);
    std::string UndoFile();

    int32_t klIndex_ = 0;
    std::string chrS_;
};
