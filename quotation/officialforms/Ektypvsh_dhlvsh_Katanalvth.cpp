#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "platform/runtime/Runtime.h"
#include "quotation/TavloraState.h"
#include "quotation/officialforms/PR_AithshOTE.h"

Ektypvsh_dhlvsh_Katanalvth::Ektypvsh_dhlvsh_Katanalvth(NeoErgo* sheet, QWidget* parent)
    : StandInForm("Υπεύθυνη δήλωση καταναλωτή", parent), sheet_(sheet)
{
}

void Ektypvsh_dhlvsh_Katanalvth::Form_Load()
{
    if (!JobDb) throw rt::Error(91);
    auto hasRow = [](const QString& table) {
        dao::RecordsetPtr rs = JobDb->OpenRecordset(QStringLiteral("select * from ") + table, dao::dbOpenSnapshot);
        const bool found = !rs->IsEOF();
        rs->Close();
        return found;
    };
    HasDeclaration = hasRow(QStringLiteral("Ypeyuhnh_dhlvsh"));
    HasApplication = hasRow(QStringLiteral("typosB"));
    textColour_ = PR_AithshOTE::InkOf(sheet_);
}
