// The dispatch entries of the undo, snap, status, output, printer and file
// export members, and the public members the shell calls for printing, the
// clipboard, picture sizes and the shapes' redraw.
#include "control/common/KeloEngine.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/cKelo.h"
#include "platform/com/Dispatch.h"

namespace {

// The output box arguments from `first` on (0 when missing), written back
// into the ones given.
struct OutputBox {
    // A reference to the handler's own arguments, so a box may only live as long as that call.
    com::Args& a;
    // Index of the first box argument, kept so that Back writes to the same four places that were
    // read.
    size_t first;
    // The four edges in argument order. Handlers pass the elements one by one, so a member taking
    // float references changes them in place and Back then returns the changed values.
    float v[4] = {};
    // Reads four consecutive arguments. PrintTohDC starts at 6 and so reads 6 to 9; PrintToPLT
    // starts at 1 and reads 1 to 4.
    OutputBox(com::Args& args, size_t from) : a(args), first(from)
    {
        for (size_t i = 0; i < 4; ++i)
            v[i] = a.Missing(from + i) ? 0.0f : a[from + i].toSingle();
    }
    // Must be called after the output member has run; there is no destructor that does it. Edges
    // the caller left out are skipped: a PrintToWMF call with five arguments gets only argument 4
    // back.
    void Back()
    {
        for (size_t i = 0; i < 4; ++i)
            if (!a.Missing(first + i))
                a[first + i] = rt::Variant(v[i]);
    }
};

// A missing flag is false. DestroyDrawing needs the opposite and therefore tests Missing itself.
bool OutputFlag(com::Args& a, size_t i) { return !a.Missing(i) && a[i].toBool(); }
// The default is given by each entry: the entries here use 0 for offsets, edges and angles and 1
// for scales, since a scale of 0 would not mean "unscaled".
float OutputSingle(com::Args& a, size_t i, float byDefault) { return a.Missing(i) ? byDefault : a[i].toSingle(); }

} // namespace

bool KeloPublicMembers::PrintToPrinter(const std::string& sPrinterName, int32_t klPaperSize, float UnitMM, float xMin,
                                       float yMin, float xMax, float yMax, bool fSelected, bool fLandScape,
                                       bool fExtends, bool fPrinterDialogOn)
{
    return Control().PrintToPrinter(sPrinterName, klPaperSize, UnitMM, xMin, yMin, xMax, yMax, fSelected, fLandScape,
                                    fExtends, fPrinterDialogOn);
}

// The corners are passed on as they come, x1 and y1 as the minimum and x2 and y2 as the maximum;
// they are not sorted here.
bool KeloPublicMembers::PrintBox(float x1, float y1, float x2, float y2, bool fSelected)
{
    // Paper 0, through the print dialog, at the settings' print unit and
    // fitted to one page as their extents setting says.
    float unitMM = 0;
    bool extends = false;
    // Without an instance there are no settings to read, and the print still goes ahead, with unit
    // 0 and extents off.
    if (KeloInstance* in = Control().Instance()) {
        unitMM = in->Prop().PrintUnit_MM();
        extends = in->Prop().PrintExtendsOn() != 0;
    }
    // The empty text is the printer name, the first flag after fSelected is landscape, off here,
    // and the closing true turns the printer dialog on.
    return Control().PrintToPrinter(std::string(), 0, unitMM, x1, y1, x2, y2, fSelected, false, extends, true);
}

bool KeloPublicMembers::CopyToClipboard(int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin,
                                        float xMax, float yMax, float sScale)
{
    return Control().CopyToClipboard(lWidth, lHeight, fSelected, xMin, yMin, xMax, yMax, sScale);
}

bool KeloPublicMembers::GetPictureSize(const std::string& file, float& w, float& h)
{
    return Control().GetPictureSize(file, w, h);
}

// Redraws the shapes at most once at a time: a call that arrives while one is running returns at
// once through redrawingShapes_.
void KeloPublicMembers::RedrawShapes()
{
    // The pump's request is taken before the redraw: the redraw's own frame
    // runs the pump again, which must not find it still standing. Drawing
    // the shapes asks for their redraw once more; that request is the one
    // being served, and serving it again would never end.
    if (redrawingShapes_)
        return;
    // Must be set before RedrawItems runs, since the nested call comes from inside that redraw.
    redrawingShapes_ = true;
    // Clears the flag when the function is left, also by an exception. Were it to stay set, every
    // later call would return at the test above and the shapes would no longer be redrawn from
    // here.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{redrawingShapes_};
    if (KeloInstance* in = Control().Instance())
        in->Dim().ShapeWasSelected = false;
    constexpr int32_t Shape_i = 7;
    // The list is empty, so no single item is named and the choice rests on the last argument. The
    // -1 is the same value the RedrawItems entry passes when its second argument is missing.
    Control().RedrawItems(rt::OneBased<int32_t>(), -1, Shape_i);
}

