// A drawing as an RTF file holding one Windows metafile picture, and the
// table of Windows paper sizes.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace prgPrint {

// The width and height in millimetres and the English name of a Windows
// paper code; false (outputs untouched) for a code the table lacks.
bool GetPaperSizeMM(int32_t paperCode, float& widthMM, float& heightMM, std::string& name);

// Writes path as RTF: with the header flag a one-page A4 document around the
// picture, else the picture group alone. The source is a metafile handle
// when the metafile flag is set, else a memory DC whose pixels 0,0 ..
// width, height are copied; width and height are pixels (20 metafile units
// each). False, and an existing file kept, when the recording comes out
// empty or any write fails.
bool ExportRTF(std::string_view path, int32_t source, int32_t width, int32_t height, bool header,
               bool metafileFlag, int32_t klIndex);
// Writes the picture group of a metafile file (its bytes as they are) to an
// open numbered file; width and height in metafile units.
bool WriteRtfPicture(int16_t fileNumber, std::string_view metafilePath, float width, float height);

} // namespace prgPrint
