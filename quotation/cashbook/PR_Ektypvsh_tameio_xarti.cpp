/*
 * Prints the cash reports into the preview document Tg while the window loads: a client's job
 * card, a list of cheques, or a client's statement. Form_Load chooses by ReportSelector, and each
 * report takes its rows from CashBook, writes them through a ReportParts::Table and ends with
 * totals. The reports share the chooser's options through TableStyle and the row shading through
 * ShadeToggle, which each one resets before its table. The statement also reads every job's values
 * from its file and survives a file that fails, while other rt::Error failures drop the whole
 * document.
 */
#include "quotation/cashbook/PR_Ektypvsh_tameio_xarti.h"
#include "platform/runtime/NumberOrZero.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/CashBook.h"
#include "quotation/cashbook/Fr_ektypvsh_Tameio.h"
#include "quotation/cashbook/ReportParts.h"
#include "quotation/clientbook/ErrorMessage.h"

#include <utility>

using ReportParts::DateText;
using ReportParts::IsTrue;
using ReportParts::Money;

namespace {

// Eight columns, shared by the job card and the cheque list. Both open their table with 8 and
// split eight titles, so the three must change together.
const QString CardFormat = QStringLiteral(">600|1500| 3500|>1500|>1500|5000|^600|1500");


QDate DateIn(const forms::DateEdit& box) { return box.Value().toDate().date(); }

// An amount of the statement's summary, right-aligned in fifteen places. A
// longer one is printed whole: cut to its last fifteen characters it would
// read as another number.
QString SummaryAmount(double amount)
{
    // A text of 8 characters gets 7 blanks in front. The size test also keeps the count of blanks
    // from going negative.
    const QString text = Money(amount);
    return text.size() >= 15 ? text : QString(15 - text.size(), QLatin1Char(' ')) + text;
}

} // namespace

// The chooser is borrowed, not owned, and must outlive the loading of this window.
PR_Ektypvsh_tameio_xarti::PR_Ektypvsh_tameio_xarti(Fr_ektypvsh_Tameio* chooser, QWidget* parent)
    : PrintPreviewWindow(ReportParts::ReportWindowKind(), parent), chooser_(chooser)
{
    // The text font as the window places it.
    Tg->SetFontName(QStringLiteral("Arial"));
    Tg->SetFontSize(11.25);
}

void PR_Ektypvsh_tameio_xarti::Form_Load()
{
    // Stands before the try, so an error raised in Setup is not handled here.
    Setup();
    try {
        // Reports 2 and 3 share one method because the chooser keeps both date boxes on the same
        // day for report 2.
        if (ReportSelector == 1)
            PrintJobCard();
        else if (ReportSelector == 2 || ReportSelector == 3)
            PrintCheques();
        else if (ReportSelector == 4)
            PrintClientStatement();
    } catch (const rt::Error& e) {
        // A report that cannot be read shows an empty document.
        Tg->KillDoc();
        ErrorMessage::Show(e);
    }
}

// Each report calls this before it opens its table, as Open is then given HeaderShade.
void PR_Ektypvsh_tameio_xarti::TableStyle()
{
    ReportParts::ApplyTableStyle(*this, chooser_->Check1[1]->Value() == 1, chooser_->Check1[2]->Value() == 1,
                                 QStringLiteral("TA_xr_kefalida"), QStringLiteral("TA_xr_enallagh"));
}

