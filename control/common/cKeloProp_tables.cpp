// The settings store's tables: palette, layer names, font slots, line
// styles, and the drawing-file payloads "\LINESTYLES" and "\PROPERTIES".
#include "control/common/cKeloProp.h"

#include "control/common/KeloEngine.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/StreamSupport.h"
#include "control/common/cKeloDim.h"

#include "platform/runtime/Runtime.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The engine may be absent, so callers in this unit test the pointer for null before they use it.
KeloEngine* TableEngineOf(const KeloParts& parts) { return parts.Engine; }

// Cuts spaces only; tabs and line ends stay. The result is a view into the caller's text and must
// not outlive it.
std::string_view TrimBlanks(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// Goes through QString so that letters beyond ASCII are put in capitals too; a byte-by-byte change
// would miss them.
std::string UpperText(std::string_view t)
{
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).toUpper().toStdString();
}

// The line styles an item can name: its record holds the style in one byte.
constexpr int16_t kMaxLineStyles = 255;

// An array's upper bound as the runtime gives it; 0 for one never dimensioned.
template <class T> int32_t UBound(const std::vector<T>& a) { return a.empty() ? 0 : static_cast<int32_t>(a.size() - 1); }

// Copies the bit pattern instead of converting the number, so that SingleOf gets back the very
// same value from the four bytes.
std::string SingleBytes(float v)
{
    int32_t raw = 0;
    std::memcpy(&raw, &v, 4);
    return StreamSupport::Int32Bytes(raw);
}

float SingleOf(int32_t raw)
{
    float v = 0;
    std::memcpy(&v, &raw, 4);
    return v;
}

} // namespace

// ---- Palette ----------------------------------------------------------------------
void cKeloProp::EnsurePalette()
{
    // An upper bound of 0 means "not filled yet". SetPalette takes nothing below 15, so a palette
    // set by a caller cannot be mistaken for an empty one.
    if (paletteUBound_ == 0)
        InitPalette();
}

void cKeloProp::InitPalette()
{
    paletteUBound_ = PrgRest::DefaultPalette(palette_);
    // The plain colours serve as the prepared ones until PrepareColors runs; they are not yet
    // compared with the background.
    prepared_ = palette_;
}

// Returns the number of colours, one more than the upper bound: a bound of 15 gives 16.
int16_t cKeloProp::GetPalette(std::vector<int32_t>& ClrPalette0)
{
    EnsurePalette();
    ClrPalette0 = palette_;
    return static_cast<int16_t>(paletteUBound_ + 1);
}

bool cKeloProp::SetPalette(const std::vector<int32_t>& ClrPalette0)
{
    const int32_t u = UBound(ClrPalette0);
    // Takes 16 to 256 colours. A refused array does not leave the old palette in place: the
    // default one replaces it.
    if (u < 15 || u > 255) {
        InitPalette();
        return false;
    }
    // Bound and colours must both be set before PrepareColors, which reads them through
    // GetPalColor.
    paletteUBound_ = static_cast<int16_t>(u);
    palette_ = ClrPalette0;
    PrepareColors();
    return true;
}

// Changes the palette alone. GetPalColorHdc goes on giving the colour in prepared_ until
// PrepareColors is called again.
bool cKeloProp::SetPalColor(int16_t index0, int32_t clr)
{
    EnsurePalette();
    if (index0 < 0 || index0 > paletteUBound_)
        return false;
    palette_[static_cast<size_t>(index0)] = clr;
    return true;
}

// Gives the colour to compare against and tells through printing which one it is: the paper colour
// while printing, else the screen's. Without a KeloDim it counts as not printing.
int32_t cKeloProp::Background(bool& printing)
{
    const cKeloDim* dim = parts_.KeloDim;
    printing = dim && dim->IsPrinting;
    return printing ? PrintPaperRGBColor_ : BackColor_;
}

