// The installer's declaration print: the snapshots measured into the
// correction dialog, the shifts of pre-printed paper, the test print, a
// cancel, and the sketch pages with their sizes, shifts and page menu.
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/officialforms/BlankForms.h"
#include "quotation/officialforms/Ektypvsh_dhlvshs.h"
#include "quotation/officialforms/Pr_dioruosh_ektypvshs.h"
#include "quotation/officialforms/SketchSheets.h"
#include "platform/gdi/Gdi.h"
#include "tests/quotation/officialforms/DeclarationFixture.h"
#include <QDir>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

using print::Item;

// A placeable metafile of the size in twips (1440 units per inch) that
// draws nothing.
QByteArray Wmf(int width, int height)
{
    QByteArray b;
    // The format stores 16-bit words with the low byte first, so each word is split by hand and
    // the bytes come out the same on any machine.
    auto word = [&b](uint16_t w) {
        b.append(char(w & 0xFF));
        b.append(char(w >> 8));
    };
    // The placeable header: its key, a handle of 0, the box 0, 0, width, height, the units per
    // inch and two reserved words. Sizes must fit 16 bits; the largest used here is 24000.
    const uint16_t head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(width), uint16_t(height), 1440, 0, 0};
    uint16_t sum = 0;
    for (uint16_t w : head) sum ^= w;
    for (uint16_t w : head) word(w);
    // The checksum is the XOR of the ten words before it and is not part of its own sum, so any
    // change to the head changes it as well.
    word(sum);
    // The metafile header (9 words) and the end record (3 words).
    const uint16_t meta[9] = {1, 9, 0x300, 12, 0, 0, 3, 0, 0};
    for (uint16_t w : meta) word(w);
    // The end record gives its own length of 3 words as a double word, low half first, then
    // function 0. With the 22 bytes of the placeable header and the 18 of the metafile header the
    // whole picture takes 46 bytes.
    word(3), word(0), word(0);
    return b;
}

// Runs the print window against a scripted dialog. A test writes the snapshots it needs with
// Snapshot, calls Run, which answers the dialog while the window loads, and then inspects the
// laid-out pages in Tg.
class DeclarationPrintTest : public testsupport::DeclarationTest {
protected:
    void SetUp() override
    {
        DeclarationTest::SetUp();
        // A failed ASSERT in the base set-up only returns from that function, so the failure has
        // to be asked for here before its folder is used.
        if (HasFatalFailure()) return;
        BlankForms::EnsureInFolder(dir.path());
    }
    void TearDown() override
    {
        // The window goes first, while the job and forms of the base fixture it was made with
        // still exist.
        window.reset();
        DeclarationTest::TearDown();
    }
    // A snapshot of the job in the drawing editor's folder (named in
    // capitals: it is found without regard to case).
    void Snapshot(int n, int width, int height)
    {
        // mkpath succeeds when the folder is already there, so a test may write several snapshots
        // one after another.
        QDir(dir.path()).mkpath(QStringLiteral("SXEDIASTIKO"));
        // The name is the job's stem, an underscore and the number n. Opening for writing empties
        // an existing file, so a second call with the same n replaces the picture.
        QFile f(dir.filePath(QStringLiteral("SXEDIASTIKO/050324102012_%1.WMF").arg(n)));
        // ASSERT leaves only this helper, not the test that called it. The file is closed, and so
        // written out, when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Wmf(width, height));
    }
    // Runs the print with the dialog set by `set` and ended by its button;
    // with no button the boxes are read as set (the buttons would store
    // them first), for a normal print.
    Ektypvsh_dhlvshs& Run(int button, const std::function<void(Pr_dioruosh_ektypvshs&)>& set = {},
                          PR_Dhlvsh* declaration = nullptr)
    {
        // Each call replaces the window of the call before, so a reference returned earlier is
        // dead afterwards unless the test has moved the window out first.
        window = std::make_unique<Ektypvsh_dhlvshs>(declaration);
        // The handler must be in place before Load, which is where the dialog opens. It refers to
        // this call's own arguments, so it is meant to be run only while Run is still active.
        forms::Script::OnModal([&](QWidget* w) {
            auto* d = static_cast<Pr_dioruosh_ektypvshs*>(w);
            if (set) set(*d);
            if (button >= 0) {
                d->Command1[button]->click();
                return;
            }
            // Hide ends the dialog without a button, so the answer a button would have left is put
            // into ParamText beforehand.
            ParamText = QStringLiteral("kanoniko");
            d->Hide();
        });
        window->Load();
        return *window;
    }
    static std::vector<Item> Pictures(const print::Page& p) { return Of(p, Item::Picture); }
    // Owns the window of the latest Run. It outlives the call so that the test can read the pages
    // and shifts from it.
    std::unique_ptr<Ektypvsh_dhlvshs> window;
};

