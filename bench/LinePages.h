/*
 * One line is made through the store, its bytes are copied out of sxdarr and repeated into pages,
 * and a cAnalyze walker is then taken over those pages. The caller holds the pages between the two
 * steps, so one set can serve many timed walks.
 */
#pragma once
// Record pages holding n copies of one line record, as the store keeps
// them, for the walker's benchmarks.
#include "DrawingInstance.h"

#include "control/store/cModSxd.h"
#include "control/xml/cAnalyze.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

inline std::vector<std::vector<uint8_t>> LinePages(DrawingInstance& d, int lines)
{
    d.sxd->OpenSxdFiles();
    d.sxd->ResetSxdData();
    d.dim->Properties_On = false;
    d.sxd->Direct_SxdLine(1.5f, 2, 0, 3, 4.25f, 0, 1, 1, 0, 0, {""}, false);
    // The record's first two bytes hold its length, low byte first: 44 and 1 give 300.
    const size_t L = d.sxd->sxdarr[0] | (d.sxd->sxdarr[1] << 8);
    const std::vector<uint8_t> record(d.sxd->sxdarr.begin(), d.sxd->sxdarr.begin() + static_cast<std::ptrdiff_t>(L));
    const size_t perPage = (static_cast<size_t>(cModSxd::BufferBytes) - 10) / L;
    std::vector<std::vector<uint8_t>> pages;
    for (int made = 0; made < lines;) {
        // Zero filled, so that after the last whole record a reader meets a length of 0 and can
        // stop there.
        std::vector<uint8_t> page(static_cast<size_t>(cModSxd::BufferBytes), 0);
        for (size_t k = 0; k < perPage && made < lines; ++k, ++made)
            std::copy(record.begin(), record.end(), page.begin() + static_cast<std::ptrdiff_t>(k * L));
        pages.push_back(std::move(page));
    }
    return pages;
}

// The walker of the job after its walk over the pages.
inline std::unique_ptr<cAnalyze> WalkLinePages(DrawingInstance& d, std::vector<std::vector<uint8_t>>& pages,
                                               int32_t action)
{
    auto w = std::make_unique<cAnalyze>();
    w->m_Index = d.index;
    w->m_Action = action;
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    w->BeginAnalyze();
    for (std::vector<uint8_t>& page : pages)
        w->AnalyzeMemory(page, m);
    w->EndAnalyze();
    return w;
}
