// The categories form with its import, and the subcategories form it
// opens, driven through their controls on small price lists.
#include "quotation/jobs/Ergasies.h"
#include "quotation/jobs/Preferense.h"
#include "quotation/jobs/Ypokathgories.h"
#include "tests/quotation/jobs/PriceListFixture.h"

#include <QTest>
#include <memory>

namespace {

using pricelisttest::MakePriceList;

// Drives the categories form by mouse clicks and typed text, then checks what its controls show,
// which balloons and messages were logged, and what the database file holds. Open builds the form
// in f and the other helpers work through f, so a test opens it before it presses or types.
// Answers to dialogs are scripted ahead of the press that raises them. SubcategoriesTest reaches
// the second form through button 5, since that form takes its category from this one and runs
// modally. The import tests press button 6 and compare the price list before and after.
class CategoriesTest : public pricelisttest::PriceListTest {
protected:
    void TearDown() override
    {
        // The form goes first, while everything the base fixture set up for it is still in place.
        f.reset();
        PriceListTest::TearDown();
    }
    Preferense& Open()
    {
        // The new form is built before the assignment destroys any earlier one, and f stays the
        // owner; the returned reference is good until the next Open or TearDown.
        f = std::make_unique<Preferense>();
        f->Show();
        return *f;
    }
    void Press(int index) { QTest::mouseClick(f->Command1[index], Qt::LeftButton); }
    void Type(const QString& text)
    {
        // Emptied first, so that the typed text replaces what a click on the list left in the box.
        f->Text1[0]->SetText(QString());
        f->Text1[0]->TypeText(text);
    }
    // Compares exactly, capitals and blanks included, and returns the first match. A missing entry
    // is recorded as a failure but does not stop the test, which goes on with -1.
    static int IndexOf(const forms::ListControl& list, const QString& text)
    {
        for (int i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == text)
                return i;
        ADD_FAILURE() << "not listed: " << text.toStdString();
        return -1;
    }
    void Click(const QString& text) { f->DBList1[0]->ClickItem(IndexOf(*f->DBList1[0], text)); }
    void DblClick(const QString& text) { f->DBList1[0]->DblClickItem(IndexOf(*f->DBList1[0], text)); }
    QStringList Listed(const forms::ListControl& list) const
    {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i)
            out << list.List(i);
        return out;
    }
    // Enabled among the buttons 1 (change), 2 (delete) and 5 (subcategories).
    QString EnabledButtons() const
    {
        // The digits are added in ascending order, so "125" means all three are enabled, "5" only
        // the subcategories button, and an empty string none.
        QString out;
        for (int i : {1, 2, 5})
            if (f->Command1[i]->Enabled())
                out += QString::number(i);
        return out;
    }
    // Reads the file and not the form's list, one quoted name to a line in key order. A renamed
    // category therefore keeps its place and a new one comes last.
    QString Categories() const { return Query("tavlora.mdb", "select perigrafh from kathgories order by aa"); }
    // Gives 0 when no category has the name, so a key needed after a delete must be fetched before
    // it. The name is bound as a parameter, and quotes in it need no escaping.
    int32_t KeyOf(const char* category) const
    {
        dao::DatabasePtr db = dao::OpenDatabase(Path("tavlora.mdb"));
        auto rs = db->OpenRecordset(QStringLiteral("select aa from kathgories where perigrafh = ?"), dao::dbOpenSnapshot,
                                    {QString::fromUtf8(category)});
        return rs->IsEOF() ? 0 : (*rs)[0].toLong();
    }
    // Null until Open is called; WithSubcategories relies on this to decide whether it must open
    // the form itself.
    std::unique_ptr<Preferense> f;
};

TEST_F(CategoriesTest, LoadListsTheCategoriesInKeyOrderWithNothingChosen)
{
    Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Ορισμός Κατηγοριών"));
    // By name ΓΕΙΩΣΗ would come first, so this order can only come from the keys.
    EXPECT_EQ(Listed(*f->DBList1[0]), QStringList({"ΦΩΤΙΣΜΟΣ", "ΓΕΙΩΣΗ"}));
    EXPECT_EQ(f->DBList1[1]->ListCount(), 0);
    EXPECT_EQ(EnabledButtons(), "");
    // The Tag of button 5 carries the key of the chosen category as text; empty means that none is
    // chosen.
    EXPECT_TRUE(f->Command1[5]->Tag().isEmpty());
    EXPECT_FALSE(f->Bar1->Visible());
    EXPECT_EQ(f->Command1[5]->Caption(), QStringLiteral("&Υπο       κατηγορίες"));
    EXPECT_EQ(f->Text1[0]->MaxLength(), 50);
}