TEST_F(DeclarationPrintTest, SnapshotsAreMeasuredInWholeMillimetres)
{
    // 1000 twips are 1000 / 1440 * 25.4 = 17.6 mm, shown as 18, and 500 twips are 8.8 mm, shown as
    // 9.
    Snapshot(3, 1000, 500);
    QString labels[4];
    Ektypvsh_dhlvshs& w = Run(2, [&](Pr_dioruosh_ektypvshs& d) {
        // Snapshot n has its width in Label2[2n - 2] and its height in the label after it: 4 and 5
        // for snapshot 3, 6 and 7 for snapshot 4. They are copied here because a cancel lets the
        // dialog go before Run returns.
        labels[0] = d.Label2[4]->Caption();
        labels[1] = d.Label2[5]->Caption();
        labels[2] = d.Label2[6]->Caption();
        labels[3] = d.Label2[7]->Caption();
    });
    EXPECT_EQ(labels[0], QStringLiteral("18"));
    EXPECT_EQ(labels[1], QStringLiteral("9"));
    // The missing snapshot 4 keeps what the dialog loaded.
    EXPECT_EQ(labels[2], QStringLiteral("0"));
    EXPECT_EQ(labels[3], QStringLiteral("0"));
    // A cancel lays out nothing, lets the dialog go and hides on activation.
    EXPECT_EQ(w.Answer, QStringLiteral("out"));
    EXPECT_EQ(w.Dialog(), nullptr);
    for (const print::Page& p : w.Tg->Pages()) EXPECT_TRUE(p.items.empty());
    // The window is shown first, so that the hidden state checked below can only come from the
    // activation.
    w.show();
    w.Form_Activate();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(DeclarationPrintTest, AJobThatCannotBeReadGivesAnEmptyDocument)
{
    CurrentFile = QStringLiteral("missing.mdb");
    bool shown = false;
    // The handler only notes that a dialog appeared. With an unreadable job none may open: the
    // user gets one message, and the document still has a single, empty page.
    forms::Script::OnModal([&](QWidget*) { shown = true; });
    window = std::make_unique<Ektypvsh_dhlvshs>(nullptr);
    window->Load();
    EXPECT_FALSE(shown);
    EXPECT_EQ(Prompts(forms::Prompt::Message).size(), 1u);
    ASSERT_EQ(window->Tg->PageCount(), 1);
    EXPECT_TRUE(window->Tg->Pages()[0].items.empty());
}

TEST_F(DeclarationPrintTest, PrePrintedPaperShiftsBothPages)
{
    struct Case {
        bool prePrinted;
        QString x1, y1, x2, y2;
        float fx, fy, bx, by;
    };
    // One millimetre is 56.7 twips. Typing 16 for 17 takes the front shift from -31 to -88, and
    // 150 for 149 takes it from -57 to 0. An emptied first box counts like 17, and plain paper
    // ignores all four values.
    const Case cases[] = {
        {false, "17", "149", "11", "88", 0, 0, 0, 0},
        {true, "17", "149", "11", "88", -31, -57, 227, 370},
        {true, "16", "150", "11", "88", -88, 0, 227, 370},
        {true, "", "149", "11", "88", -31, -57, 227, 370},
    };
    for (const Case& c : cases) {
        Ektypvsh_dhlvshs& w = Run(-1, [&](Pr_dioruosh_ektypvshs& d) {
            d.Option1[c.prePrinted ? 1 : 0]->SetValue(true);
            d.Text1[18]->SetText(c.x1);
            d.Text1[19]->SetText(c.y1);
            d.Text1[20]->SetText(c.x2);
            d.Text1[21]->SetText(c.y2);
        });
        EXPECT_EQ(w.FrontShiftX, c.fx) << c.x1.toStdString();
        EXPECT_EQ(w.FrontShiftY, c.fy);
        EXPECT_EQ(w.BackShiftX, c.bx);
        EXPECT_EQ(w.BackShiftY, c.by);
    }
}

TEST_F(DeclarationPrintTest, TestPrintDrawsTwoCornersAndKeepsTheDialog)
{
    Ektypvsh_dhlvshs& w = Run(1, [](Pr_dioruosh_ektypvshs& d) {
        d.Text1[18]->SetText(QStringLiteral("17"));
        d.Text1[19]->SetText(QStringLiteral("149"));
    });
    ASSERT_EQ(w.Tg->PageCount(), 2);
    const std::vector<Item> one = Of(w.Tg->Pages()[0], Item::Line), two = Of(w.Tg->Pages()[1], Item::Line);
    ASSERT_EQ(one.size(), 2u);
    ASSERT_EQ(two.size(), 2u);
    // Each corner is two strokes of 100 twips, one to the right and one down, from a common point.
    // That point carries the page's shift: 1031 - 31 = 1000 across and 8550 - 57 = 8493 down.
    EXPECT_EQ(one[0].line, QLineF(1000, 8493, 1100, 8493));
    EXPECT_EQ(one[1].line, QLineF(1000, 8493, 1000, 8593));
    EXPECT_EQ(two[0].line, QLineF(658, 5016, 758, 5016));
    EXPECT_EQ(two[1].line, QLineF(658, 5016, 658, 5116));
    for (const print::Page& p : w.Tg->Pages()) EXPECT_EQ(p.items.size(), 2u);

    // The next print shows the same dialog with the values just typed.
    Pr_dioruosh_ektypvshs* kept = nullptr;
    QString shown;
    // Moving the window out keeps it alive through the second Run, which would otherwise destroy
    // it on assigning the new one. Two windows therefore exist while the dialog is shown again.
    std::unique_ptr<Ektypvsh_dhlvshs> first = std::move(window);
    Ektypvsh_dhlvshs& again = Run(1, [&](Pr_dioruosh_ektypvshs& d) {
        // The address may be kept past the callback because a test print, unlike a cancel, does
        // not let the dialog go.
        kept = &d;
        shown = d.Text1[18]->Text();
        d.Text1[18]->SetText(QStringLiteral("16"));
        d.Text1[19]->SetText(QStringLiteral("150"));
    });
    EXPECT_EQ(shown, QStringLiteral("17"));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsLoaded());
    // One millimetre less across and one more down than in the first print: 1000 - 57 = 943 and
    // 8493 + 57 = 8550.
    EXPECT_EQ(Of(again.Tg->Pages()[0], Item::Line)[0].line.p1(), QPointF(943, 8550));
    // The kept dialog names the new window's page menu all the same.
    const char* const captions[] = {"1η σελ. αίτησης", "2η σελ. αίτησης", "Ισόγειο", "Διαμέρισμα 1", "Διαμέρισμα 2",
                                    "Διαμέρισμα 3", "Διαμέρισμα 4", "Διαμέρισμα 5", "Διαμέρισμα 6", "Διαμέρισμα 7"};
    // The menu entries are indexed in tens, so entry i belongs to page i / 10 and its caption
    // stands at i / 10 - 1 in the list.
    for (int i = 10; i <= 100; i += 10)
        EXPECT_EQ(again.sel[i]->Caption(), QString::fromUtf8(captions[i / 10 - 1])) << i;
    // The older window is let go only now, after the checks on the newer one.
    first.reset();
}

