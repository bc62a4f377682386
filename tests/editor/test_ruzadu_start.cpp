// The editor's start on the recording object and on the real control: the
// hand-over drawing opened, the job's layer and pen state, the first view,
// the registry value; a second copy; the way out.
#include "editor/EditorSettings.h"
#include "editor/HandOver.h"
#include "editor/WindowBusy.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "control/construct/PrgRest_options.h"
#include "control/shell/cKelo_events.h"
#include "tests/editor/RuzaduFixture.h"

#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ruzadutest {
namespace {

using ruzadu::State;

// The subclass is empty and only gives these tests their own suite name over the shared fixture.
// Googletest builds a fresh fixture per test, not per loop round, so a test that starts the editor
// several times in one body has to clear the window, State(), the recorder and the job files
// itself between rounds.
class RuzaduStartTest : public RuzaduTest {};

TEST_F(RuzaduStartTest, OpeningTheHandOverDrawingResetsTheAidsInOrder)
{
    HandOver(" 1 ");
    JobDatabase();
    WriteFile(EditorFile(QStringLiteral("J1_1.klo")), "drawing");
    auto& w = StartRecorded();
    const std::vector<std::string> order = {"SetKeloProperty 15 0,4", "SetKeloProperty 16 0,4",
                                            "SetKeloProperty 14 True", "IsChanged False", "Command 58",
                                            "Command 10", "Command 28"};
    // Starting at -1 lets the first expected call sit at index 0. From there each call must come
    // strictly later than the one before it, while other calls may lie in between, so the loop
    // checks the order and not adjacency.
    long at = -1;
    for (const std::string& call : order) {
        const long i = rec.IndexOf(call);
        EXPECT_GT(i, at) << call;
        at = i;
    }
    EXPECT_FALSE(w.Menu_Undo->Enabled());
    EXPECT_FALSE(w.Menu_Redo->Enabled());
    EXPECT_TRUE(w.Menu_Nearest->Checked());
    EXPECT_TRUE(w.Menu_Select_Add->Checked());
    EXPECT_FALSE(w.Menu_Endpoint->Checked());
    EXPECT_EQ(w.Option1[1]->Value(), 1);
    EXPECT_EQ(w.Option1[14]->Value(), 1);
    // The installation drawing by its full path; the apartments and pictures menus off.
    EXPECT_EQ(State().ParamText, EditorFile(QStringLiteral("J1_1.klo")));
    EXPECT_TRUE(rec.Called("StartKelo " + EditorFile(QStringLiteral("J1_1.klo")).toStdString()));
    EXPECT_FALSE(w.mez->menuAction()->isEnabled());
    EXPECT_FALSE(w.menu_Epipeda->menuAction()->isEnabled());
    // The job database of the folder above.
    ASSERT_TRUE(State().JobDatabase);
    // Both sides are made canonical because the editor may spell the path differently, for
    // instance through a parent step or a symbolic link, and still mean the same file.
    EXPECT_EQ(QFileInfo(State().JobDatabase->Name()).canonicalFilePath(),
              QFileInfo(dir.filePath(QStringLiteral("J1.mdb"))).canonicalFilePath());
    ASSERT_TRUE(State().PrintPositionRs);
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

TEST_F(RuzaduStartTest, TheModeDecidesTheDrawingOnce)
{
    struct Case {
        const char* mode;
        bool installation;
        const char* drawing;
    };
    // The mode counts by its number and not by its spelling: " 2 " with blanks gives J1_2.klo, and
    // "01" gives the same J1_1.klo and installation flag as "1".
    const Case cases[] = {{" 2 ", false, "J1_2.klo"}, {"01", true, "J1_1.klo"}, {"1", true, "J1_1.klo"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        HandOver(c.mode);
        JobDatabase(c.installation ? "J1" : "J1");
        auto& w = StartRecorded();
        EXPECT_EQ(State().InstallationDrawing, c.installation);
        // No drawing file yet: a new unnamed drawing, the bare name kept.
        EXPECT_EQ(State().ParamText, QString::fromUtf8(c.drawing));
        EXPECT_TRUE(rec.Called("StartKelo"));
        EXPECT_EQ(w.mez->menuAction()->isEnabled(), !c.installation);
        // The window tells an unnamed drawing by the file name the control reports. A TEMP.KLO
        // inside an @KL….TMP folder counts as unnamed and gives an empty DrawingFileName, while a
        // path in the editor's folder is handed back unchanged. The J1_1 path serves for the mode
        // 2 round too, since the answer does not hang on the mode.
        rec.fileName = QStringLiteral("/tmp/@KL1A2B.TMP/TEMP.KLO");
        EXPECT_TRUE(w.IsUnnamedDrawing());
        EXPECT_TRUE(w.DrawingFileName().isEmpty());
        rec.fileName = EditorFile(QStringLiteral("J1_1.KLO"));
        EXPECT_FALSE(w.IsUnnamedDrawing());
        EXPECT_EQ(w.DrawingFileName(), rec.fileName);
        window.reset();
        State().Reset();
        // Without this the next round's check for StartKelo could be met by a call left over from
        // the round before.
        rec.calls.clear();
        QFile::remove(dir.filePath(QStringLiteral("J1.mdb")));
    }
}

TEST_F(RuzaduStartTest, NewEndsTheDrawingAndOpensTheHandOverDrawingAgain)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartRecorded();
    // Box 0 is ticked in the first round and unticked in the second. The second round shows that
    // opening again follows the box and does not force property 17 back to True.
    for (int visible : {1, 0}) {
        rec.calls.clear();
        w.Option1[0]->SetValue(visible);
        w.Menu_New->trigger();
        // This is an assertion that stops the test because the next comparison means something
        // only once EndKelo has been found; against a negative index any StartKelo would pass.
        ASSERT_GE(rec.IndexOf("EndKelo"), 0);
        EXPECT_GT(rec.IndexOf("StartKelo"), rec.IndexOf("EndKelo"));
        EXPECT_EQ(rec.Called("SetKeloProperty 17 True"), visible == 1);
    }
}

TEST_F(RuzaduStartTest, OpeningAgainTicksTheSnapAndOrthoBoxesWithoutClickingThem)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartRecorded();
    // The user had unticked both boxes and chosen a line kind last.
    w.Option1[1]->SetValue(0);
    w.Option1[14]->SetValue(0);
    w.Option1[6]->SetValue(1);
    // This is a precondition for the last check below: the line kind must be registered as the
    // user's choice before the drawing is opened again.
    ASSERT_EQ(w.LastOptionIndex, 6);
    // Unticking the boxes and choosing the line kind may have made calls of their own, so the
    // record starts empty and the exact counts below concern Menu_New alone.
    rec.calls.clear();
    w.Menu_New->trigger();
    EXPECT_EQ(w.Option1[1]->Value(), 1);
    EXPECT_EQ(w.Option1[14]->Value(), 1);
    // Snap on the step 0.4 of the opening, not the grid box's tenth of its spin.
    EXPECT_TRUE(rec.Starting("SnapToStepSet").empty());
    EXPECT_EQ(rec.Starting("SetKeloProperty 15").back(), "SetKeloProperty 15 0,4");
    // The comparison is with a list of one entry, so a box that repeated the opening's own call
    // through its click handler would fail here even though the final setting was the same.
    EXPECT_EQ(rec.Starting("SetKeloProperty 14"), std::vector<std::string>{"SetKeloProperty 14 True"});
    EXPECT_EQ(rec.Starting("Command 58").size(), 1u);
    // Boxes 1 and 14 were ticked after box 6 was chosen, yet 6 must stay the last choice, because
    // ticks made by the program are not the user's.
    EXPECT_EQ(w.LastOptionIndex, 6);
}

TEST_F(RuzaduStartTest, NoHandOverFileOrTooFewItemsEndsHavingWrittenNothing)
{
    // The null entry stands for no hand-over file at all. The other one is a file with just three
    // items, which is too few for a start.
    for (const char* bytes : {static_cast<const char*>(nullptr), "J1_1.klo\r\nJ1_2.klo\r\nJ1\r\n"}) {
        forms::Script::ClearLog();
        QFile::remove(EditorFile(QStringLiteral("Pelaths.txt")));
        if (bytes) WriteFile(EditorFile(QStringLiteral("Pelaths.txt")), bytes);
        // The real entry point is called here instead of the fixture's starters, since the point
        // is that it returns no window at all.
        EXPECT_EQ(ruzadu::StartEditor(), nullptr);
        const auto messages = Prompts(forms::Prompt::Message);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, bytes ? QString::fromUtf8("Το αρχείο Pelaths.txt είναι ελλιπές")
                                          : QString::fromUtf8("Δεν βρέθηκε το αρχείο Pelaths.txt στο φάκελο ") + Editor());
        // Both spellings of the registry file, with and without the leading dot, must be absent,
        // so the hand-over has to be judged before the start writes its version.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".registry.ini"))));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("registry.ini"))));
        EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("J1.ini"))));
        EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("block"))));
        // The instance is let go so that the second round starts as a first copy again and reaches
        // the check of the file.
        win32::ReleaseInstance(QStringLiteral("ruzadu"));
    }
}

