// The dialogs that ask for a name or a text through the input box (file
// names for import and export, block names, labels, the text of a text
// item), the yes/no questions before a save or an overwrite, and the look-up
// of an import file with its extension added.
#include "control/commands/cModKelo.h"

#include "control/commands/InputBoxItems.h"

#include "control/cad/cModLb1.h"
#include "control/common/BlockNames.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/Win32.h"

#include <QString>

namespace {

std::string NameDialogUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The file exists under any letter case of its last part, as on Windows.
bool NameDialogFileExists(const std::string& path)
{
    if (path.empty())
        return false;
    const size_t slash = path.rfind('/');
    const QString folder = slash == std::string::npos ? QStringLiteral(".")
                                                      : QString::fromStdString(path.substr(0, slash + 1));
    const QString name = QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
    return !name.isEmpty() && win32::FileExists(win32::FindNoCase(folder, name));
}

// The path of a file NameDialogFileExists found, with its last part as it
// is on the disk: whatever opens the file later looks for that name only.
std::string NameDialogFoundName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string head = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const QString folder = head.empty() ? QStringLiteral(".") : QString::fromStdString(head);
    const QString name = QString::fromStdString(path.substr(head.size()));
    const QString found = win32::FindNoCase(folder, name);
    return head + found.mid(found.lastIndexOf(u'/') + 1).toStdString();
}

// One item of the box and its answer.
int16_t NameDialogAsk(const KeloParts& parts, rt::OneBased<std::string>& bded, int16_t viewcl, int32_t width = 0)
{
    int16_t boxans = 1;
    NeedPart(parts.ModSxd1).InputSxdBox(bded, boxans, viewcl, width);
    return boxans;
}

} // namespace

void cModKelo::GetFileDialogBox(int16_t viewcl, int16_t& boxans, int16_t kind, std::string& name)
{
    rt::OneBased<std::string> bded{InputBoxItems::Message(parts_, kind != 0 ? 71 : 65) + std::string(10, ' ') + "_"};
    boxans = NameDialogAsk(parts_, bded, viewcl);
    if (boxans == 1)
        name = InputBoxItems::RTrim(bded[1]);
}

void cModKelo::StringDialogBox(int16_t viewcl, int16_t& boxans, const std::string& t, std::string& h)
{
    // The box shows its items as texts of the DOS Greek page, as the
    // prompts come; the label is text, so it goes in that page, 40 letters
    // wide, and the caller keeps that form as text.
    const rt::CodePage& dos = rt::CodePage::Get(737);
    std::string shown = dos.Utf8ToBytes(h);
    LibGen::PadOrCut(shown, 40, 32);
    // The label itself, 40 letters wide: a letter the DOS page lacks shows
    // as "?" in the box, yet the label keeps it.
    const QString label = QString::fromStdString(h).left(40);
    h = (label + QString(40 - label.size(), u' ')).toStdString();
    rt::OneBased<std::string> bded{t + ": " + shown + "_"};
    boxans = NameDialogAsk(parts_, bded, viewcl);
    if (boxans != 1)
        return;
    // A label holding a bracket would end the record's label early.
    if (bded[1].find_first_of("[]") != std::string::npos) {
        LibGen::Beep();
        return;
    }
    // Accepted as it was shown, the label stays as it was, letters the box
    // could not show included.
    const std::string answer = InputBoxItems::RTrim(bded[1]);
    h = answer == InputBoxItems::RTrim(dos.BytesToUtf8(shown)) ? InputBoxItems::RTrim(h) : answer;
}

namespace {

constexpr int16_t WinMessageGreek = 30;
constexpr int32_t WinMessageInfoBox = 64; // the information icon of a message box

bool WinMessageIsGreek(const KeloParts& parts) { return parts.KeloProp && parts.KeloProp->Language() == WinMessageGreek; }

} // namespace

std::string cModKelo::WinMessage(int16_t n) const
{
    std::string text;
    PrgRest::GetMessageText(n, text, parts_);
    if (WinMessageIsGreek(parts_))
        LibGen::DosToWinGreek(text);
    return text;
}

void cModKelo::WinInfoBox(const std::string& text) const
{
    LibGen::ShowMessage(WinMessageIsGreek(parts_) ? rt::CodePage::Get(1253).BytesToUtf8(text) : text, "",
                        WinMessageInfoBox);
}

void cModKelo::SetBlockName(const std::string& name) { sBlockName = name; }

void cModKelo::BlockDialogBox(int16_t viewcl, int16_t& boxans, std::string& blockname)
{
    // A name counts letters: a Greek one has two bytes a letter here and
    // one in the record's field.
    if (!sBlockName.empty()) {
        blockname = BlockNames::Cut(sBlockName);
        boxans = 1;
        sBlockName.clear();
        return;
    }
    std::string prompt = InputBoxItems::Message(parts_, 49);
    if (prompt.empty())
        prompt = "Block name:";
    rt::OneBased<std::string> bded{prompt + std::string(8, ' ') + "_"};
    boxans = NameDialogAsk(parts_, bded, viewcl);
    // A box not shown hands its item back: that is no name.
    blockname = boxans == 1 ? InputBoxItems::RTrim(bded[1]) : std::string();
    if (BlockNames::Letters(blockname) > BlockNames::Most) {
        blockname.clear();
        boxans = 0;
        LibGen::Beep();
    }
    if (blockname.find_first_of("~:") != std::string::npos) {
        LibGen::Beep();
        blockname.clear();
    }
    if (boxans == 1)
        SxdCommandCalls::CheckFileName(blockname, boxans);
}

