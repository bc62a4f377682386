// Where the text of a text item comes from: the outside tools' t_com.tmp,
// the text prompt, text files read line by line, and the program named by
// a program reference.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/PrgRest.h"
#include "control/common/cKeloDim.h"
#include "platform/runtime/CodePage.h"

void cModKelo::GiveTheText(int16_t viewcl, int16_t& boxans, std::string& text)
{
    boxans = 0;
    const std::string toolText = NeedPart(parts_.KeloDim).sWorkDir() + "t_com.tmp";
    if (LibFileIO::FileExists(toolText)) {
        text.clear();
        GetTextFromFile(toolText, text);
        LibFileIO::KillFile(toolText);
        boxans = 1;
        return;
    }
    TextDialogBox(0, viewcl, boxans, text);
}

void cModKelo::GetTextFromFile(const std::string& TextTmpFl, std::string& text)
{
    int16_t file = 0;
    // A file that cannot be opened adds nothing.
    if (PrgRest::OpenForInput(TextTmpFl, file) == 0)
        return;
    ReadTextFromFile(file, text);
    PrgRest::CloseInput(file);
}

void cModKelo::ReadTextFromFile(int16_t fl1, std::string& text)
{
    // The files are in the instance's code page; a text in memory is UTF-8.
    const rt::CodePage& page = rt::CodePage::Get(LibMath::CodePageOf(parts_.Conversion()));
    std::string line;
    while (PrgRest::InputLine(fl1, line))
        text += page.BytesToUtf8(line) + "\r";
}

void cModKelo::GiveMeTextEXEFile(const std::string& text, std::string& TextExefl)
{
    TextExefl.clear();
    if (text.size() <= 4 || text[0] != '@' || (text[1] != 'e' && text[1] != 'E') || text[2] != ':')
        return;
    const size_t from = 3; // character 4
    const size_t cr = text.find('\r', from);
    if (cr == std::string::npos)
        return;
    size_t end = text.find('<', from);
    if (end == std::string::npos)
        end = text.find(' ', from);
    if (end == std::string::npos || end > cr)
        end = cr;
    std::string name = text.substr(from, end - from);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (!name.empty() && name.find('.') == std::string::npos)
        name += ".exe";
    TextExefl = name;
}
