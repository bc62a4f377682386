// Laying out one paragraph or table cell of an RTF document: the collected
// characters become one text item, wrapped to the column by measuring, and
// aligned; the pen moves below it. Text is measured with a font of ten
// times the size on the control's device context (the metric-compatible
// face of the named one), so widths are those of the face at that size.
#include "control/exchange/rtf/RtfImport.h"

#include "control/common/LibApi.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/prgNew1.h"
#include "platform/forms/Forms.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/CodePage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t RtfLayoutTextScale_p = 45, RtfLayoutWidthFactor_p = 115;
// The line gap between two lines of a paragraph, in drawing units.
constexpr float RtfLineGap = 0.1f;

std::string RtfRightTrimmed(std::string s)
{
    const size_t e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}

} // namespace

void RtfImport::EndParagraph()
{
    if (chars_.empty())
        return;
    if (collecting_) {
        // Inside a cell a paragraph end is kept as a line end of the cell.
        AddChar(13);
        return;
    }
    std::string text;
    CharRecord format = chars_.front();
    const std::vector<CharRecord> records = std::move(chars_);
    chars_.clear();
    for (const CharRecord& r : records) {
        if (r.code == 13) {
            const float x = penX_;
            if (!text.empty()) {
                PlaceText(text, format);
                if (borderTop_ || borderBottom_) {
                    lines_ = 1;
                    NextLine();
                }
            } else {
                lines_ = 1;
                NextLine();
            }
            text.clear();
            penX_ = x;
            continue;
        }
        text += static_cast<char>(r.code);
        // The paragraph takes the format of its last character that is not
        // a blank.
        if (r.code != ' ')
            format = r;
    }
    if (!text.empty())
        PlaceText(text, format);
}

void RtfImport::NextLine()
{
    if (!collecting_)
        penY_ -= (lineHeight_ + RtfLineGap) * lines_;
    if (penY_ < rowLow_)
        rowLow_ = penY_;
    penX_ = lineStartX_;
    if (cell_ > 0 && static_cast<size_t>(cell_) < bounds_.size())
        penX_ += bounds_[static_cast<size_t>(cell_)];
    lines_ = 1;
}

void RtfImport::ColumnEdges(float& left, float& right) const
{
    left = leftEdge_;
    right = rightEdge_;
    if (!rowOpen_)
        return;
    // A cell beyond the row's boundaries has the page's text edges.
    const size_t c = static_cast<size_t>(std::max(cell_, 0));
    if (c < bounds_.size())
        left = lineStartX_ + bounds_[c];
    if (c + 1 < bounds_.size())
        right = lineStartX_ + bounds_[c + 1];
}

void RtfImport::PlaceText(const std::string& text, const CharRecord& format)
{
    const std::string pad = borderLeft_ || borderRight_ ? " " : "";
    double textScale = GetKeloProperty(RtfLayoutTextScale_p).toDouble();
    if (!(textScale > 0))
        textScale = 1;
    const float scale = static_cast<float>(format.lineHeight / textScale / initHeight_);
    int16_t slot = 1;
    std::string face;
    int32_t charset = 0;
    FindFontSlot(format.font, slot, face, charset);
    const bool slotKnown = slot >= 0 && slot <= control_.Count();
    if (lang_ != 0 && slotKnown) {
        const int32_t controlSet = Get("FontCharset").toLong();
        if (controlSet != control_.sets[static_cast<size_t>(slot)]) {
            control_.sets[static_cast<size_t>(slot)] = controlSet;
            SetFonts(control_);
        }
    }
    const int32_t textCharset = slotKnown ? control_.sets[static_cast<size_t>(slot)] : -1;
    const double rounded = std::nearbyint(static_cast<double>(scale));
    const int32_t size = std::isfinite(rounded) && std::abs(rounded) < 1e6 ? static_cast<int32_t>(rounded) : 0;
    const auto measure = [&](const std::string& t) {
        MeasureText(t + pad, face, size, 0, format.bold != 0, false, false, false, textCharset);
    };
    measure(text);

    // The first line keeps the blanks of an indent of four or more, less
    // three; runs of blanks become one.
    std::string t = RtfRightTrimmed(text);
    const size_t lead = std::min(t.find_first_not_of(' '), t.size());
    const std::string indent = lead >= 4 ? std::string(lead - 3, ' ') : std::string();
    t.erase(0, lead);
    prgNew1::ReplaceAll(t, "  ", " ");
    std::vector<std::string> words;
    LibGen::SplitToArray(t, words, ' ');

    float left = 0, right = 0;
    ColumnEdges(left, right);
    std::string result;
    std::string line = indent;
    lines_ = 1;
    for (const std::string& word : words) {
        if (word.empty())
            continue;
        const std::string before = line;
        line += word;
        measure(line);
        if (static_cast<float>(penX_ + width_) > right) {
            lines_ += 1;
            result += RtfRightTrimmed(before) + '\r';
            line = word + ' ';
        } else {
            line += ' ';
        }
    }
    if (!line.empty())
        result += RtfRightTrimmed(line);

    float x = penX_;
    std::string placed = result;
    if (format.alignment == 8)
        x = right - width_;
    else if (format.alignment == 16)
        x = left + (right - left - width_) / 2;
    else if (rowOpen_)
        placed = pad + result;
    const std::vector<rt::Variant> args{rt::Variant(Text(placed)),
                                        rt::Variant(x),
                                        rt::Variant(penY_),
                                        rt::Variant(z_),
                                        props_,
                                        rt::Variant(scale),
                                        rt::Variant(slot),
                                        rt::Variant(0.0f),
                                        rt::Variant(int16_t{-1}),
                                        rt::Variant(int16_t{-1}),
                                        rt::Variant(int16_t{-1}),
                                        rt::Variant(layer_),
                                        rt::Variant(format.bold != 0),
                                        rt::Variant(false),
                                        rt::Variant(false),
                                        rt::Variant(false),
                                        rt::Variant(textCharset)};
    Call("Add_Text", com::MemberKind::Method, args);

    // The pen goes down by the line height in effect now, not the
    // paragraph's.
    penY_ -= (lineHeight_ + RtfLineGap) * lines_;
    lines_ = 0;
    if (penY_ < rowLow_)
        rowLow_ = penY_;
    penX_ += width_;
}

