// The print hub and the frame of the official-form prints: the document of
// each selector drawn here, the empty preview of the others, printing, the
// caption without a printer, and the contract handed to the document editor.
#include "quotation/documents/ContractTemplate.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/BlankForms.h"
#include "quotation/officialforms/Ektypvsh_dhlvsh_Katanalvth.h"
#include "quotation/officialforms/FR_AithshOTE.h"
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "tests/quotation/officialforms/OfficialFormsFixture.h"
#include "tests/support/StartedPrograms.h"
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <algorithm>
#include <map>
#include <memory>

namespace {

using print::Item;

// Fixture that keeps one hub window at a time in hub. Load serves the selectors that need no
// opening form. The tests that print a filled-in form build the window themselves, because
// Application, Declaration or Memo must be set between construction and Load.
class HubTest : public testsupport::OfficialFormsTest {
protected:
    // Sets the global ReportSelector before the window is built and loaded, so the window draws
    // for that selector. The previous window is destroyed here: references taken from an earlier
    // Load, such as its Tg or a page of it, are dead after the next one.
    PR_AithshOTE& Load(float selector, NeoErgo* sheet = nullptr)
    {
        ReportSelector = selector;
        hub = std::make_unique<PR_AithshOTE>(nullptr, sheet);
        hub->Load();
        return *hub;
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down what it was opened on.
        hub.reset();
        OfficialFormsTest::TearDown();
    }
    // A fake lexor beside the program: writes its arguments, one a line,
    // into the folder of the file it is given (the data folder).
    void InstallLexor(const char* interpreter = "/bin/sh")
    {
        // The script goes into the programs folder, not the data folder. Opening for writing
        // truncates it, so a second call replaces the first script; the owner's write permission
        // set below keeps that possible.
        QFile f(QDir(programs.path()).filePath("lexor"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Called with /data/symfvnitiko.rtf, the script writes /data/args holding that path and a
        // newline. A second argument would show up as a second line, so comparing the whole file
        // also checks the number of arguments.
        f.write(QByteArray("#!") + interpreter + "\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$1\")/args\"\n");
        f.close();
        // Without the execute permission the system would refuse to start the script, whatever its
        // interpreter.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A member of the fixture, so it outlives the sheets and forms that are locals of a test body.
    std::unique_ptr<PR_AithshOTE> hub;
};

TEST_F(HubTest, SelectorsWithoutAnEntryGiveAnEmptyPreview)
{
    // 1, 2 and 3 print the boxes of the form that opens them: without one
    // there is nothing to print.
    for (float selector : {0.0f, 150.0f, 10.5f, 30.5f, 1.0f, 2.0f, 3.0f}) {
        // 10.5 and 30.5 stand beside the real selectors 10 and 30: a selector cut to a whole
        // number would draw their documents and give pages here.
        EXPECT_EQ(Load(selector).Tg->PageCount(), 0) << selector;
        hub->Show();
        hub->Form_Activate();
        // An empty preview stays on the screen after activation, unlike the contract's window,
        // which hides itself.
        EXPECT_FALSE(hub->isHidden()) << selector;
        hub->Unload();
    }
}

TEST_F(HubTest, FramePrintsThroughTheDialogHereAndDirectlyInTheConsumerPrints)
{
    BlankForms::EnsureInFolder(dir.path());
    // Activation is what writes the printer's name into the caption, so it is called before the
    // caption is read.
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
    // The hub's print dialog has left an entry in the log; without clearing it, the check for no
    // dialog below would fail on that entry.
    forms::Script::ClearLog();
    consumer.ektypvshs[2]->trigger();
    EXPECT_TRUE(forms::Script::Log().empty());                               // action 11: no dialog
    EXPECT_EQ(printed.size(), 2u);
    consumer.ektypvshs[4]->trigger();                                        // the page on view
    EXPECT_EQ(printed.size(), 3u);

    // The pointer leads to an empty list, which means no printers at all. The list is a local of
    // the test body, so it lives until the last activation below.
    const QStringList none;
    print::SetPrintersForTests(&none);
    // The two windows have different types, and a braced list in a range loop needs one common
    // type, hence the casts to the shared base. Both must react alike: entries 1 and 2 go grey
    // while 4 and 10 stay usable without a printer.
    for (PrintPreviewWindow* w : {static_cast<PrintPreviewWindow*>(hub.get()), static_cast<PrintPreviewWindow*>(&consumer)}) {
        w->Form_Activate();
        EXPECT_EQ(w->Caption(), QStringLiteral(" Προσοχή δεν υπάρχει ορισμένος εκτυπωστής)"));
        EXPECT_FALSE(w->ektypvshs[1]->Enabled());
        EXPECT_FALSE(w->ektypvshs[2]->Enabled());
        EXPECT_TRUE(w->ektypvshs[4]->Enabled());
        EXPECT_TRUE(w->ektypvshs[10]->Enabled());
    }
    consumer.Unload();

    // Both values are first moved away from what the reset gives, orientation 1 against 0 and
    // physical page true against false, so the checks below cannot pass on values that were there
    // already.
    hub->Tg->SetOrientation(1);
    hub->Tg->SetPhysicalPage(true);
    hub->PageReset();                                                        // SetUpPage
    EXPECT_EQ(hub->Tg->Orientation(), 0);
    EXPECT_FALSE(hub->Tg->PhysicalPage());
    EXPECT_EQ(hub->Tg->HdrSetting(), 13);
    EXPECT_EQ(hub->Tg->PaperSize(), 9);
}

// The window is centred and made normal when it becomes active from another
// form of the program, not when it comes back from a message box or a
// dialog (nor from another program): a window the user moved or maximised
// stays so.
TEST_F(HubTest, FrameIsCentredWhenActivatedFromAFormOnly)
{
    BlankForms::EnsureInFolder(dir.path());
    Load(70);
    // The window is active once before the cases start, so each later activation is a return to it
    // from the box or the form.
    Activate(hub.get());
    struct Case {
        const char* away;                  // what was active in between
        bool centred;
    };
    const Case cases[] = {{"message box", false}, {"form", true}};
    for (const Case& c : cases) {
        // Each case starts again from a normal window at (3, 4), since the form case before it may
        // have moved the window.
        hub->showNormal();
        hub->move(3, 4);
        // Lets the pending show and move take effect before another window is activated, so that a
        // late move is not taken for centring.
        QApplication::processEvents();
        QMessageBox box;
        // Both windows are created in each round, but only the one the case names is activated.
        // The form loads under selector 70, which is still set from the start of the test.
        PR_AithshOTE form;
        form.Load();
        if (QLatin1String(c.away) == QLatin1String("form")) Activate(&form);
        else Activate(&box);
        Activate(hub.get());
        // The position alone tells the outcome: still (3, 4) means left where the user put it,
        // anything else means it was centred.
        EXPECT_EQ(hub->pos() != QPoint(3, 4), c.centred) << c.away;
    }
    // The same return from a message box, now with a maximised window: making it normal again
    // would lose the user's choice.
    hub->showMaximized();
    QApplication::processEvents();
    QMessageBox box;
    Activate(&box);
    Activate(hub.get());
    EXPECT_TRUE(hub->isMaximized());
}

TEST_F(HubTest, BlankInstallerDeclarationHasTwoPagesEachOverItsImage)
{
    Picture(QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"));
    Picture(QStringLiteral("YPEYUHNH_DHLVSH_2.JPG"));                        // found in any letter case
    const print::LayoutControl& tg = *Load(10).Tg;
    ASSERT_EQ(tg.PageCount(), 2);
    // Left, top, width and height in twips, at 1440 / 2.54 = 566.93 to the centimetre: the first
    // box is 1.5, 1.4, 19 and 27.2 cm, the second 0.8, 0.9, 18.5 and 27.2 cm.
    const QRectF boxes[2] = {{850.4, 793.7, 10771.7, 15420.5}, {453.5, 510.2, 10488.2, 15420.5}};
    for (int page = 0; page < 2; ++page) {
        const std::vector<Item> pictures = Of(tg.Pages()[size_t(page)], Item::Picture);
        // Stops here when the picture is absent, since pictures[0] below would read past an empty
        // vector.
        ASSERT_EQ(pictures.size(), 1u) << page;
        const QRectF r = pictures[0].rect;
        EXPECT_NEAR(r.left(), boxes[page].left(), 0.1);
        EXPECT_NEAR(r.top(), boxes[page].top(), 0.1);
        EXPECT_NEAR(r.width(), boxes[page].width(), 0.1);
        EXPECT_NEAR(r.height(), boxes[page].height(), 0.1);
    }
    // 850.4 twips are 1.5 cm, the left edge of the first image; the second image starts at 0.8 cm,
    // to the left of this margin.
    EXPECT_NEAR(tg.MarginLeft(), 850.4, 0.1);
    EXPECT_EQ(tg.MarginBottom(), 0);
}

TEST_F(HubTest, BlankConnectionApplicationsTypeAOnePageTypeBWithTheEmptyMachinesTable)
{
    BlankForms::EnsureInFolder(dir.path());
    {
        // The block keeps this reference from being used later: it leads into the window that
        // Load(40) destroys.
        const print::LayoutControl& tg = *Load(30).Tg;
        ASSERT_EQ(tg.PageCount(), 1);
        const std::vector<Item> pictures = Of(tg.Pages()[0], Item::Picture);
        ASSERT_EQ(pictures.size(), 1u);
        ExpectBox(pictures[0].rect, 1.6, 0.3, 18.5, 14.2);
        // The image is compared by its size in pixels with the file in the data folder, so the
        // picture is carried at full resolution and only its box on the page is scaled.
        EXPECT_EQ(pictures[0].picture.size(), QImage(dir.filePath("typoya.jpg")).size());
        EXPECT_EQ(tg.Pages()[0].items.size(), 1u);   // nothing else
        EXPECT_NEAR(tg.MarginTop(), Cm(0.5), 0.1);
        hub->Unload();
    }
    const print::LayoutControl& tg = *Load(40).Tg;
    ASSERT_EQ(tg.PageCount(), 2);
    const std::vector<Item> pictures = Of(tg.Pages()[0], Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    ExpectBox(pictures[0].rect, 0.6, 0.4, 19, 13.8);
    EXPECT_EQ(tg.Pages()[0].items.size(), 1u);
    // Of 242 places 188 remain. The title in column 1 runs over rows 1 to 20 and covers 19. The
    // captions of 10, 5 and 4 rows cover 9 + 4 + 3 = 16. The heading over columns 2 and 3 covers
    // 1, and the notes in rows 21 and 22, over columns 2 to 11, cover 9 each.
    const std::vector<Item> cells = Of(tg.Pages()[1], Item::Cell);
    // 22 rows of 11 cells, less those that the merged title, group captions,
    // heading and notes cover.
    EXPECT_EQ(cells.size(), size_t(22 * 11 - 19 - 16 - 1 - 2 * 9));
    // Keyed by row and column counted from 1, while the items count from 0. A merged cell is found
    // under its top left place.
    std::map<std::pair<int, int>, Item> items;
    for (const Item& c : cells) items[std::make_pair(c.row + 1, c.col + 1)] = c;
    // A place covered by a merge has no entry, and the map then answers with a default Item
    // instead of failing. Ask only for places that the table really keeps.
    const auto at = [&](int row, int col) { return items[std::make_pair(row, col)]; };
    EXPECT_NEAR(at(1, 1).rect.top(), Cm(2), 1);
    EXPECT_TRUE(at(1, 1).vertical);
    EXPECT_TRUE(at(2, 2).vertical);
    EXPECT_EQ(at(1, 2).rect.width(), 1000);                // columns 2 and 3
    EXPECT_EQ(at(21, 2).rect.width(), 10700);              // columns 2 to 11
    // The numbering starts again in each of the three groups: 10, 5 and 4 rows, 19 in all, for
    // rows 2 to 20.
    const int numbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 1, 2, 3, 4};
    for (int r = 2; r <= 20; ++r) {
        // Row 12 takes numbers[10], which is 1: the first row of the second group, where that
        // group's caption is also expected below.
        EXPECT_EQ(at(r, 3).text, QString::number(numbers[r - 2])) << r;
        for (int c = 4; c <= 11; ++c) {
            EXPECT_TRUE(at(r, c).text.isEmpty()) << r << "," << c;
            EXPECT_TRUE(at(r, c).frame) << r << "," << c;
        }
    }
    EXPECT_EQ(at(12, 2).text, QStringLiteral("Ηλεκτροσυγκ."));
    EXPECT_EQ(at(22, 1).text, QStringLiteral("(5)"));
    // The document must have been ended by Load, not left open for more output.
    EXPECT_FALSE(tg.DocStarted());
}

TEST_F(HubTest, MissingImageLeavesThePageWithoutBackgroundNeverAnEarlierPicture)
{
    Picture(QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"));
    // The second file exists but does not decode as an image. It must count as no image, and the
    // picture of the first page must not be drawn again in its place.
    QFile bad(dir.filePath("Ypeyuhnh_dhlvsh_2.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("no picture");
    bad.close();
    const print::LayoutControl& tg = *Load(10).Tg;
    ASSERT_EQ(tg.PageCount(), 2);
    EXPECT_EQ(Of(tg.Pages()[0], Item::Picture).size(), 1u);
    EXPECT_TRUE(Of(tg.Pages()[1], Item::Picture).empty());
    // The picture holder is emptied when loading fails; a picture left in it is what a later page
    // could wrongly show.
    EXPECT_TRUE(hub->Picture1->Picture().isNull());

    // The reference tg above ends with this call, so the checks below go through hub->Tg again.
    Load(60);                                                                // no image at all
    ASSERT_EQ(hub->Tg->PageCount(), 1);
    EXPECT_TRUE(Of(hub->Tg->Pages()[0], Item::Picture).empty());
    // The area is still printed at its usual place: a missing background does not stop the text.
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
    // The picture starts 0.3 cm left of and 0.5 cm above the origin: -0.3 * 566.93 = -170.1 and
    // -0.5 * 566.93 = -283.5 twips.
    EXPECT_NEAR(pictures[0].rect.left(), -170.1, 0.1);
    EXPECT_NEAR(pictures[0].rect.top(), -283.5, 0.1);
    // 11904 by 16836 twips is about 21 by 29.7 cm, the size of an A4 sheet. These are compared
    // exactly, as whole numbers of twips.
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
    // 1587.4 and 2778.0 twips are 2.8 and 4.9 cm, the same place that the test without an image
    // expects.
    EXPECT_EQ(Texts(page), (std::vector<Placed>{{QStringLiteral("ΑΤΤΙΚΗ"), 1587.4, 2778.0}}));
    const Item text = Of(page, Item::Text)[0];
    EXPECT_EQ(text.font, (print::FontSpec{QStringLiteral("arial"), 10, true, false}));
    EXPECT_EQ(text.colour, 0);

    Setting("PerioxhDEH", QString());                                        // empty: an empty text
    // The new window reads the setting afresh. From here on page and tg of the first window are no
    // longer valid.
    Load(60);
    EXPECT_TRUE(Texts(hub->Tg->Pages()[0]).empty());
}

TEST_F(HubTest, BlankConsumerDeclarationPrintsAreaAndOfficeWhateverTheBlueInk)
{
    BlankForms::EnsureInFolder(dir.path());
    NeoErgo sheet;
    // Both states of the sheet's box must give the same black text: this print has the sheet at
    // hand but does not follow its ink.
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
    // Loaded without a sheet this time, which also shows that the blank form can be printed with
    // none. The two texts follow the settings and keep their places.
    Load(70);
    EXPECT_EQ(Texts(hub->Tg->Pages()[0]), (std::vector<Placed>{{QStringLiteral("ΑΧΑΪΑ"), Cm(3.5), Cm(1.7)},
                                                               {QStringLiteral("ΠΑΤΡΑ"), Cm(4.5), Cm(2.4)}}));
}

TEST_F(HubTest, ContractOpensInTheEditorAndTheWindowHides)
{
    // A lexor planted in the data folder, in any letter case, is never run.
    testsupport::PlantPrograms(dir.path(), {QStringLiteral("lexor"), QStringLiteral("LeXoR")});
    // This one lies in the programs folder and is the only one that may run; the planted ones lie
    // beside the contract.
    InstallLexor();
    QFile contract(dir.filePath("symfvnitiko.rtf"));
    ASSERT_TRUE(contract.open(QIODevice::WriteOnly));
    contract.write("{\\rtf1 x}");
    contract.close();
    Load(100);
    // The contract is the editor's to show, so the preview itself gets no page.
    EXPECT_EQ(hub->Tg->PageCount(), 0);
    QFile args(dir.filePath("args"));
    // Read straight after Load without waiting, so the script must have finished by the time Load
    // returns.
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QFile::encodeName(dir.filePath("symfvnitiko.rtf")) + "\n");
    args.close();
    EXPECT_FALSE(testsupport::PlantedProgramRan(dir.path()));
    EXPECT_TRUE(forms::Script::Log().empty());
    // Hiding happens on activation and not in Load, so the window is shown first, as it would be
    // in use.
    hub->Show();
    hub->Form_Activate();
    EXPECT_TRUE(hub->isHidden());
    EXPECT_TRUE(printed.empty());
}

TEST_F(HubTest, ContractFailuresAreToldAndTheWindowStillHides)
{
    InstallLexor();
    Load(100);                                                               // no contract
    // The script writes this file whenever it runs, so its absence shows that the editor was not
    // started without a contract.
    EXPECT_FALSE(QFile::exists(dir.filePath("args")));
    EXPECT_TRUE(testsupport::Logged(forms::Prompt::Message, QStringLiteral("Δεν βρέθηκε το αρχείο του συμφωνητικού")));

    QFile contract(dir.filePath("SYMFVNITIKO.RTF"));                         // any case
    ASSERT_TRUE(contract.open(QIODevice::WriteOnly));
    // The file is left empty: this case ends at starting the editor, before anything could read
    // the contract.
    contract.close();
    // The script replaces the first one and is still executable, but the interpreter in its first
    // line does not exist, so the system cannot start it.
    InstallLexor("/nonexistent/interpreter");                                // an editor that does not start
    // Drops the message about the absent contract, so the next check can only be met by what this
    // Load reports.
    forms::Script::ClearLog();
    Load(100);
    EXPECT_TRUE(testsupport::Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό 53")));
    hub->Show();
    hub->Form_Activate();
    EXPECT_TRUE(hub->isHidden());
}

// A new data folder has the contract the first start placed there: the
// entry opens it in the editor and says nothing.
TEST_F(HubTest, ANewDataFolderOpensTheDeliveredContract)
{
    // Must run before Load: this call, and not the test, puts the contract into the otherwise new
    // data folder.
    ContractTemplate::EnsureInFolder(dir.path());
    InstallLexor();
    Load(100);
    QFile args(dir.filePath("args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QFile::encodeName(dir.filePath("symfvnitiko.rtf")) + "\n");
    EXPECT_TRUE(forms::Script::Log().empty());
}

TEST_F(HubTest, OteApplicationPrintsTheFormsBoxesOverItsImageInTheSheetsInk)
{
    BlankForms::EnsureInFolder(dir.path());
    NeoErgo sheet;
    sheet.Check2->SetValue(1);
    FR_AithshOTE form(&sheet);
    form.Load();
    // A different text in each box, so that a printed text tells which box it came from. Box 0 is
    // then overwritten with a place name, because it is also printed a second time together with
    // the date.
    for (int i = 0; i <= 16; ++i) form.Text1[i]->SetText(QStringLiteral("t%1").arg(i));
    form.Text1[0]->SetText(QStringLiteral("ΠΑΤΡΑ"));
    form.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("05/03/2024")));
    // The Load of the fixture is not used here: the form must be handed to the window after it is
    // built and before it draws.
    ReportSelector = 3;
    hub = std::make_unique<PR_AithshOTE>(nullptr, &sheet);
    hub->Application = &form;
    hub->Load();
    const print::LayoutControl& tg = *hub->Tg;
    ASSERT_EQ(tg.PageCount(), 1);
    const print::Page& page = tg.Pages()[0];
    const std::vector<Item> pictures = Of(page, Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].rect.left(), 0);
    EXPECT_NEAR(pictures[0].rect.top(), Cm(1.2), 0.1);
    EXPECT_NEAR(pictures[0].rect.width(), Cm(20), 0.1);
    EXPECT_NEAR(pictures[0].rect.height(), Cm(28.5), 0.1);
    EXPECT_NEAR(tg.MarginBottom(), Cm(.1), 0.1);
    EXPECT_NEAR(tg.MarginRight(), Cm(.1), 0.1);
    const std::vector<Placed> texts = Texts(page);
    // 17 boxes, numbered 0 to 16, and one last text that joins box 0 and the date.
    ASSERT_EQ(texts.size(), 18u);
    EXPECT_EQ(texts[0], (Placed{QStringLiteral("ΠΑΤΡΑ"), Cm(15), Cm(1.9)}));
    EXPECT_EQ(texts[5], (Placed{QStringLiteral("t5"), Cm(2), Cm(9.1)}));          // "2 cm"
    EXPECT_EQ(texts[6], (Placed{QStringLiteral("t6"), Cm(12.1), Cm(9.1)}));       // "12.1 cm"
    // Printing does not follow the numbers of the boxes: box 16 comes out thirteenth, and box 15
    // seventeenth, just before the joined line.
    EXPECT_EQ(texts[12], (Placed{QStringLiteral("t16"), Cm(15), Cm(13.4)}));
    EXPECT_EQ(texts[16], (Placed{QStringLiteral("t15"), Cm(14.5), Cm(15.1)}));
    EXPECT_EQ(texts[17], (Placed{QStringLiteral("ΠΑΤΡΑ 05/03/2024"), Cm(12), Cm(25.9)}));
    for (const Item& t : Of(page, Item::Text)) {
        EXPECT_EQ(t.font, (print::FontSpec{QStringLiteral("arial"), 12, false, false}));
        // 16711680 is 255 * 65536: full blue, with the blue part in the highest byte and red in
        // the lowest.
        EXPECT_EQ(t.colour, 16711680);
    }
    // The window has a pointer to the form, so it goes first. Left to TearDown, it would outlive
    // the form, which is a local of this body.
    hub.reset();
    form.Unload();
}

TEST_F(HubTest, BlankOteApplicationPrintsTheRegistrysBranchInTheWindowsFontNeverBlue)
{
    BlankForms::EnsureInFolder(dir.path());
    Setting("PerioxhOTE", QStringLiteral("ΠΑΤΡΑ"));
    Setting("ThlefvnoOTE", QStringLiteral("2610 123456"));
    NeoErgo sheet;
    // The box is ticked on purpose: the blank application must stay black, while the filled-in one
    // above turns blue with the same sheet.
    sheet.Check2->SetValue(1);
    const print::Page& page = Load(80, &sheet).Tg->Pages().at(0);
    EXPECT_EQ(Texts(page), (std::vector<Placed>{{QStringLiteral("ΠΑΤΡΑ"), Cm(15), Cm(1.9)},
                                                {QStringLiteral("2610 123456"), Cm(15), Cm(2.8)}}));
    for (const Item& t : Of(page, Item::Text)) {
        EXPECT_EQ(t.font, (print::FontSpec{QStringLiteral("Arial"), 11.25, false, false}));
        EXPECT_EQ(t.colour, 0);
    }
    EXPECT_EQ(Of(page, Item::Picture).size(), 1u);
    Setting("PerioxhOTE", QString());
    Setting("ThlefvnoOTE", QString());
    // Empty settings print no text item at all, not an item with empty text.
    EXPECT_TRUE(Texts(Load(80).Tg->Pages().at(0)).empty());
}

TEST_F(HubTest, SolemnDeclarationPrintsItsRowsThenTheDeclaredTextAndTheDate)
{
    // The two images differ in colour, so one pixel tells which of them was drawn: red for the
    // filled-in declaration, blue for the blank one.
    Picture(QStringLiteral("dhlvsh_ypeyu.bmp"), Qt::red);
    Picture(QStringLiteral("dhlvsh_ypeyu_2.bmp"), Qt::blue);
    NeoErgo sheet;
    FR_YpeyuhnhDhlvsh form(&sheet);
    form.Load();
    for (int i = 0; i <= 14; ++i) form.Text1[i]->SetText(QStringLiteral("v%1").arg(i));
    // Thirty words of five letters with single spaces make 179 characters. At 144 twips each that
    // is about 45 cm, more than twice the width of the sheet, so the line must wrap.
    const QString longLine = QStringLiteral("αβγδε ").repeated(30).trimmed();
    form.Text1[15]->SetText(QStringLiteral("ΠΡΩΤΗ\r\n") + longLine);
    form.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("05/03/2024")));
    ReportSelector = 1;
    hub = std::make_unique<PR_AithshOTE>(nullptr, &sheet);
    hub->Declaration = &form;
    hub->Load();
    ASSERT_EQ(hub->Tg->PageCount(), 1);
    const print::Page& page = hub->Tg->Pages()[0];
    const std::vector<Item> pictures = Of(page, Item::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].picture.pixelColor(0, 0), QColor(Qt::red));
    const std::vector<Placed> texts = Texts(page);
    const std::vector<Item> items = Of(page, Item::Text);
    // The least that can be right: 15 boxes, the first declared line, two lines or more of the
    // wrapped text, and the date.
    ASSERT_GE(texts.size(), 19u);
    // Left and top in centimetres for boxes 0 to 14, in the order they are printed.
    const double rows[15][2] = {{4, 7.4}, {4, 8.2}, {12.5, 8.2}, {6, 8.9}, {6, 9.7}, {6, 10.4}, {6, 11.2},
                                {6, 11.9}, {12.5, 11.9}, {4.7, 12.7}, {10.7, 12.7}, {15.5, 12.7}, {17.7, 12.7},
                                {5.7, 13.7}, {14, 13.7}};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(texts[size_t(i)], (Placed{QStringLiteral("v%1").arg(i), Cm(rows[i][0]), Cm(rows[i][1])})) << i;
        EXPECT_EQ(items[size_t(i)].font, (print::FontSpec{QStringLiteral("arial"), 11, false, false}));
        EXPECT_EQ(items[size_t(i)].colour, 0);
    }
    // The declared text: its own line break kept, the long line wrapped
    // back to the left margin, in Courier New 12.
    EXPECT_EQ(texts[15], (Placed{QStringLiteral("ΠΡΩΤΗ"), Cm(1.5), Cm(16.4)}));
    EXPECT_EQ(texts[16].x, Cm(1.5));
    EXPECT_GT(texts[16].y, texts[15].y);
    QString joined;
    // Starts after the first declared line and stops before the last text, which is the date.
    for (size_t i = 16; i + 1 < texts.size(); ++i) {
        EXPECT_EQ(texts[i].x, Cm(1.5));
        joined += texts[i].text + QLatin1Char(' ');
    }
    EXPECT_GT(texts.size(), 18u);                                 // wrapped: more than one line
    // Joining the pieces with spaces gives the original line back, so wrapping broke it between
    // words and lost or repeated none.
    EXPECT_EQ(joined.simplified(), longLine);
    EXPECT_EQ(texts.back(), (Placed{QStringLiteral("05/03/2024"), Cm(15.5), Cm(20.7)}));
    EXPECT_EQ(items.back().font, (print::FontSpec{QStringLiteral("courier new"), 12, false, false}));
    hub.reset();

    // Blue ink with the sheet's box ticked; the image keeps its colours.
    sheet.Check2->SetValue(1);
    // Built anew because drawing is done in Load: ticking the box does not recolour pages that are
    // already drawn. The form can be used again, as it still holds its values.
    hub = std::make_unique<PR_AithshOTE>(nullptr, &sheet);
    hub->Declaration = &form;
    hub->Load();
    for (const Item& t : Of(hub->Tg->Pages()[0], Item::Text)) EXPECT_EQ(t.colour, 16711680);
    hub.reset();
    form.Unload();

    // The blank declaration: its own image alone, over the whole sheet.
    const print::Page& blank = Load(50, &sheet).Tg->Pages().at(0);
    EXPECT_TRUE(Texts(blank).empty());
    const std::vector<Item> image = Of(blank, Item::Picture);
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(image[0].rect.left(), 0);
    EXPECT_NEAR(image[0].rect.top(), Cm(.2), 0.1);
    EXPECT_NEAR(image[0].rect.width(), Cm(21), 0.1);
    EXPECT_NEAR(image[0].rect.height(), Cm(29.1), 0.1);
}

TEST_F(HubTest, ADeclaredTextPastTheFormsPageLeavesTheDateOnTheForm)
{
    Picture(QStringLiteral("dhlvsh_ypeyu.bmp"));
    NeoErgo sheet;
    sheet.Check2->SetValue(1);
    FR_YpeyuhnhDhlvsh form(&sheet);
    form.Load();
    QString text;
    // 60 lines of 12 points need at least 25.4 cm. The declared text starts 16.4 cm down the page,
    // so it must run on to a second one.
    for (int i = 1; i <= 60; ++i) text += QStringLiteral("Γραμμή %1 της δήλωσης\r\n").arg(i);
    form.Text1[15]->SetText(text);
    form.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("05/03/2024")));
    ReportSelector = 1;
    hub = std::make_unique<PR_AithshOTE>(nullptr, &sheet);
    hub->Declaration = &form;
    hub->Load();
    // Going back to the first page for the date must not add a page, nor leave the document open.
    ASSERT_EQ(hub->Tg->PageCount(), 2);
    EXPECT_FALSE(hub->Tg->DocStarted());
    // Collects the whole items and not only their texts, so the font, colour and place of the date
    // can be checked too.
    const auto dates = [](const print::Page& page) {
        std::vector<Item> out;
        for (const Item& t : Of(page, Item::Text))
            if (t.text == QStringLiteral("05/03/2024")) out.push_back(t);
        return out;
    };
    // On the form, at its place, in the declared text's font and the ink;
    // none over the declared text's next page.
    const std::vector<Item> onForm = dates(hub->Tg->Pages()[0]);
    // Exactly one: the date is neither lost nor printed twice on the form.
    ASSERT_EQ(onForm.size(), 1u);
    EXPECT_NEAR(onForm[0].rect.left(), Cm(15.5), 0.1);
    EXPECT_NEAR(onForm[0].rect.top(), Cm(20.7), 0.1);
    EXPECT_EQ(onForm[0].font, (print::FontSpec{QStringLiteral("courier new"), 12, false, false}));
    EXPECT_EQ(onForm[0].colour, 16711680);
    EXPECT_TRUE(dates(hub->Tg->Pages()[1]).empty());
    QStringList second;
    for (const Placed& p : Texts(hub->Tg->Pages()[1])) second << p.text;
    // The last declared line is also the last text of the second page, so no line is lost at the
    // end and the date does not follow it.
    EXPECT_EQ(second.back(), QStringLiteral("Γραμμή 60 της δήλωσης"));
    hub.reset();
    form.Unload();
}

TEST_F(HubTest, ADeclaredWordLongerThanALineBreaksInsteadOfLeavingThePaper)
{
    // A word wider than the line (a row of letters or dashes to fill in by
    // hand, a long address) goes on on the next line, every character on
    // the paper.
    Picture(QStringLiteral("dhlvsh_ypeyu.bmp"));
    NeoErgo sheet;
    FR_YpeyuhnhDhlvsh form(&sheet);
    form.Load();
    // 150 letters at 144 twips are 21600 twips, about 38 cm, so the word does not fit on one line
    // of the sheet and cannot be wrapped at a space.
    const QString word = QString(150, QChar(0x3BB));
    form.Text1[15]->SetText(QStringLiteral("Δηλώνω ") + word + QStringLiteral(" τέλος"));
    ReportSelector = 1;
    hub = std::make_unique<PR_AithshOTE>(nullptr, &sheet);
    hub->Declaration = &form;
    hub->Load();
    const print::Page& page = hub->Tg->Pages().at(0);
    // This local hides the record of print jobs with the same name that other tests here read.
    QString printed;
    for (const Item& t : Of(page, Item::Text)) {
        // Leaves only the declared text: the boxes are in another font, and the date, in the same
        // font, stands at 20.7 cm.
        if (t.font.name != QLatin1String("courier new") || t.rect.top() >= Cm(20.7)) continue;
        // Courier's characters are 0.6 of the size wide: 144 twips at 12 points.
        EXPECT_LE(t.rect.left() + t.text.size() * 144, page.width) << t.text.toStdString();
        EXPECT_GE(t.rect.left(), Cm(1.5) - 0.1) << t.text.toStdString();
        printed += t.text;
    }
    // The pieces were joined with nothing between them, so the word is found only if the breaks
    // neither drop a letter nor add one.
    EXPECT_TRUE(printed.contains(word)) << printed.toStdString();
    EXPECT_TRUE(printed.endsWith(QStringLiteral("τέλος"))) << printed.toStdString();
    hub.reset();
    form.Unload();
}

TEST_F(HubTest, MemoPrintsLabelledLinesInTwoBoxesAndTheGridAsOneTable)
{
    NeoErgo sheet;
    sheet.Check2->SetValue(1);                                    // the memo ignores the ink
    FR_dhlvshDES form(&sheet);
    form.Load();
    for (int i = 0; i <= 8; ++i) form.Text1[i]->SetText(QStringLiteral("m%1").arg(i));
    form.DEdit1[0]->SetValue(rt::Variant(QStringLiteral("05/03/2024")));
    // The grid counts its columns from 1 and the printed table from 0: grid cell (1, 1) becomes
    // cells[8], the first after the eight headings, and (2, 8) becomes cells[16 + 7].
    form.G1[0]->SetTextMatrix(1, 1, QStringLiteral("1"));
    form.G1[0]->SetTextMatrix(2, 8, QStringLiteral("a|b"));
    ReportSelector = 2;
    hub = std::make_unique<PR_AithshOTE>(nullptr, &sheet);
    hub->Memo = &form;
    hub->Load();
    ASSERT_EQ(hub->Tg->PageCount(), 1);
    const print::Page& page = hub->Tg->Pages()[0];
    const std::vector<Item> items = Of(page, Item::Text);
    // Finds the first item with exactly this text, spaces included, or gives null. The pointer
    // leads into items, so it is valid only as long as that vector is.
    auto find = [&](const QString& text) -> const Item* {
        for (const Item& it : items)
            if (it.text == text) return &it;
        return nullptr;
    };
    ASSERT_NE(find(QStringLiteral("ΠΡΑΚΤΟΡΕΙΟ m0")), nullptr);
    const Item* title = find(QStringLiteral("ΥΠΟΜΝΗΜΑ ΓΙΑ ΕΚΔΟΣΗ Δ.Ε.Σ."));
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->rect.left(), Cm(5.5), 0.1);
    EXPECT_EQ(title->font, (print::FontSpec{QStringLiteral("arial"), 12, true, false, true}));
    const Item* three = find(QStringLiteral("ΤΡΙΦΑΣΙΚΑ:"));
    const Item* single = find(QStringLiteral(" ΜΟΝΟΦΑΣΙΚΑ:"));
    const Item* count = find(QStringLiteral("m6"));
    ASSERT_TRUE(three && single && count);
    EXPECT_NEAR(three->rect.left(), Cm(11), 0.1);
    EXPECT_NEAR(count->rect.left(), Cm(13.5), 0.1);
    // The parts of this line are separate items, because their fonts and left edges differ, but
    // they must share one top.
    EXPECT_EQ(three->rect.top(), single->rect.top());
    EXPECT_EQ(count->rect.top(), single->rect.top());
    EXPECT_TRUE(three->font.bold);
    EXPECT_FALSE(count->font.bold);
    const Item* date = find(QStringLiteral("05/03/2024"));
    ASSERT_NE(date, nullptr);
    EXPECT_NEAR(date->rect.left(), Cm(8), 0.1);

