// The attribute and text change members: the attributes of items, the fill
// and z-order of shapes, the texts of text items and of text shapes with
// their fonts, the property texts and geometry of one item, and every
// vertex of the drawing. The changes run the engine's change commands
// through the drawing API, or rebuild the item; a rebuilt item has a new
// handle unless the member swaps the handles back.
#include "control/api/cKeloNav.h"
#include "control/common/KeloAttributes_t.h"
#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_store.h"

namespace {

// Type_a holds the kind of an item. A text shape has kind 7, so code that handles texts tests
// ShapeType_a as well as the kind.
constexpr int32_t AttrText_item = 6, AttrShape_item = 7;
constexpr int32_t AttrTextShape = 8; // KeloShapeType Text_s
// Reading a pattern compares the weight with exactly 800, so a text stored with weight 700 reads
// as not bold and would be written back with 400.
constexpr int32_t AttrBoldWeight = 800, AttrNormalWeight = 400;

// Every carriage-return line-feed pair of a text as a single carriage return.
std::string AttrSingleCRs(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // The feed is skipped only right after a return: "a\r\nb" gives "a\rb", "\r\r\n" gives "\r\r",
    // and a lone "\n" stays in the text.
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// The count of lines of a text and the length of its longest line in
// letters, not bytes: a Greek letter is as wide as a Latin one (an empty
// text is one line).
void AttrLines(const std::string& text, int32_t& lines, size_t& longest)
{
    std::string line;
    prgSxd4::GetLongestLine(text, line, lines);
    // The count serves as a divisor in ShapeTextChange, so it must not fall below 1.
    if (lines < 1)
        lines = 1;
    longest = prgSxd4::TextLetters(line);
}

} // namespace

// ---- Reading attributes ------------------------------------------------------------------------

bool cKelo::ItemAttributes(int32_t handle, KeloAttributes_t& attr)
{
    // The list counts from 1, so the one item asked for is list[1]. On failure attr keeps what the
    // caller had in it.
    rt::OneBased<KeloAttributes_t> list;
    if (!nav_->GetAttributes({handle}, list) || list.empty())
        return false;
    attr = list[1];
    return true;
}

// The bytes are converted only when the language is Greek, the Windows fonts are not switched on
// (-1) and RecordText would alter the text. If any of these fails, the record's text goes back
// unchanged.
std::string cKelo::HostText(const std::string& recordText)
{
    // Add_Text keeps a Greek host's text for the stroke fonts in their DOS
    // page: the host gets back the text it gave (UTF-8). A host's UTF-8 text
    // and the bytes of any other record stay as the record holds them.
    const cKeloProp& prop = instance_->Prop();
    const LibMath::Settings& page = instance_->Parts().Conversion();
    constexpr int32_t Greek = 30;
    if (prop.Language() != Greek || prop.WinFontsEnabled() == -1 || LibMath::RecordText(page, recordText) == recordText)
        return recordText;
    std::string text = recordText;
    // This converts in place from the DOS to the Windows Greek page. It must come first, because
    // the next call reads the bytes under locale 1032, which is Greek.
    LibGen::DosToWinGreek(text);
    return LibMath::StrConvLCID(LibMath::Settings{1032, false}, text, 64);
}

// The seven result arrays run parallel to h: slot i describes the item in h[i], and slot 0 is
// unused. They are sized and filled only after the read succeeds, so a false result leaves the
// caller's arrays as they were.
bool cKelo::GetAttributes(LongArr& h, LongArr& iType, IntegerArr& iColor, IntegerArr& iWidth, IntegerArr& iStyle,
                          IntegerArr& iLayer, SingleArr& Elevation3D, SingleArr& Height3D)
{
    bool ok = false;
    ItemFrame("GetAttributes", FrameSteps{true, false, false}, [&] {
        const cKeloNav::Handles_t handles = cKeloNav::Handles_t::FromPadded(h);
        rt::OneBased<KeloAttributes_t> attr;
        if (handles.empty() || !nav_->GetAttributes(handles, attr))
            return;
        // For h = {0, 11, 12} n is 3: slot 0 stays zero and slots 1 and 2 take the two items.
        const size_t n = h.empty() ? 1 : h.size();
        iType.assign(n, 0);
        iColor.assign(n, 0);
        iWidth.assign(n, 0);
        iStyle.assign(n, 0);
        iLayer.assign(n, 0);
        Elevation3D.assign(n, 0.0f);
        Height3D.assign(n, 0.0f);
        // Both limits are needed: attr may hold fewer or more entries than the arrays have slots.
        // Slots without an entry keep their zeros.
        for (int32_t i = 1; i <= attr.UBound() && static_cast<size_t>(i) < n; ++i) {
            const KeloAttributes_t& a = attr[i];
            const auto at = static_cast<size_t>(i);
            iType[at] = a.Type_a;
            iColor[at] = a.Color_a;
            iWidth[at] = a.Width_a;
            iStyle[at] = a.Style_a;
            iLayer[at] = a.Layer_a;
            Elevation3D[at] = a.Elevation3D_a;
            Height3D[at] = a.Height3D_a;
        }
        ok = true;
    });
    return ok;
}

// ---- Shape fills and z-order ------------------------------------------------------------------------

bool cKelo::ReadShapeFill(int32_t hShape, KeloFill_t& fill)
{
    // The read goes into a local first, so a failed call cannot leave fill half overwritten.
    KeloFill_t f;
    if (!nav_->GetShapeFillData(hShape, f.iType, f.lHatchIndex, f.iInForeColor, f.iInBackColor, f.sPattern, f.zOrder,
                                f.lFlags))
        return false;
    fill = f;
    return true;
}

// A failed read also gives 0, so the result alone does not tell it from a shape whose z-order is
// 0.
int32_t cKelo::GetShapezOrder(int32_t hShape)
{
    int32_t z = 0;
    ItemFrame("GetShapezOrder", FrameSteps{true, false, false}, [&] {
        KeloFill_t fill;
        if (ReadShapeFill(hShape, fill))
            z = fill.zOrder;
    });
    return z;
}

// Returns the handle of the changed shape, or 0 if the fill could not be read or changed. The
// handles are not swapped back here as in ChangeShapeFill, so the caller must go on with the
// returned one.
int32_t cKelo::ChangeShapezOrder(int32_t hShape, int32_t zOrder)
{
    int32_t made = 0;
    ItemFrame("ChangeShapezOrder", FrameSteps{true, false, false}, [&] {
        shell_->CloseMagnifier();
        KeloFill_t f;
        if (!ReadShapeFill(hShape, f))
            return;
        // The change command takes the whole fill, so the values just read are passed back and
        // only the z-order is new. Scales of 1 leave the size alone.
        made = nav_->ChangeShapeFillData(hShape, f.iType, f.lHatchIndex, f.iInForeColor, f.iInBackColor, f.sPattern,
                                         zOrder, f.lFlags, 1.0f, 1.0f);
    });
    return made;
}

bool cKelo::GetShapeFill(int32_t hShape, KeloFill_t& fill)
{
    bool ok = false;
    ItemFrame("GetShapeFill", FrameSteps{true, false, false}, [&] { ok = ReadShapeFill(hShape, fill); });
    return ok;
}

// Gives a rebuilt item its former handle, so that handles held by the caller stay valid. Call it
// straight after the change that made newHandle, because the swap is added to that change's undo
// step.
void cKelo::KeepHandle(int32_t oldHandle, int32_t newHandle)
{
    // The exchange joins the undo step of the change before it.
    const bool kept = shell_->ContinueUndo();
    shell_->ContinueUndo(true);
    // The destructor restores the former state of the undo switch even if the swap throws. Left
    // on, the switch would draw later changes into this undo step.
    struct Back {
        KeloShell& shell;
        bool kept;
        ~Back() { shell.ContinueUndo(kept); }
    } back{*shell_, kept};
    // The exchange leaves the record of the first handle erased and that of
    // the second live: the old (erased) record comes first, so that the
    // rebuilt item stays in the drawing under the old handle.
    nav_->SwapHandles(oldHandle, newHandle);
}

bool cKelo::ChangeShapeFill(int32_t hShape, const KeloFill_t& fill)
{
    bool ok = false;
    ItemFrame("ChangeShapeFill", FrameSteps{true, false, false}, [&] {
        const int32_t made = nav_->ChangeShapeFillData(hShape, fill.iType, fill.lHatchIndex, fill.iInForeColor,
                                                       fill.iInBackColor, fill.sPattern, fill.zOrder, fill.lFlags,
                                                       1.0f, 1.0f);
        // A result of 0 means that no shape was made, so there is no second handle to exchange and
        // the call reports false.
        if (made == 0)
            return;
        KeepHandle(hShape, made);
        nav_->SmallCancel();
        ok = true;
    });
    return ok;
}

// ---- Texts of text shapes ---------------------------------------------------------------------------

std::string cKelo::ShapeTextOf(int32_t hTextShape, std::string& sFontName, bool& fBold, bool& fItalic,
                               bool& fUnderline, bool& fStrikeOut, int32_t& lCharSet)
{
    KeloFill_t fill;
    // An empty result stands for an unreadable shape, a fill that is not a text, or a pattern that
    // cannot be split. In these cases the font arguments keep the caller's values.
    if (!ReadShapeFill(hTextShape, fill) || fill.iType != Text_f)
        return std::string();
    // The parts are split into locals and copied out only after success, which keeps the caller's
    // arguments consistent with each other.
    std::string text, font;
    int32_t charSet = 0, weight = 0;
    int16_t italic = 0, underline = 0, strikeOut = 0;
    if (instance_->Store2().GetPatternStringTextData(fill.sPattern, text, font, charSet, weight, italic, underline,
                                                     strikeOut) == 0)
        return std::string();
    sFontName = font;
    lCharSet = charSet;
    fBold = weight == AttrBoldWeight;
    fItalic = italic != 0;
    fUnderline = underline != 0;
    fStrikeOut = strikeOut != 0;
    return text;
}

std::string cKelo::GetShapeText(int32_t hTextShape, std::string& sFontName, bool& fBold, bool& fItalic,
                                bool& fUnderline, bool& fStrikeOut, int32_t& lCharSet)
{
    std::string text;
    ItemFrame("GetShapeText", FrameSteps{true, false, false}, [&] {
        text = ShapeTextOf(hTextShape, sFontName, fBold, fItalic, fUnderline, fStrikeOut, lCharSet);
    });
    return text;
}

int32_t cKelo::ShapeTextChange(int32_t hTextShape, const std::string& sNewText, std::string& sFontName, bool fBold,
                               bool fItalic, bool fUnderline, bool fStrikeOut, int32_t lCharSet)
{
    const std::string newText = AttrSingleCRs(sNewText);
    // sFontName is also an output: an empty name is replaced by the current font setting, and the
    // caller sees the name used. This happens before the shape is checked, so it holds even when 0
    // is returned.
    if (sFontName.empty())
        sFontName = instance_->Prop().FontName();
    KeloFill_t fill;
    if (!ReadShapeFill(hTextShape, fill) || fill.iType != Text_f)
        return 0;
    std::string oldFont;
    bool b = false, i = false, u = false, s = false;
    int32_t cs = 0;
    // The old text is read for its measurements alone. Its font and styles are dropped, since the
    // caller supplies the new ones.
    const std::string oldText = ShapeTextOf(hTextShape, oldFont, b, i, u, s, cs);
    int32_t oldLines = 1, newLines = 1;
    size_t oldLongest = 0, newLongest = 0;
    AttrLines(oldText, oldLines, oldLongest);
    AttrLines(newText, newLines, newLongest);
    // The shape grows or shrinks with its text so that the letters keep about their size. From 2
    // lines with a longest of 4 letters to 1 line of 6, scaleY is 1 / 2 = 0.5 and scaleX is 6 / 4
    // = 1.5.
    const float scaleY = static_cast<float>(newLines) / static_cast<float>(oldLines);
    // An empty or unreadable old text has no letters to divide by, so the width is then left as it
    // is.
    const float scaleX =
        oldLongest == 0 ? 1.0f : static_cast<float>(newLongest) / static_cast<float>(oldLongest);
    // The character set goes into the pattern as given: -1 is not replaced.
    const std::string pattern = instance_->Store2().CreateTextPatternString(
        newText, sFontName, lCharSet, fBold ? AttrBoldWeight : AttrNormalWeight, fItalic ? -1 : 0,
        fUnderline ? -1 : 0, fStrikeOut ? -1 : 0);
    // Everything but the pattern comes from the fill read above. The result is the handle of the
    // changed shape, or 0 on failure, and no handles are swapped here.
    return nav_->ChangeShapeFillData(hTextShape, fill.iType, fill.lHatchIndex, fill.iInForeColor, fill.iInBackColor,
                                     pattern, fill.zOrder, fill.lFlags, scaleX, scaleY);
}

// The caller must continue with the returned handle, which can differ from hTextShape; 0 means
// that nothing was changed.
int32_t cKelo::ChangeShapeText(int32_t hTextShape, const std::string& sNewText, std::string& sFontName, bool fBold,
                               bool fItalic, bool fUnderline, bool fStrikeOut, int32_t lCharSet)
{
    int32_t made = 0;
    ItemFrame("ChangeShapeText", FrameSteps{true, false, false}, [&] {
        shell_->CloseMagnifier();
        made = ShapeTextChange(hTextShape, sNewText, sFontName, fBold, fItalic, fUnderline, fStrikeOut, lCharSet);
    });
    return made;
}

// ---- Attribute changes ----------------------------------------------------------------------------------

bool cKelo::AttributeChange(const char* member, LongArr& h, int16_t code, const rt::Variant& value)
{
    bool ok = false;
    ItemFrame(member, FrameSteps{true, false, false}, [&] {
        shell_->CloseMagnifier();
        // SetAttributes may put the handles of rebuilt items into this list, so it works on a copy
        // and h stays untouched if the change fails.
        cKeloNav::Handles_t handles = cKeloNav::Handles_t::FromPadded(h);
        // The change command works on the selection it is given; with no
        // handle it would fall back on every item of the drawing.
        if (handles.UBound() < 1)
            return;
        // The count is kept because the call below may change the length of the list as well as
        // its handles.
        const int32_t before = handles.UBound();
        ok = nav_->SetAttributes(handles, code, value);
        // Only new records change the caller's list.
        if (ok && (handles.UBound() != before || handles != cKeloNav::Handles_t::FromPadded(h)))
            h = handles.Padded();
        shell_->PumpEvents();
    });
    return ok;
}

// The wrappers differ in the attribute code they pass: 1 colour, 2 width, 3 line style, 4 layer, 5
// elevation, 6 height, 7 point style. TextAttributeChange uses the same command with 8 for the
// font number and 9 for the text. After success h may hold new handles.
bool cKelo::ChangeColor(LongArr& h, int16_t iColor) { return AttributeChange("ChangeColor", h, 1, rt::Variant(iColor)); }
bool cKelo::ChangeWidth(LongArr& h, int16_t iWidth) { return AttributeChange("ChangeWidth", h, 2, rt::Variant(iWidth)); }
bool cKelo::ChangeLineStyle(LongArr& h, int16_t iLineStyle)
{
    return AttributeChange("ChangeLineStyle", h, 3, rt::Variant(iLineStyle));
}
bool cKelo::ChangePointStyle(LongArr& h, int16_t iPointStyle)
{
    return AttributeChange("ChangePointStyle", h, 7, rt::Variant(iPointStyle));
}
bool cKelo::ChangeLayer(LongArr& h, int16_t iLayer) { return AttributeChange("ChangeLayer", h, 4, rt::Variant(iLayer)); }
bool cKelo::ChangeElevation3D(LongArr& h, float Elevation3D)
{
    return AttributeChange("ChangeElevation3D", h, 5, rt::Variant(Elevation3D));
}
bool cKelo::ChangeHeight3D(LongArr& h, float Height3D)
{
    return AttributeChange("ChangeHeight3D", h, 6, rt::Variant(Height3D));
}

// ---- Texts of text items ---------------------------------------------------------------------------------

int16_t cKelo::GetTextFontNumber(int32_t hTextItem)
{
    int16_t font = 0;
    ItemFrame("GetTextFontNumber", FrameSteps{true, false, false}, [&] {
        if (hTextItem == 0)
            return;
        KeloAttributes_t a;
        // A text shape is of another kind and leaves the result at 0, although ChangeFontNumber
        // accepts both.
        if (ItemAttributes(hTextItem, a) && a.Type_a == AttrText_item)
            font = a.Text_a.FontNumber_t;
        shell_->PumpEvents();
    });
    return font;
}

// Gives an empty text for handle 0 and for items other than text items; the text of a text shape
// is read through GetShapeText.
std::string cKelo::GetText(int32_t hTextItem)
{
    std::string text;
    ItemFrame("GetText", FrameSteps{true, false, false}, [&] {
        if (hTextItem == 0)
            return;
        KeloAttributes_t a;
        if (ItemAttributes(hTextItem, a) && a.Type_a == AttrText_item)
            text = HostText(a.Text_a.Text_t);
        shell_->PumpEvents();
    });
    return text;
}

int32_t cKelo::TextAttributeChange(int32_t hTextItem, const std::string& oldText, int16_t code,
                                   const rt::Variant& value)
{
    // The change commands find the item's current text in both fields.
    instance_->Store().SetSelText(oldText);
    // Both copies must be set before SetAttributes runs; otherwise the command would work with the
    // text of an earlier selection.
    instance_->Direct().m_SelText = oldText;
    cKeloNav::Handles_t h{hTextItem};
    if (!nav_->SetAttributes(h, code, value) || h.empty())
        return 0;
    // The command updates h, so this is the item's handle after the change, which differs from
    // hTextItem if the item was rebuilt.
    return h[1];
}

// A text item takes the number through the attribute command. A text shape keeps its font inside
// the fill pattern, so its text is rewritten with the new font. Other kinds, and handle 0, give 0.
int32_t cKelo::ChangeFontNumber(int32_t hTextItem, int16_t iFontNumber)
{
    int32_t result = 0;
    ItemFrame("ChangeFontNumber", FrameSteps{true, false, false}, [&] {
        shell_->CloseMagnifier();
        if (hTextItem == 0)
            return;
        KeloAttributes_t a;
        if (ItemAttributes(hTextItem, a)) {
            if (a.Type_a == AttrText_item) {
                // The text is passed as the record holds it, without the conversion HostText makes
                // for the host.
                result = TextAttributeChange(hTextItem, a.Text_a.Text_t, 8, rt::Variant(iFontNumber));
            } else if (a.Type_a == AttrShape_item && a.ShapeType_a == AttrTextShape) {
                std::string font;
                bool b = false, i = false, u = false, s = false;
                int32_t charSet = 0;
                // The pattern is built anew as a whole, so the present text and styles are read
                // first and handed back unchanged.
                const std::string text = ShapeTextOf(hTextItem, font, b, i, u, s, charSet);
                // Replaces the font name and character set just read with those belonging to the
                // number; the four styles stay.
                instance_->Prop().GetFontName(iFontNumber, font, charSet);
                result = ShapeTextChange(hTextItem, text, font, b, i, u, s, charSet);
            }
        }
        shell_->PumpEvents();
    });
    return result;
}

int32_t cKelo::TextChange(int32_t hTextItem, const std::string& sNewText, bool fBold, bool fItalic, bool fUnderline,
                          bool fStrikeOut, int32_t lCharSet)
{
    cKeloProp& prop = instance_->Prop();
    int32_t result = 0;
    // The five font settings are the new text's for the change and are
    // put back on every path.
    struct Fonts {
        // The members take the present settings when the object is built, so it must stand before
        // the first setter below. The destructor then also covers an exception from the change.
        cKeloProp& prop;
        int16_t bold, italic, underline, strike;
        int32_t charSet;
        ~Fonts()
        {
            prop.FontBold(bold);
            prop.FontItalic(italic);
            prop.FontUnderline(underline);
            prop.FontStrikethrough(strike);
            prop.FontCharset(charSet);
        }
    } fonts{prop, prop.FontBold(), prop.FontItalic(), prop.FontUnderline(), prop.FontStrikethrough(),
            prop.FontCharset()};
    prop.FontBold(fBold ? -1 : 0);
    prop.FontItalic(fItalic ? -1 : 0);
    prop.FontUnderline(fUnderline ? -1 : 0);
    prop.FontStrikethrough(fStrikeOut ? -1 : 0);
    prop.FontCharset(lCharSet);
    const std::string newText = AttrSingleCRs(sNewText);
    // The key belongs to the old handle and has to be read before the change, which may give the
    // item a new one.
    const std::string key = instance_->Handles().oKeys.GetHandleKey(hTextItem);
    KeloAttributes_t a;
    if (ItemAttributes(hTextItem, a) && a.Type_a == AttrText_item) {
        // The old text from the record goes along with the new one, because the command needs the
        // current text as well.
        result = TextAttributeChange(hTextItem, a.Text_a.Text_t, 9, rt::Variant(QString::fromStdString(newText)));
        // The key moves on to the resulting handle. An item without a key gets none, and after a
        // failed change the keys are left alone.
        if (result != 0 && !key.empty())
            instance_->Handles().oKeys.SetHandleKey(result, key);
    }
    return result;
}

int32_t cKelo::ChangeText(int32_t hTextItem, const std::string& sNewText, bool fBold, bool fItalic, bool fUnderline,
                          bool fStrikeOut, int32_t& lCharSet)
{
    int32_t result = 0;
    ItemFrame("ChangeText", FrameSteps{true, false, false}, [&] {
        shell_->CloseMagnifier();
        if (hTextItem == 0)
            return;
        cKeloProp& prop = instance_->Prop();
        // Here -1 means the current setting, and the caller gets the value used back through the
        // reference. ChangeShapeText differs: it writes -1 into the pattern as it is.
        if (lCharSet == -1)
            lCharSet = prop.FontCharset();
        result = TextChange(hTextItem, sNewText, fBold, fItalic, fUnderline, fStrikeOut, lCharSet);
        shell_->PumpEvents();
    });
    return result;
}

// ---- Nodes and one item's properties ------------------------------------------------------------------

bool cKelo::GetAllNodes(SingleArr& X, SingleArr& Y)
{
    bool ok = false;
    ItemFrame("GetAllNodes", FrameSteps{true, false, false}, [&] {
        Floats x, y;
        ok = nav_->GetAllNodes(x, y);
        // Both arrays are replaced whatever the read returned, so the caller must look at the
        // result before using them.
        X = x.Padded();
        Y = y.Padded();
    });
    return ok;
}

// Replaces the whole property and coordinate lists of one item, and the item keeps its handle. The
// first read supplies the item's kind, which SetProperties needs, and shows whether the handle
// names an item at all.
bool cKelo::PropertiesChange(int32_t klHandle, const rt::OneBased<std::string>& sProp, const Floats& xyz)
{
    rt::OneBased<int32_t> types;
    cKeloNav::PropLists props;
    cKeloNav::DataLists data;
    // A handle that names no item reads as kind 0.
    if (!nav_->GetProperties({klHandle}, types, props, data) || types.empty() || types[1] == 0)
        return false;
    // The lists are cut or grown to the one item, then its entry is overwritten. Values that the
    // caller leaves out are therefore not filled in from the old ones.
    props.ReDimPreserve(1);
    data.ReDimPreserve(1);
    props[1] = sProp;
    data[1] = xyz;
    cKeloNav::Handles_t h{klHandle};
    // h goes in with the old handle and comes back with that of the written item; an empty list or
    // a 0 counts as failure, and no handles are exchanged.
    if (!nav_->SetProperties(h, types, props, data, true) || h.empty() || h[1] == 0)
        return false;
    // A rewrite in place kept the handle already.
    if (h[1] != klHandle)
        KeepHandle(klHandle, h[1]);
    nav_->SmallCancel();
    return true;
}

bool cKelo::ChangeProperties(int32_t klHandle, const rt::OneBased<std::string>& sProp, const Floats& xyz)
{
    bool ok = false;
    ItemFrame("ChangeProperties", FrameSteps{true, false, false},
              [&] { ok = PropertiesChange(klHandle, sProp, xyz); });
    return ok;
}
