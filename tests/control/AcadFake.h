/*
 * Stands in for the CAD library, the DXF reader and the message boxes, so that an importer can run
 * with nothing but memory and small files. A test fills a FakeAcadState, installs it through
 * AcadSeams and then creates the importer, whose library object answers from that state and
 * records into it. Entities are stored once and found by identifier, while block lists hold
 * identifiers in walking order. Most calls also leave an error code for LastError, as the importer
 * learns of failures that way.
 */
#pragma once
// An in-memory CAD library for the importer's tests: a drawing of layers,
// blocks and header points the test builds, opening that can fail or raise
// a critical error, and a record of what the importer asked and wrote. The
// state outlives the library object (cAcad releases it with itself).
#include "control/api/AcadLibrary.h"
#include "control/api/cAcad.h"
#include "control/common/LibGen.h"
#include "control/common/cACADIn.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// One entity of the fake drawing and what its reader gives.
struct FakeAcadEntity {
    AcadEntity e;
    std::vector<AcadPoint> points; // line 2, point 1, circle and arc the centre, ellipse the centre and the major
                                   // axis end, solid 4, insert, dimension and vertex 1
    double radius = 0, start = 0, end = 0, ratio = 0, rotation = 0, xScale = 1, yScale = 1, zScale = 1;
    std::string block;
    // Handed out both by ReadVertex and by ReadLwPolyline.
    int32_t flags = 0;
    // Reported as it stands and not derived from lwValues, so a test has to keep the two in step.
    int32_t lwCount = 0;
    // One flat run of numbers, which NextLwValue gives out one at a time in this order.
    std::vector<double> lwValues;
    AcadTextEntity text;
};

struct FakeAcadState {
    int32_t initError = 0;
    int32_t openError = 0;    // the error code an opening leaves
    bool critical = false;    // raise a critical error inside the next opening
    std::string errorText = "unreadable drawing";
    // What the file was at the moment of opening. A scratch copy is deleted before a test can look
    // at it, so its existence and content are taken down here.
    struct Opened {
        std::string path;
        bool existed = false;
        std::string bytes;
    };
    std::vector<Opened> opened;
    int afterCritical = 0;
    // The odd value 500 in the fifth place lets a test recognise that the importer's table came
    // from here.
    std::array<int16_t, 8> kinds{1, 2, 3, 4, 500, 6, 7, 8};
    bool layersReadable = true;
    std::vector<AcadLayerRecord> layers;
    std::vector<AcadBlockRecord> blocks;
    // Keyed by group and coordinate, with 0, 1 and 2 for x, y and z; what the importer writes goes
    // to headerWrites and leaves this map alone.
    std::map<std::pair<int16_t, int16_t>, double> header;
    std::vector<std::tuple<int16_t, int16_t, double>> headerWrites;
    int headerCommits = 0;
    bool saveFails = false;
    std::vector<std::pair<std::string, int16_t>> saves;
    std::vector<AcadLineTypeRecord> lineTypes;
    int lineTypeReads = 0;
    std::vector<FakeAcadEntity> entities;             // by identifier - 1
    std::map<std::string, std::vector<int32_t>> lists; // block name: entity identifiers

    // Adds an entity to a block's list; its identifier.
    int32_t Add(const std::string& block, FakeAcadEntity entity)
    {
        entities.push_back(std::move(entity));
        // Taken after the insertion, so identifiers start at 1: the first entity is entities[0]
        // with identifier 1. An identifier set by the caller is overwritten.
        const auto id = static_cast<int32_t>(entities.size());
        entities.back().e.id = id;
        lists[block].push_back(id);
        return id;
    }

    void Point(int16_t group, double x, double y, double z)
    {
        // Point(11, 10, 20, 0) stores 10 under {11, 0}, 20 under {11, 1} and 0 under {11, 2}.
        header[{group, 0}] = x;
        header[{group, 1}] = y;
        header[{group, 2}] = z;
    }
};

