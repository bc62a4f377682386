// The record store and the command support of an instance call each other
// through these two interfaces, both owned by the store (the lower layer):
// SxdStoreCalls is what the command support's bodies call back in the store
// (cModSxd implements it); SxdCommandCalls is what the store asks of the
// command support (cModKelo, control/commands, implements it). The store
// reaches the command support of its instance through its parts
// (KeloParts::ModKelo); an instance without one refuses with error 91.
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cAddString;

// What the record-file bodies call back in the store of their instance.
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
                                float& /*maxX*/, float& /*maxY*/, float& /*maxZ*/, float& /*baseX*/, float& /*baseY*/)
    {
        return false;
    }
};

// What the store asks of the command support of its instance: framing and
// committing records, parking and fetching pages, closing the record files,
// the record builders and the drawing file's header item. The two name
// checks need no instance.
class SxdCommandCalls {
public:
    virtual ~SxdCommandCalls() = default;

    virtual void SetObjPointsStr(std::string_view Objp) = 0;

    // Frames the builder's text by commit mode: 0 body -> length, "[",
    // body, "]"; 1 nothing (bytes := svbytes); 2 body with its "]" ->
    // length, "[", body (mode back to 0); 3 already framed (km untouched,
    // bytes := its length). Other modes change nothing.
    virtual void NearWriteSxdObject(int16_t& asisobj, std::string& Objp, int16_t arxcc, int16_t telch, std::string& km,
                                    float& bytes, uint16_t svbytes) = 0;

    // Commits tbytes bytes of framed records from the front of dwb, cut at
    // a record boundary so the rest fits the room of the current page.
    // False when a commit was refused.
    virtual bool NearWriteSxdArrayObject(SxdStoreCalls& store, uint16_t tbytes, int16_t& asisobj, float& objpoi,
                                         float kMaxBytes, uint16_t& svoffset, uint16_t& svbytes,
                                         std::span<const uint8_t> dwb, int16_t arxcc) = 0;

    // Parks the page buffer as page aard: in an extended-memory block when
    // yesxms is 1 and that works, else in the page file. False (three
    // beeps, page table as it was) when neither took the page.
    virtual bool NearSaveSxddata(float aard, std::span<uint8_t> sxdarr, const std::vector<int16_t>& sxdhndl,
                                 int16_t yesxms, std::string& sxdheader, float kMaxBytes) = 0;
    // The same for a full page the store lets go of: a new extended-memory
    // block takes the buffer itself, leaving it empty, where the above takes
    // a copy; parked anywhere else, the buffer stays as it was.
    virtual bool NearParkSxddata(float aard, std::vector<uint8_t>& sxdarr, const std::vector<int16_t>& sxdhndl,
                                 int16_t yesxms, std::string& sxdheader, float kMaxBytes) = 0;

    // Fills the page buffer with page aard from where the table says. False
    // (three beeps, buffer untouched) when the bytes could not all be read.
    virtual bool NearLoadSxddata(float aard, std::span<uint8_t> sxdarr, const std::vector<int16_t>& sxdhndl,
                                 const std::string& sxdheader, float kMaxBytes) = 0;

    // Closes and deletes the record files and work files of the drawing.
    virtual void NearCloseSxdFiles(SxdStoreCalls& store, std::vector<int16_t>& sxdhndl,
                                   std::vector<std::string>& sxdfile, float& maxHandle, int16_t yesxms, float& objpoi,
                                   std::string& sxdheader, int16_t& wasopen, int16_t& ContRedo, int16_t& ContUndo,
                                   std::string& BFKill, int16_t& LVSel, int16_t& aaChange, int16_t& MaxLayer,
                                   int16_t& LayerNo, int16_t& filelabel, int16_t& SelectAllPoi) = 0;

    virtual void NearLshow0(SxdStoreCalls& store, int16_t& wasopen, int16_t& LShow) = 0;

    // ---- Record builders ---------------------------------------------------------------
    // The transform part of a record: the closing bracket, the 8-byte id,
    // the dim3 flag byte, the transform flag byte, the packed matrix (64
    // bytes), a zero byte and the closing bracket again (77 bytes). The flag
    // becomes 0 when the matrix is (within 0.0001) the identity.
    virtual std::string sBinaryTrans(int16_t dim3, int16_t transformFlag, int16_t telch, LibMath::Matrix& matrix,
                                     std::string_view id) = 0;

    // Appends a kind-5 record body: status bytes and kind, head and handle,
    // box (start, end), centre and radii, start and end, the identity
    // transform part, the property part and "]" when properties are on.
    virtual void NearWriteSxdArc(SxdStoreCalls& store, cAddString& builder, const std::string& chrS, int16_t telch,
                                 float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc,
                                 float zc, float xr, float yr, float zr, const std::vector<std::string>& props) = 0;

    // Appends a kind-4 record body for the block file at path; the offset
    // from the block's base point to (x, y, z) goes into the matrix's
    // translation row. Returns the block file's size (0: nothing appended,
    // also for a name longer than 8 characters).
    virtual int32_t NearInsertBLOCK(SxdStoreCalls& store, cAddString& builder, const std::string& chrS, int16_t telch,
                                    const std::string& name, const std::string& path, float x, float y, float z,
                                    int16_t transformFlag, LibMath::Matrix& matrix,
                                    const std::vector<std::string>& props) = 0;

    // Pushes the range as one undo entry of kind 18 (-18 for command 517)
    // and empties it; nothing for an empty range.
    virtual void PutUndoExplodeStr(SxdStoreCalls& store, std::string& range, int32_t command) = 0;

    // ---- Drawing and block files ------------------------------------------------------
    // The header item text of a drawing file (version 2.00 when the drawing
    // keeps properties, which sets DrawVersion to 2.0; else by DrawVersion).
    // The title (UTF-8) becomes exactly 40 code-page bytes.
    virtual void SxdFileHeader(std::string& km, std::string_view sName, float fdmaxx, float fdminx, float fdmaxy,
                               float fdminy, float fdmaxz, float fdminz, float fwdmaxx, float fwdminx, float fwdmaxy,
                               float fwdminy, float fwdmaxz, float fwdminz) = 0;

    // The file-name prompt on the in-canvas input box (message 65). Until
    // the command line exists it answers nothing: boxans 0.
    virtual void GetFileDialogBox(int16_t viewcl, int16_t& boxans, int16_t kind, std::string& name) = 0;

    // label := the text between the last "[" before position - 1 and the
    // "]" at position - 1, trailing blanks removed; position (1-based) moves
    // to that "[". Otherwise the label stays empty.
    static void GiveMeLabel(std::string_view text, int32_t& position, std::string& label);

    // A name with a ":" other than as second character or any of
    // = { [ ] } ( ) * ? fails: answer := 0, with a beep when it was 1. A name
    // that passes turns an answer of 0 into 1. An empty name changes nothing.
    static void CheckFileName(std::string_view name, int16_t& answer);
};
