/*
 * Builds the installer's declaration as one document on the shared layout Tg, all from inside
 * Form_Load. The load starts the document, writes the snapshot sizes into the correction dialog,
 * shows it modally and then branches on the answer it leaves in ParamText. The print positions
 * come from two places: the shift members, set from the dialog's boxes before any page is drawn,
 * and the tables of page coordinates further down. Form pages come first, then the sketches, and
 * the diagram goes back over page 1 after the document has ended. The dialog must stay alive until
 * the last sketch, because its boxes are read as the pages are drawn.
 */
#include "quotation/officialforms/Ektypvsh_dhlvshs.h"
#include "platform/dao/Dao.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/db/JobFiles.h"
#include "quotation/clientbook/Procs.h"
#include "quotation/officialforms/PR_AithshOTE.h"
#include "quotation/officialforms/PR_Dhlvsh.h"
#include "quotation/officialforms/Pr_dioruosh_ektypvshs.h"
#include <QFile>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// The correction dialog a test print left loaded: the next print shows it
// again with the values just typed.
QPointer<Pr_dioruosh_ektypvshs>& KeptDialog()
{
    // One pointer serves every window of this class. It is returned by reference so that callers
    // can assign to it, and being a QPointer it turns null by itself when the dialog is deleted
    // elsewhere.
    static QPointer<Pr_dioruosh_ektypvshs> kept;
    return kept;
}

// The run's own connection closes on every way out of it.
struct ConnectionCloser {
    // A reference, because the closer is built while the pointer is still empty and has to see the
    // connection assigned later. If the opening fails the pointer stays null and nothing is
    // closed.
    dao::DatabasePtr& db;
    ~ConnectionCloser()
    {
        if (db) db->Close();
    }
};

// A page opened for drawing over is closed on every way out of a sketch.
struct OverlayCloser {
    // Null means that no overlay is open; a sketch sets it after its own StartOverlay has
    // succeeded.
    print::Layout* layout;
    ~OverlayCloser()
    {
        if (layout) layout->EndOverlay();
    }
};

// Used for the sizes shown in the dialog, not for drawing: a snapshot 5651 wide shows as 100.
constexpr double TwipsPerMmOfLabels = 56.51;

// A percentage of a picture's own size as the print control reads it: a
// number with a point or a comma, then "%".
QString PercentText(float percent) { return rt::SingleText(percent) + QLatin1Char('%'); }

double PercentOf(const QString& text, double own)
{
    QString number = text;
    number.chop(1);
    return own * number.replace(QLatin1Char(','), QLatin1Char('.')).toDouble() / 100.0;
}

} // namespace

Ektypvsh_dhlvshs::Ektypvsh_dhlvshs(PR_Dhlvsh* declaration, QWidget* parent)
    : OfficialFormWindow(false, parent), declaration_(declaration)
{
    se = new forms::Menu(QStringLiteral("Ππήγαινε στη σελίδα . . "), MenuBar());
    se->setObjectName(QStringLiteral("se(10)"));
    MenuBar()->addMenu(se);
    const char* const design[] = {"Selida1", "selida2", "selida3", "selida4", "selida5",
                                  "seldia6", "selida7", "selida8", "selida9", "selida"};
    // The entries are indexed 10 to 100 in tens, so the caption is found at i / 10 - 1: entry 10
    // takes the first, entry 100 the last. sel_Click relies on the same numbering to find the
    // page.
    for (int i = 10; i <= 100; i += 10) {
        auto* item = new forms::MenuItem(QString::fromLatin1(design[i / 10 - 1]), se);
        item->setObjectName(QStringLiteral("sel(%1)").arg(i));
        sel.Load(i, item);
    }
    sel.OnClick([this](int Index) { sel_Click(Index); });
}

Ektypvsh_dhlvshs::~Ektypvsh_dhlvshs()
{
    // A dialog kept after a test print can outlive this window, so it is first told that its print
    // window is gone. With a declaration form it stays for the next print, and the handler
    // connected in Form_Load deletes it when that form is destroyed.
    Pr_dioruosh_ektypvshs* kept = KeptDialog();
    if (!kept) return;
    kept->SetPrintWindow(nullptr);
    // Without a declaration form to outlive, the dialog goes with the window.
    if (!declaration_) {
        kept->Unload();
        delete kept;
    }
}

