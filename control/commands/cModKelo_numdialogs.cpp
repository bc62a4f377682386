// The number dialogs of the commands (limits, a change of one property,
// grid steps, a distance, hatch settings, counts) over the input box, and
// the writer of the hatch parameter file of the vertex command 511.
#include "control/commands/cModKelo.h"

#include "control/commands/InputBoxItems.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/common/VertexFiles.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd1.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The runtime's Val of an answer: its leading number, 0 when there is none.
double NumDialogVal(const std::string& text) { return rt::Val(QString::fromUtf8(text)); }

// Int of an answer, or false when it does not fit a 16-bit Integer.
bool NumDialogInt16(const std::string& text, int16_t& out)
{
    // Floor rounds down rather than towards zero, so "3.7" gives 3 and "-2.5" gives -3.
    const double v = std::floor(NumDialogVal(text));
    // Tested on the double before the cast, because converting a value outside the range of
    // int16_t is undefined. The negated form also turns away a NaN. On false, out keeps what the
    // caller put there.
    if (!(v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max()))
        return false;
    out = static_cast<int16_t>(v);
    return true;
}

// The compact form of a number written out in digits when it has an
// exponent: a number field takes digits, a point and a sign only, so a
// start value of "2E+07" would make OK on the values shown refused.
std::string NumDialogDigits(const std::string& compact)
{
    // Only a capital E is looked for; a text without one goes back unchanged.
    const size_t e = compact.find('E');
    if (e == std::string::npos)
        return compact;
    std::string mantissa = compact.substr(0, e);
    // The sign comes off so that the positions below count digits alone, and it goes back on at
    // the return.
    const bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    const size_t dot = mantissa.find('.');
    std::string digits = mantissa;
    if (dot != std::string::npos)
        digits.erase(dot, 1);
    // Where the decimal point falls, counted in digits from the left. "2.5E+07" has the digits 25
    // and point 1 + 7 = 8, so six zeros follow: 25000000. "1.5E-05" has point 1 - 5 = -4, so four
    // zeros go in front: 0.000015.
    const long point = static_cast<long>(dot == std::string::npos ? mantissa.size() : dot) +
                       std::strtol(compact.c_str() + e + 1, nullptr, 10);
    std::string out;
    if (point <= 0)
        out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    else if (static_cast<size_t>(point) >= digits.size())
        out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    else
        out = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    // A zero the compact form put in front of its digits goes again.
    const size_t lead = out.find_first_not_of('0');
    // "0.5E+07" arrives here as 05000000 and leaves as 5000000. When the first other character is
    // the point, one zero stays before it, so 0.0005 is left alone. A text of nothing but zeros
    // finds no such character and is kept whole.
    if (lead != std::string::npos && lead > 0 && out[lead] != '.')
        out.erase(0, lead);
    else if (lead != std::string::npos && lead > 1)
        out.erase(0, lead - 1);
    return (negative ? "-" : "") + out;
}

// One line for the input box: the prompt, the start value padded to the field width, and a closing
// "_". The dialogs read the answer back from the same list element they filled with this.
std::string NumberItem(const std::string& prompt, int16_t maxle, float value)
{
    std::string start;
    cModKelo::MakeOneNumber(maxle, value, start);
    return prompt + start + "_";
}

} // namespace

// Pads on the right up to maxle characters but never cuts, so a longer number makes a wider field
// instead of losing digits. A two-character number with maxle 8 gets six spaces.
void cModKelo::MakeOneNumber(int16_t maxle, float m1, std::string& m)
{
    m = NumDialogDigits(LibMath::NumTextZero(m1));
    // The size is compared as a signed number, so a zero or negative maxle adds nothing instead of
    // turning into a huge length.
    if (static_cast<int32_t>(m.size()) < maxle)
        m.resize(static_cast<size_t>(maxle), ' ');
}

void cModKelo::MakeTwoNumbers(int16_t maxle, float MultiMx, float MultiMy, std::string& mx, std::string& my)
{
    MakeOneNumber(maxle, MultiMx, mx);
    MakeOneNumber(maxle, MultiMy, my);
}

