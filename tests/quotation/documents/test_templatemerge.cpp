// The template merge and the contract: placeholders by mode, expressions in
// the money format, the "#" pairing, the template file and the appendix title.
#include "quotation/documents/ContractTemplate.h"
#include "quotation/documents/TemplateMerge.h"
#include "tests/quotation/documents/DocumentFixture.h"
#include "platform/rtf/Rtf.h"
#include "platform/runtime/CodePage.h"
#include <QDir>
#include <QFile>
#include <variant>

namespace {

using forms::Prompt;

class MergeTest : public testsupport::DocumentTest {
protected:
    QString Merge(const QString& text)
    {
        window->RowText = text;
        window->MergeText();
        return window->RowText;
    }
    static QByteArray ReadBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void Template(const QString& name, const QString& text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rt::ToAnsi(text, 1253));
    }
};

} // namespace

TEST_F(MergeTest, ExpressionsTakeTheDecimalCommaAndPrintAsMoney)
{
    Exec("update taytothta set synolotavloras_proyp = 1000, ergo = ?", {rt::Variant("Οδός 5#")});
    Load(2);
    const struct { const char* text; const char* merged; } cases[] = {
        {"#1.000,5*2#", "2.001,00"}, {"#0.5*2#", "10,00"}, {"#10/4#", "2,50"}, {"#(1,5+2,5)*3#", "12,00"},
        {"#@SynoloProypologismoy@*10/100#", "100,00"}, {"#SUM(1;2,5)#", "3,50"}, {"no marks", "no marks"},
        {"@ergo@ #10/4#", "Οδός 5# 2,50"}};
    for (const auto& c : cases) EXPECT_EQ(Merge(QString::fromUtf8(c.text)), QString::fromUtf8(c.merged)) << c.text;
    EXPECT_TRUE(forms::Script::Log().empty());

    EXPECT_EQ(Merge("#2*/3# #1+1#"), QStringLiteral("0,00 2,00"));
    EXPECT_EQ(Count(Prompt::Balloon, QStringLiteral("Λάθος στον υπολογισμό\r2*/3")), 1);

    forms::Script::ClearLog();
    EXPECT_EQ(Merge("a #1# @ergo@ #2"), QStringLiteral("a #1# Οδός 5# #2"));
    EXPECT_EQ(Count(Prompt::Balloon, QStringLiteral("Yπάρχει λάθος στην υπολογιζόμενη πρόταση")), 1);
    EXPECT_EQ(forms::Script::Log().size(), 1u);
}

TEST_F(MergeTest, PlaceholdersByModeAndWhatStaysWhenAFieldIsEmpty)
{
    Exec("update taytothta set synolotavloras_proyp = 1000, SynoloTavloras = null, Synolo_me_ergolabiko_kerdos = null, "
         "prokatabolh = 1500.5, hmeromhnia_proypologismoy = ?, hmeromhnia_epimetrhshs = null, oros3 = 'x'",
         {rt::Variant(QDateTime(QDate(2024, 3, 5), QTime()))});
    VatRateBorder = 13;
    VatRateOther = 24;
    Load(2);
    const struct { const char* text; const char* merged; } budget[] = {
        {"@FpaProypologismoy13@", "130,00"}, {"@SynoloKostosSynFpaProypologismoy13@", "1.130,00"},
        {"@FpaProypologismoy@", "240,00"}, {"@FpaEpimetrhshs13@", "@FpaEpimetrhshs13@"},
        {"@PosostoSolinoseon@", "@PosostoSolinoseon@"}, {"@synoloTavloras@", "0"},
        {"@ErgolabikoKostos@", "@ErgolabikoKostos@"}, {"@prokatabolh@", "1500,5"}, {"@Prokatabolh@", "1.500,50"},
        {"@hmeromhnia@|@mhnas@|@etos@", "5/3/2024|Μάρτιος|2024"}, {"@h@ @o@ @hn@ @on@", "η ο ην ον"},
        {"[@pinakes@]", "[]"}, {"@SynoloProypologismoy@", "1.000,00"}};
    for (const auto& c : budget) EXPECT_EQ(Merge(QString::fromUtf8(c.text)), QString::fromUtf8(c.merged)) << c.text;

    Load(1);
    EXPECT_EQ(Merge("@FpaProypologismoy13@"), QStringLiteral("@FpaProypologismoy13@"));
    EXPECT_EQ(Merge("@FpaEpimetrhshs13@"), QStringLiteral("@FpaEpimetrhshs13@"));   // no measurement total
    EXPECT_EQ(Merge("@hmeromhnia@|@mhnas@|@etos@"), QStringLiteral("@hmeromhnia@||"));
}

