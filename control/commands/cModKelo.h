// The command-support class of a control instance: here the bodies behind
// the record store's commit and paging members (framing a record, placing
// a block of records, parking and fetching pages, closing the record
// files), the record-mark reset and the points-only hand-over.
//
// One object per instance (prgGlobals::oModKelo). The store's state comes
// in by reference; what these bodies ask back of the store goes through
// SxdStoreCalls, which the store of the instance implements.
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the record-file bodies call back in the store of their instance.
class cAddString;

class SxdStoreCalls {
public:
    virtual ~SxdStoreCalls() = default;
    virtual void ResetSxdData() = 0;
    // Commits the builder (or the transfer-buffer piece in mode 1); False
    // when the record was refused.
    virtual bool WriteSxdObject() = 0;
    virtual void ClearUndo() = 0;
    virtual void EraseRedoStr() = 0;
    virtual void KillBlockFiles(std::string_view name) = 0;
    virtual void sxdputmhn(std::string_view text) = 0;
    virtual void CloseSxdFonts() = 0;
    virtual void RenBBLFiles() = 0;
    // What the record builders ask of the store; a store without them
    // writes no head, no property part and no undo entry.
    // Head bytes 9-21 of a new record (pen, elevation, height, plane
    // flag) and a new handle.
    virtual void AddInObjColorAndLayer(cAddString& /*builder*/) {}
    virtual void AddRecordProperties(cAddString& /*builder*/, const std::vector<std::string>& /*props*/) {}
    virtual bool PropertiesOn() { return false; }
    virtual void PutNowUndoString(int16_t /*kind*/, const std::string& /*data*/) {}
    virtual bool GetBlocksRange(const std::string& /*path*/, float& /*minX*/, float& /*minY*/, float& /*minZ*/,
                                float& /*maxX*/, float& /*maxY*/, float& /*maxZ*/, float& /*baseX*/,
                                float& /*baseY*/)
    {
        return false;
    }
};

class cModKelo {
public:
    cModKelo();
    cModKelo(const cModKelo&) = delete;
    cModKelo& operator=(const cModKelo&) = delete;

    int32_t klIndex();
    void klIndex(int32_t value) { klIndex_ = value; }

    // The body of the record last captured in points-only mode.
    std::string sObjPoints;
    void SetObjPointsStr(std::string_view Objp) { sObjPoints = Objp; }

    // Frames the builder's text by commit mode: 0 body -> length, "[",
    // body, "]"; 1 nothing (bytes := svbytes); 2 body with its "]" ->
    // length, "[", body (mode back to 0); 3 already framed (km untouched,
    // bytes := its length). Other modes change nothing.
    void NearWriteSxdObject(int16_t& asisobj, std::string& Objp, int16_t arxcc, int16_t telch, std::string& km,
                            float& bytes, uint16_t svbytes);
    // Commits tbytes bytes of framed records from the front of dwb, cut at
    // a record boundary so the rest fits the room of the current page.
    // False when a commit was refused.
    bool NearWriteSxdArrayObject(SxdStoreCalls& store, uint16_t tbytes, int16_t& asisobj, float& objpoi,
                                 float kMaxBytes, uint16_t& svoffset, uint16_t& svbytes,
                                 std::span<const uint8_t> dwb, int16_t arxcc);
    // Parks the page buffer as page aard: in an extended-memory block when
    // yesxms is 1 and that works, else in the page file. False (three
    // beeps, page table as it was) when neither took the page.
    bool NearSaveSxddata(float aard, std::span<uint8_t> sxdarr, const std::vector<int16_t>& sxdhndl,
                         int16_t yesxms, std::string& sxdheader, float kMaxBytes);
    // Fills the page buffer with page aard from where the table says. False
    // (three beeps, buffer untouched) when the bytes could not all be read.
    bool NearLoadSxddata(float aard, std::span<uint8_t> sxdarr, const std::vector<int16_t>& sxdhndl,
                         const std::string& sxdheader, float kMaxBytes);
    // Closes and deletes the record files and work files of the drawing.
    void NearCloseSxdFiles(SxdStoreCalls& store, std::vector<int16_t>& sxdhndl, std::vector<std::string>& sxdfile,
                           float& maxHandle, int16_t yesxms, float& objpoi, std::string& sxdheader, int16_t& wasopen,
                           int16_t& ContRedo, int16_t& ContUndo, std::string& BFKill, int16_t& LVSel,
                           int16_t& aaChange, int16_t& MaxLayer, int16_t& LayerNo, int16_t& filelabel,
                           int16_t& SelectAllPoi);
    void NearLshow0(SxdStoreCalls& store, int16_t& wasopen, int16_t& LShow);
    // The marks of every record of the page: new and selected 0, zoom 1,
    // clip mark "[". Positions count from the "[".
    static void ResetDrawPositions(std::span<uint8_t> page, int16_t newpos, int16_t selpos, int16_t zompos,
                                   int16_t clippos, int16_t arxcc, int16_t& inonew, int16_t& drawtrans);

