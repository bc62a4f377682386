// The control's reader of RTF documents: turns a small subset of RTF (font
// and colour tables, page size and margins, paragraphs left, centred or
// right, font and size changes, tabs, page breaks, simple tables with cell
// borders, hexadecimal character escapes) into text items and table lines.
// Everything it makes goes through the control's own public members, called
// late-bound by name on the member table oKelo, as an outside automation
// client would call them.
//
// The file is read as bytes of the control's code page and used as those
// bytes; braces scope nothing (a setting lasts until it is changed). The
// reading, the document state and the tables are RtfImport.cpp; the laying
// out of a paragraph into wrapped, aligned lines and the measuring of text
// are RtfLayout.cpp.
#pragma once

#include "control/common/cRTFImport.h"
#include "platform/com/Dispatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RtfImport : public cRTFImport {
public:
    RtfImport();
    ~RtfImport() override;

    // False for a missing member table or file, an empty file, a text that
    // is not RTF or holds no "\pard", and when a member call fails (the
    // state switched for the import is set back then too).
    bool ImportRTF(const std::string& sFile, float x, float y, float z, int16_t iLayer,
                   const rt::Variant& vItemProperties) override;

    // ---- Helpers over the prepared text (code-page bytes) -------------------------
    // The text begins with "{\rtf1\".
    static bool IsRTFText(std::string_view text);
    // The number after the first occurrence of keyword, from start (0-based)
    // on, whose tail up to the next "{", "\" or "}" is a plain number;
    // nothing when none is.
    static std::optional<int32_t> GetKeywordValue(std::string_view text, std::string_view keyword, size_t start = 0);
    // The text, trimmed of blanks, is the standard decimal form of its own
    // leading number: "24", "-360", "1.5"; not "024", "+1", "1x", "".
    static bool IsPlainNumber(std::string_view text);
    // Deletes every ignorable group "{\*...}" (nested groups counted).
    static void RemoveIgnorableGroups(std::string& text);
    // The same, group by group over the whole text: the road for a text
    // with a group that never closes.
    static void RemoveIgnorableGroupsEach(std::string& text);
    // "\'hh": the byte of the two hexadecimal digits (any other digit, or
    // one missing, reads as 0); one character: its code; else 0.
    static int RTFCharCode(std::string_view token);
    // The document's colours "\redR\greenG\blueB", from index 1.
    static std::vector<int32_t> ReadColorTable(std::string_view text);

    // One font of the document's table.
    struct RtfFont {
        int32_t number = 0; // the RTF font number
        std::string name; // code-page bytes
        int32_t charset = 0;
        int16_t slot = -1; // the control's font slot serving it
    };
    // The control's font slots as GetFonts gives them (index 0 unused).
    struct ControlFonts {
        std::vector<std::string> names{""}; // code-page bytes
        std::vector<int32_t> sets{0};
        int32_t Count() const { return static_cast<int32_t>(names.size()) - 1; }
    };
    // The document's font table, matched to the control's slots (fonts the
    // control lacks appended to it); found false without a table.
    static std::vector<RtfFont> MatchFontTable(std::string_view text, ControlFonts& control, bool& found);

    // Twips in drawing units at the control's print unit.
    float TwipsToUnits(double twips);
    // Width and height of the text in drawing units, measured with a font
    // of height 10 x size pixels on the control's device context; False
    // (and both left as they were) when it cannot be measured.
    bool MeasureText(const std::string& text, const std::string& face, int32_t size, int32_t escapement, bool bold,
                     bool italic, bool underline, bool strike, int32_t charset);
    // The text's extent in pixels in that font on the device context.
    static bool GetTextExtent(int32_t hdc, const std::string& text, const std::string& face, int32_t height,
                              int32_t width, int32_t escapement, int32_t weight, bool italic, bool underline,
                              bool strike, int32_t charset, int32_t& cx, int32_t& cy);
    float MeasuredWidth() const { return width_; }
    float MeasuredHeight() const { return height_; }

    // The largest number of fonts the document's table gives, and of the
    // control's font slots.
    static constexpr int32_t kMaxFonts = 247;

