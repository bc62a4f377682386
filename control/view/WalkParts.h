// Parts of a record that the page walk and the block walk decode alike.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/KeloParts.h"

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
// The pictures a shape's fill uses go to the \WMF and \BMP stores' exist check.
void RegisterFillPictures(KeloInstance& in, const KeloFill_t& fill);
