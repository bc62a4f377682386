// Table definitions: the engine's DDL, field order kept through rebuilds,
// transactions around schema changes.
#include "platform/dao/Dao.h"
#include "tests/platform/DaoErrorOf.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

using dao::DatabasePtr;
using dao::FieldDef;
using rt::Variant;

namespace {

// Builds tables in two ways, by DDL text given to Execute and by calls such as CreateTable,
// AddField and SetFieldOrdinal, and reads the design back through Fields, Indexes and TableNames.
// Each test starts from an empty job.mdb of its own. The small helpers make a field definition in
// one line and flatten designs and rows into string lists, so that one comparison checks content,
// count and order together. Expected refusals are compared by error number.
FieldDef field(const QString& name, dao::DataType type = dao::dbText, int size = 0)
{
    FieldDef f;
    f.Name = name;
    f.Type = type;
    f.Size = size;
    return f;
}

QStringList names(const std::vector<FieldDef>& fields)
{
    QStringList out;
    for (const auto& f : fields)
        out << f.Name;
    return out;
}

class DaoSchema : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DatabasePtr db;
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = dao::CreateDatabase(dir.filePath("job.mdb"));
    }
    // Turns each row into one text with its cells joined by a bar, and no rows into an empty list.
    // Numbers appear as toText writes them, with a decimal comma, so 1.5 reads "1,5".
    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot); !rs->IsEOF(); rs->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->FieldCount(); ++i)
                cells << (*rs)[i].toText();
            out << cells.join('|');
        }
        return out;
    }
};

// Creates the same seventeen fields once from type names and once from FieldDefs, then compares
// both designs with the table of cases and with each other.
TEST_F(DaoSchema, JetTypesInDdlGiveTheSameDesignAsTheSchemaCalls)
{
    struct Case { const char* ddl; dao::DataType type; int size; bool counter; };
    // INTEGER gives a four-byte dbLong, while dbInteger is the two-byte type that SHORT gives.
    // TEXT without a width gets 255.
    const Case cases[] = {
        {"COUNTER", dao::dbLong, 4, true},       {"TEXT(50)", dao::dbText, 50, false},
        {"TEXT", dao::dbText, 255, false},       {"VARCHAR(7)", dao::dbText, 7, false},
        {"MEMO", dao::dbMemo, 0, false},         {"LONG", dao::dbLong, 4, false},
        {"INTEGER", dao::dbLong, 4, false},      {"SHORT", dao::dbInteger, 2, false},
        {"BYTE", dao::dbByte, 1, false},         {"SINGLE", dao::dbSingle, 4, false},
        {"DOUBLE", dao::dbDouble, 8, false},     {"CURRENCY", dao::dbCurrency, 8, false},
        {"DATETIME", dao::dbDate, 8, false},     {"DATE", dao::dbDate, 8, false},
        {"YESNO", dao::dbBoolean, 1, false},     {"BIT", dao::dbBoolean, 1, false},
        {"LONGBINARY", dao::dbLongBinary, 0, false},
    };
    QStringList defs;
    std::vector<FieldDef> calls;
    int k = 0;
    for (const auto& c : cases) {
        // Fields are named by their position in cases, and the recordset checks at the end rely on
        // it: f1 is TEXT(50) and f9 is SINGLE. A case inserted before them shifts those names.
        const QString name = QString("f%1").arg(k++);
        defs << name + ' ' + c.ddl;
        FieldDef f;
        f.Name = name;
        f.Type = c.type;
        // Only text passes a width. The other types go in with 0, and the comparison below expects
        // CreateTable to report the same size as the DDL, such as 8 for a Double.
        f.Size = c.type == dao::dbText ? c.size : 0;
        f.Attributes = c.counter ? dao::dbAutoIncrField : 0;
        calls.push_back(f);
    }
    db->Execute("CREATE TABLE bySql (" + defs.join(", ") + ")");
    db->CreateTable("byCalls", calls);
    const auto a = db->Fields("BYSQL");
    const auto b = db->Fields("bycalls");
    // Both sizes are asserted before the loop, which uses one index for a, b and cases and would
    // otherwise read past the shorter one.
    ASSERT_EQ(a.size(), std::size(cases));
    ASSERT_EQ(b.size(), std::size(cases));
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(cases[i].ddl);
        EXPECT_EQ(a[i].Type, cases[i].type);
        EXPECT_EQ(a[i].Size, cases[i].size);
        EXPECT_EQ(bool(a[i].Attributes & dao::dbAutoIncrField), cases[i].counter);
        EXPECT_EQ(b[i].Type, a[i].Type);
        EXPECT_EQ(b[i].Size, a[i].Size);
        EXPECT_EQ(b[i].Attributes, a[i].Attributes);
    }
    // Recordset fields carry the same design.
    auto rs = db->OpenRecordset("bySql");
    EXPECT_EQ(rs->Fields("f1").Type(), dao::dbText);
    EXPECT_EQ(rs->Fields("f1").Size(), 50);
    EXPECT_EQ(rs->Fields("f9").Type(), dao::dbSingle);
}

