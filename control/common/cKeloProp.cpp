// The settings store: the properties made from one table, the setters with
// rules of their own, the fill type, InitProperties and the exchange with
// the engine's working variables.
#include "control/common/cKeloProp.h"

#include "control/common/KeloEngine.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/LibMath.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <utility>

namespace {

// Compared exactly in this code: another nonzero value such as 1 is not True to GridOn, SnapOn or
// ToEngine.
constexpr KeloBool True_ = -1;
constexpr KeloBool False_ = 0;

// ---- Setter rules of the table --------------------------------------------
struct Keep {
    // The value is taken and returned by value, so one rule serves numbers and texts, and a text
    // is moved through rather than copied.
    template <class T> T operator()(T v) const { return v; }
};
// A value outside lo..hi gives `give`.
struct Outside {
    int lo, hi, give;
    Outside(int l, int h, int g) : lo(l), hi(h), give(g) {}
    // Both limits are allowed, and a value beyond them is replaced, not clamped: with Outside(0,
    // 255, 1), 255 stays 255 but 256 gives 1.
    int16_t operator()(int16_t v) const { return static_cast<int16_t>(v < lo || v > hi ? give : v); }
};
// A value above 255 is taken modulo 256; then one below minOk gives `give`.
struct Mod256 {
    int minOk, give;
    Mod256(int m, int g) : minOk(m), give(g) {}
    int16_t operator()(int16_t v) const
    {
        // Negative values skip the modulo and then fall below minOk. With Mod256(1, 1), 300 gives
        // 44, 256 gives 0 and so 1, and -5 gives 1.
        const int r = v > 255 ? v % 256 : v;
        return static_cast<int16_t>(r < minOk ? give : r);
    }
};
struct ZeroOrLess {
    float give;
    explicit ZeroOrLess(float g) : give(g) {}
    float operator()(float v) const { return v <= 0 ? give : v; }
};
// Negative values pass unchanged; only 0, which would make a scale or width vanish, is replaced.
struct ExactlyZero {
    float give;
    explicit ExactlyZero(float g) : give(g) {}
    float operator()(float v) const { return v == 0 ? give : v; }
};
// Zero is allowed here, unlike in ZeroOrLess. The replacement is held as a double so that the same
// rule serves float and int32_t properties.
struct Negative {
    double give;
    explicit Negative(double g) : give(g) {}
    template <class T> T operator()(T v) const { return v < 0 ? static_cast<T>(give) : v; }
};

// The result can be null, so callers test it and then only store the value.
KeloEngine* PropEngineOf(const KeloParts& parts) { return parts.Engine; }

int16_t Rounded(double v) { return static_cast<int16_t>(rt::RoundHalfEven(v)); }

// Store to engine: 1 only for exactly True.
int16_t ToEngine(KeloBool b) { return b == True_ ? 1 : 0; }
KeloBool FromEngine(int16_t v) { return v == 1 ? True_ : False_; }

// A grid or a snap turned on steps at least 1 where its step is 0.
void NoZeroStep(float& x, float& y)
{
    // The axes are treated separately and only an exact 0 changes: steps 0 and 2.5 become 1 and
    // 2.5, and a negative step is kept.
    if (x == 0)
        x = 1;
    if (y == 0)
        y = 1;
}

} // namespace

// ---- Accessors made from the table ------------------------------------------
#define KELO_PEN_PEN fStyleChanged = True_;
#define KELO_PEN_NOPEN
// R is pasted as a constructor call, so Outside(0, 255, 0) builds a temporary rule that is then
// applied to v. For PEN rows the flag is raised on every call, even when the stored value does not
// change.
#define KELO_SET_PLAIN(T, N, R, P)                                                                                     \
    void cKeloProp::N(T v)                                                                                             \
    {                                                                                                                  \
        N##_ = R(std::move(v));                                                                                        \
        KELO_PEN_##P                                                                                                   \
    }
#define KELO_SET_OWNGET(T, N, R, P) KELO_SET_PLAIN(T, N, R, P)
// Expanding to nothing is what lets the table name Own() as a rule: no such type exists, and the
// text is dropped before it would be compiled. Each such row needs a setter written by hand below.
#define KELO_SET_OWNSET(T, N, R, P)
#define KELO_SET_OWNBOTH(T, N, R, P)
#define KELO_DEFINE_SETTER(T, N, D, I, P, R, A) KELO_SET_##A(T, N, R, P)
KELO_PROPERTIES(KELO_DEFINE_SETTER)

#define KELO_DEFN_DEF(T, N, D)                                                                                         \
    T cKeloProp::Def_##N() { return D; }
#define KELO_DEFN_INIT(T, N, D)
#define KELO_DEFN_KEEP(T, N, D)
#define KELO_DEFINE_DEF(T, N, D, I, P, R, A) KELO_DEFN_##I(T, N, D)
KELO_PROPERTIES(KELO_DEFINE_DEF)

