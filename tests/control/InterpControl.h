#pragma once
// A shown control (400 x 300) with the interpreter library linked in, its
// drawing started in a data folder, the pointer a FakeCursor; a recording
// interpreter for the steps, and a message recorder in the store's links.
#include "control/api/KeloLinks.h"
#include "control/api/cKeloNav.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/interp/KeloActionInterpreter.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Cursor.h"
#include "tests/support/TestApp.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The program's own temp folder, set once: the engine's end sweeps the
// orphaned work folders of the temp folder, and those of the test programs
// running beside this one are not its to take.
inline void InterpTempFolder()
{
    static QTemporaryDir own;
    static const bool set = (setenv("TMPDIR", own.path().toLocal8Bit().constData(), 1), true);
    (void)set;
}

// The interpreter with hooks in the handlers the tests drive and a record
// of what the frame asked of it.
struct RecordingSteps : KeloActionInterpreter {
    using KeloActionInterpreter::KeloActionInterpreter;
    // Called inside the handlers of Line (5 to 12), Erase/Undo/Redo and the
    // transformations, after their stand-in recorded the call.
    std::function<void()> during;
    int mouseTypes = 0;
    std::vector<int16_t> redrawDrawchange, redrawMustSave;

    // The frame's tests take the line commands for any command: they are
    // only recorded unless a test asks for the real handlers.
    bool runLines = false;
    StepEnd LineSnapCommands(int16_t& mode) override
    {
        StepEnd end = StepEnd::End;
        Note("LineSnapCommands", [&] {
            if (runLines)
                end = KeloActionInterpreter::LineSnapCommands(mode);
        });
        return Hook(end);
    }
    // Likewise the selection commands, their arming, Erase, Undo and Redo.
    bool runSelection = false;
    StepEnd EraseUndoRedo(int16_t& mode) override
    {
        return Hook(Selection("EraseUndoRedo", [&] { return KeloActionInterpreter::EraseUndoRedo(mode); }));
    }
    StepEnd SelectionCommands(int16_t& mode) override
    {
        return Selection("SelectionCommands", [&] { return KeloActionInterpreter::SelectionCommands(mode); });
    }
    StepEnd SelectionArming(int16_t& mode) override
    {
        return Selection("SelectionArming", [&] { return KeloActionInterpreter::SelectionArming(mode); });
    }
    StepEnd Selection(const char* member, const std::function<StepEnd()>& real)
    {
        return RunOrRecord(runSelection, member, real);
    }
    // The real handler when run, else only its call recorded.
    StepEnd RunOrRecord(bool run, const char* member, const std::function<StepEnd()>& real)
    {
        if (run)
            return real();
        StandInCalls.push_back({member, NeedPart(Parts().ModSxd).ActionState.energty});
        return StepEnd::End;
    }
    // The vertex, measuring and dimension commands ask for numbers through
    // the input box: only recorded unless a test asks for the real ones.
    bool runVertex = false;
    StepEnd DimensionCommands(int16_t& mode) override
    {
        return Vertex("DimensionCommands", [&] { return KeloActionInterpreter::DimensionCommands(mode); });
    }
    StepEnd VertexCommands(int16_t& mode) override
    {
        return Vertex("VertexCommands", [&] { return KeloActionInterpreter::VertexCommands(mode); });
    }
    StepEnd Vertex(const char* member, const std::function<StepEnd()>& real)
    {
        return RunOrRecord(runVertex, member, real);
    }
    // Likewise the drawing aids, label, program and text commands: a shell,
    // a dialog or a file change of theirs is not the frame's business.
    bool runAids = false;
    StepEnd DrawingAids(int16_t& mode) override
    {
        return Aids("DrawingAids", [&] { return KeloActionInterpreter::DrawingAids(mode); });
    }
    StepEnd LabelLayerCommands(int16_t& mode) override
    {
        return Aids("LabelLayerCommands", [&] { return KeloActionInterpreter::LabelLayerCommands(mode); });
    }
    StepEnd ProgramCommands(int16_t& mode) override
    {
        return Aids("ProgramCommands", [&] { return KeloActionInterpreter::ProgramCommands(mode); });
    }
    StepEnd TextCommands(int16_t& mode) override
    {
        return Aids("TextCommands", [&] { return KeloActionInterpreter::TextCommands(mode); });
    }
    StepEnd Aids(const char* member, const std::function<StepEnd()>& real)
    {
        return RunOrRecord(runAids, member, real);
    }
    void MakeVertexSelection() override
    {
        Note("MakeVertexSelection", [&] { KeloActionInterpreter::MakeVertexSelection(); });
    }
    StepEnd TransformCommands(int16_t& mode) override
    {
        StepEnd end = StepEnd::End;
        Note("TransformCommands", [&] { end = KeloActionInterpreter::TransformCommands(mode); });
        return Hook(end);
    }
    // The shape, text and edit commands (their dialogs among them) are only
    // recorded here; their own tests run them.
    StepEnd ShapeTextCommands(int16_t&) override
    {
        Note("ShapeTextCommands", [] {});
        return StepEnd::End;
    }
    StepEnd TrimEditCommands(int16_t&) override
    {
        Note("TrimEditCommands", [] {});
        return StepEnd::End;
    }
    StepEnd FileBlockCommands(int16_t& mode) override
    {
        StepEnd end = StepEnd::End;
        Note("FileBlockCommands", [&] { end = KeloActionInterpreter::FileBlockCommands(mode); });
        return end;
    }
    StepEnd ViewCommands(int16_t& mode) override
    {
        StepEnd end = StepEnd::End;
        Note("ViewCommands", [&] { end = KeloActionInterpreter::ViewCommands(mode); });
        return end;
    }
    void Redraw() override
    {
        redrawDrawchange.push_back(NeedPart(Parts().ModSxd).drawchange);
        redrawMustSave.push_back(NeedPart(Parts().ModSxd).ActionState.MustSave);
        KeloActionInterpreter::Redraw();
    }
    // The redraw's walks (with the pass switch each ran with) and clears;
    // the walks run for real when a test asks (the jobs a step left them).
    std::vector<int16_t> walkPasses;
    int clears = 0;
    bool runRedrawWalk = false;
    void RedrawWalk() override
    {
        walkPasses.push_back(NeedPart(Parts().ModSxd).ActionState.WalkPass);
        if (runRedrawWalk)
            KeloActionInterpreter::RedrawWalk();
    }
    void ClearSurface() override { ++clears; }
    // The drag routines and the zoom box window's redraw, recorded among
    // the stand-ins' calls before they run.
    void DragStart() override
    {
        StandInCalls.push_back({"DragStart", NeedPart(Parts().ModSxd).ActionState.energty});
        KeloActionInterpreter::DragStart();
    }
    void NearDragOn1() override
    {
        StandInCalls.push_back({"NearDragOn1", NeedPart(Parts().ModSxd).ActionState.energty});
        KeloActionInterpreter::NearDragOn1();
    }
    void ZoomBoxRedraw() override
    {
        StandInCalls.push_back({"ZoomBoxRedraw", NeedPart(Parts().ModSxd).ActionState.energty});
        KeloActionInterpreter::ZoomBoxRedraw();
    }
    void SetMouseType(float mouseType) override
    {
        ++mouseTypes;
        KeloActionInterpreter::SetMouseType(mouseType);
    }
    // The built members the frame asks for, recorded as their stand-ins
    // were, then run.
    void PointStep() override { Note("PointStep", [&] { KeloActionInterpreter::PointStep(); }); }
    void RunningCommandCancel() override
    {
        Note("RunningCommandCancel", [&] { KeloActionInterpreter::RunningCommandCancel(); });
    }
    void StringCancel() override { Note("StringCancel", [&] { KeloActionInterpreter::StringCancel(); }); }
    void VertexCancel() override { Note("VertexCancel", [&] { KeloActionInterpreter::VertexCancel(); }); }
    void PickProcessing() override { Note("PickProcessing", [&] { KeloActionInterpreter::PickProcessing(); }); }
    void ScrollStepRefresh() override
    {
        Note("ScrollStepRefresh", [&] { KeloActionInterpreter::ScrollStepRefresh(); });
    }
    void TransformPreviewCancel() override
    {
        Note("TransformPreviewCancel", [&] { KeloActionInterpreter::TransformPreviewCancel(); });
    }
    void ShowVertices(int16_t flag) override
    {
        Note("ShowVertices", [&] { KeloActionInterpreter::ShowVertices(flag); });
    }
    void UndoLastVertexSel() override
    {
        Note("UndoLastVertexSel", [&] { KeloActionInterpreter::UndoLastVertexSel(); });
    }
    // The number dialogs of Array and Offset: answered by the test when set,
    // else their stand-ins (not accepted).
    std::function<bool(float&, float&)> arrayDialog;
    std::function<bool(float&)> distanceDialog;
    bool ArrayDialog(float& mx, float& my) override
    {
        return arrayDialog ? arrayDialog(mx, my) : KeloActionInterpreter::ArrayDialog(mx, my);
    }
    bool DistanceDialog(float& d) override
    {
        return distanceDialog ? distanceDialog(d) : KeloActionInterpreter::DistanceDialog(d);
    }
    // The interchange, output and help commands: only recorded unless a
    // test asks for the real handlers.
    bool runExchange = false;
    StepEnd InterchangeCommands(int16_t& mode) override
    {
        return Exchange("InterchangeCommands", [&] { return KeloActionInterpreter::InterchangeCommands(mode); });
    }
    StepEnd OutputCommands(int16_t& mode) override
    {
        return Exchange("OutputCommands", [&] { return KeloActionInterpreter::OutputCommands(mode); });
    }
    StepEnd HelpListCommands(int16_t& mode) override
    {
        return Exchange("HelpListCommands", [&] { return KeloActionInterpreter::HelpListCommands(mode); });
    }
    StepEnd Exchange(const char* member, const std::function<StepEnd()>& real)
    {
        return RunOrRecord(runExchange, member, real);
    }
    // The members the stand-ins recorded, in order.
    std::vector<std::string> Members() const
    {
        std::vector<std::string> out;
        for (const StandInCall& c : StandInCalls)
            out.push_back(c.member);
        return out;
    }

private:
    void Note(const char* member, const std::function<void()>& run)
    {
        StandInCalls.push_back({member, NeedPart(Parts().ModSxd).ActionState.energty});
        run();
    }
    StepEnd Hook(StepEnd end)
    {
        if (during)
            during();
        return end;
    }
};

