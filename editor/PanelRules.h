#pragma once
// The side panel's rules without any window: the key filter and the check
// of the pixel-width boxes, the snap steps from the two snap spins, the
// Zoom menu's presets, the alignment values, the characters of the symbol
// keys, and the stamps of user-symbol files named by a side key or a list entry.
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace ruzadu::PanelRules {

// A key typed into a pixel-width box: digits, Backspace (8), the comma (44)
// and code 128 pass; every other key becomes the comma.
int PixelWidthKey(int ascii);
// The text of pixel-width box `box` (0 screen, 1 printer) as it is stored:
// "#0.00" in the regional format; a text that is no number, or blank, is
// the box's default ("0,05", "0,9") and `valid` turns false.
QString PixelWidthText(const QString& text, int box, bool& valid);

// The snap step from the "Pref" spin (in 25ths) and from the grid tab's spin
// on ticking "Στο πλέγμα" (in tenths).
float SnapStepFromPref(double value);
float SnapStepFromGrid(double value);
// The grid step from the grid scroll bar, in tenths.
float GridStep(int value);

struct ZoomPreset {
    int index;                             // of the entry zoom1(index)
    const char* caption;
    float xMax, yMax;                      // the window (0, 0)-(xMax, yMax)
    int spin;                              // the zoom value shown
};
std::span<const ZoomPreset> ZoomPresets();
const ZoomPreset* FindZoomPreset(int index);

// The alignment value of choice k (0 to 5): 2 to the power k; no choice (-1) is 0.
int32_t AlignValue(int choice);

// The character symbol key i (0 to 64) places, as its Tag holds it.
QString SymbolKeyTag(int i);

// The 8-character stamp of a side key's symbol file "<stamp>_<name>.blk":
// the text before the first "_" with leading zeros; false when there is no
// "_" or the stamp is empty or longer than eight characters.
bool StampOfKeyFile(const QString& tag, QString& stamp);
// A list entry's stamp (its item data) as eight digits; false when it is
// negative or has more than eight digits.
bool StampOfItemData(long data, QString& stamp);
// The stamp a list entry's item data stands for, whatever its length: the
// number with the leading zeros it lost, to eight digits.
QString ItemDataStamp(long data);
// A symbol name no file name can hold ("/" or NUL), one a side key cannot
// name (a backslash), or one the list would show cut at its first dot.
bool SymbolNameRefused(const QString& name);

} // namespace ruzadu::PanelRules
