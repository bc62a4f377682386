#pragma once
// The view's links of the text tests: the box test of the command support
// answered as it will be (1 when the boxes overlap), on an 800 x 600 surface.

#include "control/view/ViewLinks.h"

struct TextTestLinks : ViewLinks {
    using ViewLinks::ViewLinks;
    int16_t SxdSelectBox(float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2,
                         float by2) override
    {
        return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2 ? 1 : 0;
    }
    int32_t ScaleWidth() override { return 800; }
    int32_t ScaleHeight() override { return 600; }
};