// Takes the whole part of the answer when it lies in 0 to 255, else oldgrclr. "255.9" gives 255,
// while "-0.5" floors to -1 and gives oldgrclr. An answer without a number reads as 0, which is
// accepted.
void cModKelo::GetDtByteValue(int16_t& GrClr, int16_t oldgrclr, const std::string& mx)
{
    const double x = std::floor(NumDialogVal(mx));
    GrClr = x >= 0 && x <= 255 ? static_cast<int16_t>(x) : oldgrclr;
}

void cModKelo::LimitsDialogBox(int16_t viewcl, int16_t& boxans, float& wdmaxx, float& wdminx, float& wdmaxy,
                               float& wdminy, float& wdmaxz, float& wdminz)
{
    // Cut into pieces of six characters by the loop below, so each prompt must keep exactly that
    // width.
    static const char* const prompts = "Xmin= Ymin= Zmin= Xmax= Ymax= Zmax= ";
    // Minima first, then maxima, so that the two ends of an axis stand three places apart; the
    // pairing after the box relies on this order.
    const float values[6] = {wdminx, wdminy, 0, wdmaxx, wdmaxy, 0};
    rt::OneBased<std::string> bded;
    for (int i = 0; i < 6; ++i)
        bded.Add(NumberItem(std::string(prompts + 6 * i, 6), 8, values[i]));
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    if (boxans != 1)
        return;
    double a[6];
    bool allZero = true;
    for (int i = 0; i < 6; ++i) {
        a[i] = NumDialogVal(bded[i + 1]);
        allZero = allZero && a[i] == 0;
    }
    // Six zeros count as a cancel: boxans becomes 0 and the caller's limits stay as they were.
    if (allZero) {
        boxans = 0;
        return;
    }
    // The ends may be typed in either order: Xmin 50 with Xmax 10 is stored as 10 and 50.
    wdminx = static_cast<float>(std::min(a[0], a[3]));
    wdmaxx = static_cast<float>(std::max(a[0], a[3]));
    wdminy = static_cast<float>(std::min(a[1], a[4]));
    wdmaxy = static_cast<float>(std::max(a[1], a[4]));
    wdminz = 0;
    wdmaxz = 0;
}

// Command 119 asks for a font number, commands 95 to 101 for one of seven slots; any other leaves
// with boxans 0. The caller gets boxans 1 only for a value that passed the checks, and must look
// at it before using ChangeW, which is overwritten even when the box is cancelled.
void cModKelo::ChangeDialogBox(int16_t /*BakRnd*/, int16_t viewcl, int16_t& boxans, int16_t energty,
                               int16_t& Changen, float& ChangeW, int16_t& ChPstyle)
{
    const bool font = energty == 119;
    if (!font && (energty < 95 || energty > 101)) {
        boxans = 0;
        return;
    }
    std::string prompt, start;
    if (font) {
        prompt = InputBoxItems::Message(parts_, 62);
        MakeOneNumber(8, ChPstyle, start);
    } else {
        // Command 95 gives slot 1, command 101 gives slot 7.
        Changen = static_cast<int16_t>(energty - 94);
        // Message 42 holds the seven slot names side by side in equal pieces.
        const std::string names = InputBoxItems::Message(parts_, 42);
        // Rounding to the nearest keeps the pieces right when the last name is a little short: 68
        // bytes / 7 = 9.7 gives 10, and slot 3 starts at byte 20. The test on from below matters
        // because substr throws for a start beyond the end.
        const size_t piece = static_cast<size_t>(std::nearbyint(names.size() / 7.0));
        const size_t from = piece * static_cast<size_t>(Changen - 1);
        prompt = InputBoxItems::RTrim(from < names.size() ? names.substr(from, piece) : std::string());
        start.assign(8, ' ');
    }
    rt::OneBased<std::string> bded{prompt + " = " + start + "_"};
    boxans = 1;
    rt::Variant direct;
    // A value waiting here replaces the box. boxans is still 1 at this point, so it goes through
    // the same range checks as a typed one.
    if (parts_.Direct && parts_.Direct->Get_DirectChange(direct)) {
        const double value = direct.toDouble();
        // A value no Single holds is refused as the box refuses it.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
            LibGen::Beep();
            boxans = 0;
            return;
        }
        ChangeW = static_cast<float>(value);
    } else {
        int32_t width = 0;
        NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
        ChangeW = static_cast<float>(NumDialogVal(bded[1]));
    }
    // The font and slots 1 to 5 take whole numbers from 0 to 255, and slot 3 refuses 0 as well.
    // 12.8 becomes 12; -0.4 floors to -1 and is refused. Slots 6 and 7 keep their fraction and
    // have no range here.
    if (boxans == 1 && (font || Changen <= 5)) {
        ChangeW = std::floor(ChangeW);
        if (ChangeW < 0 || ChangeW > 255 || (!font && Changen == 3 && ChangeW == 0)) {
            LibGen::Beep();
            boxans = 0;
        }
    }
    if (boxans != 1)
        return;
    // For the font the answer goes back in ChPstyle; the number it already had is reported as
    // boxans 0, nothing to change.
    if (font) {
        const auto number = static_cast<int16_t>(ChangeW);
        if (number != ChPstyle)
            ChPstyle = number;
        else
            boxans = 0;
        return;
    }
    // Slots 4 and 5 share one number for the caller and differ by ChPstyle: 4 stays 4 with 0, 5
    // becomes 4 with 1. Slots 6 and 7 move down to 5 and 6. This must follow the checks above,
    // which use the numbers before the shift.
    ChPstyle = Changen == 5 ? 1 : 0;
    if (Changen > 4)
        --Changen;
}