// Lists the income and expense of one client by job, with a total under each job and one for the
// whole card. The next record is looked at before the current job is closed.
void PR_Ektypvsh_tameio_xarti::PrintJobCard()
{
    Fr_ektypvsh_Tameio& c = *chooser_;
    forms::ListBox& clients = *c.List1[0];
    const int32_t client = int32_t(clients.ItemData(clients.ListIndex()));
    // The rows are fetched before StartDoc, so a failing query stops the report before any page is
    // begun.
    auto rs = CashBook::JobCardRows(*ClientBookDb, client, ReportParts::TickedJobs(c.JobList()), DateIn(*c.DEdit1[0]),
                                    DateIn(*c.DEdit1[1]));
    Tg->SetOrientation(1);
    Tg->SetMarginLeft("1cm");
    Tg->StartDoc();
    Tg->SetHeaderParts({QString(), QStringLiteral("Καρτέλα έργου ")});
    Tg->Paragraph(QStringLiteral("Πελάτης: ") + clients.Text());
    Tg->Paragraph(QString());
    if (rs->IsEOF()) {
        Tg->Paragraph(QStringLiteral("Δεν βρέθηκαν εγγραφές για το έργο"));
        Tg->EndDoc();
        return;
    }
    int number = 1;
    // Groups go by the job's key and not by its name, so neighbouring jobs that share a name still
    // get separate totals. The keys are compared as text.
    rt::Variant job = (*rs)[QStringLiteral("AA_ergo")];
    ShadeToggle = false;
    const ReportParts::Table table{*Tg, CardFormat,
                                   QStringLiteral("AA |Ημερομηνία|Εργο|Εσοδα|Εξοδα|Μεμο|Επιτ|Ημ.Λήξης").split(QLatin1Char('|'))};
    TableStyle();
    table.Open(HeaderShade, 8);
    // Sums as the program always kept them: each addition in single precision.
    float jobIncome = 0, jobExpense = 0, income = 0, expense = 0;
    auto shade = [this] { return ShadeToggle ? AltShade : 0L; };
    // Captures by reference, so each call prints the sums and the shade as they stand then; the
    // sums must be cleared only after it has run.
    auto jobTotal = [&] {
        table.TotalRow({QString(), QString(), QStringLiteral("Σύνολο έργου"), Money(jobIncome), Money(jobExpense)},
                       shade());
    };
    while (!rs->IsEOF()) {
        const dao::Recordset& r = *rs;
        // One flag drives two cells: the mark and the due date. A row that is no cheque leaves the
        // due date blank whatever the field holds.
        const bool cheque = IsTrue(r[QStringLiteral("einai_epitagh")]);
        table.Row({QString::number(number), DateText(r[QStringLiteral("hmeromhnia")]),
                   r[QStringLiteral("Ergo")].toText().left(25), Money(r[QStringLiteral("Esoda")]),
                   Money(r[QStringLiteral("Ejoda")]), r[QStringLiteral("memos")].toText(),
                   ReportParts::SettledMark(cheque), cheque ? DateText(r[QStringLiteral("Hmeromhnia_lhjh")]) : QString()},
                  shade());
        ShadeToggle = !ShadeToggle;
        ++number;
        const float in = rt::SingleOrZero(r[QStringLiteral("Esoda")]);
        const float out = rt::SingleOrZero(r[QStringLiteral("Ejoda")]);
        // A Single holds about seven digits: at 16777216, adding 1 changes nothing. Keeping these
        // sums in double could therefore alter the printed totals.
        jobIncome = float(jobIncome + in);
        income = float(income + in);
        jobExpense = float(jobExpense + out);
        expense = float(expense + out);
        rs->MoveNext();
        // The end of the records is tested first, since there is no key to read beyond the last
        // one.
        if (!rs->IsEOF() && (*rs)[QStringLiteral("AA_ergo")].toText() != job.toText()) {
            jobTotal();
            jobIncome = jobExpense = 0;
            number = 1;
            ShadeToggle = !ShadeToggle;
            job = (*rs)[QStringLiteral("AA_ergo")];
        }
    }
    // The last job has no successor to trigger its total, so it is printed here, before the total
    // of the card.
    jobTotal();
    table.TotalRow({QString(), QString(), QString(), Money(income), Money(expense)}, shade());
    Tg->EndDoc();
}

