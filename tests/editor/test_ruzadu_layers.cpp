// The layer dialogs: the picture layers, the apartments (shown, drawn
// into, names, copies) and the picture move, opened from their menu
// entries with the dialogs scripted, on the recording object.
#include "editor/EditorSettings.h"
#include "editor/SX_AntigrafhEikonvn.h"
#include "editor/sx_Diamerismata.h"
#include "editor/sx_Epipeda.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/StatusBar.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "tests/editor/RuzaduFixture.h"

namespace ruzadutest {
namespace {

namespace ES = ruzadu::EditorSettings;

// The dialogs are modal, so a test queues its action with OnModal before the menu entry is
// clicked. The action runs inside that click, and the click returns only when the dialog has
// closed; this is why the actions can capture locals by reference and the checks after the click
// see the final state.
class RuzaduLayersTest : public RuzaduTest {
protected:
    // Mode 2 starts the editor without the installation flag.
    ruzadu::SX_kentrikh& Start() { return StartCleared("2"); }
    // Reads the job's ini file anew at each call, so that a check made inside an open dialog shows
    // whether a click was written at once.
    QString Job(const ES::JobKey& key) const { return ES::ReadJob(ruzadu::State().JobIniFile, key); }
    // A file that cannot be opened gives empty bytes, the same as an empty file.
    QByteArray JobBytes() const
    {
        QFile f(ruzadu::State().JobIniFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The texts stand in the order shown, so back() is the latest. The log runs on across dialogs:
    // a test that counts balloons calls ClearLog first.
    std::vector<QString> BalloonTexts() const
    {
        std::vector<QString> out;
        for (const forms::Prompt& p : Prompts(forms::Prompt::Balloon)) out.push_back(p.text);
        return out;
    }
    // The apartments dialog opened from its entry, the action run in it.
    void Apartments(ruzadu::SX_kentrikh& w, std::function<void(ruzadu::sx_Diamerismata&)> action)
    {
        // The action is copied into the script, which holds it until the dialog opens. An ASSERT
        // inside it leaves only this lambda; the test itself goes on after the click.
        forms::Script::OnModal([action](QWidget* f) {
            auto* d = dynamic_cast<ruzadu::sx_Diamerismata*>(f);
            ASSERT_NE(d, nullptr);
            action(*d);
        });
        w.mezoneta_Click(10);
    }
    // Queues the answer to the rename box, so it must come before the right click on the check box
    // that opens it. The text is captured by value because the argument is usually a temporary
    // that is gone by then.
    static void Rename(const QString& typed)
    {
        forms::Script::OnModal([typed](QWidget* f) {
            auto* box = dynamic_cast<FR_Metenomasia*>(f);
            ASSERT_NE(box, nullptr);
            box->Text1->SetText(typed);
            box->Command1[1]->click();
        });
    }
};

// The twelve options are four rows of three, in the order BMP, PCX, SHP, PLT, and the index is 3 *
// row + state, with 0 shown, 1 hidden and 2 locked. PCX stored as 21 counts by its first digit, 2,
// and so selects option 3 + 2 = 5.
TEST_F(RuzaduLayersTest, PictureLayersReadFirstDigitsAndWriteEachClickAtOnce)
{
    auto& w = Start();
    JobIni("ArxeioEisagvghs", "EpipedoBMP", "1");
    JobIni("ArxeioEisagvghs", "EpipedoPCX", "21");
    JobIni("ArxeioEisagvghs", "EpipedoSHP", "x");
    ruzadu::RuzaduState& s = ruzadu::State();
    // PLT has no entry in the file, so the 1 set here must be replaced by 0 when the dialog loads.
    s.LayerStatus[ES::PltLayer] = 1;
    const QByteArray before = JobBytes();
    QByteArray atLoad;
    std::vector<bool> shown;
    forms::Script::OnModal([&](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::sx_Epipeda*>(f);
        ASSERT_NE(d, nullptr);
        // Taken after loading and before the first click: selecting the options from the file must
        // not itself write to the file.
        atLoad = JobBytes();
        for (int i = 0; i < 12; ++i) shown.push_back(d->Option1[i]->Value());
        EXPECT_EQ(s.LayerStatus[ES::BmpLayer], 1);
        EXPECT_EQ(s.LayerStatus[ES::PcxLayer], 2);
        EXPECT_EQ(s.LayerStatus[ES::ShpLayer], 0);
        EXPECT_EQ(s.LayerStatus[ES::PltLayer], 0);
        // Clicks go to the file at once, but the control gets the layer states only when the
        // dialog closes, in a single call that carries both changes.
        EXPECT_TRUE(rec.layerStates.empty());
        d->Option1[9 + 2]->SetValue(true);
        EXPECT_EQ(Job(ES::EpipedoPLT), QStringLiteral("2"));
        d->Option1[3]->SetValue(true);
        EXPECT_EQ(Job(ES::EpipedoPCX), QStringLiteral("0"));
        f->close();
    });
    w.Epipeda_bitmap_Click(10);
    EXPECT_EQ(atLoad, before);
    // BMP hidden, PCX locked, SHP and PLT shown.
    const std::vector<bool> expected = {false, true, false, false, false, true, true, false, false, true, false, false};
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(rec.layerStates.size(), 1u);
    EXPECT_EQ(rec.layerStates[0][ES::PltLayer], 2);
    EXPECT_EQ(rec.layerStates[0][ES::PcxLayer], 0);
    EXPECT_EQ(rec.layerStates[0][ES::BmpLayer], 1);
    // The busy mark must not outlive the dialog.
    EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());
}

// Used as an offset, the PLT digit 5 would give index 9 + 5 = 14, beyond the twelve options, and
// the BMP digit 9 would give index 9, which belongs to the PLT row. So such a digit selects
// nothing, yet it is stored and passed to the control unchanged.
TEST_F(RuzaduLayersTest, APictureLayerDigitBeyondTheOptionsIsTakenButChoosesNoOption)
{
    auto& w = Start();
    JobIni("ArxeioEisagvghs", "EpipedoPLT", "5");
    JobIni("ArxeioEisagvghs", "EpipedoBMP", "9");
    ruzadu::RuzaduState& s = ruzadu::State();
    std::vector<bool> shown;
    forms::Script::OnModal([&](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::sx_Epipeda*>(f);
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < 12; ++i) shown.push_back(d->Option1[i]->Value());
        f->close();
    });
    w.Epipeda_bitmap_Click(10);
    EXPECT_EQ(s.LayerStatus[ES::PltLayer], 5);
    EXPECT_EQ(s.LayerStatus[ES::BmpLayer], 9);
    // The options keep the design's "Ορατό".
    const std::vector<bool> expected = {true, false, false, true, false, false, true, false, false, true, false, false};
    EXPECT_EQ(shown, expected);
    ASSERT_EQ(rec.layerStates.size(), 1u);
    EXPECT_EQ(rec.layerStates[0][ES::PltLayer], 5);
}

// The dialog is built here on its own, without the main window, so the pictures must come from its
// construction.
TEST_F(RuzaduLayersTest, TheApartmentsDialogsTwoButtonsShowTheirPictures)
{
    ruzadu::sx_Diamerismata d;
    for (int i : {0, 1}) {
        EXPECT_TRUE(d.SSCommand1[i]->Caption().isEmpty()) << i;
        EXPECT_FALSE(d.SSCommand1[i]->icon().isNull()) << i;
    }
}

// Check1 shows or hides a layer, Option1 chooses the layer drawn into. The file and the state
// follow each click at once; the status bar and the control are checked after the dialog has
// closed.
TEST_F(RuzaduLayersTest, ApartmentsShownStatesAndTheLayerDrawnIntoAreWrittenAtOnce)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    s.LayerStatus[202] = ES::LayerShown;
    rec.penLayer = 300;                    // above 251: the ground floor
    Apartments(w, [&](ruzadu::sx_Diamerismata& d) {
        EXPECT_TRUE(d.Option1[0]->Value());
        EXPECT_EQ(Job(ES::EpipedoPenas), QStringLiteral("0"));
        EXPECT_EQ(d.Check1[202]->Value(), 1);
        // The tick is the reverse of the stored state: ticked is 0, shown, and unticked is 1,
        // hidden.
        d.Check1[202]->SetValue(0);
        EXPECT_EQ(Job(ES::LayerState(202)), QStringLiteral("1"));
        d.Option1[204]->SetValue(true);
        EXPECT_EQ(Job(ES::EpipedoPenas), QStringLiteral("204"));
        EXPECT_EQ(s.CurrentPenLayer, 204);
        // 204 is hidden in the floor plan's start: "return" refuses.
        d.SSCommand1[1]->click();
        EXPECT_TRUE(d.isVisible() || forms::Script::Active());
        EXPECT_EQ(BalloonTexts().back(), QString::fromUtf8("Εχετε επιλέξει να σχεδιάζετε σε επίπεδο που δεν είναι ορατό"));
        // Showing the chosen layer removes the reason for the refusal, so the second click on the
        // same button closes the dialog.
        d.Check1[204]->SetValue(1);
        d.SSCommand1[1]->click();
    });
    // The default name counts from layer 200 as apartment 1, so layer 204 is apartment 5.
    EXPECT_EQ(w.StatusBar1->PanelText(4), QString::fromUtf8("Διαμέρισμα 5"));
    EXPECT_TRUE(rec.Called("PenLayer 204"));
    EXPECT_TRUE(rec.Called("SetKeloProperty 73 204"));
    ASSERT_FALSE(rec.layerStates.empty());
    // The last recorded set is the one that counts, whatever was sent before it.
    EXPECT_EQ(rec.layerStates.back()[202], 1);
    EXPECT_EQ(rec.layerStates.back()[204], 0);
}

// A pen on a layer the dialog has no row for (a picture layer, the spare
// layer 207, a low layer) starts from the ground floor, so that "return"
// closes the dialog.
TEST_F(RuzaduLayersTest, APenOnALayerWithoutARowStartsFromTheGroundFloor)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    for (int16_t layer : {int16_t(5), int16_t(207), int16_t(251)}) {
        SCOPED_TRACE(layer);
        // Called searches the whole recording, so without this the PenLayer 0 of one round would
        // satisfy the next.
        rec.Clear();
        // The ground floor has to be visible, or "return" would refuse for a hidden layer and the
        // test would fail for another reason.
        s.LayerStatus[0] = ES::LayerShown;
        // A stored 206 that agrees with neither the pen nor the ground floor shows that opening
        // the dialog overwrites the entry with 0.
        JobIni("TrexonEpipedoPenas", "EpipedoPenas", "206");
        rec.penLayer = layer;
        bool chosen = false, closed = false;
        Apartments(w, [&](ruzadu::sx_Diamerismata& d) {
            chosen = d.Option1[0]->Value();
            d.SSCommand1[1]->click();
            closed = d.isHidden();
        });
        EXPECT_TRUE(chosen);
        EXPECT_TRUE(closed);
        EXPECT_EQ(Job(ES::EpipedoPenas), QStringLiteral("0"));
        EXPECT_EQ(s.CurrentPenLayer, 0);
        EXPECT_TRUE(rec.Called("PenLayer 0"));
        EXPECT_TRUE(rec.Called("SetKeloProperty 73 0"));
        EXPECT_EQ(w.StatusBar1->PanelText(4), QString::fromUtf8("Ισόγειο"));
    }
}

