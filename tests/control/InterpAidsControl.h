#pragma once
// A started control with the recording interpreter, a scripted input box,
// the messages shown recorded and outside tools that record their calls
// (the control's own engine end kept): the fixture of the drawing aids,
// label, program and text commands.
#include "InterpControl.h"
#include "ScriptedInputBox.h"

#include "control/cad/cModLb1.h"
#include "control/cad/cModLb1Calls.h"
#include "control/common/LibGen.h"

#include <functional>
#include <string>
#include <vector>

// The outside tools the commands run, recorded; the text tool (cModLb1's
// ExecHelp) answers through helpAnswer, the converter with convertedFile,
// the text-file check with textFile.
struct AidsTools : cModLb1Calls {
    explicit AidsTools(cModLb1& lb1) : lb1(lb1), previous(lb1.Calls()) { lb1.Calls(this); }
    ~AidsTools() override { lb1.Calls(previous); }
    AidsTools(const AidsTools&) = delete;
    AidsTools& operator=(const AidsTools&) = delete;
    void EngineEnd() override
    {
        if (previous)
            previous->EngineEnd();
    }
    void ExecHelp(int16_t Tools, int16_t& eidos, const std::string& text, const std::string&) override
    {
        calls.push_back("ExecHelp " + std::to_string(Tools));
        eidos = 0;
        if (helpAnswer)
            eidos = helpAnswer(text);
    }

    cModLb1& lb1;
    cModLb1Calls* previous;
    std::vector<std::string> calls;
    std::string convertedFile, textFile;
    // Given the text tool's file, answers its eidos (1: the file was edited).
    std::function<int16_t(const std::string&)> helpAnswer;
};

// The recording interpreter with the outside tools of the program and text
// commands answered by AidsTools.
struct AidsSteps : RecordingSteps {
    AidsSteps(const KeloParts& parts, AidsTools& tools) : RecordingSteps(parts), tools(tools) { runAids = true; }
    void ExecBox(int16_t Dialog) override { tools.calls.push_back("ExecBox " + std::to_string(Dialog)); }
    void ExecSxdProg(int16_t& nokexec) override
    {
        tools.calls.push_back("ExecSxdProg");
        nokexec = 0;
    }
    void ConvertText(const std::string& SelText, std::string& dxffl, int16_t, int16_t Icon) override
    {
        tools.calls.push_back("ConvertText " + SelText + " " + std::to_string(Icon));
        dxffl = tools.convertedFile;
    }
    void NearGiveMeTextAsciiFile(int16_t energty, const std::string& SelText, std::string& ascfl,
                                 const std::string&) override
    {
        tools.calls.push_back("NearGiveMeTextAsciiFile " + std::to_string(energty) + " " + SelText);
        ascfl = tools.textFile;
    }
    AidsTools& tools;
};

struct AidsControl {
    InterpControl c;
    KeloActionState& a = c.State();
    cModSxd& sxd = c.Store();
    AidsTools tools{*c.In().Parts().ModLb1};
    // The interpreter attaches its own box: the scripted one comes after it.
    AidsSteps steps{c.In().Parts(), tools};
    ScriptedInputBox& box = AttachScriptedBox(c.In().Store1());
    int beeps = 0;

    AidsControl()
    {
        c.Nav().Interpreter(&steps);
        c.Messages();
        LibGen::SetBeepHandler([this] { ++beeps; });
    }
    ~AidsControl() { LibGen::SetBeepHandler(nullptr); }
    AidsControl(const AidsControl&) = delete;
    AidsControl& operator=(const AidsControl&) = delete;

    // One whole step of the interpreter with the actions queued.
    void StepWith(std::initializer_list<int16_t> actions)
    {
        a.energbuf = Queue(actions);
        Step();
    }
    void Step()
    {
        int16_t mode = 1;
        steps.KeloAction(mode);
    }
    // A handler group of the dispatch run for one action.
    using Group = KeloActionSteps::StepEnd (KeloActionInterpreter::*)(int16_t&);
    KeloActionSteps::StepEnd Run(Group group, int16_t action)
    {
        a.energty = action;
        int16_t mode = 1;
        return (steps.*group)(mode);
    }
    const std::vector<int16_t>& Shown() { return c.Messages().shown; }
};