TEST_F(DaoSchema, TableCreatedByNameAloneThenAlteredColumnByColumn)
{
    db->Execute("CREATE TABLE ergasies (aa COUNTER, perigrafh TEXT(70), timh SINGLE)");
    db->Execute("INSERT INTO ergasies (perigrafh, timh) VALUES ('a', 1.5), ('b', 2)");
    // SQLite needs at least one column in every table, so whatever the layer puts in its place
    // must show neither in Fields nor in a recordset's FieldCount.
    db->Execute("CREATE TABLE ergasies_proyp");
    EXPECT_TRUE(db->TableExists("ERGASIES_PROYP"));
    EXPECT_TRUE(db->Fields("ergasies_proyp").empty());
    EXPECT_EQ(db->OpenRecordset("ergasies_proyp")->FieldCount(), 0);
    // The three statements vary the syntax on purpose: ADD COLUMN, ADD alone, and a table name in
    // brackets.
    db->Execute("ALTER TABLE ergasies_proyp ADD COLUMN aa LONG");
    db->Execute("ALTER TABLE ergasies_proyp ADD perigrafh TEXT(70)");
    db->Execute("ALTER TABLE [ergasies_proyp] ADD COLUMN timh SINGLE");
    EXPECT_EQ(names(db->Fields("ergasies_proyp")), QStringList({"aa", "perigrafh", "timh"}));
    // SELECT * fills the fields by position, so the copy works only because the added columns
    // stand in the same order as in ergasies.
    db->Execute("insert into ergasies_proyp  select * from ergasies order by aa");
    EXPECT_EQ(db->RecordsAffected(), 2);
    EXPECT_EQ(rows("SELECT * FROM ergasies_proyp"), QStringList({"1|a|1,5", "2|b|2"}));
    db->Execute("ALTER TABLE ergasies ADD COLUMN Na_emfanizetai YESNO");
    db->Execute("UPDATE ergasies SET Na_emfanizetai = True");
    // Both rows existed before the column did; the UPDATE reaches them, and True is stored as -1.
    EXPECT_EQ(rows("SELECT Na_emfanizetai + 0 FROM ergasies"), QStringList({"-1", "-1"}));
    EXPECT_EQ(db->TableNames(), QStringList({"ergasies", "ergasies_proyp"}));
    // TIMH differs from the existing timh only in case, so it counts as a duplicate.
    EXPECT_EQ(errorOf([&] { db->Execute("ALTER TABLE ergasies ADD COLUMN TIMH DOUBLE"); }), 3380);
    EXPECT_EQ(errorOf([&] { db->Execute("ALTER TABLE nonexistent ADD COLUMN x LONG"); }), 3376);
    EXPECT_EQ(errorOf([&] { db->Execute("ALTER TABLE ergasies ADD COLUMN x WHATEVER"); }), 3292);
    EXPECT_EQ(errorOf([&] { db->Execute("DROP TABLE nonexistent"); }), 3376);
}