TEST_F(MergeTest, ValuesMergedIntoRichTextStayTheirOwnText)
{
    // The job's texts come from the job sheet as typed: in a rich-text
    // introduction a "\\", a brace or a line break of theirs is text, not
    // formatting, and neither ends the text early nor starts a page.
    const struct { const char* value; const char* shown; } cases[] = {
        {"Παπα{\\b δό}πουλος", "Παπα{\\b δό}πουλος"}, {"Οδός } 5", "Οδός } 5"}, {"α \\page β", "α \\page β"},
        {"C:\\φάκελος\\", "C:\\φάκελος\\"}, {"{\\rtf1 x}", "{\\rtf1 x}"}, {"α\r\nβ", "α\vβ"}};
    for (const auto& c : cases) {
        Exec("update taytothta set ergodoths = ?, ergo = ?", {QString::fromUtf8(c.value), QString::fromUtf8(c.value)});
        Load(2);
        const QString merged =
            Merge(QStringLiteral("{\\rtf1\\ansi\\ansicpg1253\\uc2 Εργοδότης @ergodoths@ #10/4# @ergo@ τέλος\\par}"));
        const rtf::Document document = rtf::ReadRtf(rt::ToAnsi(merged));
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(rtf::PlainText(document), QStringLiteral("Εργοδότης ") + shown + QStringLiteral(" 2,50 ") + shown
                                                + QStringLiteral(" τέλος"))
            << c.value;
        // Plain text takes the values as they are.
        EXPECT_EQ(Merge(QStringLiteral("@ergodoths@")), QString::fromUtf8(c.value));
    }
}

TEST_F(MergeTest, SingleAmountsAndTheirVatPrintAsTheirDigits)
{
    // 13% of 20,50 is the Single 2,665 (held as 2,66499996...); a stored
    // total of 2,675 is held as 2,67499995...
    VatRateBorder = 13;
    VatRateOther = 24;
    const struct { double total; const char* text; const char* merged; } cases[] = {
        {20.5, "@FpaProypologismoy13@", "2,67"}, {20.5, "@SynoloKostosSynFpaProypologismoy13@", "23,17"},
        {20.5, "@FpaProypologismoy@", "4,92"}, {2.675, "@SynoloProypologismoy@", "2,68"},
        {1.005, "@SynoloProypologismoy@", "1,01"},
        // A VAT past the largest Single is no amount: the placeholder stays.
        {3.4e38, "@FpaProypologismoy13@", "@FpaProypologismoy13@"},
        {3.4e38, "@SynoloKostosSynFpaProypologismoy@", "@SynoloKostosSynFpaProypologismoy@"},
        {3.4e38, "@SynoloProypologismoy@", "340.000.000.000.000.000.000.000.000.000.000.000.000,00"}};
    for (const auto& c : cases) {
        Exec("update taytothta set synolotavloras_proyp = ?", {rt::Variant(c.total)});
        Load(2);
        EXPECT_EQ(Merge(QString::fromUtf8(c.text)), QString::fromUtf8(c.merged)) << c.text << " " << c.total;
    }
}

