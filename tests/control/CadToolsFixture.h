#pragma once
// A started control for the outside-tool runs: its tools folder in the data
// folder, fake tool programs made there as small scripts, fake tool objects
// registered by class identifier that record their calls and the exchange
// file they were given and write the answer a test sets.
#include "InterpControl.h"

#include "control/cad/cModLb1.h"
#include "control/commands/cModKelo.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/PrgRest.h"
#include "control/interp/InterpLb1Calls.h"
#include "platform/com/Com.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string ToolsFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void ToolsWriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Four bytes of a real as the files hold it, IEEE little-endian or MBF,
// for the values the byte tests use.
inline std::string ToolsRealBytes(float v, bool mbf)
{
    struct Known {
        float v;
        const char* ieee;
        const char* mbf;
    };
    static const Known known[] = {
        {0.0f, "\x00\x00\x00\x00", "\x00\x00\x00\x00"}, {1.0f, "\x00\x00\x80\x3f", "\x00\x00\x00\x81"},
        {2.0f, "\x00\x00\x00\x40", "\x00\x00\x00\x82"}, {3.0f, "\x00\x00\x40\x40", "\x00\x00\x40\x82"},
        {0.5f, "\x00\x00\x00\x3f", "\x00\x00\x00\x80"}, {-1.0f, "\x00\x00\x80\xbf", "\x00\x00\x80\x81"},
        {6.0f, "\x00\x00\xc0\x40", "\x00\x00\x40\x83"}, {4.0f, "\x00\x00\x80\x40", "\x00\x00\x00\x83"},
        {10.0f, "\x00\x00\x20\x41", "\x00\x00\x20\x84"},
    };
    for (const Known& k : known)
        if (k.v == v)
            return std::string(mbf ? k.mbf : k.ieee, 4);
    throw std::logic_error("no known bytes");
}

// The lines of a CR LF text, without their line ends.
inline std::vector<std::string> ToolsLines(const std::string& bytes)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            out.push_back(bytes.substr(at));
            break;
        }
        out.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

// One fake tool object: what it was called with, and its answers.
struct FakeTool {
    explicit FakeTool(const char* clsid, int32_t runId = 2) : clsid(clsid), runId(runId) { Active()[clsid] = this; }
    ~FakeTool() { Active().erase(clsid); }
    std::string clsid;
    int32_t runId;
    std::vector<int32_t> ops;
    std::vector<std::vector<rt::Variant>> args;
    std::string seen;          // the exchange file as the run found it
    rt::Variant result = rt::Variant(true);
    std::string answer;        // written over the exchange file when set
    bool deleteFile = false;   // the run removes the exchange file
    std::function<void(const std::string&)> onRun; // called with the path at the run
    static std::map<std::string, FakeTool*>& Active()
    {
        static thread_local std::map<std::string, FakeTool*> active;
        return active;
    }
};

class FakeToolObject : public com::Object {
public:
    explicit FakeToolObject(FakeTool& fake) : fake_(fake) {}
    com::HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override
    {
        fake_.ops.push_back(dispId);
        fake_.args.push_back(args);
        if (dispId == fake_.runId) {
            const std::string path = args.at(0).toString().toStdString();
            fake_.seen = ToolsFileBytes(path);
            if (fake_.onRun)
                fake_.onRun(path);
            if (!fake_.answer.empty())
                ToolsWriteBytes(path, fake_.answer);
            if (fake_.deleteFile)
                std::filesystem::remove(path);
            result = fake_.result;
        }
        return {};
    }

private:
    FakeTool& fake_;
};

template <int N> com::Object* MakeFakeTool();

inline const char* const kFakeToolIds[] = {InterpLb1Calls::k3DTool,   InterpLb1Calls::kHelpTool,
                                           InterpLb1Calls::kDxfInTool, InterpLb1Calls::kBoxTool,
                                           InterpLb1Calls::kTextTool,  InterpLb1Calls::kPlotTool};

template <int N> com::Object* MakeFakeTool()
{
    auto found = FakeTool::Active().find(kFakeToolIds[N]);
    return found == FakeTool::Active().end() ? nullptr : new FakeToolObject(*found->second);
}

// Registers the six fakes once; each makes an object only while a test
// holds its FakeTool, so the classes are "missing" otherwise.
inline void RegisterFakeTools()
{
    static const bool done = [] {
        com::Register("Fake.Tool3D", kFakeToolIds[0], &MakeFakeTool<0>);
        com::Register("Fake.ToolHelp", kFakeToolIds[1], &MakeFakeTool<1>);
        com::Register("Fake.ToolDxfIn", kFakeToolIds[2], &MakeFakeTool<2>);
        com::Register("Fake.ToolBox", kFakeToolIds[3], &MakeFakeTool<3>);
        com::Register("Fake.ToolText", kFakeToolIds[4], &MakeFakeTool<4>);
        com::Register("Fake.ToolPlot", kFakeToolIds[5], &MakeFakeTool<5>);
        return true;
    }();
    (void)done;
}

struct ToolsControl : InterpControl {
    std::string tools, work;
    int beeps = 0;
    ToolsControl()
    {
        RegisterFakeTools();
        tools = data.path().toStdString() + "/Tools/";
        Dim().sComDir(tools);
        work = Dim().sWorkDir();
        LibGen::SetBeepHandler([this] { ++beeps; });
    }
    ~ToolsControl() { LibGen::SetBeepHandler(nullptr); }
    cModLb1& Lb1() { return *In().Parts().ModLb1; }
    // A drawing "plan" in the data folder plotting to "out.plt" with the
    // print properties as the control keeps them.
    void PlotSetUp(cModLb1& lb1)
    {
        Dim().sKeloFile = data.path().toStdString() + "/plan";
        Dim().sPlotFile = "out.plt";
        lb1.SetPrintProperties();
    }
    InterpLb1Calls& Tools()
    {
        auto* calls = dynamic_cast<InterpLb1Calls*>(Lb1().Calls());
        if (!calls)
            throw std::runtime_error("the interpreter's outside-tool calls are not attached");
        return *calls;
    }
    // A program of the tools folder (or at a path) made of a shell script.
    std::string Script(const std::string& path, const std::string& body)
    {
        const std::string file = path.front() == '/' ? path : tools + path;
        ToolsWriteBytes(file, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return file;
    }
    // The message last shown on the status line, without its padding.
    std::string Shown()
    {
        const std::string& line = State().OldComH;
        const size_t end = line.find_last_not_of(' ');
        return end == std::string::npos ? std::string() : line.substr(0, end + 1);
    }
    std::string Message(int16_t n)
    {
        std::string text;
        PrgRest::GetMessageText(n, text, In().Parts());
        return "Message:" + text;
    }
    // The common data lines as they stand now.
    std::vector<std::string> CommonLines()
    {
        const std::string path = work + "common.tmp";
        int16_t fn = 0;
        Lb1().KoinoComFile(path, fn);
        LibFileIO::CloseFile(fn);
        std::vector<std::string> lines = ToolsLines(ToolsFileBytes(path));
        std::filesystem::remove(path);
        return lines;
    }
};
