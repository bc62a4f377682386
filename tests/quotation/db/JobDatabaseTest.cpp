// The job database: a fresh one at version 26, the upgrade of an oldest
// one, and the upgrade's refusals.
#include "DbTestSupport.h"
#include "quotation/db/ClientSchema.h"
#include "quotation/db/TavloraState.h"
#include "quotation/db/JobSchema.h"
#include "quotation/db/UpgradeJobDatabase.h"
#include "platform/win32/Win32.h"
#include <QFile>
#include <sqlite3.h>

namespace {

QString Seq(const QString& prefix, int from, int to, const QString& code)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("%1%2 %3").arg(prefix).arg(i).arg(code);
    return out.join(QStringLiteral(", "));
}

// The tables at version 26, fields in their order, as the schema gives them.
std::vector<std::pair<QString, QString>> ExpectedJobTables()
{
    const QString works =
        "AA_kathgorias L, AA_ypokathgorias L, Perigrafh M, Monada T5, Posothta S, Timh S, Pososto_Ekptvshs S, "
        "Ajia_Ekptvshs S, Synolo S, Geniko_Synolo S, Einai_Epilegmenh B, Na_emfanizetai B, "
        "NaEnhmervneiToLogistirio B, Uesh_listas L";
    const QString devices = "Kataskeyasths T25, typos T25, AriumosKataskeyasth T25, Tash T4, Isxys T10";
    const QString machines = "Eidos T30, Plhuos T5, isxys T8, Faseis T2, Tash T3, Reyma T8, Ekkinhsh T8, Egkriuhke T8";
    QStringList loads;
    for (const char* u : {"Fvtismos", "Oikiakes", "Uermansh", "Kinhthres", "Anelkyst", "Cygeia", "Hlektr", "Synolo"})
        loads << QStringLiteral("%1HP T10, %1KW T10, %1Faseis T10").arg(QLatin1String(u));
    const QString application =
        "Perioxh T10, Praktoreio T10, Katanalvths T50, Idiokthths T50, Aitoyntos T50, Dieyuhnsh T50, Hmeromhnia DT, "
        "Thlefvno T10, Plhrofories T50, Dhmos T25, Synikoia T25, Thlefvno2 T10, DieyuhnshSeOdoys T50, Katoikeitai Y, "
        "Diamonh Y, Apostash T10, YparxoynMetrhtes B, ApaitoyntaiMetrhtes B, Monof T10, Trifasikoi T10, "
        "MetrhtesOikivn_mon T10, MetrhtesOikivnTrif T10, MetrhtesKatast_mon T10, MetrhtesKatastTrif T10, "
        "MetrhtesKinhs_mon T10, MetrhtesKinhsTrif T10, MeEjyphrethsh_Mon T10, MeEjyphrethsh_trif T10, "
        "XvrisEjyphrethsh_Mon T10, XvrsEjyphrethsh_trif T10, " + loads.join(", ") +
        ", Isxys T10, Kinhthras T10, MaxCurrent T10, hmeromhniaDhlvshs DT";
    QStringList grammh;
    for (int i = 1; i <= 21; ++i)
        grammh << QStringLiteral("Grammh%1 T100").arg(i);
    QStringList diamer;
    for (int i = 200; i <= 206; ++i)
        diamer << QStringLiteral("onoma_diamer_%1 T50").arg(i);
    return {
        {"taytothta",
         "aa L, ariumos_ekdoshs I, Hmeromhnia DT, synolotavloras S, ergodoths T50, Hlektrologos T50, ergo T50, "
         "uesh T50, nomos T50, kataskeyh T50, prokatabolh S, Eisagvgh M, Epilogos M, oros3 M, oros4 M, "
         "Pososto_ekptvshs S, Ajia_Eptvshs S, exei_ginei_epimetrhsh B, Hmeromhnia_epimetrhshs DT, "
         "hmeromhnia_proypologismoy DT, pososto_ekptvshs_proyp S, ajia_ekptvshs_proyp S, synoloTavloras_proyp S, "
         "ergolabiko_kerdos S, Synolo_me_ergolabiko_kerdos S, Synolo_me_ergolabiko_kerdos_proyp S, Exei_kleidvsei B, "
         "KatoikosErgodoths T50, OdosErgodoth T50, AFMergodoth T50, ArAdeias T50, KostosDhloshsKaiRuzadun T20, "
         "posostoProkatabolhs T5, PosostoSolinoseos T5, PosostoSirmatoshs T5, PosostoDokimhs T5, XronosPeratvshs T11, "
         "AdeiaA T20, LhjhA T20, Eidikothta T30, FPA13 S, FPA19 S"},
        {"kathgories", "aa C, perigrafh T100, Pososto_ekptvshs S, AjiaEkptvshs S, Synolo S, Pososto_Ekptvhshs_proyp S, "
                       "AjiaEkptvshs_proyp S, Synolo_proyp S"},
        {"ypokathgoria", "aa C, AA_kathgorias L, perigrafh T100, posost_ekptvshs S, Poso_ekptvshs S, "
                         "Ajia_ypokathgorias S, Memo T255"},
        {"memoYpokathgorias", "aa_ypokathgorias L, memo M, memo_proyp M"},
        {"ergasies", "aa C, " + works},
        {"ergasies_proyp", "aa L, " + works},
        {"katametrhsh", "AA C, aa_ergasias L, Perigrafh M, Metrhsh M, Synolo S"},
        {"katametrhsh_proyp", "AA C, aa_ergasias L, Perigrafh M, Metrhsh M, Synolo S"},
        {"Monades", "aa L, Perigrafh T5"},
        {"Ylika", "aa D, aa_kathgorias L, aa_ypokathgorias L, Perigrafh M, Shmeivseis M, Hmeromhnia DT, posothta S, "
                  "Ajia S, Synolo S, aa_ergasias L, AjiaAgoras S"},
        {"stoixeia_xrhsth",
         "epvnymo T50, Onoma T50, Dieyuhnsh T50, Polh T50, TK T50, AFM T50, Thlefvno T50, Epaggelma T50, "
         "Eidikothta T25, Kathgoria T25, Xr_ekdoshs T10, Xr_lhjh T10, KW T25, Ariumos T20, EidikothtaB T25, "
         "KathgoriaB T25, AriumosB T10, Xr_ekdoshsB T10, xr_lhjhB T10, KWb T25, EidikothtaG T25, KathgoriaG T25, "
         "AriumosG T10, Xr_ekdoshsG T10, xr_lhjhG T10, KWg T25, Patronymo T50, Mhtronymo T50, Odos T50, "
         "AriumosOdoy T7, Fax T30, HmeromhniaGennhshs T20, ToposGennhshs T50, ArTaytothtas T10"},
        {"Parametroi_ektyposhs",
         "Epim_AA L, Epim_ergasia L, Epim_monada L, epim_temaxia L, epim_timh L, epim_ekpt L, epim_ajia L, "
         "epim_synolo L, pro_aa L, pro_perigrafh L, pro_monada L, pro_timh L, pro_ekptvsh L, Pe_aristero L, "
         "Pe_Panv L, Pe_dejio L, Pe_katv L, Pa_eso S, pa_aristera S, Pa_dejia S, sepim_AA Y, Sepim_ergas Y, "
         "sepim_mon Y, Sepim_tem Y, Sepim_timh Y, Sepim_ekptvsh Y, Sepim_Ajia Y, Sepim_synolo Y, Spros_AA Y, "
         "Spros_ergas Y, Spros_mon Y, Spros_timh Y, spros_ekptvsh Y, Xvris_plaisia L, Xvris_kathgories Y, "
         "xvris_xrvma Y, me_symfvnhtiko Y, Se_Leyko_xarti Y, Print_analysh Y, No_border Y, Xrvma_kefalida L, "
         "Xrvma_titlos L, Xrvma_Ypokathgoria L, Xrvma_enalagh L, Gramatoseira T50, Ycos_grammatoshras L, "
         "apostash_logo L, pro_kathgoria Y, pro_kat_epanalhch Y, pro_ypokathgoria Y, pro_ergasies Y, "
         "Pro_na_typonete_memo Y, epi_kathgoria Y, epi_kat_epanalhch Y, epi_ypokathgoria Y, epi_ergasies Y, "
         "epi_Na_typonete_memo Y, epi_kostos_ergasivn Y, epi_kostos_kathgorias Y, epi_uesh_epilogoy_prin_analysh Y, "
         "pro_perigrafh_sthlvn Y, epi_perigrafh_sthlvn Y, ep_label_aa T15, ep_label_ergasia T15, "
         "ep_label_monada T15, ep_label_tem T15, ep_label_timh T15, ep_label_ekpt T15, ep_label_ajia T15, "
         "ep_label_synolo T15, pro_label_aa T15, pro_label_perigrafh T15, pro_label_monada T15, pro_label_timh T15, "
         "pro_label_ekpt T15"},
        {"Ypeyuhnh_dhlvsh",
         "Perioxh T25, Praktoreio T25, Hmeromhnia_ypobolhs T10, Ar_katanalvth T25, Onoma_katanalvth T50, "
         "Onoma_idiokthth T50, Polh T25, Synoikia T25, Odos T25, Orofos T10, Ar_diamerismatos T10, Kathgoria305 T25, "
         "Egkatesthmenh_isxys T10, OnomaEgkatastashs T25, Onoma_Katochs T25, Eidos_akinhtoy T25, "
         "Hmeromhnia_ejoysiodothshs_katanalvth T10, Hmeromhnia_dhlvshs_egkatastath T10, "
         "Hmeromhnia_aithsevs_Ylikoy T10, FvtistikaAplaShmeia T10, TimhFvtistikaAplaShmeia T10, "
         "FvtistikaPollapla T10, FvtistikaTimhPollapla T10, Megalyterhs500 T10, PosothtaMegalyterhs500 T10, "
         "TimhMegalyterhs500 T10, Megalyterhs500_2 T10, PsosthtaMegalytehs500_2 T10, TimhMegalyterhs500_2 T10, "
         "Reymatodotes200 T10, ReymatodotesTimh200 T10, Reymatodotes100 T10, ReymatodotesTimh100 T10, Synolo T11, "
         "TyposPinaka T25, Typo1 T25, Typos2 T25, Typos3 T25, Asfaleia T10, EidosProstasias L, Geivsh L, "
         "Synolo_Syskeyvn T10, Synolo_Kinhthrvn T10, Eidos_ergasias Y, Synolikh_isxys T10, eidikothta T25, "
         "Kathgoria T25, Xr_lhjh T25, KW T20, ariumos T25, xr_ekdoshs T25, plhuos_diatomh T20"},
        {"Syskeyes", "Eidos T25, " + devices},
        {"Kinhthres", "eidos T25, " + devices},
        {"Zeygh", devices},
        {"TyposA", application},
        {"TyposB", application},
        {"Kinhthres_TypoyB", machines},
        {"Kolhseis_TypoyB", machines},
        {"Loipa_TypoyB", machines},
        {"Uesh_ektypvshs", Seq("t1_", 0, 21, "L") + ", " + Seq("t2_", 0, 17, "L") + ", " + Seq("L2_", 0, 17, "L") +
                               ", " + Seq("t3_", 0, 8, "L") +
                               ", melimetre Y, leyko_xarti Y, monogramiko Y, dedit1_1 Y, dedit1_2 Y, dedit1_0 Y, "
                               "isogeio T50, " + diamer.join(", ")},
        {"AithshOTE",
         "Perioxh T25, ThlefonoOTE T30, OnomaIdioktith T50, DieyuhnshIdioktith T50, ThlefonoIdioktith T30, "
         "EidosOikodomhs T30, FashErgasivn T30, DieyuhnshOikodomhs T30, Katasthma T25, OnomaHlektrologoy T50, "
         "dieyuhnshHlektrologoy T50, ThlefonoHlektrologoy T30, kinhto T30, AriumosAdeias T20, LhjhAdeias T30, "
         "Eidikothta T30, Kathgoria T15, HmeromhniaYpobolhs T30"},
        {"Dhlvshnomoy105",
         "Pros T50, Onoma T50, Epvnymo T50, Patronymo T50, Mhtronymo T50, HmeromhniaGennhshs T10, ToposGennhshs T30, "
         "ArTaytothta T20, Odos T30, AriumosOdoy T10, Polh T50, Thlefvno T20, Fax T10, tk T10, email T50, dhlvnv M, "
         "hmeromhniaAithshs T10"},
        {"YpomnhmaDES", "Perioxh T50, Dieyhnsh T50, Ergolabos T50, Hlektrologos T50, Synolo T10, monofasiko T10, "
                        "Trifasiko T10, EktosDiatajhs T10, Hmeromhnia T10, ArParoxhs T50, " + grammh.join(", ")},
    };
}

