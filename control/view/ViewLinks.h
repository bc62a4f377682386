// The engine links of one control's view: the members of the record
// store's links (SxdLinks, SxdWriterLinks) and of the block cache's drawing
// calls (FastLinesDraw) that the view answers. The members whose painters
// are not built yet still answer nothing, as NullLinks does; each painter
// overrides its member here when it lands, never by a second route.
//
// Made after its instance and destroyed before it: it attaches itself to
// the instance when made and detaches when destroyed.
#pragma once

#include "control/store/NullLinks.h"

#include <cstdint>
#include <string>

class KeloInstance;

class ViewLinks : public NullLinks, public NullFastLinesDraw {
public:
    explicit ViewLinks(KeloInstance& instance);
    ~ViewLinks() override;
    ViewLinks(const ViewLinks&) = delete;
    ViewLinks& operator=(const ViewLinks&) = delete;

    // The drawing area from the extents.
    void SxdWindowSize() override;
    // World point to screen pixels through the view's mapping; a point that
    // does not fit a Long leaves that output unchanged.
    void SxdLngPoint(float x, float y, int32_t& px, int32_t& py) override;
    // One record walk with which 0 (cModSxd::ShowObjects).
    void ShowObjects() override;
    // The selection step of page nowi while it is in the store's buffer.
    void MakeSelectStr(int16_t selecton, int16_t clippos, int16_t selpos, int16_t nowi, int16_t seladd,
                       std::string& selectStr, std::string& work, int32_t& bncnrt) override;

private:
    KeloInstance& in_;
};