// A single click fills the box and enables only button 5; it takes a double click to enable change
// and delete as well. Both list the category's subcategories on the right.
TEST_F(CategoriesTest, ClickChoosesDoubleClickOpensForEditing)
{
    Open();
    Click("ΓΕΙΩΣΗ");
    EXPECT_EQ(EnabledButtons(), "5");
    EXPECT_EQ(f->Text1[0]->Text(), "ΓΕΙΩΣΗ");
    EXPECT_EQ(f->Command1[5]->Tag(), QString::number(KeyOf("ΓΕΙΩΣΗ")));
    EXPECT_EQ(CurrentCategoryKey[0], KeyOf("ΓΕΙΩΣΗ"));
    EXPECT_EQ(Listed(*f->DBList1[1]), QStringList({"Ηλεκτρόδια"}));
    DblClick("ΦΩΤΙΣΜΟΣ");
    EXPECT_EQ(EnabledButtons(), "125");
    EXPECT_EQ(Listed(*f->DBList1[1]), QStringList({"Φωτιστικά", "Ανιχνευτές"}));
    // A click that leaves no entry highlighted changes nothing.
    f->DBList1[0]->SetListIndex(-1);
    // The handlers are called directly because a real click would highlight an entry and so lose
    // the -1 under test.
    f->DBList1_Click(0);
    f->DBList1_DblClick(0);
    EXPECT_EQ(EnabledButtons(), "125");
    EXPECT_EQ(f->Text1[0]->Text(), "ΦΩΤΙΣΜΟΣ");
}

TEST_F(CategoriesTest, DescriptionsAreSearchedTrimmedStoredAsTypedChangedTrimmed)
{
    Open();
    Type("Κουζίνα 'Α'");
    Press(0);
    // Accepted beside ΦΩΤΙΣΜΟΣ: the accent makes it another name, while a difference in capitals
    // alone, as in the loop below, does not. The blanks around it are stored too.
    Type("  Φωτισμός  ");
    Press(0);
    EXPECT_TRUE(Balloons().isEmpty());
    EXPECT_EQ(Categories(), "\"ΦΩΤΙΣΜΟΣ\"\n\"ΓΕΙΩΣΗ\"\n\"Κουζίνα 'Α'\"\n\"  Φωτισμός  \"");
    // The new category ends the list, unchosen; the box keeps the text.
    EXPECT_EQ(f->DBList1[0]->ListIndex(), -1);
    EXPECT_EQ(f->Text1[0]->Text(), "  Φωτισμός  ");
    // One spelling differs in capitals, the other in outer blanks; both must be found as the
    // stored Κουζίνα 'Α'.
    for (const char* again : {"κουζίνα 'α'", " Κουζίνα 'Α' "}) {
        // Without this the second round would also count the balloon of the first.
        forms::Script::ClearLog();
        Type(QString::fromUtf8(again));
        Press(0);
        EXPECT_EQ(Balloons(), QStringList({"Η κατηγορία υπάρχει ήδη καταχωρημένη"})) << again;
    }
    DblClick("  Φωτισμός  ");
    // The text is saved unedited, yet the row changes: the add kept the outer blanks and the
    // change trims them. Afterwards button 5 is off while 1 and 2 stay on.
    Press(1);
    EXPECT_EQ(EnabledButtons(), "12");
    DblClick("Κουζίνα 'Α'");
    Type("Κουζίνα \"Β\"");
    // One No is scripted ahead of two presses. For the second press to store the name, the first
    // must leave the category open for editing and the typed text in the box.
    forms::Script::Answer(forms::vbNo);
    Press(1);
    Press(1);
    EXPECT_EQ(Categories(), "\"ΦΩΤΙΣΜΟΣ\"\n\"ΓΕΙΩΣΗ\"\n\"Κουζίνα \"Β\"\"\n\"Φωτισμός\"");

    // A name the database refuses is reported; the row and the box stay.
    DblClick("Φωτισμός");
    Type("ΓΕΙΩΣΗ");
    forms::Script::ClearLog();
    // No balloon about an existing category is expected on a change; the duplicate is met by the
    // database, whose error 3022 reaches the user as a message.
    Press(1);
    const auto messages = Prompts(forms::Prompt::Message);
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Λάθος με αριθμό 3022 και περιγραφή ")) << messages[0].text.toStdString();
    EXPECT_EQ(f->Text1[0]->Text(), "ΓΕΙΩΣΗ");
    EXPECT_EQ(Categories(), "\"ΦΩΤΙΣΜΟΣ\"\n\"ΓΕΙΩΣΗ\"\n\"Κουζίνα \"Β\"\"\n\"Φωτισμός\"");

    DblClick("Κουζίνα \"Β\"");
    Press(2);
    EXPECT_EQ(Categories(), "\"ΦΩΤΙΣΜΟΣ\"\n\"ΓΕΙΩΣΗ\"\n\"Φωτισμός\"");
}

