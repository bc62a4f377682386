#pragma once
// A started control with its own interpreter and the real vertex library,
// message boxes scripted, beeps and messages counted; a library in the
// vertex library's place when a test asks: one that cannot be created, a
// spy that hands every call on to the real one, or a scripted one that
// answers from the test.
#include "InterpControl.h"

#include "control/commands/cModKelo.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/VertexFiles.h"
#include "control/interp/LibGen_interp.h"
#include "control/shell/cKelo_events.h"
#include "control/store/cModSxd1.h"
#include "platform/com/Com.h"
#include "platform/forms/Forms.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

constexpr size_t kVertexHead = 21; // head bytes of a record

// What the library in the vertex library's place saw and answered.
struct VertexSpyRecord {
    std::vector<int32_t> calls; // dispatch ids, in order
    int requests = 0;
    float answerValue = 0;
    std::string answerSelection; // the selection file after the answer
    std::string answer, parameterFile; // the answer, and the file its line names
};

inline VertexSpyRecord& VertexSpy()
{
    static VertexSpyRecord record;
    return record;
}
inline std::unique_ptr<com::Object>& VertexSpyReal()
{
    static std::unique_ptr<com::Object> real;
    return real;
}
inline std::function<VertexFiles::Answer(const VertexFiles::Request&)>& VertexScript()
{
    static std::function<VertexFiles::Answer(const VertexFiles::Request&)> script;
    return script;
}
// What the scripted library's DoVertex returns (True unless a test says).
inline rt::Variant& VertexScriptResult()
{
    static rt::Variant result(true);
    return result;
}

// Hands every call to the real library (when there is one) or to the
// script, and records them.
class VertexStandIn : public com::Object {
public:
    com::HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override
    {
        constexpr int32_t doVertex = 0x60030001;
        VertexSpyRecord& spy = VertexSpy();
        spy.calls.push_back(dispId);
        if (dispId != doVertex) {
            if (VertexSpyReal())
                return VertexSpyReal()->Invoke(dispId, args, result);
            return {};
        }
        ++spy.requests;
        const std::string control = args.at(0).toBytes().toStdString();
        std::string bytes;
        VertexFiles::LoadFile(control, bytes);
        const VertexFiles::Request request = VertexFiles::ParseRequest(bytes);
        if (VertexSpyReal()) {
            const com::HResult r = VertexSpyReal()->Invoke(dispId, args, result);
            VertexFiles::Answer a;
            std::string answer;
            if (VertexFiles::LoadFile(control, answer) && VertexFiles::ParseAnswer(answer, a)) {
                spy.answerValue = a.value;
                spy.answer = answer;
                VertexFiles::LoadFile(a.line, spy.parameterFile);
            }
            VertexFiles::LoadFile(request.selectionPath, spy.answerSelection);
            return r;
        }
        const VertexFiles::Answer a = VertexScript()(request);
        VertexFiles::SaveFile(control, VertexFiles::FormatAnswer(a));
        result = VertexScriptResult();
        return {};
    }
};

inline com::Object* MakeVertexStandIn() { return new VertexStandIn; }
inline com::Object* MakeNoVertex() { return nullptr; }
constexpr const char* kVertexStandInClsid = "{7E57F00D-0000-4000-8000-000000000101}";

// The SelectedPoints events: their arguments and whether the request was
// still running when each was raised.
struct VertexEvents : KeloEvents {
    struct Event {
        std::string id;
        int32_t n;
        std::vector<float> x, y, z;
        bool selectingWhenRaised;
    };
    cKeloDim* dim = nullptr;
    std::vector<Event> raised;
    void SelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1, std::vector<float>& y1,
                        std::vector<float>& z1) override
    {
        raised.push_back({SelectId, lPointNumber, x1, y1, z1, dim && dim->SelectPoints});
    }
};

struct VertexFixture {
    InterpControl c;
    cModKelo& kelo = c.In().Commands();
    const LibMath::Settings& conv = c.In().Parts().Conversion();
    MessageLinks& messages = c.Messages();
    VertexEvents events;
    int beeps = 0;
    VertexSpyRecord& spy = VertexSpy();

