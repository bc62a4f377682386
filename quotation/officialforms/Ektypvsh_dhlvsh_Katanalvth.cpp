#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "platform/dao/Dao.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/officialforms/PR_AithshOTE.h"

Ektypvsh_dhlvsh_Katanalvth::Ektypvsh_dhlvsh_Katanalvth(NeoErgo* sheet, QWidget* parent)
    : OfficialFormWindow(false, parent), sheet_(sheet)
{
}

void Ektypvsh_dhlvsh_Katanalvth::Form_Load()
{
    Setup();
    if (!JobDb) throw rt::Error(91);
    dao::RecordsetPtr declaration = JobDb->OpenRecordset(
        QStringLiteral("select Onoma_idiokthth ,perioxh,praktoreio,polh ,odos from Ypeyuhnh_dhlvsh"), dao::dbOpenSnapshot);
    dao::RecordsetPtr application =
        JobDb->OpenRecordset(QStringLiteral("Select MaxCurrent,hmeromhniaDhlvshs from typosb"), dao::dbOpenSnapshot);
    Tg->StartDoc();
    if (const long ink = PR_AithshOTE::InkOf(sheet_)) Tg->SetTextColor(ink);
    Tg->SetFontBold(true);
    DrawBlankForm(QStringLiteral("dhlvsh_katanalvth.jpg"), "2cm", "1cm", "17.2cm", "27cm");

    // A value that cannot be read is left out and the rest goes on: without
    // a declaration row only the maximum current prints; a Null field
    // leaves its row out, except the area and office, which fall back to
    // the registry, and the place and date, where it counts as empty.
    if (!declaration->IsEOF()) {
        const rt::Variant area = (*declaration)[QStringLiteral("Perioxh")];
        const rt::Variant office = (*declaration)[QStringLiteral("Praktoreio")];
        Place(area.isNull() ? AreaSetting() : area.toText(), "3.5cm", "1.7cm");
        Place(office.isNull() ? OfficeSetting() : office.toText(), "4.5cm", "2.4cm");
        Place((*declaration)[QStringLiteral("Onoma_idiokthth")].toText(), "3cm", "6.4cm");
        Place((*declaration)[QStringLiteral("Polh")].toText(), "2.3cm", "9.3cm");
        Place((*declaration)[QStringLiteral("Odos")].toText(), "8cm", "9.3cm");
    }
    if (!application->IsEOF()) {
        Place((*application)[QStringLiteral("MaxCurrent")].toText(), "4.7cm", "10.2cm");
        if (!declaration->IsEOF()) {
            // A date the file holds as no date (a damaged or foreign file)
            // leaves this line out; the rest of the page still prints.
            try {
                const rt::Variant date = (*application)[QStringLiteral("hmeromhniaDhlvshs")];
                const QString shortDate =
                    date.isNull() ? QString() : rt::Format(date.toDate(), QStringLiteral("Short Date"));
                Place((*declaration)[QStringLiteral("Polh")].toText() + QLatin1Char(' ') + shortDate, "11cm",
                      "17.2cm");
            } catch (const rt::Error&) {
            }
        }
    }
    application->Close();
    declaration->Close();
    SettleValues();
    Tg->EndDoc();
}
