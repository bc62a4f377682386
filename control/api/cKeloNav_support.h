// What the item members of the drawing API share: the command numbers they
// send, the item types, the bounds of handle lists and the look-up of an
// instance's sibling objects.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/cAutoOSnap.h"
#include "control/common/LibMath.h"

#include "platform/runtime/OneBased.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

class cKeloNav;

namespace kelonav {

// The interpreter takes an action its last step queued (a command's own next
// action, as after a point given just before) ahead of a pending command: a
// member that needs its command done before it answers, or before it takes
// its request away again, runs those steps here until the command is taken.
void RunPendingCommand(cKeloNav& nav, int32_t command);

// Command numbers (KeloCommand).
enum : int32_t {
    None_c = 0,
    Cancel_c = 1,
    Rotate_c = 13,
    Mirror_c = 14,
    Scale_c = 15,
    Move_c = 16,
    Unselect_c = 22,
    Erase_c = 23,
    Copy_c = 33,
    Block_c = 40,
    AutoLimits_c = 50,
    Dxf_In_c = 68,
    Select_All_c = 85,
    Change_Text_c = 91,
    Change_Layer_c = 95,
    Change_Color_c = 96,
    Change_Width_c = 97,
    Change_Ltype_c = 98,
    Change_Ptype_c = 99,
    Change_z_c = 100,
    Change_h_c = 101,
    Insert_Klo_c = 117,
    Change_Font_c = 119,
    Refresh_m = 202,
    Transform_m = 203,
    Dwg_In_c = 214,
};

// Item types (KeloItemType; Point_i, Line_i and Ellipse_i are the
// object snap's).
enum : int32_t {
    Polyline_i = 3,
    Block_i = 4,
    Text_i = 6,
    Shape_i = 7,
};

// The most handles one call takes.
constexpr int32_t kMaxHandles = 10000;

// The upper bound of a padded list from the store (an empty list: 0).
template <class T> int32_t UpperBound(const std::vector<T>& v)
{
    return v.empty() ? 0 : static_cast<int32_t>(v.size()) - 1;
}

// Element i of a list, 0 past its end.
inline float ValueAt(const std::vector<float>& v, int32_t i)
{
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0.0f;
}

// To the nearest whole number, halves to even.
inline int32_t RoundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// A shape of n vertices can be made: 2 to 3,850, or up to 3,850 for a
// point shape.
constexpr int32_t kMaxShapeVertices = 3850;
inline bool ShapeCountFits(int32_t n, int32_t ShapeType)
{
    return (n >= 2 && n <= kMaxShapeVertices) || (ShapeType == Point_s && n <= kMaxShapeVertices);
}

// Metafile (WMF_f, ImageWMF_f) and bitmap (BMP_f, ImageBMP_f) fills.
inline bool IsPictureFill(uint8_t type)
{
    return type == WMF_f || type == ImageWMF_f || type == BMP_f || type == ImageBMP_f;
}

// The file a picture fill names (after the 24 bytes of extents for the
// image kinds, which go to extents); False when they cannot be split off.
bool PictureFile(const KeloFill_t& fill, std::string& file, float extents[6], int32_t k);


} // namespace kelonav
