// The command support's part of the walk's jobs on selected records: the
// Info text, the property change with its work file "~CH" & n & ".tmp",
// the erase list of a select-all erase "~Sel" & n & ".tmp" (both in the
// work folder), and the end of the info and change jobs.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr int32_t RowBytes = 12; // layer, colour, width, style, elevation, height

std::string WorkFile(const KeloParts& parts, const char* stem, int16_t n)
{
    cKeloDim* dim = parts.KeloDim;
    if (!dim || dim->sWorkDir().empty() || dim->sWorkDir() == "/")
        return {};
    return dim->sWorkDir() + stem + std::to_string(n) + ".tmp";
}

void CheckHead(std::span<const uint8_t> page, int32_t kindPos)
{
    // The 12 bytes after the kind byte (1-based kindPos) must lie in the page.
    if (kindPos < 1 || static_cast<size_t>(kindPos) + RowBytes > page.size())
        throw rt::Error(9, "record head outside the page");
}

} // namespace

void cModKelo::KindLineInfo(int16_t lineFlag, int16_t pointFlag, int16_t ellipseFlag, int16_t blockFlag,
                            int16_t textFlag, int16_t shapeFlag, int16_t layer, int16_t colour, int16_t width,
                            int16_t style, int16_t kind)
{
    std::string name;
    if (pointFlag != 0)
        name = WinMessage(21);
    else if (textFlag != 0)
        name = WinMessage(23);
    else if (ellipseFlag != 0)
        name = WinMessage(22);
    else if (blockFlag != 0)
        name = WinMessage(24);
    else if (lineFlag == 2)
        name = WinMessage(25);
    else if (lineFlag == 1)
        name = WinMessage(26);
    else if (shapeFlag != 0 || kind == 7)
        name = "Shape";
    else if (kind == 8)
        name = "External lines";
    else if (kind == 9)
        name = "Data";
    if (ellipseFlag != 0 || textFlag != 0 || blockFlag != 0)
        style = 0;
    const std::string text = name + "/L" + std::to_string(layer) + "/C" + std::to_string(colour) + "/W" +
                             std::to_string(width) + "/T" + std::to_string(style);
    // On the status line after "Message:" (the links' old status hook
    // shows nothing), and in a box.
    if (cModSxd* sxd = parts_.ModSxd)
        sxd->sxdmsg(text, 0);
    WinInfoBox(text);
}

void cModKelo::NearChange(int16_t ChangeOn, float ChangeW, int16_t& firstdr, int16_t noselected, int16_t& aaChange,
                          std::span<uint8_t> page, int32_t kindPos, const std::string& SelectStr, int16_t redoon,
                          int16_t& drawtrans)
{
    // The undo of a change (outside a redo) reads the rows back; every
    // other walk writes them.
    const bool undo = noselected == 1 && redoon != 1;
    if (firstdr == -1) {
        if (ChangeFileNo != 0) {
            LibFileIO::CloseFile(ChangeFileNo);
            ChangeFileNo = 0;
        }
        // An undo whose file was missing or short restored nothing: the file
        // and the counter stay.
        if (undo && !ChangeShort) {
            const std::string path = WorkFile(parts_, "~CH", aaChange);
            if (!path.empty() && LibFileIO::FileExists(path))
                LibFileIO::KillFile(path);
            if (aaChange > 0)
                --aaChange;
        }
        ChangeShort = false;
        return;
    }
    CheckHead(page, kindPos);
    if (firstdr == 0) {
        if (ChangeFileNo != 0)
            LibFileIO::CloseFile(ChangeFileNo);
        ChangeFileNo = 0;
        ChangeRow = 0;
        const int16_t fileNo = undo ? aaChange : static_cast<int16_t>(aaChange + 1);
        const std::string path = WorkFile(parts_, "~CH", fileNo);
        int16_t error = 0, number = 0;
        ChangeShort = false;
        if (!path.empty() && (!undo || LibFileIO::FileExists(path))) {
            LibFileIO::OpenBinary(undo ? 0.0f : 1.0f, path, number, error, 0);
            if (error == 0)
                ChangeFileNo = number;
        }
        // Without its file a change keeps no old values: an undo entry for
        // it would restore nothing, so none is pushed.
        if (!undo && ChangeFileNo != 0) {
            const LibMath::Settings& set = parts_.Conversion();
            const std::string entry = std::string(1, static_cast<char>(static_cast<uint8_t>(ChangeOn))) +
                                      LibMath::SingleToBin4(set, ChangeW) + SelectStr;
            NeedPart(parts_.ModSxd1).PutNowUndoString(22, entry);
            aaChange = fileNo;
        }
        if (undo && ChangeFileNo == 0) {
            ChangeShort = true;
        } else if (undo && SelectStr.size() >= 3 && SelectStr.compare(0, 3, std::string("\0\xff\xff", 3)) != 0) {
            // A list of addresses tells the rows the file must hold.
            int64_t length = 0;
            LibFileIO::OpenFileLength(ChangeFileNo, length);
            ChangeShort = length < static_cast<int64_t>(SelectStr.size() / 3) * RowBytes;
        }
    }
    const size_t head = static_cast<size_t>(kindPos); // 0-based index of the byte after the kind
    if (ChangeFileNo != 0 && !(undo && ChangeShort)) {
        const int64_t at = ChangeRow * RowBytes;
        if (undo) {
            // A file shorter than its rows changes no record.
            int64_t length = 0;
            LibFileIO::OpenFileLength(ChangeFileNo, length);
            if (length < at + RowBytes)
                ChangeShort = true;
            if (length >= at + RowBytes) {
                uint8_t row[RowBytes] = {};
                int16_t error = 0;
                LibFileIO::ReadBlockAt(parts_.Conversion(), ChangeFileNo, at, error,
                                       std::span<uint8_t>(row), RowBytes, 0);
                if (error == 0)
                    std::copy(std::begin(row), std::end(row), page.begin() + static_cast<std::ptrdiff_t>(head));
            }
        } else {
            int64_t position = at;
            LibFileIO::WriteStrAt(ChangeFileNo, position,
                                  std::string_view(reinterpret_cast<const char*>(page.data() + head), RowBytes));
        }
    }
    ++ChangeRow;
    drawtrans = 1;
    ++firstdr;
}

