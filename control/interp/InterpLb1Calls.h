// The outside-tool calls of a control with its command interpreter: the
// command support's engine end, the DWG and DXF import and the DWG
// conversion through the importer cAcad, one object per call; and the runs
// of the outside tools with their exchange files (cModLb1_tools.cpp) and
// the plot output's check and run (cModLb1_plotexec.cpp).
//
// A tool object is created by class identifier (com::Create) for one call;
// the control registers none, so a host may register its own. A tool
// program is a file of the tools folder (or a path given), found without
// regard to letter case and started with an argument list, never through a
// shell.
#pragma once

#include "control/commands/cModLb1CommandCalls.h"

#include "platform/runtime/Variant.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class cModLb1;

class InterpLb1Calls : public cModLb1CommandCalls {
public:
    explicit InterpLb1Calls(const KeloParts& parts) : cModLb1CommandCalls(parts), parts_(parts) {}
    bool ImportACADFile(const std::string& sACADFile, float pInsX, float pInsY, float pInsZ,
                        const std::string& sLayerNames, const rt::OneBased<std::string>& sDxfProperties, bool fNoText,
                        bool fNoBlock, bool fNoDimension, int32_t myIndex) override;
    bool ConvertDXFtoDWG(const std::string& sDxfFile, const std::string& sDWGFile, int32_t mIndex) override;

    // ---- The frame of a tool run ----------------------------------------------------------
    // Saves the engine's pointer; AfterExec restarts the mouse services,
    // gives the pointer back and makes the next click a new input.
    void BeforeExec();
    void AfterExec();

    // ---- The tools -------------------------------------------------------------------------
    void Exec3D(std::string& resultFile) override;
    void ExecFile(std::string_view extension) override;
    void ExecHelp(int16_t kind, int16_t& mode, const std::string& textFile, const std::string& second) override;
    void ExecDxfIn(const std::string& dxfFile, std::string& blockName, int16_t background,
                   const rt::OneBased<std::string>& properties, int16_t noText, int16_t noBlock,
                   int16_t noDimension) override;
    void ExecBox(int16_t dialog) override;
    void ExecSxdProg(int16_t fromFile, int16_t kind, std::string& drive, std::string& folder, std::string& program,
                     std::string& arguments, int16_t& notRun) override;
    // ExecSxdProg from no file, kind 0, no drive and folder.
    void ExecEditor(std::string& program, std::string& arguments, int16_t& notRun);
    void ConvertText(const std::string& text, std::string& resultFile, int16_t colour, int16_t icon) override;
    void NearGiveMeTextAsciiFile(int16_t command, const std::string& text, std::string& textFile,
                                 const std::string& selection) override;
    // Drops the fast-line cache of every record whose whole 3-character
    // address (page, offset low, offset high) the selection holds.
    void KillTmpFromSelStr(const std::string& selection);
    // The text program: klo~exe.tmp with the common data and the text's
    // transform, the program run without arguments, its answer "OK" then
    // kind 1 and the text, or a range box, or segments (drawn as DXF lines
    // while the DXF output runs). done 1 when an answer was taken.
    struct TextProgramArgs {
        int16_t dxfOut = 0, transform = 0;
        std::array<std::array<float, 3>, 3> matrix{};
        float scaleX = 0, scaleY = 0, textX = 0, textY = 0;
        int16_t colour = 0, width = 0, range = 0;
    };
    void TextExeProgram(const std::string& program, std::string& text, const TextProgramArgs& a, float& rangeX1,
                        float& rangeY1, float& rangeX2, float& rangeY2, int16_t& done);

    // ---- The plot and file outputs (cModLb1_plotexec.cpp) --------------------------------
    void CheckOverPltFiles(std::string& resultFile, int16_t& answer, int16_t command, int16_t noCheck) override;
    // Writes plot.dat (the plot state, the record file's name and the label
    // lines) and runs the plot tool: error 0, the tool's own number, or -1
    // (no record file, no tool) with a beep.
    void PlotExec(int16_t& ern) override;

    // The class identifiers of the tool objects.
    static constexpr const char* k3DTool = "{4033ACE9-8BFA-11D4-938E-A1F40E7EF67E}";
    static constexpr const char* kHelpTool = "{4033AD09-8BFA-11D4-938E-A1F40E7EF67E}";
    static constexpr const char* kDxfInTool = "{4033ACFD-8BFA-11D4-938E-A1F40E7EF67E}";
    static constexpr const char* kBoxTool = "{4033ACED-8BFA-11D4-938E-A1F40E7EF67E}";
    static constexpr const char* kTextTool = "{4033ACF3-8BFA-11D4-938E-A1F40E7EF67E}";
    static constexpr const char* kPlotTool = "{4033AD0F-8BFA-11D4-938E-A1F40E7EF67E}";

private:
    cModLb1& Lb1();
    std::string WorkFile(std::string_view name);
    // A tool object of three operations (set the real format, run, set the
    // locale): set the format, the locale, then run on the path. False
    // when it could not be created or a call failed.
    bool RunToolObject(const char* clsid, const std::string& path, rt::Variant& result);
    const KeloParts& parts_;
};

// True as the tool objects answer it: a Boolean True or the number -1.
bool ToolsResultTrue(const rt::Variant& v);

// Installs the maker of these calls (cModLb1Calls::Make) for the controls of
// the calling thread.
void InstallInterpLb1Calls();
