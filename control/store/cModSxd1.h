// The record store's helper class of a control instance: the reset values
// of the store, record copies, range strings, the selection step of a page,
// the undo ring and the page swap. MakeExplodeStr needs nothing of an
// instance; the other members are defined with the record store
// (control/store) and reach their siblings through the instance registry.
#pragma once

#include "control/common/KeloParts.h"

#include "control/common/LibMath.h"
#include "control/store/SxdInputBox.h"
#include "platform/runtime/OneBased.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cAddString;
class cKeloProp;

class cModSxd1 {
public:
    explicit cModSxd1(const KeloParts& parts);
    cModSxd1(const cModSxd1&) = delete;
    cModSxd1& operator=(const cModSxd1&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // A record range: the first and the latest record address (3 characters
    // each). An empty range becomes the address twice; otherwise characters
    // 4 to 6 become the address.
    static void MakeExplodeStr(std::string& range, std::string_view address);

    // ---- View arithmetic (control/view); the engine hands its fields ---------------
    static void NearSxdLngPoint(float& xp, float& yp, int32_t& xx, int32_t& yy, float& minx, float& miny,
                                int32_t& minscrx, int32_t& minscry, float& horind, float& synt, bool originTopLeft);
    static void NearSxdIntPoint(float& xp, float& yp, int16_t& xx, int16_t& yy, float& minx, float& miny,
                                int32_t& minscrx, int32_t& minscry, float& horind, float& synt, bool originTopLeft);
    static void Nearsxdmousexy(int16_t& xm, int16_t& ym, float& x, float& y, float& vav, int32_t& xminv,
                               int32_t& yminv, int32_t& xmaxv, int32_t& ymaxv, int32_t& scrwx, int32_t& scrwy,
                               float& minx, float& miny, float& maxx, float& maxy, float& ZoomDx, float& ZoomDy,
                               float& horind, bool originTopLeft);
    static void NearDrawUnitsX(int32_t& xm, float& x, float& horind, int32_t& scrwx, float& ZoomDx);
    static void NearDrawUnitsY(int32_t& ym, float& y, int32_t& scrwy, float& ZoomDy);
    // Steps 1 to 9 of the zoom range; fNotNormalizeZoom keeps the drawing area.
    // False when the window was not stretched (a flat request, a scale of 0).
    static bool MakeZoomRange(float& zx1, float& zy1, float& zx2, float& zy2, int32_t& scrwx, int32_t& scrwy,
                              float& synt, float& wdmaxx, float& wdmaxy, float& minx, float& miny, float& maxx,
                              float& maxy, float& ZoomDx, float& ZoomDy, bool fNotNormalizeZoom);
    // Steps of the arrow keys (two character cells) and of the page keys.
    void ZoomXYScroll(int32_t xminv, int32_t yminv, int16_t charw, int32_t charh, float& Xsclorll, float& Ysclorll,
                      float& Ysclorllp, float& Xsclorllp);
    // Moves the zoom window for one scroll, pan or dynamic-zoom step.
    void NewZoomZxy(int16_t energty, float& Xsclorll, float& Ysclorll, float& Ysclorllp, float& Xsclorllp,
                    float& zx1, float& zx2, float& zy1, float& zy2, float& wdminx, float& wdmaxx, float& wdminy,
                    float& wdmaxy, int16_t& fSetFirstZoom);

    // The drawing area from the extents: the settings' default limits for
    // an empty drawing or a flat direction, then the margins.
    void NearSxdwindowsize(float& wdmaxx, float& wdminx, float& wdmaxy, float& wdminy, float& wdmaxz, float& wdminz,
                           float& dmaxx, float& dminx, float& dmaxy, float& dminy, float& dmaxz, float& dminz);
    // Runs the extents walk for CalcExtends (84) and the internal bounds
    // command (201), or when the area is the extents or the extents are 0.
    void CheckIfWandExt(int16_t energty, float& wdmaxx, float& wdminx, float& wdmaxy, float& wdminy, float& wdmaxz,
                        float& wdminz, float& dmaxx, float& dminx, float& dmaxy, float& dminy, float& dmaxz,
                        float& dminz);
    // The block's extents (limit e: nothing found) become the segment's
    // corners xyz1[1, 2] and [4, 5]; NewBlRange := 2.
    static void SetNewblockrange(std::vector<float>& xyz1, float& dminx1, float& dminy1, float& dmaxx1,
                                 float& dmaxy1, float e, int16_t& NewBlRange);

    // ---- Crosshair pieces (control/interp) ---------------------------------------------
    // The crosshair lines through the pointer (nothing while AutoRedraw is
    // off), then the zoom cursor during zoom input, else the point circle
    // of CrossCircleSize pixels during point input.
    void NearStauros1(int32_t xms, int32_t yms, int16_t selectw, int16_t Stclr, int32_t xminv, int32_t yminv,
                      int32_t xmaxv, int32_t ymaxv, int16_t zoomon, int16_t lineon);
    // The transform preview begins: the pick values saved into the old*
    // copies, the selection switched to drawing only the selected items;
    // at the transformation's start they are drawn once in the copy pen.
    void NearStauros2(int16_t& checkclick, int16_t& mselect, int16_t& selecton, int16_t& onlyselect, float& x1dist,
                      float& y1dist, int16_t transtart, int16_t& oldmselect, int16_t& oldselecton,
                      int16_t& oldonlyselect, float& oldx1dist, float& oldy1dist);
    // The displacement of the transform preview from the first point to
    // the pointer's world point.
    static void NearStauros3(int16_t& onlyselect, float& RotX, float& RotY, float& x1dist, float& y1dist, float FirstX,
                             float FirstY, float wx, float wy);
    // Ortho: the new point moved onto the horizontal or the vertical
    // through the first point (equal distances go vertical); nothing with
    // OrthoOn 0 or a box input (ArcOn 3).
    static void OrthoSecondPoint(int16_t OrthoOn, int16_t ArcOn, float FirstX, float FirstY, float& NewX, float& NewY);
    // The automatic snap point, when the automatic snap is on and its
    // object shows one: the new point becomes it (True).
    bool AutoOsnapApply(float& NewX, float& NewY);

    // The pick cross: two diagonals of CrossCircleSize pixels around the
    // mouse, an end outside the view box moved to the mouse point. The
    // corners are 16-bit: one beyond raises error 6.
    void XiZoom(int16_t selectw, int16_t xms, int16_t yms, int16_t stclr, int32_t xminv, int32_t yminv,
                int32_t xmaxv, int32_t ymaxv);
    // Writes the segment xyz1 (six values) at the page offset ena and, for
    // an arc (IsArc 1), the centre, radii and two points at tria .. eji, for
    // a text (IsText 1 too) three more at epta .. ennea. Points hold their
    // values from index 1.
    void EnimerosiXYZ(std::span<uint8_t> page, int16_t ena, int16_t tria, int16_t tesera, int16_t pente,
                      int16_t eji, int16_t epta, int16_t okto, int16_t ennea, const float* xyz1, const float* xyzC,
                      const float* xyzR, const float* xyzE1, const float* xyzE2, const float* xyzE3,
                      const float* xyzE4, const float* xyzE5, int16_t IsArc, int16_t IsText);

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
    // The ring emptied without the undo recorder's links (the instance's
    // end, after they went).
    void ClearUndoRing()
    {
        if (UndoActive == 1)
            UndoDeactivate();
    }
    int32_t UndoTop = 0;
    int32_t UndoActive = 0;
    int32_t UndoOldest = 0;
    int32_t UndoLimit = 0;
    int32_t UndoNextSlot = 0;


    // ---- Record parts (geometry construction) -----------------------------------------
    // The nine values of m row by row and 28 zero bytes (64 bytes). A matrix
    // within 0.0001 of the identity is first made the exact identity and
    // flag becomes 0. A matrix smaller than 3 x 3 is completed from the identity.
    void MakeTransString(LibMath::Matrix& m, std::string& text, int16_t& flag);
    // ---- Copies of the walk's copy mode ---------------------------------------------------
    // Commits the record rebuilt in builder (emptied) to the copy buffer
    // of the walk: its property part appended, then as a record item (16-bit
    // record length, low byte first, and the bytes) added to bufferstr
    // unless that would pass both 2,000 characters and the record limit
    // StartPos + bufmax + 5. A buffer over 2,000 characters, or one the item
    // did not fit, is written to the copy file as one item
    // (LibFileIO::WriteLenString at position) and emptied; an item that did
    // not fit starts the new buffer. False when the record was left out: an
    // empty builder, a record of the limit or longer, or a write that
    // failed (the buffer then stays as it was, without the record).
    bool SetNewDrawCopy(int16_t StartPos, cAddString& builder, std::string& bufferstr, int32_t bufmin,
                        int32_t bufmax, int16_t fileNumber, int64_t& position, const std::vector<std::string>& props);

    // ---- Block transforms of records (geometry construction) ----------------------------
    // Writes the transform part (dimension byte, kind byte, the matrix as
    // MakeTransString packs it, a zero byte and "]", BLKlen = 68 bytes) 8
    // bytes after the name field at the 0-based index namePos of buffer;
    // text receives it. BLKtrans becomes 0 for a matrix within 0.0001 of
    // the identity. rt::Error 9 when it does not fit the buffer, 5 for a
    // BLKlen other than the part's length.
    void SetBlockTrans(std::span<uint8_t> buffer, size_t namePos, std::string& text, LibMath::Matrix& matrix,
                       int16_t BLKdim3, int16_t& BLKtrans, int16_t BLKlen);
    // A nested insert in a block: its transform (read 8 bytes after the name
    // field at namePos) times the parent's, when ParentBL is a transform of
    // a non-zero kind, written back into the record; childBL receives the
    // record's transform text. BLKT2, BLKdim3 and BLKtrans come out as the
    // parent's (identity and 0 without one). A child part that is no
    // transform is left as it is.
    void MakeChildsBlock(std::span<uint8_t> buffer, size_t namePos, const std::string& ParentBL,
                         std::string& childBL, LibMath::Matrix& BLKT2, int16_t& BLKdim3, int16_t& BLKtrans,
                         int16_t BLKlen);
    // Tmat2d := BLKT2; within 0.0001 of the identity both become the exact
    // identity and BLKtrans 0; btrns := BLKtrans.
    static void GetBlocksTransformInside(int32_t rows, int32_t cols, LibMath::Matrix& BLKT2, int16_t BLKdim3,
                                         int16_t& BLKtrans, int16_t BLKlen, LibMath::Matrix& Tmat2d,
                                         int16_t& btrns);
    // The box of an ellipse from its centre and radii.
    static void MakeRealEllipseRange(float cx, float cy, float rx, float ry, float& x1, float& y1, float& x2,
                                     float& y2);
    // Writes the segment (seg 1..6) at segPos and points 5 and 6 (1..3) at
    // pos5 and pos6 (0-based page offsets) in the instance's real format.
    void MakeNowArcRange(std::span<uint8_t> page, uint16_t segPos, uint16_t pos5, uint16_t pos6, const float* seg,
                         const float* p5, const float* p6);
    // The four corners of a text's box (x1, y1)-(x2, y2), in the order its
    // record keeps them: (x1, y1), (x2, y2), (x1, y2), (x2, y1).
    static std::array<std::array<float, 2>, 4> TextBoxCorners(float x1, float y1, float x2, float y2)
    {
        return {{{x1, y1}, {x2, y2}, {x1, y2}, {x2, y1}}};
    }
    // Writes the segment and makes points 6 to 9 the corners (x1, y1),
    // (x2, y2), (x1, y2), (x2, y1) of its box, their z kept, and writes them.
    void MakeNowTextRange(std::span<uint8_t> page, uint16_t segPos, const uint16_t (&pos)[4], const float* seg,
                          float* p6, float* p7, float* p8, float* p9);
    // Draws one framed record (2-byte length, "[", body, "]") given as text
    // with the block walk in colour, with its own transform only; fNoProp
    // -1 (or properties off) reads it without a property part.
    void ShowSxdRecord(const std::string& objct, int16_t colour, int16_t fNoProp,
                       const std::vector<std::string>& sProperties);

    // The 16 bytes after the kind byte at the 1-based position kindPos:
    // attribute bytes and handle. std::out_of_range past the page.
    void GetObjSet(int32_t kindPos, std::span<const uint8_t> page, std::string& set);

    // ---- Angles (geometry construction) -----------------------------------------------
    // The angle in degrees, 0 to 360, of (x, y) seen from (xc, yc): the
    // arctangent's magnitude placed in its quadrant; 90 or 270 when the x
    // difference is near zero.
    static void FindRealAngle(float x, float y, float xc, float yc, float& angle);

    // ---- Box-drawing characters (text) ------------------------------------------------
    // The segments of a DOS box-drawing character (176..223) or of the cell
    // outline reaching a quarter cell below the baseline (256), drawn with
    // single lines in a cell xw wide and yw high: ling segments of four MBF
    // reals each in segs. Other codes give 0 segments and an empty string.
    // Returns 0.
    static int16_t SpecialSxdChars(int16_t asci, float xw, float yw, int16_t& ling, std::string& segs);

    // ---- Writers with the engine's pen; undo kind 0 pushes nothing ---------------------
    void WriteLinesPoints(float x1, float y1, float z1, float x2, float y2, float z2);
    void NewDrawLine(int16_t undoKind, float x1, float y1, float z1, float x2, float y2, float z2,
                     const std::vector<std::string>& props, bool fNoPause);
    void NewDrawArc(int16_t undoKind, float x1, float y1, float z1, float x2, float y2, float z2, float xc, float yc,
                    float zc, float xr, float yr, float zr, const std::vector<std::string>& props);
    // Style -1 takes the engine's text style and text scale.
    void NewDrawText(int16_t undoKind, int16_t style, const std::string& text, float x, float y, float z,
                     float xScale, float yScale, int16_t transformFlag, const LibMath::Matrix& matrix,
                     const std::vector<std::string>& props, int16_t drawStyle);
    void NewDrawPolygon(int16_t boxOn, int16_t undoKind, float x1, float y1, float x2, float y2, float radius,
                        int16_t vertexCount, const std::vector<std::string>& props);
    void NewDrawPolyLine(int16_t undoKind, std::string& polyStr, const std::vector<std::string>& props);

    // ---- Undo entries: a 2-byte kind (low byte first), then data ------------------------
    // Nothing for an empty selection; ContRedo 2 stores the kind negated
    // and becomes 0.
    void PutUndoString(int16_t kind, const std::string& selection, int16_t& ContRedo);
    // Pushed even with empty data.
    void PutNowUndoString(int16_t kind, const std::string& data);
    // Command 93 thaws, 94 freezes one layer; with undoFlag 1 the change is
    // recorded (24 or 25 and the layer byte) and undoFlag becomes 0.
    void UndoThawFreeze(int16_t command, int16_t layer, std::vector<int16_t>& frozen, int16_t& undoFlag);
    void SetZoomUndoKind(int16_t kind, float x1, float y1, float x2, float y2);
    // The first flag that is 1 decides: rotate, mirror, scale, move, transform.
    void MakeUndoStrTranformation(const std::string& selection, int16_t rotateOn, float angle, float cx, float cy,
                                  int16_t mirrorOn, float mx1, float my1, float mx2, float my2, int16_t scaleOn,
                                  float sx, float sy, int16_t moveOn, int16_t unused, int16_t transformOn,
                                  const LibMath::Matrix& matrix);

    // ---- Readers for the command interpreter --------------------------------------------
    static void SeeKindUndo(int16_t& kind, int16_t& rangeFlag, int16_t& blockFlag, int16_t& noSelection);
    // False (nothing changed) when the entry is shorter than its count says.
    bool Kind13Undo(const std::string& entry, std::string& selection, std::string& oldCoordinates,
                    int16_t& refreshCoordinates, std::string& redo, int16_t& drawingChange, int16_t& redoFlag,
                    int16_t currentCommand);
    // False when the entry holds less than the four reals.
    bool Kind1617Undo(const std::string& entry, float& x1, float& y1, float& x2, float& y2);
    // What MakeTransfUndo unpacks and the redo entry it builds.
    struct TransfUndo {
        std::string redo;
        int16_t redoFlag = 0;
        std::string selection;
        int16_t drawingChange = 0;
        int16_t noSelection = 0;
        float angle = 0, cx = 0, cy = 0;
        int16_t rotateOn = 0;
        int16_t transformOn = 0;
        LibMath::Matrix matrix;
        float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;
        int16_t mirrorOn = 0;
        float sx = 0, sy = 0;
        int16_t scaleOn = 0;
        int16_t moveOn = 0;
        int16_t stretchOn = 0;
        std::string stretchFlags;
    };
    // False (t unchanged) for another kind or an entry shorter than its
    // layout; a kind-9 entry with a factor 0 leaves redo and redoFlag as they were.
    bool MakeTransfUndo(int16_t kind, const std::string& entry, TransfUndo& t);
    // Takes the next command (2 bytes) off the front of the buffer, empties
    // entolmsg and puts the command's name on the status line; False when
    // the buffer holds less than 2 bytes.
    bool BufferEnergeia(std::string& buffer, int16_t& command, std::string& entolmsg, int16_t& fromBuffer);

    // ---- Small routines -----------------------------------------------------------------
    // Parks the buffer as page current and loads page wanted into it; equal
    // numbers do nothing. False when either move failed (the buffer then
    // still holds page current).
    bool SwapSxdPages(std::vector<uint8_t>& buffer, float current, float wanted);
    static void Let4Integer(int16_t& a, int16_t& b, int16_t& c, int16_t& d, int16_t value);
    // The transform kind of the running edit: 1 when any of TranformOn,
    // rotateon, mirroron, scaleon is 1; else 2 when moveon is 1; else 0.
    static void Nearmatrch(int16_t& matrch, int16_t rotateon, int16_t mirroron, int16_t scaleon, int16_t moveon,
                           int16_t TranformOn);
    // ---- Polls of the mouse bridge (control/interp) -----------------------------------
    // One poll (function 3, waiting for the button to come up) from and
    // into the engine's pointer KlMouseX, KlMouseY; m2 1 for a click taken.
    // False when the container refused the click.
    bool MouseNow(int16_t& m2);
    // A poll whose click counts whatever it answered: m2 := 1.
    void takelastpress(int16_t& m2);
    // Reads the pending key: Esc (and any Esc after it; the first other key
    // read after them is dropped) gives CancOn 1 and sets the cancel flag
    // (cModSxd::SetSxdCancel); anything else CancOn 0.
    void SeeForCancel(int16_t& CancOn);
    // A poll that only refreshes the engine's pointer; cs := "0".
    void SeeForMouseButtonPress(std::string& cs);
    // Moves the crosshair position by staurstep with the cursor keys; a
    // move that would leave the pixel window is undone and gives the
    // cursor key's action (-72, -80, -75, -77); PgUp, PgDn, Ctrl+Left and
    // Ctrl+Right give -73, -81, -115, -116 without a move. Any other key
    // changes nothing.
    static void MoveMouseCs(const std::string& cs, int16_t& energty, int16_t& xMouse, int16_t& yMouse,
                            int16_t staurstep, int32_t xminv, int32_t yminv, int32_t xmaxv, int32_t ymaxv);
    // The dimension settings of the control's properties into the engine's
    // dimension state (control/construct).
    void SetDimensionProperties();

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
    // The block file path of a block name, given as text or as an insert
    // record's name field holds it (BlockNames::Text); empty for an empty
    // name and for a name that is no plain file name ("/", "\", ":",
    // control bytes, "." or "..").
    void GiveMeBlock(std::string_view fl, std::string& Bfl);
    // A block insert about to be drawn: the block colours (cModSxd2::
    // BlockColor), the block file made available and its size (0 when it
    // exists nowhere; cModKelo::BlockLibExist). While LShow is 1 or more the
    // path becomes a line of the work folder's "~block.tmp" (opened as
    // listFile when LShow is 1), LShow grows by 1 and BlockRf becomes 0. A
    // list that cannot be opened is left out. Defined with the view.
    void NearBlock1(int16_t& colour, int16_t& BakRnd, int16_t& SelPoi, int16_t& SelClr, const std::string& blkfl,
                    int32_t& FileSize, int16_t& LShow, int16_t& listFile, int16_t& BlockRf);
    // Keeps the block files named in the block list "~block.tmp", deletes
    // the others, updates the \BLOCKS entries, deletes the list.
    void KillNoKlBlkFiles();
    void RenBBLFiles();

    // ---- Switching, save-as and command support ---------------------------------------------
    // Switches the store to the requested drawing (the control's drawing
    // name); nowfile becomes its name. A changed drawing is saved first
    // with SaveOnExit on, and after a Yes to the question with it off.
    // When that save fails the switch stops: the drawing stays open with its
    // changes, the user is told, and the answer is false.
    bool SwapSxdDrawFiles(std::string& nowfile, const std::string& requested);
    void CheckNowFile(std::string& oldnowfile, const std::string& nowfile, int16_t& MustSave, int16_t& MustReSet);
    // Save As (command 121): the request of the control's SaveAs method,
    // else the in-canvas prompt; a bare name only.
    void SaveAsFile(int16_t viewcl, int16_t& boxans, std::string& nowfile);
    void FilerFile(int16_t& boxans, std::string& blockname, std::string_view ext);
    // Tells the user, in the control's language, that the drawing was not
    // written to file, and what became of it: nothing more said, the file
    // kept as it was, or the drawing left open with its changes.
    enum class NotSavedThen { Nothing, FileKept, StaysOpen };
    static void TellNotSaved(const cKeloProp* prop, const std::string& file, const char* title, NotSavedThen then);
    void UnableComMsg(int16_t& delcmnd);

    // ---- Command table, command line and status line (control/commands) ------------------
    // The rows of the text screen's 25: the command and status line, and
    // the last row of the command area above it.
    static constexpr int16_t CommandLineRow = 24, CommandAreaLastRow = 23;
    // The status colour of the text screen (the outside tools' common data).
    int16_t StatusColour() const;
    // Reads maxkvd entries of the table from the open input file flj into
    // sxdk: per entry its number (ending at a comma) and its name, stored
    // as the number's two bytes and the name without trailing blanks. A
    // fault (the end of the file, an entry without a comma, a number that
    // is none) ends the read: maxkvd becomes the count read.
    static void loadsxdmenu(int16_t flj, int16_t& maxkvd, rt::OneBased<std::string>& sxdk);
    // The text window of the input box's layout.
    void SetSxdtextW(int16_t tx1, int16_t tx2, int16_t ty1, int16_t ty2);
    int16_t TextWinX1 = 0, TextWinX2 = 0, TextWinY1 = 0, TextWinY2 = 0;
    // h1 left-justified in cmndlinew characters shown on the last row; the
    // cursor after the prompt; OldComH the line, h1 emptied.
    void ResetCommandLine(std::string& h1, int16_t cmndlinew, int16_t cmndlx0, int16_t& inpcomx, int16_t& inpcomy,
                          const std::string& cmndline, std::string& OldComH);
    // Clears rows yapo to yto + 1 of the command area.
    static void scrollcmndline(int16_t yapo, int16_t yto, int16_t atr, int16_t cmndlx0, int16_t cmndlinew,
                               int16_t inpcomx, int16_t inpcomy);
    // What was typed after the prompt's ":" (trimmed, upper case); the text
    // screen keeps no typed text, so entermsg is always "".
    void GiveMeCmndLStr(int16_t cmndlinew, std::string& under, int16_t cmndlx0, int16_t ycmnd, std::string& entermsg);
    // OkSame 1 when the texts are equal, or equal without trailing blanks in
    // upper case; else 0.
    void CompareMeanOfStrings(const std::string& a1, const std::string& a2, int16_t& OkSame);
    // Message vav of the language's message file on the status line.
    void ShowMessage(int16_t vav);
    // j left-justified in cmndlinew characters on the last row; OldComH the
    // line, j emptied.
    static void StatusLineInside(std::string& j, int16_t atr, int16_t cmndlx0, int16_t inpcomx, int16_t inpcomy,
                                 int16_t cmndlinew, std::string& OldComH);
    // The per-command flags after a redraw: delcmnd 1, every other 0.
    static void CancelAfterShow(int16_t& drawchange, int16_t& delcmnd, int16_t& refreshz, int16_t& zoomon,
                                int16_t& inwinsel, int16_t& noselected, int16_t& redoon, int16_t& eraseon,
                                int16_t& ExplodeOn, int16_t& PeditOn, int16_t& RangeSel, int16_t& DivideOn,
                                int16_t& DivideCount);
    // The old design's message icon: nothing.
    static void ShowIconInformation(int16_t& /*delaycount*/, std::string& /*Kcs*/, float& /*StarsTime*/) {}
    // The thumb position t on a bar of barle for the visible range within
    // the full range (0 when barle is 0).
    static void sxdshbara(float barle, float anowmin, float anowmax, float amin, float amax, int16_t& t);
    static void ComSwapNewFile(int16_t& drawchange, int16_t& menuchange, int16_t& Scrollchange);
    void OpenSxdPolyline(int16_t& polyLnOn, int16_t& lineon, int16_t& firstsec, float aasxdar, float objpoi,
                         std::vector<uint8_t>& sxdarr, float& BAKaasxdar, float& BAKobjpoi);

    // ---- Transformation, stretch, divide and explode of the walk's edit jobs ----------
    // Builds mat2d once (built 0 on entry, 1 after): the first flag on of
    // rotate, mirror, scale, move (by ScaleX, ScaleY) or the given matrix;
    // ok is the builder's flag (1: usable). No flag leaves both as they are.
    void GetSxdTransFormation(int16_t& built, int16_t& ok, int16_t rotateon, int16_t mirroron, int16_t scaleon,
                              int16_t moveon, float theta, float RotX, float RotY, float mirX1, float mirY1,
                              float mirX2, float mirY2, float ScaleX, float ScaleY, LibMath::Matrix& mat2d,
                              int16_t TranformOn, const LibMath::Matrix& TransArr);
    // The record's transform (transBl) times the running transformation,
    // written back 8 bytes after the name field at the 0-based namePos;
    // NewBlRange 1 after a rotation or a mirror; drawtrans 1.
    void SetBlocksParam(std::span<uint8_t> buffer, size_t namePos, std::string& transBl, LibMath::Matrix& BLKT2,
                        int16_t& BLKdim3, int16_t& BLKtrans, int16_t BLKlen, int16_t mirroron, int16_t scaleon,
                        int16_t moveon, int16_t rotateon, float theta, float RotX, float RotY, float mirX1,
                        float mirY1, float mirX2, float mirY2, float ScaleX, float ScaleY, int16_t TranformOn,
                        const LibMath::Matrix& TransArr, int16_t& drawtrans, int16_t& NewBlRange);
    // StretchOn 0 moves both ends; 1 the ends inside the window (code := one
    // character 0 none, 1 first, 2 second, 3 both); 2 the ends code names.
    void FindStretchXY(int16_t StretchOn, float selx1, float sely1, float selx2, float sely2, float x1, float y1,
                       float x2, float y2, float& xe1, float& ye1, float& xe2, float& ye2, float xDist, float yDist,
                       std::string& code);
    // ---- Text records (control/construct) --------------------------------------------
    // The extents of the text box of h (n characters, L lines: width
    // scalX * TextWX * (n - 1), height scalY * TextHY * L) at (x, y) through
    // the matrix; both z bounds are z.
    static void GetTextBorder(const std::string& h, float x, float y, float z, float scalX, float scalY,
                              float TextWX, float TextHY, const LibMath::Matrix& matrix, float& tdminx,
                              float& tdminy, float& tdminz, float& tdmaxx, float& tdmaxy, float& tdmaxz);
    // The text renderer's measuring mode as the view hands it to the text
    // writer: the box of the text part (in: the box to keep when nothing is
    // measured).
    using TextMeasure = std::function<void(const std::string& text, float& x1, float& y1, float& x2, float& y2)>;
    // Appends a text record (kind 6) to the builder: head, measured extents,
    // position and scales, style factors, room for the four corners, the
    // text part (the style's font string first while Windows fonts are on),
    // the transform part with the style and the property part.
    void MakeWriteText(cAddString& sObjStr, int16_t TStyle, const std::string& sMyText, float x, float y, float z,
                       float scalX, float scalY, float TextWX, float TextHY, int16_t telch, int16_t iTrns,
                       LibMath::Matrix& matrix, const std::vector<std::string>& sProperties, int16_t tDrawStyle,
                       const TextMeasure& measure);

    // The four corners transformed by M in place, and their extents.
    static void TransFindBoxMinMaxXY(float& x1, float& y1, float& x2, float& y2, float& x3, float& y3, float& x4,
                                     float& y4, float& minx, float& miny, float& maxx, float& maxy,
                                     const LibMath::Matrix& M);
    // Nothing below 2 parts; else a zero-length line at each of the
    // DivideCount - 1 division points (unless Oshow, undo kind 0, the range
    // extended), each shown in colour 0.
    void DivideLine(int16_t Oshow, std::string& ExplodeStr, float x1, float y1, float z1, float x2, float y2,
                    float z2, int16_t DivideCount, int16_t GrClr, const std::vector<std::string>& props);
    // For each end of the line to trim (b), the cut point of the trimmed
    // copy (c) nearest to it so far.
    static void NearTrimLines(float cx1, float cy1, float cx2, float cy2, float bx1, float by1, float bx2, float by2,
                              float& olddxy1, float& olddxy2, float& chx1, float& chy1, float& chx2, float& chy2);
    // The matrix written as the record's transform (text receives it), then
    // the whole frame (length, record) renewed as a new record; with
    // ExplodeOn 1 the layer byte becomes layer.
    std::string ExplodeArcText(int16_t StartPos, std::span<uint8_t> buffer, int32_t position, int32_t length,
                               size_t namePos, LibMath::Matrix& matrix, int16_t BLKdim3, int16_t& BLKtrans,
                               int16_t BLKlen, std::string& text, int16_t ExplodeOn, int16_t layer);
    // The preview transformation of show mode 1 from the drag (x1dist,
    // y1dist): the scale factors while scaling (scaleequ 1: both the drag's
    // length), else the rotation angle theta while rotating (an x1dist of 0
    // becomes 1E-07). Nothing while an API call supplies them (AutoAction).
    void NearOnlySelect(int16_t& OrthoOn, int16_t& scaleon, int16_t& scaleequ, int16_t& rotateon, float& RotX,
                        float& RotY, float& x1dist, float& y1dist, float& ScaleX, float& ScaleY, float& theta);
    // Built with the command interpreter: the closing of explode, Pedit,
    // stretch and divide.
    // The close of an explode, Pedit, stretch or divide pass (the first
    // whose flag is on): its undo entries, or message 16, 17, 18 or 19 when
    // it has nothing to record; then the selection is cleared and the
    // command's flag reset to 0. A stretch records the flag string and the
    // move back (-ScaleX, -ScaleY) and sets transdone.
    void ExplPedStreDiv(int16_t& ExplodeOn, std::string& SelectStr, std::string& ExplodeStr, int16_t& ContRedo,
                        int16_t& PeditOn, std::string& BpolyStr, std::string& UndofsStr, int16_t& StretchOn,
                        int16_t moveon, int16_t redoon, float ScaleX, float ScaleY, int16_t& DivideOn,
                        int16_t firstdr, int16_t& transdone, const std::vector<std::string>& props);
    // -1 to go on with the transformation, 0 when the host cancelled its
    // Before event (the first flag on of rotate, mirror, scale, move by
    // ScaleX and ScaleY, the given matrix); -1 without an event while
    // events are paused. The host may change the values it is handed (the
    // interpreter's fields): the transformation goes on with them.
    int16_t BeforeTransformation(int16_t rotateon, int16_t mirroron, int16_t scaleon, int16_t moveon, float& theta,
                                 float& RotX, float& RotY, float& mirX1, float& mirY1, float& mirX2, float& mirY2,
                                 float& ScaleX, float& ScaleY, int16_t TranformOn, LibMath::Matrix& TransArr);
    // ---- Multiple copy -----------------------------------------------------------------
    // The base point and step; a zero x step takes the y step, then a zero
    // y step the x step.
    static void MultiBDxy(float FirstX, float FirstY, float NewX, float NewY, float& MultiBx, float& MultiBy,
                          float& MultiDx, float& MultiDy);
    // The move of copy (MultiCx, MultiCy): from the base point to its place.
    static void MultiFirstNewXY(float& FirstX, float& FirstY, float& NewX, float& NewY, float MultiBx, float MultiBy,
                                float MultiCx, float MultiCy, float MultiDx, float MultiDy);
    // The next copy: along the row, then the next row; past the last row
    // MultiOn becomes 0.
    static void MultiCount(int16_t& MultiOn, float& MultiCx, float& MultiCy, float MultiMx, float MultiMy);
    // ---- Polylines being drawn -------------------------------------------------------------
    // The polyline is finished: its temporary line records are cleared from
    // every page it wrote (from its start in its first page to each page's
    // end) and the write position goes back to its start, that page loaded.
    void SetNewPolyline(float& aasxdar, float& BAKaasxdar, float& objpoi, float& BAKobjpoi, float& MaxBytes,
                        std::vector<uint8_t>& sxdarr);
    // A back step: the last temporary record (the 51 bytes just before the
    // write position) is cleared, the page saved and objpoi moved back by
    // 51. Nothing when no whole record of the polyline lies before it in the
    // current page.
    void DeleteLastPolylineLine(int16_t aaLine, float& aasxdar, float& BAKaasxdar, float& objpoi, float& BAKobjpoi,
                                float& MaxBytes, std::vector<uint8_t>& sxdarr);
    // The four sides 1-2, 2-3, 3-4, 4-1 drawn in colour (0 or more), or with
    // colour -1 tested against the pick box: colour becomes -2 at the first
    // side that is not caught. Defined with the view.
    void ShowParallilogrammo(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                             int16_t& colour);
    // The preview of a circle (TojoOn 0) or an arc (polyLnOn 1) through the
    // three points; nothing when they make no circle. Defined with the view.
    void ShowArc3Points(int16_t TojoOn, int16_t polyLnOn, float FirstX, float FirstY, float Secndx, float Secndy,
                        float newxe, float newye, int16_t Stclr, int16_t ipax, int16_t iStyle, float& ArcPoints,
                        int16_t ArcCenter, const std::vector<std::string>& sProperties);
    // ---- Parked selections ------------------------------------------------------------------
    // Parks a text of any length outside the instance (a memory block, else
    // a spill file of the work folder) and gives its 7-character key; an
    // empty key for an empty text (nothing parked) and when it could not be
    // parked.
    void PushSelectStr(const std::string& text, std::string& key);
    // The parked text of the key, given back whole and released; the empty
    // key gives the empty text; False (text empty) for a key that names
    // nothing parked.
    bool PopSelectStr(const std::string& key, std::string& text);
    // The size of an array of 16-bit values indexed 0..n: count n, bytes 2n
    // kept in 16 bits (above 32,767 the value less 65,536); 0 for none.
    static void ArrayDiastBytes(const std::vector<int16_t>& values, int16_t& bytes, float& count);
    // 1 when box A and box B overlap (each tested against the other's
    // diagonals), else 0.
    static int16_t SxdSelectBox(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                                float by2);
    // ---- Block files (geometry construction) ----------------------------------------------
    // Extents of the records of a block file under the identity and the base
    // point of its header: -1 when records gave extents, else 0.
    int16_t GetBlockBorder(const std::string& fileName, float& minx, float& miny, float& minz, float& maxx,
                           float& maxy, float& maxz, float& basex, float& basey, float& basez);
    // Extents and base point of a block file: from its records, else from its
    // header (result 1 when the header's stored range gives them). A file
    // that is missing or empty leaves the outputs (result 0).
    int32_t GetBlocksRange(const std::string& fileName, float& dmaxx1, float& dminx1, float& dmaxy1, float& dminy1,
                           float& dmaxz1, float& dminz1, float& basex, float& basey, float& basez);
    // ---- Arcs and ellipses by points (geometry construction) ------------------------------
    // Centre and radii of an ellipse from two points: CentRadOn 0 centre and
    // corner, 1 centre and a point of the circle, 2 a diameter; a zero radius
    // takes the other; the box is the centre minus and plus the radii.
    static void MakeEllipse(int16_t CentRadOn, float fx, float fy, float nx, float ny, float& CentX, float& CentY,
                            float& aR, float& bR, float& ecx1, float& ecy1, float& ecx2, float& ecy2);
    // The arc around (xc, yc) of radius R from the start to the end point
    // through the third point (NewX, NewY), counter-clockwise, in steps of
    // 360 / ArcPoints degrees (0 becomes 72). okadd1 on entry: -1 draws it
    // with its construction lines, -2 builds it, -3 builds and draws, -4
    // draws, any other value also writes one line record per segment; on
    // return 1, or 0 when the segment builder was full. Built segments (24
    // bytes, the later point first) are appended to polyStr. ArcCenter 1
    // takes the centre as the foot of the third point on the chord's
    // bisector and the geometry library's points of that arc.
    void MakeArc3Points(float xc, float yc, float zc, float R, float Startx, float Starty, float Endx, float Endy,
                        float NewX, float NewY, float& ArcPoints, std::string& polyStr, int16_t& okadd1,
                        int16_t colour, const std::vector<std::string>& sProperties, int16_t width = -1,
                        int16_t style = -1, int16_t ArcCenter = 0);
    // kfora 1 appends the segments as they are, else in reverse order.
    static void AddTojoToPolyline(int16_t kfora, std::string& polyStr, const std::string& segments);
    // The snap point on a segment: pointOn 1 the end nearer to the pick
    // point (the second at equal distance), 2 the mid point, 3 the pick
    // point when it lies on the segment (else as 1); a segment of no length
    // gives its first end; 0 and other modes change nothing.
    static void endpointmth(int16_t pointOn, float x1, float y1, float x2, float y2, float kx, float ky, float& NewX,
                            float& NewY);
    // The circle of centre (xc, yc) and radius R as ellipse outputs.
    static void MakeCircle3Points(float xc, float yc, float R, float& fx, float& fy, float& aR, float& bR,
                                  float& ecx1, float& ecy1, float& ecx2, float& ecy2);
    // ---- Record copies of the walk's copy mode and parallel offsets (geometry construction) ----
    // The size of the offset vector of a parallel at distance OffsetD
    // (both outputs 0 or more for OffsetD 0 or more).
    static void ParallelFromDistance(float x1, float y1, float x2, float y2, float OffsetD, float& PdistX,
                                     float& PdistY);
    // The vector that moves the segment by OffsetD towards the side of the
    // point (x1dist, y1dist); (0, 0) for a point on the line.
    static void OffsetLinePoint(float x1, float y1, float x2, float y2, float OffsetD, float x1dist, float y1dist,
                                float& dx, float& dy);
    // Builds in sObjStr the copy of the current record, moved by (x1dist,
    // y1dist) or, with OffsetOn, offset by OffsetD towards that point (no
    // copy, an empty builder, when it lies on the line; the offset segment
    // is shown in colour). A polyline's later segments are appended to the
    // copy the builder holds. Unless properties are being set the copy is
    // selected and the source's byte at selcpos (1-based) becomes mhden
    // (drawtrans 1). A block-like record (isBlock 1) is copied whole from
    // the page (recordPosition and recordLength 1-based, with its length
    // bytes, "[" and one last byte dropped), its extents and the
    // translation row of its transform moved (a text's corners xyzE2 ..
    // xyzE5 too); the source's transform part (8 bytes after the name
    // field at the 0-based apoblock) is the same afterwards. Points hold
    // their values from index 1.
    void PushDrawForCopy(int16_t OffsetOn, float OffsetD, cAddString& sObjStr, const std::string& ObjIdent,
                         std::span<uint8_t> sxdarr, int32_t recordLength, int32_t recordPosition, int16_t spos,
                         int32_t apoblock, float x1dist, float y1dist, int16_t kindline, int16_t& drawtrans,
                         int16_t mhden, int32_t selcpos, const float* xyz1, const float* xyzE2, const float* xyzE3,
                         const float* xyzE4, const float* xyzE5, int16_t IsLine, int16_t isBlock, int16_t IsText,
                         int16_t BLKlen, int16_t colour);

    // ---- Resets of the running-command cancel (control/interp) ---------------------------
    // Each takes the interpreter's fields of its group by reference and
    // resets them: numbers 0, texts empty, TransArr the identity.
    static void CancelDiafora1(int16_t& DivideOn, int16_t& DivideCount, int16_t& MeasureOn, float& MeasureD,
                               int16_t& TojoOn, int16_t& BlockOn, std::string& blockname, std::string& Text,
                               float& TextScaleX, float& TextScaleY, int16_t& zoomon, int16_t& selecton,
                               int16_t& selectoff, int16_t& OffsetOn, float& EllpseArea, int16_t& intersecon,
                               int16_t& intersecoff, int16_t& OsnapOn, int16_t& OnlyPointOn);
    // Also empties the action queue, sets delcmnd 1 and the click to -1.
    static void CancelDiafora2(int16_t& BreakOn, int16_t& BreakOff, int16_t& CancelOn, int16_t& pointOn,
                               int16_t& textOn, int16_t& newPolyL, int16_t& extendon, int16_t& extendoff,
                               std::string& extstr, std::string& oldxyz, int16_t& delcmnd, int16_t& OnlyCircleOn,
                               int16_t& ArcOn, int16_t& transtart, int16_t& refrxyz, int32_t& klikx, int32_t& kliky,
                               std::string& energbuf);
    static void CancelLine(int16_t& lineon, int16_t& lineoff, int16_t& firstsec, int16_t& points3On,
                           int16_t& pointOn, int16_t& ArcOn, int16_t& LineCnt);
    static void CancelMulti(int16_t& MultiOn, std::string& CopySelStr, std::string& ArrayStr, float& MultiCx,
                            float& MultiCy, float& MultiMx, float& MultiMy, float& MultiBx, float& MultiBy,
                            float& MultiDx, float& MultiDy);
    static void CancelTransformation(int16_t& moveon, int16_t& scaleon, int16_t& rotateon, int16_t& TranformOn,
                                     int16_t& mirroron, int16_t& scaleequ, int16_t& transdone, int16_t& ExplodeOn,
                                     int16_t& PeditOn, int16_t& RangeSel, std::string& UndofsStr,
                                     int16_t& StretchOn, LibMath::Matrix& TransArr);
    static void CancelSomeTranforms(int16_t& transdone, int16_t& rotateon, int16_t& TranformOn, int16_t& mirroron,
                                    float& ScaleX, float& ScaleY, int16_t& moveon, int16_t& transtart,
                                    int16_t& scaleequ, int16_t& scaleon, float& RotX, float& RotY, float& theta,
                                    float& mirX1, float& mirY1, float& mirX2, float& mirY2,
                                    LibMath::Matrix& TransArr);
    // The transformation array as the cancel leaves it: rows 0..2 and
    // columns 0..3 of the old design, counted from 1 here, the identity.
    static void ResetTransArr(LibMath::Matrix& TransArr);
    // The vertex selection left: SelectV 0; the marks of a selection drawn
    // once more in atr (the background takes them away) when VertRec is
    // above 0; the selection emptied.
    void CancelVertexSel(std::string& VertexSel, int16_t& VertRec, int16_t& atr, int16_t& SelectV,
                         const std::vector<std::string>& sProperties);
    // The selection dropped (nothing for an empty one): CmdArmed 0, a
    // redraw without the grid refresh asked, the last selected handle 0.
    void CancelSelectStr(std::string& SelectStr, int16_t& drawchange, int16_t& flcnt, int16_t& refreshz);

    // The snap of the next pick asked: no intersection, pick input (selecton
    // 1), no point or circle filter, the selection prompt the command's text.
    static void CommonEndPoint(std::string& selectm, std::string& entolmsg, int16_t& intersecon,
                               int16_t& intersecoff, int16_t& selecton, int16_t& selectoff, int16_t& OnlyCircleOn,
                               int16_t& OnlyPointOn);
    // ---- The input box of the parameter dialogs ----------------------------------------
    // With the control's DialogEnabled off: ans 0 and nothing else. Otherwise
    // the box attached to the instance answers (SxdInputBox); with none
    // attached the answer is that of DialogEnabled off.
    void InputSxdBox(rt::OneBased<std::string>& bded, int16_t& ans, int16_t viewcl, int32_t& lTextWidth);
    // The box replaces the one attached before (none: detaches).
    void AttachInputBox(std::unique_ptr<SxdInputBox> box) { inputBox_ = std::move(box); }
    SxdInputBox* InputBox() const { return inputBox_.get(); }

    // ---- Dimension parameters and angle texts (control/construct) -----------------------
    // The engine's dimension state, refreshed from the settings store by
    // SetDimensionProperties (Booleans there as 1/0).
    struct DimensionState {
        float DimScale = 1;
        int16_t DimTextAbove = 0, DimTextHorizontal = 0, DimTextVerticalToLine = 0;
        float DimArrowSize = 0, DimTickSize = 0, DimOutExtLines = 0, DimInExtLines = 0;
        int16_t DimTextFont = 0;
        float DimTextScale = 1, DimDecimal = 0;
        std::string DimDefText;
        float DimFactor = 1;
        int16_t DimArrowType = 0;
        std::string AngleDefText;
        float AngleFactor = 1;
        int32_t DimUnitFormat = 0, DimFractionalTick = 0, DimAngularUnitFormat = 0;
    };
    DimensionState DimState;
    // The state refreshed and handed out, with the width and height factors
    // of the dimension text style.
    void GetDimensionParam(float& mDimScale, int16_t& mDimTadOn, int16_t& mDimTihOn, float& mDimAsz, float& mDimTsz,
                           float& mDimExe, float& mDimExo, int16_t& mTStyle, float& mTxtScl, float& mDakr,
                           std::string& mDimT, float& mDimSynt, std::string& mAngT, float& mAngSynt,
                           int16_t& mDimArrow, float& mTextWX, float& mTextHY, int16_t& mDimVertToLine);
    // The text of an angular dimension: the angle (times the angle factor) in
    // the control's angular unit format, the angle text and CR; the
    // dimension text style and scale. The caller has refreshed the state.
    void MakeAngleText(float Angle, std::string& Text, int16_t& TStyle, float& TextScaleX, float& TextScaleY);
    // An angle in degrees as text in one of the KeloAngularUnitFormat
    // formats (decimals below 0 count as 0); another format gives "". The
    // degree sign is the code-page byte 0xB0.
    std::string DimAngleToText(float angle, float decimals, int32_t format);
    static std::string DecimalDegreesMinutesSeconds(float angle);
    static std::string GradiansMinutesSeconds(float angle);
    // Refreshes the state and writes the 22 lines of the dimension parameter
    // file (VertexFiles::FormatDimParams) at the end of the open file.
    void GetDimensionData(int16_t fileNumber, float x1hd, float y1hd, float Arrdst);

private:
    int16_t blockLib_ = 0;
    void UndoDeactivate();
    bool UndoStore(const std::string& entry);
    std::string UndoFile();

    const KeloParts& parts_;
    std::string chrS_;
    std::unique_ptr<SxdInputBox> inputBox_;
};