TEST_F(RuzaduStartTest, AMissingJobDatabaseIsToldOnceAndTheNamesFallBack)
{
    HandOver("2");
    JobIni("TrexonEpipedoPenas", "EpipedoPenas", "201");
    auto& w = StartRecorded();
    const auto messages = Prompts(forms::Prompt::Message);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("J1.mdb")));
    EXPECT_FALSE(State().JobDatabase);
    // With no database to give a name, the panel falls back to a numbered one, and the number is
    // the layer less 199: layer 201 gives 2 here, as 204 gives 5 and 206 gives 7 in the start view
    // cases.
    EXPECT_EQ(w.StatusBar1->PanelText(4), QString::fromUtf8("Διαμέρισμα 2"));
    // A later write to the row is refused with the balloon.
    EXPECT_FALSE(w.PrintPositionWritable());
    const auto balloons = Prompts(forms::Prompt::Balloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].text, QString::fromUtf8("Η βάση της εργασίας δεν είναι διαθέσιμη"));
}

// One row of the start view test: what the hand-over and the job's settings file say, and the
// layers, panel text and pen layer that must come of it.
struct EditorStateCase {
    const char* name;
    const char* mode;
    // An empty list means that the job's settings file gets no keys, so the row shows what the
    // start does by default.
    std::vector<std::pair<const char*, const char*>> jobKeys;   // "section/key" = value
    std::vector<int> shown;                // exactly these layers shown at the end
    const char* panel4;
    // Checked twice, in State() and in the PenLayer call to the control, since the two must agree.
    int penLayer;
};