// An add without text is answered with a balloon beside the box, a change without text with a
// critical message. Neither writes to the price list, and blanks alone count as no text.
TEST_F(CategoriesTest, BlankTextsAreRefusedWhereTheyPoint)
{
    Open();
    Type("   ");
    Press(0);
    auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, "Δεν έχετε δώσει νέα κατηγορία");
    EXPECT_EQ(balloons[0].style, 64);
    // The offsets of form, frame and box are added up because each is relative to its container;
    // the fixed shift comes on top, and the sum is divided by 15.
    EXPECT_DOUBLE_EQ(balloons[0].position.x(), (f->Left() + f->Frame1[0]->Left() + f->Text1[0]->Left() + 700) / 15.0);
    EXPECT_DOUBLE_EQ(balloons[0].position.y(), (f->Top() + f->Frame1[0]->Top() + f->Text1[0]->Top() + 500) / 15.0);

    DblClick("ΓΕΙΩΣΗ");
    Type(" ");
    Press(1);
    // The log was not cleared since the add, but that refusal was a balloon, so exactly one
    // message is still right.
    const auto messages = Prompts(forms::Prompt::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "(Η περιγραφή της κατηγορίας ΔΕΝ μπορεί να ειναι κενή");
    EXPECT_EQ(messages[0].title, "Προσοχή");
    EXPECT_EQ(messages[0].style, forms::vbCritical);
    EXPECT_EQ(Categories(), "\"ΦΩΤΙΣΜΟΣ\"\n\"ΓΕΙΩΣΗ\"");
}

TEST_F(CategoriesTest, OnTheBasePriceListADeleteTakesSubcategoriesWorksAndTwinsNotMemos)
{
    // Kept now, since after the delete KeyOf would find no row and return 0.
    const int32_t lights = KeyOf("ΦΩΤΙΣΜΟΣ");
    {
        dao::DatabasePtr db = dao::OpenDatabase(Path("tavlora.mdb"));
        // Gives each of the three subcategories a memo, so that the count at the end shows whether
        // the delete touched any.
        db->Execute("insert into memoYpokathgorias (aa_ypokathgorias, memo) select aa, 'σημείωση' from ypokathgoria");
    }
    // The twins of the other categories' works, kept to show that the delete stays within category
    // 1.
    const QString others = Query("tavlora.mdb", "select * from ergasies_proyp where aa_kathgorias <> 1");
    Open();
    DblClick("ΦΩΤΙΣΜΟΣ");
    // The first press is declined and must change nothing; the second has no scripted answer and
    // goes through.
    forms::Script::Answer(forms::vbNo);
    Press(2);
    EXPECT_EQ(Categories(), "\"ΦΩΤΙΣΜΟΣ\"\n\"ΓΕΙΩΣΗ\"");
    Press(2);
    EXPECT_EQ(Categories(), "\"ΓΕΙΩΣΗ\"");
    // The global key still names the deleted category, although no button is enabled for it any
    // more.
    EXPECT_EQ(CurrentCategoryKey[0], lights);
    // Each entry is a table with its condition, completed to a count below; "i0" is how an integer
    // zero is written out.
    for (const char* gone : {"ypokathgoria where aa_kathgorias = 1", "ergasies where aa_kathgorias = 1",
                             "ergasies_proyp where aa_kathgorias = 1"})
        EXPECT_EQ(Query("tavlora.mdb", (std::string("select count(*) from ") + gone).c_str()), "i0") << gone;
    // All three memos remain, those of the two deleted subcategories among them.
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from memoYpokathgorias"), "i3");
    EXPECT_EQ(Query("tavlora.mdb", "select * from ergasies_proyp where aa_kathgorias <> 1"), others);
    EXPECT_EQ(Listed(*f->DBList1[0]), QStringList({"ΓΕΙΩΣΗ"}));
    EXPECT_EQ(EnabledButtons(), "");
}

