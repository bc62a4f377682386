#include "quotation/documents/TemplateMerge.h"
#include "platform/dao/Dao.h"
#include "platform/runtime/Runtime.h"
#include <QFile>
#include <cmath>
#include <optional>

namespace TemplateMerge {

namespace {

enum class Kind { Date, Month, Year, Vat, VatPlus, Stored, Fixed, Term3, Term4, Money, MoneyOrZero };
enum Modes { All = 0, Budget = 1, Measure = 2 };   // Budget: the offer's and the budget's side
enum Rate { Border, Other };

struct Step {
    const char* placeholder;
    Kind kind;
    const char* source = nullptr;          // a field of the row, or the fixed text
    Modes modes = All;
    Rate rate = Border;
};

// The steps in the order they run: a value that holds a later placeholder
// gets it filled by the later step.
const Step Steps[] = {
    {"@hmeromhnia@", Kind::Date},
    {"@mhnas@", Kind::Month},
    {"@etos@", Kind::Year},
    {"@ErgolabikoFpaProypologismoy13@", Kind::Vat, "ErgolabikoKostosProypologismoy", Budget, Border},
    {"@FpaProypologismoy13@", Kind::Vat, "SynoloProypologismoy", Budget, Border},
    {"@SynoloKostosSynFpaProypologismoy13@", Kind::VatPlus, "SynoloProypologismoy", Budget, Border},
    {"@ErgolabikoFpaProypologismoy@", Kind::Vat, "ErgolabikoKostosProypologismoy", Budget, Other},
    {"@FpaProypologismoy@", Kind::Vat, "SynoloProypologismoy", Budget, Other},
    {"@SynoloKostosSynFpaProypologismoy@", Kind::VatPlus, "SynoloProypologismoy", Budget, Other},
    {"@FpaEpimetrhshs13@", Kind::Vat, "synoloTavloras", Measure, Border},
    {"@ErgolabikoFpaEpimetrhshs13@", Kind::Vat, "ErgolabikoKostos", Measure, Border},
    {"@SynoloEpimetrhshSynFpa13@", Kind::VatPlus, "synoloTavloras", Measure, Border},
    {"@FpaEpimetrhshs@", Kind::Vat, "synoloTavloras", Measure, Other},
    {"@ErgolabikoFpaEpimetrhshs@", Kind::Vat, "ErgolabikoKostos", Measure, Other},
    {"@SynoloEpimetrhshSynFpa@", Kind::VatPlus, "synoloTavloras", Measure, Other},
    {"@ergodoths@", Kind::Stored, "ergodoths"},
    {"@h@", Kind::Fixed, "η"},
    {"@o@", Kind::Fixed, "ο"},
    {"@hn@", Kind::Fixed, "ην"},
    {"@on@", Kind::Fixed, "ον"},
    {"@KatoikosErgodoth@", Kind::Stored, "KatoikosErgodoths"},
    {"@OdosErgodoth@", Kind::Stored, "OdosErgodoth"},
    {"@AFMergodoth@", Kind::Stored, "AFMergodoth"},
    {"@perioxh@", Kind::Stored, "kataskeyh"},
    {"@ArAdeias@", Kind::Stored, "ArAdeias"},
    {"@adeiaA@", Kind::Stored, "AdeiaA"},
    {"@lhjhA@", Kind::Stored, "lhjhA"},
    {"@eidikothta@", Kind::Stored, "eidikothta"},
    {"@XronosPeratvshs@", Kind::Stored, "XronosPeratvshs"},
    {"@KostosDhloshs@", Kind::Stored, "KostosDhloshsKaiRuzadun"},
    {"@PosostoProkatabolhs@", Kind::Stored, "posostoProkatabolhs"},
    {"@Posostosolinoseon@", Kind::Stored, "PosostoSolinoseos"},
    {"@PosostoSirmatoshs@", Kind::Stored, "PosostoSirmatoshs"},
    {"@PosostoDokimhs@", Kind::Stored, "PosostoDokimhs"},
    {"@pinakes@", Kind::Term3},
    {"@diakoptes@", Kind::Term4},
    {"@ergo@", Kind::Stored, "ergo"},
    {"@uesh@", Kind::Stored, "uesh"},
    {"@nomos@", Kind::Stored, "nomos"},
    {"@kataskeyh@", Kind::Stored, "kataskeyh"},
    {"@synoloTavloras@", Kind::MoneyOrZero, "synoloTavloras"},
    {"@PosostoEkptvshs@", Kind::Money, "PosostoEkptvshs"},
    {"@Ajia_ekptvshs@", Kind::MoneyOrZero, "Ajia_ekptvshs"},
    {"@epvnymo@", Kind::Stored, "epvnymo"},
    {"@onoma@", Kind::Stored, "onoma"},
    {"@dieyuynsh@", Kind::Stored, "dieyuynsh"},
    {"@polh@", Kind::Stored, "polh"},
    {"@tk@", Kind::Stored, "tk"},
    {"@afm@", Kind::Stored, "afm"},
    {"@thlefvno@", Kind::Stored, "thlefvno"},
    {"@epaggelma@", Kind::Stored, "epaggelma"},
    {"@prokatabolh@", Kind::Stored, "prokatabolh"},
    {"@ErgolabikoKostos@", Kind::Money, "ErgolabikoKostos"},
    {"@ErgolabikoKostosProypologismoy@", Kind::Money, "ErgolabikoKostosProypologismoy"},
    {"@ErgolabikoKerdos@", Kind::Money, "ErgolabikoKerdos"},
    {"@PosostoEkptvshsProypologismoy@", Kind::Money, "PosostoEkptvshsProypologismoy"},
    {"@AjiaEkptvshsProypologismoy@", Kind::Money, "AjiaEkptvshsProypologismoy"},
    {"@SynoloProypologismoy@", Kind::Money, "SynoloProypologismoy"},
    {"@Prokatabolh@", Kind::Money, "prokatabolh"},
};

// A field of the job's row; none when there is no row or no such field.
std::optional<rt::Variant> FieldOf(const dao::Recordset* row, const QString& name)
{
    if (!row || row->IsEOF()) return std::nullopt;
    for (const QString& f : row->FieldNames())
        if (f.compare(name, Qt::CaseInsensitive) == 0) return (*row)[f];
    return std::nullopt;
}

bool IsBlank(const rt::Variant& v) { return v.isNull() || v.isEmpty(); }

// An amount as the single-precision number the merge computes with; none
// when the field holds no number.
std::optional<float> AmountOf(const std::optional<rt::Variant>& v)
{
    if (!v || IsBlank(*v)) return std::nullopt;
    if (v->type() == rt::Variant::Type::String && !rt::IsNumeric(v->rawString())) return std::nullopt;
    try {
        return v->toSingle();
    } catch (const rt::Error&) {
        return std::nullopt;               // too large for a Single: no amount, as for a text
    }
}

// The document's date: the field of the mode as text (the short date).
std::optional<QString> DateText(const Job& job)
{
    const char* field = job.mode == 0 ? "hmeromhnia" : job.mode == 1 ? "hmeromhnia_epimetrhshs"
                      : job.mode == 2 ? "hmeromhnia_proypologismoy" : nullptr;
    if (!field) return std::nullopt;
    const std::optional<rt::Variant> v = FieldOf(job.row, QString::fromLatin1(field));
    if (!v || IsBlank(*v)) return std::nullopt;
    const QString text = v->toText();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// The value of one step, or none when the placeholder stays.
std::optional<QString> ValueOf(const Step& s, const Job& job, const std::optional<QString>& date)
{
    const QString source = QString::fromUtf8(s.source ? s.source : "");
    switch (s.kind) {
    case Kind::Date: return date;
    case Kind::Month:
    case Kind::Year:
        // The month and the year come from the date's text; without a date
        // they are empty.
        if (!date || !rt::IsDate(*date)) return QString();
        return rt::Format(rt::CDate(*date), s.kind == Kind::Month ? QStringLiteral("mmmm") : QStringLiteral("yyyy"));
    case Kind::Vat:
    case Kind::VatPlus: {
        const std::optional<float> amount = AmountOf(FieldOf(job.row, source));
        if (!amount) return std::nullopt;
        const float rate = s.rate == Border ? job.vatBorder : job.vatOther;
        float v = *amount * rate / 100.0f;
        if (s.kind == Kind::VatPlus) v += *amount;
        // Past the largest Single the VAT is no amount, as a text is not.
        if (!std::isfinite(v)) return std::nullopt;
        return Money(v);
    }
    case Kind::Stored: {
        const std::optional<rt::Variant> v = FieldOf(job.row, source);
        if (!v || IsBlank(*v)) return std::nullopt;
        return v->toText();
    }
    case Kind::Fixed: return source;
    case Kind::Term3: return job.oros3;
    case Kind::Term4: return job.oros4;
    case Kind::MoneyOrZero:
    case Kind::Money: {
        const std::optional<rt::Variant> v = FieldOf(job.row, source);
        if (s.kind == Kind::MoneyOrZero && v && IsBlank(*v)) return QStringLiteral("0");
        const std::optional<float> amount = AmountOf(v);
        if (!amount) return std::nullopt;
        return Money(*amount);
    }
    }
    return std::nullopt;
}

// A value as the text of rich text: the characters that would be read as
// formatting escaped, every other character above ASCII as its Unicode
// number (whatever code page the text declares; in a group that skips one
// stand-in character after each, whatever the text says), a line break as
// one.
QString MergeRtfText(const QString& value)
{
    bool unicode = false;
    QString out;
    out.reserve(value.size() + 16);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n') ++i;
            out += QStringLiteral("\\line ");
        } else if (c.unicode() > 127) {
            out += QStringLiteral("\\u%1?").arg(int(int16_t(c.unicode())));
            unicode = true;
        } else {
            out += c;
        }
    }
    return unicode ? QStringLiteral("{\\uc1 ") + out + QLatin1Char('}') : out;
}

} // namespace

