#include "quotation/jobs/Preferense.h"
#include "quotation/TavloraState.h"
#include "quotation/clientbook/kentriko.h"

Preferense::Preferense(QWidget* parent) : StandInForm(QStringLiteral("Κατηγορίες τιμοκαταλόγου"), parent)
{
    List1 = new forms::ListBox(this);
    forms::MoveTwips(List1, 300, 300, 5400, 3600);
    forms::MoveTwips(Label1, 300, 4020, 5400, 600);
    forms::MoveTwips(CmdClose, 2100, 4800, 1800, 450);
    Bal1[0] = new forms::Balloon;
    Resize(6150, 6000);
}

Preferense::~Preferense() { delete Bal1[0]; }

void Preferense::Form_Load()
{
    StandInForm::Form_Load();
    kentriko::SetupBalloon(*Bal1[0], this);
    List1->Clear();
    if (!JobDb)
        return;
    auto rs = JobDb->OpenRecordset(QStringLiteral("select aa,perigrafh from kathgories order by aa"),
                                   dao::dbOpenSnapshot);
    for (int i = 0; !rs->IsEOF(); rs->MoveNext(), ++i) {
        List1->AddItem(rs->Fields(1).Value().toText());
        List1->SetItemData(i, rs->Fields(0).Value().toLong());
    }
    rs->Close();
}
