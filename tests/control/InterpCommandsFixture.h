#pragma once
// A started control whose steps run the real interpreter, with its input
// box scripted, its links recording the messages shown and the dimensions
// asked for, and lines laid in its store through the record writers.
#include "InterpControl.h"
#include "ScriptedInputBox.h"

#include "control/common/KeloParts.h"
#include "control/common/LibMath.h"
#include "control/store/cModSxd1.h"

#include <array>
#include <string>
#include <vector>

// The interpreter, with the switches each redraw walk ran with recorded.
struct CommandsSteps : KeloActionInterpreter {
    using KeloActionInterpreter::KeloActionInterpreter;
    struct Walk {
        int16_t PeditOn, ExplodeOn, fTextCmd113, ExplodeBlockOn;
    };
    std::vector<Walk> walks;
    void RedrawWalk() override
    {
        const cModSxd& s = NeedPart(Parts().ModSxd);
        walks.push_back({s.PeditOn, s.ExplodeOn[0], s.fTextCmd113, s.ActionState.ExplodeBlockOn});
        KeloActionInterpreter::RedrawWalk();
    }
};

// The links: messages recorded and then shown; a dimension recorded, and
// written as one line whose range is left in ExplodeStr.
struct CommandsLinks : MessageLinks {
    using MessageLinks::MessageLinks;
    void ShowMessage(int16_t n) override
    {
        shown.push_back(n);
        KeloLinks::ShowMessage(n);
    }
    struct Dim {
        std::string points;
        float offset, x, y;
    };
    std::vector<Dim> dims;
    std::string written; // the range of the records of the last dimension
    cModSxd* store = nullptr;
    bool PutOneDim(const std::string& points, float offset, float textX, float textY) override
    {
        dims.push_back({points, offset, textX, textY});
        cModSxd1& sxd1 = NeedPart(store->Parts().ModSxd1);
        sxd1.NewDrawLine(0, 0, 0, 0, 1, 1, 0, {}, true);
        cModSxd1::MakeExplodeStr(store->ExplodeStr, store->GetLastRecStr());
        written = store->ExplodeStr;
        return true;
    }
};

struct CommandsFixture {
    InterpControl c;
    CommandsSteps steps{c.In().Parts()};
    CommandsLinks& links = static_cast<CommandsLinks&>(
        c.Messages([this] { return std::make_unique<CommandsLinks>(c.In(), c.Nav()); }));
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    cModSxd1& sxd1 = NeedPart(c.In().Parts().ModSxd1);
    ScriptedInputBox* box = nullptr;
    std::vector<std::string> lines; // addresses of the lines laid

    CommandsFixture()
    {
        c.Nav().Interpreter(&steps);
        links.store = &sxd;
        box = &AttachScriptedBox(sxd1);
        sxd1.ClearUndo();
        sxd.LayerLock.assign(256, 0);
        sxd.LayerOff.assign(256, 0);
    }
    ~CommandsFixture() { c.Nav().Interpreter(nullptr); }
    // One step that takes the action from the queue.
    void Run(int16_t action)
    {
        a.energbuf = LibMath::IntToBin2(action);
        int16_t mode = 1;
        steps.KeloAction(mode);
    }
    // The actions left queued, in order.
    std::vector<int16_t> Queued() const
    {
        std::vector<int16_t> out;
        for (size_t i = 0; i + 1 < a.energbuf.size(); i += 2)
            out.push_back(LibMath::Bin2ToInt(a.energbuf.substr(i, 2)));
        return out;
    }
    void Click(float x, float y, float z = 0)
    {
        a.NewX = x;
        a.NewY = y;
        a.newz = z;
        steps.PointStep();
    }
    // A line written to the store; selected when asked.
    void Line(float x1, float y1, float x2, float y2, bool select = true)
    {
        sxd1.NewDrawLine(0, x1, y1, 0, x2, y2, 0, {}, true);
        lines.push_back(sxd.GetLastRecStr());
        if (!select)
            return;
        const std::string& at = lines.back();
        const size_t pos = static_cast<uint8_t>(at[1]) | static_cast<uint8_t>(at[2]) << 8;
        sxd.SelectStr += at;
        sxd.sxdarr[pos + 4] = 1;
        a.SelRecs = static_cast<int16_t>(sxd.SelectStr.size() / 3);
    }
    // The body of the record at the address (the last written when empty):
    // from its head bytes on.
    std::string Body(std::string at = {})
    {
        if (at.empty())
            at = sxd.GetLastRecStr();
        if (at.size() != 3 || static_cast<uint8_t>(at[0]) != static_cast<uint8_t>(sxd.aasxdar))
            return {};
        const size_t pos = static_cast<uint8_t>(at[1]) | (static_cast<uint8_t>(at[2]) << 8);
        const size_t len = sxd.sxdarr[pos - 1] | (sxd.sxdarr[pos] << 8);
        return std::string(reinterpret_cast<const char*>(sxd.sxdarr.data()) + pos + 2, len - 4);
    }
    float Single(const std::string& body, size_t at)
    {
        return LibMath::Bin4ToSingle(c.In().Parts().Conversion(), std::string_view(body).substr(at, 4));
    }
    // The end points of a line record: x1, y1, x2, y2.
    std::array<float, 4> Ends(const std::string& at)
    {
        const std::string b = Body(at);
        return {Single(b, kHead), Single(b, kHead + 4), Single(b, kHead + 12), Single(b, kHead + 16)};
    }
    // The kinds of the undo entries, newest first (the ring is emptied).
    std::vector<int16_t> UndoKinds()
    {
        return DrainUndoKinds(sxd1);
    }
    // The status line without its padding.
    std::string Status() const { return a.OldComH.substr(0, a.OldComH.find_last_not_of(' ') + 1); }

    static constexpr size_t kHead = 21; // head bytes of a record
};