// The default rows of the official forms and the print layout, as they
// stand in a database of version 26 however it got there.
void ExpectDefaultRows(dao::Database& db)
{
    const std::pair<const char*, long> counts[] = {
        {"Syskeyes", 9}, {"Kinhthres", 9}, {"Zeygh", 2}, {"Kinhthres_TypoyB", 10}, {"Kolhseis_TypoyB", 5},
        {"Loipa_TypoyB", 4}, {"Ypeyuhnh_dhlvsh", 0}, {"TyposA", 0}, {"TyposB", 0}, {"Parametroi_ektyposhs", 1},
        {"Uesh_ektypvshs", 1}, {"AithshOTE", 1}, {"Dhlvshnomoy105", 1}, {"YpomnhmaDES", 1}};
    for (const auto& [t, n] : counts)
        EXPECT_EQ(Count(db, t), n) << t;
    EXPECT_EQ(Rows(db, "select * from Zeygh"), "\"\"|\"\"|\"\"|\"\"|\"\"\n\"\"|\"\"|\"\"|\"\"|\"\"");
    EXPECT_EQ(Rows(db, "select * from Parametroi_ektyposhs"),
              "i12|i90|i12|i15|i15|i15|i13|i18|i12|i75|i12|i20|i18|i20|i25|i25|i25|n5|n5|n0|"
              "i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|i0|i0|i0|i0|i0|i0|i8257405|i255|i16744448|i12648384|"
              "\"arial\"|i11|i2|i1|i0|i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|i1|"
              "\"AA\"|\"Εργασία\"|\"Μονάδα\"|\"Τεμάχια\"|\"Τιμή\"|\"Εκπτωση\"|\"Αξία εκπτ\"|\"Σύνολο\"|"
              "\"ΑΑ\"|\"Περιγραφή\"|\"Μονάδα\"|\"Τιμή\"|\"Εκπτωση\"");
    QStringList uesh;
    for (int i = 0; i < 22 + 18 + 18 + 9; ++i)
        // The pre-printed form's page shifts, in hundredths of a millimetre.
        uesh << (i == 18 ? "i1600" : i == 19 ? "i15000" : i == 20 ? "i1100" : i == 21 ? "i8800" : "i0");
    uesh << "i0" << "i1" << "i1" << "i1" << "i0" << "i0" << "\"Ισόγειο\"";
    for (int i = 1; i <= 7; ++i)
        uesh << QStringLiteral("\"Διαμέρισμα %1\"").arg(i);
    EXPECT_EQ(Rows(db, "select * from Uesh_ektypvshs"), uesh.join('|'));
    EXPECT_EQ(Rows(db, "select * from AithshOTE"), "\"\"" + QString("|<null>").repeated(17));
    EXPECT_EQ(Rows(db, "select * from Dhlvshnomoy105"), "\"\"" + QString("|<null>").repeated(16));
    EXPECT_EQ(Rows(db, "select * from YpomnhmaDES"),
              QString("\"\"|").repeated(10) + QStringList(QList<QString>(21, "\"||||||||\"")).join('|'));
}

