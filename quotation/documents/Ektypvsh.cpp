#include "quotation/documents/Ektypvsh.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/jobs/Er_ektypvsh.h"
#include "quotation/db/JobFiles.h"
#include "platform/print/Printers.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrinterInfo>
#include <QtGlobal>
#include <cmath>

namespace {

const PrintWindowKind Kind = {.engineName = "TG", .engineRect = {360, 240, 13875, 9735},
                              .frameRect = {10740, 60, 975, 375}, .printThroughDialog = true,
                              .pageFooter = true, .rtfEntry = true};

// The PDF printer's settings, in the order they are written.
const char* const PdfSettings[][2] = {
    {"showsaveas", "never"}, {"showsettings", "always"}, {"output", "<desktop>\\<title>.pdf<basedocname>"},
    {"ownerpassword", ""}, {"permissions", ""}, {"confirmoverwrite", "no"}, {"zoom", "fitwidth"},
    {"res", "150"}, {"pdfa", "no"}, {"usedefaultauthor", "no"}, {"usedefaulttitle", "no"},
    {"openfolder", "no"}, {"textalphabits", "4"}, {"graphicsalphabits", "4"}, {"keylength", "128"}};

// A colour column: a Null or a missing row stops the load with the
// engine's error.
long ColourOf(const dao::Recordset& rs, const char* column)
{
    const rt::Variant v = rs[QString::fromLatin1(column)];
    if (v.isNull()) throw rt::Error(94, QStringLiteral("Invalid use of Null: %1").arg(QString::fromLatin1(column)));
    return long(v.toLong());
}

// One step of a set-up whose failing steps are skipped: the failure is
// written to the log and the next step runs.
template <class F> void Step(const char* what, F f)
{
    try {
        f();
    } catch (const rt::Error& e) {
        qWarning("page setup: %s skipped: %s", what, e.what());
    }
}

// The Windows paper code of a page size; 0 when it has none here.
int PaperCodeOf(const QPageSize& size)
{
    switch (size.id()) {
    case QPageSize::A4: return 9;
    case QPageSize::Letter: return 1;
    case QPageSize::Legal: return 5;
    case QPageSize::A3: return 8;
    case QPageSize::A5: return 11;
    default: return 0;
    }
}

} // namespace

Ektypvsh::Ektypvsh(QWidget* parent) : PrintPreviewWindow(Kind, parent)
{
    Dialog1 = new forms::CommonDialog(this);
    Dialog1->setObjectName(QStringLiteral("Dialog1"));
}

QString Ektypvsh::JobDataSql()
{
    return QStringLiteral(
        "SELECT taytothta.KatoikosErgodoths, taytothta.OdosErgodoth,taytothta.AFMergodoth,taytothta.ArAdeias,"
        "taytothta.KostosDhloshsKaiRuzadun, taytothta.posostoProkatabolhs,taytothta.PosostoSolinoseos,"
        "taytothta.PosostoSirmatoshs, taytothta.PosostoDokimhs,taytothta.XronosPeratvshs,taytothta.AdeiaA,"
        "taytothta.lhjhA,taytothta.eidikothta, taytothta.ajia_ekptvshs_proyp as [AjiaEkptvshsProypologismoy] , "
        "taytothta.pososto_ekptvshs_proyp as [PosostoEkptvshsProypologismoy] , synolotavloras_proyp as "
        "[SynoloProypologismoy],  taytothta.Synolo_me_ergolabiko_kerdos as [ErgolabikoKostos], "
        "taytothta.Synolo_me_ergolabiko_kerdos_proyp as [ErgolabikoKostosProypologismoy], "
        "taytothta.ergolabiko_kerdos as [ErgolabikoKerdos], taytothta.hmeromhnia_proypologismoy, "
        "TAYTOTHTA.hmeromhnia_epimetrhshs as [hmeromhnia_epimetrhshs], TAYTOTHTA.Hmeromhnia as [hmeromhnia], "
        "TAYTOTHTA.Ergodoths as [ergodoths],taytothta.ergo as [ergo],taytothta.uesh as [uesh],"
        "taytothta.nomos as [nomos], taytothta.kataskeyh as [kataskeyh], taytothta.SynoloTavloras as "
        "[synoloTavloras],taytothta.Pososto_ekptvshs as [PosostoEkptvshs],taytothta.Ajia_Eptvshs as "
        "[Ajia_ekptvshs], Stoixeia_xrhsth.epvnymo as [epvnymo],Stoixeia_xrhsth.Onoma as [onoma],  "
        "TAYTOTHTA.oros3, Stoixeia_xrhsth.dieyuhnsh as [dieyuynsh],Stoixeia_xrhsth.polh as [polh],"
        "Stoixeia_xrhsth.tk as [tk],Stoixeia_xrhsth.afm as [afm] , Stoixeia_xrhsth.thlefvno as [thlefvno],"
        "Stoixeia_xrhsth.epaggelma as [epaggelma],  TAYTOTHTA.oros4, taytothta.prokatabolh as [prokatabolh] "
        "From Taytothta, Stoixeia_xrhsth");
}

