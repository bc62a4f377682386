// The files of the vertex command protocol, for both ends: the control that
// writes a request and reads the answer, and the vertex library that reads
// the request and writes the answer. Every line ends with CR LF; numbers are
// written as prgNew1::VarToText writes a 4-byte real (" 1", " .5", "-.25",
// " 1.234568E+07") and read back without regard to the locale; texts and
// paths are bytes, passed through unchanged. No widget is involved.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VertexFiles {

// File names in the control's work folder.
inline constexpr const char* kControlFile = "~vert1.tmp";
inline constexpr const char* kSelectionFile = "~vert2.tmp";
inline constexpr const char* kOutputFile = "~vertex.tmp";
inline constexpr const char* kDimFile = "~DimVert.tmp";

// ---- Lines -------------------------------------------------------------------
// Writers raise rt::Error 6 for a value that is not finite: no such number
// ever reaches a protocol file.
class LineWriter {
public:
    void Number(float v);
    void Whole(int32_t v);
    void Text(std::string_view bytes);
    const std::string& Bytes() const { return bytes_; }
    bool Empty() const { return bytes_.empty(); }

private:
    std::string bytes_;
};

// Lines end with CR LF, LF alone or the end of the bytes. Past the last
// line every read raises rt::Error 62; a number line that is not one number
// raises 13; a value beyond the type's range raises 6.
class LineReader {
public:
    explicit LineReader(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::string Text();
    float Single();
    int16_t Integer();
    int32_t Long();
    // The answers the control reads (the answer, the result files of kinds
    // 3 and 5) hold numbers as the runtime's list input reads them: blanks
    // and line ends before one are passed over; it ends at a comma, a blank
    // or the line's end (a quoted one at its closing quote), and the comma
    // or line end after it goes with it, so a text line read next is the
    // following line. Past the last one every read raises rt::Error 62; a
    // token that is not one number raises 13.
    std::string Token();
    float SingleToken();
    int16_t IntegerToken();
    // False when only blanks and line ends are left.
    bool MoreTokens();

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// ---- Request and answer (the control file) ------------------------------------
struct Request {
    int16_t command = 0;
    int16_t recordLength = 0;
    float byteCount = 0;
    std::string selectionPath;
    std::string parameterLine;
};
std::string FormatRequest(const Request& r);
Request ParseRequest(std::string_view bytes); // raises rt::Error as LineReader

struct Answer {
    float status = 0;
    float kind = 0;
    float value = 0;
    bool hasLine = false; // a fourth line (every kind but 4)
    std::string line;
    float x = 0, y = 0, z = 0; // when line is "XYZ"
};
std::string FormatAnswer(const Answer& a);
// False when the bytes are not a whole answer.
bool ParseAnswer(std::string_view bytes, Answer& a);

// ---- Hatch parameters (hatch.tmp) ---------------------------------------------
struct HatchParams {
    float Hdist = 0;
    float Htheta = 0;
    int16_t Hin = 1;
    int16_t Hbrd = 0;
    std::string HMask;
};
std::string FormatHatch(const HatchParams& h);
HatchParams ParseHatch(std::string_view bytes); // raises rt::Error as LineReader

// ---- Dimension parameters (~DimVert.tmp, 22 lines) ----------------------------
// What the vertex library keeps of the file between commands (lines 1 to 15
// and 19 to 22; klVertex::DimSettings): zero until a file is read.
struct DimStyle {
    float DimScale = 0;
    int16_t DimTextAbove = 0;
    int16_t DimTextHorizontal = 0;
    float DimArrowSize = 0;
    float DimTickSize = 0;
    float DimOutExtLines = 0;
    float DimInExtLines = 0;
    int16_t DimTextFont = 0;
    float DimTextScale = 0;
    float DimDecimal = 0;
    float WidthFactor = 0;  // width of a text cell of the style
    float HeightFactor = 0; // height of a text cell of the style
    std::string DimDefText; // read with trailing blanks removed
    float DimFactor = 0;
    int16_t DimArrowType = 0;
    int16_t DimTextVerticalToLine = 0;
    // Lines 20 to 22.
    int32_t DimUnitFormat = 0;
    float DimFractionalTick = 0;
    int32_t DimAngularUnitFormat = 0;
};
// The whole file: the style and, on lines 16 to 18, what belongs to one
// dimension. A new one has scale and factor 1.
struct DimParams : DimStyle {
    DimParams()
    {
        DimScale = 1;
        DimFactor = 1;
    }
    float DirectionX = 0; // reference point of a two-vertex dimension
    float DirectionY = 0;
    float Offset = 0;
    bool hasUnitLines = true; // a file that ends after line 19 has no lines 20 to 22
};
std::string FormatDimParams(const DimParams& d);
DimParams ParseDimParams(std::string_view bytes); // raises rt::Error as LineReader

// ---- Results of kinds 3 and 5 ---------------------------------------------------
struct Segment {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
};
// Kind 3: six lines a segment.
void AppendSegment(LineWriter& w, const Segment& s);
// Complete segments to the end; false when the bytes end inside a segment
// or hold a line that is not a number (the segments before it are kept).
bool ParseSegments(std::string_view bytes, std::vector<Segment>& out);

// Kind 5: typed records, a type line and its values.
struct TypedRecord {
    int type = 0;              // 1 line, 2 arc, 3 text
    std::vector<float> values; // 6 for a line, 12 for an arc
    std::string text;          // text record
    int16_t style = 0;
    float x = 0, y = 0, z = 0, scaleX = 0, scaleY = 0;
    int16_t transformFlag = 0;
    std::array<float, 9> matrix{}; // row by row
};
void AppendLineRecord(LineWriter& w, float x1, float y1, float z1, float x2, float y2, float z2);
void AppendArcRecord(LineWriter& w, const std::array<float, 12>& v);
void AppendTextRecord(LineWriter& w, int16_t style, std::string_view text, float x, float y, float z, float scaleX,
                      float scaleY, int16_t transformFlag, const std::array<float, 9>& matrix);
// Records of type 1 to 3 to the end; type lines of other values are
// skipped. False when the bytes end inside a record or a value line is not a
// number (the records before it are kept).
bool ParseTypedRecords(std::string_view bytes, std::vector<TypedRecord>& out);

// ---- Files ----------------------------------------------------------------------
// The protocol's files are scratch files of the control's private work
// folder: nothing of the user's is in them, so they are truncated and
// written in place (no temporary name, no rename).
bool LoadFile(const std::string& path, std::string& bytes);
bool SaveFile(const std::string& path, std::string_view bytes);
// LoadFile for a file that may be anything: NotRegular when path names no
// regular file (or nothing), without waiting on a pipe; ReadError when it is
// one and cannot be read.
enum class Load { Done, NotRegular, ReadError };
Load LoadRegularFile(const std::string& path, std::string& bytes);

// ---- The control's side of one exchange -------------------------------------------
// First: puts the work folder's (which ends with '/') ~vertex.tmp in place
// of an empty parameter line for the commands above 514 but 516, writes the
// five request lines to the control file and the selection to the selection
// file, or deletes the selection file when the selection is empty.
// False when a file could not be written.
bool WriteRequest(const std::string& workDir, int16_t command, std::string& parameterLine, std::string_view selection,
                  int16_t recordLength);
// Then: creates "klVertex.cVertex" through the object factory (loading the
// library first when no one has registered it: beside the control's module,
// where the build put it, or on the loader's search path) and calls
// SetMBF_Format, SetCurrentLCID and DoVertex in that order. True only when
// DoVertex answered True (or the number -1); failures of the first two
// calls are passed over.
bool CallVertex(bool mbfOn, int32_t lcid, const std::string& controlPath);
// Last: reads the answer and deletes the control file. False when there
// is none to read.
bool ReadAnswer(const std::string& controlPath, Answer& a);

} // namespace VertexFiles
