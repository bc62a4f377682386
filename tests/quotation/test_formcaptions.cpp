// Every form of the program, built from its control table and loaded on a
// small client book with jobs: each caption, label, button, check box,
// option, frame caption and fixed grid header fits its control in the
// control's own font, a grid of a few rows shows them all, each box that
// holds a number shows its widest allowed value whole, no control reaches
// past the frame that holds it, and no two visible controls of one
// container overlap.
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/TabControl.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/cashbook/AytmathEjoflhsh.h"
#include "quotation/cashbook/FR_prosopiko_ektypvsh.h"
#include "quotation/cashbook/Fr_ektypvsh_Tameio.h"
#include "quotation/cashbook/StoixeiaProsopikoy.h"
#include "quotation/cashbook/fr_Prosopiko.h"
#include "quotation/cashbook/fr_Tameio.h"
#include "quotation/clientbook/AllaghStoixeivn.h"
#include "quotation/clientbook/FR_Backup.h"
#include "quotation/clientbook/FR_FPA.h"
#include "quotation/clientbook/FR_Kvdikoi.h"
#include "quotation/clientbook/FR_Login.h"
#include "quotation/clientbook/FR_Restore.h"
#include "quotation/clientbook/Pelatologio.h"
#include "quotation/clientbook/ProsopikaStoixeia.h"
#include "quotation/clientbook/dialogs/Calculator.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "quotation/documents/AntigrafhErgoy.h"
#include "quotation/documents/Katametrhsh.h"
#include "quotation/documents/Monades.h"
#include "quotation/documents/memoForm.h"
#include "quotation/jobs/Eggrafo.h"
#include "quotation/jobs/Er_ektypvsh.h"
#include "quotation/jobs/Ergasies.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/jobs/Preferense.h"
#include "quotation/jobs/Tavlora1.h"
#include "quotation/jobs/Ylika.h"
#include "quotation/jobs/Ypokathgories.h"
#include "quotation/clientbook/PrintPreviewWindow.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/FR_AithshOTE.h"
#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/PR_Dhlvsh.h"
#include "quotation/officialforms/Pr_dioruosh_ektypvshs.h"
#include "quotation/officialforms/analysh_mhxanhmatvn.h"
#include "tests/quotation/cashbook/PersonnelFixture.h"
#include "tests/support/FormLayout.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <functional>
#include <memory>