void Ektypvsh::Form_Load()
{
    print::PdfPrinterSettings pdf;
    pdf.Init();
    pdf.SetPrinterName(QStringLiteral("Tavlora"));
    for (const auto& s : PdfSettings) pdf.SetValue(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]));
    pdf.WriteSettings(true);

    Setup();
    // The job names the print job and the PDF printer's file.
    Tg->SetDocName(QFileInfo(CurrentFile).completeBaseName());
    // A load that cannot go on (no database, a query refused, no print
    // parameters, a Null colour) is told, and the window opens empty; so is
    // a document that fails while it is laid out.
    try {
        if (!JobDb) throw rt::Error(91, QStringLiteral("No job database is open"));
        PrintParams = JobDb->OpenRecordset(QStringLiteral("select * from parametroi_ektyposhs "), dao::dbOpenDynaset);
        DocDb = dao::OpenDatabase(JobFiles::PathOf(win32::AppPath(), CurrentFile));
        CategoriesRs = DocDb->OpenRecordset(QStringLiteral(" select * from kathgories"), dao::dbOpenSnapshot);
        IdentityRs = DocDb->OpenRecordset(QStringLiteral("select * from taytothta "), dao::dbOpenSnapshot);
        JobDataRs = DocDb->OpenRecordset(JobDataSql(), dao::dbOpenSnapshot);
        if (PrintParams->IsEOF()) throw dao::Error(dao::errNoCurrentRecord, QString());
        HeaderColour = ColourOf(*PrintParams, "xrvma_kefalida");
        AltRowColour = ColourOf(*PrintParams, "xrvma_enalagh");
        TitleColour = ColourOf(*PrintParams, "xrvma_titlos");
        SubcategoryColour = ColourOf(*PrintParams, "xrvma_ypokathgoria");
        NoColour = false;
        const rt::Variant noColour = (*PrintParams)[QStringLiteral("xvris_xrvma")];
        if (!noColour.isNull() && noColour.toDouble() == 1) {
            NoColour = true;
            HeaderColour = 0xFFFFFF;
            AltRowColour = 0xFFFFFF;
        }
        switch (EditorMode) {
        case 0: LayOutOffer(); break;
        case 1: case 2: LayOutBudgetMeasurement(); break;
        default: break;
        }
    } catch (const rt::Error& e) {
        // A document left half laid out is dropped; one that is complete
        // stays (only its RTF copy failed).
        if (Tg->DocStarted()) Tg->KillDoc();
        ErrorMessage::Show(e);
    }
}

void Ektypvsh::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (JobDataRs) JobDataRs->Close();
    if (CategoriesRs) CategoriesRs->Close();
    if (IdentityRs) IdentityRs->Close();
}

void Ektypvsh::ApplyPageSetup()
{
    const auto column = [this](const char* name) { return (*PrintParams)[QString::fromLatin1(name)]; };
    const auto mm = [&](const char* name) { return rt::Format(column(name), QStringLiteral("0")) + QStringLiteral("mm"); };
    Step("orientation", [&] { Tg->SetOrientation(0); });
    Step("left margin", [&] { Tg->SetMarginLeft(mm("pe_aristero")); });
    Step("top margin", [&] { Tg->SetMarginTop(mm("pe_panv")); });
    Step("bottom margin", [&] { Tg->SetMarginBottom(mm("pe_katv")); });
    Step("font name", [&] { Tg->SetFontName(column("Gramatoseira").toString() + QStringLiteral(" greek")); });
    Step("font size", [&] { Tg->SetFontSize(column("ycos_grammatoshras").toDouble()); });
    Step("header and footer font", [&] { Tg->SetHdrFontName(Tg->Font().name); });
    Step("paper", [&] { Tg->SetPaperSize(9); });
    // The paper of the system printer the control prints to, when it has one.
    Step("printer's paper", [&] {
        const QString device = Tg->Device();
        if (device.isEmpty() || device == print::PdfPrinterName) return;
        const int code = PaperCodeOf(QPrinterInfo::printerInfo(device).defaultPageSize());
        if (code != 0) Tg->SetPaperSize(code);
    });
}

