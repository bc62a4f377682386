// The pick step of the record walk: the clip-handles job, select all, the
// pick of the selection commands and of the commands that want one record,
// with the object snap that follows a pick (the intersection search among
// the candidates of the walk, the user snap, the ellipse snaps).
//
// It takes every segment that reaches it while the walk collects clip
// handles or has a pick or a select all pending (mselect not 0); such a
// segment never reaches the ordinary drawing. The outcome stands as marks
// in the records (turned into the selection at the end of each page), in
// the engine's pick fields and in the clip lists.
#pragma once

#include "control/common/LibMath.h"
#include "control/view/SxdWalk.h"

#include <cstdint>
#include <string>
#include <vector>

class PickJob : public WalkReceiver {
public:
    // The start-of-walk box becomes the user snap's box (endpointon 9).
    explicit PickJob(SxdWalk& w);

    WalkExit Record(SxdWalk& w) override;
    WalkExit Segment(SxdWalk& w) override;
    void WalkEnd(SxdWalk& w) override;

    // ---- Values of one walk -----------------------------------------------------------
    int16_t PickHits = 0;  // records a point or window pick took (selecton not 1)
    int32_t ClipCount = 0; // entries of the clip lists
    // ---- Per record ---------------------------------------------------------------------
    int16_t RecordHit = 0, MarkCleared = 0, SecondPass = 0, FirstOfRecord = 1;
    // ---- Intersection candidates 1..IntersecMax -------------------------------------------
    static constexpr int16_t IntersecMax = 10;
    int16_t CandCount = 0, SelCand = 0;
    std::vector<float> CandX1, CandY1, CandX2, CandY2;
    std::vector<std::string> CandOutline; // an ellipse's outline, 8-byte vertices
    float OutlineCount = 0;

private:
    WalkExit ClipJob(SxdWalk& w);
    WalkExit SelectAll(SxdWalk& w);
    WalkExit Pick(SxdWalk& w);
    WalkExit Outcome(SxdWalk& w);
    WalkExit Intersection(SxdWalk& w);
    void OneRecordSnap(SxdWalk& w);
    // The block-like record tested against the box (TestColour -1): -2 in
    // TestColour and mselect 0 on a hit.
    void BlockLikeTest(SxdWalk& w);
    void Append(SxdWalk& w, int32_t z);
    void Mark(SxdWalk& w, int16_t offset, int16_t value);
    // The ellipse of the record in hand: centre, radii and block transform.
    void EllipseOf(SxdWalk& w, float& cx, float& cy, float& rx, float& ry, int16_t& trans, LibMath::Matrix& m);
};