TEST_F(MergeTest, TemplateLinesEndAtCrCrLfOrLf)
{
    EXPECT_EQ(TemplateMerge::TemplateText(rt::ToAnsi("α\rβ\r\nγ\nδ", 1253)), QStringLiteral("α\r\nβ\r\nγ\r\nδ\r\n"));
    EXPECT_EQ(TemplateMerge::TemplateText("a\r\n"), QStringLiteral("a\r\n"));
    EXPECT_EQ(TemplateMerge::TemplateText(""), QString());
    EXPECT_EQ(TemplateMerge::TermText(rt::Variant("   ")), QString(70, u'-'));
    EXPECT_EQ(TemplateMerge::TermText(rt::Variant::Null()), QString(70, u'-'));
    EXPECT_EQ(TemplateMerge::TermText(rt::Variant(" Πίνακες ")), QStringLiteral(" Πίνακες "));
}

TEST_F(MergeTest, WithoutTheTemplateNothingIsLaidOut)
{
    Load(0).Tg->StartDoc();
    window->PrintContract();
    EXPECT_EQ(Count(Prompt::Balloon, QStringLiteral("Δεν βρέθηκε το αρχείο του συμφωνητικού")), 1);
    EXPECT_EQ(window->Tg->PageCount(), 1);
    EXPECT_TRUE(window->Tg->Pages().front().items.empty());
    EXPECT_TRUE(window->Oros3Text.isEmpty());
}

TEST_F(MergeTest, ContractThenTheAppendixTitleOfTheModeOnANewPage)
{
    Template("SYMFVNITIKO.TXT", "Έργο: @ergo@ #2*3#\rΠίνακες: @pinakes@\nΔιακόπτες: @diakoptes@");
    Exec("update taytothta set ergo = 'Κατοικία', oros3 = '   ', oros4 = 'Legrand'");
    Exec("update parametroi_ektyposhs set Gramatoseira = 'Times New Roman', ycos_grammatoshras = 13");
    const char* titles[] = {"Παράρτημα συμφωνητικού ΤΑΒΛΟΡΑ ΕΡΓΑΣΙΩΝ", "Παράρτημα συμφωνητικού ΕΠΙΜΕΤΡΗΣΗ ΕΡΓΑΣΙΩΝ",
                            "Παράρτημα συμφωνητικού ΠΡΟΥΠΟΛΟΓΙΣΜΌΣ ΕΡΓΑΣΙΩΝ"};
    for (int mode = 0; mode <= 2; ++mode) {
        print::LayoutControl& tg = *Load(mode).Tg;
        tg.StartDoc();
        window->PrintContract();
        ASSERT_EQ(tg.PageCount(), 2);
        // The contract's lines as the document's paragraphs, in the
        // template's font, up to the page break of the appendix.
        QStringList lines;
        for (const rtf::Block& block : tg.AsRtf().blocks) {
            const auto* p = std::get_if<rtf::Paragraph>(&block);
            ASSERT_NE(p, nullptr);
            if (p->Text().startsWith(u'\f')) break;
            lines << p->Text();
            for (const rtf::Run& r : p->runs) {
                EXPECT_EQ(r.format.font, QStringLiteral("courier new greek"));
                EXPECT_EQ(r.format.halfPoints, 24);
            }
        }
        EXPECT_EQ(lines, (QStringList{"Έργο: Κατοικία 6,00", "Πίνακες: " + QString(70, u'-'), "Διακόπτες: Legrand",
                                      "", ""}));
        const std::vector<print::Item>& appendix = tg.Pages()[1].items;
        ASSERT_EQ(appendix.size(), 1u);
        EXPECT_EQ(appendix[0].text, QString::fromUtf8(titles[mode]));
        EXPECT_EQ(appendix[0].font.size, 14);
        EXPECT_TRUE(appendix[0].font.bold);
        EXPECT_EQ(tg.TextAlign(), 3);
        EXPECT_EQ(tg.Font(), (print::FontSpec{QStringLiteral("Times New Roman greek"), 13, false, false}));
        EXPECT_EQ(window->Oros4Text, QStringLiteral("Legrand"));
    }
}

