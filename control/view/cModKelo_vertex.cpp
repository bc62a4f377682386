// The control's side of the vertex command protocol: one command written
// into the work folder's files, handed to the vertex library, and its answer
// stored and shown; the dimension parameter file and one dimension through
// the library's dimension command. The links answer the store's and the
// walk's dimension writer with it.
#include "control/commands/cModKelo.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/VertexFiles.h"
#include "control/common/cKeloDim.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/view/ViewLinks.h"

#include <cmath>
#include <exception>

namespace {

constexpr int16_t VertexProtoCentroid = 504;
constexpr int16_t VertexProtoDim = 514;
constexpr int16_t VertexProtoTaxis = 516;

// Drawing to the device context stays on while a command runs and goes off
// on every way out.
struct VertexProtoDrawing {
    cKeloDim& dim;
    explicit VertexProtoDrawing(cKeloDim& d) : dim(d) { dim.WriteTohDC = true; }
    ~VertexProtoDrawing() { dim.WriteTohDC = false; }
    VertexProtoDrawing(const VertexProtoDrawing&) = delete;
    VertexProtoDrawing& operator=(const VertexProtoDrawing&) = delete;
};

// The store's collect mode held for as long as one dimension's records are
// collected instead of stored.
struct VertexProtoCollect {
    cModSxd& sxd;
    int16_t kept;
    VertexProtoCollect(cModSxd& s, bool on) : sxd(s), kept(s.CollectOn)
    {
        if (on)
            sxd.CollectOn = 1;
    }
    ~VertexProtoCollect() { sxd.CollectOn = kept; }
    VertexProtoCollect(const VertexProtoCollect&) = delete;
    VertexProtoCollect& operator=(const VertexProtoCollect&) = delete;
};

// A result file named by the answer's line: its bytes, or false when the
// line is empty or names no regular file.
bool VertexProtoResultFile(const std::string& path, std::string& bytes)
{
    if (path.empty())
        return false;
    return VertexFiles::LoadRegularFile(path, bytes) == VertexFiles::Load::Done;
}

} // namespace

void cModKelo::VertexEnergeia(int16_t& energty, std::string& VertInfo, const std::string& VertexSel, int16_t VertRec,
                              int16_t atr, const std::vector<std::string>& sProperties)
{
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const VertexProtoDrawing drawing(dim);
    const std::string work = dim.sWorkDir();
    const std::string control = work + VertexFiles::kControlFile, selection = work + VertexFiles::kSelectionFile;
    LibFileIO::KillFile(control);
    LibFileIO::KillFile(selection);
    const LibMath::Settings& conv = parts_.Conversion();
    std::string request = VertInfo;
    if (!VertexFiles::WriteRequest(work, energty, request, VertexSel, VertRec))
        return;
    VertInfo = request;
    if (!VertexFiles::CallVertex(conv.mbfMode, conv.currentLcid, control))
        return; // the files stay for the next request to delete
    VertexFiles::Answer answer;
    if (!VertexFiles::ReadAnswer(control, answer))
        return;
    const int kind = static_cast<int>(answer.kind);
    VertInfo = kind == 4 ? std::string() : answer.line;
    if (answer.status == 0)
        return;
    cModSxd& sxd = NeedPart(parts_.ModSxd);
    cModSxd1& s1 = NeedPart(parts_.ModSxd1);
    PainterCalls& painter = NeedPart(parts_.ModSxd2).Painter();
    try {
        switch (kind) {
        case 0:
            if (energty == VertexProtoCentroid && !answer.line.empty()) {
                s1.NewDrawLine(3, answer.x, answer.y, answer.z, answer.x, answer.y, answer.z, sProperties, false);
                painter.SxdLine(answer.x, answer.y, answer.x, answer.y, atr);
            }
            break;
        case 2: {
            std::string bytes;
            if (!(answer.value > 0) || !VertexFiles::LoadFile(selection, bytes))
                break;
            // Whole records only: a tail shorter than one is no record.
            const double size = std::floor(static_cast<double>(answer.value));
            if (!(size >= 1))
                break;
            const auto rec = static_cast<size_t>(size);
            const size_t count = bytes.size() / rec;
            for (size_t i = 0; i < count; ++i) {
                std::string polyStr = bytes.substr(i * rec, rec);
                ShowPolyLine(polyStr, atr);
                const int16_t undo = i == 0 && energty != VertexProtoTaxis ? 3 : -3;
                s1.NewDrawPolyLine(undo, polyStr, sProperties);
            }
            break;
        }
        case 3: {
            std::string bytes;
            const std::string path = answer.line;
            VertInfo.clear();
            if (!VertexProtoResultFile(path, bytes))
                break;
            std::vector<VertexFiles::Segment> segments;
            (void)VertexFiles::ParseSegments(bytes, segments); // the whole segments before a break
            LibFileIO::KillFile(path);
            for (const VertexFiles::Segment& g : segments) {
                s1.NewDrawLine(0, g.x1, g.y1, g.z1, g.x2, g.y2, g.z2, sProperties, true);
                sxd.MainExplodeStr();
                painter.SxdLine(g.x1, g.y1, g.x2, g.y2, atr);
            }
            break;
        }
        case 4:
            VertInfo = LibMath::SingleToBin4(conv, answer.value);
            break;
        case 5: {
            std::string bytes;
            if (!VertexProtoResultFile(answer.line, bytes))
                break;
            std::vector<VertexFiles::TypedRecord> records;
            (void)VertexFiles::ParseTypedRecords(bytes, records); // the whole records before a break
            LibFileIO::KillFile(answer.line);
            for (const VertexFiles::TypedRecord& r : records) {
                bool text = false;
                if (r.type == 1) {
                    const std::vector<float>& v = r.values;
                    s1.NewDrawLine(0, v[0], v[1], v[5], v[3], v[4], v[5], sProperties, true);
                } else if (r.type == 2) {
                    const std::vector<float>& v = r.values;
                    s1.NewDrawArc(0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[11], v[9], v[10], v[11],
                                  sProperties);
                } else {
                    LibMath::Matrix m(3, 3);
                    for (int32_t row = 1; row <= 3; ++row)
                        for (int32_t col = 1; col <= 3; ++col)
                            m(row, col) = r.matrix[static_cast<size_t>((row - 1) * 3 + col - 1)];
                    s1.NewDrawText(0, r.style, r.text + LibMath::ChrCP(13), r.x, r.y, r.z, r.scaleY, r.scaleY,
                                   r.transformFlag, m, sProperties, 0);
                    text = true;
                }
                if (fCollectRecords == 1) {
                    std::string item = sObjPoints;
                    if (text && item.size() > 1)
                        item.pop_back();
                    sCollectedRecords += LibMath::IntToBin2(static_cast<int16_t>(item.size())) + item;
                } else {
                    sxd.MainExplodeStr();
                }
            }
            break;
        }
        default:
            break;
        }
    } catch (const std::exception&) {
        // What was stored before the failing item stays; the work files
        // still go.
    }
    if (kind != 3)
        LibFileIO::KillFile(selection);
}

