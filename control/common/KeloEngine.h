// What the foundation's per-instance objects ask of the drawing engine of
// their control instance: the engine's layer flags, its line-style tables,
// the world-to-screen mapping, the message texts, commands, its status
// record, the address of the record written last, and the automatic object
// snap, and the shape codec and filled-polygon primitive that the shape
// recorder files and replays through. The engine of each instance implements
// this; the objects reach it as their parts' Engine, tests put a fake there.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/KeloSurface.h"
#include "control/common/LibMath.h"
#include "control/common/KeloParts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>


class AnalyzeWalker; // control/view/AnalyzeWalker.h

// The engine's status record.
struct KeloStatus_t {
    int16_t zoomon = 0;
    int16_t selecton = 0;
    int16_t rotateon = 0;
    int16_t mirroron = 0;
    int16_t scaleon = 0;
    int16_t StretchOn = 0;
    int16_t moveon = 0;
    int16_t lineon = 0;
    int16_t OsnapOn = 0;
    int16_t intersecon = 0;
    int16_t SelectVertices = 0;
    int16_t SnapOn = 0;
    int16_t OrthoOn = 0;
    int16_t GridOn = 0;
    int16_t SelectAdd = 0;
    int16_t pointOn = 0;
};

// The line-style tables handed to the engine; rows 1..n (row 0 unused).
struct LineStylesData_t {
    int16_t n = 0;
    int16_t columns = 1;                              // dash columns, at least 1
    std::vector<std::array<std::string, 2>> pairs;    // name, text after the first comma
    std::vector<int16_t> dashCounts;
    LibMath::Matrix dashes;                           // n by columns, from (1, 1)
    std::vector<float> totals;                        // sum of the dashes' absolute values
    std::vector<std::string> names;
};

class KeloEngine {
public:
    virtual ~KeloEngine() = default;

    // Layer flags: per layer 0..255 the three flags frozen, locked and not
    // printed as bits 1, 2 and 4 of a state. SetLayerOff does nothing unless
    // the array holds 0..255; GetLayerOff makes it 0..255.
    virtual void SetLayerOff(const std::vector<int16_t>& states) = 0;
    virtual void GetLayerOff(std::vector<int16_t>& states) = 0;
    // 1 when any of the layer's flags is set, else 0.
    virtual int16_t LayerOffVal(int16_t layer) = 0;

    // Keeps the tables for drawing and writes the options file of line styles.
    virtual void SetLineStylesData(const LineStylesData_t& data) = 0;
    // Recomputes the world-to-screen mapping.
    virtual void ResetScreen() = 0;
    // Reloads the instance's message texts in its current language.
    virtual void ReloadMessages(int32_t klIndex) = 0;
    // Runs an engine command (1 is Cancel).
    virtual void Command(int32_t command) = 0;
    // Fills the status record; returns -1.
    virtual int32_t GetKeloStatus(KeloStatus_t& status) = 0;
    // Address of the record written last: page (1 character), 2-byte offset.
    virtual std::string GetLastRecStr() = 0;
    // The drawing surface whose device primitives the painters call; error
    // 91 while the engine has none.
    virtual KeloSurface& Surface() { NoPart(); }
    // A new record walker for one job of this instance's engine (the
    // analysis walk, the memory redraw and extents); none by default.
    virtual std::shared_ptr<AnalyzeWalker> NewAnalyze() { return nullptr; }

    // ---- Shapes (what the shape recorder needs) ----------------------------
    // Vertex arrays hold their vertices at 1..n; index 0 carries none.
    // An engine without shapes keeps these defaults: nothing is encoded,
    // decoded or drawn.

    // The shape record of a filled outline, one byte per character; empty
    // when the outline cannot be encoded.
    virtual std::string EncodeShapeRecord(const KeloFill_t& /*fill*/, const std::vector<float>& /*x*/,
                                          const std::vector<float>& /*y*/, const std::vector<float>& /*z*/,
                                          int32_t /*shapeType*/)
    {
        return {};
    }
    // What a recorded shape (a shape record and its 25-byte trailer) holds.
    struct RecordedShape {
        KeloFill_t fill;
        std::vector<float> x, y, z;
        int16_t borderColour = 0;
        int32_t borderWidth = 0;
        int16_t borderStyle = 0;
        std::array<float, 4> reals{};
        int32_t shapeType = 0;
        bool selected = false;
    };
    // Decodes a recorded shape into out; returns its vertex count, 0 (out
    // unchanged) when the text is too short.
    virtual int32_t DecodeRecordedShape(std::string_view /*packed*/, RecordedShape& /*out*/) { return 0; }
    // The filled-polygon primitive: draws the shape, or files it with the
    // instance's shape recorder while shapes are layered by z-order.
    virtual bool mFillPolygon(const rt::OneBased<float>& /*x*/, const rt::OneBased<float>& /*y*/, int32_t /*nCount*/,
                              const KeloFill_t& /*fill*/, int32_t /*shapeType*/, int16_t /*borderColour*/,
                              int32_t /*borderWidth*/, int16_t /*borderStyle*/, bool /*selected*/, bool /*deleteFlag*/)
    {
        return false;
    }
};

// The drawing surface of an instance's engine; error 91 when the instance
// has no engine or its engine no surface.
inline KeloSurface& SurfaceOf(const KeloParts& parts)
{
    return NeedPart(parts.Engine).Surface();
}
