// Item routines behind the drawing API (stretch, redraw, selection tests,
// handles under the pick cursor or in an area, the two-point selection box,
// handle lists) and the undo queries of the API. klIndex is the instance.
// Each traversal job is framed by cKeloDim::fExitAction and its job flags
// are reset afterwards.
#pragma once

#include "control/store/prgSxd4_store.h"

#include <cstdint>
#include <vector>

namespace prgSxd4 {

// Handle lists hold their handles at 1..n (index 0 unused).
bool NearStretchItems(const std::vector<int32_t>& handles, const KeloStretch_t& box, int32_t klIndex);
int16_t NearIsSelectedItem(int32_t handle, int32_t klIndex);
int16_t NearRedrawItems(const std::vector<int32_t>& handles, int16_t colour, int32_t itemType, int32_t klIndex);
void RedrawAllHandles(int32_t klIndex);
// The count, or -1 when the mouse is not over the control.
int32_t NearGetHandlesUnderSelectCursor(std::vector<int32_t>& handles, int16_t zSort, int32_t klIndex);
int16_t NearGetBoundsSelectBox(float& x1, float& y1, float& x2, float& y2, int32_t klIndex);
// The count, or -1 (no traversal, handles untouched) when x1 = x2 or y1 = y2.
int32_t NearGetHandlesUnderArea(std::vector<int32_t>& handles, float x1, float y1, float x2, float y2, int16_t zSort,
                                int32_t klIndex);
void SelectBoxAroundPoint(int32_t mouseX, int16_t halfSize, int32_t unused, int32_t mouseY, int32_t viewMinX,
                          int32_t viewMinY, int32_t viewMaxX, int32_t viewMaxY, float& x1, float& y1, float& x2,
                          float& y2, int32_t klIndex);
void SortHandlesByZOrder(std::vector<int32_t>& handles, const std::vector<int32_t>& zOrders);
int32_t CountItemsOfType(int32_t itemType, int32_t klIndex);
// -1 when value is among elements 1..count (count 0: the whole array).
int16_t FindLongInArray(int32_t value, const std::vector<int32_t>& array, int32_t& position, int32_t& count);
void DrawVertexMarker(float x1, float y1, float x2, float y2, int16_t colour, int16_t direction, int32_t klIndex);

// ---- Undo queries (KeloUndo values) ---------------------------------------------------------
int16_t MapUndoKind(int16_t kind);
// The number of the newest entry (0 when the ring is empty).
int32_t NearCurrentUndo(int16_t& undoType, int32_t klIndex);
int32_t NearCurrentRedo(int16_t& redoType, int32_t klIndex);

} // namespace prgSxd4
