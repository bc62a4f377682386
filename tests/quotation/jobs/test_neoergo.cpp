// The job sheet on an installed program: its boxes against the columns of
// taytothta, the typing, leaving and validation rules through the real
// boxes, its commands, the official forms, the settings, the return with
// the cash book, and the hand-over to a fake drawing editor.
#include "quotation/jobs/NeoErgo.h"
#include "quotation/clientbook/JobConnection.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include "quotation/jobs/Tavlora1.h"
#include "quotation/jobs/Ylika.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "quotation/officialforms/Ektypvsh_ejoysiodothshs.h"
#include "quotation/officialforms/FR_AithshOTE.h"
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "quotation/officialforms/PR_Dhlvsh.h"
#include "quotation/clientbook/kentriko.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <memory>
#include "tests/support/InstalledProgram.h"

namespace {

const QString Job = QStringLiteral("050324102012.mdb");

class JobSheetTest : public testsupport::InstalledProgramTest {
protected:
    void SetUp() override
    {
        InstalledProgramTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("tavlora.mdb")), dir.filePath(Job)));
        CurrentFile = Job;
        Procs::UpgradeJobDatabase();
        JobConnection::Close();
        LoggedUserRights.NaBlepeiTimes = true;
        db = dao::OpenDatabase(dir.filePath(Job));
    }
    void TearDown() override
    {
        sheet.reset();
        if (db) db->Close();
        InstalledProgramTest::TearDown();
    }

    void Set(const char* field, const rt::Variant& v)
    {
        db->Execute(QStringLiteral("update taytothta set %1 = ?").arg(QLatin1String(field)), dao::dbFailOnError, {v});
    }
    rt::Variant Get(const char* field)
    {
        auto rs = db->OpenRecordset(QStringLiteral("select %1 from taytothta").arg(QLatin1String(field)),
                                    dao::dbOpenSnapshot);
        return rs->Fields(0).Value();
    }
    rt::Variant Get(int position)
    {
        auto rs = db->OpenRecordset(QStringLiteral("select * from taytothta"), dao::dbOpenSnapshot);
        return rs->Fields(position).Value();
    }

    // The sheet, loaded and on screen as the active window, with measurement
    // and budget allowed as the main window allows them for a job.
    NeoErgo& Open()
    {
        sheet = std::make_unique<NeoErgo>();
        sheet->Show();
        sheet->activateWindow();
        QElapsedTimer t;
        t.start();
        while (QApplication::activeWindow() != sheet.get() && t.elapsed() < 2000) QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), sheet.get());
        sheet->Command1[2]->SetEnabled(true);
        sheet->Command1[3]->SetEnabled(true);
        return *sheet;
    }
    QString Box(int i) { return sheet->Text1[i]->Text(); }
    void Tab(int tab)
    {
        QTest::mouseClick(sheet->Strip1, Qt::LeftButton, Qt::NoModifier, sheet->Strip1->TabRect(tab).center());
        ASSERT_EQ(sheet->Strip1->SelectedIndex(), tab);
    }
    void Press(forms::CommandButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Leaves a box the way the user does: the focus moves to the next one.
    void TypeAndLeave(int box, const QString& keys)
    {
        QWidget* w = sheet->Text1[box]->Widget();
        w->setFocus();
        QTest::keyClicks(w, keys);
        QTest::keyClick(w, Qt::Key_Tab);
    }
    static std::vector<forms::Prompt> Prompts(forms::Prompt::Kind kind)
    {
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == kind) out.push_back(p);
        return out;
    }
    static QStringList Balloons()
    {
        QStringList out;
        for (const forms::Prompt& p : Prompts(forms::Prompt::Balloon)) out << p.text;
        return out;
    }
    // Where a balloon beside the control points: form, one container, control, offset.
    QPointF Beside(QWidget* control, QWidget* container, int dx, int dy)
    {
        const double x = forms::TwipsLeft(sheet.get()) + forms::TwipsLeft(container) + forms::TwipsLeft(control) + dx;
        const double y = forms::TwipsTop(sheet.get()) + forms::TwipsTop(container) + forms::TwipsTop(control) + dy;
        return {x / forms::TwipsPerPixel, y / forms::TwipsPerPixel};
    }
    // Installs a fake drawing editor that writes the number of its arguments.
    QString FakeEditor()
    {
        QDir(dir.path()).mkpath(QStringLiteral("sxediastiko"));
        const QString program = dir.filePath(QStringLiteral("sxediastiko/ruzadu"));
        QFile f(program);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho $# > \"$(dirname \"$0\")/started.txt\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return dir.filePath(QStringLiteral("sxediastiko/started.txt"));
    }
    static QByteArray WaitForFile(const QString& path)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray b = f.readAll();
                if (b.endsWith('\n')) return b;
            }
            QTest::qWait(20);
        }
        return {};
    }

    dao::DatabasePtr db;
    std::unique_ptr<NeoErgo> sheet;
};

