/*
 * Packs (x, y) pairs into the byte strings that the vertex routines take as a selection, and
 * splits a segment string back into reals, so that tests can state input and compare results as
 * numbers. The mbf choice goes to LibMath in both directions; the vector overload fixes it to
 * false.
 */
#pragma once

#include "control/common/LibMath.h"
#include "control/common/VertexFiles.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A vertex selection of 8-byte records from (x, y) pairs.
inline std::string Selection(std::initializer_list<std::pair<float, float>> points, bool mbf = false)
{
    const LibMath::Settings s{1033, mbf};
    std::string out;
    for (const auto& p : points)
        out += LibMath::PackSingles2(s, p.first, p.second);
    return out;
}

inline std::string Selection(const std::vector<std::pair<float, float>>& points)
{
    const LibMath::Settings s{1033, false};
    std::string out;
    for (const auto& p : points)
        out += LibMath::PackSingles2(s, p.first, p.second);
    return out;
}

// The segments of a segment string, six reals each.
inline std::vector<VertexFiles::Segment> Segments(const std::string& bytes, bool mbf = false)
{
    const LibMath::Settings s{1033, mbf};
    std::vector<VertexFiles::Segment> out;
    // A tail shorter than 24 bytes is dropped: 50 bytes give 2 segments.
    for (size_t p = 0; p + 24 <= bytes.size(); p += 24) {
        float v[6];
        for (size_t k = 0; k < 6; ++k)
            v[k] = LibMath::Bin4ToSingle(s, std::string_view(bytes).substr(p + 4 * k, 4));
        out.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    return out;
}
