#include "quotation/db/DeliveredDatabases.h"
#include "quotation/db/ClientSchema.h"
#include "quotation/db/JobSchema.h"
#include "quotation/db/Passwords.h"
#include "platform/win32/SaveFile.h"
#include "platform/win32/Win32.h"
#include <QFile>
#include <QStringList>
#include <functional>
#include <future>
#include <map>
#include <system_error>

namespace {

// One line of the starter price list.
struct Work {
    QString category, subcategory, description, unit;
    float price = 0;
};

std::vector<Work> ReadStarterPriceList()
{
    // Compiled in from resources/timokatalogos.csv.
    const QString path = QStringLiteral(":/timokatalogos.csv");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw rt::Error(53, QStringLiteral("Λείπει ο αρχικός τιμοκατάλογος «%1».").arg(path));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    std::vector<Work> works;
    int lineNo = 0;
    for (const QString& raw : lines) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList p = line.split(QLatin1Char(';'));
        bool ok = p.size() == 5;
        Work w;
        if (ok) {
            w = {p[0].trimmed(), p[1].trimmed(), p[2].trimmed(), p[3].trimmed(), 0};
            w.price = p[4].trimmed().toFloat(&ok);   // a decimal point, whatever the locale
            ok = ok && !w.category.isEmpty() && !w.subcategory.isEmpty() && !w.description.isEmpty()
                 && w.unit.size() <= 5 && w.price >= 0;
        }
        if (!ok)
            throw rt::Error(13, QStringLiteral("Λάθος στη γραμμή %1 του αρχικού τιμοκαταλόγου «%2».")
                                    .arg(lineNo).arg(path));
        works.push_back(w);
    }
    return works;
}

rt::Variant LastKey(dao::Database& db, const QString& table)
{
    dao::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("select max(aa) from %1").arg(table), dao::dbOpenSnapshot);
    return rs->Fields(0).Value();
}