bool IsRichText(const QString& text)
{
    return text.startsWith(QLatin1String("{\\rtf"));
}

QString Money(double v)
{
    return rt::Format(v, QStringLiteral("###,###,###,##0.00"));
}

QString Money(float v)
{
    return rt::Format(v, QStringLiteral("###,###,###,##0.00"));
}

QString TemplateText(const QByteArray& bytes)
{
    QString text = rt::FromAnsi(bytes, 1253);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty()) return text;
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    QString out;
    out.reserve(text.size() + text.size() / 16 + 2);
    for (const QString& line : text.split(QLatin1Char('\n'))) out += line + QStringLiteral("\r\n");
    return out;
}

QString ReadTemplate(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw rt::Error(53, QStringLiteral("File not found: %1").arg(path));
    return TemplateText(f.readAll());
}

QString TermText(const rt::Variant& term)
{
    const QString text = term.toText();
    return rt::Trim(text).isEmpty() ? QString(70, QLatin1Char('-')) : text;
}

QString FillPlaceholders(const QString& text, const Job& job)
{
    QString out = text;
    const std::optional<QString> date = DateText(job);
    for (const Step& s : Steps) {
        if (s.modes == Budget && job.mode != 0 && job.mode != 2) continue;
        if (s.modes == Measure && job.mode != 1) continue;
        const QString placeholder = QString::fromLatin1(s.placeholder);
        if (!out.contains(placeholder)) continue;
        if (const std::optional<QString> value = ValueOf(s, job, date))
            out.replace(placeholder, job.rtf ? MergeRtfText(*value) : *value);
    }
    return out;
}

QStringList SplitAtMarks(const QString& text)
{
    return text.split(QLatin1Char('#'));
}

QString SpreadsheetFormula(const QString& expression)
{
    QString f = expression;
    f.remove(QLatin1Char('.'));
    f.replace(QLatin1Char(','), QLatin1Char('.'));
    f.replace(QLatin1Char(';'), QLatin1Char(','));
    return f;
}

} // namespace TemplateMerge