// A colour equal to the background is changed so that it stays visible:
// black and white swap, any other colour moves by one.
int32_t cKeloProp::Adjust(int32_t c, bool on, int32_t background, bool printing) const
{
    // While printing the test is made even when on is false.
    if (!(on || printing) || c != background)
        return c;
    if (c == 0)
        return 16777215;
    if (c == 16777215)
        return 0;
    // Done in 64 bits, where neither the step nor the change of sign can overflow. 255 becomes
    // 256; a negative colour is turned positive, so -5 becomes 4.
    const int64_t v = c >= 0 ? int64_t(c) + 1 : -int64_t(c) - 1;
    return static_cast<int32_t>(v);
}

// Turns a colour index into the colour to draw with. The special indexes are tested before the
// palette, so one that equals a slot number wins over that slot. Grid and selection colours are
// kept apart from the background at all times, palette colours only while printing or with
// CheckBackColorOn_ set.
int32_t cKeloProp::GetPalColor(int16_t index0)
{
    EnsurePalette();
    bool printing = false;
    const int32_t b = Background(printing);
    const bool check = CheckBackColorOn_ != 0;
    if (index0 == ColorBackgroundIndex_ || index0 == -1)
        return b;
    if (index0 == ColorGridIndex_)
        return Adjust(GridRGBColor_, true, b, printing);
    if (index0 == ColorSelectionIndex_) {
        const cKeloDim* dim = parts_.KeloDim;
        const int32_t selection = dim ? dim->SelectionRGBColor : 16711680;
        // The selection colour comes first if it is switched on. Otherwise the current drawing
        // colour is used, provided it is a palette slot, and the selection colour again if it is
        // not. Without a KeloDim current is 0, which leads to slot 0.
        if (dim && dim->SelectionColorOn)
            return Adjust(selection, true, b, printing);
        const int16_t current = dim ? dim->CurrentColor : int16_t(0);
        if (current >= 0 && current <= paletteUBound_)
            return Adjust(palette_[static_cast<size_t>(current)], check, b, printing);
        return Adjust(selection, true, b, printing);
    }
    if (index0 == ColorCrossHairIndex_) {
        const int32_t c = CrossHairRGBColor_;
        // The cross-hair does not use Adjust, so black and white are not swapped here: on a
        // background of 0 a cross-hair of 0 becomes 1.
        if (c == b)
            return static_cast<int32_t>(std::llabs(-int64_t(c) - 1));
        return c;
    }
    // An index outside the palette falls back to slot 0.
    const int16_t i = index0 >= 0 && index0 <= paletteUBound_ ? index0 : int16_t(0);
    return Adjust(palette_[static_cast<size_t>(i)], check, b, printing);
}

// The quick form of GetPalColor for drawing: it reads the colour worked out beforehand by
// PrepareColors and calls GetPalColor just where no such colour can serve.
int32_t cKeloProp::GetPalColorHdc(int16_t index0)
{
    EnsurePalette();
    // Background's printing test, without the colour: every line asks.
    const cKeloDim* dim = parts_.KeloDim;
    const bool printing = dim && dim->IsPrinting;
    // Printing compares with the paper colour, so the prepared colours are passed over then. The
    // size test covers a prepared_ shorter than the palette.
    if (printing || index0 < 0 || index0 > paletteUBound_ || static_cast<size_t>(index0) >= prepared_.size())
        return GetPalColor(index0);
    return prepared_[static_cast<size_t>(index0)];
}

// Stores GetPalColor's answer for each slot, special indexes included. The answers are a snapshot:
// after a change of background, grid or selection colour this has to run again before
// GetPalColorHdc shows it.
bool cKeloProp::PrepareColors()
{
    EnsurePalette();
    prepared_.assign(static_cast<size_t>(paletteUBound_) + 1, 0);
    for (int16_t i = 0; i <= paletteUBound_; ++i)
        prepared_[static_cast<size_t>(i)] = GetPalColor(i);
    return true;
}

