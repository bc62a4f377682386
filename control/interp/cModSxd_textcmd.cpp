// The text commands on one selected text record, each its own handler of
// one table: Change_Text (91), Calc_Text (76), From_Text (122) and
// Change_Font (119); and the conversion start, which hands a text or a
// picture to the outside converter and waits for the point of its drawing.
// The handlers collect the new text or font number; the redraw they queue
// rewrites the record.
#include "control/interp/KeloActionInterpreter.h"
#include "control/interp/CommandRows.h"

#include "control/api/cKeloNav.h"
#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cDirect.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

namespace {

using StepEnd = KeloActionSteps::StepEnd;

constexpr int16_t TextCmdCalcText_c = 76;
constexpr int16_t TextCmdFromText_c = 122;
constexpr int16_t TextCmdRedraw_c = 31;
constexpr int16_t TextCmdEditTool = 0, TextCmdCalcTool = 2;

// Change_Text, Calc_Text and From_Text.
StepEnd TextCmdChangeText(CommandStep& s)
{
    KeloActionState& a = s.a;
    cModSxd& sxd = s.sxd;
    const cDirect& direct = NeedPart(s.parts.Direct);
    const bool hasDirect = direct.Has_DirectChange();
    if (hasDirect)
        sxd.SelText = direct.m_SelText;
    if (sxd.SelText.empty() || a.SelRecs != 1) {
        sxd.SelText.clear();
        a.SelRecs = 0;
        s.in.CommandEnd();
        return StepEnd::Unable;
    }
    s.in.RunningCommandCancel();
    if (a.energty == TextCmdFromText_c) {
        s.in.ConversionStart(a, 0);
        return StepEnd::End;
    }
    if (!hasDirect) {
        // A text that names a text file has been dealt with there.
        std::string ascfl;
        s.in.NearGiveMeTextAsciiFile(a.energty, sxd.SelText, ascfl, sxd.SelectStr);
        if (!ascfl.empty()) {
            s.in.CommandEnd();
            sxd.SelText.clear();
            return StepEnd::End;
        }
    }
    int16_t boxans = -1;
    const int16_t TextTool = a.energty == TextCmdCalcText_c ? TextCmdCalcTool : TextCmdEditTool;
    NeedPart(s.parts.Instance).Commands().TextDialogBox(TextTool, a.viewcl, boxans, sxd.SelText);
    if (boxans == 2)
        boxans = 1;
    if (!sxd.SelText.empty() && boxans != 0) {
        s.in.RunningCommandCancel();
        NeedPart(s.parts.KeloNav).Cls();
        if (sxd.GridOn == 1)
            a.GridRefresh = 1;
        a.TextChangeOn = 1;
        sxd.ChangeText[0] = 1; // the walk's text change
        sxd.drawchange = 2;
        s.in.QueueFollowUp(a, TextCmdRedraw_c);
        return StepEnd::End;
    }
    s.in.CommandEnd();
    sxd.drawchange = 1;
    s.in.Redraw();
    return StepEnd::End;
}

StepEnd TextCmdChangeFont(CommandStep& s)
{
    KeloActionState& a = s.a;
    cModSxd& sxd = s.sxd;
    const cDirect& direct = NeedPart(s.parts.Direct);
    if ((sxd.SelText.empty() && !direct.Has_DirectChange()) || a.SelRecs != 1)
        return StepEnd::Unable;
    s.in.RunningCommandCancel();
    if (direct.Has_DirectChange())
        sxd.SelText = direct.m_SelText;
    int16_t boxans = 0, Changen = 0;
    // The font of the selected text (set by the walk with the selection)
    // comes back as the new one; the same number or one outside 0..255 is
    // refused.
    NeedPart(s.parts.Instance)
        .Commands()
        .ChangeDialogBox(sxd.BakRnd, a.viewcl, boxans, a.energty, Changen, sxd.ChangeW, sxd.LastFont);
    if (boxans == 0) {
        s.in.CommandEnd();
        return StepEnd::End;
    }
    a.FontChangeOn = 1;
    sxd.fChangeFont = 1; // the walk's font change, with LastFont
    sxd.SelText.clear();
    sxd.drawchange = 2;
    s.in.QueueFollowUp(a, TextCmdRedraw_c);
    return StepEnd::End;
}

} // namespace

StepEnd KeloActionInterpreter::TextCommands(int16_t& /*mode*/)
{
    static const CommandRow kRows[] = {
        {76, 76, &TextCmdChangeText},
        {91, 91, &TextCmdChangeText},
        {122, 122, &TextCmdChangeText},
        {119, 119, &TextCmdChangeFont},
    };
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    CommandStep s{*this, Parts(), sxd.ActionState, sxd};
    return RunCommandRows(kRows, s);
}

void KeloActionInterpreter::ConversionStart(KeloActionState& a, int16_t Icon)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    CommandEnd();
    a.dxffl.clear();
    ConvertText(sxd.SelText, a.dxffl, a.GrClr, Icon);
    if (!a.dxffl.empty()) {
        if (LibFileIO::FileExists(a.dxffl)) {
            // The next point places the converted drawing.
            sxd.StartPointInput();
            a.DwgInOn = 1;
        } else {
            LibGen::Beep();
        }
    }
    sxd.SelText.clear();
}

// The text and icon conversion and the text file of a text item are the
// outside tools' work.
void KeloActionInterpreter::ConvertText(const std::string& SelText, std::string& dxffl, int16_t GrClr, int16_t Icon)
{
    dxffl.clear();
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->ConvertText(SelText, dxffl, GrClr, Icon);
}

void KeloActionInterpreter::NearGiveMeTextAsciiFile(int16_t energty, const std::string& SelText, std::string& ascfl,
                                                    const std::string& selection)
{
    ascfl.clear();
    if (cModLb1* lb1 = parts_.ModLb1)
        lb1->NearGiveMeTextAsciiFile(energty, SelText, ascfl, selection);
}
