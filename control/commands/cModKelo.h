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
#include "control/store/SxdCommandCalls.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The members marked override are what the store calls; SxdCommandCalls
// (control/store) describes them.
class cModKelo : public SxdCommandCalls {
public:
    cModKelo();
    ~cModKelo() override;
    cModKelo(const cModKelo&) = delete;
    cModKelo& operator=(const cModKelo&) = delete;

    int32_t klIndex();
    void klIndex(int32_t value) { klIndex_ = value; }

    // Takes the pending command of the instance's drawing API layer: when
    // its Command is not 0, copies it into energty and writes 0 back;
    // otherwise energty is left as it was. Defined with the API layer.
    void GetActionID(int16_t& energty);

    // ---- The view's screen layout and drawing mode -----------------------------------
    // The view box from the drawing surface's size, the text box an eighth
    // of it, horind 1 when 0, the box's size in aspect-corrected pixels and
    // the screen point of the window's base corner (top or bottom edge).
    void CalcSxdScreen(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2, float& horind, int32_t& xminv,
                       int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv, int32_t& scrwx, int32_t& scrwy,
                       int32_t& minscrx, int32_t& minscry);
    // 1: the crosshair is on and the surface draws not-xor (10); 0: off and
    // copy pen (13); any other value does nothing.
    void OverwriteDrawMode(int16_t mode);

    // ---- Engine queries --------------------------------------------------------------
    // Clears the redo stack: the run-time state's redo string, the work
    // folder's "~Redo.tmp", RedoPush and redostr.
    void KillRedoStr(std::string& redostr, int16_t& RedoPush);
    // For command 104, 105, 106, 107 or 134 whose flag (in that order) is 1,
    // the second-to-last byte of the caption becomes the check mark 251.
    static void NearEnableOnoma(int16_t plhct, std::string& onoma, int16_t FastTextOn, int16_t OrthoOn,
                                int16_t GridOn, int16_t SnapOn, int16_t PlaneOn);

    // The body of the record last captured in points-only mode.
    std::string sObjPoints;
    void SetObjPointsStr(std::string_view Objp) override { sObjPoints = Objp; }

    void NearWriteSxdObject(int16_t& asisobj, std::string& Objp, int16_t arxcc, int16_t telch, std::string& km,
                            float& bytes, uint16_t svbytes) override;
    bool NearWriteSxdArrayObject(SxdStoreCalls& store, uint16_t tbytes, int16_t& asisobj, float& objpoi,
                                 float kMaxBytes, uint16_t& svoffset, uint16_t& svbytes,
                                 std::span<const uint8_t> dwb, int16_t arxcc) override;
    bool NearSaveSxddata(float aard, std::span<uint8_t> sxdarr, const std::vector<int16_t>& sxdhndl,
                         int16_t yesxms, std::string& sxdheader, float kMaxBytes) override;
    bool NearParkSxddata(float aard, std::vector<uint8_t>& sxdarr, const std::vector<int16_t>& sxdhndl,
                         int16_t yesxms, std::string& sxdheader, float kMaxBytes) override;
    bool NearLoadSxddata(float aard, std::span<uint8_t> sxdarr, const std::vector<int16_t>& sxdhndl,
                         const std::string& sxdheader, float kMaxBytes) override;
    void NearCloseSxdFiles(SxdStoreCalls& store, std::vector<int16_t>& sxdhndl, std::vector<std::string>& sxdfile,
                           float& maxHandle, int16_t yesxms, float& objpoi, std::string& sxdheader, int16_t& wasopen,
                           int16_t& ContRedo, int16_t& ContUndo, std::string& BFKill, int16_t& LVSel,
                           int16_t& aaChange, int16_t& MaxLayer, int16_t& LayerNo, int16_t& filelabel,
                           int16_t& SelectAllPoi) override;
    void NearLshow0(SxdStoreCalls& store, int16_t& wasopen, int16_t& LShow) override;
    // The marks of every record of the page: new and selected 0, zoom 1,
    // clip mark "[". Positions count from the "[".
    static void ResetDrawPositions(std::span<uint8_t> page, int16_t newpos, int16_t selpos, int16_t zompos,
                                   int16_t clippos, int16_t arxcc, int16_t& inonew, int16_t& drawtrans);