TEST_F(RuzaduStartTest, TheJobsStateDecidesTheStartView)
{
    // An apartment layer such as 203 is shown with layers 0, 207, 251 and 253 to 255 and takes the
    // pen. Stored values 207 and 150 both show the whole range 200 to 207 and leave the pen on 0.
    // An apartment whose status key is 1 is still shown when the pen is on it. The stored 2061
    // acts as 206, its first three digits. With no key at all, only the common layers appear.
    const EditorStateCase cases[] = {
        {"installation", "1", {}, {0}, "Πίνακας", 0},
        {"apartment 203", "2", {{"TrexonEpipedoPenas/EpipedoPenas", "203"}}, {0, 203, 207, 251, 253, 254, 255},
         "onoma 203", 203},
        {"layer 207", "2", {{"TrexonEpipedoPenas/EpipedoPenas", "207"}},
         {0, 200, 201, 202, 203, 204, 205, 206, 207, 251, 253, 254, 255}, "Ισογειο", 0},
        {"layer 150", "2", {{"TrexonEpipedoPenas/EpipedoPenas", "150"}},
         {0, 200, 201, 202, 203, 204, 205, 206, 207, 251, 253, 254, 255}, "Ισογειο", 0},
        {"hidden apartment", "2",
         {{"TrexonEpipedoPenas/EpipedoPenas", "204"}, {"Diamerismata/statusDiamerismata204", "1"}},
         {0, 204, 207, 251, 253, 254, 255}, "Διαμέρισμα 5", 204},
        {"cut to the buffer", "2", {{"TrexonEpipedoPenas/EpipedoPenas", "2061"}}, {0, 206, 207, 251, 253, 254, 255},
         "Διαμέρισμα 7", 206},
        {"ground floor", "2", {}, {0, 207, 251, 253, 254, 255}, "Ισόγειο", 0},
    };
    for (const EditorStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        HandOver(c.mode);
        JobDatabase();
        {
            auto db = dao::OpenDatabase(dir.filePath(QStringLiteral("J1.mdb")));
            // Only apartment 203 gets a name of its own, so its row proves that the panel reads
            // the database, while the rows for 204 and 206 show the numbered name. The database is
            // closed again before the editor opens it.
            db->Execute(QStringLiteral("update uesh_ektypvshs set onoma_diamer_203 = 'onoma 203'"));
            db->Close();
        }
        for (const auto& [key, value] : c.jobKeys) {
            // The first part is the section and the second the key. The temporary byte arrays made
            // in the call below live until the end of that full expression, so the pointers passed
            // to JobIni stay valid throughout it.
            const QStringList parts = QString::fromUtf8(key).split(u'/');
            JobIni(parts[0].toUtf8().constData(), parts[1].toUtf8().constData(), value);
        }
        auto& w = StartRecorded();
        ASSERT_FALSE(rec.layerStates.empty());
        // The start may send the layer table more than once; the last one sent is what the user
        // sees.
        const std::vector<int16_t>& states = rec.layerStates.back();
        ASSERT_EQ(states.size(), 256u);
        // A state of 0 counts as shown. Collecting the numbers in ascending order lets one
        // comparison catch a layer that is missing as well as one too many.
        std::vector<int> shown;
        for (int i = 0; i < 256; ++i)
            if (states[size_t(i)] == 0) shown.push_back(i);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(w.StatusBar1->PanelText(4), QString::fromUtf8(c.panel4));
        EXPECT_EQ(State().CurrentPenLayer, c.penLayer);
        EXPECT_TRUE(rec.Called("PenLayer " + std::to_string(c.penLayer)));
        window.reset();
        State().Reset();
        // The whole record is cleared here and not just the calls, because the next round also
        // reads the layer states and must not find this round's table.
        rec.Clear();
        QFile::remove(dir.filePath(QStringLiteral("J1.mdb")));
        // The keys of one row must not reach the next. The ground floor row, for example, depends
        // on there being no EpipedoPenas key and would otherwise inherit 2061 from the row before
        // it.
        QFile::remove(EditorFile(QStringLiteral("J1.ini")));
    }
}

