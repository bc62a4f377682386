#include "quotation/officialforms/Ektypvsh_Typoy.h"
#include "platform/runtime/Runtime.h"
#include "quotation/TavloraState.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/PR_AithshOTE.h"

namespace {

constexpr double TwipsPerCm = 1440 / 2.54;

print::Length Cm(double v) { return print::Length(QString::number(v) + QStringLiteral("cm")); }

} // namespace

Ektypvsh_Typoy::Ektypvsh_Typoy(const Aithsh* application, const NeoErgo* sheet, QWidget* parent)
    : OfficialFormWindow(false, parent), application_(application), sheet_(sheet)
{
}

QString Ektypvsh_Typoy::FieldText(const QString& text, int n)
{
    const QString t = text.trimmed();
    return t.size() >= n ? t : QString(n - t.size(), QLatin1Char(' ')) + t;
}

QString Ektypvsh_Typoy::PlaceText(const char* column) const
{
    if (!PlaceRs || PlaceRs->IsEOF()) return QString();
    const rt::Variant v = PlaceRs->Fields(QString::fromLatin1(column)).Value();
    return v.isNull() ? QString() : v.toText();
}

void Ektypvsh_Typoy::PlaceField(const QString& text, int n, double acrossCm, double downTwips)
{
    const QString field = FieldText(text, n);
    // Courier's advance is six tenths of the point size, in twips 12 per point.
    const double overrun = double(field.size() - n) * 12.0 * Tg->Font().size;
    Place(field, acrossCm * TwipsPerCm - overrun, downTwips);
}

void Ektypvsh_Typoy::Form_Load()
{
    Setup();
    if (JobDb)
        PlaceRs = JobDb->OpenRecordset(QStringLiteral("Select perioxh, praktoreio,odos from Ypeyuhnh_dhlvsh"),
                                       dao::dbOpenSnapshot);
    if (const long ink = PR_AithshOTE::InkOf(sheet_)) Tg->SetTextColor(ink);
    Tg->SetMarginTop("0.5cm");
    Tg->SetMarginLeft("1cm");
    Tg->SetMarginBottom("1cm");
    Tg->StartDoc();
    Tg->SetFontSize(9);
    Tg->SetFontName(QStringLiteral("arial"));
    if (application_ && application_->Tag == QStringLiteral("a")) {
        DrawBlankForm(QStringLiteral("typoya.jpg"), "1.6cm", "0.3cm", "18.5cm", "14.2cm");
        PrintTypeA();
    } else {
        // The values of type B and its machines page are not laid out yet:
        // the blank form alone.
        DrawBlankForm(QStringLiteral("typoyb.jpg"), "0.6cm", "0.4cm", "19cm", "13.8cm");
    }
    if (PlaceRs) PlaceRs->Close();
    PlaceRs.reset();
    Tg->EndDoc();
}

void Ektypvsh_Typoy::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (PlaceRs) PlaceRs->Close();
    PlaceRs.reset();
}

void Ektypvsh_Typoy::PrintTypeA()
{
    const Aithsh& a = *application_;
    const auto box = [&](int i) { return a.Text1[i]->Text(); };
    const rt::Variant date = a.DEdit1[0]->Value();
    const QString dateText = date.type() == rt::Variant::Type::Date ? rt::Format(date.toDate(), QStringLiteral("DD/MM/YYYY")) : QString();
    struct Value {
        QString text;
        double across, down;
    };
    const Value values[] = {
        {PlaceText("perioxh"), 3.3, 1}, {PlaceText("praktoreio"), 3.7, 1.6}, {box(0), 8, 2.5},
        {dateText, 16.6, 2.6}, {box(1), 8, 3.1}, {box(2), 8, 3.6}, {box(3), 8, 4.1}, {box(4), 6, 4.65},
        {box(5), 16.5, 3.3}, {box(6), 5.3, 5.3}, {box(7), 10.6, 5.3}, {PlaceText("odos"), 4.3, 5.85},
        {box(9), 11.5, 5.85}, {box(8), 3, 6.6},
    };
    for (const Value& v : values) Place(v.text, Cm(v.across), Cm(v.down));

    Tg->SetFontBold(true);
    Place(QStringLiteral("XXX"), Cm(a.cEdit1[0]->Value() == 1 ? 7.2 : 6.3), Cm(7.05));
    const bool permanent = a.cEdit1[2]->Value() == 1, seasonal = a.cEdit1[3]->Value() == 1;
    if (permanent || !seasonal) Place(QStringLiteral("XXXXXXXX"), Cm(11.3), Cm(7.05));
    if (!permanent) Place(QStringLiteral("XXXXXXX"), Cm(9.5), Cm(7.05));
    Tg->SetFontBold(false);

    Place(box(10), Cm(9.5), Cm(7.5));

    Tg->SetFontName(QStringLiteral("courier new greek"));
    for (int k = 0; k < 6; ++k) {
        const double down = (8 + 0.5 * k) * TwipsPerCm;
        PlaceField(box(11 + 2 * k), 5, 10.8, down);
        PlaceField(box(12 + 2 * k), 5, 12.8, down);
    }

    Tg->SetFontSize(8);
    const forms::FlexGrid& g = *a.G1[0];
    double down = 5.75 * TwipsPerCm;
    for (int r = 1; r <= 10; ++r) {
        if (r == 10) down += 60;
        PlaceField(g.TextMatrix(r, 1), 6, r <= 8 ? 16.9 : 17.2, down);
        if (r <= 8) PlaceField(g.TextMatrix(r, 2), 6, 17.9, down);
        if (r <= 7) PlaceField(g.TextMatrix(r, 3), 6, 18.8, down);
        down += 300;
    }
}
