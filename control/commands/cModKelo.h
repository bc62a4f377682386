// The command-support class of a control instance: here the bodies behind
// the record store's commit and paging members (framing a record, placing
// a block of records, parking and fetching pages, closing the record
// files), the record-mark reset and the points-only hand-over.
//
// One object per instance (KeloParts::ModKelo). The store's state comes
// in by reference; what these bodies ask back of the store goes through
// SxdStoreCalls, which the store of the instance implements.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/KeloParts.h"

#include "control/common/LibMath.h"
#include "control/common/PolylinePieces.h"
#include "control/store/SxdCommandCalls.h"
#include "platform/runtime/OneBased.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cModSxd;

// The members marked override are what the store calls; SxdCommandCalls
// (control/store) describes them.
class cModKelo : public SxdCommandCalls {
public:
    explicit cModKelo(const KeloParts& parts);
    ~cModKelo() override;
    cModKelo(const cModKelo&) = delete;
    cModKelo& operator=(const cModKelo&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // Takes the pending command of the instance's drawing API layer: when
    // its Command is not 0, copies it into energty and writes 0 back;
    // otherwise energty is left as it was. Defined with the API layer.
    void GetActionID(int16_t& energty);

    // ---- The command interpreter's checks and the engine's start ----------------------
    // Before a new action (not 204): zoomon := 0, and pick selection
    // (selecton 2) ends unless ">" + the action as the runtime's Str gives
    // it (a leading blank when not negative) + ">" is in gselect.
    static void NearCheckOLdContition(int16_t& zoomon, int16_t& selecton, const std::string& gselect,
                                      int16_t energty);
    // End of a step that had an action: oldenergty takes it (not 204); an
    // Erase while a further point is awaited (lineon 2) or Extend or Trim
    // runs is refused: message 20, delcmnd 1, energty 1 and only Cancel (1)
    // queued.
    void NearCheckEnergTy(int16_t& energty, int16_t& oldenergty, int16_t& nogood, int16_t& delcmnd,
                          int16_t& eraseon, int16_t& selecton, int16_t& selectoff, int16_t lineon,
                          int16_t extendon, std::string& energbuf);
    // The pixel box covering the text cells from column ntx1, row nty1 to
    // column ntx2, row nty2 (cells of 8 x 8 pixels).
    static void BoxTextGraphics(int32_t ntx1, int32_t nty1, int32_t ntx2, int32_t nty2, int32_t& xminv1,
                                int32_t& yminv1, int32_t& xmaxv1, int32_t& ymaxv1);
    // Starts the engine of the instance (control/interp): a new work folder
    // held by its lock file, the options folder, the mouse type, the
    // start-up calls and the interpreter's start-up run, and the engine's
    // end when that run answers -1.
    void StartKelo();
    // Keeps, as the work folder's lock for the engine's life, the lock.tmp
    // MakeWorkFolder opened and locked (flock) in the folder it made (an
    // earlier one is released), so that the sweep of orphaned work folders
    // never takes the folder between its making and the engine's end;
    // CloseWorkLockFile releases it.
    void HoldWorkLockFile(int fd);
    void CloseWorkLockFile();
    bool WorkLockOpen() const { return workLockFd_ >= 0; }

    // The control's mouse and focus as the interpreter reads them: the
    // control once had the focus, the pixel position of the last left press
    // or release, and which of the two was reported last.
    bool CtrlEnterFocus = false;
    int32_t CtrlMouseX = 0, CtrlMouseY = 0;
    bool EventMouseDown = false, EventMouseUp = false;

    // ---- The mouse and keyboard bridge (control/interp) ---------------------------------
    // The old mouse driver's functions over the control's pointer: 0 reset
    // (m1 := -1), 3 position and buttons (a left click goes through the
    // container's BeforeClick and is stored), 5 collect the stored click,
    // 99 forget it; the other codes do nothing. fFreeze -1 waits for the
    // button to come up. False when the container refused the click, or
    // with fFreeze not -1 while a button is down.
    bool gMouse(int16_t& m1, int16_t& m2, int16_t& xms, int16_t& yms, int16_t& fFreeze);
    // The stored click: position in client pixels and the flag (1 stored
    // and not yet collected).
    int16_t ClickX = 0, ClickY = 0, ClickFlag = 0;
    // What a click of the button is for (KeloClickType) in the state of
    // the running command; 0 for any button but 1.
    int32_t lClickType(int16_t button);
    // 1 Shift, plus 2 Ctrl.
    int16_t lShift();
    // The pixel point lies in the control's window (edges included) and no
    // child window covers it.
    bool fMouseIsOver(int32_t xms, int32_t yms);
    // The pointer in client pixels, without waiting for a button.
    void MousePosition(int32_t& xms, int32_t& yms);
    // The pending key of the control's key property, which is emptied;
    // Chr(0) Chr(121) comes out as F10, Chr(0) Chr(68).
    void WinKeyStroke(std::string& cs);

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

    // ---- Command table, command line and status line ----------------------------------
    // The table look-up of cModSxd::getdspentolimsg over the given table and
    // texts: a name in enterm sets energty; with "" the name of command
    // energty makes entolmsg (cmndline + name), which the status line shows.
    void Neargetdspentolimsg(int16_t& energty, const std::string& enterm, int16_t maxkvd, std::string& entolmsg,
                             const std::string& cmndline, const rt::OneBased<std::string>& sxdk);
    // The start values of the command table's path, the command and status
    // lines, the text window and the view, and the engine mouse at the
    // window's centre.
    void GetStartSxd();
    // The next prompt: the selection prompt while a selection runs with
    // one, else cmndline; the command area is cleared unless OldComH
    // already means the same.
    void NearDelCommand(float& onoff, std::string& h1, const std::string& cmndline, int16_t selecton,
                        const std::string& selectm, const std::string& OldComH, int16_t upycmnd, int16_t cmndlx0,
                        int16_t cmndlinew, int16_t inpcomx, int16_t inpcomy);
    // The text cursor one column left, a blank written there.
    void NearBackSpace(int16_t& inpcomx, int16_t inpcomy, int16_t ena1, int16_t cmndlinew, int16_t cmndlx0);
    // "Selected n objects", or "Nothing to Select" for 0, on the status line.
    void SelectMsg(float selectcnt);
    // Typed coordinates into a point: oknew 0 none, 1 absolute ("x,y,z"),
    // 2 relative ("@x,y,z"), 3 polar ("#angle,distance" or "@#..."); the
    // reference point is the first point for firstsec 1 and the second for
    // 2. Without a point NewX, NewY and newz stay as they were; entermsg is
    // never changed.
    void GetLineNewXYZ(std::string& entermsg, int16_t& firstsec, float& FirstX, float& FirstY, float& FirstZ,
                       float& Secndx, float& Secndy, float& Secndz, float& NewX, float& NewY, float& newz,
                       int16_t& rotateon, int16_t& oknew);
    // A number of typed input: an optional sign, digits with "." as the
    // decimal point; reading stops at the first other character, and no
    // digits give 0 ("2.5x" 2.5, "1E3" 1, "-" 0).
    static double TypedNumber(std::string_view text);

    // ---- Ends of a command and the mouse phase ------------------------------------------
    // A click: event 4 takes (x, y) as the click; then selectoff 1 while a
    // selection runs, else lineoff 1 while point input runs.
    static void NearKlik(int16_t& eventmouse, int32_t& klikx, int32_t& kliky, int32_t x, int32_t y, int16_t& selecton,
                         int16_t& selectoff, int16_t& lineon, int16_t& lineoff);
    // Message 31 "no more zoom ...".
    void NoZoomMsg();
    // Message 33 "No Extend ..." for extendon 1, else 34 "No Trim ...".
    void NoExtendTrimMsg(int16_t extendon);
    // The plot clip window, ordered, and whether the plot is clipped to it.
    void SetPlotClip(int16_t lPlot, float x1, float y1, float x2, float y2);
    struct PlotClipWindow {
        int16_t on = 0;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool operator==(const PlotClipWindow&) const = default;
    };
    PlotClipWindow PlotClip;
    // ---- The plot record file <drawing>.TPL (cModKelo_plot.cpp) ---------------------------
    // 24-byte records: kind 0 (2 bytes), x1, y1, x2, y2 (reals of the
    // instance's format), colour, width, style (2 bytes each); record 1 the
    // extents. Without a drawing file name nothing is opened, and nothing
    // is written while no file is open.
    void OpenPrintFile();
    // One segment, clipped to the clip window while clipping is on (one
    // wholly outside is dropped); the extents widened by its ends.
    void PushPlotLine(float x1, float y1, float x2, float y2, int16_t width, int16_t style, int16_t colour);
    void PlotRecWrite(int16_t kind, float x1, float y1, float x2, float y2, int16_t colour, int16_t width,
                      int16_t style);
    // Rewrites the head with the final extents and closes.
    void ClosePrintFile();
    // Closes the file when open, without rewriting the head; the next
    // OpenPrintFile starts a new file.
    void CheckForOpenPrintFile();
    int16_t PrintFileNumber() const { return printFile_; }
    // ---- The 3D segment file sxd3D.tmp of the work folder (cModKelo_3d.cpp) -------------
    // 41-byte records: polyline flag, x1, y1, z1, x2, y2, z2, elevation,
    // height (reals of the instance's format), plane (1 byte), colour,
    // width, style; record 1 the extents of every segment.
    void Open3DFile();
    // Writes one segment (not a flat one outside a plane and outside a
    // polyline; nothing while no file is open); a polyline flag -1 becomes
    // 0 in the caller's variable too. Always 0.
    int16_t Write3Dxyz(int16_t& polyFlag, float x1, float y1, float z1, float x2, float y2, float z2,
                       float elevation, float height, int16_t plane, int16_t colour, int16_t width, int16_t style);
    // Writes the extents record over the first and closes.
    void Close3DFile();
    int16_t File3DNumber() const { return file3D_; }
    // Hands a DXF file to the outside DXF import tool (cModLb1::Calls()->
    // ExecDxfIn) after message 27 on the status line; "" does nothing.
    void InsertDXF(const std::string& file, std::string& blockName, int16_t background,
                   const rt::OneBased<std::string>& properties, int16_t noText, int16_t noBlock,
                   int16_t noDimension);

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

    // Starts a record in the builder: bytes 1, 1, 0, 1, the kind, then the
    // head of the store's current pen with a new handle.
    void BeginObjpoints(cAddString& builder, int16_t kind);

    // ---- Text items -----------------------------------------------------------------------
    // A text that begins with a font descriptor between two byte-1 marks:
    // -1, the descriptor's style in TStyle, its font data and lStart, the
    // 1-based position just after the second mark. A text proper that
    // begins with "@F:" (or "@f:") names a file: asciifl is the rest of it
    // without its last character, lStart 0. Otherwise 0 and the outputs
    // as they were (asciifl empty).
    int16_t GiveMeTextAsciiFile(const std::string& text, std::string& asciifl, int16_t& TStyle,
                                std::string& sFontName, int16_t& fItalic, int16_t& fUnderline, int16_t& fStrikeOut,
                                int16_t& fBold, int32_t& lCharSet, int32_t& lStart);

    // ---- Drawing and block files ------------------------------------------------------
    void SxdFileHeader(std::string& km, std::string_view sName, float fdmaxx, float fdminx, float fdmaxy,
                       float fdminy, float fdmaxz, float fdminz, float fwdmaxx, float fwdminx, float fwdmaxy,
                       float fwdminy, float fwdmaxz, float fwdminz) override;
    // Rewrites in place the 40-byte title before the first "]" + byte 0 of
    // the file's first 12,000 bytes (from its third byte), framed "[" "]".
    // False when there is no such field.
    bool SetFileLabel(std::string_view file, std::string_view label);
    // The label of a drawing or block file (UTF-8, without trailing
    // blanks); empty when the file is missing or has no label field.
    void GetFileLabel(std::string_view file, std::string& label);
    // The label edit of File_Label (knf 1: f_label is the drawing's label)
    // and Block_Label (knf 2: fileName is the block name, f_label gets its
    // label): asked with message 70; a block label accepted is written into
    // the block's file of the drawing's block folder and of the block
    // library. A block name that is no plain file name changes nothing.
    void ChangeBlockLabel(int16_t viewcl, int16_t knf, const std::string& fileName, std::string& f_label);
    // The toggles of the drawing aids (Fasttext 104, Ortho 105, SetGrid 106,
    // SetSnap 107, Plane 134): the action that switches the aid the other
    // way is queued (SetSnap switches the snap off at once); delcmnd 1.
    // Defined with the interpreter.
    static void NearSnapGridEtc(int16_t energty, int16_t FastTextOn, std::string& energbuf, int16_t& delcmnd,
                                int16_t OrthoOn, int16_t GridOn, int16_t& SnapOn, int16_t PlaneOn);
    // Plane_On (135) sets PlaneOn 1, Plane_Off (136) 0; other numbers leave
    // it. Defined with the interpreter.
    static void PlaneOnOff(int16_t energty, int16_t& PlaneOn);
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
    // Another drawing's or block's section part: the entries of "\BMP",
    // "\WMF", "\COORDINATES" and "\BLOCKS" whose ids the stores lack, and its
    // "\KEYS" for the handles after lLastHandle (a block: one key block for
    // lLastHandle + 1). -1 when "\ENDHEADER" was reached, else 0. places,
    // when given (not for a block), tells for each row of the keys (from 1)
    // the place among the items made of its record, 0 for a record that
    // made none: its key goes to no handle.
    int16_t GetExternalData(const std::string& sFile, int32_t lLastHandle, int16_t fIsBlock,
                            const std::vector<int32_t>& places = {});
    // The control's clipboard written into the store: its records as new
    // records without a handle, selected as a range with one undo entry
    // creating them (a chunk or record that does not fit in the bytes left
    // ends it, the whole records before it kept), then its section part
    // merged for the handles the records are given next. -1 when a record
    // was written, else 0.
    int16_t PasteKELOClip(cModSxd& s);
    // The count of records a paste or a copy's write-back could not commit
    // (a record that does not fit the record builder), on the status line.
    void RefusedPiecesMsg(cModSxd& s, int32_t refused);
    // ---- The block library of the commands (cModKelo_blocks.cpp) ----------------------
    // Copies the block from the folder the block source switch selects (its
    // "~lk" companion when there is one, which is then deleted) into the
    // drawing's block folder; the switch is left at 1. Nothing for BlockLib
    // 0 or an empty name.
    void BlockLibCopyFiles(const std::string& blockname, int16_t BlockLib);
    // Prepares the block file of Block (newblk 1), Insert (newblk 0) or
    // Insert_Klo (BlockLib 2: a drawing file, savefile or the drawing named
    // blockname, becomes the block, its section part merged first): the
    // name upper-cased, savefile the file to insert (an insert's "~lk"
    // companion when the block has a section part). problem 0, or the
    // message: 9 the new block's file exists, 10 no block or drawing file
    // (also for a name that is no plain file name, before any file is
    // touched), 58 the drawing cannot be made a block.
    void InsertBlockMeth(std::string& BFKill, std::string& blockname, std::string& savefile, int16_t& problem,
                         int16_t newblk, int16_t& BlockLib);
    // The block files of the drawing's block folder copied into the library
    // unless it has a block of the name (listed through "dirblk.tmp").
    void BlocksToLibrary(const std::string& folder);
    // Deletes the block files of the name (trailing blanks removed): one
    // ending in "~0" every numbered variant in the folder the switch
    // selects; one without "~0" its file there and in the library (the
    // switch then 0); otherwise the exact name there.
    void KillBlockFiles(std::string& fl);
    // ---- Copy, save, exit and the block commands (control/interp) -----------------------
    // The ten strings emptied.
    static void NearEraseStrings(std::string& endsxd, std::string& entolmsg, std::string& selectm,
                                 std::string& cmndline, std::string& gselect, std::string& butfil,
                                 std::string& polyStr, std::string& AllSp, std::string& blockname,
                                 std::string& pullfil);
    // The mouse services installed again and the click state reset, after
    // the outside file tool had the screen.
    void ScrollOff();
    // Asks a file name through the input box (cModKelo_namedialogs.cpp):
    // kind not 0 "File : ", 0 "An other file name : "; name the answer
    // without trailing blanks, only when accepted.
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
    int32_t PolyRowCount() const { return poly_.Count(); }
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

    // ---- Pick and object snap of the walk (control/view) ---------------------------------
    // A line picked for the two-line commands: with flcnt 0 its address
    // (page character and 2-byte offset) goes to firstff, the pick point to
    // fletx1, flety1 and the segment to the first line; with 1 the pick
    // point to fletx2, flety2 and the segment to the second line; flcnt is
    // increased in every case.
    static void NearSelct2(int16_t& flcnt, std::string& firstff, int16_t page, uint16_t offset, float& fletx1,
                           float& flety1, float& fletx2, float& flety2, float selxc, float selyc, float& flx11,
                           float& fly11, float& flx12, float& fly12, float& flx21, float& fly21, float& flx22,
                           float& fly22, float x1, float y1, float x2, float y2);
    // The ellipse's outline as 8-byte vertices (two reals each) through the
    // outline generator's recorder; mode 1 then tests its sides with the
    // engine's segment test until one hits (mselect 0, else 1) and empties
    // the string. vertexCount := the vertices recorded.
    void MiniNearExpEllipse(int16_t mode, int16_t& mselect, std::string& outline, float cx, float cy, float rx,
                            float ry, int16_t BLKtrans, const LibMath::Matrix& BLKT2, float& vertexCount,
                            const std::vector<std::string>& props, const std::string& key);
    // Nearest or endpoint snap on an ellipse: the box back from the copy
    // taken at the start of the walk, the outline tested (mode 1); when no
    // side hit, mselect 0 and the pick point the box's midpoint.
    void SelectMthNear1(float& bx1, float& by1, float& bx2, float& by2, float& selxc, float& selyc, float sx1,
                        float sy1, float sx2, float sy2, int16_t& mselect, float cx, float cy, float rx, float ry,
                        int16_t BLKtrans, const LibMath::Matrix& BLKT2, float& vertexCount,
                        const std::vector<std::string>& props);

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
    // Closes show modes 2 and 3 at the end of the walk: a save's file is
    // closed and put in place when whole; the copies are flushed and either
    // become the control's own clipboard (CopyKELO 1, with the sections of
    // the copied records) or are appended to the store as new, selected
    // records.
    void NearOnlySelectMth(cModSxd& s, int16_t Matchange);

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
    // and locked (flock, exclusive) for as long as the drawing lives: a new
    // file takes an old one's place. On Linux an open file can be
    // deleted, so the lock, not the open file, is what marks the folder as
    // in use for the sweep of orphaned folders.
    void OpenTempLockFile();
    // Remembers the folder MakeWorkFolder made and keeps the lock.tmp it
    // opened and locked there (fd) as that lock: unlike a new lock file, it
    // leaves no moment in which the folder is not held.
    void HoldTempLockFile(const std::string& folder, int fd);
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

    // ---- The walk's line-edit passes and edit commands (control/view) --------------
    // The boundary (or line to trim) of extstr into the walk's segment i and
    // the nearest cut points ch (start: the segment itself); olddxy := ze.
    // Nothing changes for an empty extstr.
    void NearExtendixiy(const std::string& extstr, float& ix1, float& iy1, float& ix2, float& iy2, float& chx1,
                        float& chy1, float& chx2, float& chy2, float& olddxy1, float& olddxy2, float ze);
    // The close of an editing walk. Nothing while a stretch runs or when no
    // record was handled (firstdr 0). A transformation (matchange) sets
    // transdone and drops the selection, an erase outside a block making
    // drops it too. A non-empty undostr becomes the kind-13 entry (kind,
    // 2-byte length of extnds, extnds, undostr): pushed for a break, an
    // extend or trim pass, a redo of a restore and a fillet (refrxyz 2),
    // after which extnds is emptied, redoon 0 and, but after a break, a
    // positive refrxyz 0 with the selection dropped; a restore (refrxyz 1)
    // keeps it as the redo string instead (within bufmin/bufmax, RedoPush
    // 1) after emptying oldxyz and the selection. undostr is emptied. A cut
    // (refrxyz -3) stays for the walk's last step.
    void NearMatchange(int16_t firstdr, int16_t StretchOn, int16_t matchange, int16_t& transdone, int16_t eraseon,
                       int16_t BlockOn, std::string& undostr, std::string& redostr, std::string& extnds,
                       int16_t extendoff, int16_t extendon, int16_t& redoon, int16_t& refrxyz, int16_t BreakOff,
                       std::string& oldxyz, float bufmin, float bufmax, int16_t& RedoPush);
    // seg holds x1, y1, z1, x2, y2, z2 at 1..6: erased, replaced by entry
    // position of oldxyz (four Singles of 16 bytes), drawn in colour;
    // changed := 1. An entry oldxyz does not hold leaves the segment.
    void NearRefrxyz1(float* seg, int16_t BakRnd, const std::string& oldxyz, int16_t position, int16_t colour,
                      float& changed);
    // The segment's ends into the vertex selection (AddInVertexSel), or with
    // ordering (PTaxiNomisi 1) the segment itself appended; a polyline too
    // big shows message 12, empties VertexSel and sets MakeVertOn 2.
    void NearMakeVert(int16_t PTaxiNomisi, int16_t& MakeVertOn, std::string& VertexSel, int16_t VertRec,
                      const float* seg);
    // A non-empty text with ExplodeOn 1 is written as a polyline record
    // (undo kind 0) and the store's explode range extended; emptied always.
    void NearExplodeBpolyStr(std::string& polyStr, int16_t ExplodeOn, const std::vector<std::string>& props);
    // ---- Jobs on selected records of the walk (control/view) ----------------------------
    // The record's kind name, then "/L" layer, "/C" colour, "/W" width and
    // "/T" style (0 for ellipses, texts and inserts), on the status line and
    // in an information box.
    void KindLineInfo(int16_t lineFlag, int16_t pointFlag, int16_t ellipseFlag, int16_t blockFlag, int16_t textFlag,
                      int16_t shapeFlag, int16_t layer, int16_t colour, int16_t width, int16_t style, int16_t kind);
    // One record of a property change: its 12 head bytes after the kind byte
    // (at the 1-based kindPos) saved as one row of "~CH" & aaChange & ".tmp",
    // or, for an undo outside a redo (noselected 1, redoon 0), the row copied
    // back. The first record (firstdr 0) pushes the undo entry (kind 22, the
    // property byte, the value as a real, SelectStr) unless it is that undo,
    // and opens the file. firstdr -1 closes it (deleted after that undo).
    void NearChange(int16_t ChangeOn, float ChangeW, int16_t& firstdr, int16_t noselected, int16_t& aaChange,
                    std::span<uint8_t> page, int32_t kindPos, const std::string& SelectStr, int16_t redoon,
                    int16_t& drawtrans);
    // Writes the new value into the record head: 1 layer, 2 colour, 3 width,
    // 4 style (a text takes 0, 8 or 16; points only with ChPstyle 1, lines,
    // polylines, ellipses and shapes only with 0), whole numbers 0 to 255
    // only; 5 elevation and 6 height as reals. The caller's copies follow.
    void ChangeObjectSet(std::span<uint8_t> page, int32_t kindPos, int16_t& layer, int16_t& colour, int16_t& width,
                         int16_t& style, int16_t ChangeOn, float ChangeW, int16_t& drawtrans, int16_t ChPstyle,
                         int16_t kind, int16_t& textStyle);
    // The list of a select-all erase, "~Sel" & SelectAllPoi & ".tmp": add
    // flag 1 appends the address (count 1 starts a new list, SelectAllPoi +
    // 1; an address equal to the last one is not repeated); add flag 0 looks
    // it up from the last one found and leaves the flag 0 when listed, else
    // sets it to 1 (also without a list); the list goes after its last entry.
    void AddDelEraseSel(int16_t& addFlag, int16_t& SelectAllPoi, int16_t count, int16_t page, uint16_t offset);
    // End of a walk: a measure reports its length (MeasureOn 1, then 0 and
    // MeasureD 0); when records were treated (firstdr not 0) the info job
    // ends, the change job closes its file and the DXF output flag drops.
    // Each job that ends clears the selection string.
    void NearMeasureInfoEtc(int16_t& firstdr, int16_t noselected, int16_t redoon, int16_t& aaChange,
                            int16_t& MeasureOn, float& MeasureD, int16_t& InfoOn, int16_t& ChangeOn,
                            int16_t& DxfOutOn);
    // ---- The vertex selection and a length shown (control/view) -----------------------
    // The points of the selection (records of recLen characters, 8 when 0)
    // in colour: while points are not being picked each as a dot and the
    // path closed; while they are, the box of two points when the box is
    // asked for, else the open path. Repaints pause unless noPause is set.
    void ShowVertices(const std::string& selection, int16_t recLen, int16_t colour, int16_t noPause);
    // Message 28 and the length to 4 decimals, on the status line and in an
    // information box.
    void ShowMhkos(float length);
    // Message n of the language's file in the Windows page (the files keep
    // Greek in the DOS page), as the status line shows it.
    std::string WinMessage(int16_t n) const;
    // An information box with no title showing such a status-line text: the
    // box takes text, not the Windows Greek bytes.
    void WinInfoBox(const std::string& text) const;
    // The walk's small constants: 0, 1, 2, 3 and 4.
    static void GetOneTwoEtc(int16_t& mhden, int16_t& one, int16_t& two, int16_t& three, int16_t& four)
    {
        mhden = 0;
        one = 1;
        two = 2;
        three = 3;
        four = 4;
    }
    // The state these keep across a walk: the open change file and its row,
    // the erase list in hand, where the last look-up found its address.
    int16_t ChangeFileNo = 0;
    int64_t ChangeRow = 0;
    // The undo of a change met a missing or short file: nothing is restored,
    // and the file and the counter stay.
    bool ChangeShort = false;
    std::string EraseSelList, EraseSelLast;
    size_t EraseSelAt = 0;

    // ---- Selection cancels (control/interp) ---------------------------------------------
    // The string cancel: a vertex selection kept as the last one (LVSel),
    // the vertex selection left, the selection dropped, SelRecs 0.
    void CancelStringS(std::string& SelectStr, int16_t& SelRecs, int16_t& drawchange, int16_t& flcnt,
                       int16_t& refreshz, std::string& VertexSel, std::string& LVSel, int16_t& VertRec,
                       int16_t& BakRnd, int16_t& SelectV, const std::vector<std::string>& sProperties);
    // The end of a vertex selection before objects are selected: kept as
    // the last one, left, and the point input reset.
    void NearCheckVertSel(std::string& VertexSel, std::string& LVSel, int16_t& VertRec, int16_t& BakRnd,
                          int16_t& SelectV, int16_t& lineon, int16_t& lineoff, int16_t& firstsec, int16_t& points3On,
                          int16_t& pointOn, int16_t& ArcOn, int16_t& LineCnt,
                          const std::vector<std::string>& sProperties);

    // ---- Line commands, shapes at a point and the pick (control/interp, view) -------------
    // The snap mode of a snap command finished: Intersec (5) sets
    // intersecon; Tangent (64) and Quadrant (66) become 6 and 7, circles only.
    static void NearEndPLine(int16_t& OsnapOn, int16_t& intersecon, int16_t energty, int16_t& OnlyCircleOn);
    // One segment of a line (a record with undo kind ukind) or of a
    // polyline (a temporary record without undo entry, the segment added to
    // polyStr; a full polyline: message 12, Polyline queued, delcmnd 1).
    void NearArcOn1(int16_t& ukind, float& FirstX, float& FirstY, float& NewX, float& NewY, int16_t& GrClr,
                    float& zf1, float& zf2, int16_t& polyLnOn, std::string& polyStr, std::string& energbuf,
                    int16_t& delcmnd, const std::vector<std::string>& sProperties);
    // The wall outline P1, P2, P2 + d, P1 + d, d the offset of the line
    // P1-P2 by WallW towards the third point; enk as ShowSaveParallilogrammo.
    void ShowWall(int16_t enk, float WallW, float FirstX, float FirstY, float Secndx, float Secndy, float newxe,
                  float newye, int16_t atr, const std::vector<std::string>& sProperties);
    // The triangle through the vertex library (command 521).
    void Maketriangle(float FirstX, float FirstY, float TmpX1, float TmpY1, float TmpX2, float TmpY2, float TriA1,
                      float TriA2, int16_t GrClr, const std::vector<std::string>& sProperties);
    // The angle arc written (undo kind 3) and its text made; ukind -3 for
    // the text that follows.
    void NearAngle2Lines(std::string& polyStr, int16_t& okadd1, float flx21, float fly21, float FirstZ, float flx22,
                         float flx11, float fly11, float flx12, float fly12, float FirstX, float FirstY,
                         float& ArcPoints, int16_t GrClr, int16_t aTStyle, float TextScaleX, float TextScaleY,
                         int16_t& ukind, int16_t& TextStyle, float Angle, std::string& Text,
                         const std::vector<std::string>& sProperties);
    // Every whole 24-byte segment of polyStr drawn in atr.
    void ShowPolyLine(const std::string& polyStr, int16_t atr);
    // Message 32 "no select ..." and message 35 "no intersec ...".
    void NoSelectMsg();
    void NoIntersecMsg();
    // ---- Number dialogs and the hatch parameter file ------------------------------------
    // Each builds its prompt items, sets boxans 1, asks through the input box
    // (cModSxd1::InputSxdBox) and reads the answers; boxans 1 go on, 0
    // cancelled or refused. Answers are read as the runtime's Val reads a
    // text; "Int" is the integer part towards minus infinity. Where the box
    // did not accept (boxans 0) the outputs stay as they were.
    //
    // The four x/y limits, ordered; both z 0. All six answers 0: boxans 0.
    void LimitsDialogBox(int16_t viewcl, int16_t& boxans, float& wdmaxx, float& wdminx, float& wdmaxy,
                         float& wdminy, float& wdmaxz, float& wdminz);
    // 119 Change_Font asks the font number, 95 to 101 a value of slot
    // Changen (energty - 94); a direct change value stored through the API
    // is taken without a box. Whole numbers 0..255 (a width not 0) or a
    // beep and boxans 0; z and h any real. Changen comes back as the slot of
    // the record change (point type shares 4, z 5, h 6), ChPstyle 1 for the
    // point type, else 0; for 119 the new font number (the same one: boxans 0).
    void ChangeDialogBox(int16_t BakRnd, int16_t viewcl, int16_t& boxans, int16_t energty, int16_t& Changen,
                         float& ChangeW, int16_t& ChPstyle);
    // poio 0 "Dx= ", "Dy= "; 1 "A1= ", "A2= ".
    void GridDialogBox(int16_t poio, int16_t viewcl, int16_t& boxans, float& GridDX, float& GridDY);
    void DimDialogBox(int16_t viewcl, int16_t& boxans, float& Arrdst);
    // Inside 0 or 1 (fallback 1), border 0..3 (fallback 0), an angle
    // outside -90..360 becomes 0; the mask field starts empty.
    void HatchDialogBox(int16_t viewcl, int16_t& boxans, float& Hdist, float& Htheta, int16_t& Hin, int16_t& Hbrd,
                        std::string& HMask);
    // 3 to 60 vertices, else message 14 and boxans 0.
    void VerticesDialogBox(int16_t viewcl, int16_t& boxans, int16_t& numberVrt);
    // The counts of an array (0 shown as 2 for x and 1 for y).
    void ArrayDialogBox(int16_t viewcl, int16_t& boxans, int16_t& MultiMx, int16_t& MultiMy);
    // 0 to 32000, else boxans 0; DivideCount 0 unless boxans is 1.
    void DivideDialogBox(int16_t viewcl, int16_t& boxans, int16_t& DivideCount);
    // Writes the work folder's "hatch.tmp" anew (VertexFiles::FormatHatch,
    // the mask in the instance's code page); VertInfo its path; HMask emptied.
    void MakeHatchAsciiFile(float Hdist, float Htheta, int16_t Hin, int16_t Hbrd, std::string& VertInfo,
                            std::string& HMask);
    // The start value of a number: LibMath::NumTextZero padded with blanks
    // to maxle characters (never cut).
    static void MakeOneNumber(int16_t maxle, float m1, std::string& m);
    static void MakeTwoNumbers(int16_t maxle, float MultiMx, float MultiMy, std::string& mx, std::string& my);
    // GrClr = Int of the text's number when it lies in 0..255, else oldgrclr.
    static void GetDtByteValue(int16_t& GrClr, int16_t oldgrclr, const std::string& mx);

    // ---- Name, text and question dialogs ---------------------------------------------------
    // Each asks through the input box (cModSxd1::InputSxdBox); boxans 1 go on,
    // 0 cancelled or refused. File names are checked with CheckFileName.
    //
    // The label of text t: h made 40 characters, then asked; an answer with
    // "[" or "]" is refused with a beep (h and boxans 1 stay).
    void StringDialogBox(int16_t viewcl, int16_t& boxans, const std::string& t, std::string& h);
    // The pending block name (SetBlockName) is used once, without a box, cut
    // to 8 characters; otherwise asked: longer than 8 is refused (boxans 0,
    // a beep), "~" or ":" gives an empty name and a beep.
    void BlockDialogBox(int16_t viewcl, int16_t& boxans, std::string& blockname);
    void SetBlockName(const std::string& name);
    std::string sBlockName;
    // The import or export file of command energty (127 a PCX file; 214 and
    // 215 DWG; 68 and 214 also ask the layers).
    void DxfDialogBox(int16_t viewcl, int16_t& boxans, std::string& Dxffile, int16_t energty, std::string& Lay);
    // The text prompt (a direct change value stored through the API is taken
    // without a box); boxans -1 on entry hands the text to the outside text
    // tool through the work folder's "~text.tmp", as the answer "@T:" does:
    // boxans 2 and the edited text when the tool answers 1.
    void TextDialogBox(int16_t Tools, int16_t viewcl, int16_t& boxans, std::string& text);
    // dknd 1 "SAVE ! drawing (y/n)?", 2 "OVERWRITE old drawing (y/n)?", 3
    // "OVERWRITE ! (y/n)?" ("!" the file), on the status line and as a
    // yes/no question (LibGen::AskYesNo); dlok 1 for Yes. Others: dlok 0.
    void SaveDialog(int16_t dknd, const std::string& nowfile, int16_t& dlok);
    // Saves the drawing under nowfile when the question is answered Yes.
    void SaveFileDialog(const std::string& nowfile);
    // okchk 1 when cfl names a file, or does with "." + chext added (then cfl
    // has it); a name with another extension stays; a name not found
    // becomes upper case. Names are looked up without regard to case.
    static void CheckExistFileAddExt(std::string& cfl, const std::string& chext, int16_t& okchk);

    // ---- The Set dialog (command 63) ---------------------------------------------------------
    // Where the dialog's checked values go, in the order WidthPen,
    // ColorPenIndex, LineStyle, PointStyle, LayerPen, TextScale, FontNumber,
    // Elevation3D, Height3D; null: the instance's settings store.
    struct SetDialogPen {
        virtual ~SetDialogPen() = default;
        virtual void WidthPen(int16_t v) = 0;
        virtual void ColorPenIndex(int16_t v) = 0;
        virtual void LineStyle(int16_t v) = 0;
        virtual void PointStyle(int16_t v) = 0;
        virtual void LayerPen(int16_t v) = 0;
        virtual void TextScale(float v) = 0;
        virtual void FontNumber(int16_t v) = 0;
        virtual void Elevation3D(float v) = 0;
        virtual void Height3D(float v) = 0;
    };
    SetDialogPen* PenOfSetDialog = nullptr;
    // Nine number fields; an answer out of range keeps the old value (the
    // font number: 1, a width 0: 1, a layer above MaxLayer: the old one).
    void LayerColorDialogBox(int16_t viewcl, int16_t& boxans, int16_t& GrClr, int16_t& GrPax, int16_t& GrStyle,
                             int16_t& GrPtype, int16_t& LayerNo, int16_t MaxLayer, float& GrSthZ1, float& GrSthZ2,
                             int16_t& GrTxtSt, float& GrtxtScl);
    static void FreStrings6(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e,
                            std::string& f);

    // ---- Text sources ---------------------------------------------------------------------------
    // The outside tools' "t_com.tmp" of the work folder (read, then deleted;
    // boxans 1), else the text prompt. Texts in memory are UTF-8 lines, each
    // followed by CR; the files are CR LF lines in the instance's code page.
    void GiveTheText(int16_t viewcl, int16_t& boxans, std::string& text);
    // Appends the file's lines; a file that cannot be opened adds nothing.
    void GetTextFromFile(const std::string& TextTmpFl, std::string& text);
    // Appends the remaining lines of the file open for input under fl1.
    void ReadTextFromFile(int16_t fl1, std::string& text);
    // The program of "@E:" (or "@e:") up to the CR, a "<" or a blank; ".exe"
    // added to a name without "."; nothing without a CR.
    static void GiveMeTextEXEFile(const std::string& text, std::string& TextExefl);
    // ---- The saved view parameters and the zoom box window ------------------------------
    // One copy of a view's parameters (not a stack): the zoom window, the
    // screen size, the scale (pixels per drawing unit, a Single: a scale
    // below one pixel per unit must survive the copy), the drawing's extents
    // and offsets, the view's pixel box and the screen origin.
    struct ScreenPar {
        float zx1 = 0, zy1 = 0, zx2 = 0, zy2 = 0;
        float synt = 0;
        float wdmaxx = 0, wdmaxy = 0, Minx = 0, Miny = 0, Maxx = 0, Maxy = 0, ZoomDx = 0, ZoomDy = 0;
        int16_t scrwx = 0, scrwy = 0, xminv = 0, yminv = 0, xmaxv = 0, ymaxv = 0, minscrx = 0, minscry = 0;
        bool operator==(const ScreenPar&) const = default;
    };
    ScreenPar SavedScreenPar;
    // The view's parameters into the copy, replacing what it held. The eight
    // pixel values are kept as 16-bit integers: one outside -32768..32767
    // raises error 6 before anything is stored.
    void PushScreenPar(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy, float& synt,
                       float& wdmaxx, float& wdmaxy, float& Minx, float& Miny, float& Maxx, float& Maxy,
                       float& ZoomDx, float& ZoomDy, int32_t& xminv, int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv,
                       int32_t& minscrx, int32_t& minscry);
    // The copy back into the view's parameters.
    void PopScreenPar(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy, float& synt,
                      float& wdmaxx, float& wdmaxy, float& Minx, float& Miny, float& Maxx, float& Maxy, float& ZoomDx,
                      float& ZoomDy, int32_t& xminv, int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv, int32_t& minscrx,
                      int32_t& minscry);
    // A virtual screen of 32,000 by 32,000 pixels; the zoom window, the
    // scale, the extents and the offsets are left alone.
    static void SetMTFScreenPar(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy,
                                float& synt, float& wdmaxx, float& wdmaxy, float& Minx, float& Miny, float& Maxx,
                                float& Maxy, float& ZoomDx, float& ZoomDy, int32_t& xminv, int32_t& yminv,
                                int32_t& xmaxv, int32_t& ymaxv, int32_t& minscrx, int32_t& minscry);
    // Whether an action may run inside the zoom box window (okZb 1); 112
    // becomes 2 (Zoom) first.
    static void CheckZoomBoxKl(int16_t& energty, int16_t& okZb);
    // The five pick and transformation values the transform preview of the
    // rubber band changed, put back (defined with the crosshair).
    static void NearStauros4(int16_t& mselect, int16_t& selecton, int16_t& onlyselect, float& x1dist, float& y1dist,
                             int16_t oldmselect, int16_t oldselecton, int16_t oldonlyselect, float oldx1dist,
                             float oldy1dist);
    // The drag box follows the pointer: erased and drawn anew when it moved
    // (defined with the drag box).
    void NearDragOn1(int16_t selectw, int16_t zoomon, int16_t& stauroson, int32_t& oldx1m, int32_t drgx1m,
                     int32_t& oldy1m, int32_t drgy1m, int32_t& oldx2m, int32_t drgx2m, int32_t& oldy2m,
                     int32_t drgy2m, int32_t xminv, int32_t yminv, int32_t xmaxv, int32_t ymaxv, int16_t Stclr);
    // The wall of the rubber band (ShowWall) records its calls (the latest
    // 1000) with its member and the point it was given.
    struct PreviewCall {
        std::string member;
        float x = 0, y = 0, w = 0;
        std::string text;
        bool operator==(const PreviewCall&) const = default;
    };
    std::vector<PreviewCall> PreviewCalls;

    // ---- The vertex selection (control/commands, control/interp) -----------------------
    // A selection holds records of VertRec characters (8 when 0 or less),
    // x and y as packed reals at the front of each. Its point count is the
    // length over the record length, halves to the even number.
    static int32_t VertexCount(const std::string& VertexSel, int16_t VertRec);
    // Point i (from 1): -1 with x and y; 0 (x, y untouched) when there is no
    // point i. A record cut short reads its missing characters as 0.
    int16_t GiveMeVPoint(const std::string& VertexSel, int16_t VertRec, int32_t i, float& x, float& y) const;
    // Segment i of n points: point i to point i + 1, point n to point 1;
    // below two points both ends are point 1.
    void GiveMeVline(const std::string& VertexSel, int16_t VertRec, int32_t n, int32_t i, float& x1, float& y1,
                     float& x2, float& y2) const;
    // A last record equal to the first (as bytes, or within 0.0001 in x and
    // y) is removed.
    void CheckClosedVertex(std::string& VertexSel, int16_t VertRec) const;
    // The closed path shown in colour 0 and stored as one polyline record
    // (undo kind 3), up to the first segment the record has no room for.
    void PeditVertexSel(const std::string& VertexSel, int16_t VertRec, const std::vector<std::string>& sProperties);
    // The rubber band of the next vertex: the new point made orthogonal to
    // the last one and snapped (unless the request takes free points), in
    // the caller's variables; then the segment from the last point to it,
    // or the box of two points when a box is asked for.
    void ShowPathVerices(const std::string& VertexSel, int16_t VertRec, float& NewX, float& NewY, int16_t atr,
                         int16_t OrthoOn, int16_t SnapOn, float GridMdx, float GridMdy);
    // The marks erased (background colour), the last point taken back, the
    // rest shown in the selection colour.
    void UndoLastVertexSel(std::string& VertexSel, int16_t VertRec, int16_t BakRnd, int16_t SelClr);
    // The area of the closed path through the vertex library (512): 0 and
    // a beep when none comes back; mode 1 shows message 11 and the area.
    void EmbadoVertex(int16_t mode, const std::string& VertexSel, int16_t VertRec, float& Embado,
                      const std::vector<std::string>& sProperties);
    // Message 11 and the area, on the status line and in an information box.
    void ShowEmbado(float area);
    // Mode 1: the length along the path (513) shown, or a beep; any other
    // mode: a dimension along the path (514) with offset Arrdst. MeasureD
    // comes back 0.
    void MhkosVertexSel(int16_t mode, const std::string& VertexSel, int16_t VertRec, float Arrdst, float& MeasureD,
                        int16_t GrClr, const std::vector<std::string>& sProperties);
    // A picked point into the vertex selection: the old marks erased, the
    // point made orthogonal and snapped during a point request (unless it
    // takes free points), appended within the limits (okaddv 1, else 0).
    // -1 when it completes the point request, else 0 (a running request
    // reports the points so far).
    int16_t NearSlV2(std::string& VertexSel, int16_t VertRec, int16_t BakRnd, float& FirstX, float& FirstY,
                     float bufmin, float bufmax, int16_t& okaddv, int16_t OrthoOn, int16_t SnapOn, float GridMdx,
                     float GridMdy, const std::vector<std::string>& sProperties);
    // The SelectedPoints event of a running point request with the points
    // of the selection (element 0 and every z 0); fDone -1 ends the request
    // first.
    void RaiseEventSelectedPointsDone(const std::string& VertexSel, int16_t VertRec, int16_t fDone);

    // ---- The vertex command protocol (control/view) -------------------------------------
    // One command of the vertex library: the request written, the library
    // called, its answer stored and shown (new lines in colour atr, records
    // with the property texts), the work files deleted. VertInfo comes back
    // as the answer left it; a request the library did not answer keeps it.
    void VertexEnergeia(int16_t& energty, std::string& VertInfo, const std::string& VertexSel, int16_t VertRec,
                        int16_t atr, const std::vector<std::string>& sProperties);
    // The 22 lines of the dimension parameter file at path.
    void MakeDimDedomena(const std::string& path, float dirX, float dirY, float offset);
    // One dimension (514) on the selection, or on the two points when it is
    // empty: then its records are collected, not stored, and handed out in
    // collected (each a 2-byte length and the record).
    void PutOneDim(std::string& VertexSel, std::string& collected, float x1, float y1, float x2, float y2, int16_t atr,
                   float offset, float dirX, float dirY, const std::vector<std::string>& sProperties);
    int16_t fCollectRecords = 0;
    std::string sCollectedRecords;
    // ---- DXF output (control/view: cModKelo_dxf.cpp, cModKelo_dxfpolyline.cpp) ---------
    // An ASCII DXF of the R12 kind written into one numbered file: the
    // header from dxfhead1.opt and dxfhead2.opt of the options folder (the
    // LTYPE and STYLE tables written right after its "TABLES" line), then
    // the entities the writers get, then the end CloseDxf writes. Lines end
    // CR LF; names and texts go in the instance's code page. Every writer
    // does nothing while no file is open. An entity with a coordinate,
    // height, radius or angle that is no finite number is left out whole.
    // Layer name, colour and line style of the next entities stay from one
    // export to the next.
    void OpenDxf(const std::string& fileName, float baseX, float baseY, float baseZ, float minX, float minY,
                 float minZ, float maxX, float maxY, float maxZ);
    // "  0" "ENDSEC" "  0" "EOF" and the file closed; the file is closed
    // also when a write fails, whose error then goes to the caller.
    void CloseDxf();
    bool DxfIsOpen() const { return dxfFile_ != 0; }
    // One group: the code as " " and the code with a blank for its sign
    // ("  10", "  8"), then the value through PrgRest::RealToText.
    void DxfNb(int16_t code, float value);
    void DXfxy1(float x, float y);
    void DXfxyz1(float x, float y, float z);
    void DXfxyz2(float x, float y, float z);
    void DXfxyz3(float x, float y, float z);
    void DXfxyz4(float x, float y, float z);
    // Group 8 the current layer ("0" when empty), group 6 the current line
    // style's name when it has one, group 62 the current colour.
    void DxfPutLayerColor();
    // Group 8 the layer name given (an empty one becomes "0", in the
    // caller's variable too), group 6 the style name unless empty, group 62
    // the current colour.
    void PutDXFLayerStyleColor(std::string& layerName, const std::string& styleName);
    void SetDxfLayer(int16_t layer); // the layer's name, or its number when it has none
    void SetDxfColor(int16_t colour);
    void SetDxfStyle(int16_t style);
    // Layer, colour and style set; one LINE unless suppress is not 0; the
    // caller's colour := drawColour.
    void NearDXFline(int16_t layer, int16_t suppress, float x1, float y1, float z1, float x2, float y2, float z2,
                     int16_t& colour, int16_t drawColour, int16_t style);
    void DxfPOINT(float x, float y, float z);
    void DXFLine(float x1, float y1, float z1, float x2, float y2, float z2);
    void dxfCIRCLE(float x, float y, float z, float radius);
    // An empty style becomes "STANDARD" (in the caller's variable too).
    void DxfTEXT(float x, float y, float z, float height, float angle, std::string& style, const std::string& text);
    void DxfSolidTriangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3);
    // Two triangles: p1 p2 p3 and p3 p4 p1.
    void DxfSolidRectangle(float x1, float y1, float z1, float x2, float y2, float z2, float x3, float y3, float z3,
                           float x4, float y4, float z4);
    void DxfSolidBox(float ax, float ay, float az, float bx, float by, float bz);
    // Points 1.. of the arrays (slot 0 unused; the shortest array decides)
    // as a closed POLYLINE, or in the lines-only mode one LINE a side.
    void DxfPolygon(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z);
    void DxfBox(float ax, float ay, float az, float bx, float by, float bz);
    // The LTYPE and STYLE tables (OpenDxf calls it after "TABLES").
    void CreateDxfTables();
    // The output state, as the next entity takes it.
    const std::string& DxfLayerName() const { return dxfLayer_; }
    int16_t DxfColour() const { return dxfColour_; }
    int16_t DxfStyle() const { return dxfStyle_; }

