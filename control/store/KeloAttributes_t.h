// The attribute record of one drawing item as the control's members give it:
// item type, pen, fill, shape type, text and the two 3D values.
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/store/cModSxd2.h"

#include <cstdint>

struct KeloAttributes_t {
    int32_t Type_a = 0; // KeloItemType
    int16_t Color_a = 0;
    int16_t Width_a = 0;
    int16_t Style_a = 0;
    int16_t Layer_a = 0;
    KeloFill_t Fill_a;
    int32_t ShapeType_a = 0; // KeloShapeType
    KeloText_t Text_a;
    float Elevation3D_a = 0;
    float Height3D_a = 0;
};
