// The object of the scroll-bar component that each control instance
// creates (Scroll1) through the object factory. For now a stand-in that
// shows no bars: it keeps the bar style, the window it is attached to and
// the values written, so that each reads back what was written.
#pragma once

#include "platform/com/Com.h"

#include <cstdint>

class KeloScrollBars : public com::Object {
public:
    static constexpr const char* kProgId = "KeloScrollBars.ScrollBars";
    static constexpr const char* kClsid = "{F2446A08-B8F5-4D3D-BA76-B9FD9844A1C9}";

    // 0 none, 1 horizontal, 2 vertical, 3 both.
    void SetBars(int16_t style) { Bars = style; }
    void AttachTo(int32_t hwnd) { Window = hwnd; }
    int16_t Bars = 0;
    int32_t Window = 0;
    int32_t VMax = 0, VMin = 0, VPage = 0, VLargeChange = 0, VSmallChange = 0, VValue = 0;
    int32_t HMax = 0, HMin = 0, HPage = 0, HLargeChange = 0, HSmallChange = 0, HValue = 0;

    // No member is reached by dispatch identifier.
    com::HResult Invoke(int32_t /*dispId*/, std::vector<rt::Variant>& /*args*/, rt::Variant& /*result*/) override
    {
        return {com::kMemberNotFound, "Member not found"};
    }
};