void cModKelo::ChangeObjectSet(std::span<uint8_t> page, int32_t kindPos, int16_t& layer, int16_t& colour,
                               int16_t& width, int16_t& style, int16_t ChangeOn, float ChangeW, int16_t& drawtrans,
                               int16_t ChPstyle, int16_t kind, int16_t& textStyle)
{
    CheckHead(page, kindPos);
    const size_t head = static_cast<size_t>(kindPos); // 0-based index of the byte after the kind
    if (ChangeOn >= 1 && ChangeOn <= 4) {
        const double whole = std::trunc(static_cast<double>(ChangeW));
        if (!(whole >= 0 && whole <= 255))
            return; // outside a byte: the record stays as it was
        const auto v = static_cast<int16_t>(whole);
        if (ChangeOn == 4) {
            if (kind == 6) {
                if (v != 0 && v != 8 && v != 16)
                    return;
                textStyle = v;
            } else if (ChPstyle == 1 ? kind != 1 : !(kind == 2 || kind == 3 || kind == 10 || kind == 5 || kind == 7)) {
                return;
            }
        }
        page[head + static_cast<size_t>(ChangeOn) - 1] = static_cast<uint8_t>(v);
        int16_t* copy[] = {&layer, &colour, &width, &style};
        *copy[ChangeOn - 1] = v;
        drawtrans = 1;
        return;
    }
    if (ChangeOn == 5 || ChangeOn == 6) {
        const std::string real = LibMath::SingleToBin4(parts_.Conversion(), ChangeW);
        const size_t at = head + 4 + 4 * static_cast<size_t>(ChangeOn - 5);
        std::copy(real.begin(), real.end(), page.begin() + static_cast<std::ptrdiff_t>(at));
        drawtrans = 1;
    }
}

void cModKelo::AddDelEraseSel(int16_t& addFlag, int16_t& SelectAllPoi, int16_t count, int16_t page, uint16_t offset)
{
    const std::string address{static_cast<char>(static_cast<uint8_t>(page)), static_cast<char>(offset & 0xFF),
                              static_cast<char>(offset >> 8)};
    if (addFlag == 1) {
        if (count == 1) {
            ++SelectAllPoi;
            EraseSelLast.clear();
        }
        const std::string path = WorkFile(parts_, "~Sel", SelectAllPoi);
        if (path.empty())
            return;
        if (count == 1)
            LibFileIO::KillFile(path); // a new list
        if (address == EraseSelLast)
            return;
        // The entry goes after the last whole one: a cut entry at the end
        // is written over.
        std::error_code ec;
        const auto length = std::filesystem::file_size(path, ec);
        if (!ec && length % 3 != 0)
            std::filesystem::resize_file(path, length / 3 * 3, ec);
        std::ofstream f(path, std::ios::binary | std::ios::app);
        f.write(address.data(), 3);
        if (f)
            EraseSelLast = address;
        return;
    }
    const std::string path = WorkFile(parts_, "~Sel", SelectAllPoi);
    if (count == 1) {
        // The list of the erase, read once for the walk; a cut last entry
        // is left out.
        EraseSelList.clear();
        EraseSelAt = 0;
        EraseSelLast = path; // the list to delete after its last entry
        if (!path.empty() && LibFileIO::FileExists(path)) {
            std::ifstream f(path, std::ios::binary);
            EraseSelList.assign(std::istreambuf_iterator<char>(f), {});
            EraseSelList.resize(EraseSelList.size() / 3 * 3);
        }
    }
    // From the last entry found on (a record's later segments find it again).
    for (size_t at = EraseSelAt; at + 3 <= EraseSelList.size(); at += 3) {
        if (EraseSelList.compare(at, 3, address) != 0)
            continue;
        addFlag = 0;
        EraseSelAt = at;
        if (at + 3 == EraseSelList.size() && !path.empty() && path == EraseSelLast) {
            // Its last entry: the list is done (once, whatever the
            // record's segments).
            LibFileIO::KillFile(path);
            EraseSelLast.clear();
            --SelectAllPoi;
        }
        return;
    }
    addFlag = 1;
}

void cModKelo::NearMeasureInfoEtc(int16_t& firstdr, int16_t noselected, int16_t redoon, int16_t& aaChange,
                                  int16_t& MeasureOn, float& MeasureD, int16_t& InfoOn, int16_t& ChangeOn,
                                  int16_t& DxfOutOn)
{
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    if (MeasureOn == 1) {
        MeasureOn = 0;
        ShowMhkos(MeasureD);
        MeasureD = 0;
        sxd.EraseSelStr();
    }
    if (InfoOn == 1 && firstdr != 0) {
        InfoOn = 0;
        sxd.EraseSelStr();
    }
    if (ChangeOn != 0 && firstdr != 0) {
        firstdr = -1;
        int16_t drawtrans = 0;
        NearChange(ChangeOn, 0, firstdr, noselected, aaChange, {}, 0, {}, redoon, drawtrans);
        ChangeOn = 0;
        sxd.EraseSelStr();
        firstdr = 0;
    }
    if (DxfOutOn == 1 && firstdr != 0) {
        DxfOutOn = 0;
        sxd.EraseSelStr();
    }
}
