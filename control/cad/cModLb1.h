// The outside-tool and engine-end routines of a control instance. So far
// the block-file clean-up the record store needs; the engine end, the
// outside file tool and the old pointer and status calls are declared here
// and do nothing until the parts they reach exist.
#pragma once

#include "control/common/KeloParts.h"

#include <cstdint>
#include <string_view>

class cModLb1 {
public:
    explicit cModLb1(const KeloParts& parts);
    cModLb1(const cModLb1&) = delete;
    cModLb1& operator=(const cModLb1&) = delete;

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // Deletes the files matching the pattern (* and ?) when there is a
    // current drawing file; errors are ignored.
    void KillAllBlk(std::string_view pattern);

    // Engine end: record files, extended memory, temporary files.
    void TelosExe() {}
    // Runs the outside file tool for an extension; its answer would land in
    // the drawing name. No tool is installed: nothing happens.
    void ExecFile(std::string_view /*extension*/) {}
    void mousehide() {}
    void EraseMhnSxd() {}

private:
    const KeloParts& parts_;
};