// Looks for an equal colour first, then for the nearest by distance in the three colour bytes. The
// first pass compares the whole 32-bit value, the second just its low 24 bits. The value -1 gives
// slot 0 without a search.
int16_t cKeloProp::NearestPaletteIndexColor(int32_t RGBColor)
{
    if (RGBColor == -1)
        return 0;
    EnsurePalette();
    for (int16_t i = 0; i <= paletteUBound_; ++i)
        if (palette_[static_cast<size_t>(i)] == RGBColor)
            return i;
    const auto channel = [](int32_t c, int shift) { return (c >> shift) & 0xFF; };
    // Larger than any possible distance, which is at most 442 (the root of 3 * 255 * 255,
    // rounded), so the first slot is always taken as a start.
    double best = 16777216;
    int16_t bestIndex = 0;
    for (int16_t i = 0; i <= paletteUBound_; ++i) {
        const int32_t p = palette_[static_cast<size_t>(i)];
        double sum = 0;
        for (int shift : {0, 8, 16}) {
            const double d = channel(RGBColor, shift) - channel(p, shift);
            sum += d * d;
        }
        // Rounding makes near distances equal: differences of (10, 2, 0) give 10.198 and (8, 4, 4)
        // give 9.798, both 10, and then the lower index wins although the other is slightly
        // nearer.
        const double distance = rt::RoundHalfEven(std::sqrt(sum));
        if (distance < best) { // strictly: among equal distances the lowest index stays
            best = distance;
            bestIndex = i;
        }
    }
    return bestIndex;
}

// ---- Layers -------------------------------------------------------------------------
void cKeloProp::EnsureLayers()
{
    // The bound is 0 until the table is first filled and 255 from then on.
    if (layersUBound_ == 0)
        InitLayers();
}

// Empties the 256 names and sets the engine's layer states to 0. The states live in the engine;
// this store holds just the names.
void cKeloProp::InitLayers()
{
    layersUBound_ = 255;
    layerNames_.assign(256, std::string());
    if (KeloEngine* engine = TableEngineOf(parts_))
        engine->SetLayerOff(std::vector<int16_t>(256, 0));
}

int16_t cKeloProp::GetLayers(std::vector<std::string>& sLayers, std::vector<int16_t>& iStatusLayers)
{
    EnsureLayers();
    sLayers = layerNames_;
    // Filled beforehand so that the caller gets 256 states even without an engine.
    iStatusLayers.assign(256, 0);
    if (KeloEngine* engine = TableEngineOf(parts_))
        engine->GetLayerOff(iStatusLayers);
    return 256;
}

// Replaces names and states together. Both arrays are the caller's own, and iStatusLayers is
// changed in place: a missing array is filled and a state out of range is set to 0.
bool cKeloProp::SetLayers(std::vector<std::string>& sLayers, std::vector<int16_t>& iStatusLayers)
{
    const int32_t statusBound = UBound(iStatusLayers);
    // There must be exactly 256 names. The states may be 256 as well or left out; an empty array
    // and one of a single element both have the bound 0 and count as left out.
    if (UBound(sLayers) != 255 || (statusBound != 0 && statusBound != 255))
        return false;
    if (statusBound == 0)
        iStatusLayers.assign(256, 0);
    layerNames_.assign(256, std::string());
    for (size_t i = 0; i < 256; ++i) {
        std::string name = sLayers[i];
        // A carriage return in a name becomes a blank, so the name's length stays the same.
        for (char& c : name)
            if (c == '\r')
                c = ' ';
        layerNames_[i] = std::move(name);
        // A state is made of three bits, so 0 to 7 are valid; 8 or -1 becomes 0.
        if (iStatusLayers[i] < 0 || iStatusLayers[i] > 7)
            iStatusLayers[i] = 0;
    }
    layersUBound_ = 255;
    if (KeloEngine* engine = TableEngineOf(parts_))
        engine->SetLayerOff(iStatusLayers);
    return true;
}