TEST_F(RuzaduStartTest, WithoutAJobFileTheLineKindsTakeTheirDefaults)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartRecorded();
    // The four tables run in parallel over line kinds 0 to 8. The colour index is not the kind's
    // own number: kind 5 has index 9 and kind 8 has index 11.
    const long colours[] = {0, 255, 49152, 16711680, 65280, 49344, 8438015, 16777152, 16711422};
    const char* indices[] = {"0", "1", "2", "3", "4", "9", "6", "7", "11"};
    const int widths[] = {6, 2, 2, 2, 1, 1, 1, 1, 9};
    const char* names[] = {"Τοίχος",   "Γραμμή 1", "Γραμμή 2", "Γραμμή 3", "Γραμμή 4",
                           "Γραμμή 5", "Γραμμή 6", "Γραμμή 7", "Γραμμή 8"};
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(w.Panel2[n]->BackColor(), colours[n]);
        EXPECT_EQ(w.Panel2Tag[size_t(n)], QString::fromLatin1(indices[n]));
        EXPECT_EQ(w.Spin2[n]->Value(), widths[n]);
        // The option boxes of the line kinds start at 3, so kind 0 is Option1[3] and kind 8 is
        // Option1[11].
        EXPECT_EQ(w.Option1[n + 3]->Caption(), QString::fromUtf8(names[n]));
        EXPECT_EQ(w.Option1[n + 3]->Value(), 0);
    }
    // The layer table as the control receives it.
    ASSERT_FALSE(rec.layerNames.empty());
    // The first table sent is taken here, as the names must be right from the first time the
    // control gets them.
    const std::vector<QString>& sent = rec.layerNames.front();
    ASSERT_EQ(sent.size(), 256u);
    for (int layer : {0, 1, 200, 201, 202, 207}) EXPECT_EQ(sent[size_t(layer)], ruzadu::EditorSettings::LayerName(layer));
    // A layer without a name is still sent, as an empty string, so that each name keeps the
    // position of its layer in the 256 entries.
    EXPECT_TRUE(sent[2].isEmpty());
    // The palette shown, the grid on, the pen's width and the text height.
    EXPECT_EQ(w.Color2[11]->Color(), 1011);
    EXPECT_TRUE(rec.Called("SetKeloProperty 17 True"));
    EXPECT_TRUE(rec.Called("SetKeloProperty 7 1"));
    EXPECT_TRUE(rec.Called("SetKeloProperty 45 5"));
    // Straight line ends: no round caps.
    EXPECT_EQ(rec.Starting("SetKeloProperty 112"), std::vector<std::string>{"SetKeloProperty 112 False"});
    EXPECT_EQ(w.option4[0]->Value(), 1);
    // Start-up writes neither settings file.
    EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("J1.ini"))));
    EXPECT_FALSE(QFile::exists(EditorFile(QStringLiteral("ruzadu.ini"))));
}

TEST_F(RuzaduStartTest, TheSidePanelIsFilledWhileTheWindowIsBusy)
{
    HandOver("1");
    JobDatabase();
    // The window is built by hand because the spin hooks must be in place after construction and
    // before Load; StartRecorded would already have run the start.
    MakeWindow();
    // Load talks to the control through this table, so it has to point at the recorder first.
    window->Kelo = &rec.table;
    std::vector<bool> busy;
    // The hook notes, at the moment a width changes, whether the window is busy. Looking only
    // after Load would be too late, because the busy state has ended by then.
    for (auto& [i, spin] : window->Spin2) spin->Change = [&busy] { busy.push_back(ruzadu::WindowBusy::IsBusy()); };
    window->Load();
    // The line widths were set, each under the hourglass, so that the
    // panel's handlers write nothing back; the pointer is normal at the end.
    ASSERT_FALSE(busy.empty());
    // all_of is true for an empty range, which is why the list was first required to hold
    // something.
    EXPECT_TRUE(std::all_of(busy.begin(), busy.end(), [](bool b) { return b; }));
    EXPECT_FALSE(ruzadu::WindowBusy::IsBusy());
    // No box was clicked: the boxes the start ticks and unticks are no choice of the user's.
    EXPECT_EQ(window->LastOptionIndex, -1);
    EXPECT_EQ(window->Option1[2]->Value(), 0);
}

