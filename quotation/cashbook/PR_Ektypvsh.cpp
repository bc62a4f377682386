/*
 * Prints the two personnel work cards into the preview document Tg while the window loads.
 * Form_Load picks the card by ReportSelector; each card builds a parameterised query from the
 * chooser's controls, then writes its rows in one pass, with a subtotal where the group changes
 * and a grand total at the end. Both share OpenTable for the style and ShadeToggle for the
 * alternating rows. An rt::Error from either card ends in Form_Load, which drops the document and
 * shows the message.
 */
#include "quotation/cashbook/PR_Ektypvsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/BookRecords.h"
#include "quotation/cashbook/FR_prosopiko_ektypvsh.h"
#include "quotation/cashbook/PersonnelBook.h"
#include "quotation/cashbook/ReportParts.h"
#include "quotation/clientbook/ErrorMessage.h"

using ReportParts::DateText;
using ReportParts::IsTrue;
using ReportParts::Money;

namespace {

// A null kind gives a blank cell instead of being converted to a number.
QString KindCell(const rt::Variant& v) { return v.isNull() ? QString() : PersonnelBook::KindCode(v.toInt()); }

using BookRecords::DateOf;

// Both work cards open their ten-column table alike: the chooser's frame
// and monochrome options and its colours, the shading restarted.
void OpenTable(PrintPreviewWindow& window, FR_prosopiko_ektypvsh& c, const ReportParts::Table& table)
{
    // The flag belongs to the window, not to a table. Cleared here, it makes the first data row
    // plain and the second shaded.
    window.ShadeToggle = false;
    // Applied before the table is opened, because Open is handed HeaderShade on the next step.
    ReportParts::ApplyTableStyle(window, c.Check1[1]->Value() == 1, c.Check1[2]->Value() == 1,
                                 QStringLiteral("Yp_xr_kefalida"), QStringLiteral("Yp_xr_enallagh"));
    // Ten must equal the number of parts in the width string and in the titles of both cards; a
    // column added to one card alone breaks the shared call.
    table.Open(window.HeaderShade, 10);
}

} // namespace

// The chooser is kept as a plain pointer and not owned. It has to stay alive while the window
// loads, as the layout reads its controls.
PR_Ektypvsh::PR_Ektypvsh(FR_prosopiko_ektypvsh* chooser, QWidget* parent)
    : PrintPreviewWindow(ReportParts::ReportWindowKind(), parent), chooser_(chooser)
{
}

// Setup runs outside the try, so only errors raised while a card is being laid out are caught
// here. A ReportSelector other than 1 or 2 starts no document.
void PR_Ektypvsh::Form_Load()
{
    Setup();
    try {
        if (ReportSelector == 1)
            PrintClientWorkCard();
        else if (ReportSelector == 2)
            PrintEmployeeWorkCard();
    } catch (const rt::Error& e) {
        // A card that cannot be read shows nothing of itself.
        Tg->KillDoc();
        ErrorMessage::Show(e);
    }
}