namespace {

using namespace testsupport::formlayout;

// Makes the program's forms one after another, loads those that can load alone, and gathers layout
// faults as lines of text. A table of entries supplies a factory for each form; before each
// factory runs, the fixture puts the shared globals (user rights, current client, current file,
// open job) back, since forms read and change them. The general checks come from the shared layout
// helpers, and two more are added here: widest values against a table, and controls cut off by
// their frame. The three lists are joined and must be empty, and the form is destroyed before the
// next one is made.
struct FormCaptionsWidest {
    const char* form;
    const char* box;                       // the control array
    // Both ends are included, so 3, 3 names the single box Text2(3) and 0, 17 names eighteen
    // boxes.
    int from, to;                          // its indexes
    const char* values;                    // "|"-separated
};
// The form name must equal the entry's name in the test's table exactly, as rows are picked by
// string comparison; a row whose name matches no entry is never checked. The first row stands for
// 18 boxes with two values each, so 36 measurements.
const FormCaptionsWidest WidestValues[] = {
    {"Pr_dioruosh_ektypvshs", "Text1", 0, 17, "327,67|-327,68"},
    {"Pr_dioruosh_ektypvshs", "Text1", 18, 21, "9999"},
    {"Pr_dioruosh_ektypvshs", "Text2", 0, 17, "9999"},
    {"Pr_dioruosh_ektypvshs", "Text3", 0, 8, "9999"},
    {"Aithsh", "Text1", 11, 22, "99.999"},
    {"FR_dhlvshDES", "Text1", 4, 7, "99999"},
    {"PR_Dhlvsh", "Text2", 0, 2, "9999"},
    {"PR_Dhlvsh", "Text2", 3, 3, "999"},
    {"PR_Dhlvsh", "Text2", 4, 4, "9999"},
    {"PR_Dhlvsh", "Text2", 5, 5, "999"},
    {"PR_Dhlvsh", "Text2", 6, 7, "9999"},
};

// The room a line box gives its text.
int FormCaptionsTextRoom(const QLineEdit* box)
{
    // initFrom fills in the rectangle, font and state but not the line width, which is set apart;
    // a frameless box gets 0 so that the style takes no border off its room.
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    const QMargins m = box->textMargins();
    // With contents 40 pixels wide and no text margins, 36 are left for the text.
    return contents.width() - m.left() - m.right() - 2 * 2;   // the line edit's own margin each side
}

// Each visible control that reaches past the edge of the frame holding it,
// where the frame cuts it off.
QStringList FrameSpills(forms::Form& form)
{
    QStringList faults;
    // ControlsOf has already left out unnamed widgets, lines, the menu bar and the tab controls'
    // own parts, so none of these is reported here.
    for (QWidget* w : ControlsOf(form)) {
        auto* frame = qobject_cast<forms::Frame*>(w->parentWidget());
        // Only direct children of a frame are tested, because geometry() is in the parent's
        // coordinates and so compares with the frame's rect(). Touching the edge is allowed: in a
        // frame 100 wide, a control at x 60 may be 40 wide, while 41 is a fault. isVisibleTo
        // leaves out hidden controls without needing the form to be on the screen.
        if (frame && w->isVisibleTo(frame) && !frame->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 runs out of %2").arg(NameOf(w), NameOf(frame));
    }
    return faults;
}

// Each box of the table that cannot show its widest value whole.
QStringList WidestFaults(forms::Form& form, const char* name)
{
    QStringList faults;
    for (const FormCaptionsWidest& w : WidestValues) {
        // A form without rows in the table passes with an empty list.
        if (qstrcmp(w.form, name) != 0) continue;
        for (int i = w.from; i <= w.to; ++i) {
            const QString box = QStringLiteral("%1(%2)").arg(QLatin1String(w.box)).arg(i);
            QLineEdit* edit = nullptr;
            // The name may sit on the line edit itself or on a control that wraps one, so the
            // parent's name is tried as well. The search does not stop at a match: the last one
            // found is measured.
            for (QLineEdit* e : form.findChildren<QLineEdit*>())
                if (e->objectName() == box || (e->parentWidget() && e->parentWidget()->objectName() == box)) edit = e;
            if (!edit) {
                // A box that is not found counts as a fault, so a renamed or removed control
                // cannot drop out of the check unnoticed.
                faults << box + QStringLiteral(": no such box");
                continue;
            }
            const QFontMetrics fm(edit->font());
            // Each value is measured by itself, since the longest in characters need not be the
            // widest in pixels. "327,67|-327,68" gives two values, the second with a minus sign. A
            // text exactly as wide as the room passes.
            for (const QString& value : QString::fromLatin1(w.values).split(u'|')) {
                const int room = FormCaptionsTextRoom(edit);
                if (fm.horizontalAdvance(value) > room)
                    faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(box, value)
                                  .arg(fm.horizontalAdvance(value)).arg(room);
            }
        }
    }
    return faults;
}

class FormCaptionsTest : public testsupport::PersonnelTest {
protected:
    void SetUp() override
    {
        PersonnelTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this test
        // the code would go on with a half-prepared fixture.
        if (HasFatalFailure()) return;
        // What the main window writes at every start.
        win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QStringLiteral("Path"), dir.path());
    }
    // The state a job form finds when the main window opens it: the job of
    // a client open (a form before may have closed it on its way out).
    void OpenTheJob()
    {
        // Rights, client and file are set anew on every call, but the database is opened only when
        // JobDb is empty, so a job still open from the form before is kept.
        LoggedUserRights = UserRights{true, true, true, true, true, true, true};
        CurrentClientKey = alpha;
        CurrentFile = jobFiles[0];
        if (!JobDb) JobDb = dao::OpenDatabase(dir.filePath(jobFiles[0]));
    }
};

// One test walks through all entries, and each failure is recorded without stopping, so a single
// run lists the faults of every form it reaches.
TEST_F(FormCaptionsTest, EveryTextFitsItsControlAndNoControlsOverlap)
{
    struct Entry {
        const char* name;
        // A factory rather than a finished form, so that each form is constructed only in its
        // turn, after the globals are ready. Some factories first set EditorMode or ParamText to
        // choose the variant being built.
        std::function<std::unique_ptr<forms::Form>()> make;
        bool load = true;                  // false: its load needs an opener's wiring
    };
    // These helper windows are handed to other forms by pointer or reference; declared outside the
    // loop, they outlive every form that uses them. They are constructed but not loaded.
    auto pelatologio = std::make_unique<Pelatologio>();
    auto preferense = std::make_unique<Preferense>();
    // Filled by the last entry's factory and held here, because the form made from it receives a
    // bare pointer and must not outlive it.
    std::unique_ptr<Aithsh> application;
    auto grid = std::make_unique<forms::FlexGrid>();
    grid->SetCols(4);
    grid->SetRows(2);
    const Entry entries[] = {
        {"FR_Login", [] { return std::make_unique<FR_Login>(); }, false},
        {"FR_Kvdikoi", [] { return std::make_unique<FR_Kvdikoi>(); }},
        {"Pelatologio", [] { return std::make_unique<Pelatologio>(); }},
        {"FR_Backup", [] { return std::make_unique<FR_Backup>(); }},
        {"FR_Restore", [] { return std::make_unique<FR_Restore>(); }},
        {"FR_FPA", [] { return std::make_unique<FR_FPA>(); }},
        {"ProsopikaStoixeia", [] { return std::make_unique<ProsopikaStoixeia>(); }},
        {"AllaghStoixeivn", [] { return std::make_unique<AllaghStoixeivn>(); }},
        {"FR_Metenomasia", [] { return std::make_unique<FR_Metenomasia>(); }},
        {"Calculator", [] { return std::make_unique<Calculator>(); }},
        {"NeoErgo", [] { return std::make_unique<NeoErgo>(); }},
        // The quotation editor in each of its modes: offer, measurement, budget.
        {"Tavlora1", [] { EditorMode = 0; return std::make_unique<Tavlora1>(); }},
        {"Tavlora1", [] { EditorMode = 1; return std::make_unique<Tavlora1>(); }},
        {"Tavlora1", [] { EditorMode = 2; return std::make_unique<Tavlora1>(); }},
        {"Preferense", [] { return std::make_unique<Preferense>(); }},
        {"Ypokathgories", [&] { return std::make_unique<Ypokathgories>(*preferense); }, false},
        {"Ergasies", [] { return std::make_unique<Ergasies>(); }},
        {"Ylika", [] { return std::make_unique<Ylika>(); }},
        {"Er_ektypvsh", [] { return std::make_unique<Er_ektypvsh>(); }},
        {"Eggrafo", [] { return std::make_unique<Eggrafo>(); }},
        {"AntigrafhErgoy", [&] { return std::make_unique<AntigrafhErgoy>(pelatologio.get()); }, false},
        {"memoForm", [] { return std::make_unique<memoForm>(); }},
        {"Katametrhsh", [&] {
             // The grid has to be attached before the form is returned, as the loop calls Load
             // right afterwards.
             auto k = std::make_unique<Katametrhsh>();
             k->WorksGrid = grid.get();
             return k;
         }},
        {"Monades", [] { return std::make_unique<Monades>(); }},
        {"PrintPreviewWindow", [] { return std::make_unique<PrintPreviewWindow>(PrintWindowKind{}); }, false},
        {"PR_Dhlvsh", [] { return std::make_unique<PR_Dhlvsh>(nullptr); }},
        {"fr_Tameio", [] { return std::make_unique<fr_Tameio>(); }},
        {"Fr_ektypvsh_Tameio", [] { return std::make_unique<Fr_ektypvsh_Tameio>(); }},
        {"fr_Prosopiko", [] { return std::make_unique<fr_Prosopiko>(); }},
        {"FR_prosopiko_ektypvsh", [] { return std::make_unique<FR_prosopiko_ektypvsh>(); }},
        {"StoixeiaProsopikoy", [] { return std::make_unique<StoixeiaProsopikoy>(); }},
        {"AytmathEjoflhsh", [] { return std::make_unique<AytmathEjoflhsh>(); }},
        {"FR_AithshOTE", [] { return std::make_unique<FR_AithshOTE>(nullptr); }},
        {"FR_YpeyuhnhDhlvsh", [] { return std::make_unique<FR_YpeyuhnhDhlvsh>(nullptr); }},
        {"FR_dhlvshDES", [] { return std::make_unique<FR_dhlvshDES>(nullptr); }},
        {"Pr_dioruosh_ektypvshs", [] { return std::make_unique<Pr_dioruosh_ektypvshs>(nullptr); }},
        // The connection application of each type, and its machine analysis.
        {"Aithsh", [] { ParamText = QStringLiteral("a"); return std::make_unique<Aithsh>(); }},
        {"Aithsh", [] { ParamText = QStringLiteral("b"); return std::make_unique<Aithsh>(); }},
        {"analysh_mhxanhmatvn", [&] {
             ParamText = QStringLiteral("b");
             application = std::make_unique<Aithsh>();
             // The loop loads only the form a factory returns, so the application behind the
             // analysis form is loaded here, with its type set beforehand.
             application->Load();
             return std::make_unique<analysh_mhxanhmatvn>(application.get());
         }},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        OpenTheJob();
        // Reset before the factory runs, so that mode 2 of the last Tavlora1 entry does not carry
        // over to the forms after it, while a factory can still choose its own mode.
        EditorMode = 0;
        std::unique_ptr<forms::Form> form = e.make();
        if (e.load) {
            // A load that throws a standard exception is recorded as a failure; the form is still
            // measured as far as it got, and the remaining entries still run.
            try {
                form->Load();
            } catch (const std::exception& ex) {
                ADD_FAILURE() << e.name << " does not load: " << ex.what();
            }
        }
        QStringList faults = Faults(*form);
        faults << WidestFaults(*form, e.name);
        faults << FrameSpills(*form);
        EXPECT_TRUE(faults.isEmpty()) << e.name << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        // The form is destroyed before the log is cleared, so prompts logged while it closes go
        // too and the next form starts with an empty log. If it closes the job on its way out, the
        // next OpenTheJob opens it again.
        form.reset();
        forms::Script::ClearLog();
    }
}

} // namespace
