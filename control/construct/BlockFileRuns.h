// The runs of records a block file holds, read for whoever walks them (the
// block extents, the stroke-font builder's glyphs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace LibMath {
struct Settings;
}

// Reads the block file: its base point from the header's stored range (left
// as it was when the header has none), then each run of whole records,
// copied into a buffer of (good / 2 + 4) words with `good` bytes of records.
// A run longer than the file or a damaged record ends the walk; the runs
// before it stand. False when the file is missing, empty or has no header.
// headerGroups, when given, tells whether the header held its two groups.
bool WalkBlockFileRuns(const LibMath::Settings& set, const std::string& fileName, float& basex, float& basey,
                       float& basez, const std::function<void(std::vector<uint8_t>& records, size_t good)>& run,
                       bool* headerGroups = nullptr);