// poio changes only the prompts; the answers land in the same two values either way. A cancel
// leaves both untouched.
void cModKelo::GridDialogBox(int16_t poio, int16_t viewcl, int16_t& boxans, float& GridDX, float& GridDY)
{
    rt::OneBased<std::string> bded{NumberItem(poio == 1 ? "A1= " : "Dx= ", 8, GridDX),
                                   NumberItem(poio == 1 ? "A2= " : "Dy= ", 8, GridDY)};
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    if (boxans != 1)
        return;
    GridDX = static_cast<float>(NumDialogVal(bded[1]));
    GridDY = static_cast<float>(NumDialogVal(bded[2]));
}

void cModKelo::DimDialogBox(int16_t viewcl, int16_t& boxans, float& Arrdst)
{
    const std::string prompt = InputBoxItems::Message(parts_, 43);
    // A distance of 0 is shown as an empty field rather than as a 0.
    rt::OneBased<std::string> bded{Arrdst == 0 ? prompt + std::string(8, ' ') + "_" : NumberItem(prompt, 8, Arrdst)};
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    if (boxans == 1)
        Arrdst = static_cast<float>(NumDialogVal(bded[1]));
}

// Answers out of range are replaced by defaults, not refused, so boxans stays 1 once the user has
// confirmed.
void cModKelo::HatchDialogBox(int16_t viewcl, int16_t& boxans, float& Hdist, float& Htheta, int16_t& Hin,
                              int16_t& Hbrd, std::string& HMask)
{
    rt::OneBased<std::string> bded{NumberItem(InputBoxItems::Message(parts_, 44), 8, Hdist),
                                   NumberItem(InputBoxItems::Message(parts_, 45), 8, Htheta),
                                   NumberItem(InputBoxItems::Message(parts_, 46), 8, Hin),
                                   NumberItem(InputBoxItems::Message(parts_, 47), 8, Hbrd),
                                   InputBoxItems::Message(parts_, 72) + std::string(8, ' ') + "_"};
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    if (boxans != 1)
        return;
    HMask = InputBoxItems::RTrim(bded[5]);
    // Hin ends as 0 or 1: anything above 1, and anything outside 0 to 255, becomes 1.
    GetDtByteValue(Hin, 1, bded[3]);
    if (Hin > 1)
        Hin = 1;
    // Hbrd keeps 0 to 3; any other answer becomes 0.
    GetDtByteValue(Hbrd, 0, bded[4]);
    if (Hbrd > 3)
        Hbrd = 0;
    Hdist = static_cast<float>(NumDialogVal(bded[1]));
    Htheta = static_cast<float>(NumDialogVal(bded[2]));
    // Both ends, -90 and 360, are still accepted; an angle beyond them becomes 0.
    if (Htheta > 360 || Htheta < -90)
        Htheta = 0;
}

