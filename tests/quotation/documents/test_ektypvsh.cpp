// The quotation documents' window and the two grid windows on an installed
// program: load and its failures, the colours, paper and logo, the caption
// and printer entries, resizing, the RTF entry, and the grids as shown.
#include "quotation/documents/Ektypvsh.h"
#include "quotation/documents/EktypvshAnalyshs.h"
#include "quotation/documents/EktypvshYlikvn.h"
#include "platform/print/PagePainter.h"
#include "platform/print/Printers.h"
#include "platform/rtf/Rtf.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/InstalledJob.h"
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QMenuBar>
#include <memory>

namespace {

using testsupport::Logged;

// The window with documents that say which one ran; the offer may lay a
// paragraph out.
class Probe : public Ektypvsh {
public:
    // Empty until one of the two overrides runs, so it also shows that no document was started.
    QString ran;
    // Empty by default, in which case the offer lays nothing out. Tests set it after Load and call
    // LayOutOffer themselves.
    QString offerText;
    // A paragraph has to stand between StartDoc and EndDoc. Without a text neither is called and
    // the page count stays 0.
    void LayOutOffer() override
    {
        ran = "offer";
        if (offerText.isEmpty()) return;
        Tg->StartDoc();
        Tg->Paragraph(offerText);
        Tg->EndDoc();
    }
    void LayOutBudgetMeasurement() override { ran = "budget"; }
};

// Runs the window on an installed job with a fixed list of printers, so that captions and menu
// entries do not depend on the machine.
class PrintWindowTest : public testsupport::InstalledJobTest {
protected:
    void SetUp() override
    {
        InstalledJobTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before going on.
        if (HasFatalFailure()) return;
        const QStringList printers{QStringLiteral("Laser"), QStringLiteral("Laser2"), print::PdfPrinterName};
        print::SetPrintersForTests(&printers);
    }
    void TearDown() override
    {
        // The window goes first, while the job and the program it works with still exist. After
        // that the machine's own printers are put back.
        window.reset();
        print::SetPrintersForTests(nullptr);
        InstalledProgramTest::TearDown();
    }
    // Takes the part of the update after "set", with a question mark for each entry in values.
    // With dbFailOnError a wrong field name raises an error and does not pass silently.
    void Params(const QString& assignments, const std::vector<rt::Variant>& values = {})
    {
        JobDb->Execute(QStringLiteral("update parametroi_ektyposhs set ") + assignments, dao::dbFailOnError, values);
    }
    Probe& Load(int mode)
    {
        // The mode is a global that the window reads while loading, so it has to be set first. The
        // new window replaces the previous one, and references from an earlier Load are no longer
        // valid.
        EditorMode = int16_t(mode);
        window = std::make_unique<Probe>();
        window->Load();
        return *window;
    }
    std::unique_ptr<Probe> window;
};

} // namespace

TEST_F(PrintWindowTest, LoadRunsTheDocumentOfTheModeWithItsColours)
{
    // Measurement and budget share one layout function. Mode 7 starts none, which the tests below
    // use to get a loaded window without a document.
    const struct { int mode; const char* ran; } cases[] = {{0, "offer"}, {1, "budget"}, {2, "budget"}, {7, ""}};
    for (const auto& c : cases) {
        Load(c.mode);
        EXPECT_EQ(window->ran, QString::fromLatin1(c.ran)) << c.mode;
        // The probe lays nothing out, so the page count shows that Load itself starts no document.
        // The paper code 9 is A4.
        EXPECT_EQ(window->Tg->PageCount(), 0);
        EXPECT_EQ(window->Tg->PaperSize(), 9);
        EXPECT_EQ(window->Tg->Zoom(), 100);
    }
    EXPECT_EQ(window->HeaderColour, 8257405);
    EXPECT_EQ(window->AltRowColour, 12648384);
    EXPECT_FALSE(window->NoColour);
    EXPECT_FALSE(window->JobDataRs->IsEOF());
    // The placeholders in angle brackets are stored as they are; the comparison is with the
    // unexpanded text.
    EXPECT_TRUE(print::PdfSettings(print::PdfPrinterName).at("output") == "<desktop>\\<title>.pdf<basedocname>");
    EXPECT_EQ(print::PdfSettings(print::PdfPrinterName).size(), 15u);

    Params("xvris_xrvma = 1");
    Load(0);
    EXPECT_TRUE(window->NoColour);
    // 16777215 is white: without colour the header and the alternate rows lose their shading.
    EXPECT_EQ(window->HeaderColour, 16777215);
    EXPECT_EQ(window->AltRowColour, 16777215);
    EXPECT_EQ(window->TitleColour, 255);                    // the titles' own colours are kept
    EXPECT_TRUE(forms::Script::Log().empty());
}

