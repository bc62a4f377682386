// Text-pattern strings: the pattern text of a shape that shows a text in a
// Windows font. A fixed part of 62 bytes (the name and text lengths as
// longs stored high word first, nine reals, the weight, three flags, the
// character set and two reserved integers), then the font name and the
// text. The reals follow the instance's real format.
#include "control/store/cModSxd2.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"

namespace {

constexpr size_t PatternFixed = 62;

std::string_view PatternField(const std::string& s, size_t at, size_t n) { return std::string_view(s).substr(at, n); }

} // namespace

int16_t cModSxd2::ReadTextPatternString(const std::string& pattern, TextPattern_t& record)
{
    record = TextPattern_t();
    if (pattern.size() < PatternFixed)
        return 0;
    const int32_t n = LibMath::Bin4HiFirstToLong(PatternField(pattern, 0, 4));
    const int32_t t = LibMath::Bin4HiFirstToLong(PatternField(pattern, 4, 4));
    // The lengths come with the string: a negative one, or one that runs
    // past its end, makes the string unreadable rather than cut.
    if (n < 0 || t < 0 || static_cast<uint64_t>(n) + static_cast<uint64_t>(t) > pattern.size() - PatternFixed)
        return 0;
    const LibMath::Settings& s = parts_.Conversion();
    record.NameLength = n;
    record.TextLength = t;
    for (size_t i = 0; i < record.Reals.size(); ++i)
        record.Reals[i] = LibMath::Bin4ToSingle(s, PatternField(pattern, 8 + 4 * i, 4));
    record.Weight = LibMath::Bin4HiFirstToLong(PatternField(pattern, 44, 4));
    const auto flag = [&](size_t at) {
        return LibMath::Bin2ToInt(PatternField(pattern, at, 2)) != 0 ? int16_t(-1) : int16_t(0);
    };
    record.Italic = flag(48);
    record.Underline = flag(50);
    record.StrikeOut = flag(52);
    record.CharSet = LibMath::Bin4HiFirstToLong(PatternField(pattern, 54, 4));
    record.Reserved1 = LibMath::Bin2ToInt(PatternField(pattern, 58, 2));
    record.Reserved2 = LibMath::Bin2ToInt(PatternField(pattern, 60, 2));
    record.FontName = pattern.substr(PatternFixed, static_cast<size_t>(n));
    record.Text = pattern.substr(PatternFixed + static_cast<size_t>(n), static_cast<size_t>(t));
    return -1;
}

int32_t cModSxd2::MakeTextPatternString(std::string& pattern, const TextPattern_t& record)
{
    const LibMath::Settings& s = parts_.Conversion();
    pattern = LibMath::LongToBin4HiFirst(static_cast<int32_t>(record.FontName.size()));
    pattern += LibMath::LongToBin4HiFirst(static_cast<int32_t>(record.Text.size()));
    for (float v : record.Reals)
        pattern += LibMath::SingleToBin4(s, v);
    pattern += LibMath::LongToBin4HiFirst(record.Weight);
    pattern += LibMath::IntToBin2(record.Italic);
    pattern += LibMath::IntToBin2(record.Underline);
    pattern += LibMath::IntToBin2(record.StrikeOut);
    pattern += LibMath::LongToBin4HiFirst(record.CharSet);
    pattern += LibMath::IntToBin2(record.Reserved1);
    pattern += LibMath::IntToBin2(record.Reserved2);
    pattern += record.FontName;
    pattern += record.Text;
    return static_cast<int32_t>(pattern.size());
}

std::string cModSxd2::CreateTextPatternString(const std::string& sText, const std::string& sFontName,
                                              int32_t lCharSet, int32_t TxtWeight, int16_t fItalic,
                                              int16_t fUnderline, int16_t fStrikeOut)
{
    TextPattern_t r;
    r.FontName = sFontName;
    r.Text = sText;
    r.Weight = TxtWeight;
    r.Italic = fItalic;
    r.Underline = fUnderline;
    r.StrikeOut = fStrikeOut;
    r.CharSet = lCharSet;
    std::string pattern;
    MakeTextPatternString(pattern, r);
    return pattern;
}

int16_t cModSxd2::GetPatternStringTextData(const std::string& sStr, std::string& sText, std::string& sFontName,
                                           int32_t& lCharSet, int32_t& TxtWeight, int16_t& fItalic,
                                           int16_t& fUnderline, int16_t& fStrikeOut)
{
    TextPattern_t r;
    const int16_t read = ReadTextPatternString(sStr, r);
    sText = r.Text;
    sFontName = r.FontName;
    lCharSet = r.CharSet;
    TxtWeight = r.Weight;
    fItalic = r.Italic;
    fUnderline = r.Underline;
    fStrikeOut = r.StrikeOut;
    return read;
}

void cModSxd2::InfoTextStyle(int16_t /*style*/, float& width, float& height)
{
    cKeloProp& prop = NeedPart(parts_.KeloProp);
    width = prop.TextInitWidth();
    height = prop.TextInitHeight();
}