void cModKelo::VerticesDialogBox(int16_t viewcl, int16_t& boxans, int16_t& numberVrt)
{
    rt::OneBased<std::string> bded{InputBoxItems::Message(parts_, 51) + std::string(4, ' ') + "_"};
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    if (boxans != 1)
        return;
    int16_t count = 0;
    // 3 and 60 are both allowed. An empty answer reads as 0 and so is refused with the message,
    // and numberVrt keeps its old value.
    if (!NumDialogInt16(bded[1], count) || count < 3 || count > 60) {
        NeedPart(parts_.ModSxd1).ShowMessage(14);
        boxans = 0;
        return;
    }
    numberVrt = count;
}

void cModKelo::ArrayDialogBox(int16_t viewcl, int16_t& boxans, int16_t& MultiMx, int16_t& MultiMy)
{
    const std::string counter = InputBoxItems::Message(parts_, 52);
    std::string mx, my;
    // Counts of 0 are offered as 2 by 1.
    MakeTwoNumbers(3, MultiMx == 0 ? 2 : MultiMx, MultiMy == 0 ? 1 : MultiMy, mx, my);
    rt::OneBased<std::string> bded{counter + " X= " + mx + "_", counter + " Y= " + my + "_"};
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    if (boxans != 1)
        return;
    int16_t x = 0, y = 0;
    // A count beyond the 16-bit range is refused rather than overflowing.
    if (!NumDialogInt16(bded[1], x) || !NumDialogInt16(bded[2], y)) {
        boxans = 0;
        return;
    }
    // Stored only after both answers were read, so a refused Y does not leave a changed X behind.
    MultiMx = x;
    MultiMy = y;
}

void cModKelo::DivideDialogBox(int16_t viewcl, int16_t& boxans, int16_t& DivideCount)
{
    rt::OneBased<std::string> bded{InputBoxItems::Message(parts_, 53) + std::string(4, ' ') + "_"};
    boxans = 1;
    int32_t width = 0;
    NeedPart(parts_.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    const double v = NumDialogVal(bded[1]);
    if (boxans == 1 && (v > 32000 || v < 0))
        boxans = 0;
    // Unlike the other dialogs, a cancel or a refusal overwrites the caller's value, with 0. The
    // limit of 32000 above keeps the cast within 16 bits.
    DivideCount = boxans == 1 ? static_cast<int16_t>(std::floor(v)) : 0;
}

// VertInfo goes out as the path of the file, even when the writing failed. HMask is input and
// comes back empty.
void cModKelo::MakeHatchAsciiFile(float Hdist, float Htheta, int16_t Hin, int16_t Hbrd, std::string& VertInfo,
                                  std::string& HMask)
{
    VertInfo = NeedPart(parts_.KeloDim).sWorkDir() + "hatch.tmp";
    VertexFiles::HatchParams h;
    h.Hdist = Hdist;
    h.Htheta = Htheta;
    h.Hin = Hin;
    h.Hbrd = Hbrd;
    // The mask is held as UTF-8 but written in the bytes of the drawing's code page.
    h.HMask = rt::CodePage::Get(LibMath::CodePageOf(parts_.Conversion())).Utf8ToBytes(HMask);
    const std::string bytes = VertexFiles::FormatHatch(h);
    int16_t fileNumber = 0;
    // A result other than 0 means the file is open.
    if (PrgRest::OpenForOutput(VertInfo, fileNumber) != 0) {
        int64_t position = 0;
        try {
            LibFileIO::WriteStrAt(fileNumber, position, bytes);
        } catch (const LibFileIO::FileError&) {
            LibGen::TripleBeep(); // a work file that cannot be written: the library finds no parameters
        }
        // Stands after the catch, so the file is closed whether or not the write succeeded.
        LibFileIO::CloseFile(fileNumber);
    } else {
        LibGen::TripleBeep();
    }
    HMask.clear();
}