TEST_F(CategoriesTest, InAJobOnlyACategoryWithoutSubcategoriesGoes)
{
    const QString job = QStringLiteral("0503261020" "7.mdb");
    ASSERT_TRUE(QFile::copy(Path("tavlora.mdb"), dir.filePath(job)));
    // Set before the form opens, since it decides which database the form works on; the copy holds
    // the same categories as the base list.
    CurrentFile = job;
    {
        dao::DatabasePtr db = dao::OpenDatabase(dir.filePath(job));
        // The new category gets no subcategories, unlike ΓΕΙΩΣΗ, which has one and must therefore
        // be refused.
        db->Execute("insert into kathgories (perigrafh) values ('ΚΕΝΗ')");
    }
    Open();
    DblClick("ΓΕΙΩΣΗ");
    Press(2);
    EXPECT_EQ(Balloons(), QStringList({"Η κατηγορία χρησιμοποείται  και δεν μπορεί να διαγραφεί"}));
    DblClick("ΚΕΝΗ");
    Press(2);
    dao::DatabasePtr db = dao::OpenDatabase(dir.filePath(job));
    EXPECT_EQ(Rows(*db, "select perigrafh from kathgories order by aa"), "\"ΦΩΤΙΣΜΟΣ\"\n\"ΓΕΙΩΣΗ\"");
}

// --- the subcategories form ---------------------------------------------------------

class SubcategoriesTest : public CategoriesTest {
protected:
    // Opens the subcategories of a category through the categories form
    // and runs the steps on them.
    void WithSubcategories(const char* category, const std::function<void(Ypokathgories&)>& steps)
    {
        // A second call in the same test goes on with the form already open, so what the first
        // call changed is still seen there.
        if (!f)
            Open();
        Click(QString::fromUtf8(category));
        bool shown = false;
        // Registered before the press, because the click on button 5 does not return until the
        // modal form has closed; the steps run in between. The cast is unchecked and relies on
        // button 5 opening this form and no other.
        forms::Script::OnModal([&](QWidget* w) {
            shown = true;
            steps(*static_cast<Ypokathgories*>(w));
        });
        Press(5);
        // If no form opened, the steps and their checks would be skipped without a sound; this
        // turns that into a failure.
        EXPECT_TRUE(shown);
    }
    // This overload hides the inherited Press(int), and the using declaration after it brings that
    // one back, so that both forms can be pressed by the same name.
    static void Press(Ypokathgories& s, int index) { QTest::mouseClick(s.Command1[index], Qt::LeftButton); }
    using CategoriesTest::Press;
};

TEST_F(SubcategoriesTest, TheChosenCategoryIsHandedOverAndStaysChosen)
{
    WithSubcategories("ΦΩΤΙΣΜΟΣ", [&](Ypokathgories& s) {
        EXPECT_EQ(s.Caption(), "Ορισμός Υποκατηγοριών");
        EXPECT_EQ(s.Frame1[0]->Caption(), "Υποκατηγορίες της : ΦΩΤΙΣΜΟΣ");
        EXPECT_EQ(Listed(*s.DBList1[0]), QStringList({"Φωτιστικά", "Ανιχνευτές"}));
        // The works list stays empty until a subcategory is chosen.
        EXPECT_EQ(s.DBList1[1]->ListCount(), 0);
    });
    // The frame shows the box's text as it stands, edited or not.
    Click("ΦΩΤΙΣΜΟΣ");
    Type("Φως");
    // Registered by hand, since WithSubcategories would click the category first and so put its
    // stored name back over the edited text.
    forms::Script::OnModal([](QWidget* w) {
        EXPECT_EQ(static_cast<Ypokathgories*>(w)->Frame1[0]->Caption(), "Υποκατηγορίες της : Φως");
    });
    Press(5);
    EXPECT_EQ(f->DBList1[0]->ListIndex(), 0);
    EXPECT_EQ(EnabledButtons(), "5");
}

