// Saving and loading the drawing file of the store.
#include "control/store/cModSxd.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/SaveReplacing.h"
#include "control/common/StreamSupport.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/cModSxd1.h"
#include "control/common/prgGlobals.h"
#include "control/store/prgSxd4_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

float IeeeSingle(std::string_view four)
{
    float v = 0;
    std::memcpy(&v, four.data(), 4);
    return v;
}

// The same item the file routines read: a signed 16-bit length counting its
// own two bytes; 2 or less (or 32,768 and more) is an empty item of two
// bytes. False when the item passes the end of the bytes.
bool ItemAt(std::string_view bytes, size_t pos, std::string_view& item, size_t& next)
{
    item = {};
    if (pos + 2 > bytes.size())
        return false;
    const int16_t len = LibMath::Bin2ToInt(bytes.substr(pos, 2));
    if (len <= 2) {
        next = pos + 2;
        return true;
    }
    if (pos + static_cast<size_t>(len) > bytes.size())
        return false;
    item = bytes.substr(pos + 2, static_cast<size_t>(len) - 2);
    next = pos + static_cast<size_t>(len);
    return true;
}

// Orders a (maximum, minimum) pair and widens a flat one by 10 each way.
void Normalise(float& mx, float& mn)
{
    if (!(mx > mn))
        std::swap(mx, mn);
    if (mx - mn < 0.0001f) {
        mx += 10;
        mn -= 10;
    }
}

} // namespace

void cModSxd::RenBBLFiles()
{
    if (cModSxd1* s1 = prgGlobals::EntryOf(prgGlobals::oModSxd1, klIndex()))
        s1->RenBBLFiles();
    links_->RenBBLFiles();
}

// ---- Saving -------------------------------------------------------------------------------

bool cModSxd::WriteRecordRuns(std::string& out)
{
    HandleCount.assign(1, 0);
    lExistXpolylineIDs.assign(1, std::string());
    const int64_t last = std::llround(aasxdar);
    if (objpoi == 0 || last < 1)
        return true;
    std::vector<uint8_t> other;
    for (int64_t p = 1; p <= last; ++p) {
        const std::vector<uint8_t>* page = &sxdarr;
        size_t limit = PageBytes;
        if (p == last) {
            limit = static_cast<size_t>(std::max<int64_t>(std::llround(objpoi) - 1, 0));
        } else {
            other.assign(BufferBytes, 0);
            if (!LoadSxddata(static_cast<float>(p), other))
                return false;
            page = &other;
        }
        limit = std::min(limit, page->size());
        const uint8_t* b = page->data();
        std::string run;
        auto flush = [&out, &run] {
            if (run.empty())
                return;
            out += LibMath::IntToBin2(4) + LibMath::IntToBin2(static_cast<int16_t>(static_cast<uint16_t>(run.size()))) + run;
            run.clear();
        };
        size_t pos = 0;
        while (pos + 2 <= limit) {
            const size_t len = U16(b + pos);
            if (len < 4 || pos + len > limit)
                break;
            if (b[pos + 3] == 1) {
                const size_t at = run.size();
                run.append(reinterpret_cast<const char*>(b + pos), len);
                run[at + 2] = '['; // a clip mark a walk left behind is not part of the record
                if (len >= 25) {
                    const int32_t h = b[pos + 21] << 16 | b[pos + 22] << 8 | b[pos + 23];
                    if (h != 0)
                        HandleCount.push_back(h);
                }
                if (b[pos + 7] == 10 && len >= 52) {
                    const size_t keyLen = U16(b + pos + 48);
                    if (pos + 50 + keyLen <= pos + len)
                        lExistXpolylineIDs.emplace_back(reinterpret_cast<const char*>(b + pos + 50), keyLen);
                }
            } else {
                flush();
            }
            pos += len;
        }
        flush();
    }
    return true;
}