private:
    // One character of the current paragraph and its format.
    struct CharRecord {
        uint8_t code = 0;
        int16_t font = 0;
        int32_t size = 0; // pixels
        float lineHeight = 0; // drawing units
        int32_t alignment = 4; // 4 left, 8 right, 16 centred
        int16_t bold = 0;
    };

    // ---- Member calls on oKelo (a failure raises rt::Error) -----------------------
    rt::Variant Call(const char* name, com::MemberKind kind, std::vector<rt::Variant> args = {});
    rt::Variant Get(const char* name) { return Call(name, com::MemberKind::Get); }
    void Let(const char* name, const rt::Variant& v) { Call(name, com::MemberKind::Let, {v}); }
    rt::Variant GetKeloProperty(int32_t prop);
    void SetKeloProperty(int32_t prop, const rt::Variant& v);
    ControlFonts GetFonts();
    void SetFonts(const ControlFonts& fonts);
    QString Text(std::string_view bytes) const;
    std::string Bytes(const QString& text) const;

    // ---- Reading ------------------------------------------------------------------
    void ReadFontTable(std::string_view text);
    int32_t GetDefaultFont(std::string_view text) { return GetKeywordValue(text, "\\deff").value_or(0); }
    int32_t GetPaperHeight(std::string_view text) { return GetKeywordValue(text, "\\paperh").value_or(0); }
    int32_t GetPaperWidth(std::string_view text) { return GetKeywordValue(text, "\\paperw").value_or(0); }
    int32_t GetMarginLeft(std::string_view text) { return GetKeywordValue(text, "\\margl").value_or(0); }
    int32_t GetMarginRight(std::string_view text) { return GetKeywordValue(text, "\\margr").value_or(0); }
    int32_t GetMarginTop(std::string_view text) { return GetKeywordValue(text, "\\margt").value_or(0); }
    int32_t GetMarginBottom(std::string_view text) { return GetKeywordValue(text, "\\margb").value_or(0); }
    int32_t GetDefaultTab(std::string_view text) { return GetKeywordValue(text, "\\deftab").value_or(0); }
    void FindFontSlot(int32_t number, int16_t& slot, std::string& name, int32_t& charset);
    void Read(std::string_view text, size_t from);
    // Handles one control word; at may move past a skipped group.
    void ControlWord(std::string_view token, std::string_view text, size_t& at);
    void StartPage();
    void AddChar(int code);
    void CellBoundary(int32_t twips);
    void EndCell();
    void EndRow();
    void BaseSize();

    // ---- Layout (RtfLayout.cpp) ---------------------------------------------------
    void EndParagraph();
    void PlaceText(const std::string& text, const CharRecord& format);
    void NextLine();
    // The left and right edge of the column text is placed in.
    void ColumnEdges(float& left, float& right) const;

    // ---- The import's state -------------------------------------------------------
    int codePage_ = 1253;
    float z_ = 0;
    int16_t layer_ = 0;
    rt::Variant props_;
    float initHeight_ = 0.3f; // the control's text height of scale 1

    std::vector<RtfFont> fonts_;
    ControlFonts control_;
    // FindFontSlot's last name and character set.
    std::string lastFace_;
    int32_t lastCharset_ = 0;

    int32_t paperH_ = 0, paperW_ = 0, margL_ = 0, margR_ = 0, margT_ = 0, margB_ = 0, defTab_ = 0;
    int32_t lang_ = 0;
    int32_t baseSize_ = 14, size_ = 14;
    float lineHeight_ = 0;
    float defTabUnits_ = 0;
    int32_t alignment_ = 4;
    int16_t font_ = 0;
    int16_t bold_ = 0;

    float x_ = 0, y_ = 0; // the first page's top-left paper corner
    float penX_ = 0, penY_ = 0, lineStartX_ = 0, leftEdge_ = 0, rightEdge_ = 0;
    int32_t page_ = 0;
    float lines_ = 1.0f;

    bool rowOpen_ = false, collecting_ = false;
    std::vector<float> bounds_{0.0f}; // index 0 holds 0, 1..k the cell boundaries
    int32_t cell_ = 0;
    float rowTop_ = 0, rowFirstY_ = 0, rowLow_ = 0;
    bool borderTop_ = false, borderBottom_ = false, borderLeft_ = false, borderRight_ = false;

    std::vector<CharRecord> chars_;
    float width_ = 0, height_ = 0; // of the last text measured
};
