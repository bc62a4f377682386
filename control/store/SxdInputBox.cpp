// cModSxd1::InputSxdBox: the route of every parameter dialog to the input
// box attached to the instance.
#include "control/store/SxdInputBox.h"

#include "control/common/cKeloProp.h"
#include "control/store/cModSxd1.h"

void cModSxd1::InputSxdBox(rt::OneBased<std::string>& bded, int16_t& ans, int16_t viewcl, int32_t& lTextWidth)
{
    // With dialogs switched off, and where no box could be shown, every
    // dialog is answered "not accepted" with its items as they were.
    if (NeedPart(parts_.KeloProp).DialogEnabled() == 0 || !inputBox_) {
        ans = 0;
        return;
    }
    inputBox_->InputSxdBox(bded, ans, viewcl, lTextWidth);
}