// Gives 0 for a layer outside 0..255 and also when there is no engine to ask.
int16_t cKeloProp::GetLayerStatus(int16_t layer)
{
    if (layer < 0 || layer > 255)
        return 0;
    EnsureLayers();
    KeloEngine* engine = TableEngineOf(parts_);
    return engine ? engine->LayerOffVal(layer) : int16_t(0);
}

std::string cKeloProp::GetLayerName(int16_t layer)
{
    if (layer < 0 || layer > 255)
        return {};
    EnsureLayers();
    std::string name = layerNames_[static_cast<size_t>(layer)];
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // A layer without a name goes by its number: layer 7 with a name of blanks gives "7".
    return name.empty() ? std::to_string(layer) : name;
}

bool cKeloProp::HasNonPrintableLayer()
{
    std::vector<std::string> names;
    std::vector<int16_t> states;
    GetLayers(names, states);
    // Tests the bit of value 4, whatever the other two are: a state of 5 counts, a state of 3 does
    // not.
    for (int16_t s : states)
        if (s & 4)
            return true;
    return false;
}

// ---- Font slots ------------------------------------------------------------------------
void cKeloProp::EnsureFonts()
{
    if (fontCount_ == 0)
        InitFonts();
}

void cKeloProp::InitFonts()
{
    // Slots are numbered 1 to 8 and element 0 is unused, hence nine elements. An empty name and a
    // set of -1 stand for the store's own FontName_ and FontCharset_.
    fontCount_ = 8;
    fontNames_.assign(9, std::string());
    fontSets_.assign(9, -1);
}

int16_t cKeloProp::GetFonts(std::vector<std::string>& sFonts, std::vector<int32_t>& lFontsSet)
{
    EnsureFonts();
    sFonts = fontNames_;
    lFontsSet = fontSets_;
    // The sets were taken as they came: a short array leaves its missing
    // slots at -1 (the store's own set), so that every reader gets 1..n.
    sFonts.resize(static_cast<size_t>(fontCount_) + 1);
    lFontsSet.resize(static_cast<size_t>(fontCount_) + 1, -1);
    return fontCount_;
}

bool cKeloProp::SetFonts(const std::vector<std::string>& sFonts, const std::vector<int32_t>& lFontsSet)
{
    const int32_t n = UBound(sFonts);
    // Element 0 is not a slot, so 2 to 248 elements give 1 to 247 slots. A refused array leaves
    // the fonts as they were, unlike SetPalette and SetLineStyles, which go back to their
    // defaults.
    if (n < 1 || n > 247)
        return false;
    fontCount_ = static_cast<int16_t>(n);
    fontNames_ = sFonts;
    // Taken without a check of its length; the methods that read fontSets_ must allow for one
    // shorter than the names.
    fontSets_ = lFontsSet;
    return true;
}

// Resolves a slot to a font that can be used: an index out of range, a blank name or a set of -1
// gives the store's own value. Name and set are resolved separately, so one can come from the slot
// and the other from the store.
void cKeloProp::GetFontName(int16_t Index, std::string& sFontName, int32_t& lFontSet)
{
    EnsureFonts();
    if (Index < 1 || Index > fontCount_) {
        sFontName = FontName_;
        lFontSet = FontCharset_;
        return;
    }
    const auto i = static_cast<size_t>(Index);
    const std::string& name = fontNames_[i];
    sFontName = TrimBlanks(name).empty() ? FontName_ : name;
    // A set array shorter than the names leaves the slot at the store's set.
    const int32_t set = i < fontSets_.size() ? fontSets_[i] : -1;
    lFontSet = set == -1 ? FontCharset_ : set;
}

bool cKeloProp::FontSlotHasFace(int16_t Index)
{
    EnsureFonts();
    const auto i = static_cast<size_t>(Index);
    // Index is tested before i is used: a negative index turned into size_t would be a huge
    // number.
    return Index >= 1 && Index <= fontCount_ && i < fontNames_.size() && !fontNames_[i].empty();
}