class JobDatabaseTest : public DbTest {};

TEST_F(JobDatabaseTest, FreshDatabaseHasTheTablesFieldsAndDefaultRowsOfVersion26)
{
    dao::DatabasePtr db = dao::CreateDatabase(Path("fresh.mdb"));
    JobSchema::CreateCurrent(*db);
    const auto expected = ExpectedJobTables();
    ASSERT_EQ(db->TableNames().size(), qsizetype(expected.size()));
    for (const auto& [table, fields] : expected)
        EXPECT_EQ(FieldCodes(*db, table), fields) << table.toStdString();
    ExpectDefaultRows(*db);
    EXPECT_EQ(Rows(*db, "select aa, ariumos_ekdoshs, FPA13, FPA19 from taytothta"), "i1|i26|n13|n19");
}

TEST_F(JobDatabaseTest, Version1UpgradesTo26LikeAFreshDatabase)
{
    const QString file = Path("0503241020" "7.mdb");
    MakeJobVersion1(file);
    // Values that the widening steps must carry along.
    StepJobTo(file, 15);
    {
        dao::DatabasePtr db = dao::OpenDatabase(file);
        db->Execute("update stoixeia_xrhsth set Ariumos = ?", 0, {"Α-12345"});
        db->Close();
    }
    StepJobTo(file, 24);
    {
        dao::DatabasePtr db = dao::OpenDatabase(file);
        db->Execute("insert into Ypeyuhnh_dhlvsh (Perioxh, Plhuos_diatomh, ariumos) values (?, ?, ?)", 0,
                    {"ΑΘΗΝΑ", "4x16", "778"});
        db->Close();
    }
    win32::SaveSetting("Tavlora", "Variables", "TrexeiPrvthFora", "1");
    // Start again from version 1 for the whole road in one call, keeping
    // the stepped copy for the widened values.
    const QString whole = Path("whole.mdb");
    MakeJobVersion1(whole);
    CurrentFile = "whole.mdb";
    Procs::UpgradeJobDatabase();
    EXPECT_EQ(VatRateBorder, 13.0f);
    EXPECT_EQ(VatRateOther, 19.0f);
    EXPECT_EQ(win32::GetSetting("Tavlora", "Variables", "TrexeiPrvthFora"), "0");

    dao::DatabasePtr db = dao::OpenDatabase(whole);
    dao::DatabasePtr fresh = dao::CreateDatabase(Path("fresh.mdb"));
    JobSchema::CreateCurrent(*fresh);
    QStringList tables = db->TableNames();
    ASSERT_EQ(tables.size(), 25);
    for (const QString& t : tables)
        EXPECT_EQ(FieldCodes(*db, t), FieldCodes(*fresh, t)) << t.toStdString();
    ExpectDefaultRows(*db);
    EXPECT_EQ(Rows(*db, "select ariumos_ekdoshs, FPA13, FPA19, pososto_ekptvshs_proyp, ajia_ekptvshs_proyp, "
                        "synoloTavloras_proyp from taytothta"),
              "i26|n13|n19|n10|n123.44999694824219|n1234.5");
    // Every budget work equals its offer work, under the same key.
    EXPECT_EQ(Count(*db, "ergasies"), 3);
    EXPECT_EQ(Rows(*db, "select * from ergasies order by aa"), Rows(*db, "select * from ergasies_proyp order by aa"));
    EXPECT_EQ(Rows(*db, "select aa, Perigrafh, Na_emfanizetai, NaEnhmervneiToLogistirio, Uesh_listas from ergasies "
                        "where aa = 1"),
              "i1|\"Φωτιστικό σημείο οροφής\"|b-1|b-1|i0");
    EXPECT_EQ(db->Fields("ergasies")[3].Name.toLower(), "perigrafh");
    // The description is a long text now.
    const QString longText = QString("Γραμμή ρευματοδοτών ").repeated(6);
    db->Execute("update ergasies_proyp set Perigrafh = ? where aa = 2", 0, {longText});
    EXPECT_EQ(Rows(*db, "select Perigrafh from ergasies_proyp where aa = 2"), '"' + longText + '"');
    EXPECT_EQ(Rows(*db, "select Patronymo, Fax, ArTaytothtas from stoixeia_xrhsth"), "\"\"|<null>|\"\"");
    db->Close();

    CurrentFile = "0503241020" "7.mdb";
    Procs::UpgradeJobDatabase();
    dao::DatabasePtr stepped = dao::OpenDatabase(file);
    EXPECT_EQ(Rows(*stepped, "select Ariumos from stoixeia_xrhsth"), "\"Α-12345\"");
    EXPECT_EQ(Rows(*stepped, "select Perioxh, ariumos, plhuos_diatomh from Ypeyuhnh_dhlvsh"),
              "\"ΑΘΗΝΑ\"|\"778\"|\"4x16\"");
    EXPECT_EQ(stepped->Fields("Ypeyuhnh_dhlvsh").back().Name, "plhuos_diatomh");
    EXPECT_EQ(stepped->Fields("stoixeia_xrhsth")[13].Name, "Ariumos");
}