bool cModSxd::DrawingFileBytes(std::string& out)
{
    out.clear();
    std::string runs;
    if (!WriteRecordRuns(runs))
        return false;
    std::string km;
    Kelo()->SxdFileHeader(km, sTitle, dmaxx, dminx, dmaxy, dminy, dmaxz, dminz, wdmaxx, wdminx, wdmaxy, wdminy, wdmaxz,
                          wdminz);
    if (km.size() > static_cast<size_t>(prgSxd4::MaxItemData))
        return false; // a reader could not take the header item back
    std::string sections;
    if (!prgSxd4::DrawingSectionsBytes(HandleCount, lExistXpolylineIDs, BlockOn, klIndex(), sections))
        return false;
    out = LibMath::IntToBin2(static_cast<int16_t>(km.size() + 2)) + km + sections + runs;
    return true;
}

bool cModSxd::SAVEsxdFile(const std::string& sxdfl, int16_t& ok)
{
    ok = 0;
    if (sxdfl.empty())
        return false;
    std::string path = sxdfl;
    if (cModSxd1* s1 = prgGlobals::EntryOf(prgGlobals::oModSxd1, klIndex()))
        s1->GiveMeFile(sxdfl, path);
    cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, klIndex());
    const std::string kept = dim ? dim->sKeloFile : std::string();
    if (dim)
        dim->sKeloFile = sxdfl;
    ok = 1;
    savefile = path;
    std::string bytes;
    const bool saved = DrawingFileBytes(bytes) && SaveReplacing::Save(path, [&bytes](const std::string& temp) {
                           std::ofstream f(temp, std::ios::binary | std::ios::trunc);
                           f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                           f.close();
                           return static_cast<bool>(f);
                       });
    savefile.clear();
    if (dim) {
        if (saved)
            dim->IsChanged = false;
        dim->sKeloFile = kept;
    }
    HandleCount.clear();
    return saved;
}

// ---- Loading --------------------------------------------------------------------------------

bool cModSxd::LoadHeaderItem(std::string_view item, bool& stop)
{
    stop = true;
    const int32_t k = klIndex();
    cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, k);
    cKeloProp* prop = prgGlobals::EntryOf(prgGlobals::oKeloProp, k);
    if (item.substr(0, 3) != "KLO" || !dim || !prop) {
        LibGen::Beep();
        return true;
    }
    const float version = prgSxd4::ParseDrawingVersion(item);
    dim->DrawVersion(version);
    const LibMath::Settings& s = prgGlobals::SettingsOf(k);
    std::string label;
    size_t singles = 0;
    // The title before the first "]" + byte 0, the reals behind it.
    auto oldStyle = [&]() {
        const size_t close = item.find(std::string_view("]\0", 2));
        if (close == std::string_view::npos)
            return false;
        int32_t position = static_cast<int32_t>(close) + 2;
        cModKelo::GiveMeLabel(item, position, label);
        singles = close + 2;
        return true;
    };
    if (version == 1.0f) {
        dim->Properties_On = false;
        if (!oldStyle())
            return false;
    } else {
        dim->DrawVersion(2.0f);
        dim->Properties_On = true;
        const size_t sig = item.find(prgSxd4::MakerSignature);
        if (sig == std::string_view::npos) {
            LibGen::Beep();
            return true;
        }
        const size_t tag = sig + prgSxd4::MakerSignature.size();
        if (item.substr(tag, 3) != "(C)") {
            if (!oldStyle())
                return false;
            prop->InitPalette();
            prop->InitFonts();
        } else {
            if (tag + 5 > item.size())
                return false;
            const int16_t L = LibMath::Bin2ToInt(item.substr(tag + 3, 2));
            if (L <= 0) {
                LibGen::Beep();
                return true;
            }
            if (tag + 5 + static_cast<size_t>(L) > item.size())
                return false; // the parts pass their item
            const std::string_view parts = item.substr(tag + 5, static_cast<size_t>(L));
            for (std::string_view t : {"\\FONTS ", "\\COLORS ", "\\LAYERSSTATUS ", "\\LAYERS ", "\\TITLE "}) {
                std::string_view data;
                if (prgSxd4::HeaderPartData(parts, t, data) < 0)
                    return false;
            }
            singles = tag + 5 + static_cast<size_t>(L) + 1;
            int32_t position = static_cast<int32_t>(parts.size()) + 1;
            cModKelo::GiveMeLabel(parts, position, label);

            std::vector<int32_t> palette;
            if (!(prgSxd4::ReadColorsPart(parts, palette) && prop->SetPalette(palette)))
                prop->InitPalette();
            std::vector<std::string> fonts;
            std::vector<int32_t> sets;
            bool fontsSet = false;
            if (prgSxd4::ReadFontsPart(parts, fonts, sets)) {
                for (std::string& f : fonts)
                    f = LibMath::StrConvLCID(s, f, 64);
                fontsSet = prop->SetFonts(fonts, sets);
            }
            if (!fontsSet)
                prop->InitFonts();
            std::vector<std::string> names;
            std::vector<int16_t> states;
            bool layersSet = false;
            if (prgSxd4::ReadLayersPart(parts, names)) {
                for (std::string& n : names)
                    n = LibMath::StrConvLCID(s, n, 64);
                prgSxd4::ReadLayersStatusPart(parts, states);
                layersSet = prop->SetLayers(names, states);
            }
            if (!layersSet)
                prop->InitLayers();
        }
    }
    sTitle = LibMath::StrConvLCID(s, label, 64);
    float v[12] = {};
    for (size_t i = 0; i < 12; ++i)
        if (singles + 4 * i + 4 <= item.size())
            v[i] = LibMath::Bin4ToSingle(s, item.substr(singles + 4 * i, 4));
    dmaxx = v[0], dminx = v[1], dmaxy = v[2], dminy = v[3], dmaxz = v[4], dminz = v[5];
    wdmaxx = v[6], wdminx = v[7], wdmaxy = v[8], wdminy = v[9], wdmaxz = v[10], wdminz = v[11];
    Normalise(dmaxx, dminx);
    Normalise(dmaxy, dminy);
    Normalise(dmaxz, dminz);
    Normalise(wdmaxx, wdminx);
    Normalise(wdmaxy, wdminy);
    Normalise(wdmaxz, wdminz);
    stop = false;
    return true;
}

