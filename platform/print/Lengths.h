#pragma once
// Lengths as the layout calls pass them: a number of twips, or a text of a
// number and a unit ("2.5cm", "2,5cm", ".5cm", "1CM", "20 mm", "300twip";
// point or comma as the decimal separator, the unit in any letter case, one
// blank allowed before it). A text without a unit is twips. Anything else
// ("2.5in", "abc", "") is refused with error 380, so a caller's old value
// stays.
#include <QString>

namespace print {

constexpr double TwipsPerCm = 1440.0 / 2.54;
constexpr double TwipsPerMm = TwipsPerCm / 10.0;

// Twips of a length text; rt::Error(380) when it is not one.
double ParseLength(const QString& text);

// A length argument: twips as a number or a text with its unit.
class Length {
public:
    Length(double twips) : twips_(twips) {}                  // NOLINT: numbers are twips
    Length(int twips) : twips_(twips) {}                     // NOLINT
    Length(const QString& text) : twips_(ParseLength(text)) {}   // NOLINT
    Length(const char* utf8) : twips_(ParseLength(QString::fromUtf8(utf8))) {}   // NOLINT
    double Twips() const { return twips_; }
private:
    double twips_;
};

// Windows paper codes: the sheet in twips, portrait. 0 or an unknown code is
// refused with error 380.
struct PaperSheet { double width; double height; };
PaperSheet PaperOf(int code);

} // namespace print