// Prints one flat list without groups, so a single pair of sums is enough.
void PR_Ektypvsh_tameio_xarti::PrintCheques()
{
    Fr_ektypvsh_Tameio& c = *chooser_;
    const QDate from = DateIn(*c.DEdit1[0]), to = DateIn(*c.DEdit1[1]);
    auto rs = CashBook::ChequeRows(*ClientBookDb, from, to);
    Tg->SetOrientation(1);
    Tg->SetMarginLeft("1cm");
    Tg->StartDoc();
    // Shows both boxes for either cheque report; for report 2 the same day appears twice.
    Tg->SetHeaderParts({QString(), QStringLiteral("Καρτέλα επιταγών από  ") + DateText(c.DEdit1[0]->Value())
                                       + QStringLiteral(" - ") + DateText(c.DEdit1[1]->Value())});
    Tg->Paragraph(QString());
    if (rs->IsEOF()) {
        Tg->Paragraph(QStringLiteral("Δεν βρέθηκαν εγγραφές "));
        Tg->EndDoc();
        return;
    }
    int number = 1;
    ShadeToggle = false;
    const ReportParts::Table table{*Tg, CardFormat,
                                   QStringLiteral("AA |Ημ.Λήξης|Πελάτης|Εσοδα|Εξοδα|Μεμο|Επιτ|Παραλαβή").split(QLatin1Char('|'))};
    TableStyle();
    table.Open(HeaderShade, 8);
    float income = 0, expense = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const dao::Recordset& r = *rs;
        // The columns swap the dates of the job card: the due date comes second and hmeromhnia
        // last. The cheque mark is fixed here, where the job card derives it from einai_epitagh.
        table.Row({QString::number(number), DateText(r[QStringLiteral("Hmeromhnia_lhjh")]),
                   r[QStringLiteral("Pelaths")].toText().left(25), Money(r[QStringLiteral("Esoda")]),
                   Money(r[QStringLiteral("Ejoda")]), r[QStringLiteral("memos")].toText(), QStringLiteral("N"),
                   DateText(r[QStringLiteral("hmeromhnia")])},
                  ShadeToggle ? AltShade : 0L);
        ShadeToggle = !ShadeToggle;
        ++number;
        income = float(income + rt::SingleOrZero(r[QStringLiteral("Esoda")]));
        expense = float(expense + rt::SingleOrZero(r[QStringLiteral("Ejoda")]));
    }
    table.TotalRow({QString(), QString(), QString(), Money(income), Money(expense)}, ShadeToggle ? AltShade : 0L);
    Tg->EndDoc();
}

