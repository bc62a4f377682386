// The labels of drawing and block files: read from the label field of a
// file's first 12,000 bytes, and the edit of a drawing's or a block's
// label, which writes a block's into its file of the drawing's block
// folder and of the block library.
#include "control/commands/cModKelo.h"

#include "control/commands/InputBoxItems.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"

#include <fstream>

namespace {

constexpr size_t LabelsHeadBytes = 12000;
constexpr int16_t LabelsPromptMessage = 70; // "Label"

} // namespace

void cModKelo::GetFileLabel(std::string_view file, std::string& label)
{
    label.clear();
    if (file.empty() || !LibFileIO::FileExists(std::string(file)))
        return;
    std::ifstream in{std::string(file), std::ios::binary};
    std::string head(LabelsHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const size_t close = head.find(std::string_view("]\0", 2), 2);
    if (close == std::string::npos)
        return;
    int32_t position = static_cast<int32_t>(close) + 2;
    std::string bytes;
    SxdCommandCalls::GiveMeLabel(head, position, bytes);
    label = LibMath::StrConvLCID(parts_.Conversion(), bytes, 64);
}

void cModKelo::ChangeBlockLabel(int16_t viewcl, int16_t knf, const std::string& fileName, std::string& f_label)
{
    cModSxd1& sxd1 = NeedPart(parts_.ModSxd1);
    std::string blockFile;
    if (knf == 2) {
        // Only a block name that is a plain file name reaches a file.
        int16_t plain = 0;
        SxdCommandCalls::CheckFileName(fileName, plain);
        if (plain != 1)
            return;
        sxd1.SetBlockLib(0);
        sxd1.GiveMeBlock(fileName, blockFile);
        if (blockFile.empty())
            return;
        GetFileLabel(blockFile, f_label);
    }
    std::string text = f_label;
    int16_t boxans = 0;
    StringDialogBox(viewcl, boxans, InputBoxItems::Message(parts_, LabelsPromptMessage), text);
    if (boxans != 1)
        return;
    f_label = InputBoxItems::RTrim(text);
    if (knf != 2)
        return;
    SetFileLabel(blockFile, f_label);
    std::string libraryFile;
    sxd1.SetBlockLib(1);
    sxd1.GiveMeBlock(fileName, libraryFile);
    if (!libraryFile.empty())
        SetFileLabel(libraryFile, f_label);
    sxd1.SetBlockLib(0);
}