// The first start places the program's Greek contract template in a new
// data folder, never over a template the user has; the contract then
// prints with every placeholder filled from the job.
TEST_F(MergeTest, TheFirstStartPlacesTheContractTemplate)
{
    const QString path = dir.filePath(QStringLiteral("symfvnitiko.txt"));
    ASSERT_FALSE(QFile::exists(path));
    ContractTemplate::EnsureInFolder(dir.path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    EXPECT_EQ(bytes, ContractTemplate::DeliveredBytes());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_FALSE(bytes.contains("\n\n"));                   // every line ends in CR LF
    const QString text = rt::FromAnsi(bytes, 1253);
    EXPECT_TRUE(text.contains(QStringLiteral("ΣΥΜΦΩΝΗΤΙΚΟ")));
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".symfvnitiko-*")}, QDir::Files | QDir::Hidden), QStringList());

    // The user's own template (under any case of its name) stays.
    Template(QStringLiteral("symfvnitiko.txt"), QStringLiteral("Δικό μου @ergo@"));
    ContractTemplate::EnsureInFolder(dir.path());
    EXPECT_EQ(rt::FromAnsi(ReadBytes(path), 1253), QStringLiteral("Δικό μου @ergo@"));
    ASSERT_TRUE(QFile::remove(path));
    Template(QStringLiteral("SYMFVNITIKO.TXT"), QStringLiteral("Κεφαλαία"));
    ContractTemplate::EnsureInFolder(dir.path());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("SYMFVNITIKO.TXT"))));

    // The delivered template merged with a job whose data are all there.
    ContractTemplate::EnsureInFolder(dir.path());
    Exec("update taytothta set ergodoths = 'Νίκας Γεώργιος', KatoikosErgodoths = 'Πάτρα', OdosErgodoth = 'Ερμού 5', "
         "AFMergodoth = '012345678', ergo = 'Κατοικία', uesh = 'Ερμού 5', nomos = 'Αχαΐας', kataskeyh = 'Πάτρα', "
         "ArAdeias = '1234', AdeiaA = '5678', LhjhA = '2030', eidikothta = 'Ηλεκτρολόγος', XronosPeratvshs = '30/06/2026', "
         "KostosDhloshsKaiRuzadun = '150', posostoProkatabolhs = '30', PosostoSolinoseos = '30', "
         "PosostoSirmatoshs = '30', PosostoDokimhs = '10', prokatabolh = 300, synolotavloras_proyp = 1000, "
         "hmeromhnia_proypologismoy = ?, oros3 = 'Πίνακες ΑΒΒ', oros4 = 'Legrand'",
         {rt::Variant(QDateTime(QDate(2026, 3, 5), QTime()))});
    Exec("update stoixeia_xrhsth set epvnymo = 'Παππάς', Onoma = 'Ιωάννης', Dieyuhnsh = 'Κορίνθου 10', Polh = 'Πάτρα', "
         "TK = '26221', AFM = '098765432', Thlefvno = '2610123456', Epaggelma = 'Ηλεκτρολόγος'");
    print::LayoutControl& tg = *Load(2).Tg;
    tg.StartDoc();
    window->PrintContract();
    EXPECT_EQ(Count(Prompt::Balloon, QStringLiteral("Δεν βρέθηκε το αρχείο του συμφωνητικού")), 0);
    QStringList lines;
    for (const rtf::Block& block : tg.AsRtf().blocks)
        if (const auto* p = std::get_if<rtf::Paragraph>(&block)) lines << p->Text();
    const QString contract = lines.join(u'\n');
    EXPECT_FALSE(contract.contains(u'@')) << contract.toStdString();
    for (const char* filled : {"Νίκας Γεώργιος", "Παππάς Ιωάννης", "Κατοικία", "1.000,00", "300,00", "Πίνακες ΑΒΒ",
                               "Legrand", "Μάρτιος 2026"})
        EXPECT_TRUE(contract.contains(QString::fromUtf8(filled))) << filled;
    EXPECT_EQ(tg.Pages().back().items.front().text, QStringLiteral("Παράρτημα συμφωνητικού ΠΡΟΥΠΟΛΟΓΙΣΜΌΣ ΕΡΓΑΣΙΩΝ"));
}