TEST_F(DaoSchema, FieldOrderThroughAddOrdinalRenameDropKeepsRowsIndexesAndCounter)
{
    db->Execute("CREATE TABLE stoixeia (aa COUNTER, Ariumos TEXT(10), onoma TEXT(20), poso SINGLE)");
    db->Execute("CREATE TABLE allos (x LONG)");
    db->Execute("CREATE UNIQUE INDEX ionoma ON stoixeia (onoma)");
    db->Execute("INSERT INTO stoixeia (Ariumos, onoma, poso) VALUES ('12', 'Α', 0.5), ('34', 'Β', 1)");
    // Leaves a gap at aa = 2. The next row gets 3, not the freed number, and the rebuilds below
    // must keep that count.
    db->Execute("DELETE FROM stoixeia WHERE onoma = 'Β'");
    db->Execute("INSERT INTO stoixeia (Ariumos, onoma, poso) VALUES ('56', 'Γ', 2)");   // aa = 3

    // Widening a text the way the upgrade does: through a temporary field, ending last.
    FieldDef tmp;
    tmp.Name = "ariumos1";
    tmp.Size = 20;
    db->AddField("stoixeia", tmp);
    db->Execute("UPDATE stoixeia SET ariumos1 = ariumos");
    // The old field has to go before the rename, because names are compared without regard to case
    // and ariumos would clash with Ariumos.
    db->DropField("stoixeia", "ARIUMOS");
    db->RenameField("stoixeia", "ariumos1", "ariumos");
    EXPECT_EQ(names(db->Fields("stoixeia")), QStringList({"aa", "onoma", "poso", "ariumos"}));
    EXPECT_EQ(db->Fields("stoixeia")[3].Size, 20);

    // Ordinals count from 0, so 1 puts the field right after aa.
    db->SetFieldOrdinal("stoixeia", "ariumos", 1);
    EXPECT_EQ(names(db->Fields("stoixeia")), QStringList({"aa", "ariumos", "onoma", "poso"}));
    db->RenameField("stoixeia", "onoma", "Onomateponymo");
    // Values must travel with their fields through the add, the drop, the move and the renames; a
    // rebuild that copied by old position would show '12' under another name.
    EXPECT_EQ(rows("SELECT * FROM stoixeia ORDER BY aa"), QStringList({"1|12|Α|0,5", "3|56|Γ|2"}));

    // The index follows the renamed field and still refuses duplicates, without regard to case.
    ASSERT_EQ(db->Indexes("stoixeia").size(), 1u);
    EXPECT_EQ(db->Indexes("stoixeia")[0].Name, "ionoma");
    EXPECT_EQ(db->Indexes("stoixeia")[0].Fields, QStringList({"Onomateponymo"}));
    // The small 'α' collides with the stored capital 'Α'. The refused row uses up no counter
    // value, which is why the next one gets 4.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO stoixeia (Onomateponymo) VALUES ('α')", dao::dbFailOnError); }), 3022);
    // A field that an index still uses cannot be dropped.
    EXPECT_EQ(errorOf([&] { db->DropField("stoixeia", "onomateponymo"); }), 3280);
    // The counter goes on from where it was; widths and Single rounding still hold.
    db->Execute("INSERT INTO stoixeia (Onomateponymo, poso) VALUES ('Δ', 0.1)");
    EXPECT_EQ(rows("SELECT aa FROM stoixeia WHERE Onomateponymo = 'δ'"), QStringList({"4"}));
    // The field holds 0.1 rounded to Single, about 0.100000001, which differs from the Double 0.1
    // in the statement. The comparison therefore gives 0; a 1 would mean that the rounding was
    // lost in a rebuild.
    EXPECT_EQ(rows("SELECT poso = 0.1 FROM stoixeia WHERE aa = 4"), QStringList({"0"}));
    // One character more than the width of 20 that the field received above.
    EXPECT_EQ(errorOf([&] { db->Execute("UPDATE stoixeia SET ariumos = ?", 0, {Variant(QString(21, 'x'))}); }), 3163);
    // The table keeps its place.
    EXPECT_EQ(db->TableNames(), QStringList({"stoixeia", "allos"}));

    EXPECT_EQ(errorOf([&] { db->AddField("stoixeia", field("ARIUMOS")); }), 3191);
    EXPECT_EQ(errorOf([&] { db->DropField("stoixeia", "none"); }), 3265);
    EXPECT_EQ(errorOf([&] { db->Fields("none"); }), 3265);
    EXPECT_EQ(errorOf([&] { db->CreateTable("ALLOS", {}); }), 3010);
    EXPECT_EQ(errorOf([&] { db->AlterFieldSize("stoixeia", "ariumos", 1); }), 3163);   // would cut "12"
    // Widening succeeds where the narrowing was refused, and the field keeps both its name and its
    // place at position 1.
    db->AlterFieldSize("stoixeia", "ariumos", 30);
    EXPECT_EQ(db->Fields("stoixeia")[1].Size, 30);
    EXPECT_EQ(names(db->Fields("stoixeia"))[1], "ariumos");
}