void Ektypvsh_dhlvshs::sel_Click(int Index)
{
    Tg->SetPreviewPage(int(rt::RoundHalfEven(Index / 10.0)));
}

void Ektypvsh_dhlvshs::Form_Activate()
{
    // Form_Load has already run when the window is activated, so a cancelled print is recognised
    // here by its stored answer, and the base class's activation is skipped.
    if (Answer == QLatin1String("out")) {
        Hide();
        return;
    }
    OfficialFormWindow::Form_Activate();
}

float Ektypvsh_dhlvshs::ShiftOf(const QString& box, float fallback, float less, float plus)
{
    // The box is tested before it is converted, so an empty or non-numeric one takes the fallback.
    // A box holding 20 with less = 1000 gives 20 × 57 - 1000 = 140 twips; a negative result is
    // valid and moves the values left or up.
    float v = rt::IsNumeric(box) ? rt::CSng(box) : fallback;
    v = v * 57.0f;
    v = v - less;
    v = v + plus;
    return v;
}

QString Ektypvsh_dhlvshs::SnapshotPath(const QString& job, int n) const
{
    return win32::FindNoCase(win32::AppPath(), QStringLiteral("sxediastiko/%1_%2.wmf").arg(job).arg(n));
}

void Ektypvsh_dhlvshs::MeasureSnapshots(const QString& job)
{
    // Snapshot n fills two neighbouring labels, width then height: number 3 goes to labels 4 and
    // 5. A snapshot that does not load leaves its two captions as they were.
    for (int n = 1; n <= 9; ++n) {
        Snapshot s;
        if (!LoadSnapshot(SnapshotPath(job, n), s)) continue;
        dialog_->Label2[2 * n - 2]->SetCaption(rt::Format(s.width / TwipsPerMmOfLabels, QStringLiteral("###,##0")));
        dialog_->Label2[2 * n - 1]->SetCaption(rt::Format(s.height / TwipsPerMmOfLabels, QStringLiteral("###,##0")));
    }
}

// Does nothing when no dialog is held, as after a test print, where dialog_ has been let go while
// the dialog itself lives on.
void Ektypvsh_dhlvshs::ReleaseDialog()
{
    if (!dialog_) return;
    dialog_->Unload();
    delete dialog_;
    dialog_ = nullptr;
}