    // ---- Record builders ---------------------------------------------------------------
    // The transform part of a record: the closing bracket, the 8-byte id,
    // the dim3 flag byte, the transform flag byte, the packed matrix (64
    // bytes), a zero byte and the closing bracket again (77 bytes). The flag
    // becomes 0 when the matrix is (within 0.0001) the identity.
    std::string sBinaryTrans(int16_t dim3, int16_t transformFlag, int16_t telch, LibMath::Matrix& matrix,
                             std::string_view id);
    // Appends a kind-5 record body: status bytes and kind, head and handle,
    // box (start, end), centre and radii, start and end, the identity
    // transform part, the property part and "]" when properties are on.
    void NearWriteSxdArc(SxdStoreCalls& store, cAddString& builder, const std::string& chrS, int16_t telch,
                         float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc, float zc,
                         float xr, float yr, float zr, const std::vector<std::string>& props);
    // Appends a kind-4 record body for the block file at path; the offset
    // from the block's base point to (x, y, z) goes into the matrix's
    // translation row. Returns the block file's size (0: nothing appended).
    int32_t NearInsertBLOCK(SxdStoreCalls& store, cAddString& builder, const std::string& chrS, int16_t telch,
                            const std::string& name, const std::string& path, float x, float y, float z,
                            int16_t transformFlag, LibMath::Matrix& matrix, const std::vector<std::string>& props);
    // Pushes the range as one undo entry of kind 18 (-18 for command 517)
    // and empties it; nothing for an empty range.
    void PutUndoExplodeStr(SxdStoreCalls& store, std::string& range, int32_t command);

    // ---- Drawing and block files ------------------------------------------------------
    // The header item text of a drawing file (version 2.00 when the drawing
    // keeps properties, which sets DrawVersion to 2.0; else by DrawVersion).
    // The title (UTF-8) becomes exactly 40 code-page bytes.
    void SxdFileHeader(std::string& km, std::string_view sName, float fdmaxx, float fdminx, float fdmaxy,
                       float fdminy, float fdmaxz, float fdminz, float fwdmaxx, float fwdminx, float fwdmaxy,
                       float fwdminy, float fwdmaxz, float fwdminz);
    // label := the text between the last "[" before position - 1 and the
    // "]" at position - 1, trailing blanks removed; position (1-based) moves
    // to that "[". Otherwise the label stays empty.
    static void GiveMeLabel(std::string_view text, int32_t& position, std::string& label);
    // A name with a ":" other than as second character or any of
    // = { [ ] } ( ) * ? fails: answer := 0, with a beep when it was 1. A name
    // that passes turns an answer of 0 into 1. An empty name changes nothing.
    static void CheckFileName(std::string_view name, int16_t& answer);
    // Rewrites in place the 40-byte title before the first "]" + byte 0 of
    // the file's first 12,000 bytes. False when there is none.
    bool SetFileLabel(std::string_view file, std::string_view label);
    // Copies the drawing file; with convert the section block goes (from the
    // "\STARTHEADER" item to the end of the "\ENDHEADER" item). The copy is
    // written beside the target and renamed into place.
    bool CopyAndConvertToBlockFile(std::string_view drawingFile, std::string_view blockFile, bool convert);
    // size := the byte length of the block's \BLOCKS entry when there is
    // one; else the block is copied from the library folder when missing
    // and size is its file length (0 when still missing).
    void BlockLibExist(std::string_view blockFile, int32_t& size);
    // End of the first display of a drawing: closes the block list file
    // and, when the list was on, keeps only the block files it names; the
    // list is off afterwards.
    void NearLshowRefrTxtArc(int16_t& LShow, int16_t& blockListFile);
    // The file-name prompt on the in-canvas input box (message 65). Until
    // the command line exists it answers nothing: boxans 0.
    void GetFileDialogBox(int16_t viewcl, int16_t& boxans, int16_t kind, std::string& name);

private:
    int32_t klIndex_ = 0;
};
