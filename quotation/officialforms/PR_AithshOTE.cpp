#include "quotation/officialforms/PR_AithshOTE.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/TavloraState.h"

PR_AithshOTE::PR_AithshOTE(QWidget* parent) : StandInForm("Εκτυπώσεις", parent) {}

QString PR_AithshOTE::FormName(int selector)
{
    switch (selector) {
    case 1: return QStringLiteral("Υπεύθυνη δήλωση Ν 1599");
    case 2: return QStringLiteral("Υπόμνημα ΔΕΣ");
    case 3: return QStringLiteral("Αιτηση καλωδίου ΟΤΕ");
    default: return Pelatologio::PrintEntryCaption(selector);
    }
}

void PR_AithshOTE::Form_Load()
{
    const QString name = FormName(int(rt::RoundHalfEven(ReportSelector)));
    Label1->SetCaption(name.isEmpty() ? NotAvailableText() : name + QLatin1Char('\n') + NotAvailableText());
}
