// Numbers <-> bytes, the two settings that steer every such conversion, and
// the numeric toolkit of the drawing engine.
//
// A binary string is a std::string holding one byte per character;
// positions in the routines below are 1-based like the record layouts they
// serve. Readers given texts shorter than they need throw std::length_error.
#pragma once

#include "platform/runtime/Variant.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace LibMath {

// Conversion settings of one control instance. Each control owns its own,
// so loading a version-1.0 drawing (MBF reals) in one control never changes
// what another control writes.
struct Settings {
    int32_t currentLcid = 1033; // steers the code page of text <-> bytes
    bool mbfMode = false;       // reals in binary strings as Microsoft Binary Format
};

// The code page of the settings' locale (1253 Greek, else 1252).
int CodePageOf(const Settings& s);

// ---- Bytes and text ------------------------------------------------------
// mode 64: value is code-page bytes, result the UTF-8 text;
// mode 128: value is UTF-8 text, result its code-page bytes.
// Any other mode throws std::invalid_argument.
std::string StrConvLCID(const Settings& s, std::string_view value, int32_t mode);
// The text a record's bytes hold: texts the host hands over are kept as
// UTF-8, texts typed into the engine's own boxes and older records in the
// code page. Bytes that are valid UTF-8 are taken as they stand (pure ASCII
// reads the same either way), any other as the code page's.
std::string RecordText(const Settings& s, std::string_view bytes);
// The same text as bytes of the code page, one per character: what a glyph
// is looked up by and what a text's length counts.
std::string RecordBytes(const Settings& s, std::string_view bytes);
std::string ChrCP(int32_t code); // std::overflow_error outside 0..255
int AscCP(std::string_view text); // first byte; 0 for an empty text

std::string Bytes8ToBin(double v);
std::string Bytes4ToBin(int32_t v);
std::string Bytes4ToBin(float v);
std::string Bytes2ToBin(int16_t v);
void BinToBytes4(std::string_view text, int32_t& dest);
void BinToBytes4(std::string_view text, float& dest);
void BinToBytes2(std::string_view text, int16_t& dest);

// ---- Packing -------------------------------------------------------------
std::string IntToBin2(int16_t v);
int16_t Bin2ToInt(std::string_view text);
std::string LongToBin4(int32_t v);
int32_t Bin4ToLong(std::string_view text);
std::string LongToBin4HiFirst(int32_t v); // high 16-bit word first, each word low byte first
int32_t Bin4HiFirstToLong(std::string_view text);
std::string SingleToBin4(const Settings& s, float v);
float Bin4ToSingle(const Settings& s, std::string_view text);
std::string DoubleToBin8(const Settings& s, double v);
void SingleToRaw(const Settings& s, float v, int32_t& raw);
float RawToSingle(const Settings& s, int32_t raw);
std::string PackSingles2(const Settings& s, float a, float b);
std::string PackSingles3(const Settings& s, float a, float b, float c);
std::string PackSingles4(const Settings& s, float a, float b, float c, float d);
std::string PackSingles5(const Settings& s, float a, float b, float c, float d, float e);
std::string PackSingles6(const Settings& s, float a, float b, float c, float d, float e, float f);
// The same bytes written at out (4 per value), for a record built in place;
// inline, as every record packs its numbers so.
void PackSinglesMbf(char* out, std::initializer_list<float> values);
inline void PackSinglesInto(const Settings& s, char* out, std::initializer_list<float> values)
{
    static_assert(sizeof(float) == 4);
    if (s.mbfMode)
        PackSinglesMbf(out, values);
    else
        std::memcpy(out, values.begin(), values.size() * sizeof(float));
}
// value = the single at position (rounded half to even), 0 past the end;
// position advances by 4 either way.
void ReadBinSingle(const Settings& s, float& value, std::string_view text, float& position);
// The 16-bit position advances by 16 or 24; std::overflow_error when the
// advanced position no longer fits 16 bits.
void ReadBinSingles4(const Settings& s, std::string_view text, int16_t& position, float& a, float& b, float& c,
                     float& d);
void ReadBinSingles6(const Settings& s, std::string_view text, int16_t& position, float& a, float& b, float& c,
                     float& d, float& e, float& f);

