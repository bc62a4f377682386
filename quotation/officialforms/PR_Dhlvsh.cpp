#include "quotation/officialforms/PR_Dhlvsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/TavloraState.h"
#include "quotation/jobs/NeoErgo.h"

namespace {
using forms::Kind;
const forms::ControlDef Controls[] = {
    {.kind = Kind::Label, .name = "Label2", .index = 4, .rect = {300, 300, 2000, 330}, .caption = "Καταναλωτής"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 4, .rect = {2400, 300, 3300, 330}, .maxLength = 50},
    {.kind = Kind::Label, .name = "Label2", .index = 5, .rect = {300, 750, 2000, 330}, .caption = "Ιδιοκτήτης"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 5, .rect = {2400, 750, 3300, 330}, .maxLength = 50},
};
} // namespace

PR_Dhlvsh::PR_Dhlvsh(NeoErgo* sheet, QWidget* parent)
    : StandInForm("Υπεύθυνη δήλωση Αδειούχου εγκαταστάτη", parent, Controls, 1300), sheet_(sheet)
{
    Bind(Text1, "Text1");
}

void PR_Dhlvsh::Form_Load()
{
    for (auto& [i, box] : Text1) box->SetText(QString());
    const QString employer = sheet_ ? sheet_->Text1[1]->Text() : QString();
    Text1[4]->SetText(employer);
    Text1[5]->SetText(employer);
    if (!JobDb) throw rt::Error(91);
    Declaration = JobDb->OpenRecordset(QStringLiteral("Ypeyuhnh_dhlvsh"), dao::dbOpenDynaset);
}

void PR_Dhlvsh::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (Declaration) Declaration->Close();
    Declaration.reset();
}