void cModKelo::MakeDimDedomena(const std::string& path, float dirX, float dirY, float offset)
{
    int16_t file = 0;
    if (PrgRest::OpenForOutput(path, file) == 0)
        return;
    struct Close {
        int16_t f;
        ~Close() { LibFileIO::CloseFile(f); }
    } close{file};
    NeedPart(parts_.ModSxd1).GetDimensionData(file, dirX, dirY, offset);
}

void cModKelo::PutOneDim(std::string& VertexSel, std::string& collected, float x1, float y1, float x2, float y2,
                         int16_t atr, float offset, float dirX, float dirY,
                         const std::vector<std::string>& sProperties)
{
    fCollectRecords = VertexSel.empty() ? 1 : 0;
    sCollectedRecords.clear();
    struct Done {
        cModKelo& k;
        std::string& out;
        ~Done()
        {
            out = std::move(k.sCollectedRecords);
            k.sCollectedRecords.clear();
            k.fCollectRecords = 0;
        }
    } done{*this, collected};
    const std::string path = NeedPart(parts_.KeloDim).sWorkDir() + VertexFiles::kDimFile;
    MakeDimDedomena(path, dirX, dirY, offset);
    if (VertexSel.empty())
        VertexSel = LibMath::PackSingles4(parts_.Conversion(), x1, y1, x2, y2);
    // Collected records must not reach the store as well.
    const VertexProtoCollect collect(NeedPart(parts_.ModSxd), fCollectRecords == 1);
    int16_t command = VertexProtoDim;
    std::string info = path;
    VertexEnergeia(command, info, VertexSel, 8, atr, sProperties);
}

bool ViewLinks::PutOneDim(const std::string& points, float offset, float textX, float textY)
{
    // The two points are the dimension's selection: its records are
    // stored, each extending the explode range.
    cModSxd& sxd = in_.Store();
    const std::string before = sxd.GetLastRecStr();
    std::string selection = points, collected;
    in_.Commands().PutOneDim(selection, collected, 0, 0, 0, 0, sxd.ActionState.GrClr, offset, textX, textY, {});
    return sxd.GetLastRecStr() != before;
}