// One rename has to reach four places: the job row and the captions of the check box and both
// options of that layer. The typed name is trimmed first, so a name of blanks counts as empty and
// changes nothing.
TEST_F(RuzaduLayersTest, ARenameUpdatesTheCaptionsAndTheRowAnEmptyOneNothing)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    ASSERT_TRUE(s.PrintPositionRs);
    const QString before = s.PrintPositionRs->Fields(QStringLiteral("onoma_diamer_203")).Value().toText();
    Apartments(w, [&](ruzadu::sx_Diamerismata& d) {
        Rename(QStringLiteral("   "));
        d.Check1_MouseDown(203, 2);
        EXPECT_EQ(s.PrintPositionRs->Fields(QStringLiteral("onoma_diamer_203")).Value().toText(), before);
        Rename(QString::fromUtf8(" Κουζίνα "));
        d.Check1_MouseDown(203, 2);
        for (const QString& c : {d.Check1[203]->Caption(), d.Option1[203]->Caption(), d.Option2[203]->Caption()})
            EXPECT_EQ(c, QString::fromUtf8("Κουζίνα"));
        d.Check1_MouseDown(203, 1);        // the left button renames nothing
        d.SSCommand1[1]->click();
    });
    EXPECT_EQ(s.PrintPositionRs->Fields(QStringLiteral("onoma_diamer_203")).Value().toText(), QString::fromUtf8("Κουζίνα"));
    // Both queued answers were used, so each right click really opened the box.
    EXPECT_EQ(forms::Script::Pending(), 0);
}

