// Readers of the outside pattern files: line-type files (.lin) become
// line-style definitions, hatch-pattern files (.pat) and the control's own
// vector pattern files (.klp) become the binary pattern strings a shape's
// fill keeps (the fill painter decodes them again). Reals in the strings
// follow the asking instance's real form (IEEE or MBF); longs are hi-first.
// Each file reader has a byte-level twin that needs no file.
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace prgSxd4 {

// ---- Line-type files ---------------------------------------------------------------------
// "*NAME,description" names a line type; each following line starting with
// an upper-case "A" and holding no "[", "]" or "shx" adds the definition
// NAME + the rest after the "A" ("DASHED,.5,-.25"). At most 255, as the
// file's bytes.
std::vector<std::string> AcadLineDefinitions(std::string_view bytes);
// The definitions installed as the instance's line-style table; False for
// a missing file, one without a usable line type, or a refused table.
bool ReadAcadLinFile(std::string_view path, int32_t klIndex);
// The definition of one line type (names compared in upper case); empty
// when the file or the type is missing, when its pattern names an "shx"
// file, or when the type has no simple pattern before the next header.
std::string AcadLineTypeStringFromBytes(const LibMath::Settings& s, std::string_view bytes, std::string_view name);
std::string GetAcadLineTypeString(std::string_view path, std::string_view name, int32_t klIndex);

// ---- Hatch-pattern files -----------------------------------------------------------------
// The hatch pattern string of the named pattern: name, description,
// rotation, scale, the lines (angle, origin, offset, dashes). A scale not
// above 0 becomes 1, also in the caller's variable. Empty when the name is
// empty or "*", the pattern is missing or has no line of five numbers.
std::string AcadHatchPatternFromBytes(const LibMath::Settings& s, std::string_view bytes, std::string_view name,
                                      float rotation, float& scale);
std::string ReadAcadHatchPattern(const LibMath::Settings& s, std::string_view path, std::string_view name,
                                 float& rotation, float& scale);

// ---- Vector pattern files ----------------------------------------------------------------
// The extended vector pattern string of the named pattern: start point,
// name, description, rotation, scale, the O and D values and the L, P and C
// elements. Empty as above, when an element comes before any header, or
// when the string would pass 31,999 characters.
std::string VectorHatchPatternFromBytes(const LibMath::Settings& s, std::string_view bytes, std::string_view name,
                                        float xStart, float yStart, float rotation, float& scale);
std::string ReadVectorHatchPattern(const LibMath::Settings& s, std::string_view path, std::string_view name,
                                   float xStart, float yStart, float rotation, float& scale);

} // namespace prgSxd4
