// The redo string and its spill file "~Redo.tmp", the entries of erase,
// creation and change that Undo and Redo turn into the next walk's job, and
// the whole-drawing selection of Select_All.
#include "control/commands/cModKelo.h"

#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd.h"
#include "platform/win32/SaveFile.h"

#include <QByteArray>
#include <QFile>

#include <cctype>
#include <cmath>

namespace {

constexpr const char* RedoFileName_c = "~Redo.tmp";
constexpr int16_t RedoChangeUndo_c = 22;
constexpr int16_t RedoRedraw_c = 31;
constexpr size_t RedoBlockNameLen_c = 8;

std::string RedoFilePath(cKeloDim& dim) { return dim.sWorkDir() + RedoFileName_c; }

} // namespace

// RedoPush tells the caller where the string lives: 1 means in the spill file with redostr
// emptied, 0 means still in redostr. The copy in dim is taken first, so it holds the text in both
// cases.
void cModKelo::PushRedoStr(std::string& redostr, int16_t& RedoPush)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    dim.PushRedoStr = redostr;
    if (redostr.empty()) {
        // An empty string leaves an older spill file on disk; the 0 keeps PopRedoStr from reading
        // it back.
        RedoPush = 0;
        return;
    }
    // Written beside its place and renamed in: a failed write leaves the
    // file as it was and the string in memory, never a cut one.
    if (win32::SaveBytes(RedoFilePath(dim), redostr) != 0) {
        RedoPush = 0;
        return;
    }
    redostr.clear();
    RedoPush = 1;
}

// Does nothing while the string is still in memory. After a good read the file stays on disk, and
// the 0 in RedoPush stops a second read from overwriting a newer redostr.
void cModKelo::PopRedoStr(std::string& redostr, int16_t& RedoPush)
{
    if (RedoPush == 0)
        return;
    QFile file(QString::fromStdString(RedoFilePath(NeedPart(parts_.KeloDim))));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        redostr.clear();
        return;
    }
    const QByteArray bytes = file.readAll();
    redostr.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    RedoPush = 0;
}

// Turns the undo string into the next walk's selection. It holds a two-byte code, records of llnff
// bytes and, when blokl is 1, an eight-byte block name. With llnff 7, 24 bytes give the name, 14
// bytes of SelectStr and SelRecs 2.
void cModKelo::NearKind1(std::string& selectm, const std::string& entolmsg, int16_t& delcmnd, int16_t blokl,
                         std::string& BFKl, std::string& undostr, std::string& SelectStr, int16_t& SelRecs,
                         int16_t llnff, int16_t kind, int16_t& eraseon, int16_t& drawchange, std::string& redostr)
{
    selectm = entolmsg;
    delcmnd = 0;
    if (blokl == 1 && undostr.size() >= RedoBlockNameLen_c) {
        BFKl = undostr.substr(undostr.size() - RedoBlockNameLen_c);
        for (char& ch : BFKl)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        // The name must come off before SelectStr is cut, or its eight bytes would count as record
        // data.
        undostr.resize(undostr.size() - RedoBlockNameLen_c);
    }
    SelectStr = undostr.size() > 2 ? undostr.substr(2) : std::string();
    SelRecs = llnff > 0 ? static_cast<int16_t>(SelectStr.size() / static_cast<size_t>(llnff)) : 0;
    eraseon = kind == 1 ? 2 : 1;
    drawchange = 2;
    undostr.clear();
    redostr.clear();
}

// Builds the redo entry once the selection is known. Any combination of kind and noselected not
// handled here leaves redostr as it came.
void cModKelo::NearKind(int16_t kind, int16_t noselected, std::string& redostr, const std::string& SelectStr,
                        int16_t blokl, std::string& BFKill, const std::string& BFKl, std::string& ShowBl,
                        int16_t& SetBlock, int16_t RangeSel)
{
    if (kind == 1) {
        if (noselected == 0)
            redostr = LibMath::IntToBin2(2) + SelectStr;
        if (blokl == 1) {
            // A block shown again drops out of BFKill, so a later erase does not kill its files.
            if (BFKl == BFKill)
                BFKill.clear();
            SetBlock = 1;
            ShowBl = BFKl;
        }
        return;
    }
    if (kind != 2 || noselected != 1)
        return;
    if (blokl == 1) {
        redostr = LibMath::IntToBin2(15) + SelectStr + BFKl;
        if (!BFKill.empty())
            NeedPart(parts_.ModSxd).KillBlockFiles(BFKill.substr(0, RedoBlockNameLen_c));
        // Only one name waits here: the files of the block before it go when the next one is
        // erased.
        BFKill = BFKl;
    } else {
        redostr = LibMath::IntToBin2(RangeSel == 1 ? int16_t(19) : int16_t(4)) + SelectStr;
    }
}

void cModKelo::ChangeUndoRedo(int16_t kind, std::string& redostr, std::string& SelectStr, int16_t& noselected,
                              int16_t& redoon, int16_t& ChangeOn, float& ChangeW, int16_t& drawchange,
                              std::string& energbuf, const LibMath::Settings& conv)
{
    // The code and the value of the change lead the addresses.
    constexpr size_t head = 5;
    if (kind == RedoChangeUndo_c) {
        energbuf += LibMath::IntToBin2(RedoRedraw_c);
        // Copied before the erase below, because redo reads ChangeOn and ChangeW from these first
        // five bytes.
        redostr = LibMath::IntToBin2(23) + SelectStr;
        SelectStr.erase(0, std::min(head, SelectStr.size()));
        noselected = 1;
        redoon = 0;
        ChangeOn = 1;
        drawchange = 2;
        return;
    }
    // A shorter string leaves ChangeOn and ChangeW as they were, and the erase below empties it.
    if (SelectStr.size() >= head) {
        ChangeOn = static_cast<unsigned char>(SelectStr[0]);
        ChangeW = LibMath::Bin4ToSingle(conv, std::string_view(SelectStr).substr(1, 4));
    }
    SelectStr.erase(0, std::min(head, SelectStr.size()));
    drawchange = 2;
    redostr.clear();
    noselected = 1;
    redoon = 1;
}

void cModKelo::NearEnerg85(int16_t& SelectAll, int16_t& drawchange, int32_t& selectcnt, std::string& SelectStr,
                           const std::string& AllSp, float aasxdar, float objpoi, int16_t llnff, int16_t& SelRecs)
{
    SelectAll = 1;
    drawchange = 1;
    selectcnt = 0;
    const long page = std::lround(aasxdar);
    // A position above 32,767 keeps its low 16 bits.
    const int16_t last = static_cast<int16_t>(static_cast<uint16_t>(std::lround(objpoi) - 1));
    // One record spans the whole range, from page 1, position 1 to the last page and position: six
    // bytes after AllSp. An objpoi of 40001 gives position 40000, held in last as -25536. The page
    // keeps only its low eight bits.
    SelectStr = AllSp + std::string(1, char(1)) + LibMath::IntToBin2(1) +
                std::string(1, static_cast<char>(static_cast<unsigned char>(page))) + LibMath::IntToBin2(last);
    SelRecs = llnff > 0 ? static_cast<int16_t>(SelectStr.size() / static_cast<size_t>(llnff)) : 0;
}
