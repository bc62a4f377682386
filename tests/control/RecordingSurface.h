#pragma once
// A drawing surface for the painters' tests: records every device primitive
// with its pixel arguments, its colour index and selected flag and the pen
// (colour, width, raster operation) it met; the pen members are plain
// fields that count their writes.

#include "control/common/KeloSurface.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RecordingSurface : KeloSurface {
    struct Call {
        std::string name;          // "mLine", "mPSet", "mNoFilledCircle", ...
        std::vector<int32_t> args; // pixel arguments in the member's order
        int16_t atr = 0, fIsSel = 0;
        int32_t foreColor = 0, width = 0, mode = 0;
    };
    std::vector<Call> calls;
    int32_t width = 800, height = 600;
    int32_t drawMode = 13, foreColor = 0, penWidth = 1, drawStyle = 0, dc = 0;
    float resolution = 0;
    int foreColorWrites = 0, penWidthWrites = 0, drawModeWrites = 0, clears = 0, pixelResCalls = 0;
    int16_t answer = -1; // what every primitive answers
    // World to pixels for SingleToLong; unset: the point's truncation.
    std::function<void(float, float, int32_t&, int32_t&)> toPixels;

    // The calls of one primitive.
    std::vector<Call> Of(const std::string& name) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.name == name)
                out.push_back(c);
        return out;
    }

    int32_t ScaleWidth() override { return width; }
    int32_t ScaleHeight() override { return height; }
    int32_t DrawMode() override { return drawMode; }
    void DrawMode(int32_t v) override
    {
        drawMode = v;
        ++drawModeWrites;
    }
    int32_t ForeColor() override { return foreColor; }
    void ForeColor(int32_t v) override
    {
        foreColor = v;
        ++foreColorWrites;
    }
    int32_t pWidth() override { return penWidth; }
    void pWidth(int32_t v) override
    {
        penWidth = v;
        ++penWidthWrites;
    }
    int32_t DrawStyle() override { return drawStyle; }
    void DrawStyle(int32_t v) override { drawStyle = v; }
    int32_t hDC() override { return dc; }
    void SetPixelRes(int32_t& /*hdc*/) override { ++pixelResCalls; }
    float PixelResolution() override { return resolution; }
    void PixelResolution(float v) override { resolution = v; }
    void SingleToLong(float x, float y, int32_t& px, int32_t& py) override
    {
        if (toPixels) {
            toPixels(x, y, px, py);
            return;
        }
        px = static_cast<int32_t>(x);
        py = static_cast<int32_t>(y);
    }
    void Cls() override { ++clears; }

    int16_t Record(const char* name, std::vector<int32_t> args, int16_t atr, int16_t fIsSel)
    {
        calls.push_back({name, std::move(args), atr, fIsSel, foreColor, penWidth, drawMode});
        return answer;
    }
    int16_t mLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel) override
    {
        return Record("mLine", {x1, y1, x2, y2}, atr, fIsSel);
    }
    int16_t mLineTo(int32_t x2, int32_t y2, int16_t atr, int16_t fIsSel) override
    {
        return Record("mLineTo", {x2, y2}, atr, fIsSel);
    }
    int16_t mCircle(int32_t x, int32_t y, int32_t r, int16_t atr, int16_t fIsSel) override
    {
        return Record("mCircle", {x, y, r}, atr, fIsSel);
    }
    int16_t mNoFilledCircle(int32_t x, int32_t y, int32_t r, int16_t atr, int16_t fIsSel) override
    {
        return Record("mNoFilledCircle", {x, y, r}, atr, fIsSel);
    }
    int16_t mCircleSolid(int32_t x, int32_t y, int32_t r, int16_t atr, int16_t fIsSel, int16_t fillatr) override
    {
        return Record("mCircleSolid", {x, y, r, fillatr}, atr, fIsSel);
    }
    int16_t mEllipse(int32_t x, int32_t y, int32_t a, int32_t b, int16_t atr, int16_t fIsSel) override
    {
        return Record("mEllipse", {x, y, a, b}, atr, fIsSel);
    }
    int16_t mEllipseSolid(int32_t x, int32_t y, int32_t a, int32_t b, int16_t atr, int16_t fIsSel,
                          int16_t fillatr) override
    {
        return Record("mEllipseSolid", {x, y, a, b, fillatr}, atr, fIsSel);
    }
    int16_t mPlayWidthLine(const rt::OneBased<int32_t>& xV, const rt::OneBased<int32_t>& yV, int16_t atr,
                           int16_t iPaxos, int16_t fIsSel) override
    {
        std::vector<int32_t> args;
        for (int32_t i = 1; i <= xV.UBound() && i <= yV.UBound(); ++i) {
            args.push_back(xV[i]);
            args.push_back(yV[i]);
        }
        args.push_back(iPaxos);
        return Record("mPlayWidthLine", std::move(args), atr, fIsSel);
    }
    int16_t mPSet(int32_t x, int32_t y, int16_t atr, int16_t fIsSel) override
    {
        return Record("mPSet", {x, y}, atr, fIsSel);
    }
    // mText records xPos, yPos, lTxtHeight, lTxtWidth, lTxtEscapement,
    // lTxtWeight, wFormat, bx1, by1, bx2, by2 and keeps the text and font.
    std::vector<std::string> texts, fonts;
    int16_t mText(std::string& sText, std::string& sFontName, int32_t xPos, int32_t yPos, int32_t lTxtHeight,
                  int32_t lTxtWidth, int32_t lTxtEscapement, int32_t lTxtWeight, int16_t /*fItalic*/,
                  int16_t /*fUnderline*/, int16_t /*fStrikeOut*/, int32_t /*lCharSet*/, int16_t atr, int16_t fIsSel,
                  int32_t wFormat, int32_t bx1, int32_t by1, int32_t bx2, int32_t by2) override
    {
        texts.push_back(sText);
        fonts.push_back(sFontName);
        Record("mText", {xPos, yPos, lTxtHeight, lTxtWidth, lTxtEscapement, lTxtWeight, wFormat, bx1, by1, bx2, by2},
               atr, fIsSel);
        return answer;
    }
    // A text's extent: extentPerChar pixels a character, the height asked;
    // extentOk false makes the device fail.
    bool extentOk = true;
    int32_t extentPerChar = 8;
    int extentCalls = 0;
    bool TextExtentPoint(const std::string& sText, const std::string& /*sFontName*/, int32_t TxtHeight,
                         int32_t /*TxtWidth*/, int32_t /*TxtEscapement*/, int32_t /*TxtWeight*/, int16_t /*fItalic*/,
                         int16_t /*fUnderline*/, int16_t /*fStrikeOut*/, int32_t /*lCharSet*/, int32_t& dX,
                         int32_t& dY) override
    {
        ++extentCalls;
        dX = static_cast<int32_t>(sText.size()) * extentPerChar;
        dY = TxtHeight;
        return extentOk;
    }
    std::vector<int32_t> colorClears; // the colours of ColorCls
    void ColorCls(int32_t crColor) override { colorClears.push_back(crColor); }
};
