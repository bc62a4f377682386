#pragma once

#include <cmath>
#include <initializer_list>

// The largest coordinate the drawing's store keeps: its record writers
// refuse a value beyond it (or no number at all), since such a point could
// never be drawn, picked or read back sensibly. Whatever works out new
// coordinates before writing them (moves, transforms, imports) measures
// them against the same bound.
constexpr float LargestStoredCoordinate = 1e30f;

// True for a value the store keeps: a number no further from zero than the
// bound (NaN compares false, so it is refused with the infinities).
inline bool CoordinateStorable(double v)
{
    return std::fabs(v) <= LargestStoredCoordinate;
}

inline bool CoordinatesStorable(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!CoordinateStorable(v))
            return false;
    return true;
}
