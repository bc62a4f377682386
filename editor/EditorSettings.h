#pragma once
// The editor's settings without any window: the layer model, the two
// settings files as tables (section, key, default, and for the per-job
// file the buffer its value is read into), their readers and writers.
//
// ruzadu.ini, in the editor's folder, holds the editor's settings for every
// job; a key present but empty reads as its default. <job>.ini, beside the
// job's drawings, is read through a fixed buffer per key, so that at most
// buffer - 1 characters of a stored value count ("2061" in a buffer of 4
// reads "206"). A value read as a number that is no number gives its key's
// default, never a conversion error: the files may have been edited by hand.
#include <QString>
#include <cstdint>
#include <span>

namespace ruzadu::EditorSettings {

// ---- the layer model ---------------------------------------------------------
constexpr int LayerCount = 256;
constexpr int MainLayer = 0;
constexpr int FirstApartmentLayer = 200;   // apartment k is layer 199 + k
constexpr int LastApartmentLayer = 206;
constexpr int SpareDrawingLayer = 207;
// The layers of imported files: shapefiles, RTF documents, plot files, PCX
// pictures, raster pictures and metafiles.
constexpr int ShpLayer = 251, RtfLayer = 252, PltLayer = 253, PcxLayer = 254, BmpLayer = 255;
// States the editor hands the control.
constexpr int16_t LayerShown = 0, LayerHidden = 1, LayerLocked = 2;
// The name the editor gives a layer (empty for the layers it does not name).
QString LayerName(int layer);

// ---- ruzadu.ini ----------------------------------------------------------------
struct ProgramKey {
    const char* section;
    const char* key;
    const char* def;                       // the default at read
};
extern const ProgramKey YcosSymboloy, YcosGrammatoseiras, FontColor, PaxosGrammhs, TeleiomaGrammhs,
    PaxosGrammhsPortas, PaxosPixelOuonhs, PaxosPixelEktypoth, PaxosPixelEktypvthPreview;
std::span<const ProgramKey> ProgramKeys();
// The settings file: ruzadu.ini in the editor's folder, found without regard
// to letter case.
QString ProgramFile();
// At most 254 characters; a missing key or an empty value gives the default.
QString ReadProgram(const ProgramKey& key);
QString ReadProgram(const QString& section, const QString& key, const QString& def);
void WriteProgram(const QString& section, const QString& key, const QString& value);
// Whether the text reads back from the file as written: one line, every
// character of it in the file's Greek code page.
bool ProgramFileHolds(const QString& text);
// The value as a whole number (blanks around it allowed); the key's default
// when it is none.
int ReadProgramNumber(const ProgramKey& key);
// The value as a decimal with the regional decimal comma ("0,05"); the
// key's default when it is none.
float ReadProgramDecimal(const ProgramKey& key);

// ---- <job>.ini -------------------------------------------------------------------
struct JobKey {
    const char* section;
    const char* key;
    const char* def;
    int buffer;                            // characters taken: buffer - 1
};
extern const JobKey TrexonZoom, EpipedoPenas, EpipedoBMP, EpipedoPCX, EpipedoPLT, EpipedoSHP;
// Keys numbered after their name: Onomasia3..11, Sxediash_0..8,
// Sxediash_ind0..8, Paxos_Sxediash_0..8, statusDiamerismata0 and 200..207.
JobKey LineKindName(int n);                // n = 3..11
JobKey LineKindColour(int n);              // n = 0..8
JobKey LineKindColourIndex(int n);
JobKey LineKindWidth(int n);
JobKey LayerState(int layer);              // 0 or 200..207
// The stored value cut to buffer - 1 characters; a missing file or key
// gives the default.
QString ReadJob(const QString& iniFile, const JobKey& key);
// The first character of the value as a number (the key is read with a
// buffer of 2 whatever its own); the default's first character when it is
// no digit.
int ReadJobFirstDigit(const QString& iniFile, const JobKey& key);
// The value read as a whole number; the key's default when it is none.
long ReadJobNumber(const QString& iniFile, const JobKey& key);
// Writes the value as text; false when the file cannot be written.
bool WriteJob(const QString& iniFile, const JobKey& key, const QString& value);

// The text as a whole number with blanks around it, as the settings hold
// them; false when it is none.
bool WholeNumber(const QString& text, long& value);
// The leading digits of the trimmed text as a number (" 01 " gives 1);
// -1 when it does not begin with a digit.
long LeadingNumber(const QString& text);

} // namespace ruzadu::EditorSettings
