#pragma once
// Media devices driven by command strings, as the drawing control opens,
// places, plays and closes its videos. Only the commands the control sends
// are understood (keywords without regard to case, the file name in double
// quotes):
//
//   open "<file>" Type avivideo Alias <alias> parent <window> Style <n>
//   put <alias> window at <x> <y> <width> <height>
//   play <alias>
//   close <alias>
//   Where <alias> destination        answer "0 0 <width> <height>"
//
// A video device plays its AVI file in a child widget of the window
// (window handles as platform/forms numbers them). The frame size comes
// from the file's own main header ("avih"), read by bounds-checked code, so
// a device answers its size even where no decoder can show the pictures.
// Devices belong to the thread that opened them.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace media {

// Results of mciSendString: 0 done, else the failure's number.
constexpr int32_t kOk = 0;
constexpr int32_t kUnrecognizedCommand = 261;
constexpr int32_t kInvalidDeviceName = 263;
constexpr int32_t kMissingParameter = 273;
constexpr int32_t kFileNotFound = 275;
constexpr int32_t kDuplicateAlias = 289;
constexpr int32_t kInvalidFile = 296;

// Sends one command. answer (when given) receives the command's answer
// text, empty for commands that answer nothing or fail.
int32_t mciSendString(std::string_view command, std::string* answer = nullptr);

// Every command string is handed to the observer before it runs (tests
// record them); an empty function stops that.
void SetCommandObserver(std::function<void(const std::string&)> observer);
// Off: devices open, move, answer and close as usual but no player is made
// and nothing is shown (tests, machines without a display). On by default.
void SetPlayback(bool on);
// Aliases of the devices open in this thread, for tests.
int32_t OpenDeviceCount();

// The frame size in the main header of AVI bytes; false when the bytes are
// no RIFF AVI, the header is cut or damaged, or the size is not positive.
bool ReadAviFrameSize(std::span<const uint8_t> bytes, int32_t& width, int32_t& height);

} // namespace media
