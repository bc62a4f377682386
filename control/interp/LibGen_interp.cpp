// The control's own answers to the foundation's user-interface hooks: the
// yes/no question and a message as message boxes, and the system beep. The interpreter
// installs them when the first one is made; a host may set its own after.
#include "control/interp/LibGen_interp.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloParts.h"
#include "control/common/LibGen.h"
#include "control/common/prgGlobals.h"
#include "platform/forms/Forms.h"

#include <QApplication>

#include <mutex>

void SetInterpreterQuestions()
{
    LibGen::SetAskYesNoHandler([](const std::string& message, const std::string& title) {
        // The engine of the current control is busy while the question is open.
        const KeloParts* parts = prgGlobals::CurrentParts();
        cKeloNav* nav = parts ? parts->KeloNav : nullptr;
        if (nav)
            nav->fFormOn = true;
        const int answer = forms::MsgBox(QString::fromStdString(message),
                                         forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                                         QString::fromStdString(title));
        if (nav)
            nav->fFormOn = false;
        return answer == forms::vbYes;
    });
    LibGen::SetBeepHandler([] { QApplication::beep(); });
    // An information or other message box, the engine busy while it is open.
    LibGen::SetMessageHandler([](const std::string& message, const std::string& title, int32_t style) {
        const KeloParts* parts = prgGlobals::CurrentParts();
        cKeloNav* nav = parts ? parts->KeloNav : nullptr;
        if (nav)
            nav->fFormOn = true;
        forms::MsgBox(QString::fromStdString(message), style, QString::fromStdString(title));
        if (nav)
            nav->fFormOn = false;
    });
}

void InstallInterpreterQuestions()
{
    static std::once_flag once;
    std::call_once(once, SetInterpreterQuestions);
}