bool RtfImport::MeasureText(const std::string& text, const std::string& face, int32_t size, int32_t escapement,
                            bool bold, bool italic, bool underline, bool strike, int32_t charset)
{
    const int64_t height = 10 * static_cast<int64_t>(size);
    if (height > std::numeric_limits<int32_t>::max() || height < std::numeric_limits<int32_t>::min())
        return false;
    const double widthFactor = GetKeloProperty(RtfLayoutWidthFactor_p).toDouble();
    const double w = std::nearbyint(static_cast<double>(height) * widthFactor);
    const int32_t width = std::isfinite(w) && std::abs(w) < 1e9 ? static_cast<int32_t>(w) : 0;
    const int32_t hdc = Get("hDC").toLong();
    int32_t cx = 0, cy = 0;
    if (!GetTextExtent(hdc, text, face, static_cast<int32_t>(height), width, escapement, bold ? 800 : 400, italic,
                       underline, strike, charset == -1 ? 1 : charset, cx, cy))
        return false;
    width_ = TwipsToUnits(std::nearbyint(static_cast<double>(LibApi::TwipsPerPixelX()) * cx)) / 10;
    height_ = TwipsToUnits(std::nearbyint(static_cast<double>(LibApi::TwipsPerPixelY()) * cy)) / 10;
    return true;
}

bool RtfImport::GetTextExtent(int32_t hdc, const std::string& text, const std::string& face, int32_t height,
                              int32_t width, int32_t escapement, int32_t weight, bool italic, bool underline,
                              bool strike, int32_t charset, int32_t& cx, int32_t& cy)
{
    if (text.empty() || face.empty())
        return false;
    gdi::LogFont lf;
    lf.height = height;
    lf.width = width;
    lf.escapement = escapement;
    lf.orientation = 0;
    lf.weight = weight;
    lf.italic = italic ? 1 : 0;
    lf.underline = underline ? 1 : 0;
    lf.strikeOut = strike ? 1 : 0;
    lf.charSet = static_cast<uint8_t>(charset);
    // The metric-compatible face of the named one, in the font's code page;
    // a name longer than the field holds is cut.
    const rt::CodePage& page = rt::CodePage::Get(1253);
    const QString named = page.BytesToText(QByteArrayView(face.data(), static_cast<qsizetype>(face.size())));
    lf.faceName = page.TextToBytes(forms::MetricFace(named)).toStdString().substr(0, 31);
    const gdi::HGDIOBJ font = gdi::CreateFontIndirect(lf);
    if (font == 0)
        return false;
    const gdi::HGDIOBJ old = gdi::SelectObject(hdc, font);
    gdi::Size size{};
    const bool ok = old != 0 && gdi::GetTextExtentPoint32A(hdc, text, size);
    if (old != 0)
        gdi::SelectObject(hdc, old);
    gdi::DeleteObject(font);
    if (!ok)
        return false;
    cx = size.cx;
    cy = size.cy;
    return true;
}
