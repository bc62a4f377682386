// The command table's entries and the command line of the text screen:
// showing a line, clearing the command area, reading back what was typed
// and comparing two line texts.
#include "control/store/cModSxd1.h"

#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/LibGen.h"
#include "control/common/prgNew1.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <cstdlib>

namespace {

std::string CmdLineJustified(const std::string& text, int16_t width)
{
    std::string line = text;
    line.resize(width > 0 ? static_cast<size_t>(width) : 0, ' ');
    return line;
}

// The entry's number: an item that ended at a comma and reads as a 16-bit
// integer; False for anything else.
bool CmdTableNumber(const std::string& item, bool atComma, int16_t& number)
{
    if (!atComma || item.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(item.c_str(), &end);
    if (end != item.c_str() + item.size() || !(std::fabs(v) < 32767.5))
        return false;
    number = rt::CInt(v);
    return true;
}

} // namespace

void cModSxd1::loadsxdmenu(int16_t flj, int16_t& maxkvd, rt::OneBased<std::string>& sxdk)
{
    int16_t read = 0;
    for (int16_t i = 1; i <= maxkvd && i <= sxdk.UBound(); ++i) {
        std::string number, name;
        bool atComma = false;
        int16_t n = 0;
        if (!PrgRest::InputItem(flj, number, &atComma) || !CmdTableNumber(number, atComma, n))
            break;
        if (!PrgRest::InputItem(flj, name))
            break;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        sxdk[i] = LibMath::IntToBin2(n) + name;
        read = i;
    }
    // A file that breaks off keeps the entries read before the fault.
    maxkvd = read;
    sxdk.ReDimPreserve(read);
}

void cModSxd1::SetSxdtextW(int16_t tx1, int16_t tx2, int16_t ty1, int16_t ty2)
{
    TextWinX1 = tx1;
    TextWinX2 = tx2;
    TextWinY1 = ty1;
    TextWinY2 = ty2;
}

void cModSxd1::ResetCommandLine(std::string& h1, int16_t cmndlinew, int16_t cmndlx0, int16_t& inpcomx,
                                int16_t& inpcomy, const std::string& cmndline, std::string& OldComH)
{
    const std::string line = CmdLineJustified(h1, cmndlinew);
    PrgRest::PrintTextAt(line, cmndlx0, CommandLineRow, StatusColour());
    inpcomx = static_cast<int16_t>(cmndlx0 + static_cast<int32_t>(cmndline.size()));
    inpcomy = CommandLineRow;
    OldComH = line;
    h1.clear();
}

void cModSxd1::scrollcmndline(int16_t yapo, int16_t yto, int16_t atr, int16_t cmndlx0, int16_t cmndlinew,
                              int16_t inpcomx, int16_t inpcomy)
{
    PrgRest::SetTextCursor(2.0f, inpcomx, inpcomy);
    const std::string blanks = CmdLineJustified({}, cmndlinew);
    PrgRest::PrintTextAt(blanks, cmndlx0, yto + 1, atr);
    for (int32_t r = yapo; r <= yto; ++r) {
        PrgRest::PrintTextAt(blanks, cmndlx0, r + 1, atr);
        PrgRest::PrintTextAt(blanks, cmndlx0, r, atr);
    }
}

void cModSxd1::GiveMeCmndLStr(int16_t cmndlinew, std::string& under, int16_t /*cmndlx0*/, int16_t /*ycmnd*/,
                              std::string& entermsg)
{
    // The text screen keeps nothing of what was typed: the line reads back
    // as blanks.
    under = CmdLineJustified({}, cmndlinew);
    entermsg.clear();
    const size_t colon = under.find(':');
    if (colon == std::string::npos)
        return;
    const int32_t take = cmndlinew - static_cast<int32_t>(colon + 1);
    entermsg = take > 0 ? under.substr(colon + 1, static_cast<size_t>(take)) : std::string();
    prgNew1::RTrimInPlace(entermsg);
    LibGen::UCaseInPlace(parts_.Conversion(), entermsg);
}

void cModSxd1::CompareMeanOfStrings(const std::string& a1, const std::string& a2, int16_t& OkSame)
{
    if (a1 == a2) {
        OkSame = 1;
        return;
    }
    // PrgRest::TrimCommandText of both, under this instance's code page.
    auto trimmed = [&](std::string t) {
        prgNew1::RTrimInPlace(t);
        return LibGen::UCaseInPlace(parts_.Conversion(), t);
    };
    OkSame = trimmed(a1) == trimmed(a2) ? 1 : 0;
}