    // The first box: from 50 twips above the first label to the line after
    // the date, from the left margin to 18.4 cm; the second up to 11.8 cm.
    const std::vector<Item> lines = Of(page, Item::Line);
    // Four lines for each box: 0 to 3 belong to the first, 4 to 7 to the second. In each, the top
    // line comes first and the bottom line third.
    ASSERT_EQ(lines.size(), 8u);
    const Item* first = find(QStringLiteral(" ΔΙΕΥΘΥΝΣΗ ΟΙΚΟΔΟΜΗΣ:"));
    const Item* dateLabel = find(QStringLiteral(" ΗΜΕΡΟΜΗΝΙΑ ΚΑΤΑΘΕΣΕΩΣ:"));
    ASSERT_TRUE(first && dateLabel);
    const QLineF top = lines[0].line;
    EXPECT_NEAR(top.y1(), first->rect.top() - 50, 0.01);
    EXPECT_NEAR(top.x1(), Cm(1.5), 0.1);
    EXPECT_NEAR(top.x2(), Cm(18.4), 0.1);
    EXPECT_NEAR(lines[2].line.y1(), dateLabel->rect.bottom(), 0.01);
    EXPECT_NEAR(lines[0].penWidth, Cm(.05), 0.1);
    EXPECT_NEAR(lines[5].line.x1(), Cm(11.8), 0.1);
    const Item* supply = find(QStringLiteral(" ΑΡΙΘΜ. ΠΑΡΟΧΗΣ ΕΡΓΟΤΑΞΙΟΥ = m8"));
    ASSERT_NE(supply, nullptr);
    EXPECT_NEAR(lines[4].line.y1(), supply->rect.top(), 0.01);
    EXPECT_NEAR(lines[6].line.y1(), supply->rect.bottom(), 0.01);

