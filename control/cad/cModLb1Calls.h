// What the outside-tool routines of a control instance (cModLb1) ask of the
// layers above them. The command support implements it and the control
// attaches it to its cModLb1; with none attached those routines do nothing
// of what they would ask.
#pragma once

class cModLb1Calls {
public:
    virtual ~cModLb1Calls() = default;
    // The engine's end: closes the record files and the extended memory of
    // the instance and releases the lock of its work folder.
    virtual void EngineEnd() = 0;
    // Closes the plot record file when it is still open; the plot output
    // comes with the outside tools: nothing until then.
    virtual void CheckForOpenPrintFile() {}
};