TEST_F(SubcategoriesTest, WorksAreListedInFixedFields)
{
    {
        dao::DatabasePtr db = dao::OpenDatabase(Path("tavlora.mdb"));
        // Makes a description of 70 characters, of which the list has room for the 60 x; the ten y
        // must not appear.
        db->Execute("update ergasies set perigrafh = ? where timh = 25", 0,
                    {QString(QLatin1Char('x')).repeated(60) + QStringLiteral("yyyyyyyyyy")});
    }
    WithSubcategories("ΦΩΤΙΣΜΟΣ", [&](Ypokathgories& s) {
        s.DBList1[0]->ClickItem(0);
        EXPECT_EQ(CurrentSubcategoryKey, s.Command1[5]->Tag().toInt());
        EXPECT_EQ(s.Text1[0]->Text(), "Φωτιστικά");
        // Sixty characters of description, a blank, the unit filled to five, a blank, the price
        // set right in ten. The second name has 21 characters and so gets 39 blanks.
        EXPECT_EQ(Listed(*s.DBList1[1]),
                  QStringList({QString(QLatin1Char('x')).repeated(60) + " τεμ.  " + "     25,00",
                               "Σημείο 'Α' με \"διπλό\"" + rt::Space(39) + " τεμ.  " + "  1.234,50"}));
        // A click in the works list chooses the highlighted subcategory again.
        s.Text1[0]->SetText("-");
        s.DBList1[1]->DblClickItem(1);
        EXPECT_EQ(s.Text1[0]->Text(), "Φωτιστικά");
        EXPECT_TRUE(s.Command1[1]->Enabled() && s.Command1[2]->Enabled() && s.Command1[5]->Enabled());

        // The works form gets the subcategory and its name; its changes
        // show when it returns.
        forms::Script::OnModal([](QWidget* w) {
            auto* works = static_cast<Ergasies*>(w);
            EXPECT_EQ(works->Frame1[0]->Caption(), "Φωτιστικά");
            EXPECT_EQ(works->List1->ListCount(), 2);
            // Written straight to the open database while the works form is up, so the third line
            // shows that the list is read again on return.
            JobDb->Execute("insert into ergasies (aa_ypokathgorias, perigrafh, uesh_listas) values (1, 'Νέα', 2)");
        });
        Press(s, 5);
        EXPECT_EQ(s.DBList1[1]->ListCount(), 3);
    });
}