    // The table: the header once, header and row 1 bold, the columns as
    // given, a bar kept in its cell.
    const std::vector<Item> cells = Of(page, Item::Cell);
    // One heading row and 21 grid rows, 22 in all, of eight cells, stored row by row.
    ASSERT_EQ(cells.size(), 22u * 8);
    // In centimetres. They add up to 16.9, which from the left margin of 1.5 ends at 18.4, the
    // right edge of the first box.
    const double widths[8] = {1.8, 1.8, 1.8, 1.8, .5, 3.5, 3.5, 2.2};
    for (int c = 0; c < 8; ++c) {
        EXPECT_NEAR(cells[size_t(c)].rect.width(), widths[c] * 1440 / 2.54, 0.5) << c;
        EXPECT_EQ(cells[size_t(c)].align, c == 5 || c == 6 ? print::Align::Center : print::Align::Left) << c;
    }
    EXPECT_NEAR(cells[0].rect.left(), Cm(1.5), 0.1);
    EXPECT_EQ(cells[5].text, QStringLiteral("ΗΜΕΡΟΜΗΝΙΑ ΣΥΜΒΟΛΑΙΟΥ"));
    EXPECT_EQ(cells[1].text, QStringLiteral("ΑΡΙΘ.  ΔΙΑΤΑΞ"));
    // Row 0 must appear once only, with its eight cells.
    EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const Item& c) { return c.row == 0; }), 8);
    EXPECT_TRUE(cells[0].font.bold);
    EXPECT_TRUE(cells[8].font.bold);
    EXPECT_EQ(cells[8].text, QStringLiteral("1"));
    EXPECT_FALSE(cells[16].font.bold);
    EXPECT_EQ(cells[16 + 7].text, QStringLiteral("a|b"));
    EXPECT_NEAR(cells[0].padding.x(), Cm(.05), 0.1);
    EXPECT_NEAR(cells[0].padding.y(), Cm(.05), 0.1);
    for (const Item& t : items) EXPECT_EQ(t.colour, 0);
    hub.reset();
    form.Unload();
}

