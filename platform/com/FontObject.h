// The standard font object of a control: the seven fields a host reads and
// writes (Name, Size, Bold, Italic, Strikethrough, Underline, Charset). Plain
// values only; whoever draws with it makes its own device font from them.
// The size is a Currency: four decimals, rounded half to even when set.
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <string>

namespace com {

class FontObject : public rt::Object {
public:
    std::string Name = "Arial";
    bool Bold = false;
    bool Italic = false;
    bool Strikethrough = false;
    bool Underline = false;
    int16_t Charset = 0;

    double Size() const { return static_cast<double>(sizeCy_) / 10000.0; }
    // Error 6 for a size beyond the Currency range.
    void Size(double points);

private:
    int64_t sizeCy_ = 80000; // 8 points, in ten-thousandths
};

} // namespace com