void Ektypvsh_dhlvshs::Form_Load()
{
    Procs::CenterForm(this);
    Setup();
    dao::DatabasePtr db;
    // Declared after db, so it is destroyed first, while the pointer it refers to still exists.
    // The connection therefore stays open until the load returns, also while the modal dialog is
    // showing.
    ConnectionCloser closer{db};
    QString installer;
    try {
        db = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
        dao::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * from stoixeia_xrhsth"), dao::dbOpenSnapshot);
        // Without a row the name stays empty, and PlaceShifted later leaves an empty text out.
        if (!rs->IsEOF())
            installer = (*rs)[QStringLiteral("epvnymo")].toText() + QLatin1Char(' ') +
                        (*rs)[QStringLiteral("onoma")].toText();
        rs->Close();
    } catch (const rt::Error& e) {
        // A job that cannot be read gives an empty document.
        ErrorMessage::Show(e);
        Tg->StartDoc();
        Tg->EndDoc();
        return;
    }
    // The name is cut at its first point, not its last: "house.2.mdb" gives "house". The snapshots
    // are looked up under this shortened name.
    const int dot = CurrentFile.indexOf(QLatin1Char('.'));
    const QString job = dot < 0 ? CurrentFile : CurrentFile.left(dot);

    Tg->SetMarginLeft("1.5cm");
    Tg->SetMarginRight("1.5cm");
    Tg->SetMarginTop("1cm");
    Tg->SetMarginBottom("0cm");
    Tg->StartDoc();
    forms::DoEvents();

    dialog_ = KeptDialog();
    if (!dialog_) {
        dialog_ = new Pr_dioruosh_ektypvshs(this);
        KeptDialog() = dialog_;
        // A dialog kept after a test print lives as long as the declaration form.
        if (declaration_)
            QObject::connect(declaration_, &QObject::destroyed, [kept = QPointer<Pr_dioruosh_ektypvshs>(dialog_)] {
                // The handler holds its own QPointer and not this window, which may be gone by the
                // time the declaration form is destroyed. If a finished print has already deleted
                // the dialog, the pointer is null and nothing happens.
                if (!kept) return;
                kept->Unload();
                delete kept.data();
            });
    }
    dialog_->SetPrintWindow(this);
    // A kept dialog is still loaded and is not loaded again, so the values typed before the test
    // print remain.
    if (!dialog_->IsLoaded()) dialog_->Load();
    MeasureSnapshots(job);
    if (const long ink = PR_AithshOTE::InkOf(declaration_ ? declaration_->Sheet() : nullptr)) Tg->SetTextColor(ink);
    forms::ShowModal(dialog_);
    forms::DoEvents();
    // ParamText is shared state, copied as soon as the modal dialog returns; Form_Activate later
    // decides from this copy.
    Answer = ParamText;

    // The test print leaves before the shifts are worked out and before the dialog is released: it
    // reads the boxes itself, and KeptDialog must go on pointing at the dialog for the next print.
    if (Answer == QLatin1String("dokimh")) {
        TestPrint();
        return;
    }
    // Set for pre-printed paper; otherwise the four shifts keep their 0. With the fallback values
    // they come to 17 × 57 - 1000 = -31 and 149 × 57 - 8550 = -57 for the front, and 627 - 684 +
    // 284 = 227 and 5016 - 5073 + 427 = 370 for the back.
    if (dialog_->Option1[1]->Value()) {
        FrontShiftX = ShiftOf(dialog_->Text1[18]->Text(), 17, 1000);
        FrontShiftY = ShiftOf(dialog_->Text1[19]->Text(), 149, 8550);
        BackShiftX = ShiftOf(dialog_->Text1[20]->Text(), 11, 684, 284);
        BackShiftY = ShiftOf(dialog_->Text1[21]->Text(), 88, 5073, 427);
    }
    if (Answer == QLatin1String("out")) {
        // The document was started before the dialog was shown, so a cancelled print has to end it
        // too.
        Tg->EndDoc();
        KeptDialog() = nullptr;
        ReleaseDialog();
        return;
    }
    PrintDeclaration(job, installer);
    // The kept pointer is cleared and the dialog deleted only after the print, which reads its
    // boxes to the end. The next print then starts with a new dialog.
    KeptDialog() = nullptr;
    ReleaseDialog();
}

void Ektypvsh_dhlvshs::TestPrint()
{
    // The boxes are taken without the corrections of a real print, so the corner shows the bare
    // box value × 57. With the fallbacks the front corner starts at 969 + 31 = 1000 twips across
    // and 8493 down, and each of its two strokes is 100 twips long.
    const float x1 = ShiftOf(dialog_->Text1[18]->Text(), 17, 0), y1 = ShiftOf(dialog_->Text1[19]->Text(), 149, 0);
    const float x2 = ShiftOf(dialog_->Text1[20]->Text(), 11, 0), y2 = ShiftOf(dialog_->Text1[21]->Text(), 88, 0);
    auto corner = [this](float x, float y) {
        Tg->DrawLine(x + 31, y, x + 131, y);
        Tg->DrawLine(x + 31, y, x + 31, y + 100);
    };
    corner(x1, y1);
    Tg->NewPage();
    corner(x2, y2);
    Tg->EndDoc();
    // The dialog stays loaded for the next print; the window lets it go.
    dialog_ = nullptr;
}

