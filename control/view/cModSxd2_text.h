// One call of the text renderer (cModSxd2::SxdText): its arguments, what
// its set-up found (pass, forced stroke font, the Windows font of the
// text, cell and glyph scales, the widened view box) and the pen of the
// stroke route. The Windows-font line step (cModSxd2::SxdWinText) gets it
// whole.
#pragma once

#include "control/common/LibMath.h"
#include "control/construct/StrokeFontFile.h"
#include "control/store/cModSxd2.h"

#include <cstdint>
#include <string>
#include <vector>

class cKeloDim;
class cKeloProp;

struct SxdTextCall {
    SxdTextCall(cModSxd2& s2_, cKeloDim& dim_, cKeloProp& prop_, int16_t& DxfOut_, float& BoxX1_, float& BoxY1_,
                float& BoxX2_, float& BoxY2_, float& X_, float& Y_, float& ScaleX_, float& ScaleY_, float& CellWidth_,
                float& CellHeight_, int16_t& iClr_, int16_t iFontNumber_, int16_t& TransformOn_,
                const LibMath::Matrix& Matrix_, int16_t& MeasureOn_, int16_t& FastTextOn_, int16_t InBlock_,
                int16_t& Align_, const std::string& sElementId_)
        : s2(s2_), dim(dim_), prop(prop_), DxfOut(DxfOut_), BoxX1(BoxX1_), BoxY1(BoxY1_), BoxX2(BoxX2_),
          BoxY2(BoxY2_), X(X_), Y(Y_), ScaleX(ScaleX_), ScaleY(ScaleY_), CellWidth(CellWidth_),
          CellHeight(CellHeight_), iClr(iClr_), iFontNumber(iFontNumber_), TransformOn(TransformOn_),
          Matrix(Matrix_), MeasureOn(MeasureOn_), FastTextOn(FastTextOn_), InBlock(InBlock_), Align(Align_),
          sElementId(sElementId_)
    {
    }
    cModSxd2& s2;
    cKeloDim& dim;
    cKeloProp& prop;
    // The arguments, in the renderer's order.
    int16_t& DxfOut;
    float &BoxX1, &BoxY1, &BoxX2, &BoxY2;
    float &X, &Y, &ScaleX, &ScaleY, &CellWidth, &CellHeight;
    int16_t& iClr;
    int16_t iFontNumber;
    int16_t& TransformOn;
    const LibMath::Matrix& Matrix;
    int16_t& MeasureOn;
    int16_t& FastTextOn;
    int16_t InBlock;
    int16_t& Align;
    const std::string& sElementId;

    // ---- Set-up -------------------------------------------------------------
    int16_t pass = 0;      // 0 screen, 1 printer or plotter, 2 memory lines, 3 fast lines
    bool forced = false;   // the stroke font forced (numbers above 247, plotter output)
    int16_t winFont = 0;   // -1 when a Windows font applies to the text
    std::string fontName;  // the Windows font's data
    int16_t italic = 0, underline = 0, strikeOut = 0, bold = 0;
    int32_t charSet = -1;
    float w = 0, h = 0;     // advance and line step
    float gsx = 1, gsy = 1; // glyph scales
    float vx1 = 0, vy1 = 0, vx2 = 0, vy2 = 0; // the view widened by one cell
    std::string itemText;   // the text proper, for the outline route
    bool fromFile = false;
    int16_t styleFont = 0;  // the font number after the forced-font steps
    int32_t fileLines = 0;  // lines of a text file already handed on

    // ---- Stroke route -----------------------------------------------------------
    bool started = false, measured = false, cancelled = false, outlineDone = false;
    double penX = 0, penY = 0; // kept in double: a long line adds many advances
    std::vector<StrokeFont::Segment> glyph; // of the code fetched last

    void Run(const std::string& TextStr);
    void ReadFileLines(const std::string& name);
    void LineStep(const std::string& line);
    void StrokeLine(const std::string& line);
    void Glyph(int code);
    void Segment(float x1, float y1, float x2, float y2);
    void Load(int16_t font);
    void Release();
    StrokeFont::Reader* Reader();
};
