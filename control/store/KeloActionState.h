// The state of an instance's command interpreter that lives from one step
// to the next (one per cModSxd, as cModSxd::ActionState). The fields the
// record store, the view and the walk already keep on cModSxd (lineon,
// selecton, selectoff, SelectStr, drawchange, OrthoOn, GridOn, SnapOn,
// OffsetD, VertRec, the pick and command flags, the zoom stack, ...) stay
// there; these are the rest, under the interpreter's own names.
//
// Flags are 16-bit, 1 on and 0 off; Singles are world coordinates; strings
// hold one character per byte. An action number is 16-bit: 1 to 151 the
// command table, 200 to 219 internal actions, 501 to 521 vertex commands,
// negative numbers the cursor keys, 0 no action.
#pragma once

#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <string>
#include <vector>

struct KeloActionState {
    // ---- The action of a step and the queue ------------------------------------------
    int16_t energty = 0;    // action of this step
    int16_t oldenergty = 0; // action of the last step that had one (204 never)
    // Actions waiting, two bytes each (low byte first), taken from the front.
    std::string energbuf;
    int16_t FromBuffer = 0; // 1: this step's action came from the queue
    int16_t nogood = 0;     // 1: the action was refused
    int16_t AfterStart = 0; // -1 from the start-up until its first step ended

    // ---- Keys, typed text, macros ------------------------------------------------------
    std::string cs;         // key string of this step: "", a character, or 0 and a scan code
    std::string endsxd;     // the key that ends the engine: 0, 68 (F10)
    int16_t delcmnd = 0;    // 1: clear the command line at the top of the next step
    std::string entermsg;   // text typed for this step
    std::string MacroFile, MacroMs;
    int16_t mclk = 0;
    float entryX = 0, entryY = 0;
    std::string Fwhat;      // the typed text handed to Help and C_List by F1 and F2
    int16_t ena1 = 0;       // text colour flag of the command line

    // ---- Command table, command and status line -----------------------------------------
    // The table: per entry the number as two bytes (low byte first) and
    // the name; maxkvd entries.
    int16_t maxkvd = 0;
    rt::OneBased<std::string> sxdk;
    std::string sxdmnf;     // path of the table file
    // The line of the text screen: first column, width, text cursor, row of
    // the command area; its last text (exactly cmndlinew characters).
    int16_t cmndlinew = 0, cmndlx0 = 0;
    int16_t inpcomx = 0, inpcomy = 0, upycmnd = 0;
    std::string OldComH;
    std::string h1;         // the line to show next
    std::string cmndline;   // the prompt, message 39
    std::string msgline;    // the message prefix, message 40
    std::string entolmsg;   // the prompt followed by the running command's name
    std::string selectm;    // selection prompt
    float onoff = 0;        // text cursor shape: 1 command line, 2 selection prompt
    // The text screen: its width in columns and the text cell in pixels.
    int16_t ScrW = 0, charh = 0, charw = 0;
    // Limits of the vertex selection string.
    float bufmin = 0, bufmax = 0;

    // ---- Points, picks and the mouse ---------------------------------------------------
    float NewX = 0, NewY = 0, newz = 0; // the point handed to the point step
    // The first and the second point of the running command.
    float FirstX = 0, FirstY = 0, FirstZ = 0, Secndx = 0, Secndy = 0, Secndz = 0;
    int16_t lineoff = 0;    // 1: a point was given in this step
    int16_t pointOn = 0;    // point counter of the running command
    int16_t SelectV = 0;    // 1: vertices are being selected
    int16_t OsnapOn = 0;
    int16_t OsnapCmnd = 0;  // 1: the action is an object-snap mode
    int16_t zoomon = 0;     // 0 none, 1 zoom window input, 2 box drag of a window command
    int16_t SelStay = 0;    // 1: pick selection starts by itself when idle
    int16_t dragon = 0, dragoff = 0;
    int16_t BoxEnergty = 0; // command that started the box drag (2, 21, 27)
    int32_t klikx = 0, kliky = 0;
    int16_t klikevent = 0, eventmouse = 0;
    int16_t oldeventm = 0;  // the event code of the step before
    int16_t checkclick = 0; // 1: look for a click that arrives during the polling step
    int16_t oldselecton = 0; // the selection flag the crosshair was drawn with
    int16_t nowin = 0;      // 1: the mouse is inside the drawing window
    int16_t Mmove = 0;      // mouse-moved flag of the polling step
    int16_t Click = 0;      // click state of the polling step; -1 none
    float iMouseType = 0;   // 1 to 3 buttons, 5000 no mouse
    int16_t ZoomBoxOn = 0, ZoomBoxDrawn = 0;
    int16_t PlotPending = 0;
    int16_t PlotOn = 0;
    int16_t lPlot = 0;      // 1: the plot is clipped to its window
    int16_t CancelOn = 0;   // 1: a cancel key during a drag; 2: cancel at the next top
    int16_t CmdArmed = 0, GridRefresh = 0, OwnVertSel = 0, Exec3DOn = 0, NoCross = 0;
    int16_t menuchange = 0, Scrollchange = 0;
    int16_t stauroson = 0, oldstauros = 0, staurstep = 0;
    int32_t oldxm = 0, oldym = 0;
    int32_t oldx1m = 0, oldy1m = 0, oldx2m = 0, oldy2m = 0;
    int32_t drgx1m = 0, drgy1m = 0, drgx2m = 0, drgy2m = 0;