void Ektypvsh_dhlvshs::PrintDeclaration(const QString& job, const QString& installer)
{
    Pr_dioruosh_ektypvshs& d = *dialog_;
    const bool white = d.Option1[0]->Value();
    // From here a step that fails is left out and the run goes on.
    auto step = [](const std::function<void()>& f) {
        // Catches rt::Error alone; an exception of another type still leaves the print.
        try {
            f();
        } catch (const rt::Error&) {
        }
    };
    forms::DoEvents();
    if (white) step([&] { DrawBlankForm(QStringLiteral("Ypeyuhnh_dhlvsh_1.jpg"), "1.5cm", "1.4cm", "19cm", "27.2cm"); });
    step([&] { FrontPage(installer); });
    step([&] { SettleValues(); });
    step([&] { Tg->NewPage(); });
    forms::DoEvents();
    if (white) step([&] { DrawBlankForm(QStringLiteral("Ypeyuhnh_dhlvsh_2.jpg"), "0.8cm", ".9cm", "18.5cm", "27.2cm"); });
    step([&] { BackPage(); });
    step([&] { SettleValues(); });

    MillimetrePaper = d.Check1[0]->Value() == 1;
    if (MillimetrePaper) {
        step([&] {
            // The eight sheets become pages 3 to 10 and the document ends before any sketch is
            // drawn, because the sketches are then laid over finished pages. If the paper's
            // picture does not load, the pages are still added blank, so the page numbers the
            // sketches count on hold.
            const bool loaded = LoadBlankForm(QStringLiteral("milimetre16.bmp"));
            Tg->SetPageEdge(true);
            for (int i = 0; i < 8; ++i) {
                Tg->NewPage();
                if (loaded) Tg->DrawPicture(Picture1->Picture(), "-0.3cm", "-0.5cm", 11904, 16836, 10, false);
            }
            Tg->EndDoc();
        });
    }
    // The boxes are read inside the step, so an error raised while reading them drops this one
    // sketch and the next goes on.
    auto sketch = [&](int n, int t1, int t2, int t3, int code) {
        step([&] {
            const float sx = rt::CSng(d.Text1[t1]->Text()), sy = rt::CSng(d.Text1[t1 + 1]->Text());
            const float zoom = rt::CSng(d.Text3[t3]->Text());
            DrawSketchPage(SnapshotPath(job, n), sx, sy, d.Text2[t2]->Text(), d.Text2[t2 + 1]->Text(), zoom, code);
        });
    };
    // Sketch n uses shift boxes 2n - 2 and 2n - 1, the size boxes of the same numbers, zoom box n
    // - 2 and page code 10n. Sketch 2 thus reads boxes 2 and 3 with zoom box 0, and its code 20
    // means page 3; sketch 9 ends at boxes 16 and 17, zoom box 7, page 10.
    for (int n = 2; n <= 9; ++n) sketch(n, 2 * n - 2, 2 * n - 2, n - 2, 10 * n);
    // On plain paper the sketches add their own pages, so the document can end only after them; on
    // millimetre paper it has ended already.
    if (!MillimetrePaper) step([&] { Tg->EndDoc(); });
    if (d.dEdit1[3]->Value() == 1) {
        step([&] {
            Tg->StartOverlay(1);
            OverlayCloser close{Tg};
            Tg->SetIndentLeft(0);
            Tg->SetIndentRight("1CM");
            // The diagram's room begins under the front page's texts, at
            // 14 cm, moved with them on pre-printed paper.
            Tg->SetCurrentY("14cm");
            Tg->SetCurrentY(Tg->CurrentY() + FrontShiftY);
            // Page 1 is open for drawing over already: the diagram opens no
            // grid page of its own. The paper choice stays the run's.
            const bool millimetre = MillimetrePaper;
            MillimetrePaper = false;
            sketch(1, 0, 0, 8, 10);
            // Reached even when the diagram fails, since sketch catches its own rt::Error.
            MillimetrePaper = millimetre;
        });
    }
}

QString Ektypvsh_dhlvshs::LicenceLine(const QString& speciality, const QString& category)
{
    // The presence of a slash in the speciality alone decides between one licence and two. For "A
    // / B" and "C / D" the first parts keep their trailing blank and the second parts their
    // leading one, which gives "A  C  /  B  D" with doubled blanks.
    if (!speciality.contains(QLatin1Char('/'))) return speciality + QStringLiteral(" - ") + category;
    const QString mark = QStringLiteral(" /");
    auto first = [&](const QString& s) {
        const int at = s.indexOf(mark);
        return at < 0 ? QString() : s.left(at + 1);
    };
    auto second = [&](const QString& s) {
        const int at = s.lastIndexOf(mark);
        return at < 0 ? QString() : s.mid(at + 2);
    };
    return first(speciality) + QLatin1Char(' ') + first(category) + QStringLiteral(" / ") + second(speciality) +
           QLatin1Char(' ') + second(category);
}

