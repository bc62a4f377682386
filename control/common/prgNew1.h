// Bridges between the record walks and the page routines, and a few
// process and text helpers used across the control. Pages are spans over
// the record store's page buffers; positions are 1-based page positions in
// unsigned 16-bit views.
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace prgNew1 {

// ---- Bridges ----------------------------------------------------------------------
void BytePutMidArrMark(int16_t& changed, std::span<uint8_t> page, int16_t position, int16_t value);
void AscGetDrawVals(int16_t mode, std::span<const uint8_t> page, int16_t kindPosition, int16_t& kind, int16_t& layer,
                    int16_t& colour, int16_t& width, int16_t& style, int32_t& handle);
void FindStartEndCont(std::span<const uint8_t> page, int16_t statusByte, int16_t value, int16_t& first,
                      int16_t& last);
void TransIEEE(int16_t itemCount, std::span<uint8_t> buffer);
void DrawFastInstr(int16_t code, int16_t start, std::span<const uint8_t> page, int16_t& found,
                   std::string_view pattern, int16_t patternLength, int16_t& size);
void FindStrRecord(std::string_view selection, int32_t addressCount, int16_t pageNumber, int16_t position,
                   int16_t& found);
// page is only looked at (and marked) when start is -1 on entry.
void FindStartEndContSelect(int16_t pageNumber, int16_t& start, int16_t& end, std::span<uint8_t> page,
                            int32_t addressCount, std::string_view selection);
// record: the insert record from its length field on (the page from the
// record's position). name and transform come in sized (blanks) and go out
// filled; a name of zero bytes only comes back as blanks.
void GetBlocksParam(std::span<const uint8_t> record, int16_t nameLength, std::string& name, int16_t transformLength,
                    std::string& transform, int16_t dimension, int16_t& kind);

// ---- Processes --------------------------------------------------------------------
// Starts the program args[0] (looked up in PATH) with the argument list,
// without a shell, and waits for it to end. False when it could not be
// started.
bool RunAndWait(const std::vector<std::string>& args);
// Starts the command interpreter (COMSPEC, else SHELL, else /bin/sh) in
// the root folder without waiting; the host's own folder is left alone.
// False when it could not be started.
bool OpenCommandShell();

// ---- Texts ------------------------------------------------------------------------
std::string RoundFormatNumber(const LibMath::Settings& s, float decimals, float value, std::string& out);
// A text comes back as UTF-8, unchanged. A number gets its decimal text: a
// 4-byte real (Single) with at most 7 significant digits, other numbers
// with at most 15; a blank in front when not negative, "." as the decimal
// point whatever the locale, no zero before the point, an exponent
// ("E+07") where the value needs one: 0.1f gives " .1".
std::string VarToText(const rt::Variant& v);
// The reader of those number texts, free of any locale: blanks around the
// number, a missing zero before the point and an exponent are accepted.
// False (value untouched) when the text is not exactly one finite number.
bool TextToNumber(std::string_view text, double& value);
void ReplaceAll(std::string& text, std::string_view search, std::string_view replacement);
std::string DosGreekCopy(std::string_view text);
std::string RTrimInPlace(std::string& text);
void InStrLast(float start, std::string_view text, std::string_view search, float& position);
void NoOp1(double);
void NoOp2(std::string_view, float);

} // namespace prgNew1

namespace prgNew1 {

// The window pass for pages whose reals are MBF (qnLib32::RefreshZoomC):
// the same first ten arguments as prgSxd4::PageSegmentIntersections; the
// window text is the packed form of the four singles of the zoom window.
void RefreshZoom(int16_t& hits, int16_t windowMode, int16_t mode, int16_t markPosA, int16_t livePos,
                 int16_t& firstPos, int16_t& endPos, std::span<uint8_t> page, int16_t markPos, int16_t geometryPos,
                 int16_t propertiesOn, std::string_view window);

} // namespace prgNew1

namespace prgNew1 {

// The selection step of one page (qnLib32::MakeSelectStrC): work gets the
// addresses to add, or selectStr the addresses left (its last bncnrt
// bytes are then to be cut); count is the number of addresses.
void MakeSelectStr(int16_t selecton, int16_t clippos, int16_t selpos, int16_t nowi, std::span<uint8_t> page,
                   std::string& selectStr, int32_t& count, std::string& work, int16_t seladd, int32_t& bncnrt);

} // namespace prgNew1
