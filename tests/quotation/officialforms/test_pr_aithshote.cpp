// The print hub and the frame of the official-form prints: the document of
// each selector drawn here, the empty preview of the others, printing, the
// caption without a printer, and the contract handed to the document editor.
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/BlankForms.h"
#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "tests/quotation/officialforms/OfficialFormsFixture.h"
#include <QFile>
#include <memory>

namespace {

using print::Item;

class HubTest : public testsupport::OfficialFormsTest {
protected:
    PR_AithshOTE& Load(float selector, NeoErgo* sheet = nullptr)
    {
        ReportSelector = selector;
        hub = std::make_unique<PR_AithshOTE>(nullptr, sheet);
        hub->Load();
        return *hub;
    }
    void TearDown() override
    {
        hub.reset();
        OfficialFormsTest::TearDown();
    }
    // A fake lexor: writes its arguments, one a line, beside itself.
    void InstallLexor(const char* interpreter = "/bin/sh")
    {
        QFile f(dir.filePath("lexor"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!") + interpreter + "\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    static void Setting(const char* name, const QString& value)
    {
        win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QString::fromLatin1(name), value);
    }
    std::unique_ptr<PR_AithshOTE> hub;
};

TEST_F(HubTest, SelectorsWithoutAnEntryGiveAnEmptyPreview)
{
    for (float selector : {0.0f, 150.0f, 10.5f, 30.0f, 40.0f, 1.0f, 2.0f, 3.0f, 50.0f, 80.0f, 90.0f}) {
        EXPECT_EQ(Load(selector).Tg->PageCount(), 0) << selector;
        hub->Show();
        hub->Form_Activate();
        EXPECT_FALSE(hub->isHidden()) << selector;
        hub->Unload();
    }
}

TEST_F(HubTest, FramePrintsThroughTheDialogHereAndDirectlyInTheConsumerPrints)
{
    BlankForms::EnsureInFolder(dir.path());
    Load(70).Form_Activate();
    EXPECT_EQ(hub->Caption(), QStringLiteral("  στον  Laser"));
    EXPECT_FALSE(hub->ektypvshs[6]->Visible());
    hub->ektypvshs[2]->trigger();
    ASSERT_FALSE(forms::Script::Log().empty());
    EXPECT_EQ(forms::Script::Log().back().kind, forms::Prompt::Message);     // the print dialog
    EXPECT_EQ(printed, (std::vector<std::pair<int, QString>>{{1, QStringLiteral("Laser")}}));

    JobDb->Execute(QStringLiteral("insert into typosB (MaxCurrent) values ('25')"));
    Ektypvsh_dhlvsh_Katanalvth consumer(nullptr);
    consumer.Load();
    forms::Script::ClearLog();
    consumer.ektypvshs[2]->trigger();
    EXPECT_TRUE(forms::Script::Log().empty());                               // action 11: no dialog
    EXPECT_EQ(printed.size(), 2u);
    consumer.ektypvshs[4]->trigger();                                        // the page on view
    EXPECT_EQ(printed.size(), 3u);

    const QStringList none;
    print::SetPrintersForTests(&none);
    for (PrintPreviewWindow* w : {static_cast<PrintPreviewWindow*>(hub.get()), static_cast<PrintPreviewWindow*>(&consumer)}) {
        w->Form_Activate();
        EXPECT_EQ(w->Caption(), QStringLiteral(" Προσοχή δεν υπάρχει ορισμένος εκτυπωστής)"));
        EXPECT_FALSE(w->ektypvshs[1]->Enabled());
        EXPECT_FALSE(w->ektypvshs[2]->Enabled());
        EXPECT_TRUE(w->ektypvshs[4]->Enabled());
        EXPECT_TRUE(w->ektypvshs[10]->Enabled());
    }
    consumer.Unload();

    hub->Tg->SetOrientation(1);
    hub->Tg->SetPhysicalPage(true);
    hub->PageReset();                                                        // SetUpPage
    EXPECT_EQ(hub->Tg->Orientation(), 0);
    EXPECT_FALSE(hub->Tg->PhysicalPage());
    EXPECT_EQ(hub->Tg->HdrSetting(), 13);
    EXPECT_EQ(hub->Tg->PaperSize(), 9);
}

TEST_F(HubTest, BlankInstallerDeclarationHasTwoPagesEachOverItsImage)
{
    Picture(QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"));
    Picture(QStringLiteral("YPEYUHNH_DHLVSH_2.JPG"));                        // found in any letter case
    const print::LayoutControl& tg = *Load(10).Tg;
    ASSERT_EQ(tg.PageCount(), 2);
    const QRectF boxes[2] = {{850.4, 793.7, 10771.7, 15420.5}, {453.5, 510.2, 10488.2, 15420.5}};
    for (int page = 0; page < 2; ++page) {
        const std::vector<Item> pictures = Of(tg.Pages()[size_t(page)], Item::Picture);
        ASSERT_EQ(pictures.size(), 1u) << page;
        const QRectF r = pictures[0].rect;
        EXPECT_NEAR(r.left(), boxes[page].left(), 0.1);
        EXPECT_NEAR(r.top(), boxes[page].top(), 0.1);
        EXPECT_NEAR(r.width(), boxes[page].width(), 0.1);
        EXPECT_NEAR(r.height(), boxes[page].height(), 0.1);
    }
    EXPECT_NEAR(tg.MarginLeft(), 850.4, 0.1);
    EXPECT_EQ(tg.MarginBottom(), 0);
}

TEST_F(HubTest, MissingImageLeavesThePageWithoutBackgroundNeverAnEarlierPicture)
{
    Picture(QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"));
    QFile bad(dir.filePath("Ypeyuhnh_dhlvsh_2.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();
    const print::LayoutControl& tg = *Load(10).Tg;
    ASSERT_EQ(tg.PageCount(), 2);
    EXPECT_EQ(Of(tg.Pages()[0], Item::Picture).size(), 1u);
    EXPECT_TRUE(Of(tg.Pages()[1], Item::Picture).empty());
    EXPECT_TRUE(hub->Picture1->Picture().isNull());

    Load(60);                                                                // no image at all
    ASSERT_EQ(hub->Tg->PageCount(), 1);
    EXPECT_TRUE(Of(hub->Tg->Pages()[0], Item::Picture).empty());
    EXPECT_EQ(Texts(hub->Tg->Pages()[0]), (std::vector<Placed>{{QStringLiteral("ΑΤΤΙΚΗ"), Cm(2.8), Cm(4.9)}}));
}

TEST_F(HubTest, MillimetrePaperCoversTheWholeSheetFromPastItsCorner)
{
    BlankForms::EnsureInFolder(dir.path());
    const print::LayoutControl& tg = *Load(20).Tg;
    ASSERT_EQ(tg.PageCount(), 1);
    EXPECT_TRUE(tg.PhysicalPage());
    const std::vector<Item> pictures = Of(tg.Pages()[0], Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0].rect.left(), -170.1, 0.1);
    EXPECT_NEAR(pictures[0].rect.top(), -283.5, 0.1);
    EXPECT_EQ(pictures[0].rect.width(), 11904);
    EXPECT_EQ(pictures[0].rect.height(), 16836);
    EXPECT_TRUE(pictures[0].physical);
    EXPECT_EQ(tg.HdrSetting(), 13);
}

TEST_F(HubTest, BlankAuthorisationPrintsTheAreaInBoldArial10)
{
    BlankForms::EnsureInFolder(dir.path());
    const print::LayoutControl& tg = *Load(60).Tg;
    ASSERT_EQ(tg.PageCount(), 1);
    EXPECT_EQ(tg.MarginBottom(), 100);
    const print::Page& page = tg.Pages()[0];
    const std::vector<Item> pictures = Of(page, Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0].rect.width(), Cm(18.3), 0.1);
    EXPECT_EQ(Texts(page), (std::vector<Placed>{{QStringLiteral("ΑΤΤΙΚΗ"), 1587.4, 2778.0}}));
    const Item text = Of(page, Item::Text)[0];
    EXPECT_EQ(text.font, (print::FontSpec{QStringLiteral("arial"), 10, true, false}));
    EXPECT_EQ(text.colour, 0);

    Setting("PerioxhDEH", QString());                                        // empty: an empty text
    Load(60);
    EXPECT_TRUE(Texts(hub->Tg->Pages()[0]).empty());
}

TEST_F(HubTest, BlankConsumerDeclarationPrintsAreaAndOfficeWhateverTheBlueInk)
{
    BlankForms::EnsureInFolder(dir.path());
    NeoErgo sheet;
    for (int ink : {0, 1}) {
        sheet.Check2->SetValue(ink);
        const print::LayoutControl& tg = *Load(70, &sheet).Tg;
        ASSERT_EQ(tg.PageCount(), 1);
        const print::Page& page = tg.Pages()[0];
        EXPECT_EQ(Texts(page), (std::vector<Placed>{{QStringLiteral("ΑΤΤΙΚΗ"), Cm(3.5), Cm(1.7)},
                                                    {QStringLiteral("ΑΘΗΝΑ"), Cm(4.5), Cm(2.4)}}));
        for (const Item& t : Of(page, Item::Text)) {
            EXPECT_EQ(t.font, (print::FontSpec{QStringLiteral("Arial"), 11.25, false, false}));
            EXPECT_EQ(t.colour, 0) << ink;
        }
        EXPECT_EQ(Of(page, Item::Picture).size(), 1u);
    }
    Setting("PerioxhDEH", QStringLiteral("ΑΧΑΪΑ"));
    Setting("PraktoreioDEH", QStringLiteral("ΠΑΤΡΑ"));
    Load(70);
    EXPECT_EQ(Texts(hub->Tg->Pages()[0]), (std::vector<Placed>{{QStringLiteral("ΑΧΑΪΑ"), Cm(3.5), Cm(1.7)},
                                                               {QStringLiteral("ΠΑΤΡΑ"), Cm(4.5), Cm(2.4)}}));
}

TEST_F(HubTest, ContractOpensInTheEditorAndTheWindowHides)
{
    InstallLexor();
    QFile contract(dir.filePath("symfvnitiko.rtf"));
    ASSERT_TRUE(contract.open(QIODevice::WriteOnly));
    contract.write("{\\rtf1 x}");
    contract.close();
    Load(100);
    EXPECT_EQ(hub->Tg->PageCount(), 0);
    QFile args(dir.filePath("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QFile::encodeName(dir.filePath("symfvnitiko.rtf")) + "\n");
    args.close();
    EXPECT_TRUE(forms::Script::Log().empty());
    hub->Show();
    hub->Form_Activate();
    EXPECT_TRUE(hub->isHidden());
    EXPECT_TRUE(printed.empty());
}

TEST_F(HubTest, ContractFailuresAreToldAndTheWindowStillHides)
{
    InstallLexor();
    Load(100);                                                               // no contract
    EXPECT_FALSE(QFile::exists(dir.filePath("args")));
    EXPECT_TRUE(testsupport::Logged(forms::Prompt::Message, QStringLiteral("Δεν βρέθηκε το αρχείο του συμφωνητικού")));

    QFile contract(dir.filePath("SYMFVNITIKO.RTF"));                         // any case
    ASSERT_TRUE(contract.open(QIODevice::WriteOnly));
    contract.close();
    InstallLexor("/nonexistent/interpreter");                                // an editor that does not start
    forms::Script::ClearLog();
    Load(100);
    EXPECT_TRUE(testsupport::Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό 53")));
    hub->Show();
    hub->Form_Activate();
    EXPECT_TRUE(hub->isHidden());
}

} // namespace
