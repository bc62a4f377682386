#pragma once
// Desktop services the drawing control calls:
// opening a document or link with the program the desktop associates with
// it, new GUIDs, the system colours by index, and a metafile picture on the
// clipboard.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace win32 {

// --- documents and links (Services.cpp, platform_win32) ----------------------------
// Opens a file, a web address or a "mailto:" link with the desktop's
// program for it; never through a shell command line. Tests install a
// handler that gets the target instead (an empty function restores the
// desktop).
bool OpenDocument(const QString& target);
void SetOpenDocumentHandlerForTests(std::function<bool(const QString&)> handler);

// --- GUIDs (Guid.cpp, platform_win32_core) ----------------------------------------
// A new random GUID (version 4), its bytes as Windows lays the structure out.
std::array<uint8_t, 16> NewGuid();
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal digits.
QString GuidString(const std::array<uint8_t, 16>& guid);

// --- system colours (SysColors.cpp, platform_win32_core) --------------------------
// The colour (0x00BBGGRR) of a system colour number (0 scroll bar ... 30 menu
// bar) from the table the host installed, else the standard defaults; 0 for
// a number outside the table.
uint32_t GetSysColor(int index);
bool IsSysColorIndex(int index);
// The host installs its desktop's colours; an empty table restores the defaults.
void SetSysColorTable(const std::vector<uint32_t>& colours);

// --- the clipboard's metafile picture (Services.cpp, platform_win32) --------------
// Our form of the Windows metafile picture: the map mode, the extents and the
// metafile's bytes (its 18-byte header and records).
struct MetafilePicture {
    int32_t mapMode = 0;
    int32_t xExt = 0;
    int32_t yExt = 0;
    QByteArray bits;
};
// Replaces the clipboard's content by the picture; with a placeable file it
// is also offered as "image/x-wmf" to other programs.
bool SetClipboardMetafilePicture(const MetafilePicture& picture, const QByteArray& placeableFile = {});
// Our form when the clipboard holds it, else "image/x-wmf" (the extents from
// a placeable header's box, map mode 8); false when it holds neither.
bool GetClipboardMetafilePicture(MetafilePicture& picture);

} // namespace win32