void Ektypvsh_dhlvshs::PlaceShifted(const QString& text, print::Length x, print::Length y, float dx, float dy)
{
    // An empty text returns before the layout's current position is touched. Otherwise the
    // position is set first in its own unit and read back in twips, the unit of the shifts, so
    // that a "5.8cm" and a shift of -31 can be added.
    if (text.isEmpty()) return;
    Tg->SetCurrentX(x);
    Tg->SetCurrentX(Tg->CurrentX() + dx);
    Tg->SetCurrentY(y);
    Tg->SetCurrentY(Tg->CurrentY() + dy);
    PlaceHere(text);
}

void Ektypvsh_dhlvshs::FrontPage(const QString& installer)
{
    Tg->SetFontName(QStringLiteral("arial greek"));
    Tg->SetFontSize(10);
    auto place = [this](const QString& text, const char* x, const char* y) {
        PlaceShifted(text, x, y, FrontShiftX, FrontShiftY);
    };
    // The job's installer comes first after the office; the form's values
    // print as they stand.
    const PR_Dhlvsh* f = declaration_;
    // Without a declaration form these give empty texts, which are not placed, so the installer's
    // name is the one value left on the page.
    auto text = [f](int i) { return f ? f->Text1[i]->Text() : QString(); };
    auto label = [f](int i) { return f ? f->Label1[i]->Caption() : QString(); };
    place(text(0), "5.8cm", "4.95cm");
    place(text(1), "6.5cm", "5.55cm");
    place(installer, "2cm", "6.8cm");
    place(f ? f->DEdit1[0]->Value().toText() : QString(), "16cm", "1.5cm");
    place(text(3), "15.5cm", "2.1cm");
    place(text(4), "14.5cm", "2.85cm");
    place(text(5), "14.5cm", "3.5cm");
    place(text(6), "14.5cm", "4.9cm");
    place(text(7), "14.5cm", "5.65cm");
    place(text(8), "14.5cm", "6.3cm");
    place(text(9), "15cm", "7.0cm");
    place(text(10), "15cm", "7.5cm");
    place(text(11), "15.5cm", "8.9cm");
    if (!f) return;
    place(LicenceLine(label(20), label(21)), "16.7cm", "10.5cm");
    place(label(22), "16.7cm", "11.15cm");
    place(label(23), "16.7cm", "11.75cm");
    place(label(24), "16.7cm", "12.4cm");
    place(label(25), "16.7cm", "13.1cm");
    place(text(12), "17.7cm", "13.8cm");
}

namespace {

// Where the back page places a value: centimetres of the page, the font
// size, the field width in characters (0 none).
struct BackSpot {
    const char* x;
    const char* y;
    int size;
    int width;
};
// The lighting points and socket outlets: Text2(i) and Label3(j).
const BackSpot kPointCounts[] = {{"11.8cm", "2.9cm", 10, 7},  {"11.8cm", "3.55cm", 10, 7}, {"11.8cm", "4.15cm", 10, 7},
                                 {"13.3cm", "4.15cm", 10, 7}, {"11.8cm", "4.8cm", 10, 7},  {"13.3cm", "4.8cm", 10, 7},
                                 {"11.8cm", "5.45cm", 10, 7}, {"11.8cm", "6.1cm", 10, 7}};
const BackSpot kPointPowers[] = {{"14.8cm", "2.9cm", 10, 7},  {"14.8cm", "3.55cm", 10, 7}, {"14.8cm", "4.15cm", 10, 7},
                                 {"14.8cm", "4.8cm", 10, 7},  {"14.8cm", "5.45cm", 10, 7}, {"14.8cm", "6.1cm", 10, 7},
                                 {"14.8cm", "6.7cm", 10, 7}};
// Columns 2 to 7 of a device row and 3 to 7 of a motor row: across and width.
struct Column {
    // The column number of the form's grid; a width of 0 prints the value from x on, another width
    // right-justifies it through PlaceInField.
    int col;
    const char* x;
    int width;
};
const Column kDeviceColumns[] = {{2, "1.0cm", 0}, {3, "3.1cm", 0}, {4, "5.2cm", 0},
                                 {5, "6.8cm", 0}, {6, "8.3cm", 6}, {7, "9.2cm", 9}};
const Column kMotorColumns[] = {{3, "11.1cm", 0}, {4, "13.4cm", 0}, {5, "14.9cm", 0}, {6, "16.6cm", 6}, {7, "17.45cm", 9}};
const Column kGeneratorColumns[] = {{3, "1.9cm", 0}, {4, "5.1cm", 0}, {5, "8.2cm", 0}, {6, "11.6cm", 14}, {7, "15.0cm", 14}};
const BackSpot kPanels[] = {{"13.0cm", "19.6cm", 9, 0},  {"6.5cm", "20.25cm", 9, 0}, {"12.6cm", "20.25cm", 9, 0},
                            {"6.5cm", "20.9cm", 9, 0},   {"12.6cm", "20.9cm", 9, 0}, {"12.0cm", "21.55cm", 9, 0}};
const char* const kWorkX[] = {"10.8cm", "13.7cm", "16.5cm"};
// Twips down the page. Row r lies at 5443.2 + (r - 1) × 295, so row 9 is at 7803.2. Devices and
// motors share these rows.
constexpr double kFirstDeviceRow = 5443.2;
constexpr double kDeviceRowStep = 295;

} // namespace

