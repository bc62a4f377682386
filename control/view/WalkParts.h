// Parts of a record that the page walk and the block walk decode alike.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/KeloParts.h"
#include "platform/runtime/Runtime.h"

#include <cstdint>
#include <string>
#include <vector>

class KeloInstance;

// The vertices of an extended polyline from the instance's \COORDINATES
// store (all x, then all y, then all z; element 0 holds no vertex) and the
// upper index. False, arrays untouched, when the key is missing or its data
// is not whole 12-byte vertices, at least two besides element 0.
bool ReadXplVertices(const KeloParts& parts, const std::string& key, std::vector<float>& x, std::vector<float>& y,
                     std::vector<float>& z, int32_t& ub);
// The bytes of a block file: from the \BLOCKS store (a block known only
// to the drawing is written back to its folder first, and its section part
// loaded for the handle after handle - 1), or read from disk and pushed into
// the store for the next insert. inStore is true when they came from (or
// went into) the store. False when neither has them.
bool ReadBlockFileBytes(KeloInstance& in, const std::string& path, int32_t handle, std::string& bytes,
                        bool& inStore);
// The pictures a shape's fill uses go to the \WMF and \BMP stores' exist check.
void RegisterFillPictures(KeloInstance& in, const KeloFill_t& fill);

// 1 when the user pressed Esc since the last look: a long walk, or the
// text renderer's characters, stop there. Esc comes from the control's keys
// (through the interpreter, when a store with links is given) or from the
// key's own state, the only way the window's key presses reach a walk.
int16_t SeeForCancel(cModSxd* sxd = nullptr);

// One step of a walk: an rt::Error it raises is counted and the walk goes on.
template <class Step> void ResumeWalkStep(int32_t& errors, Step&& step)
{
    try {
        step();
    } catch (const rt::Error&) {
        ++errors;
    }
}

// A polyline record (kinds 3 and 10) begins alike in both walks: a
// polyline of no segments yet; an extended polyline (10) reads its vertices
// first (readXpl), and False passes the record by.
template <class ReadXpl>
bool BeginPolylineRecord(int16_t kind, int16_t& isLine, int16_t& polyOn, int16_t& segCount, int16_t& isXpl,
                         ReadXpl&& readXpl)
{
    isLine = 2;
    polyOn = 1;
    segCount = 0;
    if (kind != 10)
        return true;
    isXpl = 1;
    return readXpl();
}