TEST_F(RuzaduStartTest, LineEndsAndSideKeysFromTheSettingsFile)
{
    HandOver("1");
    JobDatabase();
    ProgramIni("Sxediastiko", "TeleiomaGrammhs", "1");
    // Three side keys cover three cases. Key 3 has a block file and a caption and shows both. Key
    // 4 has the file but no caption, so it reads "Κενό" and keeps its tag. Key 5 names a file that
    // is not in the block folder, so it loses its tag and its stored caption is ignored.
    ProgramIni("EidikaPlhktra", "Plhktro3", "01020304_lamp.blk");
    ProgramIni("EidikaPlhktra", "Plhktro3_caption", "Λάμπα");
    ProgramIni("EidikaPlhktra", "Plhktro4", "01020304_lamp.blk");
    ProgramIni("EidikaPlhktra", "Plhktro5", "gone.blk");
    ProgramIni("EidikaPlhktra", "Plhktro5_caption", "Παλιό");
    ASSERT_TRUE(QDir(Editor()).mkpath(QStringLiteral("block")));
    WriteFile(EditorFile(QStringLiteral("block/01020304_lamp.blk")), "block");
    // The settings are kept byte for byte and compared after the start, so neither the stale key 5
    // nor the missing caption of key 4 may be tidied up in the file.
    const QByteArray before = [&] {
        QFile f(EditorFile(QStringLiteral("ruzadu.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    auto& w = StartRecorded();
    EXPECT_EQ(w.option4[1]->Value(), 1);
    EXPECT_EQ(w.option4[0]->Value(), 0);
    // Rounded line ends: "Ευθείες" unticked, so the control draws round caps.
    EXPECT_EQ(rec.Starting("SetKeloProperty 112"), std::vector<std::string>{"SetKeloProperty 112 True"});
    EXPECT_EQ(w.SSPanel2[3]->Caption(), QString::fromUtf8("Λάμπα"));
    EXPECT_EQ(w.SSPanel2[3]->Tag(), QStringLiteral("01020304_lamp.blk"));
    EXPECT_EQ(w.SSPanel2[4]->Caption(), QString::fromUtf8("Κενό"));
    EXPECT_EQ(w.SSPanel2[4]->Tag(), QStringLiteral("01020304_lamp.blk"));
    EXPECT_EQ(w.SSPanel2[5]->Caption(), QString::fromUtf8("Κενό"));
    EXPECT_TRUE(w.SSPanel2[5]->Tag().isEmpty());
    QFile f(EditorFile(QStringLiteral("ruzadu.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(RuzaduStartTest, FirstViewFontsLineKindNamesAndCaption)
{
    struct Case {
        const char* zoom;                  // nullptr: no key
        const char* view;
    };
    for (const Case& c : {Case{nullptr, "SetBoundsZoom 0 0 50 50"}, Case{"1000", "SetBoundsZoom 0 0 100 100"}}) {
        HandOver("1");
        JobDatabase();
        if (c.zoom) JobIni("Zoom", "TrexonZoom", c.zoom);
        // The number in the key is that of the option box and not of the line kind, so Onomasia5
        // names Option1[5]. The stored name has 30 characters and the caption shows the first 23
        // of them, up to the blank before the last word.
        JobIni("OnomasiaGrammvn", "Onomasia5", "Φωτισμός κουζίνας μικρή σαλόνι");
        auto& w = StartRecorded();
        EXPECT_TRUE(rec.Called(c.view));
        EXPECT_EQ(w.Option1[5]->Caption(), QString::fromUtf8("Φωτισμός κουζίνας μικρή"));
        const std::vector<std::string> fonts = rec.Starting("SetFontName");
        // The whole list is compared, so the five fonts must be set once each, in the order of
        // their numbers, with nothing added.
        EXPECT_EQ(fonts, (std::vector<std::string>{"SetFontName 0 arial greek 8", "SetFontName 1 Arial greek 8",
                                                   "SetFontName 2 Times new roman 8", "SetFontName 3 courier new 8",
                                                   "SetFontName 4 vemar_electron 8"}));
        EXPECT_EQ(w.Caption(), QString::fromUtf8("Έκδοση ") + ruzadu::EditorVersion());
        EXPECT_EQ(w.Text2[0]->Text(), QStringLiteral("0,05"));
        EXPECT_EQ(w.Text2[1]->Text(), QStringLiteral("1,00"));
        window.reset();
        State().Reset();
        rec.Clear();
        QFile::remove(EditorFile(QStringLiteral("J1.ini")));
        QFile::remove(dir.filePath(QStringLiteral("J1.mdb")));
    }
}

TEST_F(RuzaduStartTest, TheDrawingIsMovedToTheOriginAndItsMaximaBecomeTheLimits)
{
    HandOver("1");
    JobDatabase();
    // Two items whose extents run from (12, 7) to (30, 19).
    rec.handleCount = 2;
    // The first three numbers are the minima and the last three the maxima. The move must
    // therefore be by -12 and -7, while the limits are 30 and 19 as the bounds gave them, not the
    // 18 and 12 left after the shift.
    const float extents[6] = {12, 7, 0, 30, 19, 0};
    std::copy(std::begin(extents), std::end(extents), rec.bounds);
    StartRecorded();
    const long all = rec.IndexOf("GetAllHandlesArr [1]");
    const long select = rec.IndexOf("SelectItems [3]");
    const long bounds = rec.IndexOf("GetBoundsSelectedItems 0 0 0 0 0 0");
    const long move = rec.IndexOf("MoveItems [3] -12 -7");
    const long xMax = rec.IndexOf("SetKeloProperty 37 30");
    const long yMax = rec.IndexOf("SetKeloProperty 38 19");
    // This one check anchors the chain: each later position must exceed the one before, so none of
    // them can be a call that was not found.
    EXPECT_GE(all, 0);
    EXPECT_GT(select, all);
    EXPECT_GT(bounds, select);
    EXPECT_GT(move, bounds);
    EXPECT_GT(xMax, move);
    EXPECT_GT(yMax, xMax);
    EXPECT_GT(rec.IndexOf("Command 84"), rec.IndexOf("Command 141"));
    EXPECT_GT(all, rec.IndexOf("Command 84"));
    EXPECT_TRUE(rec.Called("SetBoundsKelo 0 0 0 300 300 0"));
}

TEST_F(RuzaduStartTest, AnEmptyDrawingIsNotMoved)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    EXPECT_TRUE(w.IsUnnamedDrawing());
    // With no items there are no extents to shift or to take limits from, so the real control must
    // still report 0 for both.
    EXPECT_FLOAT_EQ(w.cKelo1->GetKeloProperty(xMax_p).toSingle(), 0);
    EXPECT_FLOAT_EQ(w.cKelo1->GetKeloProperty(yMax_p).toSingle(), 0);
}

// The block folder is the control's options folder: the editor gives it the
// control's option files (messages, command table, letters, line styles),
// leaving any file of that name already there as it is.
TEST_F(RuzaduStartTest, TheBlockFolderGetsTheControlsOptionFiles)
{
    HandOver("2");
    JobDatabase();
    const QString block = EditorFile(QStringLiteral("block"));
    ASSERT_TRUE(QDir().mkpath(block));
    // The file is put there in lower case beforehand, while the control's own name for it is in
    // capitals. The editor must see it as the same file.
    WriteFile(block + QStringLiteral("/msg2.opt"), "mine");
    StartReal();
    const std::vector<std::string> names = PrgRest::OptionFileNames();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const QString file = win32::FindNoCase(block, QString::fromStdString(name));
        EXPECT_TRUE(QFileInfo(file).isFile()) << name;
    }
    QFile kept(block + QStringLiteral("/msg2.opt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
    // On a disk that tells capitals from small letters both files could stand side by side, and
    // the control might then read the one that is not the user's.
    EXPECT_FALSE(QFile::exists(block + QStringLiteral("/MSG2.OPT")));
    EXPECT_GT(QFileInfo(win32::FindNoCase(block, QStringLiteral("LTYPE.OPT"))).size(), 0);
}

TEST_F(RuzaduStartTest, TheVersionGoesIntoTheDataFoldersRegistryFile)
{
    HandOver("1");
    JobDatabase();
    // StartEditor builds the window itself, so the fixture's own set-up of a window does not run
    // and the counting EndProgram has to be attached here.
    window = ruzadu::StartEditor();
    ASSERT_TRUE(window);
    window->EndProgram = [this] { ++programEnds; };
    EXPECT_EQ(win32::RegistryFile(), QDir(dir.path()).absoluteFilePath(QStringLiteral(".registry.ini")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral(".registry.ini"))));
    const QString app = QStringLiteral("Tavlora"), section = QStringLiteral("Variables");
    // The value's name ends in a blank, and that blank is part of the name: asking without it
    // finds nothing and gives back the default "-". Trimming the name would make the version
    // unreadable for whoever looks it up as it is.
    EXPECT_EQ(win32::GetSetting(app, section, QStringLiteral("Version_sxediastiko "), QStringLiteral("-")),
              ruzadu::EditorVersion());
    EXPECT_EQ(win32::GetSetting(app, section, QStringLiteral("Version_sxediastiko"), QStringLiteral("-")),
              QStringLiteral("-"));
}

TEST_F(RuzaduStartTest, ASecondCopyEndsBeforeAnyWindowOrWrite)
{
    HandOver("1");
    JobDatabase();
    // Another process's lock, as a second open file description.
    const QByteArray lock = QFile::encodeName(win32::InstanceLockFile(QStringLiteral("ruzadu"), Editor()));
    // An flock lock belongs to the open file description and not to the process, so a separate
    // open in this same process shuts the editor out just as another program would.
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    // The start has to run while fd is still open, because closing it gives up the lock.
    EXPECT_EQ(ruzadu::StartEditor(), nullptr);
    ::close(fd);
    // The second copy ends silently: the log of all prompts is empty, not just that of messages.
    EXPECT_TRUE(forms::Script::Log().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral(".registry.ini"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("registry.ini"))));
}

// The save of a later part, observed.
class RuzaduShutdownWindow : public ruzadu::SX_kentrikh {
public:
    int saves = 0;
    bool fails = false;
    void SaveDrawingAndSnapshots() override
    {
        // The count goes up before the throw, so a failed save is still seen as one attempt.
        ++saves;
        if (fails) throw rt::Error(75);
    }
};

class RuzaduShutdownTest : public RuzaduTest {
protected:
    // The fixture's starters build their window through this override, so the tests get the window
    // with the counted save. It replaces the base version and must therefore attach EndProgram
    // itself.
    void MakeWindow() override
    {
        auto w = std::make_unique<RuzaduShutdownWindow>();
        // The plain pointer is taken before the move, as w is empty afterwards. The window is
        // owned by the fixture's pointer, so shut is valid only until window.reset() and is set
        // anew by the next start.
        shut = w.get();
        window = std::move(w);
        window->EndProgram = [this] { ++programEnds; };
    }
    RuzaduShutdownWindow* shut = nullptr;
};

TEST_F(RuzaduShutdownTest, TheQuestionIsAskedAndTheAnswerDecidesTheSave)
{
    struct Case {
        int answer;
        bool fails;
        int saves;
    };
    // No saves nothing and Yes saves once. The third case lets that save fail: the editor must not
    // try again, and the close must still run to its end, with the control ended and the database
    // released.
    for (const Case& c : {Case{forms::vbNo, false, 0}, Case{forms::vbYes, false, 1}, Case{forms::vbYes, true, 1}}) {
        SCOPED_TRACE(c.answer);
        HandOver("1");
        JobDatabase();
        StartRecorded();
        // This can be set only after the start, since the window that shut points to is made
        // there.
        shut->fails = c.fails;
        forms::Script::ClearLog();
        rec.calls.clear();
        forms::Script::Answer(c.answer);
        window->menu_exit[10]->trigger();
        const auto asked = Prompts(forms::Prompt::Balloon);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].text, QString::fromUtf8("Να φυλάξω τις αλλαγές στο σχέδιο;"));
        EXPECT_EQ(asked[0].style, 36);
        EXPECT_EQ(shut->saves, c.saves);
        EXPECT_TRUE(rec.Called("EndKelo"));
        EXPECT_FALSE(State().JobDatabase);
        EXPECT_FALSE(State().PrintPositionRs);
        EXPECT_TRUE(window->Ended());
        EXPECT_EQ(programEnds, 1);
        window.reset();
        // The counter belongs to the fixture and outlives the window, so it goes back to 0 for the
        // next round's check of exactly one end.
        programEnds = 0;
        State().Reset();
        QFile::remove(dir.filePath(QStringLiteral("J1.mdb")));
    }
}

TEST_F(RuzaduShutdownTest, TheTemporaryFolderOfAnUnnamedDrawingIsGone)
{
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    ASSERT_TRUE(w.IsUnnamedDrawing());
    // The folder's path is asked for while the drawing is still open, because the control cannot
    // be asked for it once the drawing is closed.
    const QString folder = QFileInfo(ruzadu::KeloCalls::filename(*w.Kelo)).path();
    ASSERT_TRUE(QFileInfo(folder).isDir());
    forms::Script::Answer(forms::vbNo);
    // The value starts at 1 so that the 0 afterwards proves the handler set it and did not merely
    // leave it alone.
    int cancel = 1;
    w.Form_QueryUnload(cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(programEnds, 1);
}

// Closing asks once: the control closing the drawing does not ask again
// whether to keep it, neither after the editor's save nor after its No, so
// a No leaves the drawing on the disk as it was.
class RuzaduCloseOnceTest : public RuzaduTest {
protected:
    QByteArray Drawing(const char* mode)
    {
        // The control may write the name in capitals, so the file is looked up without regard to
        // case. A missing file gives an empty array, which the tests read as not saved yet.
        QFile f(win32::FindNoCase(Editor(), QStringLiteral("J1_%1.klo").arg(QString::fromLatin1(mode))));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The window gone and the program's instance let go, as after its end.
    void CloseWindow()
    {
        window.reset();
        State().Reset();
        win32::ReleaseInstance(QStringLiteral("ruzadu"));
    }
    // A drawing of one line saved by an earlier run of the editor.
    void SaveAFirstDrawing()
    {
        auto& first = StartReal();
        ruzadu::KeloCalls::ItemPen pen;
        // A failed assertion in a helper leaves only the helper, so the callers ask
        // HasFatalFailure() before they go on.
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*first.Kelo, 0, 0, 0, 30, 20, 0, pen), 0);
        // The save is called directly and the window is then dropped without Form_QueryUnload, so
        // preparing the drawing asks no question and uses up no answer.
        first.SaveDrawingAndSnapshots();
        CloseWindow();
    }
};

TEST_F(RuzaduCloseOnceTest, TheCloseAsksOnceAndNoKeepsTheSavedDrawing)
{
    struct Case {
        const char* mode;
        bool saved;                        // the drawing was saved before
        int answer;
    };
    const Case cases[] = {{"1", false, forms::vbNo}, {"1", true, forms::vbNo},  {"1", true, forms::vbYes},
                          {"2", false, forms::vbNo}, {"2", false, forms::vbYes}, {"2", true, forms::vbNo}};
    JobDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.saved ? " saved " : " new ") + std::to_string(c.answer));
        // A round with Yes leaves a drawing behind, and the rounds marked as not saved must begin
        // without one.
        for (const char* name : {"J1_1.KLO", "J1_2.KLO"}) QFile::remove(EditorFile(QString::fromLatin1(name)));
        HandOver(c.mode);
        ruzadu::KeloCalls::ItemPen pen;
        if (c.saved) {
            SaveAFirstDrawing();
            if (HasFatalFailure()) return;
        }
        const QByteArray before = Drawing(c.mode);
        ASSERT_EQ(before.isEmpty(), !c.saved);
        auto& w = StartReal();
        // This second line gives every round a change that could be saved, so a No really has
        // something to discard.
        ASSERT_GT(ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 30, 0, 30, 0, 0, pen), 0);
        forms::Script::ClearLog();
        forms::Script::Answer(c.answer);
        int cancel = 1;
        w.Form_QueryUnload(cancel);
        EXPECT_EQ(cancel, 0);
        // The log of all prompt kinds must hold one entry, so a question from the control itself
        // would be caught here, whatever kind of prompt it used.
        ASSERT_EQ(forms::Script::Log().size(), 1u) << forms::Script::Log().back().text.toStdString();
        EXPECT_EQ(forms::Script::Log()[0].text, QString::fromUtf8("Να φυλάξω τις αλλαγές στο σχέδιο;"));
        // After No the bytes must be the same; for a drawing never saved both sides are empty,
        // which means that no file was made. After Yes they must differ.
        if (c.answer == forms::vbNo)
            EXPECT_EQ(Drawing(c.mode), before);
        else
            EXPECT_NE(Drawing(c.mode), before);
        CloseWindow();
    }
}

