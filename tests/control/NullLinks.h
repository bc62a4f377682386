// The do-nothing engine links of the tests: every member of SxdLinks and
// SxdWriterLinks writes nothing, draws nothing and answers 0 (or False, or
// an empty text), and the block display cache draws nothing. Tests attach
// these (or a fake derived from them) to a store where the view's links
// (ViewLinks) would bring more than the test needs.
#pragma once

#include "control/common/LibMath.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd2.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NullLinks : public SxdLinks {
public:
    void SxdLineEx(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int16_t /*colour*/, int16_t /*width*/,
                   int16_t /*style*/) override
    {
    }
    void SxdLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int16_t /*colour*/) override {}
    void ShowUnTransfEllipse(float /*xc*/, float /*yc*/, float /*xr*/, float /*yr*/, float /*x1*/, float /*y1*/,
                             float /*x2*/, float /*y2*/, int16_t /*colour*/, int16_t /*width*/,
                             int16_t /*style*/) override
    {
    }
    void ShowExternalLines(const std::vector<float>& /*x1*/, const std::vector<float>& /*y1*/,
                           const std::vector<float>& /*z1*/, const std::vector<float>& /*x2*/,
                           const std::vector<float>& /*y2*/, const std::vector<float>& /*z2*/, int16_t /*colour*/,
                           int16_t /*width*/, int16_t /*style*/) override
    {
    }
    void MakeShowPolygon(cAddString& /*builder*/, int16_t /*boxOn*/, float /*x1*/, float /*y1*/, float /*x2*/,
                         float /*y2*/, float /*radius*/, int16_t /*vertexCount*/) override
    {
    }
    void MakeArc3Points(int16_t /*mode*/, float /*xc*/, float /*yc*/, float /*radius*/, float /*x1*/, float /*y1*/,
                        float /*x2*/, float /*y2*/, float /*xr*/, float /*yr*/, float /*zr*/, int16_t /*resolution*/,
                        int16_t /*colour*/, int16_t /*width*/, int16_t /*style*/, int16_t /*layer*/,
                        std::string& segments) override
    {
        segments.clear();
    }
    void MakeWriteText(cAddString& /*builder*/, int16_t /*style*/, const std::string& /*text*/, float /*x*/,
                       float /*y*/, float /*z*/, float /*xScale*/, float /*yScale*/, float /*cellWidth*/,
                       float /*cellHeight*/, int16_t /*transformFlag*/, const LibMath::Matrix& /*matrix*/,
                       const std::vector<std::string>& /*properties*/, int16_t /*drawStyle*/) override
    {
    }
    bool PutOneDim(const std::string& /*points*/, float /*offset*/, float /*textX*/, float /*textY*/) override
    {
        return false;
    }
    std::string GiveMeBlock(const std::string& /*name*/) override { return {}; }
    bool GetBlocksRange(const std::string& /*path*/, float& /*minX*/, float& /*minY*/, float& /*minZ*/, float& /*maxX*/,
                        float& /*maxY*/, float& /*maxZ*/, float& /*baseX*/, float& /*baseY*/) override
    {
        return false;
    }
    bool MeasureTextVectors(const std::string& /*text*/, const std::string& /*fontName*/, float /*height*/,
                            int16_t /*bold*/, int16_t /*italic*/, float& width, float& textHeight) override
    {
        width = 0;
        textHeight = 0;
        return false;
    }
    bool MoveItems(const std::vector<int32_t>& /*handles*/, float /*dx*/, float /*dy*/) override { return false; }
    bool TransformItems(const std::vector<int32_t>& /*handles*/, const LibMath::Matrix& /*matrix*/,
                        bool /*transformStay*/) override
    {
        return false;
    }
    bool SetInHandles(const std::vector<int32_t>& /*handles*/) override { return false; }
    void getdspentolimsg(int16_t& /*command*/, std::string& /*enterm*/) override {}
    std::string GetRedoStr() override { return {}; }
    void MousePosition(int32_t& x, int32_t& y) override
    {
        x = 0;
        y = 0;
    }
    int16_t fMouseIsOver(int32_t /*x*/, int32_t /*y*/) override { return 0; }
    void GetSelectBoxBounds(float& x1, float& y1, float& x2, float& y2) override { x1 = y1 = x2 = y2 = 0; }
    void SetSelectBoxBounds(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) override {}
    void GetSelectBoxData(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY, int16_t& halfSize) override
    {
        minX = minY = maxX = maxY = 0;
        halfSize = 0;
    }
    void SxdMouseXY(int32_t px, int32_t py, float& x, float& y) override
    {
        x = static_cast<float>(px);
        y = static_cast<float>(py);
    }
    void EraseClipHandlesArr() override {}
    void GetClipHandlesArr(std::vector<int32_t>& handles, std::vector<int32_t>& zOrders) override
    {
        handles.assign(1, 0);
        zOrders.assign(1, 0);
    }

    void ShowObjects() override {}
    void EraseRedoStr() override {}
    void RedrawMemory(std::vector<uint8_t>&, const LibMath::Matrix&, float, float, float, float) override {}
    bool GetMemoryBorder(std::vector<uint8_t>&, const LibMath::Matrix&, float&, float&, float&, float&, float&,
                         float&) override
    {
        return false;
    }
    void SxdWindowSize() override {}
    void SxdLngPoint(float x, float y, int32_t& px, int32_t& py) override
    {
        px = static_cast<int32_t>(x);
        py = static_cast<int32_t>(y);
    }
    bool UndoRecorderOn() override { return false; }
    void SetUndoRecorderOn(bool /*on*/) override {}
    bool ContinueUndo() override { return false; }
    void ShowMessage(int16_t /*n*/) override {}
    void RenBBLFiles() override {}
    void KillBlockFiles(std::string_view /*name*/) override {}
    void sxdputmhn(std::string_view /*text*/) override {}
    void CloseSxdFonts() override {}
    void KillAllFastMem() override {}
    void ClearAllData() override {}
    void MakeSelectStr(int16_t /*selecton*/, int16_t /*clippos*/, int16_t /*selpos*/, int16_t /*nowi*/,
                       int16_t /*seladd*/, std::string& /*selectStr*/, std::string& /*work*/, int32_t& bncnrt) override
    {
        bncnrt = 0;
    }
    int16_t GiveMeTextAsciiFile(const std::string& /*text*/, std::string& asciifl, int16_t& /*TStyle*/,
                                std::string& /*sFontName*/, int16_t& /*fItalic*/, int16_t& /*fUnderline*/,
                                int16_t& /*fStrikeOut*/, int16_t& /*fBold*/, int32_t& /*lCharSet*/,
                                int32_t& /*lStart*/) override
    {
        asciifl.clear();
        return 0;
    }
    int16_t SxdSelectBox(float /*ax1*/, float /*ay1*/, float /*ax2*/, float /*ay2*/, float /*bx1*/, float /*by1*/,
                         float /*bx2*/, float /*by2*/) override
    {
        return 0;
    }
    bool PolygonsRelation(const std::vector<float>& /*ax*/, const std::vector<float>& /*ay*/,
                          const std::vector<float>& /*bx*/, const std::vector<float>& /*by*/,
                          int16_t& relation) override
    {
        relation = 2;
        return false;
    }
    bool OutlinesMeet(const std::vector<float>& /*ax*/, const std::vector<float>& /*ay*/,
                      const std::vector<float>& /*bx*/, const std::vector<float>& /*by*/) override
    {
        return false;
    }
    void DrawStyleShape(const std::vector<float>& /*x*/, const std::vector<float>& /*y*/, int16_t /*colour*/,
                        int16_t /*width*/, int16_t /*lineStyle*/, int16_t /*transform*/,
                        const LibMath::Matrix& /*matrix*/, int16_t /*shape*/, int16_t /*closed*/,
                        int16_t& result) override
    {
        result = 0;
    }
    int16_t GetPatternStringTextData(const std::string& /*pattern*/, std::string& text, std::string& fontName,
                                     int32_t& charSet, int32_t& weight, int16_t& italic, int16_t& underline,
                                     int16_t& strikeOut) override
    {
        text.clear();
        fontName.clear();
        charSet = -1;
        weight = 400;
        italic = underline = strikeOut = 0;
        return -1;
    }
    int32_t hwnd() override { return 0; }
    void Mouseins() override {}
    int32_t ScaleWidth() override { return 0; }
    int32_t ScaleHeight() override { return 0; }
    int32_t SxdSelectLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int32_t /*attribute*/) override
    {
        return 0;
    }
    void NearDXFline(float /*x1*/, float /*y1*/, float /*z1*/, float /*x2*/, float /*y2*/, float /*z2*/,
                     int16_t /*layer*/, int16_t /*colour*/, int16_t /*style*/) override
    {
    }
    int16_t DrawFWidth(int16_t width) override { return width < 1 ? int16_t(1) : width; }
    void SetDxfLayer(int16_t) override {}
    void SetDxfColor(int16_t) override {}
    void SetDxfStyle(int16_t) override {}
    void DxfPolygon(const std::vector<float>&, const std::vector<float>&, const std::vector<float>&) override {}
    void SetDxfPolyLine(int16_t, int16_t, int16_t, int16_t, int16_t) override {}
    void ExportShapeToDxf(int32_t, const std::vector<float>&, const std::vector<float>&, const std::vector<float>&,
                          const KeloFill_t&, int16_t, int16_t, int16_t, int16_t, int16_t) override
    {
    }
    cSVG* oSVG() override { return nullptr; }
    cDrawing2Swf* oSWF() override { return nullptr; }
};

class NullFastLinesDraw : public FastLinesDraw {
public:
    void KeloLine(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/, int16_t /*colour*/,
                  int16_t /*fIsSel*/) override
    {
    }
    void NearShowLine(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/, int16_t /*colour*/,
                      int16_t /*pixels*/, int16_t /*fIsSel*/) override
    {
    }
    void SxdLineEx(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int16_t /*colour*/, int16_t /*width*/,
                   int16_t /*style*/) override
    {
    }
    int32_t SxdSelectLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int16_t /*colour*/,
                          int16_t /*pixels*/) override
    {
        return 0;
    }
    int16_t DrawFWidth(int16_t width) override { return width < 1 ? int16_t(1) : width; }
};
