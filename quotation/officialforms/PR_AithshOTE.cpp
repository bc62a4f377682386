#include "quotation/officialforms/PR_AithshOTE.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/documents/LexorExchange.h"
#include "quotation/jobs/NeoErgo.h"
#include <QFileInfo>

PR_AithshOTE::PR_AithshOTE(QWidget* parent, NeoErgo* sheet) : OfficialFormWindow(true, parent), sheet_(sheet) {}

long PR_AithshOTE::InkOf(const NeoErgo* sheet)
{
    return sheet && sheet->Check2->Value() != 0 ? 0xFF0000 : 0;
}

void PR_AithshOTE::Form_Load()
{
    Setup();
    // The selector is compared exactly: 10.5 is no entry and draws nothing.
    const float selector = ReportSelector;
    if (selector == 10) DrawBlankInstallerDeclaration();
    else if (selector == 20) DrawMillimetrePaper();
    else if (selector == 60) DrawBlankAuthorisation();
    else if (selector == 70) DrawBlankConsumerDeclaration();
    else if (selector == 100) EditContract();
    else if (selector == 110 || selector == 120 || selector == 130 || selector == 140 || selector == 160)
        DrawDisabledEntry(int(selector));
    else if (selector == 1 || selector == 3)
        // The filled solemn declaration and telephone application take the
        // sheet's ink; their layouts come later, an empty preview till then.
        Tg->SetTextColor(InkOf(sheet_));
}

void PR_AithshOTE::Form_Activate()
{
    OfficialFormWindow::Form_Activate();
    if (ReportSelector == 100) Hide();
}

void PR_AithshOTE::DrawBlankInstallerDeclaration()
{
    Tg->SetMarginLeft("1.5cm");
    Tg->SetMarginRight("1.5cm");
    Tg->SetMarginTop("1cm");
    Tg->SetMarginBottom("0cm");
    Tg->StartDoc();
    forms::DoEvents();
    DrawBlankForm(QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"), "1.5cm", "1.4cm", "19cm", "27.2cm");
    Tg->NewPage();
    DrawBlankForm(QStringLiteral("Ypeyuhnh_dhlvsh_2.jpg"), "0.8cm", ".9cm", "18.5cm", "27.2cm");
    Tg->EndDoc();
}

void PR_AithshOTE::DrawMillimetrePaper()
{
    PageReset();
    Tg->SetMarginLeft("1.5cm");
    Tg->SetMarginRight("1.5cm");
    Tg->SetMarginTop("1cm");
    Tg->SetMarginBottom("0cm");
    Tg->StartDoc();
    // The sheet covers the whole paper, 0.3 cm left of and 0.5 cm above its
    // corner: it may reach past the printable area.
    Tg->SetPhysicalPage(true);
    if (LoadBlankForm(QStringLiteral("milimetre16.bmp")))
        Tg->DrawPicture(Picture1->Picture(), "-0.3cm", "-0.5cm", 11904, 16836, 10, false);
    Tg->EndDoc();
}

void PR_AithshOTE::DrawBlankAuthorisation()
{
    Tg->StartDoc();
    Tg->SetMarginBottom(100);
    Tg->SetFontName(QStringLiteral("arial"));
    Tg->SetFontSize(10);
    Tg->SetFontBold(true);
    DrawBlankForm(QStringLiteral("ejoysiodothsh.jpg"), "0.6cm", "0.9cm", "18.3cm", "26.5cm");
    Place(AreaSetting(), "2.8cm", "4.9cm");
    Tg->EndDoc();
}

void PR_AithshOTE::DrawBlankConsumerDeclaration()
{
    PageReset();
    Tg->StartDoc();
    DrawBlankForm(QStringLiteral("dhlvsh_katanalvth.jpg"), "2cm", "1cm", "17.2cm", "27cm");
    Place(AreaSetting(), "3.5cm", "1.7cm");
    Place(OfficeSetting(), "4.5cm", "2.4cm");
    Tg->EndDoc();
}

void PR_AithshOTE::EditContract()
{
    // Both failures are told: a missing contract starts no editor, and an
    // editor that does not start is not taken for one that ran.
    const QString contract = win32::FindNoCase(win32::AppPath(), QStringLiteral("symfvnitiko.rtf"));
    if (!QFileInfo(contract).isFile()) {
        forms::MsgBox(QStringLiteral("Δεν βρέθηκε το αρχείο του συμφωνητικού"), forms::vbExclamation,
                      QStringLiteral("Προσοχή"));
        return;
    }
    const QString editor = LexorExchange::EditorProgram();
    if (editor.isEmpty() || win32::RunAndWait(editor, {contract}) < 0)
        ErrorMessage::Show(rt::Error(53, QStringLiteral("File not found: %1")
                                             .arg(editor.isEmpty() ? QStringLiteral("lexor") : editor)));
}

void PR_AithshOTE::DrawDisabledEntry(int selector)
{
    Tg->SetMarginLeft("0.5cm");
    Tg->SetMarginRight("0cm");
    Tg->SetMarginTop("0cm");
    Tg->SetMarginBottom("0cm");
    Tg->StartDoc();
    forms::DoEvents();
    switch (selector) {
    case 110: DrawBlankForm(QStringLiteral("dhlosh2011.jpg"), "1.6cm", "1.2cm", "19cm", "27cm"); break;
    case 120: DrawBlankForm(QStringLiteral("protokollo2011.jpg"), "1.6cm", "0.6cm", "18.8cm", "28cm"); break;
    case 130: DrawBlankForm(QStringLiteral("Protokollo_σελιδα1.jpg"), "1.6cm", "0.6cm", "18.8cm", "28cm"); break;
    case 140: DrawBlankForm(QStringLiteral("ekueshParadoshsselida1.jpg"), "1.6cm", "0.6cm", "18.8cm", "28cm"); break;
    default: DrawBlankForm(QStringLiteral("ekueshParadoshsselida3.jpg"), "1.6cm", "0.6cm", "18.8cm", "28cm"); break;
    }
    Tg->EndDoc();
}
