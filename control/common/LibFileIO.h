// File routines of the drawing control: existence tests and path texts
// that never fail, files opened by number for byte access at 0-based
// 64-bit positions, length-prefixed items, record blocks and fixed-length
// record tables in memory.
//
// Paths use "/" (a "\" is also taken as a separator when reading paths).
// Texts are binary strings: they go to disk byte for byte. Where the
// routines pass errors on, they throw LibFileIO::FileError; a caller's value
// out of range (mode, origin, a position past the 64-bit range) raises the
// runtime's rt::Error.
#pragma once

#include "control/common/LibMath.h"
#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace LibFileIO {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- Existence and folders ------------------------------------------------------
float FileMissing(std::string_view path);
bool FileExists(std::string_view path);
// False for an empty list, and for one longer than the runtime's 32,767 elements.
bool AllFilesExist(const rt::OneBased<std::string>& paths);
bool DirExists(std::string_view path);
void FileLenVar(std::string_view path, int64_t& length);
bool MakeDir(std::string_view path);
void RemoveDir(std::string_view path);
// * and ? in the name delete every match. A file open under a file number
// is never deleted.
void KillFile(std::string_view path);
bool IsOpenFile(std::string_view path); // open under some file number
void CopyFileIfNeeded(std::string_view source, std::string_view target);
// Returns the number of files left under their old name.
int32_t RenameExtInDir(std::string_view folder, std::string_view extension, std::string_view newExtension);
int32_t ListFilesToText(std::string_view pattern, std::string_view listFile);
void GetFreeFile(int16_t& fileNumber);

// ---- Path texts ---------------------------------------------------------------------
std::string AddBackslash(std::string_view path);
std::string RemoveBackslash(std::string_view path);
std::string StripExt3(std::string_view name);
std::string FileBaseName(std::string_view path);
// The lines of a text file's bytes as sequential input reads them: a line
// ends at CR LF, CR or LF (files of older editors end lines with CR alone);
// the views point into the bytes.
std::vector<std::string_view> TextLines(std::string_view bytes);
// The text with each line break in it (CR LF, CR or LF) one blank: a value
// written as one line of a file, whatever it holds.
std::string BreaksAsBlanks(std::string_view text);

// ---- Opening, positioning, closing ------------------------------------------------
// mode 0 read, 1 write, 2 read-write. keep 0 starts a new, empty file in
// modes 1 and 2 unless the file is open under another number (then its
// content stays); a file opened for reading is never deleted first.
void OpenBinary(float mode, std::string_view path, int16_t& fileNumber, int16_t& errorFlag, float keep);
void SeekFile(int16_t fileNumber, int64_t offset, float origin, int16_t& errorFlag, int64_t& position);
void GetFilePos(int16_t fileNumber, int64_t& position);
void OpenFileLength(int16_t fileNumber, int64_t& length);
void CloseFile(int16_t fileNumber);

// ---- Blocks between a file and memory (count unsigned 16-bit) -----------------
// widen = 1: count file bytes become count 16-bit characters (2 x count
// bytes in memory); narrow = 1: count 16-bit characters become count bytes.
void ReadBlock(const LibMath::Settings& s, int16_t fileNumber, std::span<uint8_t> memory, int16_t count, int16_t widen);
void ReadToMemory(const LibMath::Settings& s, int16_t fileNumber, std::span<uint8_t> memory, int16_t count,
                  int32_t unused, int16_t widen);
void WriteBlock(const LibMath::Settings& s, int16_t fileNumber, std::span<const uint8_t> memory, int16_t count,
                int16_t narrow);
void WriteFromMemory(const LibMath::Settings& s, int16_t fileNumber, std::span<const uint8_t> memory, int16_t count,
                     int32_t unused, int16_t narrow);
void ReadBlockAt(const LibMath::Settings& s, int16_t fileNumber, int64_t position, int16_t& errorFlag,
                 std::span<uint8_t> memory, int16_t count, int16_t widen);
void WriteBlockAt(const LibMath::Settings& s, int16_t fileNumber, int64_t position, int16_t& errorFlag,
                  std::span<const uint8_t> memory, int16_t count, int16_t narrow);

// ---- Items at a position ------------------------------------------------------------
void ReadLenString(int16_t fileNumber, int64_t& position, std::string& text);
void WriteLenString(int16_t fileNumber, int64_t& position, std::string& text);
void WriteStrAt(int16_t fileNumber, int64_t& position, std::string_view text);
void ReadBytesAt(int16_t fileNumber, int64_t& position, std::vector<int16_t>& arr, int32_t count);
void WriteRecordBlock(int16_t fileNumber, int64_t& position, const std::vector<int16_t>& arr, int32_t first,
                      int32_t last);

// ---- Whole files ----------------------------------------------------------------------
void SaveIntArrayBytes(std::string_view path, const std::vector<int16_t>& arr, int32_t count);
void LoadIntArrayBytes(std::string_view path, std::vector<int16_t>& arr, int32_t count);

// ---- Record tables in memory ----------------------------------------------------------
void PutRecordText(std::vector<int16_t>& table, float recordLength, float record, std::string_view text);
void FillRecord(std::vector<int16_t>& table, float recordLength, float record, float characterCode);
void ReadRecordText(const std::vector<int16_t>& table, float recordLength, float record, std::string& text);
void FindRecordByField(const std::vector<int16_t>& table, float recordLength, float fieldOffset,
                       std::string_view text, std::string& recordText, float& record);

} // namespace LibFileIO