void Ektypvsh::PaperAndLogo()
{
    const rt::Variant white = (*PrintParams)[QStringLiteral("se_leyko_xarti")];
    if (white.isNull() || white.toDouble() != 1) {
        const QString distance = rt::Format((*PrintParams)[QStringLiteral("apostash_logo")], QStringLiteral("0"));
        Tg->SetMarginTop(distance + QStringLiteral("mm"));
        // A letterhead distance that reaches the bottom margin leaves no room
        // for a line: every paragraph would go on a page of its own, below
        // the paper's edge, and the document come out as blank pages.
        if (Tg->MarginTop() >= Tg->PageHeight() - Tg->MarginBottom())
            throw rt::Error(380, QStringLiteral("Η απόσταση LOGO από την κεφαλίδα (%1 mm) δεν αφήνει χώρο στη σελίδα")
                                     .arg(distance));
        Tg->StartDoc();
        return;
    }
    Tg->StartDoc();
    Tg->SetMarginTop(QStringLiteral("2,5cm"));
    // The logo is looked for as "logo.bmp" and drawn as "LOGO.BMP": on a
    // file system that tells case apart both find the one file whatever
    // its case.
    const QString logo = win32::FindNoCase(win32::AppPath(), QStringLiteral("logo.bmp"));
    if (!kentriko::FileExists(logo)) {
        int dx = 500, dy = 300;
        QWidget* container = nullptr;
        if (Opener) {
            dx += Opener->Command1[1]->Left() + Opener->Left();
            dy += Opener->Command1[1]->Top() + Opener->Top();
            container = Opener->SSPanel1;
        }
        kentriko::ShowBalloon(this, Tg, container, *bal1[0], dx, dy, QStringLiteral("Δεν βρέθηκε το αρχείο LOGO.BMP"));
        return;
    }
    const QImage picture = print::LoadPicture(win32::FindNoCase(win32::AppPath(), QStringLiteral("LOGO.BMP")));
    Tg->SetPicture(picture);
    const float pw = float(Tg->PictureWidth()), ph = float(Tg->PictureHeight());
    const float w = float(Tg->PageWidth());
    // The logo is scaled by W / (W + PW), so that a wide logo still leaves
    // room on both sides, and centred on the page width.
    const float s = w / (w + pw);
    const float x = (w - s * pw) / 2;
    Tg->DrawPicture(picture, rt::SingleText(x) + QStringLiteral("twip"), QStringLiteral("1CM"),
                    rt::SingleText(s * pw) + QStringLiteral("twip"), rt::SingleText(s * ph) + QStringLiteral("twip"));
    Tg->SetCurrentY(double(ph));
    Tg->Paragraph(QString());
}

void Ektypvsh::AskRtfFile()
{
    Dialog1->DefaultExt = QStringLiteral("*.rtf|Εμπλουτισμένο αρχείο RTF");
    Dialog1->Filter = QStringLiteral("Εμπλουτισμένο αρχείο RTF (*.rtf)|*.rtf");
    Dialog1->DialogTitle = QStringLiteral("Εκτύπωση σε αρχείο");
    Dialog1->FileName.clear();
    Dialog1->InitDir = QDir::homePath();
    // The document is written to the file chosen: a file already there (a
    // job's database, another document) is replaced only when the user says
    // so.
    Dialog1->Flags = forms::CommonDialog::cdlOFNOverwritePrompt;
    if (!Dialog1->ShowSave() || Dialog1->FileName.isEmpty()) return;
    ParamText = Dialog1->FileName;
    Tg->SaveRtf(Dialog1->FileName);
}

void Ektypvsh::StepPage(int direction)
{
    if (direction == 0 && Tg->PreviewPage() < Tg->PageCount()) Tg->SetPreviewPage(Tg->PreviewPage() + 1);
    else if (direction == 1 && Tg->PreviewPage() > 1) Tg->SetPreviewPage(Tg->PreviewPage() - 1);
}