    // The styled polyline collected by PushPolyLineVertices: True (-1) when
    // its segments make one chain, reversing segments on the way.
    int16_t IsContPolyline();
    // Writes the collection (one POLYLINE, LINEs in the lines-only mode, or
    // loose LINEs when it makes no chain) and empties it; the caller's
    // colour := drawColour. An empty collection changes nothing.
    void SetDxfPolyLine(int16_t suppress, int16_t width, int16_t layer, int16_t& colour, int16_t drawColour);
    // A shape of three or more vertices: SOLID triangles under a solid
    // fill, then its closed outline (control/view/prgSxd4_dxfshape.cpp).
    void DxfShapePolyline(int32_t n, int16_t layer, int16_t suppress, const std::vector<float>& x,
                          const std::vector<float>& y, const std::vector<float>& z, int16_t& colour,
                          int16_t drawColour, int16_t style, const KeloFill_t& fill);

    // ---- Erase, Undo, Redo and the whole-drawing selection (control/interp) ----------------
    // The redo string parked in "~Redo.tmp" of the work folder, written
    // whole beside its place and renamed in: a failed write keeps the file
    // as it was, redostr in memory and RedoPush 0. An empty redostr only
    // sets RedoPush 0.
    void PushRedoStr(std::string& redostr, int16_t& RedoPush);
    // The parked redo string read back whole (the file stays); nothing with
    // RedoPush 0; a missing file empties redostr.
    void PopRedoStr(std::string& redostr, int16_t& RedoPush);
    // An erase or creation entry made the selection of the next walk.
    static void NearKind1(std::string& selectm, const std::string& entolmsg, int16_t& delcmnd, int16_t blokl,
                          std::string& BFKl, std::string& undostr, std::string& SelectStr, int16_t& SelRecs,
                          int16_t llnff, int16_t kind, int16_t& eraseon, int16_t& drawchange, std::string& redostr);
    // The redo string of an erase or creation entry.
    void NearKind(int16_t kind, int16_t noselected, std::string& redostr, const std::string& SelectStr, int16_t blokl,
                  std::string& BFKill, const std::string& BFKl, std::string& ShowBl, int16_t& SetBlock,
                  int16_t RangeSel);
    // A change entry (22 undone, 23 redone) made the next change walk's job.
    static void ChangeUndoRedo(int16_t kind, std::string& redostr, std::string& SelectStr, int16_t& noselected,
                               int16_t& redoon, int16_t& ChangeOn, float& ChangeW, int16_t& drawchange,
                               std::string& energbuf, const LibMath::Settings& conv);
    // The whole drawing selected: AllSp, the first and the last address.
    static void NearEnerg85(int16_t& SelectAll, int16_t& drawchange, int32_t& selectcnt, std::string& SelectStr,
                            const std::string& AllSp, float aasxdar, float objpoi, int16_t llnff, int16_t& SelRecs);
    // The box (any corner order) against the segment's diagonal, then, when
    // that misses, against its other diagonal: 1 something inside, 2 outside.
    static int16_t CheckPsalidisi(float bx1, float by1, float bx2, float by2, float x1, float y1, float x2, float y2);
    // ---- Help and the outside lists (control/interp: cModKelo_help.cpp) ---------------
    // The help file, or the outside help or list program in the mode of the
    // command (92 Help 1, 131 2, 132 3, 133 4, 139 5, 144 7); a command the
    // program chose is queued, its text file and the 3D tool's vertices
    // handled as the mode asks.
    void SxdHelp(int16_t energty, std::string& Fwhat, int16_t& drawchange, std::string& energbuf, int16_t& delcmnd,
                 const std::string& VertexSel);
    // The command the outside program left in the work folder's
    // "command.tmp" (the file deleted): queued in energbuf, its number in
    // energ; 0 when none.
    void FileCommand(std::string& energbuf, int16_t& energ);

