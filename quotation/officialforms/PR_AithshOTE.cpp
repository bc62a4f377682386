#include "quotation/officialforms/PR_AithshOTE.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/TavloraState.h"

PR_AithshOTE::PR_AithshOTE(QWidget* parent, NeoErgo* sheet) : StandInForm("Εκτυπώσεις", parent), sheet_(sheet) {}

QString PR_AithshOTE::FormName(int selector)
{
    switch (selector) {
    case 1: return QStringLiteral("Υπεύθυνη δήλωση Ν 1599");
    case 2: return QStringLiteral("Υπόμνημα ΔΕΣ");
    case 3: return QStringLiteral("Αιτηση καλωδίου ΟΤΕ");
    default: return Pelatologio::PrintEntryCaption(selector);
    }
}

long PR_AithshOTE::InkOf(const NeoErgo* sheet)
{
    return sheet && sheet->Check2->Value() != 0 ? 0xFF0000 : 0;
}

void PR_AithshOTE::Form_Load()
{
    const int selector = int(rt::RoundHalfEven(ReportSelector));
    const QString name = FormName(selector);
    Label1->SetCaption(name.isEmpty() ? NotAvailableText() : name + QLatin1Char('\n') + NotAvailableText());
    textColour_ = selector == 1 || selector == 3 ? InkOf(sheet_) : 0;
}