void Ektypvsh_dhlvshs::PlaceInField(const QString& text, print::Length x, print::Length y, int width)
{
    // Trimmed first, because stray blanks would count as characters and move the value. In a field
    // of 7 at size 10, "42" gets five blanks in front, while a value of 9 characters starts 2 × 10
    // × 12 = 240 twips further left. The size is read from the layout, so the font must be set
    // before the call.
    const QString value = rt::Trim(text);
    // Courier's characters are 0.6 of the size wide: 12 twips a point.
    const double extra = value.size() > width ? (value.size() - width) * Tg->Font().size * 12.0 : 0.0;
    const QString shown = value.size() >= width ? value : QString(width - value.size(), u' ') + value;
    PlaceShifted(shown, x.Twips() - extra, y, BackShiftX, BackShiftY);
}

void Ektypvsh_dhlvshs::BackPage()
{
    const PR_Dhlvsh* f = declaration_;
    Tg->SetFontName(QStringLiteral("courier new greek"));
    Tg->SetFontSize(10);
    if (!f) return;
    auto place = [this](const QString& text, const char* x, const char* y, int width = 0) {
        if (width > 0) PlaceInField(text, x, y, width);
        else PlaceShifted(text, x, y, BackShiftX, BackShiftY);
    };
    const QString strike = QStringLiteral("XXXXXXXXXXX");
    // Works left unticked are crossed out, but only when at least one is ticked: with box 1 alone
    // the marks fall at 10.8 cm and 16.5 cm, and with none ticked nothing is crossed out.
    const bool anyWork = f->SSCheck2[0]->Value() || f->SSCheck2[1]->Value() || f->SSCheck2[2]->Value();
    for (int i = 0; i < 3 && anyWork; ++i)
        if (!f->SSCheck2[i]->Value()) place(strike, kWorkX[i], "1.65cm");
    for (int i = 0; i < 8; ++i) place(f->Text2[i]->Text(), kPointCounts[i].x, kPointCounts[i].y, kPointCounts[i].width);
    for (int j = 0; j < 7; ++j)
        place(f->Label3[j]->Caption(), kPointPowers[j].x, kPointPowers[j].y, kPointPowers[j].width);

    // Changes the member itself, so everything placed below this line moves 114 twips further down
    // while the lighting points above keep the plain shift: 370 becomes 484. A second call of
    // BackPage on the same shifts would add it again. White paper, with its shift of 0, is not
    // affected.
    if (BackShiftY > 0) BackShiftY = BackShiftY + 114;
    Tg->SetFontSize(9);
    auto cell = [&](const QString& v, const Column& c, double rowY) {
        if (c.width > 0) PlaceInField(v, c.x, rowY, c.width);
        else PlaceShifted(v, c.x, rowY, BackShiftX, BackShiftY);
    };
    for (int r = 1; r <= 9; ++r) {
        const double rowY = kFirstDeviceRow + (r - 1) * kDeviceRowStep;
        // Rows 1 and 2 are the preset cooker and water heater: their kind
        // is on the form already.
        for (const Column& c : kDeviceColumns)
            if (c.col != 2 || r >= 3) cell(f->G1[0]->TextMatrix(r, c.col), c, rowY);
        for (const Column& c : kMotorColumns) cell(f->G1[1]->TextMatrix(r, c.col), c, rowY);
    }
    place(f->Label8[0]->Caption(), "9.3cm", "14.5cm", 9);
    place(f->Label8[1]->Caption(), "17.5cm", "14.5cm", 9);
    Tg->SetFontSize(10);
    place(f->Text3[0]->Text(), "15.0cm", "15.2cm", 8);
    Tg->SetFontName(QStringLiteral("courier new greek"));
    Tg->SetFontSize(9);
    const char* const generatorY[] = {"17.6cm", "18.2cm"};
    for (int r = 1; r <= 2; ++r)
        for (const Column& c : kGeneratorColumns) place(f->G1[2]->TextMatrix(r, c.col), c.x, generatorY[r - 1], c.width);
    for (int i = 0; i < 6; ++i) place(f->Text4[i]->Text(), kPanels[i].x, kPanels[i].y);
    // With both boxes ticked the first one decides the place; with neither, no mark is printed.
    // The next pair works the same way, but there the length of the mark changes as well.
    if (f->SSCheck1[0]->Value() || f->SSCheck1[1]->Value())
        place(QStringLiteral("XXXXXXXXX "), f->SSCheck1[0]->Value() ? "11.0cm" : "8.5cm", "22.25cm");
    if (f->SSCheck1[2]->Value() || f->SSCheck1[3]->Value()) {
        if (f->SSCheck1[2]->Value()) place(QStringLiteral("XXXXXXXXXXXXXXXXXXXXX"), "9.1cm", "22.9cm");
        else place(QStringLiteral("XXXXXXXXXXXXXXX"), "5.4cm", "22.9cm");
    }
}

