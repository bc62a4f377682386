#include "editor/PanelRules.h"
#include "platform/runtime/Runtime.h"

namespace ruzadu::PanelRules {

namespace {

const ZoomPreset PanelRulesPresets[] = {
    {5, "25X25", 25, 26, 25},
    {10, "50\u03a750", 50, 51, 50},
    {20, "100\u03a7100", 100, 100, 100},
    {30, "280\u03a7100", 280, 100, 280},
};

// Keys 0 to 64; 2 and 3 carry a leading blank, which the use trims.
const char* const PanelRulesSymbolTags[65] = {
    "A", "B", " C", " D", "E", "!", "G", "O", "U", "F", "K", "L", "I", "N", "H", "J", "R",
    "S", "P", "M", "V", "Q", "Y", "Z", "[", "]", "\\", ":", "\u03ca", "c", "_", "^", "d", "e",
    "f", "g", "h", "i", "j", "k", "x", "z", "y", "{", "}", "|", "<", "-", "q", "~", "\u0394",
    "\u0395", "\u0397", "\u0399", "\u03a1", ".", "u", "o", "n", "m", "l", "r", "p", "b", "\u03c5"};

} // namespace

int PixelWidthKey(int ascii)
{
    if ((ascii >= '0' && ascii <= '9') || ascii == 8 || ascii == 44 || ascii == 128) return ascii;
    return 44;
}

QString PixelWidthText(const QString& text, int box, bool& valid)
{
    QString t = text;
    valid = !t.trimmed().isEmpty() && rt::IsNumeric(t);
    if (!valid) t = box == 0 ? QStringLiteral("0,05") : QStringLiteral("0,9");
    return rt::Format(rt::CDbl(t), QStringLiteral("#0.00"));
}

float SnapStepFromPref(double value) { return float(value / 25.0); }
float SnapStepFromGrid(double value) { return float(value / 10.0); }
float GridStep(int value) { return float(value / 10.0); }

std::span<const ZoomPreset> ZoomPresets() { return PanelRulesPresets; }

const ZoomPreset* FindZoomPreset(int index)
{
    for (const ZoomPreset& p : PanelRulesPresets)
        if (p.index == index) return &p;
    return nullptr;
}

int32_t AlignValue(int choice) { return choice >= 0 && choice <= 5 ? int32_t(1) << choice : 0; }

QString SymbolKeyTag(int i)
{
    return i >= 0 && i <= 64 ? QString::fromUtf8(PanelRulesSymbolTags[i]) : QString();
}

bool StampOfKeyFile(const QString& tag, QString& stamp)
{
    const qsizetype cut = tag.indexOf(u'_');
    if (cut <= 0 || cut > 8) return false;
    stamp = tag.left(cut).rightJustified(8, u'0');
    return true;
}

bool StampOfItemData(long data, QString& stamp)
{
    if (data < 0 || data > 99999999L) return false;
    stamp = ItemDataStamp(data);
    return true;
}

QString ItemDataStamp(long data) { return QStringLiteral("%1").arg(data, 8, 10, QLatin1Char('0')); }

bool SymbolNameRefused(const QString& name)
{
    // The list takes a symbol's name up to the first dot of its file name:
    // a name with a dot would be listed short and name no file any more.
    // A backslash separates folders in the names the settings file keeps,
    // so a side key takes no symbol file whose name holds one.
    return name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)) || name.contains(u'.');
}

} // namespace ruzadu::PanelRules