// A name the job database does not take (Tavlora holds the job's row, the
// disk is full) is told, and the captions keep the name the row still has.
TEST_F(RuzaduLayersTest, ARenameTheJobDatabaseRefusesIsToldAndKeepsTheOldCaptions)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    ASSERT_TRUE(s.PrintPositionRs && s.JobDatabase);
    const QString before = s.PrintPositionRs->Fields(QStringLiteral("onoma_diamer_203")).Value().toText();
    // Without a waiting time the refusal comes at once instead of after the busy timeout.
    s.JobDatabase->SetBusyTimeout(0);
    auto other = dao::OpenDatabase(dir.filePath(QStringLiteral("J1.mdb")));
    other->BeginTrans();
    // Setting a field to its own value takes the write lock without changing data, and the open
    // transaction holds it until the rollback after the dialog.
    other->Execute(QStringLiteral("update uesh_ektypvshs set onoma_diamer_205 = onoma_diamer_205"), dao::dbFailOnError);
    forms::Script::ClearLog();
    QString shown;
    Apartments(w, [&](ruzadu::sx_Diamerismata& d) {
        // The caption is noted before the attempt, since the dialog must go on showing exactly
        // this text.
        shown = d.Check1[203]->Caption();
        Rename(QString::fromUtf8("Κουζίνα"));
        d.Check1_MouseDown(203, 2);
        for (const QString& c : {d.Check1[203]->Caption(), d.Option1[203]->Caption(), d.Option2[203]->Caption()})
            EXPECT_EQ(c, shown);
        d.SSCommand1[1]->click();
    });
    other->Rollback();
    ASSERT_EQ(BalloonTexts().size(), 1u);
    EXPECT_EQ(BalloonTexts()[0],
              QString::fromUtf8("Η ενημέρωση δεν έγινε: τα δεδομένα είναι κλειδωμένα από άλλη εργασία του προγράμματος."));
    EXPECT_EQ(s.PrintPositionRs->Fields(QStringLiteral("onoma_diamer_203")).Value().toText(), before);
}

