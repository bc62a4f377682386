// What the analysis walk (cModSxd::Analyze) and the drawing API's memory
// redraw and extents ask of the record walker that decodes the records of
// one page at a time: the XML export, the item count, the handle swap, the
// redraw and the extents. The walker itself lives above the view
// (control/xml); the instance's engine makes it, tests put their own in
// through Make. This base walks nothing and answers failure.
#pragma once

#include "control/common/LibMath.h"
#include "platform/runtime/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace xml {
class Document;
}
struct KeloParts;

class AnalyzeWalker {
public:
    virtual ~AnalyzeWalker() = default;

    int32_t m_Index = 0;   // the control instance
    int32_t m_Action = 0;  // 1 XML export, 2 redraw, 3 and 6 count, 4 handle swap, 5 extents
    int32_t m_MaxItem = 0; // items counted
    float x_Min = 0, y_Min = 0, z_Min = 0, x_Max = 0, y_Max = 0, z_Max = 0;

    virtual bool BeginAnalyze() { return false; }
    // Walks the records of the buffer with the matrix.
    virtual bool AnalyzeMemory(std::vector<uint8_t>& /*page*/, LibMath::Matrix& /*matrix*/) { return false; }
    virtual bool EndAnalyze() { return false; }
    virtual std::shared_ptr<xml::Document> XMLExport() { return nullptr; }

    // Makes the walker of one job in place of the engine's (tests).
    static std::function<std::unique_ptr<AnalyzeWalker>()>& Make();
    // The maker's walker when one is set, else the instance's engine's;
    // this do-nothing walker when neither gives one.
    static std::shared_ptr<AnalyzeWalker> New(const KeloParts& parts);
};

// What Analyze returns: a Variant, or for the extents (action 5) the six
// values x_Min, y_Min, z_Min, x_Max, y_Max, z_Max at 1..6 of extents.
struct AnalyzeResult {
    rt::Variant value;
    std::vector<float> extents;
};