    // ---- The redraw and the ends of a command ----------------------------------------------
    int16_t WalkPass = 0;    // the pass of the record walk; 2 the second of a redraw job
    int16_t RedrawJobOn = 0; // 1: the walk asks for a second pass
    int16_t RedrawAgain = 0; // 1: the walk asks for one more redraw
    int16_t LineCnt = 0;     // points given to the running polyline
    int16_t polyLnOn = 0;    // 1: a polyline is being drawn
    std::string polyStr;     // its segments, 24 bytes each
    int16_t DwgInOn = 0;     // 1: a drawing file waits for its insertion point
    int16_t transdone = 0;   // 1: the walk's transformation was done
    int16_t ArcOn = 0;       // shape of a two- or three-point input (ortho reads it)
    std::string dxffl;       // the result file the 3D tool named
    // Step-local (0 at the top of every step): the cancel routine keeps the
    // selection (Cancel_Keep_Select_c, SelectPoints_c).
    int16_t KeepSelect = 0;
    // Page and position where the running polyline's records start.
    float BAKaasxdar = 0, BAKobjpoi = 0;
    // A polyline that filled up goes on in a new one from the point it had
    // reached, carried from the point step through the queued Polyline to
    // its Line: 1 from the current point, 2 with the segment that did not
    // fit (PolylineCarry: x1, y1, z1, x2, y2, z2) as the new one's first.
    int16_t PolylineGoesOn = 0;
    float PolylineCarry[6] = {};

    // ---- Selection ------------------------------------------------------------------------
    int16_t llnff = 3;      // bytes of a record address
    std::string AllSp = std::string("\0\xff\xff", 3); // the whole-drawing marker
    int16_t SelRecs = 0;    // addresses in SelectStr
    int16_t SelAll = 0;     // 1: SelectStr is AllSp and a range
    std::string LastSelectStr;
    // The actions that keep pick selection running.
    std::string gselect = "> 2> 3> 26> 28> 29> 30> 8> 9> 10> 11> 12> 64> 66> 56> 209> 210>";

    // ---- Drawing file and start-up ---------------------------------------------------------
    std::string nowfile, oldnowfile;
    int16_t MustSave = 0;   // 1: save the work drawing after the next redraw
    int16_t MustReadPen = 0;
    int16_t WalkMark = 0;
    float LastTimer = 0;    // seconds since midnight at the start-up
    int16_t Mchip = 0;      // maths coprocessor: always 0

    // ---- Working copies of the control's properties ----------------------------------------
    // (Stclr, SelClr, BakRnd, SnapOn, GridOn, horind, selectw, FastTextOn
    // and LtypeScl are cModSxd's.)
    int16_t GrClr = 0, viewcl = 0, GridClr = 0, GrPax = 0, GrStyle = 0;
    float GrSthZ1 = 0, GrSthZ2 = 0;
    float GridMdx = 0, GridMdy = 0, GridDX = 0, GridDY = 0;
    float Hdist = 0, Htheta = 0;
    int16_t Hin = 0, Hbrd = 0;
    std::string HMask;
    int16_t DSclEqu = 0, DivGrStyle = 0, ZoomUndoOn = 0;
    float ArcPoints = 0, Arrdst = 0, CpWall = 0, kWallWidth = 0;
    int16_t GrTxtSt = 0;
    float GrtxtScl = 0;
    int16_t GrPtype = 0;
    float SlPointW = 0;
    int16_t IconExpain = 0;

    // ---- Point step and the cancel of a running command ---------------------------------
    // Input of the running command: three-point input, the one-point jobs
    // the first point goes to, what the shape commands build.
    int16_t points3On = 0, TriangleOn = 0, AngleOn = 0, textOn = 0, DimOn = 0;
    int16_t WallKind = 0, CentRadOn = 0, TojoOn = 0, ArcCenter = 0, newPolyL = 0;
    std::string sLastObjs;  // the records the redraw of the last objects shows
    int16_t ukind = 0;      // undo kind of the record a command writes
    // The property texts new items of the interpreter carry (1..n).
    std::vector<std::string> sProperties;
    // Job flags the cancel resets.
    int16_t StayOn = 0, GridBoxAns = 0, TextChangeOn = 0, FontChangeOn = 0, OffsetCnt = 0;
    int16_t ExplodeBlockOn = 0, BlLib = 0, PrintZoomOn = 0, scaleequ = 0;
    int16_t BreakAtPoint = 0; // 1: this cancel broke the picked item at one point
    std::string blockname, Text;
    float TextScaleX = 0, TextScaleY = 0, EllpseArea = 0;
    // The multiple copy: the selection it copies, the array's text, the
    // copy count and steps.
    std::string CopySelStr, ArrayStr;
    float MultiCx = 0, MultiCy = 0, MultiMx = 0, MultiMy = 0, MultiBx = 0, MultiBy = 0, MultiDx = 0, MultiDy = 0;
    // The last vertex selection (LastSv 77 brings it back).
    std::string LVSel;

