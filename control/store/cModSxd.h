// The record store of a control instance: pages of 64,000 bytes holding
// entity records back to back, the current page in memory, the others
// parked in extended-memory blocks or the page file sxd1.tmp of the work
// folder; the record builder; the layer flags; the selection and explode
// range strings; the drawing extents.
//
// One object per instance (prgGlobals::oModSxd). Page positions are 1-based
// and fit 16 bits; a record address is the page (1 byte) and the position
// (2 bytes, low first). The engine of the instance answers the layer and
// last-record members of KeloEngine with the members of the same names.
#pragma once

#include "control/commands/cModKelo.h"
#include "control/common/cAddString.h"
#include "control/store/SxdLinks.h"

#include <cstdint>
#include <string>
#include <vector>

class cModSxd : public SxdStoreCalls {
public:
    static constexpr int32_t PageBytes = 64000;
    static constexpr int32_t BufferBytes = 64010; // the page and ten zero bytes

    cModSxd();
    cModSxd(const cModSxd&) = delete;
    cModSxd& operator=(const cModSxd&) = delete;

    int32_t klIndex();
    void klIndex(int32_t value) { klIndex_ = value; }
    // The engine parts outside the store; null restores the do-nothing set.
    void Links(SxdLinks* links) { links_ = links ? links : &noLinks_; }
    SxdLinks& Links() { return *links_; }

    // ---- Store state ---------------------------------------------------------------
    std::vector<uint8_t> sxdarr; // the current page (BufferBytes when set up)
    float objpoi = 0;            // next free position; 0: not initialised
    float aasxdar = 0;           // current page 1..255
    float kMaxBytes = PageBytes;
    std::string sxdheader;       // 5 bytes per page
    std::vector<int16_t> sxdhndl;
    std::vector<std::string> sxdfile;
    float maxHandle = 0;         // number of page files
    int16_t yesxms = 0;
    int16_t wasopen = 0;
    int16_t LShow = 0;
    int16_t asisobj = 0;
    int16_t CollectOn = 0;       // hand records over instead of storing them
    uint16_t svoffset = 0, svbytes = 0;
    std::vector<uint8_t> dwb;    // framed records for mode 1
    cAddString Builder;          // MaxBytes 32,000
    std::string LastRec;
    int32_t oldlastrec = 0;
    int16_t arxcc = 91, telch = 93, StartPos = 22, BLKlen = 68, nonew = 0;
    std::string chr1, chr0, chrS;
    std::string BFKill;
    int16_t aaChange = 0;
    int16_t LayerNo = 0;
    int16_t MaxLayer = 0;
    std::vector<int16_t> LayerOff, LayerLock, LayerNonPrintable;
    int16_t ContUndo = 0, ContRedo = 0, LVSel = 0, filelabel = 0, SelectAllPoi = 0;
    int16_t ExtentsOn = 0; // the traversal computes the extents
    float dminx = 0, dmaxx = 0, dminy = 0, dmaxy = 0, dminz = 0, dmaxz = 0;
    float wdminx = 0, wdmaxx = 0, wdminy = 0, wdmaxy = 0, wdminz = 0, wdmaxz = 0;
    std::string SelectStr;
    std::string ExplodeStr;

    // ---- Store ------------------------------------------------------------------------
    void ResetSxdData() override;
    void OpenSxdFiles();
    void CloseSxdFiles(int16_t fClear);
    bool DestroyKeloDrawing();
    // False when the record was refused: the store already holds 255 pages
    // and the current one is full, the record is larger than a page, or the
    // full page could not be parked. Nothing is stored then and the builder
    // is emptied.
    bool WriteSxdObject() override;
    bool WriteSxdArrayObject(uint16_t tbytes);
    bool SaveSxddata(float aard, std::vector<uint8_t>& buffer);
    bool LoadSxddata(float aard, std::vector<uint8_t>& buffer);
    std::string GetLastRecStr() const { return LastRec; }
    bool fResetOn();

    // ---- Layer flags ----------------------------------------------------------------
    void SetLayerOff(const std::vector<int16_t>& myLayerOff);
    void GetLayerOff(std::vector<int16_t>& myLayerOff);
    // Outside 0..255, and before the flags exist: 0.
    int16_t LayerOffVal(int16_t layer);

    // ---- Extents and ranges ------------------------------------------------------------
    void FindSxdMaxMinXYZ();
    void MainExplodeStr();
    bool HasSelectStr() const { return !SelectStr.empty(); }
    std::string CurrentSelectStr() const { return SelectStr; }
    int32_t LastSelectStrHandle();

    // ---- Handle queries (the traversal fills the arrays) ------------------------------
    // The traversal's collect mode stores the i-th item's handle and z order
    // at index i; its select-by-handle mode reads HandleSel.
    std::vector<int32_t> HandlesArr, ZOrderArr, HandleSel;
    int16_t SortZOrder = 0;
    int32_t GetMaxHandles();
    // handles 1..n in walk order, or by ascending z order (ties keep walk
    // order) with fzSort; returns n.
    int32_t GetAllHandles(std::vector<int32_t>& handles, int16_t iType, bool fzSort);
    // myHandle 1..n; True when the walk selected something.
    bool MakeHandleSelectStr(const std::vector<int32_t>& myHandle);

    // ---- Calls from the command support -----------------------------------------------
    void ClearUndo() override;
    void EraseRedoStr() override { links_->EraseRedoStr(); }
    void KillBlockFiles(std::string_view name) override { links_->KillBlockFiles(name); }
    void sxdputmhn(std::string_view text) override { links_->sxdputmhn(text); }
    void CloseSxdFonts() override { links_->CloseSxdFonts(); }
    void RenBBLFiles() override;

    // ---- Drawing file ---------------------------------------------------------------------
    std::string sTitle;             // the drawing's title (UTF-8, without trailing blanks)
    int16_t KeysLoaded = 0;         // a \KEYS or \METARECORDS payload was loaded
    int16_t ExtraDataLoaded = 0;    // an \EXTRADATA payload was loaded
    std::string savefile;           // the file a save writes, while it runs
    int16_t BlockOn = 0;            // block write mode of the save
    std::vector<int32_t> HandleCount;              // handles of the saved items (from 1)
    std::vector<std::string> lExistXpolylineIDs;   // keys of the extended polylines in use
    // Saves the drawing to the named file (full path by GiveMeFile). ok is 0
    // for an empty name, else 1. The file is written beside the target and
    // renamed into place: False (old file and IsChanged kept) when a write,
    // a payload or the header item failed.
    bool SAVEsxdFile(const std::string& sxdfl, int16_t& ok);
    // The whole file as bytes: header item, sections, the live records in
    // runs. Also fills HandleCount and lExistXpolylineIDs.
    bool DrawingFileBytes(std::string& out);
    // Loads the named drawing file into the open, empty store. A missing file
    // is a new drawing (True). A bad or cut file: False and a message naming
    // it; whole records before the fault stay, nothing is written.
    bool LOADsxdFile(const std::string& sxdfl);

private:
    // Runs of consecutive live records of every page, and the handles and
    // extended-polyline keys of those records.
    bool WriteRecordRuns(std::string& out);
    bool LoadHeaderItem(std::string_view item, bool& stop);
    cModKelo* Kelo();
    void EnsureLayerFlags();

    int32_t klIndex_ = 0;
    SxdLinks noLinks_;
    SxdLinks* links_ = &noLinks_;
    cModKelo ownKelo_; // used when the instance registered none
};
