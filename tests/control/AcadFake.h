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

struct FakeAcadState {
    int32_t initError = 0;
    int32_t openError = 0;    // the error code an opening leaves
    bool critical = false;    // raise a critical error inside the next opening
    std::string errorText = "unreadable drawing";
    struct Opened {
        std::string path;
        bool existed = false;
        std::string bytes;
    };
    std::vector<Opened> opened;
    int afterCritical = 0;
    std::array<int16_t, 8> kinds{1, 2, 3, 4, 500, 6, 7, 8};
    bool layersReadable = true;
    std::vector<AcadLayerRecord> layers;
    std::vector<AcadBlockRecord> blocks;
    std::map<std::pair<int16_t, int16_t>, double> header;
    std::vector<std::tuple<int16_t, int16_t, double>> headerWrites;
    int headerCommits = 0;
    bool saveFails = false;
    std::vector<std::pair<std::string, int16_t>> saves;

    void Point(int16_t group, double x, double y, double z)
    {
        header[{group, 0}] = x;
        header[{group, 1}] = y;
        header[{group, 2}] = z;
    }
};

class FakeAcadLibrary : public AcadLibrary {
public:
    explicit FakeAcadLibrary(std::shared_ptr<FakeAcadState> s) : s_(std::move(s)) {}
    int32_t Initialize() override { return last_ = s_->initError; }
    int32_t LastError() override { return last_; }
    std::string ErrorText(int32_t code) override { return code ? s_->errorText : std::string(); }
    void AfterCriticalError() override { ++s_->afterCritical; }
    int32_t OpenFile(const std::string& path) override
    {
        FakeAcadState::Opened o{path, std::filesystem::exists(path), {}};
        if (o.existed) {
            std::ifstream in(path, std::ios::binary);
            o.bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        s_->opened.push_back(o);
        if (s_->critical) {
            s_->critical = false;
            last_ = 77;
            if (criticalError)
                criticalError(1);
            return 0;
        }
        last_ = s_->openError;
        return last_ ? 0 : 7;
    }
    std::array<int16_t, 8> ClassKinds(int32_t) override { return last_ = 0, s_->kinds; }
    bool LayerCount(int32_t, int32_t& count) override
    {
        last_ = s_->layersReadable ? 0 : 3;
        count = static_cast<int32_t>(s_->layers.size());
        return s_->layersReadable;
    }
    bool LayerAt(int32_t, int32_t index, AcadLayerRecord& layer) override
    {
        last_ = 0;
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
        return it == s_->header.end() ? 0.0 : it->second;
    }
    void SetHeaderPoint(int32_t, int16_t group, int16_t index, double value) override
    {
        last_ = 0;
        s_->headerWrites.emplace_back(group, index, value);
    }
    void WriteHeader(int32_t) override
    {
        last_ = 0;
        ++s_->headerCommits;
    }
    void SaveAsDwg(int32_t, const std::string& path, int16_t version) override
    {
        s_->saves.emplace_back(path, version);
        if (s_->saveFails) {
            last_ = 9;
            return;
        }
        last_ = 0;
        std::ofstream(path, std::ios::binary) << "AC-fake-dwg v" << version;
    }

protected:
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
struct RecordingAcadIn : cACADIn {
    std::shared_ptr<std::vector<AcadInCall>> calls;
    bool answer = true;
    bool ImportDXFFile(const std::string& file, float x, float y, float z, const std::string& layers,
                       const rt::OneBased<std::string>& props, bool noText, bool noBlock, bool noDimension,
                       int32_t index) override
    {
        calls->push_back({file, x, y, z, layers, {props.begin(), props.end()}, noText, noBlock, noDimension, index});
        return answer;
    }
};

// The importer's outside seams for one test: the library (none until
// Install), the DXF reader and the message boxes, all put back at its end.
struct AcadSeams {
    std::shared_ptr<FakeAcadState> state = std::make_shared<FakeAcadState>();
    std::shared_ptr<std::vector<AcadInCall>> readerCalls = std::make_shared<std::vector<AcadInCall>>();
    bool readerAnswer = true;
    struct Message {
        std::string text, title;
        int32_t style;
    };
    std::vector<Message> messages;

    AcadSeams()
    {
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
        AcadLibrary::Make() = nullptr;
        cACADIn::Make() = nullptr;
        LibGen::SetMessageHandler(nullptr);
    }
    void Install()
    {
        AcadLibrary::Make() = [s = state] { return std::make_unique<FakeAcadLibrary>(s); };
    }
};
