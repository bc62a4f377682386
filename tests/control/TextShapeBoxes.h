#pragma once
// The boxes of a text shape that the exports' tests write: the corners (slot
// 0 unused) of a text at (10, 10) of height 3, and the baseline corner its
// text must stand on in a format that places a text by its baseline.
#include <vector>

struct TextShapeBox {
    const char* what;
    std::vector<float> x, y;
    float baseX, baseY;
};

inline std::vector<TextShapeBox> TextShapeBoxes()
{
    return {
        // The box from y 13 down to 10.
        {"upright", {0, 10, 10, 15, 15}, {0, 13, 10, 10, 13}, 10, 10},
        // Turned by 90 degrees about (10, 10): the baseline corner stays.
        {"turned", {0, 7, 10, 10, 7}, {0, 10, 10, 15, 15}, 10, 10},
        // Mirrored upside down: the text hangs from the second corner and
        // stands on the first.
        {"mirrored", {0, 10, 10, 15, 15}, {0, 7, 10, 10, 7}, 10, 7},
    };
}