namespace KeloPublic {

// The handlers that call the control keep a reference to k, so it must outlive the table. Optional
// arguments are tested with Missing both before they are read and before they are written back.
void InstallOutputMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;

    // Snap, status and the small members.
    t.Put({"SnapToStepX", 0x68030239, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.SnapToStepX(); }});
    t.Put({"SnapToStepY", 0x68030238, K::Get, 0, 0, [&k](Args&, rt::Variant& r) { r = k.SnapToStepY(); }});
    t.Put({"SnapToStepStatus", 0x68030237, K::Get, 0, 0,
           [&k](Args&, rt::Variant& r) { r = k.SnapToStepStatus(); }});
    t.Put({"SnapToStepSet", 0x60030307, K::Method, 2, 2,
           [&k](Args& a, rt::Variant& r) { r = k.SnapToStepSet(a[0].toSingle(), a[1].toSingle()); }});
    t.Put({"ActionInProgress", 0x60030308, K::Method, 0, 0,
           [&k](Args&, rt::Variant& r) { r = k.ActionInProgress(); }});
    // Shared by undo and redo, which differ only in name, id and member function. The handler
    // copies f, as the lambda's parameters end with the call that builds the entry.
    const auto undoKind = [&](const char* name, int32_t id, int32_t (cKelo::*f)(int16_t&)) {
        t.Put({name, id, K::Method, 1, 1, [&k, f](Args& a, rt::Variant& r) {
                   // The kind starts at 0 rather than at the caller's value, so a call that sets
                   // none reports 0. It is written back whatever the result.
                   int16_t kind = 0;
                   r = (k.*f)(kind);
                   a[0] = rt::Variant(kind);
               }});
    };
    undoKind("CurrentUndo", 0x60030310, &cKelo::CurrentUndo);
    undoKind("CurrentRedo", 0x60030311, &cKelo::CurrentRedo);
    // Both values start from the caller's and go back after the call, so a position the call
    // doesn't set is returned unchanged, as Singles.
    t.Put({"CurrentXY", 0x60030312, K::Method, 2, 2, [&k](Args& a, rt::Variant& r) {
               float x = a[0].toSingle(), y = a[1].toSingle();
               r = k.CurrentXY(x, y);
               a[0] = rt::Variant(x);
               a[1] = rt::Variant(y);
           }});
    // The point to convert is in arguments 0 and 1 and the converted one is returned in 2 and 3.
    // The result of the call is separate and doesn't decide whether they are written.
    t.Put({"SingleToLong", 0x60030313, K::Method, 4, 4, [&k](Args& a, rt::Variant& r) {
               int32_t x = a[2].toLong(), y = a[3].toLong();
               r = k.SingleToLong(a[0].toSingle(), a[1].toSingle(), x, y);
               a[2] = rt::Variant(x);
               a[3] = rt::Variant(y);
           }});
    // The counterpart of SingleToLong with the types exchanged: Longs in at 0 and 1, Singles out
    // at 2 and 3.
    t.Put({"LongToSingle", 0x60030314, K::Method, 4, 4, [&k](Args& a, rt::Variant& r) {
               float x = a[2].toSingle(), y = a[3].toSingle();
               r = k.LongToSingle(a[0].toLong(), a[1].toLong(), x, y);
               a[2] = rt::Variant(x);
               a[3] = rt::Variant(y);
           }});
    // The four arrays are required; offsets, angle and scale may be left out and then count as 0,
    // 0, 0 and 1.
    t.Put({"CreateVectorHatchPattern", 0x6003031B, K::Method, 4, 8, [&k](Args& a, rt::Variant& r) {
               float dX = OutputSingle(a, 4, 0), dY = OutputSingle(a, 5, 0), angle = OutputSingle(a, 6, 0),
                     scale = OutputSingle(a, 7, 1.0f);
               const std::string text = k.CreateVectorHatchPattern(KeloPublic::SingleArray(a[0]), KeloPublic::SingleArray(a[1]),
                                                                   KeloPublic::SingleArray(a[2]), KeloPublic::SingleArray(a[3]), dX, dY,
                                                                   angle, scale);
               // The text is bytes, not readable characters. Latin-1 turns each byte into one
               // character, for example byte 200 into character 200, where UTF-8 decoding would
               // merge or replace bytes above 127. Passing the size keeps zero bytes from ending
               // the string early.
               r = rt::Variant(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
               // Must be in argument order, as back[i] goes to argument 4 + i. A caller that gave
               // only the first five arguments gets dX back in 4 and the rest is skipped.
               const float back[] = {dX, dY, angle, scale};
               for (size_t i = 0; i < 4; ++i)
                   if (!a.Missing(4 + i))
                       a[4 + i] = rt::Variant(back[i]);
           }});
    t.Put({"CreateACADHatchPattern", 0x6003031C, K::Method, 2, 4, [&k](Args& a, rt::Variant& r) {
               // A binary string: one byte a character, as the fill record keeps it.
               const std::string text = k.CreateACADHatchPattern(a[0].toString().toStdString(),
                                                                 a[1].toString().toStdString(), OutputSingle(a, 2, 0),
                                                                 OutputSingle(a, 3, 1.0f));
               r = rt::Variant(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
           }});
    // Takes two texts and two Singles, then an optional pair at 4 and 5 that defaults to 0 and 1.
    // The result is again a byte string, so it needs the same Latin-1 conversion; nothing is
    // written back.
    t.Put({"CreateExVectorHatchPattern", 0x6003031D, K::Method, 4, 6, [&k](Args& a, rt::Variant& r) {
               const std::string text = k.CreateExVectorHatchPattern(
                   a[0].toString().toStdString(), a[1].toString().toStdString(), a[2].toSingle(), a[3].toSingle(),
                   OutputSingle(a, 4, 0), OutputSingle(a, 5, 1.0f));
               r = rt::Variant(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
           }});
    // All five arguments are optional and a missing one counts as 0, so a call without arguments
    // combines five zeros.
    t.Put({"CreatePatternFlags", 0x6003031E, K::Method, 0, 5, [&k](Args& a, rt::Variant& r) {
               int16_t f[5] = {};
               for (size_t i = 0; i < 5; ++i)
                   f[i] = a.Missing(i) ? int16_t(0) : a[i].toInt();
               r = k.CreatePatternFlags(f[0], f[1], f[2], f[3], f[4]);
           }});
    // Left out, the flag counts as true. The test for Missing comes first and ends the expression,
    // so an absent argument isn't read.
    t.Put({"DestroyDrawing", 0x6003031F, K::Method, 0, 1,
           [&k](Args& a, rt::Variant& r) { r = k.DestroyDrawing(a.Missing(0) || a[0].toBool()); }});
    t.Put({"UnitX", 0x60030320, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.UnitX(); }});
    t.Put({"UnitY", 0x60030321, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.UnitY(); }});
    t.Put({"GetKeloStatus", 0x60030322, K::Method, 0, 16, [&k](Args& a, rt::Variant& r) {
               KeloStatus_t s;
               const bool ok = k.GetKeloStatus(s);
               r = ok;
               // A refused call leaves the caller's variables as they were.
               if (!ok)
                   return;
               // The order is that of the arguments, so moving a field here changes what callers
               // receive: argument 0 gets zoomon, 2 gets rotateon and 15 gets pointOn. The count
               // must match the 16 in the loop and in the entry.
               const int16_t fields[] = {s.zoomon,     s.selecton,       s.rotateon, s.mirroron,
                                         s.scaleon,    s.StretchOn,      s.moveon,   s.lineon,
                                         s.OsnapOn,    s.intersecon,     s.SelectVertices, s.SnapOn,
                                         s.OrthoOn,    s.GridOn,         s.SelectAdd, s.pointOn};
               // Each argument may be left out on its own; a caller that passes only the third
               // gets just rotateon.
               for (size_t i = 0; i < 16; ++i)
                   if (!a.Missing(i))
                       a[i] = rt::Variant(fields[i]);
           }});
    // Width and height are written back even when the call fails, and then hold the caller's own
    // numbers unless the call changed them.
    t.Put({"GetPictureSize", 0x60030349, K::Method, 3, 3, [&k](Args& a, rt::Variant& r) {
               float w = a[1].toSingle(), h = a[2].toSingle();
               r = k.GetPictureSize(a[0].toString().toStdString(), w, h);
               a[1] = rt::Variant(w);
               a[2] = rt::Variant(h);
           }});
    t.Put({"ClearUndoRedoMemory", 0x6003034A, K::Method, 0, 0,
           [&k](Args&, rt::Variant& r) { r = k.ClearUndoRedoMemory(); }});
    t.Put({"GetLineStartPoint", 0x6003040C, K::Method, 3, 3, [&k](Args& a, rt::Variant& r) {
               float x = a[0].toSingle(), y = a[1].toSingle(), z = a[2].toSingle();
               r = k.GetLineStartPoint(x, y, z);
               a[0] = rt::Variant(x);
               a[1] = rt::Variant(y);
               a[2] = rt::Variant(z);
           }});

    // Saving, metafile and screen output.
    t.Put({"Draw_Line", 0x60030315, K::Method, 4, 7, [&k](Args& a, rt::Variant&) {
               // The four coordinates are required. The handler sets no result, which is why its
               // result parameter has no name.
               float v[4];
               for (size_t i = 0; i < 4; ++i)
                   v[i] = a[i].toSingle();
               // A missing pen value is passed as -1, not 0, so the call can tell "not given" from
               // a real 0. Only those the caller gave are written back, with whatever the call
               // left in them.
               int16_t pen[3];
               for (size_t i = 0; i < 3; ++i)
                   pen[i] = a.Missing(4 + i) ? int16_t(-1) : a[4 + i].toInt();
               k.Draw_Line(v[0], v[1], v[2], v[3], pen[0], pen[1], pen[2]);
               for (size_t i = 0; i < 3; ++i)
                   if (!a.Missing(4 + i))
                       a[4 + i] = rt::Variant(pen[i]);
           }});
    t.Put({"RedrawItems", 0x60030316, K::Method, 1, 3, [&k](Args& a, rt::Variant& r) {
               // The caller's array is copied with its unused element 0, the layout FromPadded
               // takes. Dropping that element here would shift the handles by one.
               std::vector<int32_t> padded;
               for (const rt::Variant& item : a[0].arrayItems())
                   padded.push_back(item.toLong());
               // Left out, the second argument is -1 and the third 0; RedrawShapes passes its own
               // third value instead.
               r = k.RedrawItems(rt::OneBased<int32_t>::FromPadded(padded), a.Missing(1) ? int16_t(-1) : a[1].toInt(),
                                 a.Missing(2) ? 0 : a[2].toLong());
           }});
    t.Put({"Refresh", 0x60030317, K::Method, 0, 0, [&k](Args&, rt::Variant&) { k.Refresh(); }});
    t.Put({"SaveAs", 0x60030318, K::Method, 1, 1,
           [&k](Args& a, rt::Variant& r) { r = k.SaveAs(a[0].toString().toStdString()); }});
    // The device context arrives as a Long and is cast to a handle. Arguments 3 to 5 are optional,
    // the box lies at 6 to 9 and the scale at 10, defaulting to 1.
    t.Put({"PrintTohDC", 0x6003032C, K::Method, 3, 11, [&k](Args& a, rt::Variant& r) {
               OutputBox box(a, 6);
               r = k.PrintTohDC(static_cast<gdi::HDC>(a[0].toLong()), a[1].toLong(), a[2].toLong(), OutputFlag(a, 3),
                                a.Missing(4) ? 0 : a[4].toLong(), a.Missing(5) ? 0 : a[5].toLong(), box.v[0],
                                box.v[1], box.v[2], box.v[3], OutputSingle(a, 10, 1.0f));
               box.Back();
           }});
    // The box starts at 4, after the file name, the two sizes and the selection flag, which leaves
    // the scale at 8. PrintToBMP has the same layout.
    t.Put({"PrintToWMF", 0x6003032D, K::Method, 3, 9, [&k](Args& a, rt::Variant& r) {
               OutputBox box(a, 4);
               r = k.PrintToWMF(a[0].toString().toStdString(), a[1].toLong(), a[2].toLong(), OutputFlag(a, 3),
                                box.v[0], box.v[1], box.v[2], box.v[3], OutputSingle(a, 8, 1.0f));
               box.Back();
           }});
    t.Put({"PrintToBMP", 0x60030333, K::Method, 3, 9, [&k](Args& a, rt::Variant& r) {
               OutputBox box(a, 4);
               r = k.PrintToBMP(a[0].toString().toStdString(), a[1].toLong(), a[2].toLong(), OutputFlag(a, 3),
                                box.v[0], box.v[1], box.v[2], box.v[3], OutputSingle(a, 8, 1.0f));
               box.Back();
           }});
    // There is no file name, so every index is one lower than in PrintToWMF: flag at 2, box at 3
    // to 6, scale at 7.
    t.Put({"CopyToClipboard", 0x60030334, K::Method, 2, 8, [&k](Args& a, rt::Variant& r) {
               OutputBox box(a, 3);
               r = k.CopyToClipboard(a[0].toLong(), a[1].toLong(), OutputFlag(a, 2), box.v[0], box.v[1], box.v[2],
                                     box.v[3], OutputSingle(a, 7, 1.0f));
               box.Back();
           }});

    // Printer and file export.
    t.Put({"AbortPrinting", 0x6003032A, K::Method, 0, 0, [&k](Args&, rt::Variant& r) { r = k.AbortPrinting(); }});
    // The edges at 3 to 6 are read one by one rather than through an OutputBox, because they
    // aren't written back. All four flags from 7 on are off when left out, the printer dialog
    // included.
    t.Put({"PrintToPrinter", 0x6003032B, K::Method, 3, 11, [&k](Args& a, rt::Variant& r) {
               std::string name = a[0].toString().toStdString();
               r = k.PrintToPrinter(name, a[1].toLong(), a[2].toSingle(), OutputSingle(a, 3, 0),
                                    OutputSingle(a, 4, 0), OutputSingle(a, 5, 0), OutputSingle(a, 6, 0),
                                    OutputFlag(a, 7), OutputFlag(a, 8), OutputFlag(a, 9), OutputFlag(a, 10));
               a[0] = rt::Variant(QString::fromStdString(name));
           }});
    // The sizes are Singles here, unlike the Longs of PrintToWMF and PrintToBMP, and the box at 4
    // to 7 is only read.
    t.Put({"PrintToSVG", 0x6003032E, K::Method, 3, 8, [&k](Args& a, rt::Variant& r) {
               r = k.PrintToSVG(a[0].toString().toStdString(), a[1].toSingle(), a[2].toSingle(), OutputFlag(a, 3),
                                OutputSingle(a, 4, 0), OutputSingle(a, 5, 0), OutputSingle(a, 6, 0),
                                OutputSingle(a, 7, 0));
           }});
    using Cad = bool (cKelo::*)(const std::string&, bool, float, float, float, int16_t);
    // One entry builder for both drawing formats. Only the file name is required; a missing last
    // argument becomes 3, while the three Singles before it default to 0.
    const auto cad = [&](const char* name, int32_t id, Cad f) {
        t.Put({name, id, K::Method, 1, 6, [&k, f](Args& a, rt::Variant& r) {
                   r = (k.*f)(a[0].toString().toStdString(), OutputFlag(a, 1), OutputSingle(a, 2, 0),
                              OutputSingle(a, 3, 0), OutputSingle(a, 4, 0), a.Missing(5) ? int16_t(3) : a[5].toInt());
               }});
    };
    cad("PrintToDXF", 0x6003032F, &cKelo::PrintToDXF);
    cad("PrintToDWG", 0x60030330, &cKelo::PrintToDWG);
    using File = bool (cKelo::*)(const std::string&, float&, float&, float&, float&);
    // For the exports that take the box by reference: the call works directly on box.v and Back
    // returns the edges it leaves there, also after a failure.
    const auto file = [&](const char* name, int32_t id, File f) {
        t.Put({name, id, K::Method, 1, 5, [&k, f](Args& a, rt::Variant& r) {
                   OutputBox box(a, 1);
                   r = (k.*f)(a[0].toString().toStdString(), box.v[0], box.v[1], box.v[2], box.v[3]);
                   box.Back();
               }});
    };
    file("PrintToPLT", 0x60030331, &cKelo::PrintToPLT);
    file("PrintToPIC", 0x60030332, &cKelo::PrintToPIC);
    // Captures nothing, as the lookup is a static function that needs no control. The incoming
    // width, height and name are not read, and for an unknown paper they stay as the caller had
    // them.
    t.Put({"GetPaperSize", 0x60030412, K::Method, 4, 4, [](Args& a, rt::Variant& r) {
               float w = 0, h = 0;
               std::string text;
               const bool known = cKelo::GetPaperSize(a[0].toLong(), w, h, text);
               r = known;
               if (known) {
                   a[1] = rt::Variant(w);
                   a[2] = rt::Variant(h);
                   a[3] = rt::Variant(QString::fromStdString(text));
               }
           }});
}

} // namespace KeloPublic