// The store's links with the messages shown recorded.
struct MessageLinks : KeloLinks {
    using KeloLinks::KeloLinks;
    std::vector<int16_t> shown;
    void ShowMessage(int16_t n) override { shown.push_back(n); }
    // The texts put on the status line.
    std::vector<std::string> status;
    void sxdputmhn(std::string_view text) override
    {
        status.emplace_back(text);
        KeloLinks::sxdputmhn(text);
    }
    // The colours of the segments drawn through the links.
    std::vector<int16_t> lineColours;
    void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) override
    {
        lineColours.push_back(colour);
        KeloLinks::SxdLine(x1, y1, x2, y2, colour);
    }
    // When set, a walk the store asks for through its links runs this
    // instead.
    std::function<void()> walk;
    void ShowObjects() override
    {
        if (walk)
            walk();
        else
            KeloLinks::ShowObjects();
    }
};

struct InterpControl {
    bool app = (testsupport::App(), InterpTempFolder(), true);
    win32::FakeCursor cursor;
    QTemporaryDir data;
    cKelo k;
    std::string drawing;

    // start: the drawing set, which starts the engine.
    explicit InterpControl(bool start = true)
    {
        k.resize(400, 300);
        drawing = data.path().toStdString() + "/plan";
        if (start)
            k.StartKelo(drawing);
    }
    ~InterpControl()
    {
        if (links)
            Store().Links(previous);
        Nav().Interpreter(nullptr);
        // What a test left queued (a command with a dialog among them) is
        // not the engine's end to run.
        if (k.Instance())
            State().energbuf.clear();
        // The engine's end asks whether to keep a changed drawing: a test's
        // drawing is left as it is (a test that scripts the prompts answers
        // for itself).
        const bool scripted = forms::Script::Active();
        if (!scripted) {
            forms::Script::Begin();
            forms::Script::Answer(forms::vbNo);
        }
        k.Terminate();
        if (!scripted)
            forms::Script::End();
    }
    cKeloNav& Nav() { return *k.Nav(); }
    KeloInstance& In() { return *k.Instance(); }
    cModSxd& Store() { return In().Store(); }
    KeloActionState& State() { return In().Store().ActionState; }
    cKeloDim& Dim() { return In().Dim(); }
    cKeloProp& Prop() { return In().Prop(); }
    // The fake pointer at a point of the control's client area.
    void PointerAt(int x, int y)
    {
        const QPoint origin = k.mapToGlobal(QPoint(0, 0));
        cursor.MoveTo(origin.x() + x, origin.y() + y);
    }

