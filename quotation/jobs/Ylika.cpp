#include "quotation/jobs/Ylika.h"
#include "platform/win32/Win32.h"
#include "quotation/TavloraState.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/db/JobFiles.h"

namespace {
using forms::Kind;
const forms::ControlDef Controls[] = {
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .rect = {300, 300, 5400, 1200}},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 1, .rect = {300, 1600, 5400, 1200}},
};
} // namespace

Ylika::Ylika(QWidget* parent) : StandInForm("Υλικά που διατέθηκαν στο έργο", parent, Controls, 2900)
{
    Bind(G1, "G1");
}

void Ylika::Form_Load()
{
    LoadedMode = EditorMode;
    Db = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
    LockRetry::ShortenWaits(*Db);
    LayOutGrids();
}

void Ylika::LayOutGrids()
{
    for (int g : {0, 1}) G1[g]->SetRows(1);   // the header row
    G1[0]->SetCols(7);
    G1[0]->SetTextMatrix(0, 5, QStringLiteral("Τιμή"));
    G1[0]->SetTextMatrix(0, 6, QStringLiteral("% εκτ"));
    G1[1]->SetCols(9);
    G1[1]->SetTextMatrix(0, 7, QStringLiteral("Αξία"));
    G1[1]->SetTextMatrix(0, 8, QStringLiteral("Σύνολο"));
    const bool prices = LoggedUserRights.NaBlepeiTimes;
    for (int c : {5, 6}) G1[0]->SetColHidden(c, !prices);
    for (int c : {7, 8}) G1[1]->SetColHidden(c, !prices);
}

void Ylika::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (Db) Db->Close();
    Db.reset();
}
