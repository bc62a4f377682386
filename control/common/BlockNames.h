// Block names: at most eight letters, whatever their bytes. Inside the
// control a name is UTF-8 text; the insert record keeps it in an 8-byte
// field in the drawing's code page, one byte a letter, as the record's
// other texts (the undo entry and the kill list keep that form too).
#pragma once

#include "control/common/LibMath.h"

#include <string>
#include <string_view>

namespace BlockNames {

inline constexpr size_t Most = 8; // letters of a name, bytes of the record field

// The letters (code points) of a UTF-8 name.
size_t Letters(std::string_view utf8);

// The name cut after its first n letters, never inside one.
std::string Cut(std::string_view utf8, size_t n = Most);

// The name as the record field holds it (code-page bytes, not padded). A
// name with a letter the code page has not keeps its UTF-8 bytes when they
// fit the field. Empty when the name does not fit: it would not find its
// file again.
std::string Field(const LibMath::Settings& s, std::string_view utf8);

// The name a record field (or a name taken from one) holds, as text. A
// field that is valid UTF-8 is taken as it stands: pure ASCII is the same
// in both forms, and drawings saved before the field held the code page
// keep short non-Latin names there in UTF-8. Names from the dialogs pass
// unchanged.
std::string Text(const LibMath::Settings& s, std::string_view field);

} // namespace BlockNames