TEST_F(DeclarationPrintTest, FrontPageTakesTheFormsValuesShifted)
{
    // The table is emptied first so that the inserted row is the only one the print can take the
    // name from.
    JobDb->Execute(QStringLiteral("delete from stoixeia_xrhsth"));
    JobDb->Execute(QStringLiteral("insert into stoixeia_xrhsth (epvnymo, onoma) values ('ΠΑΠΑΔΟΠΟΥΛΟΣ', 'ΝΙΚΟΣ')"));
    PR_Dhlvsh& f = Open();
    f.Text1[0]->SetText(QStringLiteral("ΠΑΤΡΩΝ"));
    f.Label1[20]->SetCaption(QStringLiteral("Α / Β"));
    f.Label1[21]->SetCaption(QStringLiteral("1 / 2"));
    sheet->Check2->SetValue(1);
    Ektypvsh_dhlvshs& w = Run(-1, [](Pr_dioruosh_ektypvshs& d) {
        // Pre-printed paper with 17 and 149 gives the front shift of -31 and -57 twips that all
        // the positions below include.
        d.Option1[1]->SetValue(true);
        d.Check1[0]->SetValue(0);
        d.Text1[18]->SetText(QStringLiteral("17"));
        d.Text1[19]->SetText(QStringLiteral("149"));
    }, &f);
    ASSERT_GE(w.Tg->PageCount(), 1);
    const print::Page& one = w.Tg->Pages()[0];
    const std::vector<Placed> texts = Texts(one);
    ASSERT_GE(texts.size(), 3u);
    // The place is 5.8 cm across and 4.95 cm down before the shift: 3288.2 - 31 = 3257.2 and
    // 2806.3 - 57 = 2749.3 twips.
    EXPECT_EQ(texts[0], (Placed{QStringLiteral("ΠΑΤΡΩΝ"), 3257.2, 2749.3}));
    // Positions are compared in tenths of a twip, so the expected values are rounded the same way:
    // 1133.9 - 31 = 1102.9 and 3855.1 - 57 = 3798.1.
    EXPECT_EQ(texts[1], (Placed{QStringLiteral("ΠΑΠΑΔΟΠΟΥΛΟΣ ΝΙΚΟΣ"), std::round((2 * 1440 / 2.54 - 31) * 10) / 10,
                                std::round((6.8 * 1440 / 2.54 - 57) * 10) / 10}));
    // The two captions set above, each with a slash between spaces, come out paired as LicenceLine
    // joins them. Only the text is checked here, not its place.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const Placed& p) { return p.text == QStringLiteral("Α  1  /  Β  2"); }));
    for (const Item& it : Of(one, Item::Text)) {
        EXPECT_EQ(it.font.name, QStringLiteral("arial greek"));
        EXPECT_EQ(it.font.size, 10);
        EXPECT_EQ(it.colour, 16711680);
    }
    // Pre-printed paper has no blank form under it.
    EXPECT_TRUE(Pictures(one).empty());
}

