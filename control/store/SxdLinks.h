// What the record store asks of engine parts that live elsewhere: the
// drawing traversal, the view's mapping, the redo history, the undo
// recorder, status-line messages, block files, stroke fonts and the block
// display cache. Each member does nothing by default; the engine of an
// instance overrides what it has, and tests plug stand-ins in.
#pragma once

#include "control/common/LibMath.h"
#include "control/store/SxdWriterLinks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SxdLinks : public SxdWriterLinks {
public:
    // One walk of the whole drawing with the job flags the caller set.
    virtual void ShowObjects() {}
    virtual void EraseRedoStr() {}
    // World point to screen pixels.
    virtual void SxdLngPoint(float x, float y, int32_t& px, int32_t& py)
    {
        px = static_cast<int32_t>(x);
        py = static_cast<int32_t>(y);
    }
    virtual bool UndoRecorderOn() { return false; }
    virtual void SetUndoRecorderOn(bool /*on*/) {}
    virtual bool ContinueUndo() { return false; }
    // Message number n of the message table on the status line.
    virtual void ShowMessage(int16_t /*n*/) {}
    virtual void RenBBLFiles() {}
    virtual void KillBlockFiles(std::string_view /*name*/) {}
    virtual void sxdputmhn(std::string_view /*text*/) {}
    virtual void CloseSxdFonts() {}
    virtual void KillAllFastMem() {}
    // Clears all data of the drawing (which closes the store's files).
    virtual void ClearAllData() {}
    // The selection walk of one page: with seladd 1 it puts the addresses
    // of the records to add into work and gives their byte count; with 0
    // it takes records out of the selection and gives the bytes to cut.
    virtual void MakeSelectStr(int16_t /*selecton*/, int16_t /*clippos*/, int16_t /*selpos*/, int16_t /*nowi*/,
                               int16_t /*seladd*/, std::string& /*selectStr*/, std::string& /*work*/,
                               int32_t& bncnrt)
    {
        bncnrt = 0;
    }
    // Splits a text item: a font descriptor between two byte-1 marks
    // (result -1, the font values and lStart filled) and a file reference
    // ("@F:" name, left in asciifl). Nothing found: 0, outputs untouched.
    virtual int16_t GiveMeTextAsciiFile(const std::string& /*text*/, std::string& asciifl, int16_t& /*TStyle*/,
                                        std::string& /*sFontName*/, int16_t& /*fItalic*/, int16_t& /*fUnderline*/,
                                        int16_t& /*fStrikeOut*/, int16_t& /*fBold*/, int32_t& /*lCharSet*/,
                                        int32_t& /*lStart*/)
    {
        asciifl.clear();
        return 0;
    }
    // 1 when the first box touches the second (the command support's box test).
    virtual int16_t SxdSelectBox(float /*ax1*/, float /*ay1*/, float /*ax2*/, float /*ay2*/, float /*bx1*/,
                                 float /*by1*/, float /*bx2*/, float /*by2*/)
    {
        return 0;
    }
    // The relation of polygon a to polygon b (points from index 1); False
    // when it could not be found. Relation 2 is "out".
    virtual bool PolygonsRelation(const std::vector<float>& /*ax*/, const std::vector<float>& /*ay*/,
                                  const std::vector<float>& /*bx*/, const std::vector<float>& /*by*/,
                                  int16_t& relation)
    {
        relation = 2;
        return false;
    }
    // An outline (vertices from index 1) with a line-style pattern,
    // transformed by the matrix when transform is not 0, closed when closed
    // is not 0; result -1 when it drew the outline.
    virtual void DrawStyleShape(const std::vector<float>& /*x*/, const std::vector<float>& /*y*/,
                                int16_t /*colour*/, int16_t /*width*/, int16_t /*lineStyle*/, int16_t /*transform*/,
                                const LibMath::Matrix& /*matrix*/, int16_t /*shape*/, int16_t /*closed*/,
                                int16_t& result)
    {
        result = 0;
    }
    // The text and its font settings read back from a text-pattern string;
    // -1.
    virtual int16_t GetPatternStringTextData(const std::string& /*pattern*/, std::string& text,
                                             std::string& fontName, int32_t& charSet, int32_t& weight,
                                             int16_t& italic, int16_t& underline, int16_t& strikeOut)
    {
        text.clear();
        fontName.clear();
        charSet = -1;
        weight = 400;
        italic = underline = strikeOut = 0;
        return -1;
    }
    // The control's window handle.
    virtual int32_t hwnd() { return 0; }
    // Reinstalls the mouse services after a change of mouse type.
    virtual void Mouseins() {}
    // Width and height of the drawing surface in pixels.
    virtual int32_t ScaleWidth() { return 0; }
    virtual int32_t ScaleHeight() { return 0; }

    // ---- Drawing and picking of outlines and external items ------------------
    // -1 when the segment answers the pick box or selection window in the
    // current selection mode.
    virtual int32_t SxdSelectLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/, int32_t /*attribute*/)
    {
        return 0;
    }
    // One segment as a LINE entity of the open DXF output.
    virtual void NearDXFline(float /*x1*/, float /*y1*/, float /*z1*/, float /*x2*/, float /*y2*/, float /*z2*/,
                             int16_t /*layer*/, int16_t /*colour*/, int16_t /*style*/)
    {
    }
    // The pixel width of a line width value on the drawing surface: at least 1.
    virtual int16_t DrawFWidth(int16_t width) { return width < 1 ? int16_t(1) : width; }
};
