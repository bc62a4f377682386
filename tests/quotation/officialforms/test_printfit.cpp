// Every official print filled with long, realistic values (two licences,
// totals of 10 kW and more, makers of 11 characters, names as long as their
// boxes take): in the PDF, as pdftotext reads its words, no word leaves the
// page and no two words overprint each other.
#include "quotation/db/TavloraState.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/BlankForms.h"
#include "quotation/officialforms/Ektypvsh_Typoy.h"
#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "quotation/officialforms/Ektypvsh_dhlvshs.h"
#include "quotation/officialforms/Ektypvsh_ejoysiodothshs.h"
#include "quotation/officialforms/FR_AithshOTE.h"
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/FittedValues.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "quotation/officialforms/Pr_dioruosh_ektypvshs.h"
#include "platform/print/PagePainter.h"
#include "tests/quotation/officialforms/DeclarationFixture.h"
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <memory>

namespace {

// A long text of realistic words, cut to n characters.
QString LongWords(int n)
{
    const QString words = QStringLiteral("ΚΩΝΣΤΑΝΤΙΝΟΠΟΥΛΟΣ ΑΛΕΞΑΝΔΡΟΣ ΤΟΥ ΓΕΩΡΓΙΟΥ ΛΕΩΦΟΡΟΣ ΒΑΣΙΛΙΣΣΗΣ ΣΟΦΙΑΣ 125 "
                                         "ΑΓΙΑ ΠΑΡΑΣΚΕΥΗ ΑΤΤΙΚΗΣ ΠΕΡΙΟΧΗ ΜΕΣΟΓΕΙΩΝ");
    // The text has 113 characters, so a larger n, such as the 120 in Solemn, gives all of it, and
    // 0 gives an empty string. The cut may fall inside a word (25 ends in "ΑΛΕΞΑΝΔ"); one that
    // ends on a blank loses it, so 18 gives the 17 letters of the first word.
    return words.left(n).trimmed();
}

// One word of a printed page. The text serves only the failure messages; the checks go by the box.
struct PrintFitWord {
    QString text;
    // In the same unit and from the same corner as pageSizes, so the two compare without
    // conversion.
    QRectF box;                            // points
};

// Each print has a method that fills its form or database rows, loads the print window and returns
// its pages. Words turns such pages into a PDF and reads the word boxes back. Windows and forms
// stay alive in the two lists until TearDown, since prints hold plain pointers to the forms they
// read.
class PrintFitTest : public testsupport::DeclarationTest {
protected:
    void SetUp() override
    {
        DeclarationTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // lines below would go on to use a database and sheet that may not be there.
        if (HasFatalFailure()) return;
        BlankForms::EnsureInFolder(dir.path());
        // There is no where clause: each row of the table gets the long name.
        JobDb->Execute(QStringLiteral("update stoixeia_xrhsth set epvnymo = 'ΚΩΝΣΤΑΝΤΙΝΟΠΟΥΛΟΣ', onoma = 'ΑΛΕΞΑΝΔΡΟΣ'"));
        sheet->Text1[1]->SetText(LongWords(50));
    }
    void TearDown() override
    {
        // Print windows go first, because some were given pointers to the data forms, and both
        // lists go before the base class takes down the sheet they were built on. Left to the
        // destructor, dataForms, declared later, would be destroyed before windows.
        windows.clear();
        dataForms.clear();
        DeclarationTest::TearDown();
    }