TEST_F(SubcategoriesTest, ANameOnceInEachCategoryAndOnlyAnEmptySubcategoryGoes)
{
    WithSubcategories("ΓΕΙΩΣΗ", [&](Ypokathgories& s) {
        // The name is already used under ΦΩΤΙΣΜΟΣ, but a duplicate is looked for only within the
        // category. The next try differs in capitals and outer blanks and is refused.
        s.Text1[0]->SetText("Φωτιστικά");
        Press(s, 0);
        s.Text1[0]->SetText(" φωτιστικά ");
        Press(s, 0);
        EXPECT_EQ(Balloons(), QStringList({"Η υποκατηγορία υπάρχει ήδη καταχωρημένη"}));
        EXPECT_EQ(Listed(*s.DBList1[0]), QStringList({"Ηλεκτρόδια", "Φωτιστικά"}));
        s.DBList1[0]->DblClickItem(1);
        s.Text1[0]->SetText("  Λάμπες ");
        Press(s, 1);
        EXPECT_EQ(Listed(*s.DBList1[0]), QStringList({"Ηλεκτρόδια", "Λάμπες"}));
    });
    // Drops the balloon of the first visit, so that the list compared below holds the three of the
    // second, in the order of the presses.
    forms::Script::ClearLog();
    WithSubcategories("ΦΩΤΙΣΜΟΣ", [&](Ypokathgories& s) {
        s.DBList1[0]->DblClickItem(0);
        // Φωτιστικά has works and must stay; the entry after it has none and is deleted.
        Press(s, 2);
        s.DBList1[0]->DblClickItem(1);
        Press(s, 2);
        EXPECT_EQ(Listed(*s.DBList1[0]), QStringList({"Φωτιστικά"}));
        s.DBList1[0]->DblClickItem(0);
        s.Text1[0]->SetText(" ");
        Press(s, 0);
        Press(s, 1);
    });
    EXPECT_EQ(Balloons(), QStringList({"Η Υποκατηγορία χρησιμοποιείται και δεν μπορεί να διαγραφεί",
                                       "Δεν έχετε δώσει το όνομα της υποκατηγορίας",
                                       "Η περιγραφή της υποκατηγορίας ΔΕΝ μπορεί να είναι κενή"}));
    EXPECT_EQ(Query("tavlora.mdb", "select aa_kathgorias, perigrafh from ypokathgoria order by aa"),
              "i1|\"Φωτιστικά\"\ni2|\"Ηλεκτρόδια\"\ni2|\"Λάμπες\"");
}

// Whatever the name box takes is a name the price list stores, added and
// changed alike.
TEST_F(SubcategoriesTest, TheLongestNameTheBoxTakesIsStored)
{
    // Seventeen characters with the closing blank, so ten repeats are far more than the box takes.
    const QString word = QStringLiteral("Γραμμές φωτισμού ");
    WithSubcategories("ΓΕΙΩΣΗ", [&](Ypokathgories& s) {
        s.Text1[0]->SetText(QString());
        s.Text1[0]->TypeText(word.repeated(10));
        const QString added = s.Text1[0]->Text();
        // Leaves only the steps, not the whole test, when it fails.
        ASSERT_GE(added.size(), 50);
        Press(s, 0);
        s.DBList1[0]->DblClickItem(1);
        s.Text1[0]->SetText(QString());
        // The leading letter makes a different name of full length, so the change really has
        // something new to store.
        s.Text1[0]->TypeText(QStringLiteral("Α") + word.repeated(10));
        const QString changed = s.Text1[0]->Text();
        Press(s, 1);
        EXPECT_EQ(Listed(*s.DBList1[0]), QStringList({"Ηλεκτρόδια", rt::Trim(changed)}));
        // 170 and 171 characters were typed; equal lengths mean that both were cut at the box's
        // limit.
        EXPECT_EQ(added.size(), changed.size());
    });
    // A name too long for its column would show up here as an error message. The first prompt is
    // read only when the check fails, so an empty list is no problem.
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty()) << Prompts(forms::Prompt::Message)[0].text.toStdString();
    EXPECT_TRUE(Balloons().isEmpty());
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from ypokathgoria where aa_kathgorias = 2"), "i2");
}

// --- the import ---------------------------------------------------------------------

