// The user's personal data: asked at the first start, the registry values
// stored as their boxes are left, the installer's row of the base price list
// written only by the button, and copied only into jobs made afterwards.
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/clientbook/ProsopikaStoixeia.h"
#include "quotation/documents/AntigrafhErgoy.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include "tests/support/InstalledProgram.h"

namespace {

const QString Tavlora = QStringLiteral("Tavlora");
const QString VariablesSection = QStringLiteral("Variables");
// Default handed to GetSetting. It tells a value that was never stored from one stored as empty
// text, a difference the tests below depend on.
const QString Missing = QStringLiteral("<missing>");

// Fixture holding at most one open form in f. The helpers read the registry and the database
// directly, so a test compares what was really stored with what the form shows.
class PersonalDataTest : public testsupport::InstalledProgramTest {
protected:
    void TearDown() override
    {
        // The form is destroyed first, so none is left open when the base class tears down.
        f.reset();
        InstalledProgramTest::TearDown();
    }
    ProsopikaStoixeia& Open()
    {
        // The new form is built before the assignment destroys the old one. A test that wants the
        // old form gone before reopening must call f.reset() first.
        f = std::make_unique<ProsopikaStoixeia>();
        f->Show();
        // Qt gives keyboard focus only inside the active window, and the SetFocus calls in the
        // tests depend on it.
        QApplication::setActiveWindow(f.get());
        return *f;
    }
    static QString Setting(const char* name)
    {
        return win32::GetSetting(Tavlora, VariablesSection, QString::fromLatin1(name), Missing);
    }
    // The installer's row of a database: "field=value" of every field in
    // order, Null as "Null"; "none" without a row.
    QString Row(const QString& file) const
    {
        // A connection of its own, opened and closed on each call, so the result comes from the
        // file and not from the form. Only the first row is read.
        auto db = dao::OpenDatabase(dir.filePath(file));
        auto rs = db->OpenRecordset(QStringLiteral("select * from stoixeia_xrhsth"), dao::dbOpenSnapshot);
        QStringList out;
        if (rs->IsEOF())
            out << QStringLiteral("none");
        else
            for (int i = 0; i < rs->FieldCount(); ++i)
                out << rs->Fields(i).Name() + u'='
                           + ((*rs)[i].isNull() ? QStringLiteral("Null") : (*rs)[i].toText());
        rs->Close();
        db->Close();
        return out.join(u'|');
    }
    void Exec(const QString& sql)
    {
        auto db = dao::OpenDatabase(dir.filePath(QStringLiteral("tavlora.mdb")));
        db->Execute(sql, dao::dbFailOnError);
        db->Close();
    }
    std::unique_ptr<ProsopikaStoixeia> f;
};

TEST_F(PersonalDataTest, FirstStartAsksBeforeTheMainWindowAndOnlyOnce)
{
    // Without this mark the program counts the start as its first.
    win32::DeleteSetting(Tavlora, VariablesSection, QStringLiteral("TrexeiPrvthFora"));
    bool asked = false;
    {
        Pelatologio w;
        // Must be registered before Load, because the handler runs while Load is showing the form.
        forms::Script::OnModal([&](QWidget* form) {
            auto* p = static_cast<ProsopikaStoixeia*>(form);
            asked = true;
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(p->Caption(), QStringLiteral("Στοιχεία χρήστη"));
            EXPECT_EQ(p->Text2[0]->Text(), QStringLiteral("ΑΘΗΝΑ"));
            EXPECT_EQ(p->Text2[1]->Text(), QStringLiteral("ΑΤΤΙΚΗ"));
            EXPECT_TRUE(p->Text2[2]->Text().isEmpty());
            EXPECT_TRUE(p->Text2[3]->Text().isEmpty());
            QTest::mouseClick(p->Command1[4], Qt::LeftButton);
            EXPECT_TRUE(p->isHidden());
        });
        w.Load();
    }
    // Without this check the expectations inside the handler would be skipped unnoticed if the
    // form never appeared.
    EXPECT_TRUE(asked);
    EXPECT_EQ(Setting("TrexeiPrvthFora"), QStringLiteral("1"));
    // The defaults were only shown: no box had the focus.
    for (const char* name : ProsopikaStoixeia::SettingNames)
        EXPECT_EQ(Setting(name), Missing) << name;

    forms::Script::ClearLog();
    Pelatologio again;
    again.Load();
    EXPECT_TRUE(forms::Script::Log().empty());
}

TEST_F(PersonalDataTest, ARegistryBoxIsStoredWhenLeft)
{
    Open();
    f->Text2[1]->SetFocus();
    // The typed letter is added after the default: ΑΤΤΙΚΗ becomes ΑΤΤΙΚΗΑ. Nothing is stored until
    // the focus moves to the next box.
    f->Text2[1]->TypeText(QStringLiteral("Α"));
    EXPECT_EQ(Setting("PerioxhDEH"), Missing);
    f->Text2[2]->SetFocus();
    EXPECT_EQ(Setting("PerioxhDEH"), QStringLiteral("ΑΤΤΙΚΗΑ"));
    // Passing through a box stores what it shows, an empty text too.
    f->Text2[3]->SetFocus();
    EXPECT_EQ(Setting("PerioxhOTE"), QString());
    // Box 0 was never entered and box 3 still has the focus, so neither has been left yet.
    EXPECT_EQ(Setting("PraktoreioDEH"), Missing);
    EXPECT_EQ(Setting("ThlefvnoOTE"), Missing);
    EXPECT_EQ(Setting("TrexeiPrvthFora"), QStringLiteral("1"));
    f.reset();
    Open();
    EXPECT_EQ(f->Text2[1]->Text(), QStringLiteral("ΑΤΤΙΚΗΑ"));
}

TEST_F(PersonalDataTest, TypedDataReachTheBaseOnlyThroughTheButtonAndLaterJobsOnly)
{
    ClientBookDb = dao::OpenDatabase(dir.filePath(QStringLiteral("pr_pelath.mdb")));
    ClientBookDb->Execute(QStringLiteral("insert into pelatologio (epvnimia, ypeyuhnos, afm) values ('ΑΛΦΑ', 'Α', '1')"));
    // Made before any typing. Its row is compared at the end to show that jobs already made keep
    // the old data.
    const QString before = AntigrafhErgoy::MakeNewJob(*ClientBookDb, 1, QStringLiteral("ΑΛΦΑ"));
    const QString empty = Row(QStringLiteral("tavlora.mdb"));

    Open();
    const QString typed[3] = {QStringLiteral("ΠΑΠΑΣ"), QStringLiteral("12345678901234567890"),
                              QStringLiteral("Β-12")};
    // Goes index by index with typed and names: box 0 is epvnymo, 10 is Ariumos, 17 is AriumosB.
    const int boxes[3] = {0, 10, 17};
    for (int i = 0; i < 3; ++i) {
        f->Text1[boxes[i]]->SetFocus();
        f->Text1[boxes[i]]->TypeText(typed[i]);
    }
    // Boxes 0 and 10 have been left by now and still nothing is written, unlike the registry
    // boxes.
    EXPECT_EQ(Row(QStringLiteral("tavlora.mdb")), empty);
    QTest::mouseClick(f->Command1[4], Qt::LeftButton);
    EXPECT_TRUE(f->isHidden());

    // The three fields typed; the others as they were, never touched.
    QStringList fields = empty.split(u'|');
    // The closing "=" matters: without it "Ariumos" would also match the field AriumosB.
    const char* names[3] = {"epvnymo=", "Ariumos=", "AriumosB="};
    int changed = 0;
    for (QString& field : fields)
        for (int i = 0; i < 3; ++i)
            if (field.startsWith(QLatin1String(names[i]))) {
                field = QLatin1String(names[i]) + typed[i];
                ++changed;
            }
    // Stops the test if a name matched no field, since the expected row would then lack a typed
    // value.
    ASSERT_EQ(changed, 3);
    const QString expected = fields.join(u'|');
    EXPECT_EQ(Row(QStringLiteral("tavlora.mdb")), expected);
    EXPECT_EQ(Row(before), empty);
    rt::SetClockForTests(QDateTime(QDate(2026, 3, 5), QTime(10, 21, 30)));
    const QString after = AntigrafhErgoy::MakeNewJob(*ClientBookDb, 1, QStringLiteral("ΑΛΦΑ"));
    EXPECT_EQ(Row(after), expected);

    // The next opening shows them.
    f.reset();
    Open();
    EXPECT_EQ(f->Text1[0]->Text(), QStringLiteral("ΠΑΠΑΣ"));
    EXPECT_EQ(f->Text1[17]->Text(), QStringLiteral("Β-12"));
}

TEST_F(PersonalDataTest, BoxesTakeAsManyCharactersAsTheirFields)
{
    Open();
    // The permit numbers of B and Γ are as wide as their columns.
    for (const auto& [index, box] : f->Text1) {
        box->SetFocus();
        // 60 characters are more than the checked boxes hold, so the length that remains is the
        // limit of the box.
        box->TypeText(QString(60, u'9'));
    }
    EXPECT_EQ(f->Text1[17]->Text().size(), 10);
    EXPECT_EQ(f->Text1[22]->Text().size(), 10);
    EXPECT_EQ(f->Text1[10]->Text().size(), 20);
    EXPECT_EQ(f->Text1[33]->Text().size(), 7);
    QTest::mouseClick(f->Command1[4], Qt::LeftButton);
    EXPECT_TRUE(f->isHidden());
    // An empty log means that even completely filled boxes were stored without a message.
    EXPECT_TRUE(forms::Script::Log().empty());
}

TEST_F(PersonalDataTest, AMissingRowIsAddedAndTheFirstStartMarkFollowsTheStore)
{
    Exec(QStringLiteral("delete from stoixeia_xrhsth"));
    win32::DeleteSetting(Tavlora, VariablesSection, QStringLiteral("TrexeiPrvthFora"));
    Open();
    EXPECT_TRUE(f->Text1[0]->Text().isEmpty());
    f->Text1[0]->SetFocus();
    f->Text1[0]->TypeText(QStringLiteral("ΝΕΟΣ"));
    QTest::mouseClick(f->Command1[4], Qt::LeftButton);
    // Boxes left empty go into the new row as Null, not as empty text.
    EXPECT_TRUE(Row(QStringLiteral("tavlora.mdb")).startsWith(QStringLiteral("epvnymo=ΝΕΟΣ|Onoma=Null|")));
    EXPECT_EQ(Setting("TrexeiPrvthFora"), QStringLiteral("1"));
}

TEST_F(PersonalDataTest, AFailedStoreAsksWhetherToLeaveWithoutTheData)
{
    win32::DeleteSetting(Tavlora, VariablesSection, QStringLiteral("TrexeiPrvthFora"));
    const QString empty = Row(QStringLiteral("tavlora.mdb"));
    Open();
    f->Text1[1]->SetFocus();
    f->Text1[1]->TypeText(QStringLiteral("ΓΙΑΝΝΗΣ"));
    auto other = dao::OpenDatabase(dir.filePath(QStringLiteral("tavlora.mdb")));
    other->BeginTrans();
    // The uncommitted change from a second connection holds the row, so the form's own store
    // fails.
    other->Execute(QStringLiteral("update stoixeia_xrhsth set epvnymo = 'Χ'"));
    // No comes first because it leaves the form open for the second click; Yes hides it.
    for (int answer : {forms::vbNo, forms::vbYes}) {
        forms::Script::ClearLog();
        // Answers are used up in order: OK for the error message, then the reply to the question.
        forms::Script::Answer(forms::vbOK);
        forms::Script::Answer(answer);
        QTest::mouseClick(f->Command1[4], Qt::LeftButton);
        const auto& log = forms::Script::Log();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(log[0].text.startsWith(QStringLiteral("Λάθος με αριθμό ")));
        EXPECT_EQ(log[1].text, QStringLiteral("Τα στοιχεία δεν αποθηκεύτηκαν. Να κλείσει η φόρμα χωρίς αποθήκευση;"));
        EXPECT_EQ(log[1].style, forms::vbYesNo | forms::vbQuestion);
        EXPECT_EQ(f->isHidden(), answer == forms::vbYes);
        EXPECT_EQ(f->Text1[1]->Text(), QStringLiteral("ΓΙΑΝΝΗΣ"));
    }
    // Undoes the other connection's 'Χ' before the row is read, so any difference left would come
    // from the form.
    other->Rollback();
    other->Close();
    EXPECT_EQ(Row(QStringLiteral("tavlora.mdb")), empty);
    // The mark is written only after a successful store, so leaving without the data keeps the
    // next start a first one.
    EXPECT_EQ(Setting("TrexeiPrvthFora"), Missing);
}

} // namespace
