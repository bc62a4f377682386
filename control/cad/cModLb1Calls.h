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
    // Closes the plot record file when it is still open; the plot output
    // comes with the outside tools: nothing until then.
    virtual void CheckForOpenPrintFile() {}
    // The plot record file closed, the plot run (its error number: 0 none,
    // 1 no disk space, 2 a printer problem), the 3D point file closed, the
    // 3D tool run (the result file it names, empty for none). Nothing until
    // the outside tools come: no error, no file.
    virtual void ClosePrintFile() {}
    virtual void PlotExec(int16_t& ern) { ern = 0; }
    virtual void Close3DFile() {}
    virtual void Exec3D(std::string& dxffl) { dxffl.clear(); }
    // The outside help or text tool (Tools 0) on the text file text, with
    // the answer eidos in and out; the text prompt reads the file back when
    // it comes back 1. Nothing is run until the outside tools come: eidos 0.
    virtual void ExecHelp(int16_t /*Tools*/, int16_t& eidos, const std::string& /*text*/,
                          const std::string& /*Fwhat*/)
    {
        eidos = 0;
    }

    // The 3D point file opened for the 3D view (command 18): nothing until
    // the outside tools come.
    virtual void Open3DFile() {}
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

    // The outside file tool picking a file of the extension: it leaves the
    // name picked in the instance's drawing name (cKeloDim::sKeloFile),
    // which the caller reads back. Nothing until the outside tools come.
    virtual void ExecFile(std::string_view /*extension*/) {}

    // Makes the calls of one control (the command interpreter's library
    // installs it, per thread); empty: the control attaches the command
    // support's own.
    static std::function<std::unique_ptr<cModLb1Calls>(const KeloParts&)>& Make()
    {
        static thread_local std::function<std::unique_ptr<cModLb1Calls>(const KeloParts&)> make;
        return make;
    }
};