// Option2 chooses the target layer and SSCommand1[0] copies. Without a target the dialog stays
// open after its balloon; a copy that succeeds closes it, so no click on "return" follows.
TEST_F(RuzaduLayersTest, ACopyNeedsATargetAndShowsTheLayerDrawnIntoAfterwards)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    rec.selectedCount = 2;
    rec.penLayer = 0;
    QString tag;
    Apartments(w, [&](ruzadu::sx_Diamerismata& d) {
        d.Check1[0]->SetValue(0);
        EXPECT_EQ(s.LayerStatus[0], 1);
        d.SSCommand1[0]->click();
        EXPECT_EQ(BalloonTexts().back(), QString::fromUtf8("Δεν έχετε επιλέξει το επίπεδο προορισμού"));
        d.Option2[0]->SetValue(true);
        d.SSCommand1[0]->click();
        tag = d.Tag;
    });
    EXPECT_EQ(tag, QStringLiteral("0"));
    // The first copy has left its calls in the recording; the checks below concern only the
    // second.
    rec.Clear();
    Apartments(w, [&](ruzadu::sx_Diamerismata& d) {
        d.Check1[0]->SetValue(0);
        d.Option2[203]->SetValue(true);
        d.SSCommand1[0]->click();
    });
    EXPECT_TRUE(rec.Called("ChangeLayer [4] 203"));
    // The ground floor was unticked in the dialog, but it is the layer drawn into, so the copy
    // shows it again in the state and on the control. The file keeps the 1 written by the untick.
    EXPECT_EQ(s.LayerStatus[0], 0);
    EXPECT_EQ(Job(ES::LayerState(0)), QStringLiteral("1"));
    EXPECT_EQ(s.CurrentPenLayer, 0);
    EXPECT_TRUE(rec.Called("PenLayer 0"));
    EXPECT_EQ(w.StatusBar1->PanelText(4), QString::fromUtf8("Ισόγειο"));
    EXPECT_EQ(rec.layerStates.back()[0], 0);
}

