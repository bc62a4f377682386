/*
 * Works out names, layer states and sizes for what a save writes, and takes symbol file names
 * apart and puts them together. The functions keep no state and touch no files. For a snapshot, a
 * suffix leads to both a file name and a set of layer states, while the selection's size passes
 * through rounding and then the frame limit.
 */
#include "editor/Snapshots.h"
#include "editor/EditorSettings.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace ruzadu::Snapshots {

namespace ES = EditorSettings;

std::vector<int> Suffixes(bool installation)
{
    if (installation) return {1};
    return {2, 3, 4, 5, 6, 7, 8, 9};
}

QString FileName(const QString& jobName, int suffix)
{
    return QStringLiteral("%1_%2.wmf").arg(jobName).arg(suffix);
}

LayerStates StatesFor(const LayerStates& user, bool installation, int suffix)
{
    if (installation) return user;
    LayerStates s = user;
    s[ES::MainLayer] = ES::LayerHidden;
    for (int layer = ES::FirstApartmentLayer; layer < ES::LayerCount; ++layer) s[size_t(layer)] = ES::LayerHidden;
    // Suffix 5 shows layer 200 + 5 - 3 = 202, the third apartment. A suffix outside 2 to 9 leaves
    // all of these layers hidden.
    if (suffix == 2)
        s[ES::MainLayer] = ES::LayerShown;
    else if (suffix >= 3 && suffix <= 9)
        s[size_t(ES::FirstApartmentLayer + suffix - 3)] = ES::LayerShown;
    return s;
}

LayerStates DrawingStates(const LayerStates& user)
{
    return StatesFor(user, false, 2);
}

int32_t MetafileSize(float difference)
{
    return 57 * int32_t(rt::RoundHalfEven(double(difference)));
}

std::pair<int32_t, int32_t> ShrinkToMetafileFrame(int32_t width, int32_t height)
{
    constexpr int32_t longest = 32766;
    const int32_t larger = std::max(width, height);
    if (larger <= longest) return {width, height};
    const auto shrink = [&](int32_t side) {
        // 40000 by 10000 becomes 32766 by 8192, as 8191.5 rounds to the even number. The product
        // is taken in double because 70000 * 32766 would overflow int32_t.
        return side == larger ? longest : int32_t(rt::RoundHalfEven(double(side) * longest / larger));
    };
    return {shrink(width), shrink(height)};
}

std::pair<int32_t, int32_t> MetafileFrame(float width, float height)
{
    return ShrinkToMetafileFrame(MetafileSize(width), MetafileSize(height));
}

// "00001234_door.blk" gives the name "door" and stamp 1234. Both outputs are set only when the
// result is Symbol.
SymbolFile ParseSymbolFile(const QString& fileName, QString& name, int32_t& stamp)
{
    // Positions as the folder's names were always read: ".blk" after the
    // tenth character, the name between the first "_" and the first ".".
    if (fileName.toLower().indexOf(QLatin1String(".blk")) < 10) return SymbolFile::NotASymbol;
    const qsizetype underscore = fileName.indexOf(u'_');
    const qsizetype dot = fileName.indexOf(u'.');
    if (underscore < 0 || dot <= underscore) return SymbolFile::BadStamp;
    const QString digits = fileName.left(underscore);
    long value = 0;
    // Nine digits at most keep the value within int32_t.
    if (digits.isEmpty() || digits.size() > 9 || !ES::WholeNumber(digits, value) || value < 0
        || digits.trimmed() != digits || digits.startsWith(u'+'))
        return SymbolFile::BadStamp;
    name = fileName.mid(underscore + 1, dot - underscore - 1);
    stamp = int32_t(value);
    return SymbolFile::Symbol;
}

QString SymbolFileName(int32_t stamp, const QString& name)
{
    // Padding restores the zeros lost when the stamp became a number: 1234 is written as 00001234.
    return QStringLiteral("%1_%2.blk").arg(stamp, 8, 10, QLatin1Char('0')).arg(name);
}

} // namespace ruzadu::Snapshots