void cModKelo::DxfDialogBox(int16_t viewcl, int16_t& boxans, std::string& Dxffile, int16_t energty, std::string& Lay)
{
    std::string prompt = InputBoxItems::Message(parts_, energty == 127 ? 68 : 48);
    if (energty == 214 || energty == 215)
        for (size_t at = prompt.find("DXF"); at != std::string::npos; at = prompt.find("DXF", at + 3))
            prompt.replace(at, 3, "DWG");
    const bool layers = energty == 68 || energty == 214;
    rt::OneBased<std::string> bded{prompt + std::string(50, ' ') + "_"};
    if (layers)
        bded.Add(InputBoxItems::Message(parts_, 63) + std::string(50, ' ') + "_");
    boxans = NameDialogAsk(parts_, bded, viewcl);
    Dxffile = InputBoxItems::RTrim(bded[1]);
    if (layers)
        Lay = InputBoxItems::RTrim(bded[2]);
    if (boxans == 1) {
        SxdCommandCalls::CheckFileName(Dxffile, boxans);
        if (boxans == 0)
            Lay.clear();
    }
}

void cModKelo::CheckExistFileAddExt(std::string& cfl, const std::string& chext, int16_t& okchk)
{
    okchk = 0;
    cfl = InputBoxItems::RTrim(cfl);
    if (cfl.empty() || chext.empty())
        return;
    if (NameDialogFileExists(cfl)) {
        cfl = NameDialogFoundName(cfl);
        okchk = 1;
        return;
    }
    // The extension tests look at the file's own name: on this system the
    // folders of a path often hold a "." of their own, and their letter case
    // matters, so only the name is upper-cased.
    const size_t slash = cfl.find_last_of("/\\");
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = cfl.substr(nameAt);
    const std::string upper = cfl.substr(0, nameAt) + NameDialogUpper(name);
    if (NameDialogUpper(name).find("." + NameDialogUpper(chext)) != std::string::npos)
        return;
    const size_t dot = name.find('.', name.rfind("..", 0) == 0 ? 2 : 0);
    if (dot != std::string::npos && dot + 1 < name.size())
        return; // another extension
    const std::string withExt = cfl + "." + chext;
    if (NameDialogFileExists(withExt)) {
        cfl = NameDialogFoundName(withExt);
        okchk = 1;
    } else {
        cfl = upper;
    }
}

void cModKelo::TextDialogBox(int16_t Tools, int16_t viewcl, int16_t& boxans, std::string& text)
{
    rt::Variant direct;
    const bool hasDirect = parts_.Direct && parts_.Direct->Get_DirectChange(direct);
    const std::string textFile = NeedPart(parts_.KeloDim).sWorkDir() + "~text.tmp";
    if (boxans != -1 || hasDirect) {
        rt::OneBased<std::string> bded{InputBoxItems::Message(parts_, 50) + std::string(58, ' ') + "_"};
        boxans = 1;
        if (hasDirect)
            text = direct.toText().toStdString();
        else {
            boxans = NameDialogAsk(parts_, bded, viewcl, 200);
            text = bded[1];
        }
        text = InputBoxItems::RTrim(text);
    } else {
        // The text to edit goes to the outside text tool in a file, in the
        // code page: a record's text is in that page already when an older
        // drawing wrote it, and in UTF-8 when a host did.
        int16_t file = 0;
        if (PrgRest::OpenForOutput(textFile, file) != 0) {
            PrgRest::PrintLine(file, LibMath::RecordBytes(parts_.Conversion(), text));
            LibFileIO::CloseFile(file);
        }
        text = "@T:";
        boxans = 1;
    }
    // Three letters, not bytes: a Greek letter takes two.
    if (QString::fromStdString(text).size() != 3 || boxans != 1)
        return;
    if (NameDialogUpper(text) == "@T:") {
        int16_t answer = 0;
        NeedPart(parts_.ModLb1).ExecHelp(Tools, answer, textFile, std::string());
        boxans = 2;
        text.clear();
        if (answer == 1)
            GetTextFromFile(textFile, text);
    }
    LibFileIO::KillFile(textFile);
}

void cModKelo::SaveDialog(int16_t dknd, const std::string& nowfile, int16_t& dlok)
{
    dlok = 0;
    if (dknd < 1 || dknd > 3)
        return;
    std::string question = InputBoxItems::Message(parts_, static_cast<int16_t>(58 + dknd));
    // The message is in the DOS Greek page; the host's question box takes
    // Unicode, with the file name as it is.
    std::string asked = question;
    LibGen::DosToWinGreek(asked);
    asked = rt::CodePage::Get(1253).BytesToUtf8(asked);
    if (dknd != 2) {
        for (size_t at = question.find('!'); at != std::string::npos; at = question.find('!', at + nowfile.size()))
            question.replace(at, 1, nowfile);
        for (size_t at = asked.find('!'); at != std::string::npos; at = asked.find('!', at + nowfile.size()))
            asked.replace(at, 1, nowfile);
    }
    NeedPart(parts_.ModSxd).sxdmsg(question, 1);
    float answer = 0;
    LibGen::AskYesNo(asked, answer);
    if (answer == 1)
        dlok = 1;
}

void cModKelo::SaveFileDialog(const std::string& nowfile)
{
    int16_t dlok = 0;
    SaveDialog(1, nowfile, dlok);
    if (dlok != 1)
        return;
    int16_t ok = 0;
    NeedPart(parts_.ModSxd).SAVEsxdFile(nowfile, ok);
}
