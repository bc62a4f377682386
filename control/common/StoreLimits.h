#pragma once

// The largest coordinate the drawing's store keeps: its record writers
// refuse a value beyond it (or no number at all), since such a point could
// never be drawn, picked or read back sensibly. Whatever works out new
// coordinates before writing them (moves, transforms, imports) measures
// them against the same bound.
constexpr float LargestStoredCoordinate = 1e30f;