// "Ανοιγμα" opens the job's drawing again from its file: Cancel leaves the
// drawing as it is, unasked; a chosen file with changes drawn asks first, and
// No lets them go while Yes saves them.
TEST_F(RuzaduCloseOnceTest, OpenCancelledKeepsTheDrawingAndChangesAreOfferedForSaving)
{
    struct Case {
        bool chosen;
        int answer;                        // 0: no question expected
    };
    // Yes last: it is the one case that writes the drawing.
    const Case cases[] = {{false, 0}, {true, forms::vbNo}, {true, forms::vbYes}};
    JobDatabase();
    HandOver("1");
    ruzadu::KeloCalls::ItemPen pen;
    SaveAFirstDrawing();
    if (HasFatalFailure()) return;
    const QByteArray before = Drawing("1");
    ASSERT_FALSE(before.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chosen) + " " + std::to_string(c.answer));
        auto& w = StartReal();
        const int32_t drawn = ruzadu::KeloCalls::Add_Line(*w.Kelo, 0, 30, 0, 30, 0, 0, pen);
        ASSERT_GT(drawn, 0);
        ASSERT_TRUE(ruzadu::KeloCalls::IsChanged(*w.Kelo));
        forms::Script::ClearLog();
        // An empty answer to the file dialog stands for Cancel, while a path stands for a chosen
        // file.
        forms::Script::Type(c.chosen ? EditorFile(QStringLiteral("J1_1.KLO")) : QString());
        // An answer is queued only where a question is expected, so that none is left over for the
        // question at the close.
        if (c.answer) forms::Script::Answer(c.answer);
        w.OpenDrawingDialog();
        // The balloons are collected before the window is closed, because the close may ask the
        // same question and would spoil the count.
        const auto asked = Prompts(forms::Prompt::Balloon);
        ASSERT_EQ(asked.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(asked[0].text, QString::fromUtf8("Να φυλάξω τις αλλαγές στο σχέδιο;"));
        }
        if (!c.chosen) {
            EXPECT_TRUE(ruzadu::KeloCalls::IsChanged(*w.Kelo));      // the line drawn is still there
            // The handle is compared as well as the changed flag: the same last handle shows that
            // the drawing was not closed and opened again behind the cancelled dialog.
            EXPECT_EQ(ruzadu::KeloCalls::LastHandle(*w.Kelo), drawn);
            EXPECT_EQ(Drawing("1"), before);
        } else {
            EXPECT_FALSE(ruzadu::KeloCalls::IsChanged(*w.Kelo));     // opened again from its file
            EXPECT_EQ(Drawing("1") == before, c.answer == forms::vbNo);
        }
        forms::Script::Answer(forms::vbNo);             // closed without saving
        int cancel = 1;
        w.Form_QueryUnload(cancel);
        CloseWindow();
    }
}

TEST_F(RuzaduStartTest, TheControlsEventsReachTheWindowsSink)
{
    HandOver("1");
    JobDatabase();
    auto& w = StartReal();
    // The events are raised directly on the real control. A count of exactly 1 also shows that the
    // start left none counted, and Paint stays at 0 because the window does not handle it.
    w.cKelo1->Events().Change();
    w.cKelo1->Events().Click();
    w.cKelo1->Events().Paint();
    EXPECT_EQ(w.Sink.Handled("Change"), 1);
    EXPECT_EQ(w.Sink.Handled("Click"), 1);
    EXPECT_EQ(w.Sink.Handled("Paint"), 0);
}

} // namespace
} // namespace ruzadutest
