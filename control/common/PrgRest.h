// Running extents and Cohen-Sutherland clipping of a segment to a box.
// Values are singles; outcodes: 1 left, 2 below, 4 right (only when not
// left), 8 above (only when not below); a point on the box edge has code 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KeloParts;

namespace PrgRest {

// Widen (max, min) per axis by the point: max takes a larger value, min a
// value that is not >= it.
void UpdateMinMax2(float x, float y, float& maxX, float& minX, float& maxY, float& minY);
void UpdateMinMax3(float x, float y, float z, float& maxX, float& minX, float& maxY, float& minY, float& maxZ,
                   float& minZ);

void ClipOutcode(float minX, float minY, float maxX, float maxY, int16_t& code, float x, float y);
// Moves (x1, y1), whose outcode is code, onto the box edge that the first
// set bit (1, 2, 4, 8) names, along the line to (x2, y2). A step that would
// divide by a zero difference leaves the point where it is.
void ClipEndpoint(float minX, float minY, float maxX, float maxY, int16_t code, float& x1, float& y1, float x2,
                  float y2);
// The selection test of a segment, clipping its ends in place:
//   insideOnly 1 and an end outside: 2 (not wholly inside);
//   crossing != 0 and an end (or a clipped end on the edge) inside: 3;
//   else both inside: 1, both beyond the same side: 2;
//   else one end is clipped and the test repeats.
// With both flags 0 this is plain clipping: 1 a part lies inside, 2 none.
void ClipSelectLine(int16_t crossing, int16_t insideOnly, float minX, float minY, float maxX, float maxY, float& x1,
                    float& y1, float& x2, float& y2, int16_t& result);

// ---- Default tables and line-style texts ---------------------------------
// Texts here are UTF-8; arrays are used from index 1 unless said otherwise.

// The sixteen default colours at indexes 0..15; returns 15.
int16_t DefaultPalette(std::vector<int32_t>& palette);
// The eight default line-style texts at indexes 1..8; returns 8.
int16_t DefaultLineStyles(std::vector<std::string>& styles);
bool HasComma(std::string_view text);
// name = the part before the first comma, rest = the part after it. A comma
// that is missing or first gives two empty texts and False.
bool SplitAtFirstComma(std::string_view text, std::string& name, std::string& rest);
// Splits the text (trailing blanks dropped) at every comma; a comma at its
// very end only closes the last piece. With at least two pieces: name = the
// first, trimmed and upper-cased; values (1..k-1) = the others read with a
// full stop as decimal sign (0 when a piece is no number); returns k-1.
// Otherwise 0 and both outputs untouched.
int16_t ParseLineStyle(std::string_view text, std::string& name, std::vector<float>& values);

// A real as the DXF writer puts it: "0.0" for 0, seven decimals up to a
// magnitude of 1 ("0.7500000"), the general format above it ("1.25"),
// always with a full stop.
std::string RealToText(float v);
// The text with "0"s put in front up to the length; a longer text cut to
// its first length characters (bytes).
std::string PadWithZeros(int16_t length, std::string_view text);

// The pixel box of one text cell (column and row from 1; cells of 8 x 8
// pixels): (1, 1) is 0, 0, 7, 7.
void TextToPixelBox(int32_t column, int32_t row, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);

// The language number of the control with that instance number (1 Greek,
// 2 English, 3 Italian, 4 French; cKeloDim::GetCountry). Error 91 for a
// number without instance.
void GetCountryNumber(int16_t& n, int32_t klIndex);

// ---- Message texts (PrgRest_messages.cpp) -------------------------------------------
// Message n of the message file "msg" + language number + ".opt" in the
// options folder of the instance (looked up without regard to case). The
// file is read once into a cache that all instances of the process share:
// line 1 the count, then one message a line between double quotes; blanks
// after the closing quote are dropped, blanks inside the quotes are part of
// the message. n above the count gives ""; while the file is missing the
// text stays as it was. n = -1 empties the cache, n = -2 reloads it (the
// text unchanged for both).
void GetMessageText(int16_t n, std::string& text, int32_t klIndex);
// The same for the instance of these parts (an instance without a number
// too).
void GetMessageText(int16_t n, std::string& text, const KeloParts& parts);
// The cache read again in the instance's language (GetMessageText -2).
void ReloadMessages(int32_t klIndex);
// The messages of a message file's bytes (message k at k - 1): line 1 the
// count, each message line without its trailing blanks and its first and
// last character. Nothing past the bytes is read.
std::vector<std::string> ParseMessageFile(std::string_view bytes);
// A text longer than two characters without its first and last; else "".
void StripQuotes(std::string& text);

// The control's helper libraries (the pointer, image and outline code) are
// linked into it, so there is nothing to copy anywhere: the first call of
// the process sets the process-wide flag and answers True, every later
// call returns at once with False. No file is written.
bool CopyHelperDlls();

// Sets the eight variables to the first value.
void FillIntegers(int16_t first, int16_t& v1, int16_t& v2, int16_t& v3, int16_t& v4, int16_t& v5, int16_t& v6,
                  int16_t& v7, int16_t& v8);

// ---- The text screen of the old design ------------------------------------------------
// The command and status lines are a model: these hooks draw nothing. Each
// call is recorded for the calling thread (the latest 1000), so that what
// would have been drawn can be checked.
struct TextScreenCall {
    std::string hook; // "PrintTextAt", "SetTextCursor", "TextWindowBox"
    std::string text;
    float value = 0;  // colour, cursor shape
    int32_t column = 0, row = 0, lastColumn = 0, lastRow = 0;
    bool operator==(const TextScreenCall&) const = default;
};
std::vector<TextScreenCall>& TextScreenCalls();
void PrintTextAt(std::string_view text, int32_t column, int32_t row, int32_t colour);
void SetTextCursor(float shape, int32_t column, int32_t row);
// Would draw a window frame and keep what lay under it in the two texts,
// which stay as they are.
void TextWindowBox(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow, std::string& under1,
                   std::string& under2);
// The message sound of the old design: silent.
void Beep();
// The text cell: 8 by 8 pixels, and the constant -20480.
void GetTextCellSize(int16_t mode, int16_t& cellHeight, int16_t& cellWidth, int32_t& constant);

// ---- Sequential input (PrgRest_input.cpp) ---------------------------------------------
// Opens an existing file for sequential input on a free file number: -1 and
// the number; 0 and number 0 when the file is missing or cannot be opened.
int16_t OpenForInput(std::string_view path, int16_t& fileNumber);
// The next item as the runtime's delimited input reads it: leading blanks
// and tabs skipped; a quoted item runs to the next quote, any other to a
// comma or the line end; byte 26 ends the file. False at the end of the
// file. endedAtComma tells whether the item ended at a comma.
bool InputItem(int16_t fileNumber, std::string& item, bool* endedAtComma = nullptr);
// The next line as the runtime's line input reads it: up to a CR LF, CR or
// LF, which is passed; False at the end of the file.
bool InputLine(int16_t fileNumber, std::string& line);
// The next item as a 16-bit integer (rounded half to even). Error 62 past
// the end of the file, 13 for an item that is no number, 6 out of range.
int16_t InputInteger(int16_t fileNumber);
void InputFourIntegers(int16_t fileNumber, int16_t& a, int16_t& b, int16_t& c, int16_t& d);
// Closes a file opened by OpenForInput.
void CloseInput(int16_t fileNumber);


// ---- Number fields and sequential output (PrgRest_output.cpp) ------------------------
// ok 1 when every character of the text is a digit, "." or one of the extra
// characters (an empty text passes), else 0.
void CheckNumberChars(std::string_view text, int16_t& ok, std::string_view extra);
// Creates the file anew (an old one is replaced) for sequential output on
// a free file number: -1 and the number; 0 and number 0 when it cannot be
// made. Lines go out with PrintLine; CloseFile of LibFileIO closes it.
int16_t OpenForOutput(std::string_view path, int16_t& fileNumber);
// The bytes and CR LF at the end of a file opened by OpenForOutput.
void PrintLine(int16_t fileNumber, std::string_view bytes);

} // namespace PrgRest