TEST_F(JobSheetTest, EveryBoxShowsItsColumnAndIsSavedBackFieldByField)
{
    const QDateTime offer(QDate(2024, 3, 5), QTime(0, 0));
    Set("Hmeromhnia", offer);
    Set("Hmeromhnia_epimetrhshs", rt::Variant::Null());
    Set("hmeromhnia_proypologismoy", rt::Variant::Null());
    Set("ergodoths", "Παπαδόπουλος");
    Set("Hlektrologos", "");
    Set("ergo", "Κατοικία");
    Set("uesh", "Οδός 1");
    Set("nomos", "Αττικής");
    Set("kataskeyh", "Αθήνα");
    Set("prokatabolh", rt::Variant(1500.0f));
    Set("Eisagvgh", "Εισαγωγή\r\nδεύτερη");
    Set("Epilogos", "Επίλογος");
    Set("oros3", "Όροι 3");
    Set("oros4", "Όροι 4");
    Set("KatoikosErgodoths", "Αθήνα");
    Set("OdosErgodoth", "Ερμού 2");
    Set("AFMergodoth", "123456789");
    Set("ArAdeias", "Α-55");
    Set("KostosDhloshsKaiRuzadun", "250");
    Set("posostoProkatabolhs", "30");
    Set("PosostoSolinoseos", rt::Variant::Null());
    Set("PosostoSirmatoshs", "30");
    Set("PosostoDokimhs", "10");
    Set("XronosPeratvshs", "1/6/2024");
    Set("Eidikothta", rt::Variant::Null());
    Set("AdeiaA", "");
    Set("LhjhA", rt::Variant::Null());

    Open();
    const std::pair<int, const char*> shown[] = {
        {0, "5/3/2024"}, {11, "5/3/2024"}, {12, "5/3/2024"}, {15, "01/06/2024"}, {2, "Κατοικία"},
        {3, "Οδός 1"}, {5, "Αθήνα"}, {4, "Αττικής"}, {1, "Παπαδόπουλος"}, {13, "Αθήνα"}, {17, "Ερμού 2"},
        {14, "123456789"}, {16, "Α-55"}, {18, "250,00"}, {6, "1500"}, {19, "30"}, {20, "0"}, {21, "30"},
        {22, "10"}, {23, " "}, {24, " "}, {25, " "}, {7, "Εισαγωγή\r\nδεύτερη"}, {8, "Επίλογος"},
        {9, "Όροι 3"}, {10, "Όροι 4"},
    };
    for (const auto& [box, text] : shown) EXPECT_EQ(Box(box), QString::fromUtf8(text)) << box;
    EXPECT_FALSE(sheet->Check2->Value());

    // Leaving the boxes rewrites dates and amounts.
    TypeAndLeave(0, QString());
    EXPECT_EQ(Box(0), QStringLiteral("05/03/2024"));
    TypeAndLeave(6, QString());
    EXPECT_EQ(Box(6), QStringLiteral("1.500,00"));
    sheet->Text1[20]->SetText(QStringLiteral("30"));
    sheet->Text1[2]->SetText(QStringLiteral("  Κατοικία  "));

    sheet->SaveJobSheet();
    struct Stored {
        const char* field;
        rt::Variant value;
    };
    const Stored stored[] = {
        {"Hmeromhnia", offer}, {"Hmeromhnia_epimetrhshs", offer}, {"hmeromhnia_proypologismoy", offer},
        {"ergodoths", "Παπαδόπουλος"}, {"ergo", "Κατοικία"}, {"uesh", "Οδός 1"}, {"nomos", "Αττικής"},
        {"kataskeyh", "Αθήνα"}, {"prokatabolh", rt::Variant(1500.0f)}, {"Eisagvgh", "Εισαγωγή\r\nδεύτερη"},
        {"Epilogos", "Επίλογος"}, {"oros3", "Όροι 3"}, {"oros4", "Όροι 4"}, {"KatoikosErgodoths", "Αθήνα"},
        {"OdosErgodoth", "Ερμού 2"}, {"AFMergodoth", "123456789"}, {"ArAdeias", "Α-55"},
        {"KostosDhloshsKaiRuzadun", "250,00"}, {"posostoProkatabolhs", "30"}, {"PosostoSolinoseos", "30"},
        {"PosostoSirmatoshs", "30"}, {"PosostoDokimhs", "10"}, {"XronosPeratvshs", "01/06/2024"},
        {"Eidikothta", " "}, {"AdeiaA", " "}, {"LhjhA", " "},
    };
    for (const Stored& s : stored) EXPECT_EQ(Get(s.field), s.value) << s.field;
    const QString electrician = Get(5).toText();
    EXPECT_EQ(electrician, QString::fromUtf8("Hλεκτρολόγος:"));
    EXPECT_EQ(electrician.at(0).unicode(), 0x48);
    EXPECT_EQ(SharedRecordset, nullptr);   // the save's recordset is closed

    // Loaded again, the stored texts come back as they went.
    sheet.reset();
    Open();
    const std::pair<int, const char*> again[] = {
        {0, "5/3/2024"}, {6, "1500"}, {18, "250,00"}, {20, "30"}, {23, " "}, {24, " "}, {25, " "}, {15, "01/06/2024"},
    };
    for (const auto& [box, text] : again) EXPECT_EQ(Box(box), QString::fromUtf8(text)) << box;
}

} // namespace
