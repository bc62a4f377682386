// The attributes of one item as the control's interface gives them (one
// record per handle of an attribute query), and the text record they carry.
#pragma once

#include "control/common/KeloFill_t.h"

#include <cstdint>
#include <string>

// A text item as the control's interface gives it.
struct KeloText_t {
    std::string Text_t;
    int16_t FontNumber_t = 0;
    int16_t fItalic_t = 0, fUnderline_t = 0, fStrikeOut_t = 0, fBold_t = 0;
    int32_t lCharSet_t = 0, lTextLines = 0, lTextChars = 0;
};

// Fields in the interface's order; 76 bytes in the type library's layout.
struct KeloAttributes_t {
    int32_t Type_a = 0;     // KeloItemType
    int16_t Color_a = 0, Width_a = 0, Style_a = 0, Layer_a = 0;
    KeloFill_t Fill_a;
    int32_t ShapeType_a = 0; // KeloShapeType
    KeloText_t Text_a;
    float Elevation3D_a = 0, Height3D_a = 0;
};