TEST_F(JobDatabaseTest, EmptyVersion1UpgradesToExactlyAFreshDatabase)
{
    // Holding what a fresh database holds, the oldest database ends with
    // the same tables, fields and rows, so a new base price list and an
    // upgraded one cannot differ.
    MakeJobVersion1(Path("old.mdb"), false);
    CurrentFile = "old.mdb";
    Procs::UpgradeJobDatabase();
    dao::DatabasePtr fresh = dao::CreateDatabase(Path("fresh.mdb"));
    JobSchema::CreateCurrent(*fresh);
    EXPECT_EQ(DumpFile(Path("old.mdb")), Dump(*fresh));
    EXPECT_EQ(Rows(*fresh, "select pososto_ekptvshs_proyp, ajia_ekptvshs_proyp, synoloTavloras_proyp from taytothta"),
              "n0|n0|n0");
    EXPECT_EQ(Rows(*fresh, "select Patronymo, Mhtronymo, Odos, AriumosOdoy, Fax, HmeromhniaGennhshs, ToposGennhshs, "
                           "ArTaytothtas from stoixeia_xrhsth"),
              "\"\"|\"\"|\"\"|\"\"|<null>|\"\"|\"\"|\"\"");
}

TEST_F(JobDatabaseTest, MisspeltBudgetDiscountIsRenamedAtStep7)
{
    const QString file = Path("job.mdb");
    MakeJobVersion1(file);
    StepJobTo(file, 7);
    {
        dao::DatabasePtr db = dao::OpenDatabase(file);
        db->RenameField("taytothta", "ajia_ekptvshs_proyp", "ajia_eptvshs_proyp");
        db->Close();
    }
    CurrentFile = "job.mdb";
    Procs::UpgradeJobDatabase();
    dao::DatabasePtr db = dao::OpenDatabase(file);
    EXPECT_EQ(db->Fields("taytothta")[21].Name, "ajia_ekptvshs_proyp");
    EXPECT_EQ(Rows(*db, "select ajia_ekptvshs_proyp from taytothta"), "n123.44999694824219");
}