    VertexFixture()
    {
        const com::HResult r = com::LoadServer(KLVERTEX_PATH);
        EXPECT_TRUE(r.Ok()) << r.description;
        VertexSpyReal().reset();
        VertexScript() = nullptr;
        VertexScriptResult() = rt::Variant(true);
        spy = VertexSpyRecord{};
        forms::Script::Begin();
        SetInterpreterQuestions();
        LibGen::SetBeepHandler([this] { ++beeps; });
        events.dim = &c.Dim();
        c.k.Events().SetListener(&events);
        c.In().Store1().ClearUndo();
    }
    ~VertexFixture()
    {
        c.k.Events().SetListener(nullptr);
        SetInterpreterQuestions();
        forms::Script::End();
        VertexSpyReal().reset();
        VertexScript() = nullptr;
        (void)com::LoadServer(KLVERTEX_PATH); // the real library back in its place
    }
    // The message boxes shown so far, by their text.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == forms::Prompt::Message)
                out.push_back(p.text.toStdString());
        return out;
    }
    // ---- Libraries in the vertex library's place ------------------------------------------
    void NoLibrary() { ASSERT_TRUE(com::Register("klVertex.cVertex", kVertexStandInClsid, &MakeNoVertex).Ok()); }
    void Spy()
    {
        ASSERT_TRUE(com::Create("klVertex.cVertex", VertexSpyReal()).Ok());
        ASSERT_TRUE(com::Register("klVertex.cVertex", kVertexStandInClsid, &MakeVertexStandIn).Ok());
    }
    void Script(std::function<VertexFiles::Answer(const VertexFiles::Request&)> answer)
    {
        VertexSpyReal().reset();
        VertexScript() = std::move(answer);
        ASSERT_TRUE(com::Register("klVertex.cVertex", kVertexStandInClsid, &MakeVertexStandIn).Ok());
    }
    // ---- The interpreter and the point request ------------------------------------------
    KeloActionInterpreter& Interp() { return dynamic_cast<KeloActionInterpreter&>(c.Nav().Interpreter()); }
    bool Request(const std::string& id, int32_t count, bool free)
    {
        cKelo::SingleArr none;
        return c.k.SelectPoints(id, count, none, none, none, false, free);
    }
    void Click(float x, float y)
    {
        KeloActionState& a = c.State();
        a.NewX = x;
        a.NewY = y;
        a.newz = 0;
        c.Dim().fExitAction = true;
        Interp().PointStep();
        c.Dim().fExitAction = false;
    }
    // ---- Vertex selections -----------------------------------------------------------------
    std::string Selection(const std::vector<std::pair<float, float>>& points) const
    {
        std::string s;
        for (const auto& [x, y] : points)
            s += LibMath::PackSingles2(conv, x, y);
        return s;
    }
    std::vector<std::pair<float, float>> Points(const std::string& sel) const
    {
        std::vector<std::pair<float, float>> out;
        float x = 0, y = 0;
        for (int32_t i = 1; kelo.GiveMeVPoint(sel, 8, i, x, y) == -1; ++i)
            out.emplace_back(x, y);
        return out;
    }
    // ---- Files and the store ----------------------------------------------------------------
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The body of the record written last: from its head bytes on.
    std::string LastBody()
    {
        cModSxd& sxd = c.Store();
        const std::string at = sxd.GetLastRecStr();
        if (at.size() != 3 || static_cast<uint8_t>(at[0]) != static_cast<uint8_t>(sxd.aasxdar))
            return {};
        const size_t pos = static_cast<uint8_t>(at[1]) | (static_cast<uint8_t>(at[2]) << 8);
        const size_t len = sxd.sxdarr[pos - 1] | (sxd.sxdarr[pos] << 8);
        return std::string(reinterpret_cast<const char*>(sxd.sxdarr.data()) + pos + 2, len - 4);
    }
    float SingleAt(const std::string& body, size_t at) const
    {
        return LibMath::Bin4ToSingle(conv, std::string_view(body).substr(at, 4));
    }
    // The undo kinds on the ring, the latest first (the ring is emptied).
    std::vector<int16_t> UndoKinds()
    {
        std::vector<int16_t> kinds;
        for (;;) {
            int16_t op = 2;
            std::string entry;
            c.In().Store1().UndoBuffer(op, entry);
            if (entry.size() < 2)
                return kinds;
            kinds.push_back(LibMath::Bin2ToInt(entry.substr(0, 2)));
        }
    }
    // The records of the drawing (one page).
    size_t RecordCount()
    {
        cModSxd& sxd = c.Store();
        size_t n = 0;
        const auto end = static_cast<size_t>(sxd.objpoi);
        for (size_t pos = 1; pos + 1 < end && pos < sxd.sxdarr.size();) {
            const size_t len = sxd.sxdarr[pos - 1] | (sxd.sxdarr[pos] << 8);
            if (len == 0)
                break;
            ++n;
            pos += len;
        }
        return n;
    }
};
