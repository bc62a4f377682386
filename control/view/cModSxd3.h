// The engine's raster primitives of a control instance: lines, points,
// circles, ellipses and wide lines in pixels of the drawing surface, with
// a palette colour index (negative: the surface's current pen colour) and
// a selected flag, and the boxes of the interactive commands.
//
// One object per instance (KeloParts::ModSxd3); it draws through the
// device primitives of the instance's drawing surface (SurfaceOf).
#pragma once

#include "control/common/KeloParts.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeloSurface;
class cKeloProp;

class cModSxd3 {
public:
    explicit cModSxd3(const KeloParts& parts);
    cModSxd3(const cModSxd3&) = delete;
    cModSxd3& operator=(const cModSxd3&) = delete;
    // Closes the macro file left open.
    ~cModSxd3();

    int32_t klIndex();
    const KeloParts& Parts() const { return parts_; }

    // A line; a single point (pen colour untouched) when both ends coincide.
    void KeloLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel);
    // The same on the surface and settings object of instance k already
    // found (error 91 without settings when the colour is asked).
    void KeloLine(KeloSurface& surface, cKeloProp* prop, int32_t k, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  int16_t atr, int16_t fIsSel);
    // One point; the pen colour is not changed.
    void KeloPSet(int16_t xmm, int16_t ymm, int16_t atr, int16_t fIsSel);
    void KeloNoFilledCircle(int32_t x, int32_t y, int32_t r, int16_t atr, int16_t fIsSel);
    // A circle when aR = bR, else an ellipse.
    void KeloEllipse(int32_t x, int32_t y, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel);
    void KeloEllipseSolid(int32_t x, int32_t y, int32_t aR, int32_t bR, int16_t atr, int16_t fIsSel,
                          int16_t fillatr);
    // A wide line of iPaxos pixels through its outline; the surface's
    // answer, 0 after an error.
    int16_t KeloWidthLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t iPaxos,
                          int16_t fIsSel);
    // One side of a box in colour styl (halves to even); nothing while
    // AutoRedraw is off.
    void graphpsetline(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float styl);
    void graphlinebox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float styl);
    // The sides take styl[1] .. styl[4].
    void graphcolorbox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const std::vector<float>& styl);

    // The host's mouse drawing (the settings' MouseDrawing: segments of x1,
    // y1, x2, y2 in drawing units, colour, width, style) at the mouse pixel
    // (oldxm, oldym): the copy shown is erased and the drawing drawn anew in
    // the overwrite mode. True when it drew the drawing at a new position. A
    // zoom change or a click forgets the copy without erasing it, since the
    // view is being redrawn. Errors of a step are ignored.
    bool ExtraCrossHair(int16_t oldxm, int16_t oldym, int16_t oldstauros, int16_t oldselecton, int32_t xminv,
                        int32_t yminv, int32_t xmaxv, int32_t ymaxv, int16_t click);

    // ---- The stroke-font builder (command 45, cModSxd3_fonts.cpp) ----------------------
    // Asks the font file's name and builds it from the glyph block files of
    // the name's first folder level; delcmnd 1.
    void MakeSxdFontFile(int16_t viewcl, int16_t& delcmnd, const std::vector<std::string>& sProperties);
    // The font of codes first..last from folder's glyph files; False (the old
    // file kept) when it could not be written.
    bool Makefonts(float first, float last, const std::string& folder, const std::string& FontFile,
                   const std::vector<std::string>& sProperties);
    // The straight segments of one glyph block file into Passtring, less its
    // base point, through the block walk's line collection; the name emptied.
    void LoadOnlyLinesFile(std::string& name, const std::vector<std::string>& sProperties);
    // "Font File: " and 20 blanks through the input box; the answer trimmed
    // and checked (CheckFileName); boxans 1 accepted.
    void FontFileDialogBox(int16_t viewcl, int16_t& boxans, std::string& FontFile);
    void PassRuzaduLine(float& x1, float& y1, float& z1, float& x2, float& y2, float& z2);
    void TaxiNomisi(std::string& passtring);
    void MakeTwoDim(std::string& passtring);
    // The glyph's segments (24 bytes each) and its base point.
    std::string Passtring;
    float BaseX = 0, BaseY = 0, BaseZ = 0;
    // The macro player (control/interp): reads the next lines of MacroFile,
    // opening it first when it is not the file open now (one open under
    // another name is closed). A command line gives energty; "_MVM" lines
    // move the engine mouse by pixels (XP=, YP=, and the next line is read
    // at once) or the entry point by world units (XA=, YA=); a "_MCLK" line
    // gives mclk 1; any other text is left in MacroMs as typed text. "EOF"
    // or the end of the file closes it and empties MacroFile. A file that
    // cannot be opened raises error 53 with MacroFile emptied, so that
    // playback ends. Lines are CR LF text in code page 1253, upper-cased
    // and without trailing blanks.
    void MacroFileEnergeia(std::string& MacroFile, float& entryX, float& entryY, int16_t& energty, int16_t& mclk,
                           std::string& MacroMs);
    // The macro file open for input: its number (0: none) and its name as
    // MacroFile gave it.
    int16_t MacroFileNo = 0;
    std::string MacroFileName;
    // Closes the macro file, when one is open.
    void CloseMacroFile();

private:
    // The segments of a mouse drawing, seven values each.
    using Segments = std::vector<std::array<float, 7>>;
    void DrawSegments(const Segments& segments);

    // The pen colour of palette index atr, when atr is not negative.
    void PenColour(KeloSurface& surface, int16_t atr);
    // The same for an atr not negative, with the settings found.
    void PenColour(KeloSurface& surface, cKeloProp* prop, int16_t atr);

    const KeloParts& parts_;
    // The mouse drawing as last drawn.
    int16_t LastMouseX = 0, LastMouseY = 0, MouseDrawingShown = 0;
    Segments shownCopy_;
};