// A current job, and one made by a later release, are only read: no step,
// no error, and their rates are loaded.
TEST_F(JobDatabaseTest, DatabaseAt26OrLaterIsOnlyRead)
{
    for (const int version : {26, 27}) {
        SCOPED_TRACE(version);
        QFile::remove(Path("job.mdb"));
        dao::DatabasePtr db = dao::CreateDatabase(Path("job.mdb"));
        JobSchema::CreateCurrent(*db);
        db->Execute(QStringLiteral("update taytothta set ariumos_ekdoshs = %1, FPA13 = 6, FPA19 = 24").arg(version));
        db->Close();
        const QByteArray before = FileBytes(Path("job.mdb"));
        CurrentFile = "job.mdb";
        ASSERT_NO_THROW(Procs::UpgradeJobDatabase());
        EXPECT_EQ(VatRateBorder, 6.0f);
        EXPECT_EQ(VatRateOther, 24.0f);
        EXPECT_EQ(FileBytes(Path("job.mdb")), before);
        EXPECT_EQ(win32::GetSetting("Tavlora", "Variables", "TrexeiPrvthFora", "unset"), "unset");
    }
}

TEST_F(JobDatabaseTest, FailedStepLeavesThePreviousVersionAndRetriesCleanly)
{
    // Each obstacle stops its step midway, after the step has already
    // changed the database: tables created, a field turned into a long
    // text or widened (the table rebuilt), rows written.
    struct Case { int version; const char* obstacle; const char* removal; int error; };
    const Case cases[] = {
        {5, "alter table ergasies_proyp add column test memo", "alter table ergasies_proyp drop column test",
         dao::errFieldExists},
        {14, "create table Zeygh (x text(5))", "drop table Zeygh", dao::errTableExists},
        {24, "alter table Ypeyuhnh_dhlvsh add column plhuos2 text(15)", "alter table Ypeyuhnh_dhlvsh drop column plhuos2",
         dao::errFieldExists},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString file = Path("job.mdb");
        QFile::remove(file);
        MakeJobVersion1(file);
        StepJobTo(file, c.version);
        {
            dao::DatabasePtr db = dao::OpenDatabase(file);
            db->Execute(c.obstacle);
            db->Close();
        }
        const QString before = DumpFile(file);
        CurrentFile = "job.mdb";
        const rt::Error e = ErrorOf([] { Procs::UpgradeJobDatabase(); });
        EXPECT_EQ(e.Number(), c.error);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("από την έκδοση %1 στην %2").arg(c.version).arg(c.version + 1)))
            << e.Description().toStdString();
        EXPECT_EQ(DumpFile(file), before);
        {
            dao::DatabasePtr db = dao::OpenDatabase(file);
            db->Execute(c.removal);
            db->Close();
        }
        Procs::UpgradeJobDatabase();
        dao::DatabasePtr db = dao::OpenDatabase(file);
        EXPECT_EQ(JobSchema::ReadVersion(*db, "job.mdb"), 26);
        ExpectDefaultRows(*db);
        EXPECT_EQ(Count(*db, "ergasies_proyp"), 3);
    }
}