TEST_F(DeclarationPrintTest, BackPageOnWhitePaperHasItsImageAndNoShift)
{
    Picture(QStringLiteral("Ypeyuhnh_dhlvsh_2.jpg"));
    PR_Dhlvsh& f = Open();
    Ektypvsh_dhlvshs& w = Run(-1, [](Pr_dioruosh_ektypvshs& d) {
        d.Option1[0]->SetValue(true);
        d.Check1[0]->SetValue(0);
    }, &f);
    ASSERT_GE(w.Tg->PageCount(), 2);
    const std::vector<Item> pics = Pictures(w.Tg->Pages()[1]);
    // Exactly one picture: the page image. The millimetre paper is switched off in the dialog and
    // would otherwise not be ruled out.
    ASSERT_EQ(pics.size(), 1u);
    const double cm = 1440 / 2.54;
    EXPECT_NEAR(pics[0].rect.left(), 0.8 * cm, 0.01);
    EXPECT_NEAR(pics[0].rect.top(), 0.9 * cm, 0.01);
    EXPECT_NEAR(pics[0].rect.width(), 18.5 * cm, 0.01);
    EXPECT_NEAR(pics[0].rect.height(), 27.2 * cm, 0.01);
    EXPECT_EQ(w.BackShiftX, 0);
    EXPECT_EQ(w.BackShiftY, 0);
}

TEST_F(DeclarationPrintTest, BackPagePlacesCountsDevicesAndStrikes)
{
    PR_Dhlvsh& f = Open();
    f.Text2[0]->SetText(QStringLiteral("5"));
    // Nine characters, one more than the field takes, so that the value has to start further left
    // than the field does.
    f.Text3[0]->SetText(QStringLiteral("12.345,00"));
    for (int r = 1; r < f.G1[0]->Rows(); ++r) {
        // Every cell gets a text of its own, K or D for the columns of the first grid and M for
        // the second, with the row number, so a printed text shows which cell it came from.
        f.G1[0]->SetTextMatrix(r, 2, QStringLiteral("K%1").arg(r));
        f.G1[0]->SetTextMatrix(r, 3, QStringLiteral("D%1").arg(r));
        f.G1[1]->SetTextMatrix(r, 2, QStringLiteral("M%1").arg(r));
    }
    // Two boxes off and one on: the first two places on the upper line must be struck out and the
    // third must not.
    f.SSCheck2[0]->SetValue(0);
    f.SSCheck2[1]->SetValue(0);
    f.SSCheck2[2]->SetValue(1);
    f.SSCheck1[0]->SetValue(1);
    f.SSCheck1[2]->SetValue(1);
    Ektypvsh_dhlvshs& w = Run(-1, [](Pr_dioruosh_ektypvshs& d) {
        d.Option1[1]->SetValue(true);
        d.Check1[0]->SetValue(0);
        d.Text1[20]->SetText(QStringLiteral("11"));
        d.Text1[21]->SetText(QStringLiteral("88"));
    }, &f);
    ASSERT_GE(w.Tg->PageCount(), 2);
    const print::Page& two = w.Tg->Pages()[1];
    const double cm = 1440 / 2.54;
    // Rounds to a tenth of a twip, so that a computed position can equal the printed one exactly
    // in the search below.
    auto at = [](double v) { return std::round(v * 10) / 10; };
    std::vector<Placed> texts = Texts(two);
    auto has = [&](const QString& text, double x, double y) {
        return std::find(texts.begin(), texts.end(), Placed{text, at(x), at(y)}) != texts.end();
    };
    // The count is filled up with spaces to seven characters, which keeps the units digit in the
    // same column whatever its length.
    EXPECT_TRUE(has(QStringLiteral("      5"), 11.8 * cm + 227, 2.9 * cm + 370));
    // After the strikes at the top the downward shift is 484 instead of 370, which is 114 twips or
    // about 2 mm more. Rows are 295 twips apart, so row 9 lies at 5443.2 + 8 * 295 = 7803.2.
    EXPECT_TRUE(has(QStringLiteral("D1"), 3.1 * cm + 227, 5443.2 + 484));
    EXPECT_TRUE(has(QStringLiteral("D9"), 3.1 * cm + 227, 7803.2 + 484));
    EXPECT_TRUE(has(QStringLiteral("K3"), 1.0 * cm + 227, 5443.2 + 2 * 295 + 484));
    // The strikes come before the shift grows.
    EXPECT_TRUE(has(QStringLiteral("XXXXXXXXXXX"), 10.8 * cm + 227, 1.65 * cm + 370));
    EXPECT_TRUE(has(QStringLiteral("XXXXXXXXXXX"), 13.7 * cm + 227, 1.65 * cm + 370));
    EXPECT_FALSE(has(QStringLiteral("XXXXXXXXXXX"), 16.5 * cm + 227, 1.65 * cm + 370));
    EXPECT_TRUE(has(QStringLiteral("XXXXXXXXX "), 11.0 * cm + 227, 22.25 * cm + 484));
    EXPECT_TRUE(has(QStringLiteral("XXXXXXXXXXXXXXXXXXXXX"), 9.1 * cm + 227, 22.9 * cm + 484));
    // Nine rows: no device row 10, no kind for rows 1 and 2, none of the motors'.
    for (const Placed& p : texts) {
        EXPECT_NE(p.text, QStringLiteral("D10"));
        EXPECT_NE(p.text, QStringLiteral("K1"));
        EXPECT_NE(p.text, QStringLiteral("K2"));
        EXPECT_FALSE(p.text.startsWith(QLatin1Char('M'))) << p;
    }
    // A value longer than its field prints whole, its right edge kept: one
    // character of Courier 10 (120 twips) to the left.
    EXPECT_TRUE(has(QStringLiteral("12.345,00"), 15.0 * cm + 227 - 120, 15.2 * cm + 484));
    for (const Item& it : Of(two, Item::Text)) EXPECT_EQ(it.font.name, QStringLiteral("courier new greek"));
}