    // ---- Record builders ---------------------------------------------------------------
    std::string sBinaryTrans(int16_t dim3, int16_t transformFlag, int16_t telch, LibMath::Matrix& matrix,
                             std::string_view id) override;
    void NearWriteSxdArc(SxdStoreCalls& store, cAddString& builder, const std::string& chrS, int16_t telch,
                         float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc, float zc,
                         float xr, float yr, float zr, const std::vector<std::string>& props) override;
    int32_t NearInsertBLOCK(SxdStoreCalls& store, cAddString& builder, const std::string& chrS, int16_t telch,
                            const std::string& name, const std::string& path, float x, float y, float z,
                            int16_t transformFlag, LibMath::Matrix& matrix, const std::vector<std::string>& props) override;
    void PutUndoExplodeStr(SxdStoreCalls& store, std::string& range, int32_t command) override;

    // ---- Drawing and block files ------------------------------------------------------
    void SxdFileHeader(std::string& km, std::string_view sName, float fdmaxx, float fdminx, float fdmaxy,
                       float fdminy, float fdmaxz, float fdminz, float fwdmaxx, float fwdminx, float fwdmaxy,
                       float fwdminy, float fwdmaxz, float fwdminz) override;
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
    // and, when the list was on (LShow 1 or more), keeps only the block
    // files it names; the list is off afterwards.
    void NearLshowRefrTxtArc(int16_t& LShow, int16_t& blockListFile);
    void GetFileDialogBox(int16_t viewcl, int16_t& boxans, int16_t kind, std::string& name) override;

    // ---- The record walk's helpers (control/view) -------------------------------------
    // The form of the selection: 0 a list of addresses, 1 a range of two
    // addresses (RangeSel 1), 2 the select-all marker and a range (then
    // mselect -1 while SelectAll is 1); the range of forms 1 and 2.
    static void NearSel1(int16_t& AllSel, std::string_view SelectStr, int16_t& llnff, int16_t RangeSel,
                         int16_t& RangeI1, float& RangeR1, int16_t& RangeI2, float& RangeR2, int16_t SelectAll,
                         int16_t& mselect, std::string_view AllSp);
    // Start values of a walk; with refrxyz 3 SelectStr takes the second pass.
    static void NearDiafora1(float& bufmin, float& bufmax, float& ze, int16_t& otiinsel, int16_t& nowzoom,
                             int16_t& slemaz, int32_t& maxselect, int16_t& matrch, int16_t Nearmatrch,
                             int16_t refrxyz, std::string& SelectStr, const std::string& secondPass);
    // A flat zoom window becomes the drawing area; the zoom range runs on it.
    void NearZoomRefresh(float& zx1, float& zy1, float& zx2, float& zy2, float wdminx, float wdminy, float wdmaxx,
                         float wdmaxy, int16_t& refreshz, int16_t& blockRefresh, int16_t ZoomBox, float& prevX2,
                         float& prevY2);
    // Elevation and height (head bytes 10 to 17 from the record base, MBF
    // while the instance's MBF switch is on) and the plane flag (byte 18).
    // rt::Error 9 when the head lies outside the page.
    void Zet3d(std::span<const uint8_t> page, uint16_t recBase, int16_t startPos, int16_t pointBytes, int16_t one,
               float zstathm[2], int16_t& plane);
    static void NearEraseStrings1(std::string& RestBlock, std::string& TextStr, std::string& polyStr,
                                  std::string& ExplodeStr);
    // Row counter of the styled polyline; row 1 keeps colour, width and
    // style and restarts the list.
    void PushPolyLineVertices(int16_t counter, float x1, float y1, float z1, float x2, float y2, float z2,
                              int16_t colour, int16_t width, int16_t style);
    // Draws the collected polyline and empties the list (see the .cpp).
    void ShowPolylineByStyle(int16_t backgroundColour);
    int32_t PolyRowCount() const { return polyCount_; }
    // The pick, window and clip walks: every visible record in the view,
    // the scan narrowed to the records whose window byte is 1.
    static void NearFndStr(std::string& Pattern, int16_t& nowzoom);

