// What the record store asks of engine parts that live elsewhere: the
// drawing traversal, the view's mapping, the redo history, the undo
// recorder, status-line messages, block files, stroke fonts and the block
// display cache. The engine of an instance implements them (the view's
// ViewLinks, the drawing API's KeloLinks); a store with no links attached
// refuses the calls that need them (error 91).
#pragma once

#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "control/store/SxdWriterLinks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cDrawing2Swf;
class cSVG;

class SxdLinks : public SxdWriterLinks {
public:
    // One walk of the whole drawing with the job flags the caller set.
    virtual void ShowObjects() = 0;
    virtual void EraseRedoStr() = 0;
    // The drawing API's redraw of the records of the page in the buffer
    // with the matrix, inside the zoom window.
    virtual void RedrawMemory(std::vector<uint8_t>& page, const LibMath::Matrix& matrix, float zx1, float zy1,
                              float zx2, float zy2) = 0;
    // The extents of the records of the page in the buffer under the
    // matrix (the drawing API's GetMemoryBorder); False when none were had.
    virtual bool GetMemoryBorder(std::vector<uint8_t>& page, const LibMath::Matrix& matrix, float& xMin,
                                 float& yMin, float& zMin, float& xMax, float& yMax, float& zMax) = 0;
    // The drawing area computed from the extents (the view's SxdWindowSize).
    virtual void SxdWindowSize() = 0;
    // World point to screen pixels.
    virtual void SxdLngPoint(float x, float y, int32_t& px, int32_t& py) = 0;
    virtual bool UndoRecorderOn() = 0;
    virtual void SetUndoRecorderOn(bool on) = 0;
    virtual bool ContinueUndo() = 0;
    // Message number n of the message table on the status line.
    virtual void ShowMessage(int16_t n) = 0;
    virtual void RenBBLFiles() = 0;
    virtual void KillBlockFiles(std::string_view name) = 0;
    virtual void sxdputmhn(std::string_view text) = 0;
    virtual void CloseSxdFonts() = 0;
    virtual void KillAllFastMem() = 0;
    // Clears all data of the drawing (which closes the store's files).
    virtual void ClearAllData() = 0;
    // The selection walk of one page: with seladd 1 it puts the addresses
    // of the records to add into work and gives their byte count; with 0
    // it takes records out of the selection and gives the bytes to cut.
    virtual void MakeSelectStr(int16_t selecton, int16_t clippos, int16_t selpos, int16_t nowi,
                               int16_t seladd, std::string& selectStr, std::string& work,
                               int32_t& bncnrt) = 0;
    // Splits a text item: a font descriptor between two byte-1 marks
    // (result -1, the font values and lStart filled) and a file reference
    // ("@F:" name, left in asciifl). Nothing found: 0, outputs untouched.
    virtual int16_t GiveMeTextAsciiFile(const std::string& text, std::string& asciifl, int16_t& TStyle,
                                        std::string& sFontName, int16_t& fItalic, int16_t& fUnderline,
                                        int16_t& fStrikeOut, int16_t& fBold, int32_t& lCharSet,
                                        int32_t& lStart) = 0;
    // 1 when the first box touches the second (the command support's box test).
    virtual int16_t SxdSelectBox(float ax1, float ay1, float ax2, float ay2, float bx1,
                                 float by1, float bx2, float by2) = 0;
    // The relation of polygon a to polygon b (points from index 1); False
    // when it could not be found. Relation 2 is "out".
    virtual bool PolygonsRelation(const std::vector<float>& ax, const std::vector<float>& ay,
                                  const std::vector<float>& bx, const std::vector<float>& by,
                                  int16_t& relation) = 0;
    // Whether the screen regions of the two outlines (points from index 1)
    // overlap in the current view; False as well when a region cannot be
    // made (the painters' prgSxd4::RegionsMeet).
    virtual bool OutlinesMeet(const std::vector<float>& ax, const std::vector<float>& ay,
                              const std::vector<float>& bx, const std::vector<float>& by) = 0;
    // An outline (vertices from index 1) with a line-style pattern,
    // transformed by the matrix when transform is not 0, closed when closed
    // is not 0; result -1 when it drew the outline.
    virtual void DrawStyleShape(const std::vector<float>& x, const std::vector<float>& y,
                                int16_t colour, int16_t width, int16_t lineStyle, int16_t transform,
                                const LibMath::Matrix& matrix, int16_t shape, int16_t closed,
                                int16_t& result) = 0;
    // The control's window handle.
    virtual int32_t hwnd() = 0;
    // Reinstalls the mouse services after a change of mouse type.
    virtual void Mouseins() = 0;
    // Esc read from the control's keys during a long walk: True stops it.
    // The interpreter answers it where there is one; none: False.
    virtual bool SeeForCancel() { return false; }
    // Width and height of the drawing surface in pixels.
    virtual int32_t ScaleWidth() = 0;
    virtual int32_t ScaleHeight() = 0;

    // ---- Drawing and picking of outlines and external items ------------------
    // -1 when the segment answers the pick box or selection window in the
    // current selection mode.
    virtual int32_t SxdSelectLine(float x1, float y1, float x2, float y2, int32_t attribute) = 0;
    // One segment as a LINE entity of the open DXF output.
    virtual void NearDXFline(float x1, float y1, float z1, float x2, float y2, float z2,
                             int16_t layer, int16_t colour, int16_t style) = 0;
    // The pixel width of a line width value on the drawing surface: at least 1.
    virtual int16_t DrawFWidth(int16_t width) = 0;

    // ---- Writers of the export walks ---------------------------------------------------
    // The DXF writer of the command support and the SVG and SWF writers of
    // the drawing API (oSVG, oSWF).
    // Layer name, colour (group 62) and line type (group 6) of the next entities.
    virtual void SetDxfLayer(int16_t layer) = 0;
    virtual void SetDxfColor(int16_t colour) = 0;
    virtual void SetDxfStyle(int16_t style) = 0;
    // The vertices as a POLYLINE with VERTEX entities.
    virtual void DxfPolygon(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z) = 0;
    // The polyline the command support collected (PushPolyLineVertices),
    // unless isBlock is not 0.
    virtual void SetDxfPolyLine(int16_t isBlock, int16_t width, int16_t layer, int16_t colour,
                                int16_t drawColour) = 0;
    // One shape record: a text pattern as TEXT, a point or line shape as
    // POINT or LINE, any other as its outline polygon.
    virtual void ExportShapeToDxf(int32_t count, const std::vector<float>& x, const std::vector<float>& y,
                                  const std::vector<float>& z, const KeloFill_t& fill, int16_t layer,
                                  int16_t blockLike, int16_t drawColour, int16_t colour, int16_t style) = 0;
    // The SVG and SWF writers; null when there is none.
    virtual cSVG* oSVG() = 0;
    virtual cDrawing2Swf* oSWF() = 0;
};