TEST_F(HubTest, MemoSupplyBoxFramesItsLineWhereverTheTablePushesIt)
{
    // More and more consumers' names of the full 37 characters, three lines
    // each in their column, push the supply number's line down the page and
    // on to the next: its box frames the line on the page it stands on.
    NeoErgo sheet;
    FR_dhlvshDES form(&sheet);
    form.Load();
    form.Text1[8]->SetText(QStringLiteral("123456"));
    // Set when the supply line stands at the very top of a later page. The check after the loop
    // keeps the test from passing without having met that case.
    bool movedWhole = false;
    // The first n rows get the long name and the rest are emptied, so each round makes the table
    // taller and moves the supply line a little further down.
    for (int n = 0; n <= 21; ++n) {
        for (int r = 1; r <= 21; ++r)
            form.G1[0]->SetTextMatrix(r, 8, r <= n ? QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΚΩΝΣΤΑΝΤΙΝΟΣ ΓΕΩΡΓΙΟΥ 12")
                                                   : QString());
        ReportSelector = 2;
        hub = std::make_unique<PR_AithshOTE>(nullptr, &sheet);
        hub->Memo = &form;
        hub->Load();
        // The supply line is the last thing in the memo, so its box is looked for on the last
        // page, however many pages the table takes.
        const print::Page& last = hub->Tg->Pages().back();
        const std::vector<Item> lines = Of(last, Item::Line);
        const std::vector<Item> texts = Of(last, Item::Text);
        const auto supply = std::find_if(texts.begin(), texts.end(), [](const Item& t) {
            return t.text == QStringLiteral(" ΑΡΙΘΜ. ΠΑΡΟΧΗΣ ΕΡΓΟΤΑΞΙΟΥ = 123456");
        });
        ASSERT_NE(supply, texts.end()) << n;
        // At least four and not eight: when the memo runs on to another page, the first box may
        // stay on an earlier one.
        ASSERT_GE(lines.size(), 4u) << n;
        // The box of the supply number is drawn last, so its four lines end the list: the top, a
        // side from top to bottom, then the bottom line.
        const size_t top = lines.size() - 4;
        EXPECT_NEAR(lines[top].line.y1(), supply->rect.top(), 0.01) << n;
        EXPECT_NEAR(lines[top + 1].line.y1(), supply->rect.top(), 0.01) << n;
        EXPECT_NEAR(lines[top + 1].line.y2(), supply->rect.bottom(), 0.01) << n;
        EXPECT_NEAR(lines[top + 2].line.y1(), supply->rect.bottom(), 0.01) << n;
        if (hub->Tg->PageCount() > 1 && supply->rect.top() == hub->Tg->MarginTop()) movedWhole = true;
        hub.reset();
    }
    EXPECT_TRUE(movedWhole);                          // the line itself went on to a new page
    form.Unload();
}

