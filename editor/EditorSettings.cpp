/*
 * Reads and writes the editor's settings in ini files: the program's own ruzadu.ini, and a job
 * file whose path the caller passes. A key carries its section, name and default, and a job key
 * also a buffer size that limits how much is read. The number readers fetch the text first and
 * parse it second, and turn to the key's default when parsing fails. The builders of numbered job
 * keys raise error 9 for a number outside their range.
 */
#include "editor/EditorSettings.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Variant.h"
#include "platform/win32/Win32.h"

#include <QByteArray>
#include <map>

namespace ruzadu::EditorSettings {

QString LayerName(int layer)
{
    // Written as the control has always been given them: "Σχεδιο Α" without
    // its accent and with the Greek capital alpha, "Σχέδιο Β" with the Greek
    // beta, the rest with the Latin letters c to h.
    switch (layer) {
    case 0: return QStringLiteral("aithsh");
    case 1: return QString::fromUtf8("Κεντρικό");
    case 200: return QString::fromUtf8("Σχεδιο \u0391");
    case 201: return QString::fromUtf8("Σχέδιο \u0392");
    default:
        // Layer 204 is two past 202 and so gets the letter e. A layer with no case here has an
        // empty name.
        if (layer >= 202 && layer <= 207) return QString::fromUtf8("Σχέδιο ") + QChar(u'c' + (layer - 202));
        return QString();
    }
}

const ProgramKey YcosSymboloy{"Sxediastiko", "YcosSymboloy", "10"};
const ProgramKey YcosGrammatoseiras{"Sxediastiko", "YcosGrammatoseiras", "5"};
const ProgramKey FontColor{"Sxediastiko", "Font_color", "0"};
const ProgramKey PaxosGrammhs{"Sxediastiko", "PaxosGrammhs", "1"};
const ProgramKey TeleiomaGrammhs{"Sxediastiko", "TeleiomaGrammhs", "0"};
const ProgramKey PaxosGrammhsPortas{"Sxediastiko", "PaxosGrammhsPortas", "2"};
const ProgramKey PaxosPixelOuonhs{"Sxediastiko", "PaxosPixelOuonhs", "0,05"};
const ProgramKey PaxosPixelEktypoth{"Sxediastiko", "PaxosPixelEktypoth", "1"};
const ProgramKey PaxosPixelEktypvthPreview{"Sxediastiko", "PaxosPixelEktypvthPreview", "0,10"};

std::span<const ProgramKey> ProgramKeys()
{
    // Static because the returned span points into this array and must stay valid after the call.
    static const ProgramKey keys[] = {YcosSymboloy,       YcosGrammatoseiras, FontColor,
                                      PaxosGrammhs,       TeleiomaGrammhs,    PaxosGrammhsPortas,
                                      PaxosPixelOuonhs,   PaxosPixelEktypoth, PaxosPixelEktypvthPreview};
    return keys;
}

QString ProgramFile()
{
    return win32::FindNoCase(win32::AppPath(), QStringLiteral("ruzadu.ini"));
}

QString ReadProgram(const QString& section, const QString& key, const QString& def)
{
    // A buffer of 255 characters: 254 and the terminator.
    const QString v = win32::GetPrivateProfileString(section, key, def, ProgramFile());
    // An entry that reads as empty gives the default, whereas ReadJob passes on whatever it read.
    // The default itself is not cut.
    return v.isEmpty() ? def : v.left(254);
}

QString ReadProgram(const ProgramKey& key)
{
    return ReadProgram(QString::fromUtf8(key.section), QString::fromUtf8(key.key), QString::fromUtf8(key.def));
}

void WriteProgram(const QString& section, const QString& key, const QString& value)
{
    win32::WritePrivateProfileString(section, key, value, ProgramFile());
}

// The text must also survive the trip to code page 1253 and back unchanged. A character that page
// lacks, such as a Cyrillic letter, comes back different and the text is refused.
bool ProgramFileHolds(const QString& text)
{
    // A value is one line of the file: a line break would end it early.
    return !text.contains(u'\r') && !text.contains(u'\n') && rt::FromAnsi(rt::ToAnsi(text, 1253), 1253) == text;
}

bool WholeNumber(const QString& text, long& value)
{
    const QString t = text.trimmed();
    qsizetype i = t.startsWith(u'-') || t.startsWith(u'+') ? 1 : 0;
    // Eleven characters leave room for a sign and ten digits. A text refused here or in the loop
    // leaves value untouched, but a failed conversion below sets it to 0.
    if (i >= t.size() || t.size() > 11) return false;
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < u'0' || t[j] > u'9') return false;
    bool ok = false;
    value = t.toLong(&ok);
    return ok;
}

long LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    // Stopping at nine digits keeps the result within a 32-bit long. "12ab" gives 12, while "ab"
    // and "-5" have no leading digit and give -1.
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t[n] >= u'0' && t[n] <= u'9') ++n;
    return n == 0 ? -1 : t.left(n).toLong();
}

int ReadProgramNumber(const ProgramKey& key)
{
    long v = 0;
    // The range is that of a signed 16-bit integer: "40000" parses but is still replaced by the
    // default.
    if (!WholeNumber(ReadProgram(key), v) || v < -32768 || v > 32767) WholeNumber(QString::fromUtf8(key.def), v);
    return int(v);
}