TEST_F(DaoSchema, FieldPropertiesAndIndexesRoundTrip)
{
    FieldDef req = field("kvdikos", dao::dbText, 10);
    req.Required = true;
    req.AllowZeroLength = false;
    FieldDef def = field("fpa", dao::dbSingle);
    def.DefaultValue = Variant(13);
    db->CreateTable("t", {req, def});
    const auto f = db->Fields("t");
    EXPECT_TRUE(f[0].Required);
    EXPECT_FALSE(f[0].AllowZeroLength);
    EXPECT_EQ(f[1].DefaultValue.toDouble(), 13.0);
    // kvdikos is left out and so Null, which Required refuses; the next statement gives an empty
    // text, which AllowZeroLength refuses under a number of its own.
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO t (fpa) VALUES (1)", dao::dbFailOnError); }), 3314);
    EXPECT_EQ(errorOf([&] { db->Execute("INSERT INTO t (kvdikos) VALUES ('')", dao::dbFailOnError); }), 3315);
    db->Execute("INSERT INTO t (kvdikos) VALUES ('a')");
    // Both earlier inserts failed, so this is the only row, and its 13 can come from nowhere but
    // the default.
    EXPECT_EQ(rows("SELECT fpa FROM t"), QStringList({"13"}));

    db->Execute("CREATE TABLE p (aa LONG, b TEXT(5), CONSTRAINT pk PRIMARY KEY (aa))");
    dao::IndexDef ix{"ib", {"B"}, false, false};
    db->CreateIndex("p", ix);
    const auto idx = db->Indexes("P");
    ASSERT_EQ(idx.size(), 2u);
    EXPECT_EQ(idx[0].Name, "pk");
    EXPECT_TRUE(idx[0].Primary);
    // The index was asked for on "B", but the field is reported as the table spells it.
    EXPECT_EQ(idx[1].Fields, QStringList({"b"}));
    EXPECT_FALSE(idx[1].Unique);
    // The table has its primary key from the CONSTRAINT clause, and a second one is refused.
    EXPECT_EQ(errorOf([&] { db->CreateIndex("p", dao::IndexDef{"pk2", {"b"}, true, true}); }), 3283);
}

TEST_F(DaoSchema, RollbackUndoesSchemaChangesAndRows)
{
    db->Execute("CREATE TABLE taytothta (aa LONG, ariumos_ekdoshs SHORT)");
    db->Execute("INSERT INTO taytothta VALUES (1, 2)");
    db->BeginTrans();
    EXPECT_TRUE(db->InTransaction());
    db->Execute("ALTER TABLE taytothta ADD COLUMN Hmeromhnia_epimetrhshs DATETIME");
    // Moves the new field to the front inside the transaction, so the rollback has to undo a
    // change of field order as well as an added column.
    db->SetFieldOrdinal("taytothta", "Hmeromhnia_epimetrhshs", 0);
    db->Execute("CREATE TABLE Ylika (aa DOUBLE)");
    db->Execute("UPDATE taytothta SET ariumos_ekdoshs = 3");
    db->Rollback();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(names(db->Fields("taytothta")), QStringList({"aa", "ariumos_ekdoshs"}));
    EXPECT_FALSE(db->TableExists("ylika"));
    // The original 2 is back in place of 3, so the rows were restored along with the design.
    EXPECT_EQ(rows("SELECT * FROM taytothta"), QStringList({"1|2"}));

    db->BeginTrans();
    db->Execute("CREATE TABLE Ylika (aa DOUBLE)");
    db->CommitTrans();
    // A second connection sees only what was committed, so this proves that the table is in the
    // file.
    EXPECT_TRUE(dao::OpenDatabase(db->Name())->TableExists("Ylika"));
    // CommitTrans above ended the transaction, and a commit with none open gives 3034.
    EXPECT_EQ(errorOf([&] { db->CommitTrans(); }), 3034);
}

TEST_F(DaoSchema, DamagedFileGivesAnErrorNotACrash)
{
    db->Execute("CREATE TABLE t (a TEXT(10))");
    db->Execute("INSERT INTO t VALUES ('x')");
    // Closed first, so the open connection has no part in the file while its bytes are
    // overwritten.
    db->Close();
    QFile f(dir.filePath("job.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The first 100 bytes are SQLite's file header. They are left whole, so the file still looks
    // like a database and the damage is met only behind them.
    f.seek(100);
    f.write(QByteArray(3000, '\xA5'));   // overwrite the schema page
    f.close();
    // Opening the file and opening the table are both inside the lambda, as the damage may be
    // noticed at either step. Either of the two numbers below is accepted.
    const int err = errorOf([&] {
        auto bad = dao::OpenDatabase(f.fileName());
        bad->OpenRecordset("t");
    });
    EXPECT_TRUE(err == 3049 || err == 3051) << err;
}

} // namespace
