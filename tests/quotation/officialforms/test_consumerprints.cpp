// The two consumer prints of the job sheet: the consumer's declaration from
// the declaration and the type B application through JobDb, the consumer's
// authorisation from its own connection to the job.
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/BlankForms.h"
#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "quotation/officialforms/Ektypvsh_ejoysiodothshs.h"
#include "tests/quotation/officialforms/OfficialFormsFixture.h"
#include <algorithm>
#include <functional>

namespace {

using print::Item;

// Each test fills the job's tables, lays a print out through Lay and compares the texts, fonts and
// places of its single page with those expected. The fixture owns one print window at a time, so
// laying out a second print ends the first along with its pages.
class ConsumerPrintTest : public testsupport::OfficialFormsTest {
protected:
    void SetUp() override
    {
        OfficialFormsTest::SetUp();
        // A fatal failure in the base's SetUp ends that function but not this one, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        // The blanks must be in the folder before a print is laid out, for the picture under the
        // values to be found.
        BlankForms::EnsureInFolder(dir.path());
    }
    // Takes thirteen values in the order of the columns. The tests change them by index: 0 is
    // Perioxh, 1 Praktoreio, 3 Polh, 8 Kathgoria and 10 Ariumos.
    void Declaration(const std::vector<rt::Variant>& values)
    {
        JobDb->Execute(QStringLiteral("insert into Ypeyuhnh_dhlvsh (Perioxh, Praktoreio, Onoma_idiokthth, Polh, Odos, "
                                      "Eidos_akinhtoy, Hmeromhnia_ejoysiodothshs_katanalvth, "
                                      "Hmeromhnia_dhlvshs_egkatastath, Kathgoria, Eidikothta, Ariumos, Xr_ekdoshs, "
                                      "Xr_lhjh) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       dao::dbFailOnError, values);
    }
    void Application()
    {
        JobDb->Execute(QStringLiteral("insert into typosB (MaxCurrent, hmeromhniaDhlvshs) values (?, ?)"), dao::dbFailOnError,
                       {QStringLiteral("40"), QDateTime(QDate(2024, 3, 5), QTime())});
    }
    // Returns the page by reference into the window, valid until the next Lay or the end of the
    // test. Without a sheet the print is made in black.
    template <class Print> const print::Page& Lay(NeoErgo* sheet = nullptr)
    {
        auto* p = new Print(sheet);
        // The window is owned before Load runs, so it is freed even if Load throws.
        window.reset(p);
        p->Load();
        // A fatal assertion cannot be used in a function that returns a value. A wrong page count
        // is therefore recorded here, and an empty static page is returned so that the reference
        // stays good.
        EXPECT_EQ(p->Tg->PageCount(), 1);
        static const print::Page none;
        return p->Tg->PageCount() == 1 ? p->Tg->Pages()[0] : none;
    }
    void TearDown() override
    {
        // The window goes first, while everything the base set up is still there.
        window.reset();
        OfficialFormsTest::TearDown();
    }
    std::unique_ptr<OfficialFormWindow> window;
    const rt::Variant null = rt::Variant::Null();
};

// The Null in front lets Perioxh fall back on its default, which the tests expect as ΑΤΤΙΚΗ. The
// dates are texts, printed as they are stored.
const std::vector<rt::Variant> ConsumerRow = {rt::Variant::Null(), "ΠΑΤΡΩΝ", "ΚΩΣΤΑΣ ΓΕΩΡΓΙΟΥ", "ΠΑΤΡΑ", "ΚΟΡΙΝΘΟΥ 5",
                                              "ΟΙΚΙΑ", "1/3/2024", "2/3/2024", "Α", "ΗΛΕΚΤΡΟΛΟΓΟΣ", "123", "2010", "2030"};

TEST_F(ConsumerPrintTest, ConsumerDeclarationPlacesItsSevenValues)
{
    Declaration(ConsumerRow);
    Application();
    const print::Page& page = Lay<Ektypvsh_dhlvsh_Katanalvth>();
    // The texts are compared in the order they are laid out. The current and the date come from
    // typosB; the last line joins the declaration's town to that date.
    EXPECT_EQ(Texts(page), (std::vector<Placed>{{QStringLiteral("ΑΤΤΙΚΗ"), Cm(3.5), Cm(1.7)},
                                                {QStringLiteral("ΠΑΤΡΩΝ"), Cm(4.5), Cm(2.4)},
                                                {QStringLiteral("ΚΩΣΤΑΣ ΓΕΩΡΓΙΟΥ"), Cm(3), Cm(6.4)},
                                                {QStringLiteral("ΠΑΤΡΑ"), Cm(2.3), Cm(9.3)},
                                                {QStringLiteral("ΚΟΡΙΝΘΟΥ 5"), Cm(8), Cm(9.3)},
                                                {QStringLiteral("40"), Cm(4.7), Cm(10.2)},
                                                {QStringLiteral("ΠΑΤΡΑ 5/3/2024"), Cm(11), Cm(17.2)}}));
    for (const Item& t : Of(page, Item::Text)) {
        EXPECT_EQ(t.font, (print::FontSpec{QStringLiteral("Arial"), 11.25, true, false}));
        EXPECT_EQ(t.colour, 0);
    }
    const std::vector<Item> pictures = Of(page, Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // The picture fills the box of the blank's description: 2 cm from the left and 27 cm high.
    EXPECT_NEAR(pictures[0].rect.left(), Cm(2), 0.1);
    EXPECT_NEAR(pictures[0].rect.height(), Cm(27), 0.1);
    // Copied, because the next Lay destroys the window that page refers to.
    const QImage blank = pictures[0].picture;

    // Blue ink for every value; the blank form keeps its colours.
    NeoErgo sheet;
    sheet.Check2->SetValue(1);
    const print::Page& blue = Lay<Ektypvsh_dhlvsh_Katanalvth>(&sheet);
    ASSERT_EQ(Of(blue, Item::Text).size(), 7u);
    // 16711680 is 255 * 65536: the colour number has blue in its highest byte, so this is pure
    // blue.
    for (const Item& t : Of(blue, Item::Text)) EXPECT_EQ(t.colour, 16711680);
    ASSERT_EQ(Of(blue, Item::Picture).size(), 1u);
    EXPECT_EQ(Of(blue, Item::Picture)[0].picture, blank);
}

TEST_F(ConsumerPrintTest, ConsumerDeclarationLeavesOutWhatItCannotRead)
{
    Application();
    // Without a declaration row even the place-and-date line is missing, although the application
    // has its date.
    EXPECT_EQ(Texts(Lay<Ektypvsh_dhlvsh_Katanalvth>()),
              (std::vector<Placed>{{QStringLiteral("40"), Cm(4.7), Cm(10.2)}}));   // no declaration row

    std::vector<rt::Variant> row = ConsumerRow;
    row[0] = "";                                                             // empty: no fallback
    row[1] = null;                                                           // Null: the registry's default
    row[3] = null;                                                           // Null town: a blank and the date
    Declaration(row);
    EXPECT_EQ(Texts(Lay<Ektypvsh_dhlvsh_Katanalvth>()),
              (std::vector<Placed>{{QStringLiteral("ΑΘΗΝΑ"), Cm(4.5), Cm(2.4)},
                                   {QStringLiteral("ΚΩΣΤΑΣ ΓΕΩΡΓΙΟΥ"), Cm(3), Cm(6.4)},
                                   {QStringLiteral("ΚΟΡΙΝΘΟΥ 5"), Cm(8), Cm(9.3)},
                                   {QStringLiteral("40"), Cm(4.7), Cm(10.2)},
                                   {QStringLiteral(" 5/3/2024"), Cm(11), Cm(17.2)}}));

    // A declaration date the file holds as no date (a damaged or foreign
    // file) leaves out its place-and-date line only.
    for (const char* stored : {"'χθες'", "1e300", "x'00ff'"}) {
        SCOPED_TRACE(stored);
        // Written past JobDb, as a text, a number far beyond any date and a blob. Each turn
        // overwrites the one before, and the other four values must come out the same.
        WriteAsAnotherProgram(QByteArray("update typosB set hmeromhniaDhlvshs = ") + stored);
        EXPECT_EQ(Texts(Lay<Ektypvsh_dhlvsh_Katanalvth>()),
                  (std::vector<Placed>{{QStringLiteral("ΑΘΗΝΑ"), Cm(4.5), Cm(2.4)},
                                       {QStringLiteral("ΚΩΣΤΑΣ ΓΕΩΡΓΙΟΥ"), Cm(3), Cm(6.4)},
                                       {QStringLiteral("ΚΟΡΙΝΘΟΥ 5"), Cm(8), Cm(9.3)},
                                       {QStringLiteral("40"), Cm(4.7), Cm(10.2)}}));
    }
}

TEST_F(ConsumerPrintTest, AuthorisationPlacesItsFourteenValues)
{
    // The installer's name comes from the user's own record, surname first and with two blanks
    // between.
    JobDb->Execute(QStringLiteral("update stoixeia_xrhsth set epvnymo = 'ΠΑΠΑΔΟΠΟΥΛΟΣ', onoma = 'ΝΙΚΟΣ'"));
    Declaration(ConsumerRow);
    const print::Page& page = Lay<Ektypvsh_ejoysiodothshs>();
    const QString name = QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ  ΝΙΚΟΣ");
    // Some values are used more than once: the town stands in two fields and before both dates,
    // and the name is printed twice. 123  2010 joins Ariumos and Xr_ekdoshs with two blanks.
    EXPECT_EQ(Texts(page), (std::vector<Placed>{{QStringLiteral("ΑΤΤΙΚΗ"), Cm(2.8), Cm(4.9)},
                                                {QStringLiteral("ΠΑΤΡΑ"), Cm(14.4), Cm(4.4)},
                                                {QStringLiteral("ΚΩΣΤΑΣ ΓΕΩΡΓΙΟΥ"), Cm(2.1), Cm(5.85)},
                                                {QStringLiteral("ΟΙΚΙΑ"), Cm(1.5), Cm(6.5)},
                                                {QStringLiteral("ΠΑΤΡΑ"), Cm(10.7), Cm(6.5)},
                                                {QStringLiteral("ΚΟΡΙΝΘΟΥ 5"), Cm(1.8), Cm(7.55)},
                                                {name, Cm(14.5), Cm(7.55)},
                                                {QStringLiteral("ΠΑΤΡΑ  1/3/2024"), Cm(13), Cm(11.3)},
                                                {name, Cm(2.1), Cm(15.3)},
                                                {QStringLiteral("Α"), Cm(4.3), Cm(15.9)},
                                                {QStringLiteral("ΗΛΕΚΤΡΟΛΟΓΟΣ"), Cm(10.8), Cm(15.9)},
                                                {QStringLiteral("123  2010"), Cm(15.5), Cm(15.9)},
                                                {QStringLiteral("2030"), Cm(5.7), Cm(16.8)},
                                                {QStringLiteral("ΠΑΤΡΑ  2/3/2024"), Cm(13), Cm(20)}}));
    for (const Item& t : Of(page, Item::Text)) {
        // The installer's name beside the form's right edge is set smaller,
        // so that it ends inside the frame (0.6 cm + 18.3 cm).
        const bool besideTheEdge = std::abs(t.rect.left() - Cm(14.5)) < 1 && std::abs(t.rect.top() - Cm(7.55)) < 1;
        // For the narrow item its own size is put in as the expected one, so that the face and
        // weight are still checked; the size itself must then be under 10.
        print::FontSpec expected{QStringLiteral("arial"), besideTheEdge ? t.font.size : 10, true, false};
        EXPECT_EQ(t.font, expected) << t.text.toStdString();
        EXPECT_LE(t.rect.right(), Cm(18.9)) << t.text.toStdString();
        if (besideTheEdge) {
            EXPECT_LT(t.font.size, 10);
        }
    }
    EXPECT_EQ(window->Tg->MarginBottom(), 100);
    const std::vector<Item> pictures = Of(page, Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0].rect.left(), Cm(0.6), 0.1);
    EXPECT_NEAR(pictures[0].rect.width(), Cm(18.3), 0.1);

    NeoErgo sheet;
    sheet.Check2->SetValue(1);
    for (const Item& t : Of(Lay<Ektypvsh_ejoysiodothshs>(&sheet), Item::Text)) EXPECT_EQ(t.colour, 16711680);
}

// Realistic values as long as their columns take: no value of the consumer
// prints stands on a caption of the program's own blank form under it.
TEST_F(ConsumerPrintTest, LongValuesStayOffTheCaptionsOfTheBlankForms)
{
    JobDb->Execute(QStringLiteral("update stoixeia_xrhsth set epvnymo = 'Παπαδόπουλος', onoma = 'Γεώργιος'"));
    // The same thirteen columns as ConsumerRow, now with long names and mixed case.
    Declaration({QStringLiteral("Αττικής"), QStringLiteral("Χαλανδρίου"), QStringLiteral("Κωνσταντινόπουλος Αλέξανδρος"),
                 QStringLiteral("Χαλάνδρι"), QStringLiteral("Αγίου Γεωργίου 17"), QStringLiteral("Κατοικία"),
                 QStringLiteral("13/10/2024"), QStringLiteral("14/10/2024"), QStringLiteral("Α΄ ειδικότητας"),
                 QStringLiteral("Ηλεκτρολόγος εγκαταστάτης"), QStringLiteral("12345/2008"), QStringLiteral("15/05/2008"),
                 QStringLiteral("15/05/2028")});
    Application();
    const std::vector<BlankForms::Description> all = BlankForms::Descriptions();
    const auto captions = [&](const char* file) {
        const auto d = std::find_if(all.begin(), all.end(), [&](const auto& d) { return d.file == QLatin1String(file); });
        std::vector<BlankForms::Caption> out;
        // An unknown file name gives an empty list, which the assertion in the loop below stops;
        // otherwise there would be nothing to compare and the test would pass.
        if (d != all.end()) out = BlankForms::Captions(*d);
        return out;
    };
    const struct {
        const char* file;
        // The layout is put off until its turn, because the window holds one print at a time. The
        // lambdas name their return type so that they hand back the page itself and not a
        // reference to a copy.
        std::function<const print::Page&()> lay;
    } prints[] = {
        {"ejoysiodothsh.jpg", [&]() -> const print::Page& { return Lay<Ektypvsh_ejoysiodothshs>(); }},
        {"dhlvsh_katanalvth.jpg", [&]() -> const print::Page& { return Lay<Ektypvsh_dhlvsh_Katanalvth>(); }},
    };
    for (const auto& p : prints) {
        SCOPED_TRACE(p.file);
        const std::vector<BlankForms::Caption> under = captions(p.file);
        ASSERT_FALSE(under.empty());
        for (const Item& t : Of(p.lay(), Item::Text))
            for (const BlankForms::Caption& c : under) {
                // Captions are in cm of the page and printed items in twips, so each rectangle is
                // converted before the two are compared.
                const QRectF twips(Cm(c.rect.left()), Cm(c.rect.top()), Cm(c.rect.width()), Cm(c.rect.height()));
                EXPECT_FALSE(t.rect.intersects(twips)) << t.text.toStdString() << " on " << c.text.toStdString();
            }
    }
}

TEST_F(ConsumerPrintTest, AuthorisationPrintsNullsEmptyAndSurvivesAJobItCannotOpen)
{
    // With no user record the installer's name is left out in both places, rather than printed as
    // blanks.
    JobDb->Execute(QStringLiteral("delete from stoixeia_xrhsth"));
    std::vector<rt::Variant> row = ConsumerRow;
    row[3] = null;                                                           // the town
    row[8] = null;                                                           // Kathgoria
    row[10] = null;                                                          // Ariumos
    Declaration(row);
    const std::vector<Placed> texts = Texts(Lay<Ektypvsh_ejoysiodothshs>());
    // A value that is Null alone leaves out its text, but a joined line keeps its two blanks:
    // without a town the date prints as two blanks and 1/3/2024, and without a number the year
    // prints as two blanks and 2010.
    EXPECT_EQ(texts, (std::vector<Placed>{{QStringLiteral("ΑΤΤΙΚΗ"), Cm(2.8), Cm(4.9)},
                                          {QStringLiteral("ΚΩΣΤΑΣ ΓΕΩΡΓΙΟΥ"), Cm(2.1), Cm(5.85)},
                                          {QStringLiteral("ΟΙΚΙΑ"), Cm(1.5), Cm(6.5)},
                                          {QStringLiteral("ΚΟΡΙΝΘΟΥ 5"), Cm(1.8), Cm(7.55)},
                                          {QStringLiteral("  1/3/2024"), Cm(13), Cm(11.3)},
                                          {QStringLiteral("ΗΛΕΚΤΡΟΛΟΓΟΣ"), Cm(10.8), Cm(15.9)},
                                          {QStringLiteral("  2010"), Cm(15.5), Cm(15.9)},
                                          {QStringLiteral("2030"), Cm(5.7), Cm(16.8)},
                                          {QStringLiteral("  2/3/2024"), Cm(13), Cm(20)}}));

    CurrentFile = QStringLiteral("missing.mdb");
    // Made by hand and not through Lay, which expects one page; here there must be none.
    window = std::make_unique<Ektypvsh_ejoysiodothshs>(nullptr);
    window->Load();
    EXPECT_EQ(window->Tg->PageCount(), 0);
    // 3024 is the database engine's number for a file it cannot find. The print reports it in a
    // message, and Load returns instead of passing the error on.
    EXPECT_TRUE(testsupport::Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό 3024")));
}

} // namespace