    // ---- Shape, text, pen and edit commands (control/interp) -----------------------------
    // The pen colour is moved off the background: one up, 16 becomes 0.
    static void CheckGrClr(int16_t BakRnd, int16_t& GrClr);
    // A point element at the first point: written (undo kind ukind) and
    // drawn in GrClr with the point type as the drawing style.
    void NearSlV1(int16_t& DrawStyle, int16_t GrPtype, int16_t ukind, float FirstX, float FirstY, float zf1,
                  float NewX, float NewY, float zf2, int16_t GrClr, const std::vector<std::string>& sProperties);
    // After a fillet walk: the command line cleared when it changed
    // something, else message 30.
    void FilletMsg(int16_t extcnt, int16_t& delcmnd);

private:
    // The plot record file: number (0 closed), written flag (0 nothing yet,
    // 1 segments, -1 while the head is rewritten), next position, extents.
    int16_t printFile_ = 0, printWritten_ = 0;
    int64_t printPos_ = 0;
    float printX1_ = 0, printY1_ = 0, printX2_ = 0, printY2_ = 0;
    // The 3D file: number, state (0 closed or empty, 1 segments written, 2
    // while the extents record is written), next position, extents.
    int16_t file3D_ = 0, state3D_ = 0;
    int64_t pos3D_ = 0;
    std::array<float, 6> ext3D_{}; // smallest x, y, z, largest x, y, z
    // Parks a page (see NearSaveSxddata); a new block takes *taken when given.
    bool SavePage(float aard, std::span<uint8_t> sxdarr, std::vector<uint8_t>* taken,
                  const std::vector<int16_t>& sxdhndl, int16_t yesxms, std::string& sxdheader, float kMaxBytes);
    const KeloParts& parts_;
    // The styled polyline being collected, with the colour, width and
    // style of its first piece.
    PolylinePieces poly_;
    int16_t polyColour_ = 0, polyWidth_ = 0, polyStyle_ = 0;
    // The DXF output: the open file's number, its position and the lines
    // not yet written; the state of the next entity.
    void DxfLine(std::string_view line);
    void DxfText(std::string_view text); // a name or text in the code page
    void DxfFlush();
    void DXfxyz(int16_t first, float x, float y, float z);
    size_t DxfEntityStart();
    void DxfEntityEnd(size_t start);
    void DxfOpenGroups(const char* entity);
    void DxfCopyTemplate(const std::string& path);
    int16_t dxfFile_ = 0;
    int64_t dxfPos_ = 0;
    std::string dxfOut_;
    bool dxfBad_ = false; // a real of the entity is no finite number
    std::string dxfLayer_;
    int16_t dxfColour_ = 0, dxfStyle_ = 0;
    int lockFd_ = -1;
    std::string lockFolder_;
    int workLockFd_ = -1;
};