// The delivered contract laid out on a job with long names: each party's
// name stands on a line of its own under its own heading, so that a name
// too long for one line never wraps under the other party's signature.
TEST_F(MergeTest, TheDeliveredContractSignsEachPartyOnALineOfItsOwn)
{
    ContractTemplate::EnsureInFolder(dir.path());
    Exec("update taytothta set ergodoths = 'Γεώργιος Παπαδόπουλος', synolotavloras_proyp = 12345.67, "
         "hmeromhnia_proypologismoy = ?",
         {rt::Variant(QDateTime(QDate(2026, 11, 14), QTime()))});
    Exec("update stoixeia_xrhsth set epvnymo = 'Κωνσταντινίδης', Onoma = 'Νικόλαος'");
    print::LayoutControl& tg = *Load(2).Tg;
    tg.StartDoc();
    window->PrintContract();
    QStringList lines;
    for (const print::Page& page : tg.Pages())
        for (const print::Item& it : page.items)
            if (it.kind == print::Item::Text) lines << it.text.trimmed();
    const QString employer = QStringLiteral("Γεώργιος Παπαδόπουλος");
    const QString contractor = QStringLiteral("Κωνσταντινίδης Νικόλαος");
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(employer) && line.contains(contractor)) << line.toStdString();
    const auto heading = lines.indexOf(QStringLiteral("Ο εργοδότης"));
    const auto other = lines.indexOf(QStringLiteral("Ο εργολάβος"));
    ASSERT_GE(heading, 0);
    ASSERT_GT(other, heading);
    const auto signature = lines.indexOf(employer, heading);
    EXPECT_GT(signature, heading) << lines.join(u'\n').toStdString();
    EXPECT_LT(signature, other);
    EXPECT_GT(lines.indexOf(contractor, other), other) << lines.join(u'\n').toStdString();
}

// The job sheet keeps two permit numbers: the one of the employer's data
// and, with its expiry and speciality, the installer's licence. The
// delivered contract gives each to its own party.
TEST_F(MergeTest, TheDeliveredContractGivesEachPartyItsOwnPermit)
{
    ContractTemplate::EnsureInFolder(dir.path());
    Exec("update taytothta set ergodoths = 'Γεώργιος Παπαδόπουλος', ArAdeias = '3345/2025', AdeiaA = '12345', "
         "LhjhA = '31/12/2029', eidikothta = 'Ηλεκτρολόγος', hmeromhnia_proypologismoy = ?",
         {rt::Variant(QDateTime(QDate(2026, 3, 5), QTime()))});
    print::LayoutControl& tg = *Load(2).Tg;
    tg.StartDoc();
    window->PrintContract();
    QStringList lines;
    for (const rtf::Block& block : tg.AsRtf().blocks)
        if (const auto* p = std::get_if<rtf::Paragraph>(&block)) lines << p->Text();
    const QString contract = lines.join(u' ');
    struct Party {
        const char* from;                  // the party's paragraph starts so
        const char* permit;
        const char* other;                 // the other party's permit, never here
    };
    const Party parties[] = {{"Α. Γεώργιος Παπαδόπουλος", "3345/2025", "12345"},
                             {"Β. ", "(Ηλεκτρολόγος, άδεια 12345, λήξη 31/12/2029)", "3345/2025"}};
    for (const Party& p : parties) {
        const QString* paragraph = nullptr;
        for (const QString& line : lines)
            if (line.startsWith(QString::fromUtf8(p.from))) paragraph = &line;
        ASSERT_NE(paragraph, nullptr) << p.from << "\n" << contract.toStdString();
        EXPECT_TRUE(paragraph->contains(QString::fromUtf8(p.permit))) << paragraph->toStdString();
        EXPECT_FALSE(paragraph->contains(QString::fromUtf8(p.other))) << paragraph->toStdString();
    }
}

