#include "quotation/jobs/Preferense.h"
#include "quotation/TavloraState.h"

namespace {
using forms::Kind;
const forms::ControlDef Controls[] = {
    {.kind = Kind::ListBox, .name = "List1", .rect = {300, 300, 5400, 3600}},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};
} // namespace

Preferense::Preferense(QWidget* parent) : StandInForm("Κατηγορίες τιμοκαταλόγου", parent, Controls, 4020)
{
    Bind(List1, "List1");
    Bind(Bal1, "Bal1");
}

void Preferense::Form_Load()
{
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
