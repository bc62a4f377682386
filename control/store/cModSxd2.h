// Point readers and writers of the record store, patching records in place
// in a page buffer, and the selection-string append with its limits.
// One object per instance (prgGlobals::oModSxd2); reals follow the
// instance's MBF switch.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// A text item as the control's interface gives it.
struct KeloText_t {
    std::string Text_t;
    int16_t FontNumber_t = 0;
    int16_t fItalic_t = 0, fUnderline_t = 0, fStrikeOut_t = 0, fBold_t = 0;
    int32_t lCharSet_t = 0, lTextLines = 0, lTextChars = 0;
};

class cModSxd2 {
public:
    cModSxd2();
    cModSxd2(const cModSxd2&) = delete;
    cModSxd2& operator=(const cModSxd2&) = delete;

    int32_t klIndex();
    void klIndex(int32_t value) { klIndex_ = value; }

    // The 12 bytes at the 0-based offset into xyz[1..3] (xyz holds 4).
    void getsxdXYZpoints(std::span<const uint8_t> page, uint16_t midcn, float* xyz);
    void putsxdXYZpoints(std::span<uint8_t> page, uint16_t midcn, const float* xyz);
    // Six values, 24 bytes (xyz holds 7).
    void putsxdXYZpoints2(std::span<uint8_t> page, uint16_t midcn, const float* xyz);
    std::string MakeMksFour(float a, float b, float c, float d);
    // cn := cn + xyzw; tesera := cn - one; the point at offset tesera.
    void GetXYZp(std::span<const uint8_t> page, int16_t xyzw, int16_t& tesera, int16_t& cn, int16_t one, float* xyz);
    // Four points (an arc: centre, radii, start, end; a text: insertion
    // point, scales, cell, first corner) and with IsText 1 three more; each
    // offset out is where its point was read. Points hold 4 values (1..3).
    void DiabasmaXYZ(std::span<const uint8_t> page, int16_t& cn, int16_t xyzw, int16_t& tria, int16_t& tesera,
                     int16_t& pente, int16_t& eji, int16_t& epta, int16_t& okto, int16_t& ennea, float* xyzC,
                     float* xyzR, float* xyzE1, float* xyzE2, float* xyzE3, float* xyzE4, float* xyzE5,
                     int16_t IsText);
    // The text of a text item: its font string split off, a file reference
    // replaced by the file's lines (only for a file in the drawing's data
    // folder; otherwise the text stays as written), lines and characters
    // counted.
    KeloText_t GetKeloText(const std::string& item, int16_t style);
    // Nothing is ever moved out of memory: both reports 0.
    void MemoryManag(int16_t& moved, int16_t& error)
    {
        moved = 0;
        error = 0;
    }
    // Appends the piece unless the string would pass bufmax bytes; False
    // when refused.
    bool addinselstr(std::string& selectStr, std::string_view piece, int32_t bufmin, int32_t bufmax);

private:
    int32_t klIndex_ = 0;
};
