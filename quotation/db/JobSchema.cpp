/*
 * Keeps the shape of a job database as one list of tables whose columns carry the version they
 * arrive at and, for some, the version that ends them. Two paths use that list: CreateCurrent
 * builds a new database directly at CurrentVersion, while UpgradeFile opens an existing one and
 * runs RunStep until it has caught up, one transaction per step. The version number is stored in
 * taytothta, written inside the step and read back before the next. Both paths take their starter
 * rows from InsertDefaultRows, so a new table starts alike in either.
 */
#include "quotation/db/JobSchema.h"
#include "platform/win32/Win32.h"

using namespace schema;
using dao::dbBoolean;
using dao::dbByte;
using dao::dbDate;
using dao::dbDouble;
using dao::dbInteger;
using dao::dbLong;
using dao::dbSingle;

namespace JobSchema {
namespace {

// The engine's SQL word INTEGER is a 32-bit whole number (dbLong); the
// 16-bit one appears only where the version number is kept.

Table Taytothta()
{
    // The last number of a column is the version it arrives at, and in Text the width stands
    // before it; a column without one belongs to the oldest shape. So Hmeromhnia_epimetrhshs, with
    // 3, is added by the step from 2 to 3, and FPA13, with 26, by the step from 25. A field added
    // here also needs a step in RunStep, or existing databases do not get it.
    return {"taytothta", 1, {
        Num("aa", dbLong), Num("ariumos_ekdoshs", dbInteger), Num("Hmeromhnia", dbDate),
        Num("synolotavloras", dbSingle), Text("ergodoths", 50),
        // Position 5: the job sheet writes "Hλεκτρολόγος:" here on every save.
        Text("Hlektrologos", 50),
        Text("ergo", 50), Text("uesh", 50), Text("nomos", 50), Text("kataskeyh", 50),
        Num("prokatabolh", dbSingle), Memo("Eisagvgh"), Memo("Epilogos"), Memo("oros3"), Memo("oros4"),
        Num("Pososto_ekptvshs", dbSingle), Num("Ajia_Eptvshs", dbSingle), Num("exei_ginei_epimetrhsh", dbBoolean),
        Num("Hmeromhnia_epimetrhshs", dbDate, 3),
        Num("hmeromhnia_proypologismoy", dbDate, 4), Num("pososto_ekptvshs_proyp", dbSingle, 4),
        Num("ajia_ekptvshs_proyp", dbSingle, 4), Num("synoloTavloras_proyp", dbSingle, 4),
        Num("ergolabiko_kerdos", dbSingle, 9), Num("Synolo_me_ergolabiko_kerdos", dbSingle, 9),
        Num("Synolo_me_ergolabiko_kerdos_proyp", dbSingle, 9),
        Num("Exei_kleidvsei", dbBoolean, 10),
        Text("KatoikosErgodoths", 50, 23), Text("OdosErgodoth", 50, 23), Text("AFMergodoth", 50, 23),
        Text("ArAdeias", 50, 23), Text("KostosDhloshsKaiRuzadun", 20, 23), Text("posostoProkatabolhs", 5, 23),
        Text("PosostoSolinoseos", 5, 23), Text("PosostoSirmatoshs", 5, 23), Text("PosostoDokimhs", 5, 23),
        Text("XronosPeratvshs", 11, 23), Text("AdeiaA", 20, 23), Text("LhjhA", 20, 23), Text("Eidikothta", 30, 23),
        Num("FPA13", dbSingle, 26), Num("FPA19", dbSingle, 26),
    }, {}};
}

// The works of the offer (counter key) and of the budget (the offer's key).
Table Works(const QString& name, int since, Column key)
{
    // Perigrafh is listed twice because its type changes: a text of 70 through version 5, a memo
    // from version 6. The end version is exclusive, so the two do not overlap. With since = 4 the
    // budget's table has the same 12 columns in the same order as ergasies at version 3, and the
    // copy in RunStep's case 3 depends on that.
    return {name, since, {
        key, Num("AA_kathgorias", dbLong, since), Num("AA_ypokathgorias", dbLong, since),
        Text("Perigrafh", 70, since, 6), Memo("Perigrafh", 6),
        Text("Monada", 5, since), Num("Posothta", dbSingle, since), Num("Timh", dbSingle, since),
        Num("Pososto_Ekptvshs", dbSingle, since), Num("Ajia_Ekptvshs", dbSingle, since),
        Num("Synolo", dbSingle, since), Num("Geniko_Synolo", dbSingle, since),
        Num("Einai_Epilegmenh", dbBoolean, since),
        Num("Na_emfanizetai", dbBoolean, 11), Num("NaEnhmervneiToLogistirio", dbBoolean, 13),
        Num("Uesh_listas", dbLong, 24),
    }, {}};
}

Table Breakdown(const QString& name)
{
    // AA is a counter that the engine fills, while aa_ergasias is a plain number that the writing
    // code must supply. No index is declared, so several rows may carry the same aa_ergasias.
    return {name, 10, {
        Counter("AA", 10), Num("aa_ergasias", dbLong, 10), Memo("Perigrafh", 10), Memo("Metrhsh", 10),
        Num("Synolo", dbSingle, 10),
    }, {}};
}

Table StoixeiaXrhsth()
{
    Table t{"stoixeia_xrhsth", 1, {}, {}};
    // These eight fields of the oldest shape share one width, 50, and come first because the order
    // of the list is the order of the fields.
    for (const char* f : {"epvnymo", "Onoma", "Dieyuhnsh", "Polh", "TK", "AFM", "Thlefvno", "Epaggelma"})
        t.columns.push_back(Text(f, 50));
    // Ariumos is 10 wide in version 15 alone and 20 wide from version 16, so it has two entries
    // with ranges that meet at 16. Step 15 makes the change in an existing database.
    t.columns.insert(t.columns.end(), {
        Text("Eidikothta", 25, 15), Text("Kathgoria", 25, 15), Text("Ariumos", 10, 15, 16),
        Text("Xr_ekdoshs", 10, 15), Text("Xr_lhjh", 10, 15), Text("KW", 25, 15),
        Text("Ariumos", 20, 16),
        Text("EidikothtaB", 25, 18), Text("KathgoriaB", 25, 18), Text("AriumosB", 10, 18),
        Text("Xr_ekdoshsB", 10, 18), Text("xr_lhjhB", 10, 18), Text("KWb", 25, 18),
        Text("EidikothtaG", 25, 18), Text("KathgoriaG", 25, 18), Text("AriumosG", 10, 18),
        Text("Xr_ekdoshsG", 10, 18), Text("xr_lhjhG", 10, 18), Text("KWg", 25, 18),
        Text("Patronymo", 50, 21), Text("Mhtronymo", 50, 21), Text("Odos", 50, 21), Text("AriumosOdoy", 7, 21),
        Text("Fax", 30, 21), Text("HmeromhniaGennhshs", 20, 21), Text("ToposGennhshs", 50, 21),
        Text("ArTaytothtas", 10, 21),
    });
    return t;
}

Table ParametroiEktyposhs()
{
    Table t{"Parametroi_ektyposhs", 17, {}, {}};
    // The order of the calls below is the order of the fields, which is why the types alternate
    // instead of being gathered. Every field gets version 17, the version at which the table
    // itself arrives.
    auto add = [&t](std::initializer_list<const char*> names, dao::DataType type) {
        for (const char* n : names)
            t.columns.push_back(Num(n, type, 17));
    };
    add({"Epim_AA", "Epim_ergasia", "Epim_monada", "epim_temaxia", "epim_timh", "epim_ekpt", "epim_ajia",
         "epim_synolo", "pro_aa", "pro_perigrafh", "pro_monada", "pro_timh", "pro_ekptvsh",
         "Pe_aristero", "Pe_Panv", "Pe_dejio", "Pe_katv"}, dbLong);
    add({"Pa_eso", "pa_aristera", "Pa_dejia"}, dbSingle);
    add({"sepim_AA", "Sepim_ergas", "sepim_mon", "Sepim_tem", "Sepim_timh", "Sepim_ekptvsh", "Sepim_Ajia",
         "Sepim_synolo", "Spros_AA", "Spros_ergas", "Spros_mon", "Spros_timh", "spros_ekptvsh"}, dbByte);
    add({"Xvris_plaisia"}, dbLong);
    add({"Xvris_kathgories", "xvris_xrvma", "me_symfvnhtiko", "Se_Leyko_xarti", "Print_analysh", "No_border"}, dbByte);
    add({"Xrvma_kefalida", "Xrvma_titlos", "Xrvma_Ypokathgoria", "Xrvma_enalagh"}, dbLong);
    t.columns.push_back(Text("Gramatoseira", 50, 17));
    add({"Ycos_grammatoshras", "apostash_logo"}, dbLong);
    add({"pro_kathgoria", "pro_kat_epanalhch", "pro_ypokathgoria", "pro_ergasies", "Pro_na_typonete_memo",
         "epi_kathgoria", "epi_kat_epanalhch", "epi_ypokathgoria", "epi_ergasies", "epi_Na_typonete_memo",
         "epi_kostos_ergasivn", "epi_kostos_kathgorias", "epi_uesh_epilogoy_prin_analysh",
         "pro_perigrafh_sthlvn", "epi_perigrafh_sthlvn"}, dbByte);
    // The labels hold 15 characters, so the default texts in InsertDefaultRows must stay within
    // that; "Περιγραφή" takes 9.
    for (const char* n : {"ep_label_aa", "ep_label_ergasia", "ep_label_monada", "ep_label_tem", "ep_label_timh",
                          "ep_label_ekpt", "ep_label_ajia", "ep_label_synolo", "pro_label_aa",
                          "pro_label_perigrafh", "pro_label_monada", "pro_label_timh", "pro_label_ekpt"})
        t.columns.push_back(Text(n, 15, 17));
    return t;
}

Table YpeyuhnhDhlvsh()
{
    Table t{"Ypeyuhnh_dhlvsh", 15, {}, {}};
    // The defaults fit the fields that arrive with the table at version 15 and stay; an until of 0
    // means no end. The other calls pass their own range.
    auto txt = [&t](std::initializer_list<std::pair<const char*, int>> fields, int since = 15, int until = 0) {
        for (const auto& [n, w] : fields)
            t.columns.push_back(Text(n, w, since, until));
    };
    txt({{"Perioxh", 25}, {"Praktoreio", 25}, {"Hmeromhnia_ypobolhs", 10}, {"Ar_katanalvth", 25},
         {"Onoma_katanalvth", 50}, {"Onoma_idiokthth", 50}, {"Polh", 25}, {"Synoikia", 25}, {"Odos", 25},
         {"Orofos", 10}, {"Ar_diamerismatos", 10}, {"Kathgoria305", 25}, {"Egkatesthmenh_isxys", 10},
         {"OnomaEgkatastashs", 25}, {"Onoma_Katochs", 25}, {"Eidos_akinhtoy", 25},
         {"Hmeromhnia_ejoysiodothshs_katanalvth", 10}, {"Hmeromhnia_dhlvshs_egkatastath", 10},
         {"Hmeromhnia_aithsevs_Ylikoy", 10},
         {"FvtistikaAplaShmeia", 10}, {"TimhFvtistikaAplaShmeia", 10}, {"FvtistikaPollapla", 10},
         {"FvtistikaTimhPollapla", 10}, {"Megalyterhs500", 10}, {"PosothtaMegalyterhs500", 10},
         {"TimhMegalyterhs500", 10}, {"Megalyterhs500_2", 10}, {"PsosthtaMegalytehs500_2", 10},
         {"TimhMegalyterhs500_2", 10}, {"Reymatodotes200", 10}, {"ReymatodotesTimh200", 10},
         {"Reymatodotes100", 10}, {"ReymatodotesTimh100", 10}, {"Synolo", 11}});
    // Ten wide through version 24; the twenty-wide entry at the end of the list takes over at 25.
    // The two spellings differ only in case, which the engine treats as one field name, so their
    // ranges must not overlap.
    txt({{"Plhuos_diatomh", 10}}, 15, 25);
    txt({{"TyposPinaka", 25}, {"Typo1", 25}, {"Typos2", 25}, {"Typos3", 25}, {"Asfaleia", 10}});
    t.columns.push_back(Num("EidosProstasias", dbLong, 15));
    t.columns.push_back(Num("Geivsh", dbLong, 15));
    txt({{"Synolo_Syskeyvn", 10}, {"Synolo_Kinhthrvn", 10}});
    t.columns.push_back(Num("Eidos_ergasias", dbByte, 15));
    txt({{"Synolikh_isxys", 10}});
    txt({{"eidikothta", 25}, {"Kathgoria", 25}}, 18);
    // These two exist at width 10 in version 18 only; step 18 replaces them with the 25-wide pair
    // of version 19.
    txt({{"Ariumos", 10}, {"Xr_ekdoshs", 10}}, 18, 19);
    txt({{"Xr_lhjh", 25}, {"KW", 20}}, 18);
    txt({{"ariumos", 25}, {"xr_ekdoshs", 25}}, 19);
    txt({{"plhuos_diatomh", 20}}, 25);
    return t;
}

Table TextTable(const QString& name, int since, std::initializer_list<std::pair<const char*, int>> fields)
{
    // One version serves the table and all the fields passed in. A field that arrives later must
    // be pushed by the caller with its own number.
    Table t{name, since, {}, {}};
    for (const auto& [n, w] : fields)
        t.columns.push_back(Text(n, w, since));
    return t;
}

Table Devices(const QString& name, const char* first)
{
    Table t = TextTable(name, 15, {{"Kataskeyasths", 25}, {"typos", 25}, {"AriumosKataskeyasth", 25},
                                   {"Tash", 4}, {"Isxys", 10}});
    // The optional field goes to the front, before the five common ones. Zeygh passes nullptr and
    // has just those five.
    if (first)
        t.columns.insert(t.columns.begin(), Text(first, 25, 15));
    return t;
}

Table Application(const QString& name)
{
    // Numbers and dates stand between the texts, so the fields are pushed in several runs to keep
    // their order.
    Table t = TextTable(name, 15, {{"Perioxh", 10}, {"Praktoreio", 10}, {"Katanalvths", 50}, {"Idiokthths", 50},
                                   {"Aitoyntos", 50}, {"Dieyuhnsh", 50}});
    t.columns.push_back(Num("Hmeromhnia", dbDate, 15));
    for (const auto& [n, w] : std::initializer_list<std::pair<const char*, int>>{
             {"Thlefvno", 10}, {"Plhrofories", 50}, {"Dhmos", 25}, {"Synikoia", 25}, {"Thlefvno2", 10},
             {"DieyuhnshSeOdoys", 50}})
        t.columns.push_back(Text(n, w, 15));
    t.columns.push_back(Num("Katoikeitai", dbByte, 15));
    t.columns.push_back(Num("Diamonh", dbByte, 15));
    t.columns.push_back(Text("Apostash", 10, 15));
    t.columns.push_back(Num("YparxoynMetrhtes", dbBoolean, 15));
    t.columns.push_back(Num("ApaitoyntaiMetrhtes", dbBoolean, 15));
    for (const char* n : {"Monof", "Trifasikoi", "MetrhtesOikivn_mon", "MetrhtesOikivnTrif", "MetrhtesKatast_mon",
                          "MetrhtesKatastTrif", "MetrhtesKinhs_mon", "MetrhtesKinhsTrif", "MeEjyphrethsh_Mon",
                          "MeEjyphrethsh_trif", "XvrisEjyphrethsh_Mon", "XvrsEjyphrethsh_trif"})
        t.columns.push_back(Text(n, 10, 15));
    // Builds 24 field names from 8 uses and 3 units, from FvtismosHP, FvtismosKW and
    // FvtismosFaseis to SynoloFaseis. The joined text is the stored field name, so changing a part
    // here renames fields that existing databases already have.
    for (const char* use : {"Fvtismos", "Oikiakes", "Uermansh", "Kinhthres", "Anelkyst", "Cygeia", "Hlektr", "Synolo"})
        for (const char* unit : {"HP", "KW", "Faseis"})
            t.columns.push_back(Text(QString::fromLatin1(use) + QString::fromLatin1(unit), 10, 15));
    for (const char* n : {"Isxys", "Kinhthras", "MaxCurrent"})
        t.columns.push_back(Text(n, 10, 15));
    t.columns.push_back(Num("hmeromhniaDhlvshs", dbDate, 15));
    return t;
}

Table Machines(const QString& name)
{
    // InsertEmptyTextRows writes an empty text into every column of these tables, so they must
    // stay text only.
    return TextTable(name, 15, {{"Eidos", 30}, {"Plhuos", 5}, {"isxys", 8}, {"Faseis", 2}, {"Tash", 3},
                                {"Reyma", 8}, {"Ekkinhsh", 8}, {"Egkriuhke", 8}});
}

Table UeshEktypvshs()
{
    Table t{"Uesh_ektypvshs", 20, {}, {}};
    // The names are numbered from 0, so t1_ with 22 runs from t1_0 to t1_21. The four groups
    // together make 22 + 18 + 18 + 9 = 67 fields.
    for (auto [prefix, count] : std::initializer_list<std::pair<const char*, int>>{
             {"t1_", 22}, {"t2_", 18}, {"L2_", 18}, {"t3_", 9}})
        for (int i = 0; i < count; ++i)
            t.columns.push_back(Num(QString::fromLatin1(prefix) + QString::number(i), dbLong, 20));
    for (const char* n : {"melimetre", "leyko_xarti", "monogramiko", "dedit1_1", "dedit1_2", "dedit1_0"})
        t.columns.push_back(Num(n, dbByte, 20));
    t.columns.push_back(Text("isogeio", 50, 20));
    // Seven fields, 200 to 206; the loop in InsertDefaultRows that names them must cover the same
    // range.
    for (int i = 200; i <= 206; ++i)
        t.columns.push_back(Text(QStringLiteral("onoma_diamer_%1").arg(i), 50, 20));
    return t;
}

Table YpomnhmaDES()
{
    Table t = TextTable("YpomnhmaDES", 22, {{"Perioxh", 50}, {"Dieyhnsh", 50}, {"Ergolabos", 50},
                                            {"Hlektrologos", 50}, {"Synolo", 10}, {"monofasiko", 10},
                                            {"Trifasiko", 10}, {"EktosDiatajhs", 10}, {"Hmeromhnia", 10},
                                            {"ArParoxhs", 50}});
    // InsertDefaultRows recognises these 21 fields by their "Grammh" prefix and gives them a
    // different starting text from the others.
    for (int i = 1; i <= 21; ++i)
        t.columns.push_back(Text(QStringLiteral("Grammh%1").arg(i), 100, 22));
    return t;
}

std::vector<Table> MakeTables()
{
    // CreateCurrent creates the tables in this order. The number after a table's name is the
    // version it arrives at; a new table needs that number, an entry here and a step in RunStep
    // that creates it, otherwise new and upgraded databases would differ.
    return {
        Taytothta(),
        {"kathgories", 1, {
            Counter("aa"), Text("perigrafh", 100), Num("Pososto_ekptvshs", dbSingle), Num("AjiaEkptvshs", dbSingle),
            Num("Synolo", dbSingle), Num("Pososto_Ekptvhshs_proyp", dbSingle, 5),
            Num("AjiaEkptvshs_proyp", dbSingle, 5), Num("Synolo_proyp", dbSingle, 5)},
            // A price list holds each category once: a second one of the
            // same description is refused with the duplicate-key error.
            {{dao::IndexDef{QStringLiteral("perigrafh"), {QStringLiteral("perigrafh")}, false, true}, 1}}},
        {"ypokathgoria", 1, {
            Counter("aa"), Num("AA_kathgorias", dbLong), Text("perigrafh", 100), Num("posost_ekptvshs", dbSingle),
            Num("Poso_ekptvshs", dbSingle), Num("Ajia_ypokathgorias", dbSingle), Text("Memo", 255)}, {}},
        {"memoYpokathgorias", 1, {
            Num("aa_ypokathgorias", dbLong), Memo("memo"), Memo("memo_proyp", 11)}, {}},
        Works("ergasies", 1, Counter("aa")),
        StoixeiaXrhsth(),
        Works("ergasies_proyp", 4, Num("aa", dbLong, 4)),
        {"Ylika", 7, {
            Num("aa", dbDouble, 7), Num("aa_kathgorias", dbLong, 7), Num("aa_ypokathgorias", dbLong, 7),
            Memo("Perigrafh", 7), Memo("Shmeivseis", 7), Num("Hmeromhnia", dbDate, 7),
            Num("posothta", dbSingle, 7), Num("Ajia", dbSingle, 7), Num("Synolo", dbSingle, 7),
            Num("aa_ergasias", dbLong, 7), Num("AjiaAgoras", dbSingle, 14)}, {}},
        Breakdown("katametrhsh"),
        Breakdown("katametrhsh_proyp"),
        {"Monades", 12, {Num("aa", dbLong, 12), Text("Perigrafh", 5, 12)}, {}},
        YpeyuhnhDhlvsh(),
        Devices("Syskeyes", "Eidos"),
        Devices("Kinhthres", "eidos"),
        Devices("Zeygh", nullptr),
        Application("TyposA"),
        Application("TyposB"),
        Machines("Kinhthres_TypoyB"),
        Machines("Kolhseis_TypoyB"),
        Machines("Loipa_TypoyB"),
        ParametroiEktyposhs(),
        UeshEktypvshs(),
        TextTable("AithshOTE", 21, {{"Perioxh", 25}, {"ThlefonoOTE", 30}, {"OnomaIdioktith", 50},
                                    {"DieyuhnshIdioktith", 50}, {"ThlefonoIdioktith", 30}, {"EidosOikodomhs", 30},
                                    {"FashErgasivn", 30}, {"DieyuhnshOikodomhs", 30}, {"Katasthma", 25},
                                    {"OnomaHlektrologoy", 50}, {"dieyuhnshHlektrologoy", 50},
                                    {"ThlefonoHlektrologoy", 30}, {"kinhto", 30}, {"AriumosAdeias", 20},
                                    {"LhjhAdeias", 30}, {"Eidikothta", 30}, {"Kathgoria", 15},
                                    {"HmeromhniaYpobolhs", 30}}),
        [] {
            // Built in a lambda because TextTable takes only texts of a fixed width and this table
            // has a memo before its last field.
            Table t = TextTable("Dhlvshnomoy105", 21, {
                {"Pros", 50}, {"Onoma", 50}, {"Epvnymo", 50}, {"Patronymo", 50}, {"Mhtronymo", 50},
                {"HmeromhniaGennhshs", 10}, {"ToposGennhshs", 30}, {"ArTaytothta", 20}, {"Odos", 30},
                {"AriumosOdoy", 10}, {"Polh", 50}, {"Thlefvno", 20}, {"Fax", 10}, {"tk", 10}, {"email", 50}});
            t.columns.push_back(Memo("dhlvnv", 21));
            t.columns.push_back(Text("hmeromhniaAithshs", 10, 21));
            return t;
        }(),
        YpomnhmaDES(),
    };
}

// The reference stays valid for the whole run, since it points into the static list that Tables()
// keeps.
const Table& T(const char* name) { return Find(Tables(), QString::fromLatin1(name)); }

// Values travel as bound parameters, one for each question mark in order. Table and field names
// cannot be bound and are written into the SQL text, so they must come from the schema and not
// from user input.
void Exec(dao::Database& db, const QString& sql, const std::vector<rt::Variant>& params = {})
{
    db.Execute(sql, 0, params);
}

// Sets every listed field of the table's only row, by one UPDATE whose
// values are bound.
void SetRow(dao::Database& db, const QString& table, const std::vector<std::pair<QString, rt::Variant>>& values)
{
    // Two pairs a and b give "update t set a = ?, b = ?" with two parameters in the same order.
    // There is no WHERE clause, so every row would be changed if the table held more than one, and
    // with no row nothing is written. The list must not be empty, or the statement has no field to
    // set.
    QStringList sets;
    std::vector<rt::Variant> params;
    for (const auto& [f, v] : values) {
        sets << f + QStringLiteral(" = ?");
        params.push_back(v);
    }
    Exec(db, QStringLiteral("update %1 set %2").arg(table, sets.join(QStringLiteral(", "))), params);
}

void InsertEmptyTextRows(dao::Database& db, const Table& t, int rows)
{
    // Names every column in the list whatever its version. Step 14 calls this for tables it has
    // just created at version 15, so a column added to one of them with a later number would make
    // that step name a field that does not exist yet.
    QStringList names, marks;
    std::vector<rt::Variant> params;
    for (const Column& c : t.columns) {
        names << c.name;
        marks << QStringLiteral("?");
        params.emplace_back(QString());
    }
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(t.name, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    for (int i = 0; i < rows; ++i)
        Exec(db, sql, params);
}

// Runs in the same transaction as the changes of the step, so the number and the shape of the file
// change together or not at all.
void SetVersion(dao::Database& db, int version)
{
    Exec(db, QStringLiteral("update taytothta set ariumos_ekdoshs = ?"), {rt::Variant(version)});
}

// Adds the field that arrives at `version` to each table and gives it one
// value in every row the table already holds.
void AddFieldForAllRows(dao::Database& db, std::initializer_list<const char*> tables, int version,
                        const QString& field, const rt::Variant& v)
{
    // Adds every field of that version, but writes the value only into `field`. For Na_emfanizetai
    // at version 11 both works tables get the field, and the rows already stored get True.
    for (const char* name : tables) {
        AddFieldsArriving(db, T(name), version);
        Exec(db, QStringLiteral("update %1 set %2 = ?").arg(QLatin1String(name), field), {v});
    }
}

// The installer's fields of the solemn declaration, which start as empty
// texts (all but the fax).
void EmptySolemnDeclarationFields(dao::Database& db)
{
    // These fields arrive at version 21 and the row must already exist, so the callers add the
    // fields or insert the row first.
    std::vector<std::pair<QString, rt::Variant>> v;
    for (const char* f : {"Patronymo", "Mhtronymo", "Odos", "AriumosOdoy", "HmeromhniaGennhshs", "ToposGennhshs",
                          "ArTaytothtas"})
        v.emplace_back(QString::fromLatin1(f), rt::Variant(QString()));
    SetRow(db, QStringLiteral("stoixeia_xrhsth"), v);
}

// The description of the works becomes a long text and takes its place
// as the fourth field again.
void DescriptionToMemo(dao::Database& db, const Table& t)
{
    // The old field must be dropped before the memo can take its name, so the texts wait in a
    // temporary field meanwhile. That field may go only after the copy back, or the descriptions
    // are lost. ColumnAt and OrdinalAt are asked for version 6 because the list also holds the
    // older text field under the same name.
    dao::FieldDef test = ToFieldDef(Memo("test"));
    db.AddField(t.name, test);
    Exec(db, QStringLiteral("update %1 set test = perigrafh").arg(t.name));
    db.DropField(t.name, QStringLiteral("perigrafh"));
    db.AddField(t.name, ToFieldDef(ColumnAt(t, QStringLiteral("perigrafh"), 6)));
    Exec(db, QStringLiteral("update %1 set perigrafh = test").arg(t.name));
    db.SetFieldOrdinal(t.name, QStringLiteral("Perigrafh"), OrdinalAt(t, QStringLiteral("Perigrafh"), 6));
    db.DropField(t.name, QStringLiteral("test"));
}

// Creates the table in the shape of the step's version rather than the current one, since the
// later steps expect to add or widen the rest themselves. A table without starter rows, such as
// TyposA, stays empty.
void CreateWithRows(dao::Database& db, const char* name, int version)
{
    CreateAt(db, T(name), version);
    InsertDefaultRows(db, QString::fromLatin1(name));
}

} // namespace

// The list is built on the first call and not changed afterwards. The initialisation of a local
// static is thread-safe in C++.
const std::vector<Table>& Tables()
{
    static const std::vector<Table> tables = MakeTables();
    return tables;
}

// Adds rows without looking for existing ones, so it must run once for each table, right after the
// table is created. It is told no version: an old step and CreateCurrent get the same rows, and
// every field named here must exist when the table first arrives. A table that matches none of the
// names below gets nothing.
void InsertDefaultRows(dao::Database& db, const QString& table)
{
    const Table& t = Find(Tables(), table);
    // The number of blank rows for each table; Syskeyes, for example, starts with nine rows of
    // empty texts.
    static const std::vector<std::pair<QString, int>> emptyRows = {
        {"Syskeyes", 9}, {"Kinhthres", 9}, {"Zeygh", 2},
        {"Kinhthres_TypoyB", 10}, {"Kolhseis_TypoyB", 5}, {"Loipa_TypoyB", 4}};
    for (const auto& [name, rows] : emptyRows)
        if (name == t.name)
            InsertEmptyTextRows(db, t, rows);

    if (t.name == QLatin1String("Parametroi_ektyposhs")) {
        // The insert only brings the row into being, with epim_aa at 12; SetRow then fills the
        // other fields by an UPDATE, which needs a row to work on.
        Exec(db, QStringLiteral("insert into Parametroi_ektyposhs (epim_aa) values (?)"), {rt::Variant(12)});
        std::vector<std::pair<QString, rt::Variant>> v;
        // Pairs names with values by position: Epim_ergasia gets 90, Epim_monada 12. Both lists
        // must have the same length, since a missing value would be read past the end of the list
        // and a surplus one would be dropped without notice.
        auto nums = [&v](std::initializer_list<const char*> names, std::initializer_list<int> values) {
            auto it = values.begin();
            for (const char* n : names)
                v.emplace_back(QString::fromLatin1(n), rt::Variant(*it++));
        };
        nums({"Epim_ergasia", "Epim_monada", "epim_temaxia", "epim_timh", "epim_ekpt", "epim_ajia", "epim_synolo"},
             {90, 12, 15, 15, 15, 13, 18});
        nums({"pro_aa", "pro_perigrafh", "pro_monada", "pro_timh", "pro_ekptvsh"}, {12, 75, 12, 20, 18});
        nums({"Pe_aristero", "Pe_Panv", "Pe_dejio", "Pe_katv"}, {20, 25, 25, 25});
        v.emplace_back("Pa_eso", rt::Variant(5.0f));
        v.emplace_back("pa_aristera", rt::Variant(5.0f));
        v.emplace_back("Pa_dejia", rt::Variant(0.0f));
        nums({"sepim_AA", "Sepim_ergas", "sepim_mon", "Sepim_tem", "Sepim_timh", "Sepim_ekptvsh", "Sepim_Ajia",
              "Sepim_synolo", "Spros_AA", "Spros_ergas", "Spros_mon", "Spros_timh", "spros_ekptvsh", "Xvris_plaisia"},
             {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        nums({"Xvris_kathgories", "xvris_xrvma", "me_symfvnhtiko", "Se_Leyko_xarti", "Print_analysh", "No_border"},
             {0, 0, 0, 0, 0, 0});
        nums({"Xrvma_kefalida", "Xrvma_titlos", "Xrvma_Ypokathgoria", "Xrvma_enalagh"},
             {8257405, 255, 16744448, 12648384});
        v.emplace_back("Gramatoseira", rt::Variant("arial"));
        nums({"Ycos_grammatoshras", "apostash_logo"}, {11, 2});
        nums({"pro_kathgoria", "pro_kat_epanalhch", "pro_ypokathgoria", "pro_ergasies", "Pro_na_typonete_memo"},
             {1, 0, 1, 1, 1});
        nums({"epi_kathgoria", "epi_kat_epanalhch", "epi_ypokathgoria", "epi_ergasies", "epi_Na_typonete_memo",
              "epi_kostos_ergasivn", "epi_kostos_kathgorias", "epi_uesh_epilogoy_prin_analysh",
              "pro_perigrafh_sthlvn", "epi_perigrafh_sthlvn"},
             {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        // ep_label_aa is the Latin "AA"; pro_label_aa is two Greek capital alphas.
        const char* labels[][2] = {
            {"ep_label_aa", "AA"}, {"ep_label_ergasia", "Εργασία"}, {"ep_label_monada", "Μονάδα"},
            {"ep_label_tem", "Τεμάχια"}, {"ep_label_timh", "Τιμή"}, {"ep_label_ekpt", "Εκπτωση"},
            {"ep_label_ajia", "Αξία εκπτ"}, {"ep_label_synolo", "Σύνολο"},
            {"pro_label_aa", "ΑΑ"}, {"pro_label_perigrafh", "Περιγραφή"}, {"pro_label_monada", "Μονάδα"},
            {"pro_label_timh", "Τιμή"}, {"pro_label_ekpt", "Εκπτωση"}};
        // Field names are plain Latin letters, but the labels are Greek literals and must be read
        // as UTF-8 to come out right.
        for (const auto& l : labels)
            v.emplace_back(QString::fromLatin1(l[0]), rt::Variant(QString::fromUtf8(l[1])));
        SetRow(db, t.name, v);
    } else if (t.name == QLatin1String("Uesh_ektypvshs")) {
        Exec(db, QStringLiteral("insert into Uesh_ektypvshs (t1_1) values (?)"), {rt::Variant(0)});
        std::vector<std::pair<QString, rt::Variant>> v;
        // Every numeric field starts at 0, so none is left without a value; the calls below then
        // replace a few of them. The texts are added after that.
        for (const Column& c : t.columns)
            if (c.type != dao::dbText)
                v.emplace_back(c.name, rt::Variant(0));
        // Replaces a value already in the list instead of adding a second pair, which would name
        // the field twice in the UPDATE. The comparison is exact, letter case included, and an
        // unknown name is passed over silently.
        auto set = [&v](const char* name, const rt::Variant& value) {
            for (auto& p : v)
                if (p.first == QLatin1String(name))
                    p.second = value;
        };
        set("t1_18", 1600);   // hundredths of a millimetre
        set("t1_19", 15000);
        set("t1_20", 1100);
        set("t1_21", 8800);
        set("leyko_xarti", 1);
        set("monogramiko", 1);
        set("dedit1_1", 1);
        v.emplace_back("isogeio", rt::Variant(QStringLiteral("Ισόγειο")));
        // The field number starts at 200 and the flat number at 1: onoma_diamer_200 gets
        // "Διαμέρισμα 1" and onoma_diamer_206 gets "Διαμέρισμα 7".
        for (int i = 0; i < 7; ++i)
            v.emplace_back(QStringLiteral("onoma_diamer_%1").arg(200 + i),
                           rt::Variant(QStringLiteral("Διαμέρισμα %1").arg(i + 1)));
        SetRow(db, t.name, v);
    } else if (t.name == QLatin1String("AithshOTE")) {
        Exec(db, QStringLiteral("insert into AithshOTE (Perioxh) values (?)"), {rt::Variant(QString())});
    } else if (t.name == QLatin1String("Dhlvshnomoy105")) {
        Exec(db, QStringLiteral("insert into Dhlvshnomoy105 (Pros) values (?)"), {rt::Variant(QString())});
    } else if (t.name == QLatin1String("YpomnhmaDES")) {
        Exec(db, QStringLiteral("insert into YpomnhmaDES (Perioxh) values (?)"), {rt::Variant(QString())});
        std::vector<std::pair<QString, rt::Variant>> v;
        // Eight bars separate nine cells, so each line field starts with its full set of
        // separators and the other fields start as empty texts. Perioxh is set a second time here,
        // to the same empty text.
        for (const Column& c : t.columns)
            v.emplace_back(c.name, c.name.startsWith(QLatin1String("Grammh"))
                                       ? rt::Variant(QStringLiteral("||||||||"))   // nine empty cells
                                       : rt::Variant(QString()));
        SetRow(db, t.name, v);
    }
}

// Expects a database without these tables. It writes the version number directly instead of
// running the steps, so whatever a step puts into the single rows of taytothta and stoixeia_xrhsth
// has to be repeated here by hand.
void CreateCurrent(dao::Database& db)
{
    for (const Table& t : Tables()) {
        CreateAt(db, t, CurrentVersion);
        InsertDefaultRows(db, t.name);
    }
    // The rows hold what the upgrade gives an empty database of the oldest
    // version: the budget's totals copied from the offer's zeros, and the
    // installer's fields of the solemn declaration as empty texts.
    const rt::Variant zero(0.0f);
    // InsertDefaultRows adds nothing to taytothta, so its only row comes from here. It carries the
    // version that ReadVersion looks for and the two rates, 13 and 19, that step 25 gives an
    // upgraded file.
    Exec(db, QStringLiteral("insert into taytothta (aa, ariumos_ekdoshs, synolotavloras, Pososto_ekptvshs, "
                            "Ajia_Eptvshs, exei_ginei_epimetrhsh, pososto_ekptvshs_proyp, ajia_ekptvshs_proyp, "
                            "synoloTavloras_proyp, FPA13, FPA19) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {rt::Variant(1), rt::Variant(CurrentVersion), zero, zero, zero, rt::Variant(false), zero, zero, zero,
          rt::Variant(13.0f), rt::Variant(19.0f)});
    // The row has to be there before the next call, because an UPDATE on an empty table changes
    // nothing.
    Exec(db, QStringLiteral("insert into stoixeia_xrhsth (epvnymo) values (?)"), {rt::Variant(QString())});
    EmptySolemnDeclarationFields(db);
}

// The label appears only in the error texts, so that the user can tell which file is meant.
int ReadVersion(dao::Database& db, const QString& label)
{
    // A database of a later release is used as it is: no step, its rates read.
    return schema::ReadVersionField(db, QStringLiteral("ariumos_ekdoshs"), QStringLiteral("Η βάση «%1»").arg(label),
                                    CurrentVersion, true);
}

// Takes the database from version `from` to the next one and writes the new number last, except in
// case 25. It opens no transaction itself: the caller must hold one, or a failure halfway would
// leave changed tables under the old number. A new version needs a new case here as well as a
// higher CurrentVersion.
void RunStep(dao::Database& db, int from)
{
    const int to = from + 1;
    switch (from) {
    // Version 2 changes no table; only the number moves on.
    case 1:
        break;
    case 2:
        AddFieldsArriving(db, T("taytothta"), to);
        break;
    case 3:
        CreateAt(db, T("ergasies_proyp"), to);
        // The columns are matched by position, not by name, so the new table must be created at
        // version 4, where it equals ergasies. Its aa is a plain number instead of a counter, so
        // each budget row keeps the key of the offer row it came from.
        Exec(db, QStringLiteral("insert into ergasies_proyp  select * from ergasies order by aa"));
        AddFieldsArriving(db, T("taytothta"), to);
        // Must follow the adding of the three budget fields, which it fills with the offer's
        // discount and total.
        Exec(db, QStringLiteral("update taytothta set pososto_ekptvshs_proyp = pososto_ekptvshs, "
                                "ajia_ekptvshs_proyp = ajia_eptvshs, synoloTavloras_proyp = synolotavloras"));
        break;
    case 4:
        AddFieldsArriving(db, T("kathgories"), to);
        break;
    case 5:
        DescriptionToMemo(db, T("ergasies"));
        DescriptionToMemo(db, T("ergasies_proyp"));
        break;
    case 6:
        CreateAt(db, T("Ylika"), to);
        break;
    case 7: {
        // Older releases created the budget's discount value under a
        // misspelt name; it is the field after pososto_ekptvshs_proyp.
        const std::vector<dao::FieldDef> f = db.Fields(QStringLiteral("taytothta"));
        // Only the misspelt name directly after pososto_ekptvshs_proyp is renamed; a file that
        // already has the right name passes unchanged. The bound i + 1 < size keeps the look at
        // the next field inside the list, also when the list is empty.
        for (size_t i = 0; i + 1 < f.size(); ++i)
            if (f[i].Name.compare(QLatin1String("pososto_ekptvshs_proyp"), Qt::CaseInsensitive) == 0
                && f[i + 1].Name.toLower() == QLatin1String("ajia_eptvshs_proyp"))
                db.RenameField(QStringLiteral("taytothta"), f[i + 1].Name, QStringLiteral("ajia_ekptvshs_proyp"));
        break;
    }
    case 8:
        AddFieldsArriving(db, T("taytothta"), to);
        break;
    case 9:
        CreateAt(db, T("katametrhsh"), to);
        CreateAt(db, T("katametrhsh_proyp"), to);
        AddFieldsArriving(db, T("taytothta"), to);
        break;
    case 10:
        // Works already in the file get True in the new field, in the offer and in the budget
        // alike.
        AddFieldForAllRows(db, {"ergasies", "ergasies_proyp"}, to, QStringLiteral("Na_emfanizetai"), rt::Variant(true));
        AddFieldsArriving(db, T("memoYpokathgorias"), to);
        break;
    case 11:
        CreateAt(db, T("Monades"), to);
        break;
    case 12:
        AddFieldForAllRows(db, {"ergasies", "ergasies_proyp"}, to, QStringLiteral("NaEnhmervneiToLogistirio"),
                           rt::Variant(true));
        break;
    case 13:
        AddFieldForAllRows(db, {"Ylika"}, to, QStringLiteral("AjiaAgoras"), rt::Variant(0.0f));
        break;
    case 14:
        // Nine tables arrive together. Six get blank rows; Ypeyuhnh_dhlvsh, TyposA and TyposB have
        // no starter rows and begin empty.
        for (const char* n : {"Ypeyuhnh_dhlvsh", "Syskeyes", "Kinhthres", "Zeygh", "TyposA", "TyposB",
                              "Kinhthres_TypoyB", "Kolhseis_TypoyB", "Loipa_TypoyB"})
            CreateWithRows(db, n, to);
        AddFieldsArriving(db, T("stoixeia_xrhsth"), to);
        break;
    case 15:
        // Ariumos goes from 10 to 20 characters; the last argument is the name of the temporary
        // field used on the way.
        WidenFields(db, T("stoixeia_xrhsth"), to, {QStringLiteral("ariumos")}, {QStringLiteral("ariumos1")});
        break;
    case 16:
        CreateWithRows(db, "Parametroi_ektyposhs", to);
        break;
    case 17:
        AddFieldsArriving(db, T("stoixeia_xrhsth"), to);
        AddFieldsArriving(db, T("Ypeyuhnh_dhlvsh"), to);
        break;   // TrexeiPrvthFora is written once the step is committed
    case 18:
        // Two fields are widened from 10 to 25, each with its own temporary name in the same
        // position of the second list.
        WidenFields(db, T("Ypeyuhnh_dhlvsh"), to, {QStringLiteral("ariumos"), QStringLiteral("xr_ekdoshs")},
                    {QStringLiteral("arium_tmp"), QStringLiteral("xr_ekdoshs_tmp")});
        break;
    case 19:
        CreateWithRows(db, "Uesh_ektypvshs", to);
        break;
    case 20:
        CreateWithRows(db, "AithshOTE", to);
        CreateWithRows(db, "Dhlvshnomoy105", to);
        AddFieldsArriving(db, T("stoixeia_xrhsth"), to);
        // The fields to be emptied arrive at this same version, so the adding above has to come
        // first.
        EmptySolemnDeclarationFields(db);
        break;
    case 21:
        CreateWithRows(db, "YpomnhmaDES", to);
        break;
    case 22:
        AddFieldsArriving(db, T("taytothta"), to);
        break;
    case 23:
        // Works from before this version all start at 0 in the new field.
        AddFieldForAllRows(db, {"ergasies", "ergasies_proyp"}, to, QStringLiteral("Uesh_listas"), rt::Variant(0));
        break;
    case 24:
        WidenFields(db, T("Ypeyuhnh_dhlvsh"), to, {QStringLiteral("plhuos_diatomh")}, {QStringLiteral("plhuos2")},
                    {15});
        break;
    case 25:
        AddFieldsArriving(db, T("taytothta"), to);
        // This case writes its number itself and returns, so the shared SetVersion at the end is
        // not reached. The rates follow inside the same transaction, so a file at version 26 has
        // both the number and the rates.
        SetVersion(db, to);
        SetRow(db, QStringLiteral("taytothta"), {{"FPA13", rt::Variant(13.0f)}, {"FPA19", rt::Variant(19.0f)}});
        return;
    default:
        // Reached for a version without a step, such as 0. The throw comes before SetVersion, so
        // the stored number stays as it was.
        throw rt::Error(5, QStringLiteral("Δεν υπάρχει βήμα αναβάθμισης από την έκδοση %1").arg(from));
    }
    SetVersion(db, to);
}

// Brings the file up to CurrentVersion and hands back its two VAT rates. The two results are
// written only at the very end, so after a failure the caller's values are unchanged. Steps
// committed before a failure remain in the file.
void UpgradeFile(const QString& path, float* vatBorder, float* vatOther)
{
    // The file name alone, for the messages: "C:/app/job1.mdb" gives "job1.mdb". Only forward
    // slashes separate the parts.
    const QString label = path.section(QLatin1Char('/'), -1);
    dao::DatabasePtr db;
    try {
        db = dao::OpenDatabase(path);
    } catch (const dao::Error& e) {
        // A file cut short or otherwise damaged is told like a foreign one.
        if (e.Number() != dao::errCannotOpen && e.Number() != dao::errUnrecognizedFormat
            && e.Number() != dao::errCorrupt)
            throw;
        throw dao::Error(e.Number(), QStringLiteral("Η βάση «%1» δεν ανοίγει: δεν είναι βάση του προγράμματος, είναι "
                                                    "κατεστραμμένη ή δεν επιτρέπεται η πρόσβαση σε αυτήν. Δεν έγινε "
                                                    "καμία αλλαγή.")
                                         .arg(label));
    }
    // The version is read from the file again on every round, so a file at 24 runs steps 24 and 25
    // and leaves at 26. A step that did not raise the stored number would be repeated without end.
    // A file at a later version leaves the loop at once.
    for (;;) {
        const int version = ReadVersion(*db, label);
        if (version >= CurrentVersion)
            break;
        try {
            // Each step has its own transaction. If RunStep throws, tx is destroyed without Commit
            // and the step is undone, which is what the message below tells the user when it names
            // the version the file stayed at.
            dao::Transaction tx(*db);
            RunStep(*db, version);
            tx.Commit();
        } catch (const rt::Error& e) {
            throw dao::Error(e.Number(),
                             QStringLiteral("Η αναβάθμιση της βάσης «%1» από την έκδοση %2 στην %3 απέτυχε· η βάση "
                                            "έμεινε στην έκδοση %2. %4")
                                 .arg(label).arg(version).arg(version + 1).arg(rt::GreekDescription(e)));
        }
        // Written only after the commit because the transaction does not cover this setting: a
        // failed step 17 must not leave it behind.
        if (version == 17)
            win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"),
                               QStringLiteral("TrexeiPrvthFora"), QStringLiteral("0"));
    }
    rt::Variant border, other;
    {
        // The inner block releases the recordset before the database is closed. The two fields are
        // then read by position, so their order in the SELECT decides which rate goes to vatBorder
        // and which to vatOther.
        dao::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("select fpa13, fpa19 from taytothta"),
                                                 dao::dbOpenSnapshot);
        border = rs->Fields(0).Value();
        other = rs->Fields(1).Value();
    }
    db->Close();
    // A rate that is Null is not a number and ends here with error 94 instead of being returned.
    // The database is closed before the check, so the file is not kept open on this path either.
    if (!border.isNumber() || !other.isNumber())
        throw rt::Error(94, QStringLiteral("Η βάση «%1» δεν έχει συντελεστές ΦΠΑ (fpa13, fpa19).").arg(label));
    *vatBorder = border.toSingle();
    *vatOther = other.toSingle();
}

} // namespace JobSchema