TEST_F(DeclarationPrintTest, LicenceLineJoinsOneOrTwoLicences)
{
    // Two licences are recognised by a slash with a space on each side, and the halves are then
    // paired. In the last row the first text has a bare slash, so it is not taken apart and only
    // the numbers remain, with the spaces around them.
    const QString cases[][3] = {
        {"ΗΛΕΚΤΡΟΛΟΓΟΣ", "Α", "ΗΛΕΚΤΡΟΛΟΓΟΣ - Α"},
        {"Α / Β", "1 / 2", "Α  1  /  Β  2"},
        {"ΗΛΕΚΤΡΟΛΟΓΟΣ / ΜΗΧΑΝΙΚΟΣ", "Α / Γ", "ΗΛΕΚΤΡΟΛΟΓΟΣ  Α  /  ΜΗΧΑΝΙΚΟΣ  Γ"},
        {"Α/Β", "1 / 2", " 1  /   2"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ektypvsh_dhlvshs::LicenceLine(c[0], c[1]), c[2]);
}

TEST_F(DeclarationPrintTest, FittedSketchesTakeTheRoomTheyHave)
{
    struct Case {
        double freeW, freeH, w, h;
        bool zoomOn;
        float zoom, percent;
    };
    // The smaller ratio decides. For the first row 10000 / 5000 = 2 and 14000 / 4000 = 3.5 give
    // 200 percent; a zoom of 10 enlarges that by a tenth to 220, not to 210. In the third row
    // 10000 / 20000 gives 50.
    const Case cases[] = {
        {10000, 14000, 5000, 4000, false, 0, 200},
        {10000, 14000, 5000, 4000, true, 10, 220},
        {10000, 14000, 20000, 8000, false, 0, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ektypvsh_dhlvshs::FitPercent(c.freeW, c.freeH, c.w, c.h, c.zoomOn, c.zoom), c.percent);
}

TEST_F(DeclarationPrintTest, PlainPaperGivesTenPagesWithTheSketchOnItsOwn)
{
    Snapshot(2, 5000, 4000);
    Ektypvsh_dhlvshs& w = Run(0, [](Pr_dioruosh_ektypvshs& d) {
        d.Option1[0]->SetValue(true);
        d.Check1[0]->SetValue(0);
        d.dEdit1[3]->SetValue(0);
    });
    ASSERT_EQ(w.Tg->PageCount(), 10);
    // Snapshot n belongs to page n + 1, and Pages() counts from 0, so snapshot 2 is found at index
    // 2. The plans without a snapshot keep their pages, which stay empty.
    EXPECT_EQ(Pictures(w.Tg->Pages()[2]).size(), 1u);
    for (int p = 3; p < 10; ++p) EXPECT_TRUE(w.Tg->Pages()[p].items.empty()) << p;
    // Every page has its menu entry; sel(40) shows page 4.
    for (int i = 10; i <= 100; i += 10) {
        EXPECT_TRUE(w.sel[i]->Visible());
        EXPECT_TRUE(w.sel[i]->Enabled());
    }
    w.sel_Click(40);
    // PreviewPage counts from 1, unlike the index into Pages().
    EXPECT_EQ(w.Tg->PreviewPage(), 4);
}

TEST_F(DeclarationPrintTest, ASnapshotThatIsNoPictureIsSkipped)
{
    QDir(dir.path()).mkpath(QStringLiteral("sxediastiko"));
    // The second content keeps the whole 22-byte placeable header and breaks off 8 bytes into the
    // metafile header. Its size can still be read although no picture can be played from it.
    for (const QByteArray& bytes : {QByteArray("not a metafile"), Wmf(1000, 500).left(30)}) {
        QFile f(dir.filePath(QStringLiteral("sxediastiko/050324102012_2.wmf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Closing writes the buffered bytes to disk before the print opens the file by its name.
        f.close();
        QString label;
        Ektypvsh_dhlvshs& w = Run(-1, [&](Pr_dioruosh_ektypvshs& d) {
            label = d.Label2[2]->Caption();
            d.Check1[0]->SetValue(1);
        });
        EXPECT_EQ(label, QStringLiteral("0"));
        ASSERT_EQ(w.Tg->PageCount(), 10);
        // A skipped picture must not leave the document in overlay mode, or later drawing would go
        // on in that mode.
        EXPECT_FALSE(w.Tg->InOverlay());
        // Only the millimetre sheet on page 3.
        EXPECT_EQ(Pictures(w.Tg->Pages()[2]).size(), 1u);
    }
}

TEST_F(DeclarationPrintTest, FixedSizeAndShiftsPlaceThePlan)
{
    Snapshot(2, 5000, 4000);
    Ektypvsh_dhlvshs& w = Run(0, [](Pr_dioruosh_ektypvshs& d) {
        d.Check1[0]->SetValue(0);
        d.dEdit1[1]->SetValue(1);
        d.Text1[2]->SetText(QStringLiteral("2"));
        d.Text1[3]->SetText(QStringLiteral("1"));
        // The size is in millimetres and is taken as typed: 120 by 80 is 3 to 2, although the
        // snapshot itself is 5 to 4, so the plan is stretched.
        d.Text2[2]->SetText(QStringLiteral("120"));
        d.Text2[3]->SetText(QStringLiteral("80"));
    });
    ASSERT_EQ(w.Tg->PageCount(), 10);
    const std::vector<Item> pics = Pictures(w.Tg->Pages()[2]);
    ASSERT_EQ(pics.size(), 1u);
    // With both shifts at 0 a plan of fixed size starts at 400, 200. The 2 typed above moves it
    // 564 twips to the right and the 1 moves it 306.5 down.
    EXPECT_DOUBLE_EQ(pics[0].rect.left(), 964);
    EXPECT_DOUBLE_EQ(pics[0].rect.top(), 506.5);
    EXPECT_NEAR(pics[0].rect.width(), 120 * 1440 / 25.4, 0.01);
    EXPECT_NEAR(pics[0].rect.height(), 80 * 1440 / 25.4, 0.01);
}

// A new job's fixed sizes are 0: a plan is drawn at its own size where it
// fits, and a larger one as large as fits on its page, in its proportions.
TEST_F(DeclarationPrintTest, FixedSizeOfZeroDrawsThePlanAtItsOwnSizeOnThePage)
{
    const struct {
        int width, height;
        bool own;
    } cases[] = {{5000, 4000, true}, {24000, 12000, false}};
    // 5000 by 4000 twips is about 9 by 7 cm and fits. 24000 twips are over 42 cm, so the second
    // plan has to be reduced while its width stays twice its height.
    for (const auto& c : cases) {
        Snapshot(2, c.width, c.height);
        Ektypvsh_dhlvshs& w = Run(0, [](Pr_dioruosh_ektypvshs& d) {
            d.Check1[0]->SetValue(0);
            d.dEdit1[1]->SetValue(1);
            d.Text1[2]->SetText(QStringLiteral("0"));
            d.Text1[3]->SetText(QStringLiteral("0"));
            d.Text2[2]->SetText(QStringLiteral("0"));
            d.Text2[3]->SetText(QStringLiteral("0"));
        });
        ASSERT_EQ(w.Tg->PageCount(), 10);
        const std::vector<Item> pics = Pictures(w.Tg->Pages()[2]);
        ASSERT_EQ(pics.size(), 1u);
        const QRectF r = pics[0].rect;
        EXPECT_DOUBLE_EQ(r.left(), 400);
        EXPECT_DOUBLE_EQ(r.top(), 200);
        EXPECT_LE(r.right(), w.Tg->PageWidth() - w.Tg->MarginRight() + 0.01) << c.width;
        EXPECT_LE(r.bottom(), w.Tg->PageHeight() - w.Tg->MarginBottom() + 0.01) << c.width;
        // The small tolerance allows for a size rounded to whole pixels, which shifts the ratio
        // slightly.
        EXPECT_NEAR(r.width() / r.height(), double(c.width) / c.height, 0.02) << c.width;
        if (c.own) {
            EXPECT_NEAR(r.width(), c.width, 16) << c.width;   // within a pixel at 96 dpi
        }
        // The window is let go before the next round writes another picture under the same name.
        window.reset();
    }
}

TEST_F(DeclarationPrintTest, MillimetrePaperCarriesEachPlanAndThePanelGoesOnPageOne)
{
    for (int n = 1; n <= 9; ++n) Snapshot(n, 5000, 4000);
    for (bool millimetre : {true, false}) {
        Ektypvsh_dhlvshs& w = Run(0, [&](Pr_dioruosh_ektypvshs& d) {
            d.Check1[0]->SetValue(millimetre ? 1 : 0);
            d.dEdit1[0]->SetValue(1);
            d.dEdit1[3]->SetValue(1);
            d.Text1[0]->SetText(QStringLiteral("2"));
            d.Text1[1]->SetText(QStringLiteral("1"));
        });
        ASSERT_EQ(w.Tg->PageCount(), 10);
        for (int p = 2; p < 10; ++p)
            EXPECT_EQ(Pictures(w.Tg->Pages()[p]).size(), millimetre ? 2u : 1u) << p;
        // Over the millimetre paper the paper shows around a plan's lines.
        const QImage plan = Pictures(w.Tg->Pages()[2]).back().picture;
        ASSERT_FALSE(plan.isNull());
        // The metafile draws nothing, so a pixel near the corner is pure background: transparent
        // over the millimetre sheet, which would otherwise be covered, and opaque on ordinary
        // paper.
        EXPECT_EQ(qAlpha(plan.pixel(2, 2)), millimetre ? 0 : 255) << millimetre;
        // The panel's diagram over page 1, below 15.05 cm.
        const std::vector<Item> one = Pictures(w.Tg->Pages()[0]);
        ASSERT_FALSE(one.empty());
        // The panel is again taken as the last picture, since page 1 may hold the blank form's
        // image before it.
        EXPECT_DOUBLE_EQ(one.back().rect.left(), 1290);
        EXPECT_NEAR(one.back().rect.top(), 15.05 * 1440 / 2.54 + 280, 0.01);
        EXPECT_FALSE(w.Tg->InOverlay());
        // The paper choice stays on the window after the run.
        EXPECT_EQ(w.MillimetrePaper, millimetre);
    }
}

// A plan whose boxes hold no number gets no page: the plans after it move
// up one page on ordinary paper; on millimetre paper its sheet stays bare.
TEST_F(DeclarationPrintTest, APlanWithoutNumbersGetsNoPage)
{
    for (int n = 2; n <= 9; ++n) Snapshot(n, 5000, 4000);
    for (bool millimetre : {false, true}) {
        // No button is pressed, because a button would store the boxes first and the print has to
        // meet the emptied one as it is.
        Ektypvsh_dhlvshs& w = Run(-1, [&](Pr_dioruosh_ektypvshs& d) {
            d.Check1[0]->SetValue(millimetre ? 1 : 0);
            d.dEdit1[3]->SetValue(0);
            // This box belongs to snapshot 4, whose page has index 4 in the list. Without it
            // ordinary paper ends at 9 pages, while millimetre paper keeps 10 and shows only the
            // sheet there.
            d.Text3[2]->SetText(QString());
        });
        ASSERT_EQ(w.Tg->PageCount(), millimetre ? 10 : 9);
        for (int p = 2; p < w.Tg->PageCount(); ++p)
            EXPECT_EQ(Pictures(w.Tg->Pages()[size_t(p)]).size(), millimetre && p != 4 ? 2u : 1u) << p;
    }
}

// The panel's diagram is fitted into the room below 14 cm of the front page
// (moved by the front page's shift on pre-printed paper), whatever the plans
// before it left as the current position.
TEST_F(DeclarationPrintTest, ThePanelIsFittedBelowFourteenCentimetres)
{
    // Snapshot 1 is the panel's diagram and goes on the front page; 2 to 9 are the plans.
    Snapshot(1, 5000, 4000);
    for (int n = 2; n <= 9; ++n) Snapshot(n, 5000, 4000);
    struct Case {
        bool prePrinted;
        bool millimetre;
        QString planDown;                  // the vertical value of every plan
        double frontShiftY;
    };
    const Case cases[] = {
        {false, false, "0", 0},
        {false, false, "20", 0},
        {true, false, "20", -57},
        {false, true, "30", 0},
    };
    for (const Case& c : cases) {
        Ektypvsh_dhlvshs& w = Run(0, [&](Pr_dioruosh_ektypvshs& d) {
            d.Option1[c.prePrinted ? 1 : 0]->SetValue(true);
            d.Text1[18]->SetText(QStringLiteral("17"));
            d.Text1[19]->SetText(QStringLiteral("149"));
            d.Check1[0]->SetValue(c.millimetre ? 1 : 0);
            d.dEdit1[1]->SetValue(0);
            d.dEdit1[2]->SetValue(0);
            d.dEdit1[3]->SetValue(1);
            d.Text1[0]->SetText(QStringLiteral("2"));
            d.Text1[1]->SetText(QStringLiteral("1"));
            // The eight plans have their shifts in pairs, across at the even index and down at the
            // odd one, from 2 to 17. Boxes 0 and 1 belong to the panel and 18 and 19 to the
            // pre-printed front page.
            for (int i = 2; i <= 17; i += 2) {
                d.Text1[i]->SetText(QStringLiteral("0"));
                d.Text1[i + 1]->SetText(c.planDown);
            }
        });
        const std::vector<Item> one = Pictures(w.Tg->Pages()[0]);
        ASSERT_FALSE(one.empty());
        const double top = 14 * 1440 / 2.54 + c.frontShiftY;
        // The smaller of the free width and the free height becomes the diagram's longer side,
        // here its width, and the height follows as four fifths of it. A shift of -57 raises the
        // top and so adds 57 twips to the free height.
        const double room = std::min(w.Tg->PageWidth() - 1290 - 720, w.Tg->PageHeight() - top - 280 - 1000);
        EXPECT_NEAR(one.back().rect.width(), room, 1) << c.planDown.toStdString();
        EXPECT_NEAR(one.back().rect.height(), room * 4000 / 5000, 1);
        // The same place is expected in all four cases: the front page's shift changes the room
        // for the diagram but not where it starts.
        EXPECT_NEAR(one.back().rect.top(), 15.05 * 1440 / 2.54 + 280, 0.01);
    }
}

// A snapshot's text in the electrical-symbol font, placed by the drawing
// editor: a letter of one face, played back in the program that prints
// the declaration.
QByteArray DeclarationSymbolWmf(const char* face)
{
    const gdi::HDC dc = gdi::CreateMetaFile();
    // The window extent set next only takes effect in a mode with free scaling. The extent of 1440
    // matches the box in the header below, so the picture is one inch square.
    gdi::SetMapMode(dc, gdi::MM_ANISOTROPIC);
    gdi::SetWindowExtEx(dc, 1440, 1440);
    gdi::LogFont lf;
    // A negative height asks for the height of the characters themselves rather than of the whole
    // line cell.
    lf.height = -1000;
    lf.faceName = face;
    const gdi::HGDIOBJ font = gdi::CreateFontIndirect(lf);
    gdi::SelectObject(dc, font);
    gdi::TextOutA(dc, 200, 200, "A");
    // Closing ends the recording and yields the metafile. The font is deleted only afterwards, as
    // it stays selected in dc until then.
    const gdi::HMETAFILE mf = gdi::CloseMetaFile(dc);
    gdi::DeleteObject(font);
    // The first call, without a buffer, only returns the size in bytes; the second fills the array
    // made to that size.
    QByteArray records(int(gdi::GetMetaFileBitsEx(mf, 0, nullptr)), 0);
    gdi::GetMetaFileBitsEx(mf, uint32_t(records.size()), reinterpret_cast<uint8_t*>(records.data()));
    gdi::DeleteMetaFile(mf);
    QByteArray b;
    // The bytes taken from the metafile start at its own header, so the placeable header with size
    // and units is put in front, with the same XOR checksum as in Wmf.
    const uint16_t head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 1440, 1440, 1440, 0, 0};
    uint16_t sum = 0;
    for (uint16_t w : head) sum ^= w;
    for (uint16_t w : head) b.append(char(w & 0xFF)).append(char(w >> 8));
    b.append(char(sum & 0xFF)).append(char(sum >> 8));
    return b + records;
}

TEST_F(DeclarationPrintTest, ASnapshotsSymbolsPrintInTheSymbolFont)
{
    QImage played[2];
    // The second face does not exist, so its A is drawn in the substitute font and serves as the
    // comparison. If the symbol font were not found either, both pictures would be the same.
    const char* faces[2] = {"vemar_electron", "no such face"};
    for (int i = 0; i < 2; ++i) {
        const QString path = dir.filePath(QStringLiteral("s%1.wmf").arg(i));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(DeclarationSymbolWmf(faces[i]));
        f.close();
        SketchSheets::Snapshot shot;
        ASSERT_TRUE(SketchSheets::LoadSnapshot(path, shot));
        // Both images are brought to one pixel format, so that they differ only if their pixels
        // do.
        played[i] = shot.picture.convertToFormat(QImage::Format_RGB32);
    }
    // The symbol, not the letter A of the face a missing one falls back to.
    EXPECT_NE(played[0], played[1]);
}

} // namespace