    // ---- Shapes at a point and the pick step ------------------------------------------
    float zf1 = 0, zf2 = 0; // z of the first and the second point of the element
    // The ellipse of two points: centre, radii, the corners of its box.
    float Xc = 0, yc = 0, aaR = 0, bbR = 0, ecx1 = 0, ecy1 = 0, ecx2 = 0, ecy2 = 0;
    float Rvt = 0;          // radius of a regular polygon
    int32_t nber = 0;       // its vertex count; 0 after use
    float TriA1 = 0, TriA2 = 0; // Triangle: the lengths of the two other sides
    float Angle = 0;        // Ang: the angle found
    int16_t aTStyle = 0, TextStyle = 0;
    // The pick: the crosshair state of the pick cursor, the box before and
    // after the pass, whether the snap has a base point and found a point,
    // the selection kept across a trim pass.
    int16_t PickCrossOn = 0, PickCrossSel = 0, HasBasePoint = 0, SnapFound = 0;
    float SelWinX1 = 0, SelWinY1 = 0, SelWinX2 = 0, SelWinY2 = 0;
    float LastPickX1 = 0, LastPickY1 = 0, LastPickX2 = 0, LastPickY2 = 0;
    std::string TrimSelKeep;
    // ---- The zoom box window ------------------------------------------------------------
    // The zoom box window's world window and its area in text cells, and
    // what the text screen held under its frame.
    float ZoomBoxX1 = 0, ZoomBoxY1 = 0, ZoomBoxX2 = 0, ZoomBoxY2 = 0;
    int32_t ZoomBoxTx1 = 0, ZoomBoxTy1 = 0, ZoomBoxTx2 = 0, ZoomBoxTy2 = 0;
    std::string ZoomBoxUnder1, ZoomBoxUnder2;
    // ---- Preset by the control between steps -------------------------------------------------
    // Snap steps the next automatic Snap command (90) takes.
    float AutoSnapDx = 0, AutoSnapDy = 0;
    // A preset first point: while PresetOn is -1 the next block insertion
    // takes it without a click and sets PresetOn to 0.
    float PresetX = 0, PresetY = 0;
    int16_t PresetOn = 0;

    // ---- Selection commands, Erase, Undo and Redo --------------------------------------
    int16_t oldcmnd = 0;          // the command whose point input is running (WinSel 21, InWinSel 27)
    // The addresses an entry of a group handed to its walk when the next
    // Undo or Redo of the group was queued: met again as the selection by
    // that queued step, they are the group's, not a selection of the user.
    std::string UndoGroupSel;

    // ---- Vertex pick, vertex commands and measuring ---------------------------------------
    int16_t okaddv = 0;           // 1: the last picked point fitted into the vertex selection
    std::string VertInfo;         // the parameter line handed to the vertex library
    int16_t TmpVertSel = 0;       // 1: this command made the vertex selection from a selected record
    int16_t SavePtype = 0, SaveDrawStyle = 0; // the pen kept while Centroid runs
    std::string SaveVertSel;      // the vertex selection kept while the selection is cancelled
    std::string DimSelStr;        // the selection a Dim measured its polyline or shape from
    float Embado = 0;             // the area the vertex tool answered
    // ---- Dimensions at a point -------------------------------------------------------
    std::string sBuffer;          // work text of the dimension writer
    // ---- Interchange, output and help commands ------------------------------------------
    // The import waiting for its point: the file is dxffl, these the layer
    // names and the options the host gave with it (none for an import the
    // user started).
    std::string Lay;
    std::vector<std::string> DxfInProps{""};
    int16_t DxfInNoText = 0, DxfInNoBlock = 0, DxfInNoDimension = 0;
    int16_t DwgOutOn = 0;   // -1: the DXF output is converted to DWG afterwards
    int16_t Icon = 0;       // the converter's kind: 1 a picture, 0 a text
    // ---- Copy, save and the block commands ------------------------------------------------
    int16_t okSv = 0;       // result of the last save (1 saved)
    int16_t newblk = 0;     // 1: Block makes the block from the selection before it is inserted
    int16_t problem = 0;    // message of a failed block preparation; 0 none
    // The drawing file a block is made of, then the block file to insert
    // (a new block's file, which the walk's save mode writes).
    std::string sKloFile;

    bool operator==(const KeloActionState&) const = default;
};