TEST_F(PrintWindowTest, AFailedLoadIsToldAndTheWindowOpensEmpty)
{
    // Each change breaks the load in another way: a Null where a colour is needed (94), no current
    // record (3021), a missing table (3078). The undo restores the parameters for the next case;
    // the last one needs none.
    const struct { const char* change; const char* number; const char* undo; } cases[] = {
        {"update parametroi_ektyposhs set xrvma_titlos = null", "94", "update parametroi_ektyposhs set xrvma_titlos = 255"},
        {"delete from parametroi_ektyposhs", "3021", "insert into parametroi_ektyposhs (epim_aa) values (12)"},
        {"drop table Stoixeia_xrhsth", "3078", nullptr}};
    for (const auto& c : cases) {
        // The log is emptied for each case, so a message from the one before cannot satisfy the
        // check.
        forms::Script::ClearLog();
        JobDb->Execute(QString::fromLatin1(c.change), dao::dbFailOnError);
        Load(0);
        EXPECT_TRUE(Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό %1").arg(QLatin1String(c.number))))
            << c.change;
        // The error must stop the load before a document is started. The window exists all the
        // same, with no pages.
        EXPECT_EQ(window->ran, QString()) << c.change;
        EXPECT_EQ(window->Tg->PageCount(), 0);
        window.reset();
        if (c.undo) JobDb->Execute(QString::fromLatin1(c.undo), dao::dbFailOnError);
    }
}

TEST_F(PrintWindowTest, WhitePaperCentresTheLogoAndLetterheadKeepsItsMargin)
{
    QImage logo(200, 100, QImage::Format_RGB32);           // 3000 x 1500 twips at 96 dots per inch
    logo.fill(Qt::blue);
    // 96 dots per inch are 96 / 0.0254, about 3780 dots per metre. The resolution decides the
    // printed size of the picture.
    logo.setDotsPerMeterX(3780);
    logo.setDotsPerMeterY(3780);
    ASSERT_TRUE(logo.save(dir.filePath("Logo.bmp"), "BMP"));
    Params("se_leyko_xarti = 1");
    Load(7).PaperAndLogo();
    const print::Page& page = window->Tg->Pages().front();
    ASSERT_EQ(page.items.size(), 1u);
    const QRectF r = page.items[0].rect;
    // Centred on the sheet: (11906 - 2396) / 2 = 4755. The logo is reduced from 3000 x 1500 and
    // keeps its proportion of 2 to 1.
    EXPECT_NEAR(r.left(), 4755, 1);
    EXPECT_NEAR(r.top(), 567, 1);
    EXPECT_NEAR(r.width(), 2396, 1);
    EXPECT_NEAR(r.height(), 1198, 1);
    EXPECT_NEAR(window->Tg->MarginTop(), 1417.3, 0.1);
    EXPECT_EQ(window->Tg->AsRtf().page.marginTop, 1417);    // the rich-text copy's pages too
    const double line = QFontMetricsF(print::QtFont(window->Tg->Font())).lineSpacing();
    EXPECT_NEAR(window->Tg->CurrentY(), 1500 + line, 1);   // the text goes on at 1500, after an empty line

    QFile::remove(dir.filePath("Logo.bmp"));
    Load(7).PaperAndLogo();
    // A missing logo is only announced in a balloon, and the document goes on without it.
    EXPECT_TRUE(Logged(forms::Prompt::Balloon, QStringLiteral("Δεν βρέθηκε το αρχείο LOGO.BMP")));
    EXPECT_TRUE(window->Tg->Pages().front().items.empty());
    EXPECT_NEAR(window->Tg->CurrentY(), 1417.3, 0.1);      // no empty paragraph

    // A file that exists but holds no picture is treated differently from a missing one: error 481
    // reaches the caller. The name is in small letters here and was capitalised above, and both
    // are found.
    QFile bad(dir.filePath("logo.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("BM no picture");
    bad.close();
    EXPECT_EQ(testsupport::ErrorOf([&] { Load(7).PaperAndLogo(); }), 481);

    // On letterhead the distance becomes the top margin, 30 mm = 1700.8 twips. The broken logo
    // file is still there, but no error comes and nothing is drawn, so it plays no part in this
    // case.
    Params("se_leyko_xarti = 0, apostash_logo = 30");
    Load(7).PaperAndLogo();
    EXPECT_NEAR(window->Tg->MarginTop(), 1700.8, 0.1);
    EXPECT_EQ(window->Tg->AsRtf().page.marginTop, 1700);
    EXPECT_NEAR(window->Tg->CurrentY(), 1700.8, 0.1);
    EXPECT_TRUE(window->Tg->Pages().front().items.empty());
}

TEST_F(PrintWindowTest, ALetterheadDistanceThatLeavesNoRoomIsRefused)
{
    // A4 is 297 mm high; the engine's own bottom margin is 1 inch.
    const struct { int distance; int error; } cases[] = {{250, 0}, {271, 0}, {272, 380}, {300, 380}, {32767, 380}};
    for (const auto& c : cases) {
        Params("se_leyko_xarti = 0, apostash_logo = ?", {rt::Variant(c.distance)});
        EXPECT_EQ(testsupport::ErrorOf([&] { Load(7).PaperAndLogo(); }), c.error) << c.distance;
        // A refused distance must also leave the document unstarted, so that nothing can be laid
        // out on a page without room.
        EXPECT_EQ(window->Tg->DocStarted(), c.error == 0) << c.distance;
    }
}

TEST_F(PrintWindowTest, PageSetupFromTheParameters)
{
    // A left margin of 0 is a valid setting and must not be replaced by a default. The other two
    // are in millimetres: 30 gives 1700.8 twips, 10 gives 566.9.
    Params("pe_aristero = 0, pe_panv = 30, pe_katv = 10, Gramatoseira = 'Courier New', ycos_grammatoshras = 12");
    Load(7).ApplyPageSetup();
    const print::LayoutControl& tg = *window->Tg;
    EXPECT_EQ(tg.Orientation(), 0);
    EXPECT_EQ(tg.MarginLeft(), 0);
    EXPECT_NEAR(tg.MarginTop(), 1700.8, 0.1);
    EXPECT_NEAR(tg.MarginBottom(), 566.9, 0.1);
    // The page setup adds "greek" to the font name of the parameters, for the body and the header
    // font alike.
    EXPECT_EQ(tg.Font().name, QStringLiteral("Courier New greek"));
    EXPECT_EQ(tg.Font().size, 12);
    EXPECT_EQ(tg.HdrFontName(), QStringLiteral("Courier New greek"));
    EXPECT_EQ(tg.PaperSize(), 9);
}

TEST_F(PrintWindowTest, CaptionPrinterEntriesAndResize)
{
    Load(7);
    window->Form_Activate();
    EXPECT_EQ(window->Caption(), QStringLiteral("  στον  Laser"));
    EXPECT_TRUE(window->ektypvshs[1]->Enabled());
    EXPECT_FALSE(window->ektypvshs[6]->Visible());
    // The answer is queued before the entry is triggered, because the prompt is served from the
    // script while trigger() runs.
    forms::Script::Type(QStringLiteral("Laser2"));
    window->ektypvshs[1]->trigger();
    EXPECT_EQ(window->Caption(), QStringLiteral("  στον  Laser2"));

    // With no printer the entries 1 and 2 are switched off and the caption warns, but entry 4
    // stays available.
    const QStringList none;
    print::SetPrintersForTests(&none);
    window->Form_Activate();
    EXPECT_EQ(window->Caption(), QStringLiteral(" Προσοχή δεν υπάρχει ορισμένος εκτυπωστής)"));
    EXPECT_FALSE(window->ektypvshs[1]->Enabled());
    EXPECT_FALSE(window->ektypvshs[2]->Enabled());
    EXPECT_TRUE(window->ektypvshs[4]->Enabled());

    // The control's top is measured with the menu bar included, so its height is taken off before
    // comparing.
    const int menu = window->MenuBar()->height() * forms::TwipsPerPixel;
    window->Resize(14685, 10200);
    window->Form_Resize();
    EXPECT_NEAR(window->Tg->Left(), 100, forms::TwipsPerPixel);      // the nearest whole pixel
    EXPECT_NEAR(window->Tg->Top() - menu, 100, forms::TwipsPerPixel);
    // The size follows from the window's actual size, so this relation is exact. The figures below
    // allow one pixel, as the window rounds to whole pixels: 14685 - 300 = 14385 and 10200 - 900 =
    // 9300.
    EXPECT_EQ(window->Tg->Width(), window->Width() - 300);
    EXPECT_EQ(window->Tg->Height(), window->Height() - 900);
    EXPECT_NEAR(window->Tg->Width(), 14385, forms::TwipsPerPixel);
    EXPECT_NEAR(window->Tg->Height(), 9300, forms::TwipsPerPixel);
}

TEST_F(PrintWindowTest, RtfEntryWritesTheDocumentToTheChosenFile)
{
    Load(0);
    // The text is set after Load, which has already run the offer without one, so the document is
    // laid out here by hand.
    window->offerText = QStringLiteral("Προσφορά εργασιών");
    window->LayOutOffer();
    const QString path = dir.filePath("copy.rtf");
    forms::Script::Type(path);
    window->ektypvshs[7]->trigger();
    EXPECT_EQ(ParamText, path);
    ASSERT_FALSE(forms::Script::Log().empty());
    EXPECT_EQ(forms::Script::Log().back().kind, forms::Prompt::SaveFile);
    // The save dialog proposes a place under the user's home folder.
    EXPECT_TRUE(forms::Script::Log().back().text.startsWith(QDir::homePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtf::PlainText(rtf::ReadRtf(f.readAll())).contains(QStringLiteral("Προσφορά εργασιών")));

    forms::Script::ClearLog();
    forms::Script::Type(QString());                          // cancelled: nothing changes
    window->ektypvshs[7]->trigger();
    EXPECT_EQ(ParamText, path);

    // The folder does not exist, so writing fails. The error is shown as a message with number 75
    // and does not leave the menu entry as an exception.
    forms::Script::Type(dir.filePath("missing/copy.rtf"));   // a write that fails is told
    window->ektypvshs[7]->trigger();
    EXPECT_TRUE(Logged(forms::Prompt::Message, QStringLiteral("Λάθος με αριθμό 75")));
}

TEST_F(PrintWindowTest, RtfEntryGivesANameTypedWithoutAnExtensionTheRtfOne)
{
    Load(0);
    window->offerText = QStringLiteral("Προσφορά εργασιών");
    window->LayOutOffer();
    // Just a name without an extension is completed. Another extension such as .doc is kept,
    // although the content is RTF.
    const struct { const char* typed; const char* written; } cases[] = {
        {"προσφορά", "προσφορά.rtf"},
        {"copy.rtf", "copy.rtf"},
        {"copy.doc", "copy.doc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString written = dir.filePath(QString::fromUtf8(c.written));
        forms::Script::Type(dir.filePath(QString::fromUtf8(c.typed)));
        window->ektypvshs[7]->trigger();
        EXPECT_EQ(ParamText, written);
        QFile f(written);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(rtf::PlainText(rtf::ReadRtf(f.readAll())).contains(QStringLiteral("Προσφορά εργασιών")));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("προσφορά"))));

    // The name the extension completes is asked about like a name typed
    // whole: "no" leaves the file there as it was.
    forms::Script::ClearLog();
    // "copy" becomes copy.rtf, which the loop has written, so the question about replacing comes
    // up. After "no" the name is asked again, and the empty answer cancels; ParamText keeps the
    // last file written, copy.doc.
    forms::Script::Type(dir.filePath(QStringLiteral("copy")));
    forms::Script::Answer(forms::vbNo);
    forms::Script::Type(QString());
    window->ektypvshs[7]->trigger();
    EXPECT_TRUE(Logged(forms::Prompt::Message, QStringLiteral("υπάρχει ήδη")));
    EXPECT_EQ(ParamText, dir.filePath(QStringLiteral("copy.doc")));
}

TEST_F(PrintWindowTest, RtfEntryAsksBeforeReplacingAFile)
{
    Load(0);
    window->offerText = QStringLiteral("Προσφορά εργασιών");
    window->LayOutOffer();
    // A file already there (here another job's database) is replaced only
    // when the user says so; "no" asks for another name.
    const QString path = dir.filePath("other.mdb");
    {
        // The inner block closes the file, so its content is on disk before the menu entry looks
        // at it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    // Opens the file anew at each call, to see what is on disk at that moment.
    const auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Three answers in the order of the prompts: the name, "no" to replacing, and an empty name
    // that ends the second request.
    forms::Script::Type(path);
    forms::Script::Answer(forms::vbNo);
    forms::Script::Type(QString());
    window->ektypvshs[7]->trigger();
    EXPECT_EQ(bytes(), QByteArray("keep"));
    EXPECT_TRUE(Logged(forms::Prompt::Message, QStringLiteral("υπάρχει ήδη")));

    // The same name with "yes": now the old content has to be gone and the document in its place.
    forms::Script::Type(path);
    forms::Script::Answer(forms::vbYes);
    window->ektypvshs[7]->trigger();
    EXPECT_EQ(ParamText, path);
    EXPECT_TRUE(rtf::PlainText(rtf::ReadRtf(bytes())).contains(QStringLiteral("Προσφορά εργασιών")));
}

TEST_F(PrintWindowTest, GridWindowsLayOutTheGridsAsShown)
{
    forms::FlexGrid grid;
    // The format string fills the caption row, and AddItem appends a row below it with tabs
    // between the cells. The first column is hidden to show that the print follows the grid on
    // screen.
    grid.SetCols(3);
    grid.SetRows(1);
    grid.SetFormatString("aa|Περιγραφή|Ποσότητα");
    grid.SetColHidden(0, true);
    grid.AddItem("1\tΚαλώδιο\t12");
    forms::Frame frame(QStringLiteral("Εργασία: γραμμή παροχής"));

    EktypvshAnalyshs analysis;
    // Grid and frame are set before Load, because Load lays the document out at once. Both are
    // only pointed to, so they have to outlive the window.
    analysis.Grid = &grid;
    analysis.Frame = &frame;
    analysis.Load();
    ASSERT_EQ(analysis.Tg->PageCount(), 1);
    EXPECT_EQ(analysis.Tg->Orientation(), 1);
    const print::Page& page = analysis.Tg->Pages().front();
    EXPECT_EQ(page.items.front().text, QStringLiteral("Εργασία: γραμμή παροχής"));
    QStringList texts;
    for (const print::Item& it : page.items) texts << it.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Καλώδιο")));
    // Neither the caption nor the cells of a hidden column are laid out.
    EXPECT_FALSE(texts.contains(QStringLiteral("aa")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Σελίδα 1")));

    EktypvshYlikvn materials;
    // This window is given no frame, so its page begins with the first visible caption of the
    // grid, flush with the left margin.
    materials.Grid = &grid;
    materials.Load();
    // 5 mm are 283.5 twips.
    EXPECT_NEAR(materials.Tg->MarginLeft(), 283.5, 0.1);
    EXPECT_NEAR(materials.Tg->MarginBottom(), 283.5, 0.1);
    EXPECT_EQ(materials.Tg->Pages().front().items.front().text, QStringLiteral("Περιγραφή"));
    EXPECT_EQ(materials.Tg->Pages().front().items.front().rect.left(), materials.Tg->MarginLeft());

    // "Εκτύπωση" prints the whole document at once: here on the PDF printer.
    print::PdfPrinterSettings pdf;
    pdf.Init();
    pdf.SetPrinterName(print::PdfPrinterName);
    // With this setting the printer asks for the file name, which the script answers below. The
    // settings are written before the device is chosen and the print starts.
    pdf.SetValue("showsettings", "always");
    pdf.WriteSettings(true);
    materials.Tg->SetDevice(print::PdfPrinterName);
    const QString out = dir.filePath("materials.pdf");
    forms::Script::Type(out);
    materials.ektypvshs[2]->trigger();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The signature at the start shows that a PDF was written under the chosen name.
    EXPECT_TRUE(f.read(5) == "%PDF-");
}
