// The contract and the template merge of the documents' window.
#include "quotation/documents/Ektypvsh.h"
#include "quotation/documents/TemplateMerge.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/jobs/Er_ektypvsh.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

void Ektypvsh::PrintContract()
{
    // The template is looked for without regard to case, as the program
    // folder came from a file system that ignored it.
    const QString path = win32::FindNoCase(win32::AppPath(), QStringLiteral("symfvnitiko.txt"));
    if (!kentriko::FileExists(path)) {
        kentriko::ShowBalloon(this, Frame1[0], nullptr, *bal1[0], 1000, 1000,
                              QStringLiteral("Δεν βρέθηκε το αρχείο του συμφωνητικού"));
        return;
    }
    Tg->SetFontName(QStringLiteral("courier new greek"));
    Tg->SetFontSize(12);
    RowText = TemplateMerge::ReadTemplate(path);
    const auto term = [this](const char* name) {
        if (!JobDataRs || JobDataRs->IsEOF()) return TemplateMerge::TermText(rt::Variant());
        return TemplateMerge::TermText((*JobDataRs)[QString::fromLatin1(name)]);
    };
    Oros3Text = term("oros3");
    Oros4Text = term("oros4");
    MergeText();

    Tg->RichText(RowText);
    Tg->Paragraph(QString());
    Tg->NewPage();

    Tg->SetFontBold(true);
    Tg->SetFontSize(14);
    Tg->SetTextAlign(4);
    switch (EditorMode) {
    case 0: Tg->Text(QStringLiteral("Παράρτημα συμφωνητικού ΤΑΒΛΟΡΑ ΕΡΓΑΣΙΩΝ")); break;
    case 1: Tg->Text(QStringLiteral("Παράρτημα συμφωνητικού ΕΠΙΜΕΤΡΗΣΗ ΕΡΓΑΣΙΩΝ")); break;
    case 2: Tg->Text(QStringLiteral("Παράρτημα συμφωνητικού ΠΡΟΥΠΟΛΟΓΙΣΜΌΣ ΕΡΓΑΣΙΩΝ")); break;
    default: break;
    }
    Tg->SetFontBold(false);
    Tg->SetFontSize(11);
    Tg->SetTextAlign(3);
    Tg->Paragraph(QString());               // ends the title's line
    Tg->Paragraph(QString());

    Tg->SetFontName((*PrintParams)[QStringLiteral("Gramatoseira")].toText() + QStringLiteral(" greek"));
    Tg->SetFontSize((*PrintParams)[QStringLiteral("ycos_grammatoshras")].toDouble());
}

void Ektypvsh::FillPlaceholders()
{
    const TemplateMerge::Job job{JobDataRs.get(), EditorMode, VatRateBorder, VatRateOther, Oros3Text, Oros4Text,
                                 TemplateMerge::IsRichText(RowText)};
    RowText = TemplateMerge::FillPlaceholders(RowText, job);
}

void Ektypvsh::MergeText()
{
    // The "#" marks are paired on the text as written, before the job's
    // data comes in: a "#" in a street or a name is then plain text.
    const QStringList parts = TemplateMerge::SplitAtMarks(RowText);
    // The values between the expressions go into the text as its own kind
    // of text; those inside an expression are the formula's.
    TemplateMerge::Job job{JobDataRs.get(), EditorMode, VatRateBorder, VatRateOther, Oros3Text, Oros4Text,
                           TemplateMerge::IsRichText(RowText)};
    TemplateMerge::Job formulaJob = job;
    formulaJob.rtf = false;
    const auto fill = [&](const QString& text) { return TemplateMerge::FillPlaceholders(text, job); };
    const auto fillFormula = [&](const QString& text) { return TemplateMerge::FillPlaceholders(text, formulaJob); };
    if (parts.size() == 1 || parts.size() % 2 == 0) {
        FillPlaceholders();
        if (parts.size() % 2 == 0)
            kentriko::ShowBalloon(this, Tg, Frame1[0], *bal1[0], 1000, 1000,
                                  QStringLiteral("Yπάρχει λάθος στην υπολογιζόμενη πρόταση"));
        return;
    }
    QString merged;
    for (qsizetype i = 0; i < parts.size(); ++i)
        merged += i % 2 == 0 ? fill(parts[i]) : TemplateMerge::Money(EvaluateExpression(fillFormula(parts[i])));
    RowText = merged;
}

double Ektypvsh::EvaluateExpression(const QString& expression)
{
    const QString formula = TemplateMerge::SpreadsheetFormula(expression);
    try {
        sheet1.SetActiveCell(1, 1);
        sheet1.SetFormula(formula);
        return sheet1.Number();
    } catch (const rt::Error&) {
        // Told on the print options, whose print button started the
        // document; the merge goes on with 0 in the expression's place.
        QWidget* form = this;
        QWidget* control = Tg;
        QWidget* container = nullptr;
        if (Opener) {
            form = Opener;
            control = Opener->Command1[1];
            if (Opener->Frame1.Exists(0)) container = std::as_const(Opener->Frame1)[0];
        }
        kentriko::ShowBalloon(form, control, container, *bal1[0], 1000, 500,
                              QStringLiteral("Λάθος στον υπολογισμό") + QLatin1Char('\r') + formula);
        return 0;
    }
}