// Button 0 moves the picture to the chosen layer, button 1 leaves without moving. Layer 0 is a
// valid target, so "none chosen" needs a value of its own, -1.
TEST_F(RuzaduLayersTest, APictureMovesToTheChosenApartmentOrNowhere)
{
    auto& w = Start();
    rec.selectedCount = 1;
    struct Case {
        int option;                        // -1: none chosen
        int button;
        const char* call;                  // null: nothing moved
    };
    // The order matters, because leaving without a move keeps the choice for the next opening. The
    // row without a choice must follow a move, and the cancelled 203 stands last; placed before
    // the -1 row it would supply a target and no balloon would appear.
    const Case cases[] = {{202, 0, "ChangeLayer [2] 202"}, {0, 0, "ChangeLayer [2] 0"}, {-1, 0, nullptr},
                          {203, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        rec.Clear();
        forms::Script::ClearLog();
        QString caption;
        forms::Script::OnModal([&](QWidget* f) {
            auto* d = dynamic_cast<ruzadu::SX_AntigrafhEikonvn*>(f);
            ASSERT_NE(d, nullptr);
            caption = d->Option2[202]->Caption();
            if (c.option >= 0) d->Option2[c.option]->SetValue(true);
            d->SSCommand1[c.button]->click();
            // The refused move leaves the dialog open; without this second click the modal call
            // would not return.
            if (c.option < 0) d->SSCommand1[1]->click();
        });
        w.Epipeda_bitmap_Click(20);
        EXPECT_EQ(caption, QString::fromUtf8("Διαμέρισμα 3"));
        EXPECT_EQ(rec.Starting("ChangeLayer"), c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        if (c.option < 0) {
            EXPECT_EQ(BalloonTexts(),
                      std::vector<QString>{QString::fromUtf8("Δεν έχετε επιλέξει σε πιο διαμέρισμα θα αντιγραφεί η εικόνα")});
        }
    }
}

// "Επιστροφή" leaves the dialog loaded: the next opening shows the
// apartment chosen before, under the names read at its first opening, and
// only a move lets it go.
TEST_F(RuzaduLayersTest, ACancelledPictureMoveKeepsItsChoiceForTheNextOpening)
{
    auto& w = Start();
    rec.selectedCount = 1;
    // Kept to compare addresses at the second opening: the same object must appear again, not a
    // new one with the same choice.
    ruzadu::SX_AntigrafhEikonvn* first = nullptr;
    forms::Script::OnModal([&](QWidget* f) {
        first = dynamic_cast<ruzadu::SX_AntigrafhEikonvn*>(f);
        ASSERT_NE(first, nullptr);
        first->Option2[204]->SetValue(true);
        first->SSCommand1[1]->click();
    });
    w.Epipeda_bitmap_Click(20);
    EXPECT_TRUE(rec.Starting("ChangeLayer").empty());
    // A name given meanwhile is not read again while the dialog stays loaded.
    Apartments(w, [](ruzadu::sx_Diamerismata& d) {
        Rename(QString::fromUtf8("Ρετιρέ"));
        d.Check1_MouseDown(204, 2);
        d.SSCommand1[1]->click();
    });
    rec.Clear();
    bool kept = false;
    QString caption;
    forms::Script::OnModal([&](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::SX_AntigrafhEikonvn*>(f);
        ASSERT_NE(d, nullptr);
        // Both must hold, the same dialog object and the option still set.
        kept = d == first && d->Option2[204]->Value();
        caption = d->Option2[204]->Caption();
        d->SSCommand1[0]->click();
    });
    w.Epipeda_bitmap_Click(20);
    EXPECT_TRUE(kept);
    // The rename to "Ρετιρέ" is already stored, but the loaded dialog still shows the name it read
    // first.
    EXPECT_EQ(caption, QString::fromUtf8("Διαμέρισμα 5"));
    EXPECT_EQ(rec.Starting("ChangeLayer"), std::vector<std::string>{"ChangeLayer [2] 204"});
    // After the move the next opening starts afresh.
    rec.Clear();
    // Starts as true so that the check below fails if the action never runs.
    bool chosen = true;
    forms::Script::OnModal([&](QWidget* f) {
        auto* d = dynamic_cast<ruzadu::SX_AntigrafhEikonvn*>(f);
        ASSERT_NE(d, nullptr);
        chosen = false;
        for (auto& [layer, option] : d->Option2) chosen = chosen || option->Value();
        caption = d->Option2[204]->Caption();
        d->SSCommand1[1]->click();
    });
    w.Epipeda_bitmap_Click(20);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(caption, QString::fromUtf8("Ρετιρέ"));
    EXPECT_TRUE(rec.Starting("ChangeLayer").empty());
}

// The refusal of a copy or move without a target points beside the button
// that asked, which sits on the form itself: the form's place counts once.
TEST_F(RuzaduLayersTest, TheNoTargetBalloonPointsBesideTheButton)
{
    // The expected point is the form's place plus the button's place within it, plus 500 by 600
    // twips, turned back into pixels. With the form at x = 300, counting it twice would put the
    // balloon 300 pixels too far right.
    auto& w = Start();
    rec.selectedCount = 1;
    const auto expected = [](QWidget& form, QWidget& button) {
        return QPointF((form.x() * forms::TwipsPerPixel + button.x() * forms::TwipsPerPixel + 500.0) /
                           forms::TwipsPerPixel,
                       (form.y() * forms::TwipsPerPixel + button.y() * forms::TwipsPerPixel + 600.0) /
                           forms::TwipsPerPixel);
    };
    for (int dialog : {0, 1}) {
        SCOPED_TRACE(dialog);
        forms::Script::ClearLog();
        QPointF want;
        forms::Script::OnModal([&](QWidget* f) {
            // The form is moved away from the origin because at (0, 0) a place counted twice would
            // make no difference.
            f->move(300, 200);
            if (auto* d = dynamic_cast<ruzadu::sx_Diamerismata*>(f)) {
                want = expected(*d, *d->SSCommand1[0]);
                d->SSCommand1[0]->click();
                d->SSCommand1[1]->click();
            } else if (auto* m = dynamic_cast<ruzadu::SX_AntigrafhEikonvn*>(f)) {
                want = expected(*m, *m->SSCommand1[0]);
                m->SSCommand1[0]->click();
                m->SSCommand1[1]->click();
            } else {
                // An unexpected dialog is reported and hidden, so that the modal call ends and the
                // test can finish.
                ADD_FAILURE() << "another dialog";
                f->hide();
            }
        });
        if (dialog == 0)
            w.mezoneta_Click(10);
        else
            w.Epipeda_bitmap_Click(20);
        const std::vector<forms::Prompt> shown = Prompts(forms::Prompt::Balloon);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].position, want);
    }
}

} // namespace
} // namespace ruzadutest
