/*
 * Prints the customer's authorisation as one page: the blank form as a picture, with values from
 * the job's own file placed over it at fixed positions. Form_Load does it all in one pass. It
 * opens the job, reads the installer's name and the declaration row, and only then starts the
 * document, so a job that cannot be read leaves none behind. The values are placed after the blank
 * form and settled before the document ends.
 */
#include "quotation/officialforms/Ektypvsh_ejoysiodothshs.h"
#include "platform/dao/Dao.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/db/JobFiles.h"
#include "quotation/officialforms/PR_AithshOTE.h"

namespace {

// The form's own connection closes on every way out of the layout.
struct AuthorisationConnectionCloser {
    // Refers to the caller's pointer, which is still empty when the closer is built and is filled
    // by the opening later.
    dao::DatabasePtr& db;
    ~AuthorisationConnectionCloser()
    {
        if (db) db->Close();
    }
};

} // namespace

Ektypvsh_ejoysiodothshs::Ektypvsh_ejoysiodothshs(NeoErgo* sheet, QWidget* parent)
    : OfficialFormWindow(false, parent), sheet_(sheet)
{
}

void Ektypvsh_ejoysiodothshs::Form_Load()
{
    Setup();
    dao::DatabasePtr db;
    AuthorisationConnectionCloser closer{db};
    dao::RecordsetPtr names, declaration;
    try {
        db = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
        // Set before the first query, so that both queries already run with the shortened waits.
        LockRetry::ShortenWaits(*db);
        // Surname, two blanks, first name; a Null part counts as empty.
        names = db->OpenRecordset(QStringLiteral("SELECT ifnull(epvnymo, '') || '  ' || ifnull(Onoma, '') as onom "
                                                 "FROM Stoixeia_xrhsth"),
                                  dao::dbOpenSnapshot);
        declaration = db->OpenRecordset(
            QStringLiteral("select Perioxh, Polh, Onoma_idiokthth, Eidos_akinhtoy, Odos, "
                           "Hmeromhnia_ejoysiodothshs_katanalvth, Hmeromhnia_dhlvshs_egkatastath, "
                           "Hmeromhnia_aithsevs_Ylikoy, Eidikothta, Ariumos, Kathgoria, Xr_ekdoshs, Xr_lhjh, KW "
                           "from Ypeyuhnh_dhlvsh"),
            dao::dbOpenSnapshot);
    } catch (const rt::Error& e) {
        // No document is laid out from a job that cannot be read.
        ErrorMessage::Show(e);
        return;
    }
    if (const long ink = PR_AithshOTE::InkOf(sheet_)) Tg->SetTextColor(ink);
    Tg->StartDoc();
    Tg->SetMarginBottom(100);
    Tg->SetFontBold(true);
    Tg->SetFontName(QStringLiteral("arial"));
    Tg->SetFontSize(10);
    DrawBlankForm(QStringLiteral("ejoysiodothsh.jpg"), "0.6cm", "0.9cm", "18.3cm", "26.5cm");

    // A Null field prints as empty (an empty name without installer's data);
    // only the area falls back to the registry.
    const QString name = names->IsEOF() ? QString() : (*names)[QStringLiteral("onom")].toText();
    // Without a declaration row the blank form prints alone; even the installer's name, which
    // comes from the other table, is left out.
    if (!declaration->IsEOF()) {
        auto field = [&](const char* column) { return (*declaration)[QString::fromLatin1(column)].toText(); };
        const rt::Variant area = (*declaration)[QStringLiteral("Perioxh")];
        const QString town = field("Polh");
        const QString twoBlanks = QStringLiteral("  ");
        Place(area.isNull() ? AreaSetting() : area.toText(), "2.8cm", "4.9cm");
        Place(town, "14.4cm", "4.4cm");
        Place(field("Onoma_idiokthth"), "2.1cm", "5.85cm");
        Place(field("Eidos_akinhtoy"), "1.5cm", "6.5cm");
        Place(town, "10.7cm", "6.5cm");
        Place(field("Odos"), "1.8cm", "7.55cm");
        Place(name, "14.5cm", "7.55cm");
        // The town and the date are joined before placing, so a missing date still prints the
        // town. The installation date further down is built the same way.
        Place(town + twoBlanks + field("Hmeromhnia_ejoysiodothshs_katanalvth"), "13cm", "11.3cm");
        Place(name, "2.1cm", "15.3cm");
        Place(field("Kathgoria"), "4.3cm", "15.9cm");
        Place(field("Eidikothta"), "10.8cm", "15.9cm");
        Place(field("Ariumos") + twoBlanks + field("Xr_ekdoshs"), "15.5cm", "15.9cm");
        Place(field("Xr_lhjh"), "5.7cm", "16.8cm");
        Place(town + twoBlanks + field("Hmeromhnia_dhlvshs_egkatastath"), "13cm", "20cm");
    }
    SettleValues();
    Tg->EndDoc();
    // Both record sets are closed here, ahead of the connection they came from, which the closer
    // shuts when the method returns.
    declaration->Close();
    names->Close();
}
