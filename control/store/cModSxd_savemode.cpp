// The output file of the walk's save and copy modes: opened at the walk's
// set-up, the header item and the sections of a save, the record runs of
// each page, and the closing of a save, which puts the new file in place
// only when every write was whole.
#include "control/store/cModSxd.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/prgNew1.h"
#include "control/store/prgSxd4_file.h"
#include "platform/win32/SaveFile.h"

#include <algorithm>
#include <exception>
#include <memory>

void cModSxd::OpenWalkOutput(int16_t mode)
{
    thandle = 0;
    erkod = 0;
    tposit = 0;
    SaveFault = 0;
    SaveOk = 0;
    if (mode != 3) {
        // The copy file is a scratch file of the work folder: written in place.
        LibFileIO::OpenBinary(2, savefile, thandle, erkod, 0);
        return;
    }
    // A save goes into a new file beside the target; the old file stays
    // until the new one is whole.
    SaveTarget = std::make_shared<win32::ReplacingFile>(savefile);
    if (SaveTarget->Error() != 0) {
        erkod = 1;
        SaveFault = 1;
        return;
    }
    SaveTarget->CloseDescriptor();
    LibFileIO::OpenBinary(2, SaveTarget->TempPath(), thandle, erkod, 1);
    if (erkod != 0) {
        SaveFault = 1;
        return;
    }
    try {
        std::string km;
        if (BlockOn == 0)
            Kelo().SxdFileHeader(km, sTitle, dmaxx, dminx, dmaxy, dminy, dmaxz, dminz, wdmaxx, wdminx, wdmaxy, wdminy,
                                 wdmaxz, wdminz);
        else // a block: no title, its own extents, its base point in the window's minimum slots
            Kelo().SxdFileHeader(km, "", dmaxx1, dminx1, dmaxy1, dminy1, dmaxz1, dminz1, 0, RotX, 0, RotY, 0, 0);
        if (km.size() > static_cast<size_t>(prgSxd4::MaxItemData)) {
            SaveFault = 1; // a reader could not take the header item back
            return;
        }
        LibFileIO::WriteLenString(thandle, tposit, km);
        if (!prgSxd4::WriteDrawingSections(thandle, tposit, HandleCount, lExistXpolylineIDs, BlockOn, klIndex()))
            SaveFault = 1;
    } catch (const std::exception&) {
        SaveFault = 1;
    }
}

void cModSxd::SavePageRuns(std::span<uint8_t> page, std::string_view findok, std::string_view finddel,
                           int32_t endOfData)
{
    if (thandle == 0 || SaveFault != 0)
        return;
    const int32_t end = std::min<int32_t>(endOfData, PageBytes + 1);
    auto search = [&](std::string_view pattern, int32_t from, int32_t& at, int32_t& len) {
        at = len = 0;
        if (from < 1 || from >= end)
            return;
        int16_t found = 0, size = 0;
        prgNew1::DrawFastInstr(254, static_cast<int16_t>(from), page, found, pattern,
                               static_cast<int16_t>(pattern.size()), size);
        const auto pos = static_cast<uint16_t>(found);
        if (size == 0 || pos < from || pos >= end)
            return;
        at = pos;
        len = static_cast<uint16_t>(size);
    };
    try {
        int32_t scan = 1;
        for (;;) {
            int32_t at = 0, len = 0;
            search(finddel, scan, at, len);
            if (at == 1) {
                scan = at + len; // the page opens with a record not to write
                continue;
            }
            const bool gap = at != 0;
            const int32_t stop = gap ? at : end;
            // A run is whole records as they lie in the page; an empty one is
            // not written (the reader would only skip it).
            if (stop > scan) {
                std::string run = LibMath::IntToBin2(4) + LibMath::IntToBin2(static_cast<int16_t>(stop - scan));
                run.append(reinterpret_cast<const char*>(page.data()) + scan - 1, static_cast<size_t>(stop - scan));
                LibFileIO::WriteStrAt(thandle, tposit, run);
            }
            if (!gap)
                return;
            scan = at + len;
            int32_t next = 0, nextLen = 0;
            search(findok, scan, next, nextLen);
            if (next == 0)
                return;
            scan = next;
        }
    } catch (const std::exception&) {
        SaveFault = 1;
    }
}

void cModSxd::CloseSaveOutput()
{
    if (thandle != 0) {
        LibFileIO::CloseFile(thandle);
        thandle = 0;
    }
    SaveOk = 0;
    if (!SaveTarget)
        return;
    if (SaveFault == 0 && erkod == 0 && SaveTarget->Commit() == 0)
        SaveOk = 1;
    else
        SaveTarget->Discard();
    SaveTarget.reset();
}