// Lists the work done for one client, grouped by job name. The loop steps to the next record
// before it decides whether the group has ended, so a subtotal follows the last row of its job.
void PR_Ektypvsh::PrintClientWorkCard()
{
    FR_prosopiko_ektypvsh& c = *chooser_;
    forms::ListBox& clients = *c.List1[0];
    const int32_t client = int32_t(clients.ItemData(clients.ListIndex()));
    const bool unsettledOnly = c.Check1[0]->Value() == 1;
    // The values must stand in the order of the question marks: the client first, then one for
    // each ticked job.
    std::vector<rt::Variant> params = {rt::Variant(client)};
    QString sql = QStringLiteral("select Ergo, Hmeromhia, Ypallhlos, Eidos_ergasias, Posothta_ergasias, Poso, Synolo, "
                                 "memos, Exei_ejoflhuei from XrevshYpallhloy where AA_Peleath=?");
    // The condition holds a literal and no placeholder, so it does not disturb the order of the
    // parameters.
    if (unsettledOnly)
        sql += QStringLiteral(" and Exei_ejoflhuei=0");
    const std::vector<int32_t> jobs = ReportParts::TickedJobs(c.JobList());
    // With no job ticked the condition is left out and all the client's jobs are listed. Ticking
    // jobs 4 and 9 adds " and (AA_ergo=? or AA_ergo=?)" with 4 and 9 as parameters. The brackets
    // are needed because "and" binds tighter than "or": without them the second job would escape
    // the client and settlement conditions.
    if (!jobs.empty()) {
        QStringList terms;
        for (int32_t job : jobs) {
            terms << QStringLiteral("AA_ergo=?");
            params.emplace_back(job);
        }
        sql += QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    // Ergo must come first in the order, since the loop starts a new group whenever the name
    // differs from the row before.
    sql += QStringLiteral(" order by Ergo, Hmeromhia, Ypallhlos");
    auto rs = ClientBookDb->OpenRecordset(sql, dao::dbOpenSnapshot, params);

    PageReset();
    Tg->SetOrientation(1);
    Tg->SetMarginRight("1cm");
    Tg->SetMarginLeft("0.5cm");
    Tg->SetMarginBottom("0.5cm");
    Tg->SetMarginTop("1cm");
    Tg->StartDoc();
    Tg->SetFontSize(11);
    Tg->SetFontName(QStringLiteral("arial"));
    Tg->SetHeaderParts({QString(), QStringLiteral("Καρτέλα απασχόλησης προσωπικού στο πελάτη \r") + clients.Text()});
    // Leaves before the first record is read for its group name; the document still has to be
    // ended on this path.
    if (rs->IsEOF()) {
        Tg->Text(QStringLiteral("Δεν βρέθηκαν εγγραφές για το πελάτη"));
        Tg->EndDoc();
        return;
    }
    Tg->Paragraph(QStringLiteral("Οι εγγραφές αφορούν ")
                  + (unsettledOnly ? QStringLiteral("μόνο ΜΗ εξοφλημένες εργασίες.")
                                   : QStringLiteral(" όλες τις εργασίες εξοφλημένες και μη.")));
    Tg->Paragraph(QString());

    QString group = (*rs)[QStringLiteral("Ergo")].toText();
    int number = 1;
    const ReportParts::Table table{*Tg, QStringLiteral(">600|2000| 1500|3000|^800|>1000|>1500|>1500|3000|^700"),
                                   QStringLiteral("AA |Εργο|Ημερομηνία|Υπάλληλος|Είδος|Ω/Μ/Β|Ποσό|Σύνολο|Μεμο|Εξ/νη")
                                       .split(QLatin1Char('|'))};
    OpenTable(*this, c, table);
    float subtotal = 0, total = 0;
    // Reads the flag at each call, so a total row takes the shade that is due at that moment; 0
    // stands for no alternate shade.
    auto shade = [this] { return ShadeToggle ? AltShade : 0L; };
    while (!rs->IsEOF()) {
        // This refers to the recordset and is no copy of a row: after MoveNext the same name
        // yields the next record. The amount is therefore taken before the move.
        const dao::Recordset& r = *rs;
        table.Row({QString::number(number), r[QStringLiteral("Ergo")].toText(), DateText(r[QStringLiteral("Hmeromhia")]),
                   r[QStringLiteral("Ypallhlos")].toText().left(25), KindCell(r[QStringLiteral("Eidos_ergasias")]),
                   Money(r[QStringLiteral("Posothta_ergasias")]), Money(r[QStringLiteral("Poso")]),
                   Money(r[QStringLiteral("Synolo")]), r[QStringLiteral("memos")].toText(),
                   ReportParts::SettledMark(IsTrue(r[QStringLiteral("Exei_ejoflhuei")]))},
                  shade());
        ShadeToggle = !ShadeToggle;
        ++number;
        const rt::Variant amount = r[QStringLiteral("Synolo")];
        // A null or empty amount counts as 0, so it does not stop the report.
        const float value = amount.isNull() || amount.isEmpty() ? 0.0f : amount.toSingle();
        subtotal += value;
        total += value;
        rs->MoveNext();
        // For amounts 10 and 20 on job A and 5 on job B, the change after the second row prints 30
        // and restarts the numbering at 1; the end prints 5 and then 35.
        if (!rs->IsEOF() && (*rs)[QStringLiteral("Ergo")].toText() != group) {
            // Seven blanks put the subtotal in the eighth column, under Synolo.
            table.BoldRow({QString(), QString(), QString(), QString(), QString(), QString(), QString(), Money(subtotal)},
                          shade());
            subtotal = 0;
            ShadeToggle = !ShadeToggle;
            number = 1;
            group = (*rs)[QStringLiteral("Ergo")].toText();
        }
    }
    // The last job is not followed by a change of name, so its subtotal is written after the loop.
    table.BoldRow({QString(), QString(), QString(), QStringLiteral("Σύνολο"), QString(), QString(), QString(),
                   Money(subtotal)}, shade());
    table.BoldRow({QString(), QString(), QString(), QStringLiteral("Γενικό σύνολο"), QString(), QString(), QString(),
                   Money(total)}, shade());
    Tg->EndDoc();
}

// Lists one employee's work between two dates with the same look-ahead pass as the client card,
// but starts a new group when the client's name changes.
void PR_Ektypvsh::PrintEmployeeWorkCard()
{
    FR_prosopiko_ektypvsh& c = *chooser_;
    forms::ListBox& employees = *c.List1[2];
    const QDate from = c.DEdit1[0]->Value().toDate().date();
    const QDate to = c.DEdit1[1]->Value().toDate().date();
    // Relies on ReportHasItsChoices having refused an empty selection.
    const int32_t employee = int32_t(employees.ItemData(employees.ListIndex()));
    const bool unsettledOnly = c.Check1[0]->Value() == 1;

    PageReset();
    Tg->SetMarginLeft("0.5CM");
    Tg->SetMarginBottom("0.5cm");
    Tg->SetOrientation(1);
    Tg->StartDoc();
    // The format takes a date with a time, so the header gives each day midnight; only the date
    // part is asked for.
    const QString shortDate = QStringLiteral("Short Date");
    Tg->SetHeaderParts({QString(), QStringLiteral("Καρτέλα υπάλληλου ") + employees.Text() + QStringLiteral("\r από ")
                                       + rt::Format(QDateTime(from, QTime(0, 0)), shortDate) + QStringLiteral(" έως ")
                                       + rt::Format(QDateTime(to, QTime(0, 0)), shortDate)});
    // The three placeholders are filled as from, to, employee. In SQL, between includes both end
    // days.
    QString sql = QStringLiteral("select Hmeromhia, OnomaPelath, Ergo, Eidos_ergasias, Posothta_ergasias, Poso, Synolo, "
                                 "Exei_ejoflhuei, Hmeromhnia_Ejoflhshs, memos from XrevshYpallhloy "
                                 "where Hmeromhia between ? and ? and aa_ypallhlos=?");
    if (unsettledOnly)
        sql += QStringLiteral(" and Exei_ejoflhuei=0");
    // The date leads the order, so a group is a run of neighbouring rows of one client: A on the
    // 1st, B on the 2nd and A on the 3rd give three groups.
    sql += QStringLiteral(" order by Hmeromhia, OnomaPelath");
    // The document is already started here, unlike in the client card. If the query fails, KillDoc
    // in Form_Load takes back what was begun.
    auto rs = ClientBookDb->OpenRecordset(sql, dao::dbOpenSnapshot, {DateOf(from), DateOf(to), rt::Variant(employee)});
    if (rs->IsEOF()) {
        Tg->Paragraph(QStringLiteral("Δεν βρέθηκαν εγγραφές για το παραπάνω διάστημα"));
        Tg->EndDoc();
        return;
    }
    QString group = (*rs)[QStringLiteral("OnomaPelath")].toText();
    int number = 1;
    const ReportParts::Table table{*Tg, QStringLiteral(">600|1400|3200|^700|>1000|>1300|>1500|3800|^700|1400"),
                                   QStringLiteral("AA |Ημερομηνία|Πελάτης|Είδος|Ω/Μ/Β|Ποσό|Σύνολο|Μεμο|Εξ/νη|Ημ.εξ/σης")
                                       .split(QLatin1Char('|'))};
    OpenTable(*this, c, table);
    float subtotal = 0, total = 0;
    auto shade = [this] { return ShadeToggle ? AltShade : 0L; };
    // The amount is the seventh cell here, one earlier than in the client card, because Synolo is
    // the seventh column of this table.
    auto totalRow = [](const QString& label, float amount) {
        return QStringList{QString(), QString(), label, QString(), QString(), QString(), Money(amount)};
    };
    while (!rs->IsEOF()) {
        const dao::Recordset& r = *rs;
        const rt::Variant settledOn = r[QStringLiteral("Hmeromhnia_Ejoflhshs")];
        // The settlement date counts as absent when it is null, empty or falls on the day of
        // rt::NoDate; the cell then stays blank instead of printing that placeholder day.
        const bool noDate = settledOn.isNull() || settledOn.isEmpty()
            || settledOn.toDate().date() == rt::NoDate().date();
        table.Row({QString::number(number), DateText(r[QStringLiteral("Hmeromhia")]),
                   r[QStringLiteral("OnomaPelath")].toText().left(25), KindCell(r[QStringLiteral("Eidos_ergasias")]),
                   Money(r[QStringLiteral("Posothta_ergasias")]), Money(r[QStringLiteral("Poso")]),
                   Money(r[QStringLiteral("Synolo")]), r[QStringLiteral("memos")].toText(),
                   ReportParts::SettledMark(IsTrue(r[QStringLiteral("Exei_ejoflhuei")])) + QLatin1Char(' '),
                   noDate ? QString() : DateText(settledOn)},
                  shade());
        ShadeToggle = !ShadeToggle;
        ++number;
        const rt::Variant amount = r[QStringLiteral("Synolo")];
        const float value = amount.isNull() || amount.isEmpty() ? 0.0f : amount.toSingle();
        subtotal += value;
        total += value;
        rs->MoveNext();
        if (!rs->IsEOF() && (*rs)[QStringLiteral("OnomaPelath")].toText() != group) {
            table.BoldRow(totalRow(QStringLiteral("Σύνολο"), subtotal), shade());
            subtotal = 0;
            ShadeToggle = !ShadeToggle;
            number = 1;
            group = (*rs)[QStringLiteral("OnomaPelath")].toText();
        }
    }
    // Closes the last client's group, then prints the sum over all rows; the flag is not turned in
    // between, so both rows have the same shade.
    table.BoldRow(totalRow(QStringLiteral("Σύνολο"), subtotal), shade());
    table.BoldRow(totalRow(QStringLiteral("Γενικό σύνολο"), total), shade());
    Tg->EndDoc();
}
