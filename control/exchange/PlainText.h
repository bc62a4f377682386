// The control's text settings that a text item an importer writes must
// not take: while the guard lives, bold, italic, underline and strike-out
// are off and the character set is -1; all five come back when it ends,
// whatever the writer did.
#pragma once

#include "control/common/cKeloProp.h"

class PlainTextSettings {
public:
    explicit PlainTextSettings(cKeloProp& prop)
        : prop_(prop), bold_(prop.FontBold()), italic_(prop.FontItalic()), underline_(prop.FontUnderline()),
          strike_(prop.FontStrikethrough()), charset_(prop.FontCharset())
    {
        prop.FontBold(0);
        prop.FontItalic(0);
        prop.FontUnderline(0);
        prop.FontStrikethrough(0);
        prop.FontCharset(-1);
    }
    ~PlainTextSettings()
    {
        prop_.FontBold(bold_);
        prop_.FontItalic(italic_);
        prop_.FontUnderline(underline_);
        prop_.FontStrikethrough(strike_);
        prop_.FontCharset(charset_);
    }
    PlainTextSettings(const PlainTextSettings&) = delete;
    PlainTextSettings& operator=(const PlainTextSettings&) = delete;

private:
    cKeloProp& prop_;
    const KeloBool bold_, italic_, underline_, strike_;
    const int32_t charset_;
};