    // A command given through the control's navigation, the actions it
    // queues run after it (at most `steps` of them).
    void RunCommand(int16_t command, int steps = 20)
    {
        Nav().Command(command);
        for (int i = 0; i < steps && (!State().energbuf.empty() || Nav().Command() != 0); ++i)
            Nav().Action();
    }
    // A point given through the API, as a program gives it, taken by one
    // action; drain: the actions it queues run after it.
    void ProgramPoint(float x, float y, bool drain, int steps = 20)
    {
        cDirect& d = In().Direct();
        d.Direct_X = x, d.Direct_Y = y, d.Direct_Z = 0;
        d.SetCoordinate = true;
        Nav().Action();
        for (int i = 0; drain && i < steps && !State().energbuf.empty(); ++i)
            Nav().Action();
    }

    // The recording interpreter in place of the control's own.
    RecordingSteps& Steps()
    {
        if (!steps) {
            steps = std::make_unique<RecordingSteps>(In().Parts());
            Nav().Interpreter(steps.get());
        }
        return *steps;
    }
    // One step in mode; the mode variable afterwards.
    int16_t Step(int16_t mode = 1)
    {
        Steps().KeloAction(mode);
        return mode;
    }
    MessageLinks& Messages()
    {
        if (!links) {
            previous = &Store().Links();
            links = std::make_unique<MessageLinks>(In(), Nav());
            Store().Links(links.get());
        }
        return *links;
    }
    // The recorder made by the test (a kind of its own), kept and put back
    // as the one Messages() makes.
    MessageLinks& Messages(const std::function<std::unique_ptr<MessageLinks>()>& make)
    {
        if (!links) {
            previous = &Store().Links();
            links = make();
            Store().Links(links.get());
        }
        return *links;
    }

private:
    std::unique_ptr<RecordingSteps> steps;
    std::unique_ptr<MessageLinks> links;
    SxdLinks* previous = nullptr;
};

