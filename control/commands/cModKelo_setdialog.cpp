// The dialog of command 63 Set: the nine properties new items take, checked
// and written both to the caller's variables and to the control's pen.
#include "control/commands/cModKelo.h"

#include "control/commands/InputBoxItems.h"

#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd1.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>

namespace {

double SetDialogVal(const std::string& text) { return rt::Val(QString::fromUtf8(text)); }

// The control's own settings store as the dialog's pen.
struct SetDialogPropPen : cModKelo::SetDialogPen {
    // Held by reference, so this pen must not outlive the settings store; the dialog builds it on
    // its own stack for the length of one call.
    cKeloProp& p;
    explicit SetDialogPropPen(cKeloProp& prop) : p(prop) {}
    void WidthPen(int16_t v) override { p.WidthPen(v); }
    void ColorPenIndex(int16_t v) override { p.ColorPenIndex(v); }
    void LineStyle(int16_t v) override { p.LineStyle(v); }
    void PointStyle(int16_t v) override { p.PointStyle(v); }
    void LayerPen(int16_t v) override { p.LayerPen(v); }
    void TextScale(float v) override { p.TextScale(v); }
    void FontNumber(int16_t v) override { p.FontNumber(v); }
    void Elevation3D(float v) override { p.Elevation3D(v); }
    void Height3D(float v) override { p.Height3D(v); }
};

} // namespace

// Builds nine "name= value_" lines, lets InputSxdBox edit them in place, then reads each answer
// back by its position in the list.
void cModKelo::LayerColorDialogBox(int16_t viewcl, int16_t& boxans, int16_t& GrClr, int16_t& GrPax, int16_t& GrStyle,
                                   int16_t& GrPtype, int16_t& LayerNo, int16_t MaxLayer, float& GrSthZ1,
                                   float& GrSthZ2, int16_t& GrTxtSt, float& GrtxtScl)
{
    std::string names, font, scale;
    PrgRest::GetMessageText(42, names, parts_);
    PrgRest::GetMessageText(56, font, parts_);
    PrgRest::GetMessageText(57, scale, parts_);
    // One more than the longer of the two texts, so at least one space stands before the "=". With
    // texts of 11 and 10 characters L is 12. A longer name out of message 42 is not cut to L.
    const size_t L = 1 + std::max(font.size(), scale.size());
    LibGen::PadOrCut(font, static_cast<float>(L), 32);
    LibGen::PadOrCut(scale, static_cast<float>(L), 32);
    // Message 42 holds the seven property names side by side in equal pieces.
    const size_t piece = static_cast<size_t>(std::nearbyint(names.size() / 7.0));
    // The order here fixes the reads below: values[i] becomes bded[i + 1], so the layer is bded[1]
    // and the text scale bded[9]. Moving an entry means changing both its prompt and its read.
    const float values[9] = {static_cast<float>(LayerNo), static_cast<float>(GrClr),   static_cast<float>(GrPax),
                             static_cast<float>(GrStyle), static_cast<float>(GrPtype), GrSthZ1,
                             GrSthZ2,                     static_cast<float>(GrTxtSt), GrtxtScl};
    rt::OneBased<std::string> bded;
    for (int i = 0; i < 9; ++i) {
        std::string prompt;
        if (i < 7) {
            // Rounding the piece up can put the last start past the end, where substr would throw.
            // With 11 characters the piece is 2, the seventh name would start at 12, and it stays
            // empty.
            const size_t from = piece * static_cast<size_t>(i);
            prompt = InputBoxItems::RTrim(from < names.size() ? names.substr(from, piece) : std::string());
            if (L > prompt.size())
                prompt.append(L - prompt.size(), ' ');
        } else {
            prompt = i == 7 ? font : scale;
        }
        std::string start;
        MakeOneNumber(6, values[i], start);
        bded.Add(prompt + "= " + start + "_");
    }
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    // Any answer but 1 leaves before the first write, so the caller's properties and the pen stay
    // as they were.
    if (boxans != 1)
        return;
    GetDtByteValue(GrClr, GrClr, bded[2]);
    // Kept because the read overwrites LayerNo before its range is known. With MaxLayer 12 and
    // layer 3, a value of 15 puts 3 back.
    const int16_t oldLayer = LayerNo;
    GetDtByteValue(LayerNo, oldLayer, bded[1]);
    if (LayerNo > MaxLayer || LayerNo < 0)
        LayerNo = oldLayer;
    GetDtByteValue(GrPax, GrPax, bded[3]);
    if (GrPax == 0)
        GrPax = 1;
    GetDtByteValue(GrStyle, GrStyle, bded[4]);
    GetDtByteValue(GrPtype, GrPtype, bded[5]);
    GetDtByteValue(GrTxtSt, 1, bded[8]);
    if (GrTxtSt < 1)
        GrTxtSt = 1;
    GrSthZ1 = static_cast<float>(SetDialogVal(bded[6]));
    GrSthZ2 = static_cast<float>(SetDialogVal(bded[7]));
    GrtxtScl = static_cast<float>(SetDialogVal(bded[9]));

    SetDialogPropPen own(NeedPart(parts_.KeloProp));
    // A pen set in PenOfSetDialog takes the values instead of the store, not as well as it. The
    // settings store is still asked for first in both cases.
    SetDialogPen& pen = PenOfSetDialog ? *PenOfSetDialog : own;
    // The pen is written only after the corrections above, so it gets the same values as the
    // caller.
    pen.WidthPen(GrPax);
    pen.ColorPenIndex(GrClr);
    pen.LineStyle(GrStyle);
    pen.PointStyle(GrPtype);
    pen.LayerPen(LayerNo);
    pen.TextScale(GrtxtScl);
    pen.FontNumber(GrTxtSt);
    pen.Elevation3D(GrSthZ1);
    pen.Height3D(GrSthZ2);
}

void cModKelo::FreStrings6(std::string& a, std::string& b, std::string& c, std::string& d, std::string& e,
                           std::string& f)
{
    a.clear();
    b.clear();
    c.clear();
    d.clear();
    e.clear();
    f.clear();
}