void Ektypvsh_dhlvshs::DrawSketchPage(const QString& path, float shiftX, float shiftY, const QString& fixedWidth,
                                      const QString& fixedHeight, float zoom, int pageCode)
{
    // A plan starts from a fixed offset and the diagram does not: a shift of 2 puts a plan at 2 ×
    // 282 + 400 = 964 across and 2 × 306.5 + 200 = 813 down, while a shift of 0 leaves the diagram
    // at 0.
    const double x = pageCode == 10 ? double(shiftX * 645.0f) : double(shiftX * 282.0f + 400.0f);
    const double y = pageCode == 10 ? double(shiftY * 280.0f) : double(shiftY * 306.5f + 200.0f);
    Tg->NewPage();
    // Starts empty because plain paper opens no overlay here, and the diagram is drawn inside the
    // overlay its caller opened and closes.
    OverlayCloser close{nullptr};
    if (MillimetrePaper) {
        Tg->StartOverlay(pageCode / 10 + 1);
        close.layout = Tg;
    }
    Snapshot s;
    // A missing snapshot, or one that is no picture, draws nothing; over the
    // millimetre paper the paper shows around the plan's lines.
    if (!LoadSnapshot(path, s, MillimetrePaper)) return;
    // Room left for the picture after its shift, with 720 twips kept free at the right and 1000 at
    // the bottom. The height also loses whatever the current position is at this point, so it must
    // be worked out before the position is set below.
    const double freeWidth = Tg->PageWidth() - x - 720;
    const double freeHeight = Tg->PageHeight() - Tg->CurrentY() - y - 1000;
    if (pageCode == 10) {
        Tg->SetCurrentY("15.05cm");
        Tg->SetCurrentY(Tg->CurrentY() + y);
    } else {
        Tg->SetCurrentY(y);
    }
    Tg->SetCurrentX(x);
    const double left = Tg->CurrentX(), top = Tg->CurrentY();
    // A fixed size takes both measures from the dialog as millimetres, "120" becoming "120mm".
    // Neither the free room nor the zoom is considered, and the proportions are those typed.
    if (dialog_ && dialog_->dEdit1[1]->Value() == 1) {
        Tg->DrawPicture(s.picture, left, top, fixedWidth + QStringLiteral("mm"), fixedHeight + QStringLiteral("mm"));
        return;
    }
    const bool zoomOn = dialog_ && dialog_->dEdit1[2]->Value() == 1;
    // The fitted percentage goes through its text form and back, so the size drawn is the one that
    // text expresses, with its rounding. The same percentage is applied to width and height, which
    // keeps the proportions.
    const QString size = PercentText(FitPercent(freeWidth, freeHeight, s.width, s.height, zoomOn, zoom));
    Tg->DrawPicture(s.picture, left, top, PercentOf(size, s.width), PercentOf(size, s.height));
}