// ---- Life ----------------------------------------------------------------------
cKeloProp::cKeloProp(const KeloParts& parts) : parts_(parts)
{
    // parts_ is held by reference, so the KeloParts object must outlive this store.
    InitProperties();
    oAutoOSnap = std::make_shared<cAutoOSnap>();
}

cKeloProp::~cKeloProp() = default;

int32_t cKeloProp::klIndex() { return parts_.klIndex; }

void cKeloProp::InitProperties()
{
// Defaults go straight into the fields, past the setters, so this step neither raises
// fStyleChanged nor makes Language and OriginTopLeft call the engine. KEEP rows expand to nothing,
// so the surface size and BackColor survive a reset.
#define KELO_INIT_DEF(N, D) N##_ = D;
#define KELO_INIT_INIT(N, D) N##_ = D;
#define KELO_INIT_KEEP(N, D)
#define KELO_ASSIGN_DEFAULT(T, N, D, I, P, R, A) KELO_INIT_##I(N, D)
    KELO_PROPERTIES(KELO_ASSIGN_DEFAULT)
    SelectCursorSize(5); // also sets CrossCircleSize
    // Must follow SelectCursorSize, which overwrites the circle size with half the cursor size.
    CrossCircleSize(3);
    // Only the default fill is reset; the current one, set by SetFillType, stays.
    defFill_ = KeloFill_t{};
    InitPalette();
    InitLineStyles();
    InitFonts();
}

// ---- Setters and getters with rules of their own -------------------------------
void cKeloProp::ColorPenIndex(int16_t v)
{
    // The upper bound is 0 until the palette is loaded, and the modulo below would then turn every
    // positive index into 0.
    EnsurePalette();
    // An index past the end wraps round: with an upper bound of 15, 20 gives 4. The pseudo indexes
    // 256 to 259 are therefore not kept as pen colours.
    if (v > paletteUBound_)
        v = static_cast<int16_t>(v % (paletteUBound_ + 1));
    ColorPenIndex_ = v < 0 ? int16_t(0) : v;
    fStyleChanged = True_;
}

// The step setters accept 0 without a check, so the steps have to be set before the switch for the
// replacement to take effect.
void cKeloProp::GridOn(KeloBool v)
{
    GridOn_ = v;
    if (v == True_)
        NoZeroStep(GridStepX_, GridStepY_);
}

void cKeloProp::SnapOn(KeloBool v)
{
    SnapOn_ = v;
    if (v == True_)
        NoZeroStep(SnapStepX_, SnapStepY_);
}

int32_t cKeloProp::GridMaskPen()
{
    // Worked out afresh on each read from the current background, so a value stored through the
    // setter does not last.
    GridMaskPen_ = BackColor_ == 16777215 ? 9 : 15; // R2_MASKPEN on white, else R2_MERGEPEN
    return GridMaskPen_;
}

int16_t cKeloProp::Cap(int16_t size) const
{
    // Until ReadKeloProperties has run once, sizes pass uncapped.
    if (!fPropertiesRead_)
        return size;
    // A size may be at most half of either side. On a surface of 40 by 20, size 16 exceeds 10 and
    // becomes 10; on a surface of 0 by 0 the result is 2, the least a cap gives.
    if (ScaleWidth_ / 2.0 < size || ScaleHeight_ / 2.0 < size) {
        const int16_t s = Rounded(std::min(ScaleWidth_, ScaleHeight_) / 2.0);
        return s < 2 ? int16_t(2) : s;
    }
    return size;
}

// The capped size is written back, so it does not grow again when the surface does.
void cKeloProp::CheckCrossCircleSize() { CrossCircleSize_ = Cap(CrossCircleSize_); }
void cKeloProp::CheckSelectCursorSize() { SelectCursorSize_ = Cap(SelectCursorSize_); }

void cKeloProp::CrossCircleSize(int16_t v)
{
    CrossCircleSize_ = v < 3 || v > 32 ? int16_t(3) : v;
    CheckCrossCircleSize();
}

void cKeloProp::SelectCursorSize(int16_t v)
{
    // Sizes 6 to 64 are kept and anything else gives 5, so 70 gives 5 and not 64.
    SelectCursorSize_ = v < 6 || v > 64 ? int16_t(5) : v;
    CheckSelectCursorSize();
    // Uses the size after capping: 20 gives a circle of 10, while 5 gives a half below 3, which
    // the circle's setter raises to 3. A caller wanting another circle size must set it
    // afterwards.
    CrossCircleSize(Rounded(SelectCursorSize_ / 2.0));
}

int16_t cKeloProp::SelectCursorSize()
{
    // The surface may have shrunk since the size was set, so this getter caps again and can change
    // the store.
    CheckSelectCursorSize();
    return SelectCursorSize_;
}