bool cModSxd::LOADsxdFile(const std::string& sxdfl)
{
    if (sxdfl.empty())
        return true;
    const int32_t k = klIndex();
    KeysLoaded = 0;
    ExtraDataLoaded = 0;
    dmaxx = dminx = dmaxy = dminy = dmaxz = dminz = 0;
    std::string path = sxdfl;
    if (cModSxd1* s1 = prgGlobals::EntryOf(prgGlobals::oModSxd1, k))
        s1->GiveMeFile(sxdfl, path);
    path = prgSxd4::FindFileNoCase(path);
    cKeloDim* dim = prgGlobals::EntryOf(prgGlobals::oKeloDim, k);
    cKeloProp* prop = prgGlobals::EntryOf(prgGlobals::oKeloProp, k);
    cHandle* handles = prgGlobals::EntryOf(prgGlobals::oHandle, k);
    if (!LibFileIO::FileExists(path)) {
        if (dim)
            dim->Properties_On = true; // a new drawing
        return true;
    }
    std::string file;
    {
        std::ifstream f(path, std::ios::binary);
        if (f)
            file.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (!f || f.bad()) {
            LibGen::Beep();
            return false;
        }
    }
    const std::string_view bytes(file);
    Builder.BeginAdd();
    if (dim)
        dim->IsChanged = false;
    auto fault = [&path]() {
        LibGen::ShowMessage(path + ": the drawing file is damaged or cut short; it was read up to the fault.",
                            "LOADsxdFile", LibGen::MsgCritical);
        return false;
    };
    auto marker = [](std::string_view item, std::string_view name, char flag) {
        return item.size() == name.size() + 2 && item[0] == '\\' && item.substr(1, name.size()) == name &&
               item.back() == flag;
    };
    size_t pos = 0;
    bool jumped = false;
    int64_t items = 0;
    while (pos < bytes.size()) {
        std::string_view item;
        size_t next = 0;
        if (!ItemAt(bytes, pos, item, next))
            return fault();
        if (item.empty() && !jumped) {
            jumped = true;
            const int32_t end = prgSxd4::FindEndHeader(bytes);
            if (end != 0) {
                pos = static_cast<size_t>(end);
                if (!ItemAt(bytes, pos, item, next))
                    return fault();
            }
        }
        ++items;
        if (items == 1) {
            bool stop = false;
            if (!LoadHeaderItem(item, stop))
                return fault();
            if (stop)
                return false;
            pos = next;
            continue;
        }
        const std::string_view rest = bytes.substr(next);
        size_t used = 0;
        bool loaded = false;
        auto memLoad = [&](const std::vector<cMemStream*>& array) {
            cMemStream* m = prgGlobals::EntryOf(array, k);
            return m && m->LoadPayload(rest, used);
        };
        if (marker(item, "COORDINATES", 1)) {
            loaded = memLoad(prgGlobals::oCoordinatesMem);
        } else if (marker(item, "BLOCKS", 1)) {
            loaded = memLoad(prgGlobals::oBlocksMem);
        } else if (marker(item, "WMF", 1)) {
            loaded = memLoad(prgGlobals::oWMFMem);
        } else if (marker(item, "BMP", 1)) {
            loaded = memLoad(prgGlobals::oBMPMem);
        } else if (marker(item, "KEYS", 1)) {
            if (handles) {
                handles->oKeys.Enabled(true);
                loaded = handles->oKeys.LoadPayload(rest, used);
            }
            KeysLoaded = loaded ? -1 : KeysLoaded;
        } else if (marker(item, "METARECORDS", 1)) {
            if (handles) {
                handles->oMetafile.Enabled(true);
                loaded = handles->oMetafile.LoadPayload(rest, used);
            }
            KeysLoaded = loaded ? -1 : KeysLoaded;
        } else if (marker(item, "EXTRADATA", 1)) {
            if (handles) {
                handles->oExtraData.Enabled(true);
                loaded = handles->oExtraData.LoadPayload(rest, used);
            }
            ExtraDataLoaded = loaded ? -1 : ExtraDataLoaded;
        } else if (marker(item, "LINESTYLES", 1)) {
            loaded = prop && prop->LoadLineStylesPayload(rest, used);
        } else if (marker(item, "PROPERTIES", 1)) {
            loaded = prop && prop->LoadPropertiesPayload(rest, used);
        } else if (marker(item, "KELOPROPERTIES", 1)) {
            // Only ids 1 and 2 have a known width: with any other id the
            // position stays behind the marker and the reader jumps to the
            // end of the section block.
            StreamSupport::Reader in(rest);
            int32_t count = 0;
            bool known = in.Int32(count) && count >= 0;
            for (int32_t i = 0; known && i < count; ++i) {
                int32_t id = 0;
                std::string four;
                known = in.Int32(id) && (id == 1 || id == 2) && in.Bytes(4, four);
                if (known && prop) {
                    if (id == 1)
                        prop->LineStyleScale(IeeeSingle(four));
                    else
                        prop->PointRadius(IeeeSingle(four));
                }
            }
            loaded = known;
            used = in.Used();
        } else if (item.size() == 2) {
            const auto count = static_cast<uint16_t>(LibMath::Bin2ToInt(item));
            if (count == 0 || count > prgSxd4::MaxRunBytes)
                return fault();
            // A run the end of the file cuts short still gives its whole records.
            const std::string_view run = rest.substr(0, std::min<size_t>(count, rest.size()));
            bool whole = false;
            const size_t good = prgSxd4::CheckRunRecords(run, whole);
            if (good > 0) {
                dwb.assign(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(good));
                const bool committed = WriteSxdArrayObject(static_cast<uint16_t>(good));
                dwb.clear();
                if (!committed)
                    return fault();
            }
            if (!whole || run.size() < count)
                return fault();
            loaded = true;
            used = count;
        }
        pos = loaded ? next + used : next;
    }
    return true;
}