// ---- Word and byte views -------------------------------------------------
void SplitLongWords(int32_t v, int16_t& high, int16_t& low);
void JoinLongWords(int16_t high, int16_t low, int32_t& v);
void SplitRGB(int32_t colour, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& fourth);
float UIntToSingle(int16_t v);
int16_t SingleToInt16Wrap(float x); // std::overflow_error when it cannot fit

// ---- Numeric toolkit -----------------------------------------------------
// The few routines that take variants take the runtime's rt::Variant.

float CosDeg(float angle);
float SinDeg(float angle);
float AtnDeg(float value);
void PolarPoint(float x0, float y0, float radius, float angle, float& x, float& y);
void BuildTrigTables();

float NearZero3(float v);
float NearZero4(float v);
float NearZero5(float v);
float NearZero6(float v);
float SamePoint4(float x1, float y1, float x2, float y2);
bool SamePointExact(float x1, float y1, float x2, float y2);
float PtInRectL(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
float PtInRectS(float x, float y, float x1, float y1, float x2, float y2);
float PtInMinMaxL(int32_t x, int32_t y, int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);
// Null in any operand gives 0; Empty counts as 0; a text counts as the
// number it reads as (regional format), and one that reads as none gives 0.
float PtInMinMaxV(const rt::Variant& x, const rt::Variant& y, const rt::Variant& xMin, const rt::Variant& yMin,
                  const rt::Variant& xMax, const rt::Variant& yMax);

void RoundPosSingle(float& x);
void RoundSingleDecimals(float& x, float decimals);
void RoundDouble(double& x);
void RoundDoubleDecimals(double& x, float decimals);
float CeilTol(float x);
float ClampToInt16Range(float x);
float FloorModS(float a, float b);
void ModOrDivisor(float a, float b, float& out);
void CeilQuotient(float a, float b, float& out);

void MaxMinL(int32_t a, int32_t b, int32_t& max, int32_t& min);
void MaxMinS(float a, float b, float& max, float& min);
void MaxMinSV(float a, float b, float& max, float& min);
void OrderRectL(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);
void OrderRectS(float& x1, float& y1, float& x2, float& y2);
void ClampPtL(int32_t& x, int32_t& y, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
bool ClampPtS(float& x, float& y, float x1, float y1, float x2, float y2);
void SwapVariants(rt::Variant& a, rt::Variant& b);
void SwapInts(int16_t& a, int16_t& b);
void SwapLongs(int32_t& a, int32_t& b);
void CopyRect4(float& a1, float& b1, float& c1, float& d1, float a2, float b2, float c2, float d2);
void ClearInt(int16_t& v);
int32_t SafeCLng(const rt::Variant& v); // CLng; 0 when that fails

std::string NumText(float x);
std::string NumTextZero(float x);
std::string IntText(int16_t v);

// A matrix used from index 1 in both dimensions up to its upper bounds;
// the elements at index 0 exist and are ignored.
class Matrix {
public:
    Matrix() = default;
    Matrix(int32_t rowsUpper, int32_t colsUpper);
    int32_t RowsUpper() const { return rows_; }
    int32_t ColsUpper() const { return cols_; }
    bool Empty() const { return data_.empty(); }
    float& operator()(int32_t r, int32_t c);
    float operator()(int32_t r, int32_t c) const;

private:
    int32_t rows_ = 0, cols_ = 0;
    std::vector<float> data_;
};

void MatIdentity(Matrix& m);
void MatRotateAbout(float angle, float cx, float cy, int16_t& status, Matrix& m);
void TransformPoint(float& x, float& y, const Matrix& m);
void TransformPointMul(float& x, float& y, const Matrix& m);
void TransformPoints(std::vector<float>& x, std::vector<float>& y, const Matrix& m);
float TransformLengthX(float length, const Matrix& m);
float TransformLengthY(float length, const Matrix& m);
void MatMulToTemp(const Matrix& a, const Matrix& b, int16_t& status);
void MatStoreTemp(Matrix& m, int16_t status);
bool MatInvert(Matrix& m);

// Sort table row: column 1 carried along, column 2 the key. Rows are used
// from index 1.
struct SortRow {
    int32_t col1 = 0;
    int32_t col2 = 0;
};
void QuickSortByCol2(std::vector<SortRow>& t, int32_t first, int32_t last);

} // namespace LibMath
