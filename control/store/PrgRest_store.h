// Extents, boxes and clipping of the record store's engine module.
#pragma once

#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PrgRest {

void UpdateMinMax(float value, float& max, float& min);
void UpdateMinMaxL(int32_t value, int32_t& max, int32_t& min);
void UpdateMinMaxLong(int32_t x, int32_t y, int32_t& maxX, int32_t& minX, int32_t& maxY, int32_t& minY);
void UpdateBoundsBySegment(float& minX, float& maxX, float& minY, float& maxY, float& minZ, float& maxZ, float x1,
                           float y1, float z1, float x2, float y2, float z2);
// Arrays from index 1; 0 (nothing changed) when x holds no point.
int16_t GetArraysExtents(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                         float& minX, float& minY, float& minZ, float& maxX, float& maxY, float& maxZ);
// a, c, e := -v; b, d, f := v.
void ResetExtents(float& a, float& b, float& c, float& d, float& e, float& f, float v);
void KeepBoxInLimits(float& x1, float& y1, float& x2, float& y2, float lx1, float lx2, float ly1, float ly2);
void FourValuesSet(int16_t a, int16_t b, int16_t c, int16_t d, int16_t& flag);
// 1: a part lies inside (the ends now bound it); 2: nothing inside.
void ClipLine(float minX, float minY, float maxX, float maxY, float& x1, float& y1, float& x2, float& y2,
              int16_t& result);

// Reads rows x cols singles (second index fastest) from the string; a
// matrix within 0.0001 of the identity becomes the exact identity with
// flag 0.
void StringToMatrix(LibMath::Matrix& m, const std::string& text, int16_t& flag, const LibMath::Settings& s);
// Stores the mouse type and reinstalls the mouse services.
void SetMouseType(float mouseType, int32_t klIndex);
// Trailing blanks removed, upper case; the text variable too.
std::string TrimCommandText(std::string& text, int32_t klIndex);

} // namespace PrgRest
