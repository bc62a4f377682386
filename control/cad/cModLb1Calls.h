// What the outside-tool routines of a control instance (cModLb1) ask of the
// layers above them. The command support implements it and the control
// attaches it to its cModLb1; with none attached those routines do nothing
// of what they would ask.
#pragma once

#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct KeloParts;

class cModLb1Calls {
public:
    virtual ~cModLb1Calls() = default;
    // The engine's end: closes the record files and the extended memory of
    // the instance and releases the lock of its work folder.
    virtual void EngineEnd() = 0;
    // Closes the plot record file when it is still open (the temp-file
    // clean-up runs it first).
    virtual void CheckForOpenPrintFile() {}
    // The plot run (its error number: 0 none, -1 the run failed, else the
    // tool's own), the 3D tool run (the result file it names, empty for
    // none). Without the interpreter's own: error -1, no file.
    virtual void PlotExec(int16_t& ern) { ern = -1; }
    virtual void Exec3D(std::string& dxffl) { dxffl.clear(); }
    // The outside help or text tool (Tools 0) on the text file text, with
    // the answer eidos in and out; the text prompt reads the file back when
    // it comes back 1. Nothing is run until the outside tools come: eidos 0.
    virtual void ExecHelp(int16_t /*Tools*/, int16_t& eidos, const std::string& /*text*/,
                          const std::string& /*Fwhat*/)
    {
        eidos = 0;
    }

    // The outside file tool for an extension (its answer: the drawing
    // name), the setup box of a dialog, the program start of EXEC (notRun
    // 1 when nothing was started, 5 when the program is missing), the text
    // and icon conversion (the result file, empty for none) and the outside
    // editor on the text file of a text item. Nothing runs without the
    // interpreter's own.
    virtual void ExecFile(std::string_view /*extension*/) {}
    virtual void ExecBox(int16_t /*dialog*/) {}
    virtual void ExecSxdProg(int16_t /*fromFile*/, int16_t /*kind*/, std::string& /*drive*/,
                             std::string& /*folder*/, std::string& /*program*/, std::string& /*arguments*/,
                             int16_t& notRun)
    {
        notRun = 1;
    }
    virtual void ConvertText(const std::string& /*text*/, std::string& resultFile, int16_t /*colour*/,
                             int16_t /*icon*/)
    {
        resultFile.clear();
    }
    // The DXF import tool on a file: the block name it answered (empty for
    // none).
    virtual void ExecDxfIn(const std::string& /*dxfFile*/, std::string& blockName, int16_t /*background*/,
                           const rt::OneBased<std::string>& /*properties*/, int16_t /*noText*/, int16_t /*noBlock*/,
                           int16_t /*noDimension*/)
    {
        blockName.clear();
    }
    // The output kind of a plot or file output and whether it goes on
    // (answer 1; -1 on entry keeps the given result file): nothing goes on
    // without the interpreter's own.
    virtual void CheckOverPltFiles(std::string& /*resultFile*/, int16_t& answer, int16_t /*command*/,
                                   int16_t /*noCheck*/)
    {
        answer = 0;
    }
    virtual void NearGiveMeTextAsciiFile(int16_t /*command*/, const std::string& /*text*/, std::string& textFile,
                                         const std::string& /*selection*/)
    {
        textFile.clear();
    }
    // The import of a DWG or DXF file at a point (commands 68 and 214) and
    // the conversion of a written DXF file into DWG (215): the importer
    // lies above the commands; without it neither succeeds.
    virtual bool ImportACADFile(const std::string& /*sACADFile*/, float /*pInsX*/, float /*pInsY*/, float /*pInsZ*/,
                                const std::string& /*sLayerNames*/,
                                const rt::OneBased<std::string>& /*sDxfProperties*/, bool /*fNoText*/,
                                bool /*fNoBlock*/, bool /*fNoDimension*/, int32_t /*myIndex*/)
    {
        return false;
    }
    virtual bool ConvertDXFtoDWG(const std::string& /*sDxfFile*/, const std::string& /*sDWGFile*/,
                                 int32_t /*mIndex*/)
    {
        return false;
    }

    // Makes the calls of one control (the command interpreter's library
    // installs it, per thread); empty: the control attaches the command
    // support's own.
    static std::function<std::unique_ptr<cModLb1Calls>(const KeloParts&)>& Make()
    {
        static thread_local std::function<std::unique_ptr<cModLb1Calls>(const KeloParts&)> make;
        return make;
    }
};