// The base price list: a job database marked "timokatalogos", with the
// starter works in both work tables under the same key.
void MakePriceList(dao::Database& db)
{
    const std::vector<Work> works = ReadStarterPriceList();
    JobSchema::CreateCurrent(db);
    db.Execute(QStringLiteral("update taytothta set ergodoths = ?"), 0, {rt::Variant("timokatalogos")});

    std::map<QString, rt::Variant> categories, subcategories;
    QStringList units;
    const rt::Variant zero(0.0f);
    for (const Work& w : works) {
        if (!categories.count(w.category)) {
            db.Execute(QStringLiteral("insert into kathgories (perigrafh, Pososto_ekptvshs, AjiaEkptvshs, Synolo, "
                                      "Pososto_Ekptvhshs_proyp, AjiaEkptvshs_proyp, Synolo_proyp) "
                                      "values (?, ?, ?, ?, ?, ?, ?)"),
                       0, {rt::Variant(w.category), zero, zero, zero, zero, zero, zero});
            categories[w.category] = LastKey(db, QStringLiteral("kathgories"));
        }
        const QString subKey = w.category + QLatin1Char('\n') + w.subcategory;
        if (!subcategories.count(subKey)) {
            db.Execute(QStringLiteral("insert into ypokathgoria (AA_kathgorias, perigrafh, posost_ekptvshs, "
                                      "Poso_ekptvshs, Ajia_ypokathgorias, Memo) values (?, ?, ?, ?, ?, ?)"),
                       0, {categories[w.category], rt::Variant(w.subcategory), zero, zero, zero, rt::Variant(" ")});
            subcategories[subKey] = LastKey(db, QStringLiteral("ypokathgoria"));
        }
        const QString columns = QStringLiteral(
            "AA_kathgorias, AA_ypokathgorias, Perigrafh, Monada, Posothta, Timh, Pososto_Ekptvshs, Ajia_Ekptvshs, "
            "Synolo, Geniko_Synolo, Einai_Epilegmenh, Na_emfanizetai, NaEnhmervneiToLogistirio, Uesh_listas");
        std::vector<rt::Variant> values = {categories[w.category], subcategories[subKey], rt::Variant(w.description),
                                           rt::Variant(w.unit), zero, rt::Variant(w.price), zero, zero, zero, zero,
                                           rt::Variant(false), rt::Variant(true), rt::Variant(true), rt::Variant(0)};
        db.Execute(QStringLiteral("insert into ergasies (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(columns), 0, values);
        values.insert(values.begin(), LastKey(db, QStringLiteral("ergasies")));
        db.Execute(QStringLiteral("insert into ergasies_proyp (aa, %1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(columns), 0, values);
        if (!units.contains(w.unit))
            units << w.unit;
    }
    for (int i = 0; i < units.size(); ++i)
        db.Execute(QStringLiteral("insert into Monades (aa, Perigrafh) values (?, ?)"), 0,
                   {rt::Variant(i + 1), rt::Variant(units[i])});
}

void MakeUsers(dao::Database& db, const QString& adminHash)
{
    auto field = [](const char* name, dao::DataType type, int size = 0) {
        dao::FieldDef f;
        f.Name = QString::fromLatin1(name);
        f.Type = type;
        f.Size = size;
        if (type == dao::dbBoolean)
            f.DefaultValue = rt::Variant(false);
        return f;
    };
    std::vector<dao::FieldDef> fields = {field("Aa", dao::dbLong), field("onoma", dao::dbText, 50),
                                         // Wide enough for a salted hash.
                                         field("kvdikos", dao::dbText, 255)};
    fields[0].Attributes = dao::dbAutoIncrField;
    const char* rights[] = {"NaBlepeiTimes", "NaBlepeiThBashToyPelath", "NaBlepeiThKentrikh", "NaEktypvnei",
                            "naBlepeiStoixeiaProsvpikoy", "NablepeiOikonomika", "NaBlepeiProsvpikaStoixeia",
                            "NaMporeiNaAllazeiKvdikoys"};
    QStringList names = {QStringLiteral("onoma"), QStringLiteral("kvdikos")};
    std::vector<rt::Variant> values = {rt::Variant("admin"), rt::Variant(adminHash)};
    for (const char* r : rights) {
        fields.push_back(field(r, dao::dbBoolean));
        names << QString::fromLatin1(r);
        values.emplace_back(true);
    }
    db.CreateTable(QStringLiteral("kvdikos"), fields);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    db.Execute(QStringLiteral("insert into kvdikos (%1) values (%2)")
                   .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               0, values);
}

// Builds the file through the save service, so that a failure never leaves
// a half-made database under the name the program opens.
void Build(const QString& folder, const QString& name, const std::function<void(dao::Database&)>& fill)
{
    const std::string target = QFile::encodeName(win32::PathJoin(folder, name)).toStdString();
    const int err = win32::SaveFile(target, [&](const std::string& temp) {
        // The database makes its file itself.
        const QString tmp = QFile::decodeName(QByteArray::fromStdString(temp));
        QFile::remove(tmp);
        try {
            // The save flushes the file before it takes its name.
            dao::DatabasePtr db = dao::CreateDatabase(tmp, true);
            {
                dao::Transaction tx(*db);
                fill(*db);
                tx.Commit();
            }
            db->Close();
        } catch (const rt::Error& e) {
            throw dao::Error(e.Number(), QStringLiteral("Δεν έγινε η δημιουργία της βάσης «%1»: %2").arg(name, rt::GreekDescription(e)));
        }
        return true;
    });
    if (err != 0) {
        throw dao::Error(dao::errCannotOpen, QStringLiteral("Δεν έγινε η δημιουργία της βάσης «%1» στο φάκελο «%2».")
                                                 .arg(name, folder));
    }
}

} // namespace

namespace DeliveredDatabases {

// Files are found without regard to letter case, as the program always
// did; a new one is written under its own name.
static bool DeliveredMissing(const QString& folder, const char* name)
{
    return !win32::FileExists(win32::FindNoCase(folder, QString::fromLatin1(name)));
}

Making Begin(const QString& folder)
{
    Making making;
    making.folder_ = folder;
    making.users_ = DeliveredMissing(folder, "mydata.mdb");
    // The administrator's password hash takes about as long as making the
    // other three databases: when the users database is to be made, the hash
    // is worked out on a thread of its own while they are made. Its strength
    // stays the same; a failure reaches the users database's making as
    // before. Where no thread can be started, it is worked out there.
    if (making.users_) {
        try {
            making.adminHash_ =
                std::async(std::launch::async, [] { return Passwords::Hash(Passwords::DeliveredAdminPassword()); });
        } catch (const std::system_error&) {
        }
    }
    const std::pair<const char*, std::function<void(dao::Database&)>> files[] = {
        {"tavlora.mdb", MakePriceList},
        {"pr_pelath.mdb", ClientSchema::CreateCurrent},
        {"bk_pelaths.mdb", ClientSchema::CreateCurrent},
    };
    for (const auto& [name, fill] : files)
        if (DeliveredMissing(folder, name))
            Build(folder, QString::fromLatin1(name), fill);
    return making;
}

void Making::Finish()
{
    if (!users_)
        return;
    users_ = false;
    Build(folder_, QStringLiteral("mydata.mdb"), [&](dao::Database& db) {
        MakeUsers(db, adminHash_.valid() ? adminHash_.get() : Passwords::Hash(Passwords::DeliveredAdminPassword()));
    });
}

void EnsureInFolder(const QString& folder)
{
    Begin(folder).Finish();
}

} // namespace DeliveredDatabases