int16_t cKeloProp::CircleSectors()
{
    // The sector count itself is not capped. The call refreshes CrossCircleSize_, so reading the
    // sectors has a side effect on the cursor.
    CheckCrossCircleSize();
    return CircleSectors_;
}

void cKeloProp::PixelWidth_MM(float v)
{
    if (v == PixelWidth_MM_)
        return;
    PixelWidth_MM_ = v < 0 ? 0.0f : v;
}

void cKeloProp::OriginTopLeft(KeloBool v)
{
    // An unchanged value must not cost a screen reset.
    if (v == OriginTopLeft_)
        return;
    OriginTopLeft_ = v;
    if (KeloEngine* engine = PropEngineOf(parts_))
        engine->ResetScreen();
}

void cKeloProp::Language(int32_t v)
{
    // Unlike OriginTopLeft, this has no test for an unchanged value: setting the same language
    // again reloads the messages.
    Language_ = v;
    if (KeloEngine* engine = PropEngineOf(parts_))
        engine->ReloadMessages(klIndex());
}

void cKeloProp::MouseDrawing(const MouseDrawingValue& value)
{
    MouseDrawing_ = value;
    // The upper bound counts from 0, so six coordinates give 5. An empty array is left out because
    // size() - 1 would wrap round; it and values that are not arrays keep the earlier length.
    if (const auto* coords = std::get_if<std::vector<double>>(&value); coords && !coords->empty())
        MouseDrawingLen_ = static_cast<int32_t>(coords->size() - 1);
    else if (const auto* rows = std::get_if<SingleMatrix>(&value))
        MouseDrawingLen_ = rows->upper1;
}

float cKeloProp::SingleMatrix::At(int32_t row, int32_t column) const
{
    if (row < lower1 || row > upper1 || column < lower2 || column > upper2)
        throw rt::Error(9);
    // Offsets are taken from the lower bounds, row by row: with rows 1..2 and columns 1..3, (2, 1)
    // is at 1 * 3 + 0 = 3.
    const size_t at = static_cast<size_t>(row - lower1) * static_cast<size_t>(Columns()) +
                      static_cast<size_t>(column - lower2);
    // The bounds and the values are separate fields, so the values can be fewer than the bounds
    // promise.
    if (at >= values.size())
        throw rt::Error(9);
    return values[at];
}

KeloBool cKeloProp::GetPropertyChange()
{
    // Reading clears the flag, so a change is reported to one caller only.
    const KeloBool was = PropertyChange_;
    PropertyChange_ = False_;
    return was;
}

// ---- Fill type --------------------------------------------------------------------
void cKeloProp::SetFillType(int16_t iHatchOn, int16_t iFillColor, int16_t iBackColor, int32_t lHatchIndex,
                            std::string_view vsPattern, int32_t vzOrder, int32_t vlFlags)
{
    // The fill type is kept as a byte: one beyond it is refused, not cut.
    if (iHatchOn < 0 || iHatchOn > 255)
        throw rt::Error(6);
    fill_ = KeloFill_t{static_cast<uint8_t>(iHatchOn), iFillColor, iBackColor, lHatchIndex, std::string(vsPattern),
                       vzOrder, vlFlags};
}

void cKeloProp::GetFillType(int16_t& iHatchOn, int16_t& iFillColor, int16_t& iBackColor, int32_t& lHatchIndex,
                            std::string& vsPattern, int32_t& vzOrder, int32_t& vlFlags) const
{
    iHatchOn = fill_.iType;
    iFillColor = fill_.iInForeColor;
    iBackColor = fill_.iInBackColor;
    lHatchIndex = fill_.lHatchIndex;
    vsPattern = fill_.sPattern;
    vzOrder = fill_.zOrder;
    vlFlags = fill_.lFlags;
}

void cKeloProp::GetDefFillType(KeloBool& vHatchOn, int16_t& iFillColor, int16_t& iBackColor, int32_t& lHatchIndex,
                               std::string& vsPattern, int32_t& vzOrder, int32_t& vlFlags) const
{
    // The default type is reduced to True or False here, whereas GetFillType hands out the type
    // number.
    vHatchOn = defFill_.iType != 0 ? True_ : False_;
    iFillColor = defFill_.iInForeColor;
    iBackColor = defFill_.iInBackColor;
    lHatchIndex = defFill_.lHatchIndex;
    vsPattern = defFill_.sPattern;
    vzOrder = defFill_.zOrder;
    vlFlags = defFill_.lFlags;
}