namespace {

// A decimal as the settings file holds it, with the regional comma.
bool SettingsDecimal(const QString& text, float& value)
{
    if (text.trimmed().isEmpty()) return false;
    try {
        // Text that cannot become a Single throws, and the catch turns that into false so that the
        // caller can try the default.
        value = rt::Variant(text.trimmed()).toSingle();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

float ReadProgramDecimal(const ProgramKey& key)
{
    float v = 0;
    if (!SettingsDecimal(ReadProgram(key), v)) SettingsDecimal(QString::fromUtf8(key.def), v);
    return v;
}

// The last figure of a job key is its buffer size including the terminator, so 4 lets three
// characters through and 2 only one.
const JobKey TrexonZoom{"Zoom", "TrexonZoom", "50", 4};
const JobKey EpipedoPenas{"TrexonEpipedoPenas", "EpipedoPenas", "0", 4};
const JobKey EpipedoBMP{"ArxeioEisagvghs", "EpipedoBMP", "0", 2};
const JobKey EpipedoPCX{"ArxeioEisagvghs", "EpipedoPCX", "0", 2};
const JobKey EpipedoPLT{"ArxeioEisagvghs", "EpipedoPLT", "0", 2};
const JobKey EpipedoSHP{"ArxeioEisagvghs", "EpipedoSHP", "0", 2};

namespace {

// The names of numbered keys live as long as the program: a JobKey holds
// plain pointers, as the fixed keys do.
const char* KeyName(const QString& name)
{
    // A map entry does not move when others are added, so pointers handed out earlier stay good as
    // long as entries are neither removed nor changed.
    static std::map<QString, QByteArray> names;
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name, name.toUtf8()).first;
    return it->second.constData();
}

const char* const LineKindDefaultNames[] = {"Τοίχος",   "Γραμμή 1", "Γραμμή 2", "Γραμμή 3", "Γραμμή 4",
                                            "Γραμμή 5", "Γραμμή 6", "Γραμμή 7", "Γραμμή 8"};
const char* const LineKindDefaultColours[] = {"0",     "255",     "49152",    "16711680", "65280",
                                              "49344", "8438015", "16777152", "16711422"};
const char* const LineKindDefaultIndices[] = {"0", "1", "2", "3", "4", "9", "6", "7", "11"};
const char* const LineKindDefaultWidths[] = {"6", "2", "2", "2", "1", "1", "1", "1", "9"};

void CheckLineKind(int n, int first)
{
    // The default tables have nine entries, hence first + 8 as the last number. The check must
    // come before the table is indexed.
    if (n < first || n > first + 8) throw rt::Error(9);
}

} // namespace

JobKey LineKindName(int n)
{
    CheckLineKind(n, 3);
    // Names are numbered 3 to 11, so name 4 takes entry 1 of the defaults. Colours, indices and
    // widths run from 0 to 8 and use n directly.
    return {"OnomasiaGrammvn", KeyName(QStringLiteral("Onomasia%1").arg(n)), LineKindDefaultNames[n - 3], 25};
}

JobKey LineKindColour(int n)
{
    CheckLineKind(n, 0);
    return {"XrvmaGrammhs", KeyName(QStringLiteral("Sxediash_%1").arg(n)), LineKindDefaultColours[n], 9};
}

JobKey LineKindColourIndex(int n)
{
    CheckLineKind(n, 0);
    return {"XrvmaGrammhs", KeyName(QStringLiteral("Sxediash_ind%1").arg(n)), LineKindDefaultIndices[n], 6};
}

JobKey LineKindWidth(int n)
{
    CheckLineKind(n, 0);
    return {"PaxosGrammhs", KeyName(QStringLiteral("Paxos_Sxediash_%1").arg(n)), LineKindDefaultWidths[n], 4};
}

JobKey LayerState(int layer)
{
    // Layer 0 lies outside the range and is let through separately; both ends of the range are
    // accepted.
    if (layer != 0 && (layer < FirstApartmentLayer || layer > SpareDrawingLayer)) throw rt::Error(9);
    return {"Diamerismata", KeyName(QStringLiteral("statusDiamerismata%1").arg(layer)), "0", 2};
}

QString ReadJob(const QString& iniFile, const JobKey& key)
{
    const QString v = win32::GetPrivateProfileString(QString::fromUtf8(key.section), QString::fromUtf8(key.key),
                                                     QString::fromUtf8(key.def), iniFile);
    // One place of the buffer belongs to the terminator. A colour's buffer of 9 leaves eight
    // characters, just enough for "16777152".
    return v.left(key.buffer - 1);
}

int ReadJobFirstDigit(const QString& iniFile, const JobKey& key)
{
    JobKey one = key;
    // A buffer of 2 leaves one character: "12" reads as 1, and "-5" leaves a lone sign, which is
    // refused, so the first character of the default is used.
    one.buffer = 2;
    long v = 0;
    if (!WholeNumber(ReadJob(iniFile, one), v)) WholeNumber(QString::fromUtf8(key.def).left(1), v);
    return int(v);
}

long ReadJobNumber(const QString& iniFile, const JobKey& key)
{
    long v = 0;
    // The text is cut to the buffer before it is parsed, so "1234" under a buffer of 4 reads as
    // 123.
    if (!WholeNumber(ReadJob(iniFile, key), v)) WholeNumber(QString::fromUtf8(key.def), v);
    return v;
}

bool WriteJob(const QString& iniFile, const JobKey& key, const QString& value)
{
    // The value is written at full length; the buffer size applies only when it is read back.
    return win32::WritePrivateProfileString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value,
                                            iniFile);
}

} // namespace ruzadu::EditorSettings