// The live records of the drawing by handle: every byte but the walk's
// marks (the clip mark and the status bytes).
inline std::map<int32_t, std::string> LiveRecords(cModSxd& sxd)
{
    std::map<int32_t, std::string> live;
    const std::vector<uint8_t>& page = sxd.sxdarr;
    size_t pos = 1;
    const size_t end = static_cast<size_t>(sxd.objpoi);
    while (pos + 24 < end && pos + 1 < page.size()) {
        const size_t len = page[pos - 1] | page[pos] << 8;
        if (len < 25 || pos - 1 + len > page.size())
            break;
        const std::string rec(reinterpret_cast<const char*>(page.data()) + pos - 1, len);
        if (rec[3] == 1) {
            const int32_t handle = static_cast<uint8_t>(rec[21]) << 16 | static_cast<uint8_t>(rec[22]) << 8 |
                                   static_cast<uint8_t>(rec[23]);
            live[handle] = rec.substr(0, 2) + rec.substr(7);
        }
        pos += len;
    }
    return live;
}

// The kinds of the undo entries, newest first; the ring is emptied.
inline std::vector<int16_t> DrainUndoKinds(cModSxd1& sxd1)
{
    std::vector<int16_t> kinds;
    for (;;) {
        int16_t op = 2;
        std::string entry;
        sxd1.UndoBuffer(op, entry);
        if (entry.size() < 2)
            return kinds;
        kinds.push_back(LibMath::Bin2ToInt(entry.substr(0, 2)));
    }
}

// The queue as its bytes: two a number, low byte first.
inline std::string Queue(std::initializer_list<int16_t> actions)
{
    std::string q;
    for (int16_t a : actions) {
        q += static_cast<char>(a & 0xff);
        q += static_cast<char>((a >> 8) & 0xff);
    }
    return q;
}
