#include "quotation/officialforms/Ektypvsh_dhlvshs.h"
#include "platform/runtime/Runtime.h"
#include "quotation/TavloraState.h"
#include "quotation/officialforms/Pr_dioruosh_ektypvshs.h"
#include <QMenuBar>

Ektypvsh_dhlvshs::Ektypvsh_dhlvshs(PR_Dhlvsh* declaration, QWidget* parent)
    : OfficialFormWindow(false, parent), declaration_(declaration)
{
    se = new forms::Menu(QStringLiteral("Ππήγαινε στη σελίδα . . "), MenuBar());
    se->setObjectName(QStringLiteral("se(10)"));
    MenuBar()->addMenu(se);
    for (int i = 10; i <= 100; i += 10) {
        auto* item = new forms::MenuItem(QString(), se);
        item->setObjectName(QStringLiteral("sel(%1)").arg(i));
        // The sketch pages show their entries once they are drawn.
        item->SetVisible(i <= 20);
        sel.Load(i, item);
    }
    sel.OnClick([this](int Index) { sel_Click(Index); });
}

Ektypvsh_dhlvshs::~Ektypvsh_dhlvshs() = default;

void Ektypvsh_dhlvshs::sel_Click(int Index)
{
    Tg->SetPreviewPage(int(rt::RoundHalfEven(Index / 10.0)));
}

void Ektypvsh_dhlvshs::Form_Load()
{
    Setup();
    Pr_dioruosh_ektypvshs dialog(this);
    forms::ShowModal(&dialog);
    Answer = ParamText;
    dialog.Unload();
}
