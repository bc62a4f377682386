#include "quotation/officialforms/Ektypvsh_ejoysiodothshs.h"
#include "platform/win32/Win32.h"
#include "quotation/TavloraState.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/db/JobFiles.h"
#include "quotation/officialforms/PR_AithshOTE.h"

Ektypvsh_ejoysiodothshs::Ektypvsh_ejoysiodothshs(NeoErgo* sheet, QWidget* parent)
    : StandInForm("Εξουσιοδότηση Καταναλωτή Δήλωση εγκαταστάτη", parent), sheet_(sheet)
{
}

void Ektypvsh_ejoysiodothshs::Form_Load()
{
    Db = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
    LockRetry::ShortenWaits(*Db);
    textColour_ = PR_AithshOTE::InkOf(sheet_);
}

void Ektypvsh_ejoysiodothshs::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (Db) Db->Close();
    Db.reset();
}
