// Small text, array and system helpers of the drawing control.
// Texts here are binary strings (code-page bytes, one per character);
// arrays are vectors used from index 1, an empty vector being an array that
// was never dimensioned.
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace LibGen {

// ---- Texts ----------------------------------------------------------------
void PadOrCut(std::string& text, float n, float characterCode);
void CountOccurrences(std::string_view text, std::string_view search, float& count);
void ReplaceChar(std::string& text, std::string_view search, std::string_view replacement);
std::string UCaseInPlace(const LibMath::Settings& s, std::string& text);
int32_t SplitToArray(std::string_view text, std::vector<std::string>& parts, char separator);
void FormatGroupedTo(const LibMath::Settings& s, float value, float decimals, std::string& out);
std::string FormatGrouped(const LibMath::Settings& s, float value, float decimals);
void WinToDosGreek(std::string& text);
void DosToWinGreek(std::string& text);

// ---- Hexadecimal dumps ----------------------------------------------------
// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigit(char c);
std::string StrToHex(const LibMath::Settings& s, std::string_view text);
std::string BytesToHex(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> HexToBytes(std::string_view hex);
std::string HexToStr(const LibMath::Settings& s, std::string_view hex);

// ---- Arrays ---------------------------------------------------------------
int32_t SafeUBoundVar(const std::vector<rt::Variant>& a);
int32_t SafeUBoundLong(const std::vector<int32_t>& a);
int32_t SafeUBoundSingle(const std::vector<float>& a);
int32_t SafeUBoundByte(const std::vector<uint8_t>& a);
int16_t SafeUBoundStr(const std::vector<std::string>& a);
int16_t SafeUBoundInt(const std::vector<int16_t>& a);

// ---- System -----------------------------------------------------------------
void GetCurDir(std::string& dir);
std::string GetTempDir();
// Creates a new empty file "<prefix><unique>.tmp" in folder (an empty
// folder becomes GetTempDir(), in the caller's variable too) and returns its
// path; an empty text when it cannot be made.
std::string GetTempFileName(std::string_view prefix, std::string& folder);
// The same, the new file left open for writing: its descriptor (the path in
// `path`), or -1.
int CreateTempFile(std::string_view prefix, std::string& folder, std::string& path);
std::string GetSystemDir();
// message is UTF-8 text for the host; answer 1 for Yes, 0 otherwise.
void AskYesNo(std::string_view message, float& answer);
void TripleBeep();

// The system beep and the Yes/No question belong to the host's user
// interface; the host installs them. Without a host the beep is silent and
// the question is answered No.
void Beep();
void SetBeepHandler(std::function<void()> handler);
// The handler gets the message with its question mark and the title, and
// returns true for Yes.
void SetAskYesNoHandler(std::function<bool(const std::string& message, const std::string& title)> handler);


// A message box of the control (style: the box's icon code, 16 critical,
// 48 exclamation) goes through the host's handler too; without a host
// nothing is shown.
constexpr int32_t MsgCritical = 16;
constexpr int32_t MsgExclamation = 48;
void ShowMessage(std::string_view message, std::string_view title, int32_t style);
void SetMessageHandler(std::function<void(const std::string& message, const std::string& title, int32_t style)> handler);

} // namespace LibGen
