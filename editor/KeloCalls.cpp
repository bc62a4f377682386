/*
 * Turns typed C++ calls into late-bound calls on the drawing control and takes the answers back
 * into C++ types. A wrapper packs its arguments as variants in the member's order, sends them
 * through Call, and reduces the answer with a small converter that gives false, 0 or empty text
 * for nothing usable. Where the member answers through its arguments, the wrapper keeps the vector
 * it sent and reads the changed entries back by position. The other direction is the event sink:
 * handlers are registered by event name, stored under the dispatch id, and run when the control
 * raises that id.
 */
#include "editor/KeloCalls.h"
#include "control/shell/cKelo_events.h"

namespace ruzadu {

namespace KeloCalls {

namespace {

// Automation element type numbers for the arrays built below: 3 is a 32-bit integer, 8 a string.
constexpr int32_t KeloCallsLong = 3, KeloCallsString = 8;

// The member's answer, or Empty when the object has no such member or the
// member failed.
rt::Variant Call(Target& k, const char* name, com::MemberKind kind, std::vector<rt::Variant>& args)
{
    // The arguments go by reference, so whatever the member writes into them is visible to the
    // caller in the same positions. The caller must keep its vector alive and index it exactly as
    // it was built.
    rt::Variant result;
    // A failed call gives Empty rather than an error, so a caller cannot tell a missing member
    // from one that ran and failed.
    if (!k.InvokeByName(name, kind, args, result).Ok()) return rt::Variant();
    return result;
}

// Takes the arguments by value, so anything the member writes into them is lost. Use it for
// methods that answer only by their return value; property reads and members with answers in their
// arguments need the overload above.
rt::Variant Call(Target& k, const char* name, std::vector<rt::Variant> args = {})
{
    return Call(k, name, com::MemberKind::Method, args);
}

// Writes a property. The outcome is dropped, so the wrappers built on it return nothing and a
// refused value goes unnoticed by the caller.
void Let(Target& k, const char* name, const rt::Variant& value)
{
    std::vector<rt::Variant> args{value};
    Call(k, name, com::MemberKind::Let, args);
}

// Empty, Null and values that cannot be read as a truth value all count as false, so a failed call
// and a plain False look the same.
bool Answer(const rt::Variant& v)
{
    try {
        // Empty and Null are sorted out before the conversion, so it is tried only on a real
        // value.
        return !v.isEmpty() && !v.isNull() && v.toBool();
    } catch (const std::exception&) {
        return false;
    }
}

// The same rule for whole numbers: nothing usable becomes 0. Callers that narrow the result to 16
// bits rely on the member's values fitting there.
int32_t LongAnswer(const rt::Variant& v)
{
    try {
        return v.isEmpty() || v.isNull() ? 0 : v.toLong();
    } catch (const std::exception&) {
        return 0;
    }
}

// Copies the vector as it stands, element 0 included, so the indexes on both sides stay the same.
// A list of the handles 7 and 9 is passed as {0, 7, 9}.
rt::Variant LongArray(const std::vector<int32_t>& a)
{
    return rt::Variant::Array(KeloCallsLong, std::vector<rt::Variant>(a.begin(), a.end()));
}

// A handle array written back by the member; one that is none stays as it was.
void ReadLongs(const rt::Variant& v, std::vector<int32_t>& out)
{
    // 8192 is the array flag in an automation type number, and the element type is added to it: an
    // array of 32-bit integers is 8192 + 3 = 8195. Anything lower is a single value and leaves the
    // caller's list alone.
    if (v.VarType() < 8192) return;
    std::vector<int32_t> a;
    // An element that cannot be read becomes 0 instead of being skipped, which keeps the later
    // handles at their own indexes.
    for (const rt::Variant& item : v.arrayItems()) a.push_back(LongAnswer(item));
    // An empty array is turned into {0}, so a list read back has its unused element 0 and code
    // that starts at index 1 finds no handles.
    if (a.empty()) a.assign(1, 0);
    // The caller's list is replaced as a whole and only after every element was read, so its
    // length may change too.
    out = std::move(a);
}

// Singles by reference: given, then read back when the member succeeded.
bool CallSingles(Target& k, const char* name, std::initializer_list<float*> values)
{
    // The order of the pointers is the order of the member's parameters, and the same order serves
    // for reading back.
    std::vector<rt::Variant> args;
    for (float* f : values) args.emplace_back(*f);
    // When the member answers False, the caller's variables keep the values they had before the
    // call, even if the member changed its arguments.
    if (!Answer(Call(k, name, com::MemberKind::Method, args))) return false;
    size_t i = 0;
    for (float* f : values) {
        try {
            *f = args[i].toSingle();
        } catch (const std::exception&) {
        }
        // Counts on even when a value could not be converted. That one variable keeps its old
        // value and the next still gets its own argument: if args[1] fails, the third variable is
        // read from args[2], not from args[1].
        ++i;
    }
    return true;
}

} // namespace

bool SetKeloProperty(Target& k, int32_t iProp, const rt::Variant& v) { return Answer(Call(k, "SetKeloProperty", {iProp, v})); }

void Command(Target& k, int32_t command) { Let(k, "Command", command); }

bool StartKelo(Target& k, const QString& sFileName)
{
    // An empty name leaves the argument out altogether instead of passing an empty string.
    return Answer(sFileName.isEmpty() ? Call(k, "StartKelo") : Call(k, "StartKelo", {sFileName}));
}

void EndKelo(Target& k) { Call(k, "EndKelo"); }

void DirsSet(Target& k, const QString& sDirOpt, const QString& sDirData, const QString& sDirLib, const QString& sDirCom)
{
    Call(k, "DirsSet", {sDirOpt, sDirData, sDirLib, sDirCom});
}

void SetFontName(Target& k, int16_t Index, const QString& sFontName, int32_t lFontSet)
{
    Call(k, "SetFontName", {Index, sFontName, lFontSet});
}

void FontName(Target& k, const QString& name) { Let(k, "FontName", name); }
void FontSize(Target& k, int32_t size) { Let(k, "FontSize", size); }
void Language(Target& k, int32_t language) { Let(k, "Language", language); }
void PenLayer(Target& k, int16_t layer) { Let(k, "PenLayer", layer); }
int16_t GetPenLayer(Target& k)
{
    // Reading a property takes no arguments, but the call needs a named vector because it takes
    // the arguments by reference.
    std::vector<rt::Variant> args;
    return int16_t(LongAnswer(Call(k, "PenLayer", com::MemberKind::Get, args)));
}

bool LoadPalette(Target& k, const QString& sKELOPalFile) { return Answer(Call(k, "LoadPalette", {sKELOPalFile})); }

int32_t GetPalColor(Target& k, int16_t index0) { return LongAnswer(Call(k, "GetPalColor", {index0})); }

int32_t GetAllHandlesArr(Target& k, std::vector<int32_t>& Handles)
{
    std::vector<rt::Variant> args{LongArray(Handles)};
    const int32_t n = LongAnswer(Call(k, "GetAllHandlesArr", com::MemberKind::Method, args));
    // Read back whatever the count says. The count is the member's own answer and is not compared
    // with the length of the list, so loop over the list by its size.
    ReadLongs(args[0], Handles);
    return n;
}

bool SelectItems(Target& k, std::vector<int32_t>& Handles)
{
    std::vector<rt::Variant> args{LongArray(Handles)};
    const bool ok = Answer(Call(k, "SelectItems", com::MemberKind::Method, args));
    // Done on a False answer as well, so the list may differ from the one passed in whatever is
    // returned.
    ReadLongs(args[0], Handles);
    return ok;
}

bool GetBoundsSelectedItems(Target& k, float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    return CallSingles(k, "GetBoundsSelectedItems", {&xMin, &yMin, &zMin, &xMax, &yMax, &zMax});
}

bool MoveItems(Target& k, std::vector<int32_t>& Handles, float xDist, float yDist)
{
    std::vector<rt::Variant> args{LongArray(Handles), xDist, yDist};
    // The array is not read back: the caller's handles stay as they are, although the parameter is
    // not const.
    return Answer(Call(k, "MoveItems", com::MemberKind::Method, args));
}

void Refresh(Target& k) { Call(k, "Refresh"); }

// This overload reads the property and the one with a bool writes it, so the second argument alone
// decides between asking and setting.
bool IsChanged(Target& k)
{
    std::vector<rt::Variant> none;
    return Answer(Call(k, "IsChanged", com::MemberKind::Get, none));
}

void IsChanged(Target& k, bool changed) { Let(k, "IsChanged", changed); }

// The bounds are passed in and also read back, so after a true answer the caller's variables hold
// what the control left in them, which need not be what was asked for. Pass copies if the
// originals are still needed.
bool SetBoundsKelo(Target& k, float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    return CallSingles(k, "SetBoundsKelo", {&xMin, &yMin, &zMin, &xMax, &yMax, &zMax});
}

bool SetBoundsZoom(Target& k, float& zxMin, float& zyMin, float& zxMax, float& zyMax)
{
    return CallSingles(k, "SetBoundsZoom", {&zxMin, &zyMin, &zxMax, &zyMax});
}

bool GetBoundsZoom(Target& k, float& zxMin, float& zyMin, float& zxMax, float& zyMax)
{
    return CallSingles(k, "GetBoundsZoom", {&zxMin, &zyMin, &zxMax, &zyMax});
}

bool SetLayers(Target& k, const std::array<QString, 256>& sLayerNames, std::array<int16_t, 256>& iLayerStatus)
{
    // Both arrays carry all 256 entries from index 0, since here the index is the layer number and
    // no element is left unused.
    std::vector<rt::Variant> names(sLayerNames.begin(), sLayerNames.end());
    std::vector<rt::Variant> states(iLayerStatus.begin(), iLayerStatus.end());
    std::vector<rt::Variant> args{rt::Variant::Array(KeloCallsString, std::move(names)),
                                  rt::Variant::Array(2, std::move(states))};
    // The states must be in args[1], after the names: the read-back below takes them from that
    // position.
    const bool ok = Answer(Call(k, "SetLayers", com::MemberKind::Method, args));
    // The control takes a state above 7 as 0, in the caller's array too.
    if (ok && args[1].VarType() >= 8192 && args[1].arrayItems().size() == iLayerStatus.size())
        for (size_t i = 0; i < iLayerStatus.size(); ++i) iLayerStatus[i] = int16_t(LongAnswer(args[1].arrayItems()[i]));
    return ok;
}

QString filename(Target& k)
{
    std::vector<rt::Variant> none;
    return Call(k, "filename", com::MemberKind::Get, none).toText();
}

bool SaveAs(Target& k, const QString& sNewFile) { return Answer(Call(k, "SaveAs", {sNewFile})); }

bool GetSelectRegionBorders(Target& k, float& xMin, float& yMin, float& xMax, float& yMax)
{
    return CallSingles(k, "GetSelectRegionBorders", {&xMin, &yMin, &xMax, &yMax});
}

bool PrintToWMF(Target& k, const QString& sMetaFile, int32_t lWidth, int32_t lHeight, bool fSelected, float xMin,
                float yMin, float xMax, float yMax, float sScale)
{
    return Answer(Call(k, "PrintToWMF", {sMetaFile, lWidth, lHeight, fSelected, xMin, yMin, xMax, yMax, sScale}));
}

int32_t GetSelectedHandlesArr(Target& k, std::vector<int32_t>& Handles)
{
    std::vector<rt::Variant> args{LongArray(Handles)};
    const int32_t n = LongAnswer(Call(k, "GetSelectedHandlesArr", com::MemberKind::Method, args));
    ReadLongs(args[0], Handles);
    return n;
}

QByteArray Copy_Kelo(Target& k, std::vector<int32_t>& Handles, float xBase, float yBase)
{
    std::vector<rt::Variant> args{LongArray(Handles), xBase, yBase};
    const rt::Variant v = Call(k, "Copy_Kelo", com::MemberKind::Method, args);
    try {
        // Without a block the result is an empty byte array, which is also what a failed
        // conversion gives, so callers need only test for empty.
        return v.isEmpty() || v.isNull() ? QByteArray() : v.toBytes();
    } catch (const std::exception&) {
        return QByteArray();
    }
}

bool Paste_Kelo(Target& k, float X, float Y, const QByteArray& block, std::vector<int32_t>& newHandles)
{
    std::vector<rt::Variant> args{X, Y, block, LongArray(newHandles)};
    const bool ok = Answer(Call(k, "Paste_Kelo", com::MemberKind::Method, args));
    // The list of new handles is the fourth argument, hence index 3. It is read back on a False
    // answer too.
    ReadLongs(args[3], newHandles);
    return ok;
}

bool ChangeLayer(Target& k, std::vector<int32_t>& h, int16_t iLayer)
{
    std::vector<rt::Variant> args{LongArray(h), iLayer};
    return Answer(Call(k, "ChangeLayer", com::MemberKind::Method, args));
}

bool DeleteItems(Target& k, std::vector<int32_t>& Handles)
{
    std::vector<rt::Variant> args{LongArray(Handles)};
    return Answer(Call(k, "DeleteItems", com::MemberKind::Method, args));
}

bool GetProperties(Target& k, int32_t handle, int32_t& type, std::vector<float>& data)
{
    // One item is asked for through a list of two, with the handle at index 1, so each answer for
    // it is also at index 1 of its array. The second argument receives the types and the fourth
    // the data; the third is sent to fill its place and is not read.
    std::vector<rt::Variant> args{LongArray({0, handle}), LongArray({0}), rt::Variant(), rt::Variant()};
    if (!Answer(Call(k, "GetProperties", com::MemberKind::Method, args))) return false;
    // Index 1 is read next, so a single value or an array with fewer than two elements ends here,
    // before type or data is touched.
    if (args[1].VarType() < 8192 || args[1].arrayItems().size() < 2) return false;
    type = LongAnswer(args[1].arrayItems()[1]);
    // Cleared only now, so the earlier false answers leave the caller's data as it was. An item
    // without a data array still gives true, with data empty.
    data.clear();
    if (args[3].VarType() >= 8192 && args[3].arrayItems().size() >= 2) {
        const rt::Variant& item = args[3].arrayItems()[1];
        if (item.VarType() >= 8192)
            for (const rt::Variant& v : item.arrayItems()) {
                try {
                    data.push_back(v.toSingle());
                } catch (const std::exception&) {
                    // A value that is no number ends the read with false. By then type is set and
                    // data holds the values before the bad one, so a caller must not use either
                    // after false.
                    return false;
                }
            }
    }
    return true;
}

int32_t Add_Shape(Target& k, const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                  int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer)
{
    // Solid fill (kind 0), hatch 5, fore and back colour 0, no pattern, z-order 0, no flags.
    ShapeFill solid;
    solid.lHatchIndex = 5;
    return Add_ShapeFilled(k, x, y, z, solid, iClr, iWidth, iStyle, iLayer);
}

namespace {

// Like LongArray, but for 32-bit floating point values, whose automation element type is 4.
// Element 0 is passed along, so vertices and segments that start at index 1 stay there.
rt::Variant SingleArray(const std::vector<float>& a)
{
    constexpr int32_t single = 4;
    return rt::Variant::Array(single, std::vector<rt::Variant>(a.begin(), a.end()));
}

// The text counterpart of LongAnswer: no answer or an unreadable one becomes an empty string.
QString TextAnswer(const rt::Variant& v)
{
    try {
        return v.isEmpty() || v.isNull() ? QString() : v.toText();
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace

int32_t Add_ShapeFilled(Target& k, const std::vector<float>& x, const std::vector<float>& y,
                        const std::vector<float>& z, const ShapeFill& fill, int16_t iClr, int16_t iWidth,
                        int16_t iStyle, int16_t iLayer)
{
    // The arguments go by position, so their order must not change. The empty fourth one stands
    // for the item properties, which are left out, and the fill kind is widened from 8 to 16 bits
    // before it is passed.
    std::vector<rt::Variant> args{SingleArray(x), SingleArray(y), SingleArray(z), rt::Variant(),
                                  int16_t(fill.iType), fill.lHatchIndex, fill.iInForeColor, fill.iInBackColor,
                                  fill.sPattern, fill.zOrder, fill.lFlags, iClr, iWidth, iStyle, iLayer, 0};
    return LongAnswer(Call(k, "Add_Shape", com::MemberKind::Method, args));
}

QString CreateACADHatchPattern(Target& k, const QString& file, const QString& name, float angle, float scale)
{
    return TextAnswer(Call(k, "CreateACADHatchPattern", {file, name, angle, scale}));
}

QString CreateExVectorHatchPattern(Target& k, const QString& file, const QString& name, float xStart, float yStart,
                                   float angle, float scale)
{
    return TextAnswer(Call(k, "CreateExVectorHatchPattern", {file, name, xStart, yStart, angle, scale}));
}

QString CreateVectorHatchPattern(Target& k, const std::vector<float>& x1, const std::vector<float>& y1,
                                 const std::vector<float>& x2, const std::vector<float>& y2)
{
    return TextAnswer(Call(k, "CreateVectorHatchPattern", {SingleArray(x1), SingleArray(y1), SingleArray(x2),
                                                           SingleArray(y2)}));
}

int32_t CreatePatternFlags(Target& k, bool stretchX, bool stretchY, bool background, bool borderOff, bool polyline)
{
    // A set flag is passed as -1, the automation value of True, and not as the 1 a C++ bool would
    // convert to.
    const auto flag = [](bool on) { return int16_t(on ? -1 : 0); };
    return LongAnswer(Call(k, "CreatePatternFlags", {flag(stretchX), flag(stretchY), flag(background),
                                                     flag(borderOff), flag(polyline)}));
}

void ContinueUndo(Target& k, bool on) { Let(k, "ContinueUndo", on); }


namespace {

// The four pen arguments after the item properties.
void AppendPen(std::vector<rt::Variant>& args, const ItemPen& pen)
{
    args.emplace_back(pen.colour);
    args.emplace_back(pen.width);
    args.emplace_back(pen.style);
    args.emplace_back(pen.layer);
}

// For members that answer through their only argument: the return value is ignored. The argument
// starts at 0, so a call that fails without writing to it reads as no step.
int16_t KindAnswer(Target& k, const char* name)
{
    std::vector<rt::Variant> args{int16_t(0)};
    Call(k, name, com::MemberKind::Method, args);
    return int16_t(LongAnswer(args[0]));
}

} // namespace

int32_t Add_Text(Target& k, const QString& text, float x, float y, float scale, int16_t font, float angle,
                 const ItemPen& pen)
{
    // The text is placed at z 0. The empty argument after the coordinates keeps the place of the
    // item properties; without it scale, font and angle would each move one place forward.
    std::vector<rt::Variant> args{text, x, y, 0.0f, rt::Variant(), scale, font, angle};
    AppendPen(args, pen);
    return LongAnswer(Call(k, "Add_Text", com::MemberKind::Method, args));
}

int32_t Add_Line(Target& k, float x1, float y1, float z1, float x2, float y2, float z2, const ItemPen& pen)
{
    std::vector<rt::Variant> args{x1, y1, z1, x2, y2, z2, rt::Variant()};
    AppendPen(args, pen);
    return LongAnswer(Call(k, "Add_Line", com::MemberKind::Method, args));
}

int32_t Add_Arc(Target& k, float xStart, float yStart, float xEnd, float yEnd, float xCentre, float yCentre,
                const ItemPen& pen)
{
    // Each of the three points needs its z, so a 0 follows every pair: the start takes places 0 to
    // 2, the end 3 to 5 and the centre 6 to 8.
    std::vector<rt::Variant> args{xStart, yStart, 0.0f, xEnd, yEnd, 0.0f, xCentre, yCentre, 0.0f, rt::Variant()};
    AppendPen(args, pen);
    return LongAnswer(Call(k, "Add_Arc", com::MemberKind::Method, args));
}

int32_t Add_Block(Target& k, const QString& name, float x, float y, float scale, float angle)
{
    std::vector<rt::Variant> args{name, x, y, 0.0f, rt::Variant(), scale, angle};
    return LongAnswer(Call(k, "Add_Block", com::MemberKind::Method, args));
}

int16_t CurrentUndo(Target& k) { return KindAnswer(k, "CurrentUndo"); }
int16_t CurrentRedo(Target& k) { return KindAnswer(k, "CurrentRedo"); }

bool CurrentXY(Target& k, float& X, float& Y) { return CallSingles(k, "CurrentXY", {&X, &Y}); }

bool SingleToLong(Target& k, float xS, float yS, int32_t& xL, int32_t& yL)
{
    std::vector<rt::Variant> args{xS, yS, xL, yL};
    if (!Answer(Call(k, "SingleToLong", com::MemberKind::Method, args))) return false;
    // Unlike the single values in CallSingles, a result that cannot be read becomes 0 here and
    // does not keep its old value.
    xL = LongAnswer(args[2]);
    yL = LongAnswer(args[3]);
    return true;
}

bool GetAttributes(Target& k, int32_t handle, int16_t& colour, int16_t& width, int16_t& style, int16_t& layer)
{
    // The same two-element list as in GetProperties, followed by seven empty places for the member
    // to fill. Only four of them are read.
    std::vector<rt::Variant> args{LongArray({0, handle}), rt::Variant(), rt::Variant(), rt::Variant(),
                                  rt::Variant(), rt::Variant(), rt::Variant(), rt::Variant()};
    if (!Answer(Call(k, "GetAttributes", com::MemberKind::Method, args))) return false;
    // The order here must match the member's arguments from index 2 on: colour from args[2], width
    // from args[3], style from args[4] and layer from args[5].
    int16_t* out[] = {&colour, &width, &style, &layer};
    for (size_t i = 0; i < 4; ++i) {
        const rt::Variant& a = args[i + 2];
        // Each array is checked before its index 1 is read. If the style array is too short, for
        // example, the result is false but colour and width are already overwritten.
        if (a.VarType() < 8192 || a.arrayItems().size() < 2) return false;
        *out[i] = int16_t(LongAnswer(a.arrayItems()[1]));
    }
    return true;
}

bool RotateItems(Target& k, std::vector<int32_t>& Handles, float x, float y, float angle, bool copy)
{
    std::vector<rt::Variant> args{LongArray(Handles), x, y, angle, copy};
    const bool ok = Answer(Call(k, "RotateItems", com::MemberKind::Method, args));
    // The caller's list is replaced by the array that comes back, so after the call work with the
    // handles now in it and not with a copy taken before.
    ReadLongs(args[0], Handles);
    return ok;
}

bool isSelected(Target& k) { return Answer(Call(k, "isSelected")); }

bool SelectPoints(Target& k, const QString& id, int32_t count)
{
    constexpr int32_t singles = 4;
    // Three arrays of one zero each fill the places for coordinates. They are not read back,
    // because the picked points arrive later with the event.
    const auto none = [] { return rt::Variant::Array(singles, {rt::Variant(0.0f)}); };
    std::vector<rt::Variant> args{id, count, none(), none(), none()};
    return Answer(Call(k, "SelectPoints", com::MemberKind::Method, args));
}

bool SetSelectRegionBoundingBox(Target& k, float xMin, float yMin, float xMax, float yMax)
{
    return Answer(Call(k, "SetSelectRegionBoundingBox", {xMin, yMin, xMax, yMax}));
}

int32_t LastHandle(Target& k)
{
    std::vector<rt::Variant> none;
    return LongAnswer(Call(k, "LastHandle", com::MemberKind::Get, none));
}

void AutoRedraw(Target& k, bool on) { Let(k, "AutoRedraw", on); }

int32_t GetSelectedHandlesSorted(Target& k, std::vector<int32_t>& Handles)
{
    // The same member as in GetSelectedHandlesArr; the extra True is what asks for the sorted
    // order.
    std::vector<rt::Variant> args{LongArray(Handles), true};
    const int32_t n = LongAnswer(Call(k, "GetSelectedHandlesArr", com::MemberKind::Method, args));
    ReadLongs(args[0], Handles);
    return n;
}

bool GetKeloStatus(Target& k, bool& snapOn, bool& orthoOn, bool& gridOn)
{
    // The flags before SnapOn are placeholders; SnapOn, OrthoOn and GridOn
    // are the twelfth to the fourteenth.
    std::vector<rt::Variant> args(14, rt::Variant(int16_t(0)));
    if (!Answer(Call(k, "GetKeloStatus", com::MemberKind::Method, args))) return false;
    // Only the value 1 counts as on, so any other number, -1 included, reads as off. On a False
    // answer the three flags are not touched.
    snapOn = LongAnswer(args[11]) == 1;
    orthoOn = LongAnswer(args[12]) == 1;
    gridOn = LongAnswer(args[13]) == 1;
    return true;
}

namespace {

// Shared by the colour, width and line style changes, whose members take the same two arguments.
// The handles are not read back, so the caller's list stays the same.
bool ChangeAttribute(Target& k, const char* name, std::vector<int32_t>& Handles, int16_t value)
{
    std::vector<rt::Variant> args{LongArray(Handles), value};
    return Answer(Call(k, name, com::MemberKind::Method, args));
}

} // namespace

bool ChangeColor(Target& k, std::vector<int32_t>& Handles, int16_t colour)
{
    return ChangeAttribute(k, "ChangeColor", Handles, colour);
}

bool ChangeWidth(Target& k, std::vector<int32_t>& Handles, int16_t width)
{
    return ChangeAttribute(k, "ChangeWidth", Handles, width);
}

bool ChangeLineStyle(Target& k, std::vector<int32_t>& Handles, int16_t style)
{
    return ChangeAttribute(k, "ChangeLineStyle", Handles, style);
}

bool ChangeFontNumber(Target& k, int32_t handle, int16_t font) { return Answer(Call(k, "ChangeFontNumber", {handle, font})); }

QString GetText(Target& k, int32_t handle)
{
    const rt::Variant v = Call(k, "GetText", {handle});
    return v.isEmpty() || v.isNull() ? QString() : v.toText();
}

bool GetTextGeometry(Target& k, int32_t handle, float& X, float& Y, float& width, float& height, float& angle)
{
    // The current values go in as the starting values of the five results. The last argument only
    // fills its place and is not read.
    std::vector<rt::Variant> args{handle, X, Y, width, height, angle, int32_t(0)};
    if (!Answer(Call(k, "GetTextGeometry", com::MemberKind::Method, args))) return false;
    float* out[] = {&X, &Y, &width, &height, &angle};
    // The results start at args[1], because args[0] is the handle. Each is converted on its own,
    // so one unreadable value keeps its old content and the others are still taken.
    for (size_t i = 0; i < 5; ++i) {
        try {
            *out[i] = args[i + 1].toSingle();
        } catch (const std::exception&) {
        }
    }
    return true;
}

bool CreateBlock(Target& k, std::vector<int32_t>& Handles, const QString& name, float x, float y)
{
    std::vector<rt::Variant> args{LongArray(Handles), name, x, y};
    return Answer(Call(k, "CreateBlock", com::MemberKind::Method, args));
}

bool SetPalColor(Target& k, int16_t index0, int32_t colour) { return Answer(Call(k, "SetPalColor", {index0, colour})); }

bool SavePalette(Target& k, const QString& sKELOPalFile) { return Answer(Call(k, "SavePalette", {sKELOPalFile})); }

bool AlignItem(Target& k, float xMin, float yMin, float xMax, float yMax, int32_t handle, int32_t align)
{
    return Answer(Call(k, "AlignItem", {xMin, yMin, xMax, yMax, handle, align}));
}

bool SnapToStepSet(Target& k, float x, float y) { return Answer(Call(k, "SnapToStepSet", {x, y})); }

void CalcBoundsDrawing(Target& k) { Call(k, "CalcBoundsDrawing"); }

Extent DrawingExtent(Target& k)
{
    Extent e;
    // Must come before the read: the bounds are computed first and then fetched. If the fetch
    // fails, the extent keeps its zeros, so an all-zero result may mean no answer as well as an
    // empty extent.
    CalcBoundsDrawing(k);
    GetBoundsDrawing(k, e.xMin, e.yMin, e.zMin, e.xMax, e.yMax, e.zMax);
    return e;
}

int32_t CallImport(Target& k, const char* member, std::vector<rt::Variant> args)
{
    const rt::Variant r = Call(k, member, com::MemberKind::Method, args);
    try {
        if (r.isEmpty() || r.isNull()) return 0;
        // Type 11 is the automation Boolean. True is mapped to -1 explicitly, which keeps it apart
        // from a handle: an answer of 42 gives 42, True gives -1, and False or a failed call gives
        // 0.
        if (r.VarType() == 11) return r.toBool() ? -1 : 0;
        return r.toLong();
    } catch (const std::exception&) {
        return 0;
    }
}

bool GetPictureSize(Target& k, const QString& file, float& width, float& height)
{
    std::vector<rt::Variant> args{file, width, height};
    if (!Answer(Call(k, "GetPictureSize", com::MemberKind::Method, args))) return false;
    try {
        // Both values share one try block, so when the width cannot be read the height is not
        // taken either, and the answer is still true.
        width = args[1].toSingle();
        height = args[2].toSingle();
    } catch (const std::exception&) {
    }
    return true;
}

bool GetBoundsDrawing(Target& k, float& xMin, float& yMin, float& zMin, float& xMax, float& yMax, float& zMax)
{
    return CallSingles(k, "GetBoundsDrawing", {&xMin, &yMin, &zMin, &xMax, &yMax, &zMax});
}

// The caller chooses the writer by the member's name, so only members that take exactly these five
// arguments in this order may be passed. PrintToPicture and PrintToRegion work the same way with
// their own lists.
bool PrintToCad(Target& k, const char* member, const QString& file, bool fSelected, float xBase, float yBase,
                float zBase)
{
    return Answer(Call(k, member, {file, fSelected, xBase, yBase, zBase}));
}

bool PrintToPicture(Target& k, const char* member, const QString& file, int32_t lWidth, int32_t lHeight,
                    bool fSelected)
{
    return Answer(Call(k, member, {file, lWidth, lHeight, fSelected}));
}

bool PrintToSVG(Target& k, const QString& file, float widthCm, float heightCm, bool fSelected)
{
    return Answer(Call(k, "PrintToSVG", {file, widthCm, heightCm, fSelected}));
}

bool PrintToRegion(Target& k, const char* member, const QString& file, float xMin, float yMin, float xMax, float yMax)
{
    return Answer(Call(k, member, {file, xMin, yMin, xMax, yMax}));
}

rt::Variant GetKeloProperty(Target& k, int32_t iProp) { return Call(k, "GetKeloProperty", {iProp}); }

bool PrintTohDC(Target& k, int32_t hdc, int32_t lWidth, int32_t lHeight, bool fSelected, float xMin, float yMin,
                float xMax, float yMax)
{
    // The two zeros hold fixed places between the selection flag and the region; without them the
    // region's four values would land in the wrong parameters.
    return Answer(Call(k, "PrintTohDC", {hdc, lWidth, lHeight, fSelected, int32_t(0), int32_t(0), xMin, yMin, xMax,
                                         yMax}));
}

bool PrintToPrinter(Target& k, const QString& printer, int32_t paper, float UnitMM, float xMin, float yMin,
                    float xMax, float yMax, bool fSelected, bool fLandScape, bool fExtends)
{
    return Answer(Call(k, "PrintToPrinter", {printer, paper, UnitMM, xMin, yMin, xMax, yMax, fSelected, fLandScape,
                                             fExtends, false}));
}

bool AbortPrinting(Target& k) { return Answer(Call(k, "AbortPrinting")); }

} // namespace KeloCalls

void KeloEventSink::Handle(const std::string& event, Handler handler)
{
    // The table translates the name to the dispatch id the control uses. A name that is not in the
    // table registers nothing and gives no sign of it, so a misspelt event simply never fires.
    for (const KeloEventInfo& e : KeloEventTable())
        if (event == e.name) {
            // One handler an event: registering a name again replaces the earlier one, and an
            // empty handler switches the event off.
            handlers_[e.dispId] = {event, std::move(handler)};
            return;
        }
}

void KeloEventSink::Event(int32_t dispId, std::vector<rt::Variant>& args)
{
    auto it = handlers_.find(dispId);
    // Events nobody registered for, or whose handler is empty, are dropped here and not counted.
    if (it == handlers_.end() || !it->second.second) return;
    // Counted before the handler runs and under the event's name, so the count goes on when the
    // handler is replaced.
    ++counts_[it->second.first];
    // A copy: a handler may set the handlers anew.
    Handler h = it->second.second;
    // The handler gets the sender's own argument vector, so a value it changes there can be seen
    // by the caller of Event.
    h(args);
}

} // namespace ruzadu