    // ---- Extents and intersection snap of the walk (control/view) ------------------------
    // first 0: the six extents become the first point and first 1; then
    // they are widened with both end points.
    static void CaseLineMinMaxXYZ(int16_t& first, float& minX, float& maxX, float& minY, float& maxY, float& minZ,
                                  float& maxZ, float x1, float y1, float z1, float x2, float y2, float z2);
    // The newest candidate (CandCount; its outline's segments when it has
    // one: 8-byte vertices, two reals each) against every earlier one (or
    // the segments of its outline), earliest first: the first point where
    // two of their segments meet inside the box gives result 2, the point
    // and other, the number of the earlier candidate; else result 0.
    // Arrays from index 1; candidates the arrays do not hold are skipped.
    void InterSectionNear(const std::vector<float>& x1, const std::vector<float>& y1, const std::vector<float>& x2,
                          const std::vector<float>& y2, const std::vector<std::string>& outline, int16_t CandCount,
                          float vertexCount, float& x, float& y, int16_t& result, int16_t& other, float bx1,
                          float bx2, float by1, float by2);

    // ---- The save mode of the walk (control/view) ----------------------------------------
    // The save's two search patterns: a drawing writes visible records
    // ("[", 1) and leaves erased ones ("[", 0); a block defined from a list
    // of addresses writes from "[" and leaves the records marked 1; one
    // from a range (AllSel non-zero) writes from (1, 0) and leaves at "[".
    static void NearBLockOnlyselect(int16_t BlockOn, int16_t AllSel, std::string& findok, std::string& finddel);
    // The end of a page's data (1-based, one past it): objpoi (1 when 0)
    // for the last page, else one past the last byte of the last record in
    // the first MaxBytes bytes of the page, 1 when it has none.
    static void NearSvSxd(int16_t page, float lastPage, int32_t& position, float objpoi, int16_t one,
                          int32_t MaxBytes, std::span<const uint8_t> pageBytes);

    // ---- Outlines of the painters -----------------------------------------------------
    // Collects the vertices of an outline side by side: the first side gives
    // both ends (four packed reals), a side that starts or ends exactly on
    // one of the last two points stored adds its other end. A side that
    // meets neither within 0.0001 abandons the collection: MakeVertOn 2,
    // message 29, the string emptied. Nothing while MakeVertOn is 2.
    void AddInVertexSel(int16_t& MakeVertOn, std::string& vertices, int16_t VRec, float x1, float y1, float x2,
                        float y2);
    // The box of four corners: kind 0 draws it closed, kind 2 draws it and
    // writes it as a closed polyline record (undo kind 3), kind 1 appends
    // its four sides to the record being built; other kinds do nothing.
    void ShowSaveParallilogrammo(int16_t ekind, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                 float y4, int16_t atr, const std::vector<std::string>& sProperties);

    // ---- The temporary drawing's folder ---------------------------------------------------
    // Remembers the instance's data folder and holds "lock.tmp" in it open
    // and locked (flock, exclusive) for as long as the drawing lives: an
    // old file of that name goes first. On Linux an open file can be
    // deleted, so the lock, not the open file, is what marks the folder as
    // in use for the sweep of orphaned folders.
    void OpenTempLockFile();
    // Releases the lock and closes the file; nothing when none is open.
    void CloseTempLockFile();
    // Removes the remembered folder when its upper-cased path holds both
    // ".TMP" and "@KL": its plain files and links (not followed, no
    // recursion), then the folder. -1 when it no longer exists, else 0
    // (also when nothing is remembered). Errors are ignored.
    int16_t KillTempFileDirectory();
    // The folder OpenTempLockFile remembered ("" before).
    const std::string& TempLockFolder() const { return lockFolder_; }
    bool TempLockOpen() const { return lockFd_ >= 0; }

private:
    // Parks a page (see NearSaveSxddata); a new block takes *taken when given.
    bool SavePage(float aard, std::span<uint8_t> sxdarr, std::vector<uint8_t>* taken,
                  const std::vector<int16_t>& sxdhndl, int16_t yesxms, std::string& sxdheader, float kMaxBytes);
    int32_t klIndex_ = 0;
    // The styled polyline being collected: rows 1..polyCount_ of x1..z2.
    std::vector<std::array<float, 6>> polyRows_;
    int32_t polyCount_ = 0;
    int16_t polyColour_ = 0, polyWidth_ = 0, polyStyle_ = 0;
    int lockFd_ = -1;
    std::string lockFolder_;
};