    // The installer's declaration: every box, two licences, full grids.
    void FillDeclaration(PR_Dhlvsh& f)
    {
        // Box 12 is passed over and keeps what the form gave it.
        for (const auto& [i, box] : f.Text1)
            if (i != 12) box->SetText(LongWords(box->MaxLength()));
        const char* licence[6] = {"ΗΛΕΚΤΡΟΛΟΓΟΣ / ΜΗΧΑΝΙΚΟΣ", "Α / Γ", "12345 / 6789", "2010 / 2012", "2030 / 2032",
                                  "250 / 100"};
        // The six captions go to labels 20 to 25. The Greek literals are UTF-8 bytes, so they need
        // fromUtf8.
        for (int i = 0; i < 6; ++i) f.Label1[20 + i]->SetCaption(QString::fromUtf8(licence[i]));
        for (int i = 0; i < 8; ++i) f.Text2[i]->SetText(QStringLiteral("99999"));
        // Only the middle one of the three is set.
        for (int i = 0; i <= 2; ++i) f.SSCheck2[i]->SetValue(i == 1);
        for (int g = 0; g <= 2; ++g)
            for (int r = 1; r < f.G1[g]->Rows(); ++r) {
                f.G1[g]->SetTextMatrix(r, 2, QStringLiteral("ΚΛΙΜΑΤΙΣΤΙΚΟ ΜΗΧΑΝΗΜΑ"));
                f.G1[g]->SetTextMatrix(r, 3, QStringLiteral("ΘΕΡΜΟΗΛΕΚΤΡ"));
                f.G1[g]->SetTextMatrix(r, 4, QStringLiteral("ΤΥΠΟΣ ΚΛΙΜΑΤΙΣΤΙΚΟΥ 24000"));
                f.G1[g]->SetTextMatrix(r, 5, QStringLiteral("AB-1234567-2024/ΣΕΙΡΑ 12"));
                f.G1[g]->SetTextMatrix(r, 6, QStringLiteral("400"));
                f.G1[g]->SetTextMatrix(r, 7, QStringLiteral("12,50"));
            }
        // Called after the loop has written the cells, so that the sum is taken over filled rows.
        f.SumEquipmentPower(0);
        for (const auto& [i, box] : f.Text4) box->SetText(LongWords(box->MaxLength()));
        f.SSCheck1[0]->SetValue(1);
        f.SSCheck1[3]->SetValue(1);
    }
    std::vector<print::Page> Declaration()
    {
        PR_Dhlvsh& f = Open();
        FillDeclaration(f);
        // The list owns the window; w stays valid until TearDown clears it.
        auto* w = new Ektypvsh_dhlvshs(&f);
        windows.emplace_back(w);
        // The action must be queued before Load, during which the dialog opens; with none waiting,
        // nothing would answer it. The cast is unchecked, so the first modal window that Load
        // shows has to be this dialog.
        forms::Script::OnModal([](QWidget* d) {
            auto* dialog = static_cast<Pr_dioruosh_ektypvshs*>(d);
            dialog->Option1[0]->SetValue(true);
            dialog->Check1[0]->SetValue(0);
            ParamText = QStringLiteral("kanoniko");
            dialog->Hide();
        });
        w->Load();
        return w->Tg->Pages();
    }
    // The declaration's row as the consumer prints read it.
    void StoredDeclaration()
    {
        // The old rows go first, so the table holds just this one, however many prints of the test
        // have called the method before.
        JobDb->Execute(QStringLiteral("delete from Ypeyuhnh_dhlvsh"));
        JobDb->Execute(
            QStringLiteral("insert into Ypeyuhnh_dhlvsh (Perioxh, Praktoreio, Onoma_idiokthth, Polh, Odos, Eidos_akinhtoy, "
                           "Hmeromhnia_ejoysiodothshs_katanalvth, Hmeromhnia_dhlvshs_egkatastath, Kathgoria, Eidikothta, "
                           "Ariumos, Xr_ekdoshs, Xr_lhjh) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            dao::dbFailOnError,
            {LongWords(25), LongWords(25), LongWords(50), LongWords(25), LongWords(25), LongWords(25),
             QStringLiteral("12/10/2024"), QStringLiteral("13/10/2024"), QStringLiteral("Α / Γ"),
             QStringLiteral("ΗΛΕΚΤΡΟΛΟΓΟΣ / ΜΗΧΑΝΙΚΟΣ"), QStringLiteral("12345 / 6789"), QStringLiteral("2010 / 2012"),
             QStringLiteral("2030 / 2032")});
        JobDb->Execute(QStringLiteral("delete from typosB"));
        // The date goes in as a QDateTime, while the row above takes its dates as text. An empty
        // QTime with a valid date means midnight.
        JobDb->Execute(QStringLiteral("insert into typosB (MaxCurrent, hmeromhniaDhlvshs) values (?, ?)"),
                       dao::dbFailOnError, {QStringLiteral("99999"), QDateTime(QDate(2024, 10, 12), QTime())});
    }
    // Print can be any window built from the job sheet that has Load and a Tg with Pages. The row
    // is stored before Load, which is when the print reads it.
    template <class Print> std::vector<print::Page> Consumer()
    {
        StoredDeclaration();
        auto* p = new Print(sheet.get());
        windows.emplace_back(p);
        p->Load();
        return p->Tg->Pages();
    }
    std::vector<print::Page> Application(const char* type)
    {
        StoredDeclaration();
        // ParamText is shared state: the dialog action in Declaration leaves "kanoniko" in it. It
        // is therefore set here each time, before Load, to "a" or "b".
        ParamText = QString::fromLatin1(type);
        auto* a = new Aithsh();
        dataForms.emplace_back(a);
        a->Load();
        // Boxes 11 to 22 take a number of five digits, the others words up to their own limit.
        for (const auto& [i, box] : a->Text1)
            box->SetText(i >= 11 && i <= 22 ? QStringLiteral("99999") : LongWords(box->MaxLength()));
        a->DEdit1[0]->SetValue(rt::Variant(QStringLiteral("12/10/2024")));
        a->cEdit1[0]->SetValue(1);
        a->cEdit1[2]->SetValue(1);
        forms::FlexGrid& g = *a->G1[0];
        // Rows 1 to 7 take all three columns. Rows 9 and 10 take only the first, and row 8 is not
        // written.
        for (int r = 1; r <= 7; ++r) {
            g.SetTextMatrix(r, 1, QStringLiteral("136,00"));
            g.SetTextMatrix(r, 2, QStringLiteral("99,99"));
            g.SetTextMatrix(r, 3, QStringLiteral("3"));
        }
        g.SetTextMatrix(9, 1, QStringLiteral("150,00"));
        g.SetTextMatrix(10, 1, QStringLiteral("22,50"));
        a->SumPowerGrid();
        // The update changes the rows already in the table, all of them alike, and adds none. It
        // comes before the print is loaded, so that the print finds the long values.
        JobDb->Execute(QStringLiteral("update Kinhthres_TypoyB set Eidos = ?, Plhuos = '99', isxys = '99,99', "
                                      "Faseis = '3', Tash = '400', Reyma = '1234,56', Ekkinhsh = '0,85', Egkriuhke = '999,99'"),
                       dao::dbFailOnError, {LongWords(30)});
        // The print gets the form itself, not a copy of its values, so the form must outlive it;
        // dataForms sees to that.
        auto* p = new Ektypvsh_Typoy(a, sheet.get());
        windows.emplace_back(p);
        p->Load();
        return p->Tg->Pages();
    }
    // The selector picks what the hub prints: 1 for Solemn, 2 for Memo, 3 for Ote, and 80 for the
    // blank telephone application. It is set before the hub is built, and give hands over the
    // filled form before Load; the blank one is handed nothing.
    std::vector<print::Page> Hub(float selector, const std::function<void(PR_AithshOTE&)>& give)
    {
        ReportSelector = selector;
        auto* hub = new PR_AithshOTE(nullptr, sheet.get());
        windows.emplace_back(hub);
        give(*hub);
        hub->Load();
        return hub->Tg->Pages();
    }
    // A data-entry form of the job sheet, loaded, kept until the test ends.
    template <class F> F& Kept()
    {
        auto* f = new F(sheet.get());
        // Owned by the list before Load runs, so the form is released even if Load throws.
        dataForms.emplace_back(f);
        f->Load();
        return *f;
    }
    std::vector<print::Page> Ote()
    {
        auto* f = &Kept<FR_AithshOTE>();
        for (const auto& [i, box] : f->Text1) box->SetText(LongWords(box->MaxLength()));
        f->DEdit1[0]->SetValue(rt::Variant(QStringLiteral("12/10/2024")));
        return Hub(3, [f](PR_AithshOTE& h) { h.Application = f; });
    }
    std::vector<print::Page> Solemn()
    {
        auto* f = &Kept<FR_YpeyuhnhDhlvsh>();
        for (const auto& [i, box] : f->Text1)
            if (i != 15) box->SetText(LongWords(box->MaxLength()));
        // Box 15 gets two paragraphs, 113 and 90 characters long, so that a line break inside the
        // value is laid out too.
        f->Text1[15]->SetText(LongWords(120) + QStringLiteral("\r\n") + LongWords(90));
        f->DEdit1[0]->SetValue(rt::Variant(QStringLiteral("12/10/2024")));
        return Hub(1, [f](PR_AithshOTE& h) { h.Declaration = f; });
    }
    std::vector<print::Page> Memo()
    {
        auto* f = &Kept<FR_dhlvshDES>();
        for (const auto& [i, box] : f->Text1)
            box->SetText(i >= 4 && i <= 7 ? QStringLiteral("99999") : LongWords(box->MaxLength()));
        f->DEdit1[0]->SetValue(rt::Variant(QStringLiteral("12/10/2024")));
        for (int r = 1; r <= 21; ++r) {
            const char* cells[8] = {"99999", "99999", "99999", "99999", "", "12/10/2024", "ABCDEFGHIJKLMNOPQRSTUVWXY",
                                    "ΚΩΝΣΤΑΝΤΙΝΟΠΟΥΛΟΣ ΑΛΕΞΑΝΔΡΟΣ ΤΟΥ ΓΕΩΡ"};
            // Columns count from 1 and the array from 0: column 5 takes cells[4], the empty one,
            // and column 8 the name of 37 characters.
            for (int c = 1; c <= 8; ++c) f->G1[0]->SetTextMatrix(r, c, QString::fromUtf8(cells[c - 1]));
        }
        return Hub(2, [f](PR_AithshOTE& h) { h.Memo = f; });
    }

    // The words of each page of the document's PDF, as pdftotext reads them.
    std::vector<std::vector<PrintFitWord>> Words(const std::vector<print::Page>& pages, const QString& name)
    {
        const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
        print::WritePdf(pages, pdf, name);
        QProcess p;
        // With -bbox the tool writes a page element with its size, then a word element with its
        // corners for each word; the last "-" sends this to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        // A fatal assertion cannot stand in a function that returns a value. If the tool fails,
        // the output lacks pages and the caller's comparison of page counts stops the test.
        EXPECT_TRUE(p.waitForFinished(60000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        std::vector<std::vector<PrintFitWord>> out;
        // Groups 1 and 2 are a page's size, 3 to 7 a word's corners and text. The corners may
        // carry a minus sign: a word beyond the left or top edge must be read, not skipped, for
        // the test to catch it.
        const QRegularExpression token(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|"
                                                      "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" "
                                                      "xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
        for (const QRegularExpressionMatch& m : token.globalMatch(html)) {
            // Group 1 is filled only by a page element, which opens a new list; the words that
            // follow belong to it.
            if (!m.captured(1).isEmpty()) {
                out.emplace_back();
                pageSizes.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
                continue;
            }
            // A word before any page has no list to go to, and back() on an empty vector is
            // undefined.
            if (out.empty()) continue;
            const double x0 = m.captured(3).toDouble(), y0 = m.captured(4).toDouble();
            // The tool gives two corners, QRectF wants a corner and a size: x from 100 to 140
            // becomes a width of 40.
            out.back().push_back({m.captured(7), QRectF(x0, y0, m.captured(5).toDouble() - x0, m.captured(6).toDouble() - y0)});
        }
        return out;
    }

    std::vector<std::unique_ptr<forms::Form>> windows;
    std::vector<std::unique_ptr<forms::Form>> dataForms;
    // Filled by Words, one entry for each page it finds, in step with the lists it returns. Words
    // only appends, so the caller clears it first.
    std::vector<QSizeF> pageSizes;
};

TEST_F(PrintFitTest, NoWordLeavesThePageOrOverprintsAnother)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext is missing";
    // The prints are kept as functions and laid one at a time in the loop, since they share
    // ParamText, ReportSelector and the database rows.
    const struct {
        const char* name;
        std::function<std::vector<print::Page>()> lay;
        int pages;                         // at least
    } prints[] = {
        {"declaration", [this] { return Declaration(); }, 2},
        {"authorisation", [this] { return Consumer<Ektypvsh_ejoysiodothshs>(); }, 1},
        {"consumer", [this] { return Consumer<Ektypvsh_dhlvsh_Katanalvth>(); }, 1},
        {"typeA", [this] { return Application("a"); }, 1},
        {"typeB", [this] { return Application("b"); }, 2},
        {"ote", [this] { return Ote(); }, 1},
        {"solemn", [this] { return Solemn(); }, 1},
        {"memo", [this] { return Memo(); }, 1},
    };
    for (const auto& print : prints) {
        SCOPED_TRACE(print.name);
        // Without this, pageSizes[p] would still be a page of the first print.
        pageSizes.clear();
        const std::vector<print::Page> pages = print.lay();
        ASSERT_GE(int(pages.size()), print.pages);
        const auto words = Words(pages, QString::fromLatin1(print.name));
        // One list of words for each page laid; this also keeps the index into pageSizes within
        // range.
        ASSERT_EQ(words.size(), pages.size());
        int count = 0;
        for (size_t p = 0; p < words.size(); ++p) {
            const QRectF paper(QPointF(0, 0), pageSizes[p]);
            for (size_t i = 0; i < words[p].size(); ++i) {
                const PrintFitWord& w = words[p][i];
                ++count;
                EXPECT_TRUE(paper.contains(w.box)) << "page " << p + 1 << ": " << w.text.toStdString() << " off the page";
                // Starting at i + 1 compares each pair once and no word with itself.
                for (size_t j = i + 1; j < words[p].size(); ++j) {
                    const QRectF overlap = w.box.intersected(words[p][j].box);
                    // Boxes may touch or share a sliver: an overlap 30 wide and 0.4 high passes,
                    // one of 0.6 by 0.6 fails. Both directions must exceed half a point.
                    EXPECT_FALSE(overlap.width() > 0.5 && overlap.height() > 0.5)
                        << "page " << p + 1 << ": " << w.text.toStdString() << " over "
                        << words[p][j].text.toStdString();
                }
            }
        }
        // A page without words would pass the checks above, so a print must also bring at least
        // 11.
        EXPECT_GT(count, 10);
    }
}

// The telephone application lays its blank form from the left edge of the
// sheet, 20 cm wide: its values, long ones too, end inside the form.
TEST_F(PrintFitTest, TelephoneApplicationValuesEndInsideItsForm)
{
    Setting("PerioxhOTE", LongWords(25));
    Setting("ThlefvnoOTE", LongWords(30));
    const double formRight = Cm(20);
    const struct {
        const char* name;
        std::function<std::vector<print::Page>()> lay;
    } prints[] = {
        {"filled", [this] { return Ote(); }},
        {"blank", [this] { return Hub(80, [](PR_AithshOTE&) {}); }},
    };
    for (const auto& print : prints) {
        SCOPED_TRACE(print.name);
        const std::vector<print::Page> pages = print.lay();
        ASSERT_EQ(pages.size(), 1u);
        int count = 0;
        for (const print::Item& it : Of(pages[0], print::Item::Text)) {
            ++count;
            // The right end is measured from the text in its own font, not taken from the item's
            // rectangle, whose width need not be that of the text.
            const double right = it.rect.left() + QFontMetricsF(print::QtFont(it.font)).horizontalAdvance(it.text);
            EXPECT_LE(right, formRight) << it.text.toStdString();
        }
        EXPECT_GE(count, 2);
    }
}

// The rules one page's values are settled by.
TEST_F(PrintFitTest, EachValueKeepsItsPlaceUnlessItMustGiveWay)
{
    using FittedValues::Value;
    const print::FontSpec arial{QStringLiteral("Arial"), 10};
    const print::FontSpec courier{QStringLiteral("courier new greek"), 8};
    auto width = [](const Value& v) { return QFontMetricsF(print::QtFont(v.font)).horizontalAdvance(v.text); };
    const double right = 11000;
    // Where a line's letters lie: its blanks aside.
    auto ink = [](const Value& v) {
        // For " 99,99" the core starts at index 1, so the rectangle begins one blank to the right
        // of x. Blanks may thus lie over a neighbour without counting as an overprint.
        const QFontMetricsF fm(print::QtFont(v.font));
        const QString core = v.text.trimmed();
        const double lead = fm.horizontalAdvance(v.text.left(v.text.indexOf(core)));
        return QRectF(v.x + lead, v.y, fm.horizontalAdvance(core), fm.height());
    };
    const QString longName = QStringLiteral("ΚΩΝΣΤΑΝΤΙΝΟΠΟΥΛΟΣ ΑΛΕΞΑΝΔΡΟΣ ΤΟΥ ΓΕΩΡΓΙΟΥ");
    // The next value stands where the name, a tenth smaller, ends.
    const double next = 1000 + 0.9 * width({longName, 0, 0, arial}) + FittedValues::Gap;
    // The last member is how many lines Fit must return, which can exceed the values given: "a
    // second line" has one value and expects two.
    const struct {
        const char* name;
        std::vector<Value> values;
        size_t lines;
    } cases[] = {
        {"fits", {{QStringLiteral("ΠΑΤΡΑ"), 1000, 1000, arial}, {QStringLiteral("ΟΔΟΣ"), 5000, 1000, arial}}, 2},
        {"before the next", {{longName, 1000, 1000, arial}, {QStringLiteral("12/10/2024"), next, 1050, arial}}, 2},
        {"fields closer than their width", {{QStringLiteral("136,00"), 9000, 3000, courier}, {QStringLiteral(" 99,99"), 9454, 3000, courier}}, 2},
        {"a second line", {{longName + QStringLiteral(" ΑΓΙΑ ΠΑΡΑΣΚΕΥΗ ΑΤΤΙΚΗΣ"), 7000, 5000, arial}}, 2},
        {"the page's edge", {{longName, 9000, 7000, arial}, {QStringLiteral("ΚΑΤΩ"), 9000, 7300, arial}}, 2},
        {"a field past the bound", {{QStringLiteral("     3"), right - 500, 9000, courier}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Value> lines = FittedValues::Fit(c.values, right);
        // Fatal, because the checks further down index into results of these same cases.
        ASSERT_EQ(lines.size(), c.lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            const Value& l = lines[i];
            EXPECT_LE(l.x + width(l), right + 0.5) << l.text.toStdString();
            for (size_t j = i + 1; j < lines.size(); ++j)
                EXPECT_FALSE(ink(l).intersects(ink(lines[j]))) << l.text.toStdString() << " / " << lines[j].text.toStdString();
        }
    }
    // A value that fits is left as it was.
    const std::vector<Value> same = FittedValues::Fit(cases[0].values, right);
    // The index relies on Fit returning its lines in the order of the values given.
    EXPECT_EQ(same[0].text, QStringLiteral("ΠΑΤΡΑ"));
    EXPECT_EQ(same[0].font, arial);
    EXPECT_EQ(same[0].x, 1000);
    // One too long for its room starts where it did, smaller.
    const std::vector<Value> before = FittedValues::Fit(cases[1].values, right);
    EXPECT_EQ(before[0].x, 1000);
    EXPECT_LT(before[0].font.size, 10);
    EXPECT_LE(before[0].x + width(before[0]), next - FittedValues::Gap + 0.5);
    // Two fields of six characters closer than their width (the type-B
    // grid's HP and kW): the second, right-justified, keeps its place and
    // the first ends before its figures.
    const std::vector<Value> justified = FittedValues::Fit(cases[2].values, right);
    EXPECT_EQ(justified[1].text, QStringLiteral(" 99,99"));
    // The limit is where the second field's figures start, one blank after 9454, less the gap; the
    // first field may run under that blank.
    EXPECT_LE(justified[0].x + width(justified[0]), 9454 + width({QStringLiteral(" "), 0, 0, courier}) - FittedValues::Gap + 0.5);
    // With room below, the value continues on a second line.
    const std::vector<Value> two = FittedValues::Fit(cases[3].values, right);
    EXPECT_EQ(two[0].x, 7000);
    EXPECT_EQ(two[1].x, 7000);
    EXPECT_GT(two[1].y, two[0].y);
    // The break falls on a blank, which is dropped: the two lines joined by one blank give back
    // the whole value.
    EXPECT_EQ(two[0].text + QLatin1Char(' ') + two[1].text, cases[3].values[0].text);
    // A right-justified field that runs past the bound keeps its size: its
    // figures move into its own blanks and end at the bound.
    const std::vector<Value> field = FittedValues::Fit(cases[5].values, right);
    EXPECT_EQ(field[0].text.trimmed(), QStringLiteral("3"));
    EXPECT_EQ(field[0].font, courier);
    // Checked from both sides: the figures must reach the bound, not merely stay within it.
    EXPECT_NEAR(field[0].x + width(field[0]), right, 0.5);
    // Without it, on one line.
    const std::vector<Value> edge = FittedValues::Fit(cases[4].values, right);
    // Another value stands 300 below, so the name stays whole on its own line. Its size and start
    // are left open here; the loop above has already checked that it ends by the bound.
    EXPECT_EQ(edge[0].text, longName);
    EXPECT_EQ(edge[0].y, 7000);
}

} // namespace
