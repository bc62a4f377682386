// The record walker of the analysis walk (cModSxd::Analyze): it decodes the
// records of one page at a time itself and serves the XML export, the item
// count, the handle swap and the extents. The walker's own decoding is not
// built yet: this object walks nothing and keeps its start values. Tests
// put their own walker in through Make.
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

class cAnalyze {
public:
    virtual ~cAnalyze() = default;

    int32_t m_Index = 0;   // the control instance
    int32_t m_Action = 0;  // 1 XML export, 2 redraw in a window, 3 and 6 count, 4 handle swap, 5 extents
    int32_t m_MaxItem = 0; // items counted
    float x_Min = 0, y_Min = 0, z_Min = 0, x_Max = 0, y_Max = 0, z_Max = 0;

    virtual void BeginAnalyze() {}
    // Walks the records of the page in the buffer with the matrix.
    virtual void AnalyzeMemory(std::vector<uint8_t>& /*page*/, LibMath::Matrix& /*matrix*/) {}
    virtual void EndAnalyze() {}
    virtual std::shared_ptr<xml::Document> XMLExport() { return nullptr; }

    // Makes the walker of one Analyze call; empty: this do-nothing walker.
    static std::function<std::unique_ptr<cAnalyze>()>& Make();
    static std::unique_ptr<cAnalyze> New();
};

// What Analyze returns: a Variant, or for the extents (action 5) the six
// values x_Min, y_Min, z_Min, x_Max, y_Max, z_Max at 1..6 of extents.
struct AnalyzeResult {
    rt::Variant value;
    std::vector<float> extents;
};