// Beside the template the first start places the contract document that
// the print menu opens in the document editor: the same contract with a
// dotted blank for each placeholder, never over the user's own.
TEST_F(MergeTest, TheFirstStartPlacesTheBlankContractDocument)
{
    const QString path = dir.filePath(QStringLiteral("symfvnitiko.rtf"));
    ASSERT_FALSE(QFile::exists(path));
    ContractTemplate::EnsureInFolder(dir.path());
    const QByteArray bytes = ReadBytes(path);
    EXPECT_EQ(bytes, ContractTemplate::BlankContractBytes());
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const rtf::Document document = rtf::ReadRtf(bytes);
    const QString text = rtf::PlainText(document);
    for (const char* part : {"ΣΥΜΦΩΝΗΤΙΚΟ ΕΡΓΑΣΙΩΝ", "Σήμερα .................... (", "Ο εργοδότης", "Ο εργολάβος",
                             "ως εργοδότης, και"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(text.contains(u'@'));
    const auto* first = std::get_if<rtf::Paragraph>(&document.blocks.front());
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(first->runs.empty());
    EXPECT_EQ(static_cast<const QString&>(first->runs.front().format.font), QStringLiteral("Courier New"));
    EXPECT_EQ(document.page.width, 11906);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".symfvnitiko-*")}, QDir::Files | QDir::Hidden), QStringList());

    // The user's own contract, under any case of its name, stays.
    ASSERT_TRUE(QFile::remove(path));
    Template(QStringLiteral("SYMFVNITIKO.RTF"), QStringLiteral("{\\rtf1 Δικό μου}"));
    ContractTemplate::EnsureInFolder(dir.path());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(rt::FromAnsi(ReadBytes(dir.filePath(QStringLiteral("SYMFVNITIKO.RTF"))), 1253),
              QStringLiteral("{\\rtf1 Δικό μου}"));
}

// A contract that fills its last page to the foot, or all but its last
// line, has the appendix title at the top of the very next page: the blank
// lines after the contract leave no blank sheet between them.
TEST_F(MergeTest, AContractThatFillsItsPageHasTheAppendixOnTheNextPage)
{
    const auto contract = [this](int lines) {
        QString text;
        for (int i = 1; i <= lines; ++i) text += QStringLiteral("Όρος %1\r\n").arg(i);
        Template(QStringLiteral("symfvnitiko.txt"), text);
        print::LayoutControl& tg = *Load(0).Tg;
        tg.StartDoc();
        window->PrintContract();
        tg.EndDoc();
        return &tg;
    };
    // The lines of the contract a page holds, as this document lays them out.
    const int full = int(Texts(contract(200)->Pages().front()).size());
    ASSERT_GT(full, 10);
    for (const int lines : {full, full - 1, full - 2}) {
        const print::LayoutControl& tg = *contract(lines);
        ASSERT_EQ(tg.PageCount(), 2) << lines;
        const QStringList first = Texts(tg.Pages()[0]);
        ASSERT_EQ(first.size(), lines) << lines;
        EXPECT_EQ(first.back(), QStringLiteral("Όρος %1").arg(lines));
        const QStringList second = Texts(tg.Pages()[1]);
        ASSERT_EQ(second.size(), 1) << lines;
        EXPECT_EQ(second.front(), QStringLiteral("Παράρτημα συμφωνητικού ΤΑΒΛΟΡΑ ΕΡΓΑΣΙΩΝ"));
    }
}