TEST_F(JobDatabaseTest, ForeignOrDamagedFileIsRefusedUnchanged)
{
    // A client book given as a job database.
    {
        dao::DatabasePtr db = dao::CreateDatabase(Path("pr_pelath.mdb"));
        ClientSchema::CreateCurrent(*db);
        db->Close();
    }
    // Another program's database.
    {
        dao::DatabasePtr db = dao::CreateDatabase(Path("other.mdb"));
        db->Execute("create table logbook (line text(50))");
        db->Close();
    }
    // A file another program made itself, as a browser or a phone book keeps
    // its data.
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(Path("places.mdb").toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE places (id INTEGER PRIMARY KEY, url TEXT, visits INTEGER); "
                                  "INSERT INTO places VALUES (1, 'http://example.org', 3);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    WriteFile(Path("damaged.mdb"), QByteArray(4096, '\x5a'));
    // A job database cut short, as a copy broken off or a full disk leaves it.
    MakeJobVersion1(Path("whole.mdb"));
    WriteFile(Path("truncated.mdb"), FileBytes(Path("whole.mdb")).left(8192));
    WriteFile(Path("notes.mdb"), "Κατοικία Κηφισιάς: 12 φωτιστικά\n");
    WriteFile(Path("empty.mdb"), {});
    VatRateBorder = 1;
    for (const char* name : {"pr_pelath.mdb", "other.mdb", "places.mdb", "damaged.mdb", "truncated.mdb", "notes.mdb",
                             "empty.mdb"}) {
        SCOPED_TRACE(name);
        const QByteArray before = FileBytes(Path(name));
        CurrentFile = name;
        const rt::Error e = ErrorOf([] { Procs::UpgradeJobDatabase(); });
        EXPECT_TRUE(e.Description().contains(QStringLiteral("«%1»").arg(name))) << e.Description().toStdString();
        EXPECT_TRUE(e.Description().contains("Δεν έγινε καμία αλλαγή")) << e.Description().toStdString();
        EXPECT_EQ(FileBytes(Path(name)), before);
    }
    EXPECT_EQ(VatRateBorder, 1.0f);
}

TEST_F(JobDatabaseTest, UnknownVersionStopsAndChangesNothing)
{
    const QString file = Path("job.mdb");
    for (const rt::Variant& version : {rt::Variant(0), rt::Variant::Null(), rt::Variant(-2)}) {
        QFile::remove(file);
        MakeJobVersion1(file);
        {
            dao::DatabasePtr db = dao::OpenDatabase(file);
            db->Execute("update taytothta set ariumos_ekdoshs = ?", 0, {version});
            db->Close();
        }
        const QByteArray before = FileBytes(file);
        CurrentFile = "job.mdb";
        const rt::Error e = ErrorOf([] { Procs::UpgradeJobDatabase(); });
        EXPECT_TRUE(e.Description().contains("άγνωστη έκδοση")) << e.Description().toStdString();
        EXPECT_EQ(FileBytes(file), before);
    }
    // A database without its identity row.
    {
        dao::DatabasePtr db = dao::OpenDatabase(file);
        db->Execute("delete from taytothta");
        db->Close();
    }
    EXPECT_THROW(Procs::UpgradeJobDatabase(), rt::Error);
    // A missing file is not created.
    CurrentFile = "missing.mdb";
    EXPECT_THROW(Procs::UpgradeJobDatabase(), rt::Error);
    EXPECT_FALSE(QFile::exists(Path("missing.mdb")));
}

TEST_F(JobDatabaseTest, OverlongTextIsRefused)
{
    dao::DatabasePtr db = dao::CreateDatabase(Path("job.mdb"));
    JobSchema::CreateCurrent(*db);
    try {
        db->Execute("insert into Monades (aa, Perigrafh) values (1, ?)", 0, {"τεμάχια"});
        FAIL() << "stored";
    } catch (const dao::Error& e) {
        EXPECT_EQ(e.Number(), dao::errFieldTooSmall);
    }
    EXPECT_EQ(Count(*db, "Monades"), 0);
}

} // namespace

