#include "quotation/documents/Monades.h"
#include "quotation/TavloraState.h"

namespace {
using forms::Kind;
const forms::ControlDef Controls[] = {
    {.kind = Kind::ListBox, .name = "List1", .rect = {300, 300, 5400, 2400}},
};
} // namespace

Monades::Monades(QWidget* parent) : StandInForm("Επεξερασία του πίνακα με τις μονάδες", parent, Controls, 2820)
{
    Bind(List1, "List1");
}

void Monades::Form_Load()
{
    List1->Clear();
    if (!JobDb)
        return;
    auto rs = JobDb->OpenRecordset(QStringLiteral("select perigrafh from monades order by perigrafh"),
                                   dao::dbOpenSnapshot);
    for (; !rs->IsEOF(); rs->MoveNext())
        List1->AddItem(rs->Fields(0).Value().toText());
}