TEST_F(CategoriesTest, TheImportRefusesWhatIsNoPriceList)
{
    // A proper price list but for the capitals in its extension, which alone get it refused.
    MakePriceList(Path("x.MDB"), rt::Variant("timokatalogos"), {{"ΝΕΑ", "νέα", "w"}});
    MakePriceList(Path("job.mdb"), rt::Variant("ΠΑΠΑΔΟΠΟΥΛΟΣ"), {{"ΝΕΑ", "νέα", "w"}});
    MakePriceList(Path("norow.mdb"), rt::Variant("timokatalogos"), {{"ΝΕΑ", "νέα", "w"}});
    dao::OpenDatabase(Path("norow.mdb"))->Execute("delete from taytothta");
    // Its identity is Null, yet the missing table is what gets reported, unlike job.mdb, which is
    // turned down for its identity.
    MakePriceList(Path("broken.mdb"), rt::Variant::Null(), {{"ΝΕΑ", "νέα", "w"}});
    dao::OpenDatabase(Path("broken.mdb"))->Execute("drop table ypokathgoria");
    WriteFile(Path("text.mdb"), "not a database\r\n");
    struct Case {
        const char* file;
        const char* balloon;               // null: none
    };
    // The empty name stands for a dialog left without a file and gives no balloon. The texts for
    // x.MDB and job.mdb look alike but begin with letters of different alphabets, so they must be
    // copied exactly.
    const Case cases[] = {
        {"", nullptr},
        {"x.MDB", "Το αρχείο δεν είναι τιμοκατάλογος"},
        {"job.mdb", "To αρχείο δεν είναι τιμοκατάλογος"},
        {"text.mdb", "Δεν αναγνωρίζεται το αρχείο"},
        {"norow.mdb", "Συνέβει σφάλμα με αριθμό 3021 και περιγραφή "},
        {"broken.mdb", "Το αρχείο δεν έχει σωστή δομή"},
    };
    const QString before = DumpFile(Path("tavlora.mdb"));
    Open();
    for (const Case& c : cases) {
        forms::Script::ClearLog();
        // Scripted before the press, as the file dialog opens and is answered within it.
        forms::Script::Type(*c.file ? Path(c.file) : QString());
        Press(6);
        const auto dialogs = Prompts(forms::Prompt::OpenFile);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].title, "εισαγωγή νεόυ τιμοκαταλόγου");
        EXPECT_EQ(dialogs[0].text, win32::AppPath());
        const auto balloons = Prompts(forms::Prompt::Balloon);
        ASSERT_EQ(balloons.size(), c.balloon ? 1u : 0u) << c.file;
        if (c.balloon) {
            // Only the beginning is compared, because the text for error 3021 goes on with the
            // engine's own description.
            EXPECT_TRUE(balloons[0].text.startsWith(QString::fromUtf8(c.balloon))) << balloons[0].text.toStdString();
            EXPECT_DOUBLE_EQ(balloons[0].position.x(),
                             (f->Left() + f->SSPanel1->Left() + f->Command1[6]->Left() + 500) / 15.0);
        }
        EXPECT_FALSE(f->Bar1->Visible());
    }
    // One comparison after all the cases is enough: a row left behind by any of them would show.
    EXPECT_EQ(DumpFile(Path("tavlora.mdb")), before);
}

TEST_F(CategoriesTest, TheImportAppendsTheListAndShowsIt)
{
    MakePriceList(Path("other.mdb"), rt::Variant("timokatalogos"),
                  {{"ΚΟΥΖΙΝΑ", "Πρίζες", "Πρίζα 'σούκο'"}, {"ΜΠΑΝΙΟ", "Θερμοσίφωνας", "Γραμμή"}});
    Open();
    // A category is chosen first, so that the disabled buttons at the end show the import dropping
    // the choice.
    Click("ΓΕΙΩΣΗ");
    forms::Script::Type(Path("other.mdb"));
    Press(6);
    EXPECT_TRUE(Balloons().isEmpty());
    EXPECT_EQ(Listed(*f->DBList1[0]), QStringList({"ΦΩΤΙΣΜΟΣ", "ΓΕΙΩΣΗ", "ΚΟΥΖΙΝΑ", "ΜΠΑΝΙΟ"}));
    // The key is that of the last category imported, though nothing is chosen in the list.
    EXPECT_EQ(CurrentCategoryKey[0], KeyOf("ΜΠΑΝΙΟ"));
    EXPECT_EQ(EnabledButtons(), "");
    EXPECT_FALSE(f->Bar1->Visible());
    // The bar counts categories, two here; it is hidden by now but keeps its last figures.
    EXPECT_EQ(f->Bar1->Max(), 2);
    EXPECT_EQ(f->Bar1->Value(), 2);
    // The same list again is refused whole.
    forms::Script::Type(Path("other.mdb"));
    Press(6);
    EXPECT_EQ(Balloons(), QStringList({"Tο αρχείο περιέχει κατηγορίες που υπάρχουν ήδη στο τιμοκατάλογο"}));
    // Two categories of its own and two from the first import: the refused one added none.
    EXPECT_EQ(Query("tavlora.mdb", "select count(*) from kathgories"), "i4");
}

} // namespace