void cKeloProp::SetFontName(int16_t Index, std::string_view sFontNm, int32_t lFontSet)
{
    EnsureFonts();
    if (Index < 1 || Index > fontCount_)
        return;
    const auto i = static_cast<size_t>(Index);
    // SetFonts may have left the sets shorter than the names; the missing ones are filled with -1
    // before the slot is written.
    if (fontSets_.size() <= i)
        fontSets_.resize(static_cast<size_t>(fontCount_) + 1, -1);
    // A value equal to the store's own is kept as "none". The slot then follows FontName_ and
    // FontCharset_ when they change later, instead of holding on to the old value.
    fontNames_[i] = sFontNm == FontName_ ? std::string() : std::string(sFontNm);
    fontSets_[i] = lFontSet == FontCharset_ ? -1 : lFontSet;
}

// ---- Line styles ------------------------------------------------------------------------
void cKeloProp::EnsureLineStyles()
{
    if (lineStyleCount_ == 0)
        InitLineStyles();
}

// Fills texts and count only; the engine's dash table is built by RefreshLineStylesData.
void cKeloProp::InitLineStyles() { lineStyleCount_ = PrgRest::DefaultLineStyles(lineStyles_); }

// A line style text is the name, a comma and the definition. The names are returned at 1..n, with
// element 0 empty.
int16_t cKeloProp::GetLineStyleNames(std::vector<std::string>& sLineStyleNames)
{
    EnsureLineStyles();
    sLineStyleNames.assign(static_cast<size_t>(lineStyleCount_) + 1, std::string());
    std::string rest;
    for (int16_t i = 1; i <= lineStyleCount_; ++i)
        PrgRest::SplitAtFirstComma(lineStyles_[static_cast<size_t>(i)], sLineStyleNames[static_cast<size_t>(i)], rest);
    return lineStyleCount_;
}

// Compares without regard to case or outer blanks, so " dash " finds "Dash". The first match wins;
// 0 means not found, as styles are numbered from 1.
int16_t cKeloProp::LineStyleIndexByName(std::string_view sLineStyleName)
{
    EnsureLineStyles();
    const std::string wanted = UpperText(TrimBlanks(sLineStyleName));
    std::string name, rest;
    for (int16_t i = 1; i <= lineStyleCount_; ++i) {
        PrgRest::SplitAtFirstComma(lineStyles_[static_cast<size_t>(i)], name, rest);
        if (UpperText(TrimBlanks(name)) == wanted)
            return i;
    }
    return 0;
}

bool cKeloProp::SetLineStyle(int16_t Index, std::string_view sLineStyle)
{
    EnsureLineStyles();
    // Replaces an existing style and cannot add one. The comma is required because it ends the
    // name.
    if (Index < 1 || Index > lineStyleCount_ || !PrgRest::HasComma(sLineStyle))
        return false;
    lineStyles_[static_cast<size_t>(Index)] = sLineStyle;
    RefreshLineStylesData();
    return true;
}

std::string cKeloProp::GetLineStyle(int16_t Index)
{
    EnsureLineStyles();
    if (Index < 1 || Index > lineStyleCount_)
        return {};
    return lineStyles_[static_cast<size_t>(Index)];
}

bool cKeloProp::SetLineStyles(const std::vector<std::string>& sLineStyles)
{
    const int32_t n = UBound(sLineStyles);
    // Element 0 is unused, so 2 to 256 elements give 1 to 255 styles. On failure the default
    // styles replace the current ones.
    if (n < 1 || n > kMaxLineStyles) {
        InitLineStyles();
        return false;
    }
    lineStyles_ = sLineStyles;
    lineStyleCount_ = static_cast<int16_t>(n);
    RefreshLineStylesData();
    return true;
}

int16_t cKeloProp::GetLineStyles(std::vector<std::string>& sLineStyles)
{
    EnsureLineStyles();
    sLineStyles = lineStyles_;
    return lineStyleCount_;
}