TEST_F(JobDatabaseTest, DataOfEveryOlderVersionIsKeptThroughTheUpgrade)
{
    // At every version from 1 to 25 the database gets values of every kind
    // in every field it has then; after the upgrade each of them reads back
    // the same under its field's name. Under the address sanitizer, where
    // the schema's many statements took a minute and a half, every sixth
    // version (1, 7, 13, 19, 25): the ordinary build goes through all.
#ifdef __SANITIZE_ADDRESS__
    constexpr int stride = 6;
#else
    constexpr int stride = 1;
#endif
    // One empty database is stepped on from version to version; each
    // version's test copies it.
    const QString empty = Path(QStringLiteral("empty.mdb"));
    MakeJobVersion1(empty);
    for (int version = 1; version < JobSchema::CurrentVersion; version += stride) {
        SCOPED_TRACE(version);
        const QString name = QStringLiteral("job%1.mdb").arg(version);
        StepJobTo(empty, version);
        ASSERT_TRUE(QFile::copy(empty, Path(name)));
        std::vector<std::pair<QString, std::vector<dao::FieldDef>>> before;
        std::vector<QString> expected;
        {
            dao::DatabasePtr db = dao::OpenDatabase(Path(name));
            int seed = version * 1000;
            for (const QString& table : db->TableNames()) {
                const std::vector<dao::FieldDef> fields = FillEveryField(*db, table, seed);
                expected.push_back(RowsOf(*db, table, fields));
                before.emplace_back(table, fields);
            }
            db->Close();
        }
        CurrentFile = name;
        Procs::UpgradeJobDatabase();
        dao::DatabasePtr db = dao::OpenDatabase(Path(name));
        EXPECT_EQ(JobSchema::ReadVersion(*db, name), JobSchema::CurrentVersion);
        for (size_t i = 0; i < before.size(); ++i) {
            const auto& [table, fields] = before[i];
            EXPECT_EQ(RowsOf(*db, table, fields), expected[i]) << table.toStdString();
        }
        db->Close();
    }
    CurrentFile.clear();
}
