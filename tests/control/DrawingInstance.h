#pragma once
// One control instance (KeloInstance) with its record store ready for
// drawing files: the section stores, the direct-command mailbox, a work and
// a data folder of its own, a fake engine, the store's links with the view's
// record walk for the walks a save or a handle count runs, and a walker that
// takes a drawing file apart the way the format lays it out. Beeps and
// messages are counted.

#include "GuiApp.h"
#include "StoreInstance.h"
#include "TestInstance.h"

#include "control/common/LibMath.h"
#include "control/common/StreamSupport.h"
#include "control/common/cDirect.h"
#include "control/common/cMemStream.h"
#include "control/instance/KeloInstance.h"
#include "control/store/prgSxd4_file.h"

#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The application first: the instance's painters need it.
struct DrawingApp {
    DrawingApp() { GuiApp(); }
};

struct DrawingInstance : DrawingApp {
    QTemporaryDir programDir, workDir, dataDir;
    FakeEngine engine;
    LinksStandIn links;
    NullFastLinesDraw fast;
    std::unique_ptr<KeloInstance> owner;
    int32_t index = 0;
    LibMath::Settings& settings;
    cKeloDim* dim;
    cKeloProp* prop;
    cHandle* handle;
    cXmem* xmem;
    cModKelo* kelo;
    cModSxd1* sxd1;
    cModSxd2* sxd2;
    cModSxd* sxd;
    cMemStream &blocks, &coordinates, &wmf, &bmp;
    cDirect& direct;
    std::vector<std::string> messages;
    int beeps = 0;

    explicit DrawingInstance(bool installXmem = true)
        : owner(std::make_unique<KeloInstance>(programDir.path().toStdString())), index(owner->klIndex()),
          settings(owner->Settings()), dim(&owner->Dim()), prop(&owner->Prop()), handle(&owner->Handles()),
          xmem(&owner->Xmem()), kelo(&owner->Commands()), sxd1(&owner->Store1()), sxd2(&owner->Store2()),
          sxd(&owner->Store()), blocks(owner->BlocksMem()), coordinates(owner->CoordinatesMem()), wmf(owner->WMFMem()),
          bmp(owner->BMPMem()), direct(owner->Direct())
    {
        owner->Engine(&engine);
        owner->Links(&links);
        owner->FastDraw(&fast);
        if (installXmem) {
            xmem->InstallXmem();
            int16_t has = 0;
            xmem->HasXmem(has);
            sxd->yesxms = has;
        }
        dim->sWorkDir(workDir.path().toStdString());
        dim->sDataDir(dataDir.path().toStdString());
        LibGen::SetMessageHandler([this](const std::string& m, const std::string&, int32_t) { messages.push_back(m); });
        LibGen::SetBeepHandler([this] { ++beeps; });
        links.walk = [this] { sxd->ShowObjects(0); };
    }
    ~DrawingInstance()
    {
        LibGen::SetBeepHandler(nullptr);
        LibGen::SetMessageHandler(nullptr);
        sxd->CloseSxdFiles(0); // while the links are attached
        owner.reset();
    }
    DrawingInstance(const DrawingInstance&) = delete;
    DrawingInstance& operator=(const DrawingInstance&) = delete;

    std::string Work(const std::string& name) const { return dim->sWorkDir() + name; }
    std::string Data(const std::string& name) const { return dim->sDataDir() + name; }

    // A new, empty drawing as the switch opens one.
    void NewDrawing(const std::string& name = "plan")
    {
        sxd->OpenSxdFiles();
        sxd->LOADsxdFile(name);
    }

    // One record of kind 2 (a line from (1, 2) to (3, 4)) with an empty
    // property part: 51 bytes in the page.
    bool WriteLine(int32_t handle, uint8_t kind = 2)
    {
        const LibMath::Settings ieee{};
        std::string body = std::string("\x01\x01\x00\x01", 4) + static_cast<char>(kind) + std::string("\x00\x01\x01\x00", 4) +
                           std::string(8, '\0') + std::string(1, '\0') + cHandle::sHandle(handle) +
                           LibMath::PackSingles6(ieee, 1, 2, 0, 3, 4, 0) + std::string(2, '\0');
        sxd->Builder.BeginAdd();
        sxd->Builder.AddString(body);
        return sxd->WriteSxdObject();
    }
};

// Every page of the store, the parked ones as kept (empty when one cannot
// be read back) and the current one last.
inline std::vector<std::string> Pages(cModSxd& s)
{
    std::vector<std::string> pages;
    for (long p = 1; p < std::lround(s.aasxdar); ++p) {
        std::vector<uint8_t> b(cModSxd::BufferBytes, 0);
        if (s.LoadSxddata(static_cast<float>(p), b))
            pages.emplace_back(b.begin(), b.begin() + cModSxd::PageBytes);
        else
            pages.emplace_back();
    }
    pages.emplace_back(s.sxdarr.begin(), s.sxdarr.end());
    return pages;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A drawing file taken apart: the header item, the markers in order (name,
// flag, item length), each flagged payload, and the record runs.
struct FileWalk {
    struct Marker {
        std::string name;
        int flag = 0;
        size_t length = 0;
    };
    bool ok = false;
    std::string header;
    std::vector<Marker> markers;
    std::vector<std::string> payloads; // one per marker, empty when unflagged
    std::vector<std::string> runs;

    explicit FileWalk(std::string_view b)
    {
        size_t at = 0;
        auto item = [&](std::string& data) {
            if (at + 2 > b.size())
                return false;
            const auto len = static_cast<uint16_t>(LibMath::Bin2ToInt(b.substr(at, 2)));
            if (len < 2 || at + len > b.size())
                return false;
            data = std::string(b.substr(at + 2, len - 2u));
            at += len;
            return true;
        };
        if (!item(header))
            return;
        std::string m;
        while (item(m) && !m.empty() && m[0] == '\\') {
            Marker mk{m.substr(1, m.size() - 2), m.back(), m.size() + 2};
            std::string payload;
            if (mk.flag == 1) {
                size_t used = 0;
                const std::string_view rest = b.substr(at);
                if (mk.name == "LINESTYLES") {
                    StreamSupport::Reader in(rest);
                    int16_t n = 0, len = 0;
                    std::string skip;
                    in.Int16(n);
                    for (int16_t i = 0; i < n; ++i)
                        if (!in.Int16(len) || !in.Bytes(static_cast<size_t>(len), skip))
                            return;
                    used = in.Used();
                } else if (mk.name == "PROPERTIES") {
                    used = 32;
                } else if (mk.name == "KELOPROPERTIES") {
                    used = 4 + 8 * static_cast<size_t>(LibMath::Bin4ToLong(rest.substr(0, 4)));
                } else if (mk.name == "KEYS" || mk.name == "EXTRADATA") {
                    cStrStream s;
                    if (!s.LoadPayload(rest, used))
                        return;
                } else if (mk.name == "METARECORDS") {
                    cByteStream s;
                    if (!s.LoadPayload(rest, used))
                        return;
                } else {
                    cMemStream s;
                    if (!s.LoadPayload(rest, used))
                        return;
                }
                payload = std::string(rest.substr(0, used));
                at += used;
            }
            markers.push_back(mk);
            payloads.push_back(payload);
            if (mk.name == "ENDHEADER")
                break;
        }
        std::string count;
        while (at < b.size()) {
            if (!item(count) || count.size() != 2)
                return;
            const auto n = static_cast<uint16_t>(LibMath::Bin2ToInt(count));
            if (at + n > b.size())
                return;
            runs.emplace_back(b.substr(at, n));
            at += n;
        }
        ok = true;
    }
};