// Parses the style texts anew and hands the engine one complete table. The methods that change the
// texts from outside call it afterwards, so that the engine does not draw with old dashes. Arrays
// and rows are numbered from 1, like the styles.
void cKeloProp::RefreshLineStylesData()
{
    EnsureLineStyles();
    const auto n = static_cast<size_t>(lineStyleCount_);
    LineStylesData_t data;
    data.n = lineStyleCount_;
    data.pairs.assign(n + 1, {});
    data.dashCounts.assign(n + 1, 0);
    data.totals.assign(n + 1, 0.0f);
    data.names.assign(n + 1, std::string());
    std::vector<std::vector<float>> rows(n + 1);
    // At least one column, so that the matrix has a width even if no style has dashes.
    int16_t columns = 1;
    for (size_t i = 1; i <= n; ++i) {
        const std::string& text = lineStyles_[i];
        std::string name, rest;
        // A text without a usable name keeps its row, with a dash count of 0, so that the numbers
        // of the styles after it do not shift.
        if (!PrgRest::SplitAtFirstComma(text, name, rest)) // no comma, or the comma first
            continue;
        data.pairs[i] = {name, rest};
        data.names[i] = name;
        std::string upper;
        const int16_t k = PrgRest::ParseLineStyle(text, upper, rows[i]);
        data.dashCounts[i] = k;
        // k may be 32,767: a counter of the count's own width would wrap.
        for (int32_t j = 1; j <= k; ++j)
            data.totals[i] += std::fabs(rows[i][static_cast<size_t>(j)]);
        columns = std::max(columns, k);
    }
    data.columns = columns;
    // The matrix can be made only now, since its width is that of the longest style; this is why
    // the values wait in rows. In a shorter row dashCounts tells how many columns count.
    data.dashes = LibMath::Matrix(data.n, columns);
    for (size_t i = 1; i <= n; ++i)
        for (int32_t j = 1; j <= data.dashCounts[i]; ++j)
            data.dashes(static_cast<int32_t>(i), j) = rows[i][static_cast<size_t>(j)];
    if (KeloEngine* engine = TableEngineOf(parts_))
        engine->SetLineStylesData(data);
}

// ---- "\LINESTYLES": count, then per text its length and bytes ---------------------------
bool cKeloProp::SaveLineStylesPayload(std::string& payload)
{
    EnsureLineStyles();
    const LibMath::Settings& s = parts_.Conversion();
    // Built apart from payload, so that a text that is too long leaves the caller's bytes
    // untouched.
    std::string out = StreamSupport::Int16Bytes(lineStyleCount_);
    for (int16_t i = 1; i <= lineStyleCount_; ++i) {
        // The length written is that of the converted bytes, so the conversion has to come before
        // both the test and the length.
        const std::string bytes = LibMath::StrConvLCID(s, lineStyles_[static_cast<size_t>(i)], 128);
        if (bytes.size() > 32767) // checked for every text before anything is written
            return false;
        out += StreamSupport::Int16Bytes(static_cast<int16_t>(bytes.size()));
        out += bytes;
    }
    payload += out;
    return true;
}

// A trial run of the save: it makes the same bytes and drops them, so its answer agrees with what
// SaveLineStylesPayload would say.
bool cKeloProp::CheckSaveLineStyles()
{
    std::string unused;
    return SaveLineStylesPayload(unused);
}