TEST_F(HubTest, BlankMemoPrintsTheLabelsAndEmptyRowsWithTheRegistrysOffice)
{
    const print::Page& page = Load(90).Tg->Pages().at(0);
    QStringList texts;
    for (const Placed& p : Texts(page)) texts << p.text;
    // An exact match: with no office the label stands alone, without a space left hanging after
    // it.
    EXPECT_TRUE(texts.contains(QStringLiteral("ΠΡΑΚΤΟΡΕΙΟ")));   // no registry value: nothing after it
    EXPECT_TRUE(texts.contains(QStringLiteral("ΤΡΙΦΑΣΙΚΑ")));
    // The colon goes with a filled-in value; the blank memo must leave it out.
    EXPECT_FALSE(texts.contains(QStringLiteral("ΤΡΙΦΑΣΙΚΑ:")));
    EXPECT_TRUE(texts.contains(QStringLiteral(" ΑΡΙΘΜ. ΠΑΡΟΧΗΣ ΕΡΓΟΤΑΞΙΟΥ =")));
    const std::vector<Item> cells = Of(page, Item::Cell);
    ASSERT_EQ(cells.size(), 22u * 8);
    // Starts at 8 to skip the heading row, whose cells do have text.
    for (size_t i = 8; i < cells.size(); ++i) EXPECT_TRUE(cells[i].text.isEmpty());
    EXPECT_EQ(Of(page, Item::Line).size(), 8u);
    Setting("PraktoreioDEH", QStringLiteral("ΠΑΤΡΑ"));
    // The office is joined to its label in the second text of the page. The page of the first Load
    // is gone by now, so the new one is read directly.
    EXPECT_EQ(Texts(Load(90).Tg->Pages().at(0))[1].text, QStringLiteral("ΠΡΑΚΤΟΡΕΙΟ ΠΑΤΡΑ"));
}

} // namespace