// Holds little of its own: the last error code and the place in an open vertex list. Everything a
// test looks at afterwards lies in the shared state. The drawing handle passed to the methods is
// ignored, as there is one drawing.
class FakeAcadLibrary : public AcadLibrary {
public:
    explicit FakeAcadLibrary(std::shared_ptr<FakeAcadState> s) : s_(std::move(s)) {}
    int32_t Initialize() override { return last_ = s_->initError; }
    int32_t LastError() override { return last_; }
    // Any code but zero gives the same text, so a test needs to set just one string.
    std::string ErrorText(int32_t code) override { return code ? s_->errorText : std::string(); }
    void AfterCriticalError() override { ++s_->afterCritical; }
    int32_t OpenFile(const std::string& path) override
    {
        // The path is recorded before the outcome is decided, so failed openings count as well.
        FakeAcadState::Opened o{path, std::filesystem::exists(path), {}};
        if (o.existed) {
            std::ifstream in(path, std::ios::binary);
            o.bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        s_->opened.push_back(o);
        if (s_->critical) {
            // Cleared before the callback runs, so one setting spoils one opening and the next
            // goes through.
            s_->critical = false;
            // Set ahead of the callback, which may then ask LastError and ErrorText for the
            // message.
            last_ = 77;
            if (criticalError)
                criticalError(1);
            return 0;
        }
        last_ = s_->openError;
        // Zero means no drawing; 7 is merely a handle that is not zero.
        return last_ ? 0 : 7;
    }
    // The comma clears the error code first and then returns the table.
    std::array<int16_t, 8> ClassKinds(int32_t) override { return last_ = 0, s_->kinds; }
    bool LayerCount(int32_t, int32_t& count) override
    {
        // A failure is told twice, by the code and by the false result; the count is filled in
        // either way.
        last_ = s_->layersReadable ? 0 : 3;
        count = static_cast<int32_t>(s_->layers.size());
        return s_->layersReadable;
    }
    bool LayerAt(int32_t, int32_t index, AcadLayerRecord& layer) override
    {
        last_ = 0;
        // An index outside the table throws from at(), so a walk that runs too far fails its test
        // instead of reading rubbish.
        layer = s_->layers.at(static_cast<size_t>(index));
        return true;
    }
    bool BlockCount(int32_t, int32_t& count) override
    {
        last_ = 0;
        count = static_cast<int32_t>(s_->blocks.size());
        return true;
    }
    bool BlockAt(int32_t, int32_t index, AcadBlockRecord& block) override
    {
        last_ = 0;
        block = s_->blocks.at(static_cast<size_t>(index));
        return true;
    }
    bool FindBlock(int32_t, const std::string& name, AcadBlockRecord& block) override
    {
        // The name must match exactly, upper and lower case included. When nothing matches, the
        // caller's record is left as it was.
        for (const AcadBlockRecord& b : s_->blocks)
            if (b.name == name) {
                last_ = 0;
                block = b;
                return true;
            }
        last_ = 4;
        return false;
    }
    double HeaderPoint(int32_t, int16_t group, int16_t index) override
    {
        last_ = 0;
        auto it = s_->header.find({group, index});
        // A coordinate the test never set reads as 0.
        return it == s_->header.end() ? 0.0 : it->second;
    }
    void SetHeaderPoint(int32_t, int16_t group, int16_t index, double value) override
    {
        last_ = 0;
        // Kept as a list, so that a test can check the order of the writes as well as their
        // values.
        s_->headerWrites.emplace_back(group, index, value);
    }
    void WriteHeader(int32_t) override
    {
        last_ = 0;
        ++s_->headerCommits;
    }
    void SaveAsDwg(int32_t, const std::string& path, int16_t version) override
    {
        // Recorded before the failure check: a failed save still shows which path and version were
        // asked for, but leaves no file.
        s_->saves.emplace_back(path, version);
        if (s_->saveFails) {
            last_ = 9;
            return;
        }
        last_ = 0;
        // The version goes into the content, so a test can see from the finished file that it came
        // from this save and with which version.
        std::ofstream(path, std::ios::binary) << "AC-fake-dwg v" << version;
    }

    bool LineTypeCount(int32_t, int32_t& count) override
    {
        count = static_cast<int32_t>(s_->lineTypes.size());
        return true;
    }
    bool LineTypeAt(int32_t, int32_t index, AcadLineTypeRecord& lineType) override
    {
        // Counts each read, so that a test can tell whether the line types are fetched again.
        ++s_->lineTypeReads;
        lineType = s_->lineTypes.at(static_cast<size_t>(index));
        return true;
    }
    bool EntityCount(int32_t, const std::string& block, int32_t& count) override
    {
        auto it = s_->lists.find(block);
        count = it == s_->lists.end() ? 0 : static_cast<int32_t>(it->second.size());
        // A block that no entity was added to gives count 0 and false, which differs from a listed
        // block that is empty.
        return it != s_->lists.end();
    }
    bool EntityAt(int32_t, const std::string& block, int32_t index, AcadEntity& entity) override
    {
        // Two steps: the index picks an identifier from the block's list, and the identifier picks
        // the entity.
        entity = Of(s_->lists.at(block).at(static_cast<size_t>(index))).e;
        return true;
    }
    bool ReadLine(int32_t, int32_t id, AcadPoint& a, AcadPoint& b) override
    {
        // The readers take points by position and do not check the kind of entity; one built with
        // too few points throws from at().
        a = Of(id).points.at(0);
        b = Of(id).points.at(1);
        return true;
    }
    bool ReadPoint(int32_t, int32_t id, AcadPoint& p) override
    {
        p = Of(id).points.at(0);
        return true;
    }
    bool ReadCircle(int32_t, int32_t id, AcadPoint& c, double& r) override
    {
        c = Of(id).points.at(0);
        r = Of(id).radius;
        return true;
    }
    bool ReadArc(int32_t, int32_t id, AcadPoint& c, double& r, double& a1, double& a2) override
    {
        c = Of(id).points.at(0);
        r = Of(id).radius;
        a1 = Of(id).start;
        a2 = Of(id).end;
        return true;
    }
    bool ReadEllipse(int32_t, int32_t id, AcadPoint& c, AcadPoint& major, double& ratio) override
    {
        c = Of(id).points.at(0);
        major = Of(id).points.at(1);
        ratio = Of(id).ratio;
        return true;
    }
    bool ReadSolid(int32_t, int32_t id, std::array<AcadPoint, 4>& corners) override
    {
        for (size_t i = 0; i < 4; ++i)
            corners[i] = Of(id).points.at(i);
        return true;
    }
    bool ReadInsert(int32_t, int32_t id, AcadPoint& p, std::string& block, double& rotation, double& xs, double& ys,
                    double& zs) override
    {
        const FakeAcadEntity& f = Of(id);
        p = f.points.at(0);
        block = f.block;
        rotation = f.rotation;
        xs = f.xScale;
        ys = f.yScale;
        zs = f.zScale;
        return true;
    }
    bool ReadDimension(int32_t, int32_t id, AcadPoint& p, std::string& block) override
    {
        p = Of(id).points.at(0);
        block = Of(id).block;
        return true;
    }
    bool ReadVertex(int32_t, int32_t id, int32_t& flags, AcadPoint& p) override
    {
        flags = Of(id).flags;
        p = Of(id).points.at(0);
        return true;
    }
    bool ReadLwPolyline(int32_t, int32_t id, int32_t& count, int32_t& flags) override
    {
        count = Of(id).lwCount;
        flags = Of(id).flags;
        return true;
    }
    bool OpenLwVertices(int32_t, int32_t id) override
    {
        // Points into the shared state's entity vector. Adding an entity before CloseLwVertices
        // may move that vector and leave the pointer dangling.
        lw_ = &Of(id).lwValues;
        lwAt_ = 0;
        return true;
    }
    // Gives 0 once the values run out or when no list is open, so reading too far does not throw.
    double NextLwValue() override { return lw_ && lwAt_ < lw_->size() ? (*lw_)[lwAt_++] : 0.0; }
    void CloseLwVertices() override { lw_ = nullptr; }
    bool ReadText(int32_t, int32_t id, int16_t, AcadTextEntity& text) override
    {
        text = Of(id).text;
        return true;
    }

protected:
    // Identifier 1 is element 0. Identifier 0 wraps to a huge index, which at() refuses with an
    // exception.
    FakeAcadEntity& Of(int32_t id) { return s_->entities.at(static_cast<size_t>(id - 1)); }
    const std::vector<double>* lw_ = nullptr;
    size_t lwAt_ = 0;
    std::shared_ptr<FakeAcadState> s_;
    int32_t last_ = 0;
};

// The control's own DXF reader replaced by a recorder of its calls.
struct AcadInCall {
    std::string file;
    float x = 0, y = 0, z = 0;
    std::string layers;
    std::vector<std::string> properties;
    bool noText = false, noBlock = false, noDimension = false;
    int32_t index = 0;
};
// The list of calls is shared with AcadSeams because the importer owns this reader and may destroy
// it before the test looks.
struct RecordingAcadIn : cACADIn {
    std::shared_ptr<std::vector<AcadInCall>> calls;
    bool answer = true;
    bool ImportDXFFile(const std::string& file, float x, float y, float z, const std::string& layers,
                       const rt::OneBased<std::string>& props, bool noText, bool noBlock, bool noDimension,
                       int32_t index) override
    {
        // The one-based properties become a plain vector here, so the first property is at index
        // 0.
        calls->push_back({file, x, y, z, layers, {props.begin(), props.end()}, noText, noBlock, noDimension, index});
        return answer;
    }
};

// The importer's outside seams for one test: the library (none until
// Install), the DXF reader and the message boxes, all put back at its end.
struct AcadSeams {
    // Shared with every library object made from it, and thus still readable after the importer
    // has gone.
    std::shared_ptr<FakeAcadState> state = std::make_shared<FakeAcadState>();
    std::shared_ptr<std::vector<AcadInCall>> readerCalls = std::make_shared<std::vector<AcadInCall>>();
    // Copied into each reader when it is made, so it has to be set before the import that should
    // see it.
    bool readerAnswer = true;
    struct Message {
        std::string text, title;
        int32_t style;
    };
    std::vector<Message> messages;

    AcadSeams()
    {
        // The factory holds this object's address, so an AcadSeams has to stay where it was
        // created until its end.
        cACADIn::Make() = [this] {
            auto r = std::make_unique<RecordingAcadIn>();
            r->calls = readerCalls;
            r->answer = readerAnswer;
            return r;
        };
        LibGen::SetMessageHandler([this](const std::string& text, const std::string& title, int32_t style) {
            messages.push_back({text, title, style});
        });
    }
    ~AcadSeams()
    {
        // These hooks are global; left in place, the last two would call into a destroyed object
        // during a later test.
        AcadLibrary::Make() = nullptr;
        cACADIn::Make() = nullptr;
        LibGen::SetMessageHandler(nullptr);
    }
    void Install()
    {
        // An importer gets its library from this factory, so Install has to come before the
        // importer is created. One created earlier stays without a library.
        AcadLibrary::Make() = [s = state] { return std::make_unique<FakeAcadLibrary>(s); };
    }
};