// ---- Exchange with the engine ---------------------------------------------------------
void cKeloProp::ReadPenProperties(int16_t& GrClr, int16_t& GrPax, int16_t& GrStyle, float& GrSthZ1, float& GrSthZ2,
                                  int16_t& GrTxtSt, float& GrtxtScl, float& LtypeScl, int16_t& GrPtype)
{
    // A plain copy of the fields: no caps are applied, and fStyleChanged and PropertyChange_ stay
    // as they are.
    GrClr = ColorPenIndex_;
    GrPax = WidthPen_;
    GrStyle = LineStyle_;
    GrSthZ1 = Elevation3D_;
    GrSthZ2 = Height3D_;
    GrTxtSt = FontNumber_;
    GrtxtScl = TextScale_;
    LtypeScl = LineStyleScale_;
    GrPtype = PointStyle_;
}

void cKeloProp::ReadKeloProperties(int16_t& Stclr, int16_t& SelClr, int16_t& BakRnd, int16_t& GrClr, int16_t& viewcl,
                                   int16_t& GridClr, int16_t& GrPax, int16_t& GrStyle, float& GrSthZ1, float& GrSthZ2,
                                   int16_t& iSnapOn, float& GridMdx, float& GridMdy, int16_t& iGridOn, float& GridDX,
                                   float& GridDY, float& Hdist, float& Htheta, int16_t& Hin, int16_t& Hbrd,
                                   std::string& HMask, int16_t& DSclEqu, int16_t& DivGrStyle, float& horind,
                                   int16_t& selectw, int16_t& ZoomUndoOn, int16_t& FastTextOn, float& ArcPoints,
                                   float& Arrdst, float& CpWall, float& kWallWidth, int16_t& GrTxtSt, float& GrtxtScl,
                                   float& LtypeScl, int16_t& GrPtype, float& SlPointW, int16_t& SelStay,
                                   int16_t& IconExpain)
{
    Stclr = ColorCrossHairIndex_;
    SelClr = ColorSelectionIndex_;
    BakRnd = ColorBackgroundIndex_;
    GrClr = ColorPenIndex_;
    GridClr = ColorGridIndex_;
    GrPax = WidthPen_;
    GrStyle = LineStyle_;
    GrSthZ1 = Elevation3D_;
    GrSthZ2 = Height3D_;
    iSnapOn = ToEngine(SnapOn_);
    GridMdx = SnapStepX_;
    GridMdy = SnapStepY_;
    iGridOn = ToEngine(GridOn_);
    GridDX = GridStepX_;
    GridDY = GridStepY_;
    Hdist = HatchDistance_;
    Htheta = HatchAngle_;
    Hin = ToEngine(HatchInside_);
    Hbrd = ToEngine(HatchBorder_);
    HMask = HatchMask_;
    DSclEqu = ToEngine(ScaleEqual_);
    DivGrStyle = DividePointType_;
    horind = ScreenXFactor_;
    selectw = SelectCursorSize(); // the getters apply the cursor caps
    ArcPoints = CircleSectors();
    CpWall = CopyInOutWidth_;
    kWallWidth = WallWidth_;
    GrTxtSt = FontNumber_;
    GrtxtScl = TextScale_;
    LtypeScl = LineStyleScale_;
    GrPtype = PointStyle_;
    SlPointW = PointRadius_;
    Arrdst = DimDist_;
    SelStay = ToEngine(SelectStay_);
    // This value and the next two are fixed and do not come from the store.
    viewcl = 255;
    IconExpain = 1;
    ZoomUndoOn = 0;
    // True therefore arrives as -1, where the other switches arrive as 1.
    FastTextOn = pFastTextOn_; // crosses unconverted
    // Set after the reads: the first read hands the sizes over uncapped.
    fPropertiesRead_ = true;
    // The engine now holds the current settings, so no change is pending.
    PropertyChange_ = False_;
}

void cKeloProp::WriteKeloProperties(int16_t iSnapOn, float GridMdx, float GridMdy, int16_t iGridOn, float GridDX,
                                    float GridDY, float Hdist, float Htheta, int16_t Hin, int16_t Hbrd,
                                    std::string_view HMask, int16_t DSclEqu, float Arrdst, float CpWall,
                                    float kWallWidth)
{
    // The steps go in before the switches, so that a grid or snap switched
    // on with a step of 0 gets the step 1 its setter gives, never 0.
    SnapStepX(GridMdx);
    SnapStepY(GridMdy);
    // With the switch off, a step of 0 stays 0 until snap is turned on.
    SnapOn(FromEngine(iSnapOn));
    GridStepX(GridDX);
    GridStepY(GridDY);
    GridOn(FromEngine(iGridOn));
    HatchDistance(Hdist);
    HatchAngle(Htheta);
    HatchMask(std::string(HMask));
    HatchInside(FromEngine(Hin));
    HatchBorder(FromEngine(Hbrd));
    ScaleEqual(FromEngine(DSclEqu));
    CopyInOutWidth(CpWall);
    WallWidth(kWallWidth);
    DimDist(Arrdst);
}
