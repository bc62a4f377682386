// The control's own clipboard written into the store: its records as new
// records without a handle (the next walk gives them theirs in record
// order), one undo entry creating them, and its section part merged into
// the instance's named stores.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/store/prgSxd4_store.h"

#include <QFile>

#include <string>
#include <string_view>

namespace {

uint16_t PasteLength(std::string_view b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// The record body's 3-byte handle (body bytes 19 to 21).
constexpr size_t PasteHandleAt = 18;

// The vertex arrays the block carries (its \COORDINATES section), by key.
void PasteCarriedArrays(std::string_view extra, cMemStream& carried)
{
    constexpr std::string_view marker("\\COORDINATES\x01", 13);
    const size_t at = extra.find(marker);
    size_t used = 0;
    if (at != std::string_view::npos)
        carried.LoadPayload(extra.substr(at + marker.size()), used);
}

// An extended polyline whose vertex array's key the drawing already holds
// (an earlier paste of the same block, or the copy's own drawing) takes a
// key of its own with the array the block carries for it (else the one the
// drawing holds): sharing one array, the move of this paste would move the
// earlier items too, and this one would start from their place.
void PasteOwnVertexArray(std::string& body, cMemStream& carried, cMemStream& coords, int32_t klIndex)
{
    size_t keyAt = 0, n = 0;
    if (!prgSxd4::XPolylineKeyAt(body, keyAt, n) || n == 0)
        return;
    const std::string key = body.substr(keyAt + 2, n);
    int32_t length = 0;
    if (!coords.ExistData(key, length))
        return; // the block's own array comes in under its key
    rt::Variant array;
    if (!carried.PopData(key, array) && !coords.PopData(key, array))
        return;
    const std::string own = prgSxd4::NewXPolylineKey(klIndex);
    if (!coords.PushNewData(own, array))
        return;
    body.replace(keyAt, 2 + n, LibMath::IntToBin2(static_cast<int16_t>(own.size())) + own);
}

} // namespace

int16_t cModKelo::PasteKELOClip(cModSxd& s)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const QByteArray records = dim.CopyKELOClipboard.toBytes();
    if (records.isEmpty())
        return 0;
    const std::string_view items(records.constData(), static_cast<size_t>(records.size()));
    s.EraseSelStr();
    std::string first, last;
    // Every chunk and record length is checked against the bytes left: the
    // first that does not fit ends the paste, the whole records before it
    // are kept.
    bool whole = true;
    int32_t refused = 0;
    const QByteArray extra = dim.CopyKELOClipboardExtra.toBytes();
    cMemStream carried;
    PasteCarriedArrays(std::string_view(extra.constData(), static_cast<size_t>(extra.size())), carried);
    cMemStream* coords = parts_.CoordinatesMem;
    // Each record's place among the items written (0: left out), for its
    // keys.
    std::vector<int32_t> places{0};
    for (size_t pos = 0; whole && pos + 2 <= items.size();) {
        const uint16_t chunk = PasteLength(items, pos);
        if (chunk < 2 || pos + chunk > items.size())
            break;
        const std::string_view part = items.substr(pos + 2, chunk - 2u);
        pos += chunk;
        for (size_t r = 0; r + 2 <= part.size();) {
            const uint16_t n = PasteLength(part, r);
            if (n == 0 || r + 2 + n > part.size()) {
                whole = false;
                break;
            }
            std::string body(part.substr(r + 2, n));
            r += 2u + n;
            for (size_t i = PasteHandleAt; i < PasteHandleAt + 3 && i < body.size(); ++i)
                body[i] = '\0';
            if (coords)
                PasteOwnVertexArray(body, carried, *coords, klIndex());
            s.Builder.BeginAdd();
            s.Builder.AddString(body);
            const bool written = s.WriteSxdObject();
            s.Builder.BeginAdd();
            if (!written) {
                ++refused;
                places.push_back(0);
                continue;
            }
            places.push_back(static_cast<int32_t>(places.size()) - refused);
            if (first.empty())
                first = s.LastRec;
            last = s.LastRec;
        }
    }
    RefusedPiecesMsg(s, refused);
    if (first.empty())
        return 0;
    s.SelectStr = prgSxd4::AllSelectMarker() + first + last;
    if (cModSxd1* s1 = parts_.ModSxd1)
        s1->PutNowUndoString(3, s.SelectStr);

    if (!extra.isEmpty()) {
        std::string folder = dim.sWorkDir();
        const std::string file = LibGen::GetTempFileName("~qn", folder);
        if (!file.empty()) {
            {
                QFile f(QString::fromStdString(file));
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    f.write(extra);
            }
            // The keys of the i-th pasted record go to the handle it is
            // given next: the last one given out plus i.
            GetExternalData(file, NeedPart(parts_.Handle).Handle(), 0, places);
            LibFileIO::KillFile(file);
        }
    }
    return -1;
}

void cModKelo::RefusedPiecesMsg(cModSxd& s, int32_t refused)
{
    if (refused > 0)
        s.sxdmsg("Δεν χωρούν: " + std::to_string(refused), 0); // the status line is 40 bytes wide
}
