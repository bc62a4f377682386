// The engine's input box as the record store and the layers above it see
// it: a list of prompt items, each with an edit field, and an " OK " /
// " Esc " button row. The box needs windows and the drawing API layer's
// busy mark, which only the command interpreter may use, so the
// interpreter implements this interface and attaches its box to the
// instance (cModSxd1::AttachInputBox); cModSxd1::InputSxdBox is the one
// route to it. Tests attach a scripted box.
#pragma once

#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <string>

class SxdInputBox {
public:
    virtual ~SxdInputBox() = default;
    // bded: the prompt items on entry, the edited values on return; ans 1
    // on entry asks for the button row, on return 1 accepted, 0 not;
    // viewcl is not used; lTextWidth the smallest field width in pixels
    // (0 on entry becomes 100, written back).
    virtual void InputSxdBox(rt::OneBased<std::string>& bded, int16_t& ans, int16_t viewcl,
                             int32_t& lTextWidth) = 0;
};