// Prints one row for each job with its money and its value, an extra row for money tied to no job,
// and a summary of what remains.
void PR_Ektypvsh_tameio_xarti::PrintClientStatement()
{
    Fr_ektypvsh_Tameio& c = *chooser_;
    forms::ListBox& clients = *c.List1[0];
    const int32_t client = int32_t(clients.ItemData(clients.ListIndex()));
    const std::vector<int32_t> jobs = ReportParts::TickedJobs(c.JobList());
    auto rs = CashBook::StatementRows(*ClientBookDb, client, jobs);
    // The client's money of no job belongs to his statement too, when it
    // covers all his jobs.
    double unlinkedIncome = 0, unlinkedExpense = 0;
    // The sums are asked for only when no job is ticked; otherwise they stay 0 and no extra row is
    // printed.
    const bool unlinked = jobs.empty() && CashBook::UnlinkedSums(*ClientBookDb, client, unlinkedIncome, unlinkedExpense);
    Tg->SetOrientation(1);
    Tg->SetMarginLeft("1cm");
    Tg->StartDoc();
    Tg->SetHeaderParts({QString(), QStringLiteral("Οικονομικά στοιχεία πελάτη ")});
    Tg->Paragraph(QStringLiteral("Πελάτης: ") + clients.Text());
    Tg->Paragraph(QString());
    // A client without job rows still gets a statement when there is unlinked money to show.
    if (rs->IsEOF() && !unlinked) {
        Tg->Paragraph(QStringLiteral("Δεν βρέθηκαν εγγραφές για το πελάτη"));
        Tg->EndDoc();
        return;
    }
    int number = 1;
    ShadeToggle = false;
    const ReportParts::Table table{
        *Tg, QStringLiteral(">600|3500|>1500|>1500|>1500|>1500|>1500"),
        QStringLiteral("AA  |Εργο|Εσοδα|Εξοδα|Προϋπ/μος|Επιμέτρηση|Εργολαβικό").split(QLatin1Char('|'))};
    TableStyle();
    table.Open(HeaderShade, 7);
    double income = 0, expense = 0, budgetSum = 0, measurementSum = 0, profitSum = 0;
    // Keeps each error with its file name until the document is finished, so one unreadable file
    // costs only its own value.
    std::vector<std::pair<QString, rt::Error>> failures;
    // The caller puts the number into the cells before this raises it, so after three jobs the
    // unlinked row is number 4.
    auto addRow = [&](QStringList cells, double in, double out) {
        table.Row(cells, ShadeToggle ? AltShade : 0L);
        ShadeToggle = !ShadeToggle;
        ++number;
        income += in;
        expense += out;
    };
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const dao::Recordset& r = *rs;
        const double in = rt::DoubleOrZero(r[QStringLiteral("esoda")]);
        const double out = rt::DoubleOrZero(r[QStringLiteral("ejoda")]);
        // The last three cells are budget, measurement and contracted value. They start blank, and
        // one of them is filled below when the job's values can be read.
        QStringList cells = {QString::number(number), r[QStringLiteral("Ergo")].toText().left(25), Money(in), Money(out),
                             QString(), QString(), QString()};
        const QString file = r[QStringLiteral("onoma_arxeioy")].toText();
        try {
            // Picks one value per job. Offer 1000 with a positive profit prints withProfit in the
            // last column; offer 1000 with no profit prints 1000 as measurement. Without an offer,
            // a positive profit prints budgetWithProfit in the last column, and otherwise the
            // plain budget is shown, even when it is 0.
            const CashBook::JobValues v = CashBook::ReadJobValues(file);
            // A job's value is a stored Single, shown from its digits as
            // the quotation shows it; the sums stay doubles.
            if (v.offer > 0 && v.profit > 0) {
                cells[6] = Money(float(v.withProfit));
                profitSum += v.withProfit;
            } else if (v.offer > 0) {
                cells[5] = Money(float(v.offer));
                measurementSum += v.offer;
            } else if (v.profit > 0) {
                cells[6] = Money(float(v.budgetWithProfit));
                profitSum += v.budgetWithProfit;
            } else {
                cells[4] = Money(float(v.budget));
                budgetSum += v.budget;
            }
        } catch (const rt::Error& e) {
            // The row keeps its money without a value; the user is told
            // once the report is laid out.
            failures.emplace_back(file, e);
        }
        addRow(cells, in, out);
    }
    // Comes after the jobs and has no job name; its money enters the income and expense sums like
    // any other row.
    if (unlinked)
        addRow({QString::number(number), QString(), Money(unlinkedIncome), Money(unlinkedExpense), QString(), QString(),
                QString()},
               unlinkedIncome, unlinkedExpense);
    table.TotalRow({QString(), QString(), Money(income), Money(expense), Money(budgetSum), Money(measurementSum),
                    Money(profitSum)},
                   ShadeToggle ? AltShade : 0L);
    // Each job has fed at most one of the three sums, so adding them counts no job twice. With
    // jobs worth 5000, income 3000 and expense 1000, the balance is 2000 and the remainder printed
    // last is 3000.
    const double jobsTotal = measurementSum + profitSum + budgetSum;
    const double balance = income - expense;
    // The blanks from SummaryAmount line up only in a fixed-pitch font. The three labels are
    // padded to put the colon in the same place, so a changed label must keep its length.
    Tg->SetFontName(QStringLiteral("courier new greek"));
    Tg->Paragraph(QStringLiteral("\r\nΣύνολο έργων    :") + SummaryAmount(jobsTotal));
    Tg->Paragraph(QStringLiteral("-  Εσοδα-εξοδα  :") + SummaryAmount(balance));
    Tg->Paragraph(QStringLiteral("Υπόλοιπο        :") + SummaryAmount(jobsTotal - balance));
    Tg->SetFontName(QStringLiteral("arial"));
    Tg->EndDoc();
    // Shown after EndDoc, one message for each job whose file could not be read, so the messages
    // do not interrupt the layout.
    for (const auto& [file, error] : failures)
        ErrorMessage::Show(error, file);
}