bool cKeloProp::LoadLineStylesPayload(std::string_view bytes, size_t& used)
{
    StreamSupport::Reader r(bytes);
    int16_t count = 0;
    if (!r.Int16(count) || count < 0)
        return false;
    // Each text has at least its 2-byte length: a count the bytes cannot
    // hold fails before room is made for it.
    if (static_cast<size_t>(count) > r.Left() / 2)
        return false;
    // A count of 0 is valid and leaves the current styles as they are.
    if (count > 0) {
        const LibMath::Settings& s = parts_.Conversion();
        std::vector<std::string> texts(static_cast<size_t>(count) + 1);
        // Reads the texts past 255 as well, although they are dropped below, so that used covers
        // the whole payload and what follows is read from the right place.
        for (size_t i = 1; i <= static_cast<size_t>(count); ++i) {
            int16_t length = 0;
            std::string text;
            if (!r.Int16(length) || length < 0 || !r.Bytes(static_cast<size_t>(length), text))
                return false; // the table stays as it was
            texts[i] = LibMath::StrConvLCID(s, text, 64);
        }
        // An item names its line style in one byte of its record: texts past
        // 255 are out of every item's reach, and kept they would only grow
        // the engine's dash table (a row for each) past any sensible size.
        const int16_t kept = std::min<int16_t>(count, kMaxLineStyles);
        texts.resize(static_cast<size_t>(kept) + 1);
        // Reached only after the last text was read whole, so a broken payload cannot leave a
        // half-changed table.
        lineStyles_ = std::move(texts);
        lineStyleCount_ = kept;
    }
    used = r.Used();
    RefreshLineStylesData();
    return true;
}

bool cKeloProp::SaveLineStyles(int16_t iFr)
{
    std::string payload;
    // The file is not touched when the payload cannot be made.
    return SaveLineStylesPayload(payload) && StreamSupport::WriteAtCurrent(iFr, payload);
}

bool cKeloProp::LoadLineStyles(int16_t iFr)
{
    return StreamSupport::LoadAtCurrent(
        iFr, [this](std::string_view bytes, size_t& used) { return LoadLineStylesPayload(bytes, used); });
}

// ---- "\PROPERTIES": the pen record, 32 bytes, reals always IEEE ---------------------------
std::string cKeloProp::SavePropertiesPayload() const
{
    using StreamSupport::Int16Bytes;
    // Six 2-byte numbers and five 4-byte reals: 12 + 20 = 32 bytes. The order is the format and
    // must stay the same as in LoadPropertiesPayload.
    return Int16Bytes(LayerPen_) + Int16Bytes(LineStyle_) + Int16Bytes(WidthPen_) + Int16Bytes(ColorPenIndex_) +
           Int16Bytes(PointStyle_) + SingleBytes(Elevation3D_) + SingleBytes(Height3D_) + Int16Bytes(FontNumber_) +
           SingleBytes(TextScale_) + SingleBytes(LineStyleScale_) + SingleBytes(PointRadius_);
}

bool cKeloProp::LoadPropertiesPayload(std::string_view bytes, size_t& used)
{
    StreamSupport::Reader r(bytes);
    int16_t layer = 0, style = 0, width = 0, colour = 0, point = 0, font = 0;
    int32_t elevation = 0, height = 0, textScale = 0, styleScale = 0, radius = 0;
    // All eleven fields are read before any is set.
    if (!(r.Int16(layer) && r.Int16(style) && r.Int16(width) && r.Int16(colour) && r.Int16(point) &&
          r.Int32(elevation) && r.Int32(height) && r.Int16(font) && r.Int32(textScale) && r.Int32(styleScale) &&
          r.Int32(radius)))
        return false;
    // The values go in through the property methods, not straight into the members. The reals were
    // read as 32-bit whole numbers and get their value back from the bits in SingleOf.
    LayerPen(layer);
    LineStyle(style);
    WidthPen(width);
    ColorPenIndex(colour);
    PointStyle(point);
    Elevation3D(SingleOf(elevation));
    Height3D(SingleOf(height));
    FontNumber(font);
    TextScale(SingleOf(textScale));
    LineStyleScale(SingleOf(styleScale));
    PointRadius(SingleOf(radius));
    used = r.Used();
    return true;
}

bool cKeloProp::SaveProperties(int16_t iFr) { return StreamSupport::WriteAtCurrent(iFr, SavePropertiesPayload()); }

bool cKeloProp::LoadProperties(int16_t iFr)
{
    return StreamSupport::LoadAtCurrent(
        iFr, [this](std::string_view bytes, size_t& used) { return LoadPropertiesPayload(bytes, used); });
}
