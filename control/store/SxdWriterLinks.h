// What the writers, undo entries and item routines of the record store ask
// of engine parts built elsewhere: the line primitives and ellipse drawer of
// the view, the arc, polygon, text and dimension builders, block files, the
// text-pattern reader and text outlines, the item moves and transforms of
// the drawing API, the mouse, the selection box and the clip lists of the
// traversal, the interpreter's input handles and redo string.
//
// The engine of an instance implements them (ViewLinks, KeloLinks).
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cAddString;

class SxdWriterLinks {
public:
    virtual ~SxdWriterLinks() = default;

    // ---- Drawing of new items (drawing units) ----------------------------------------
    // One segment in drawing units with a colour index, a temporary pen
    // width and a line style; a segment of no length is a dot.
    virtual void SxdLineEx(float x1, float y1, float x2, float y2, int16_t colour,
                           int16_t width, int16_t style) = 0;
    // One segment with the current pen in the colour.
    virtual void SxdLine(float x1, float y1, float x2, float y2, int16_t colour) = 0;
    // An ellipse or elliptic arc without transform.
    virtual void ShowUnTransfEllipse(float xc, float yc, float xr, float yr, float x1,
                                     float y1, float x2, float y2, int16_t colour, int16_t width,
                                     int16_t style) = 0;
    // The segments 1..n of the six arrays, with the pen.
    virtual void ShowExternalLines(const std::vector<float>& x1, const std::vector<float>& y1,
                                   const std::vector<float>& z1, const std::vector<float>& x2,
                                   const std::vector<float>& y2, const std::vector<float>& z2,
                                   int16_t colour, int16_t width, int16_t style) = 0;

    // ---- Builders of other subsystems ----------------------------------------------------
    // Appends the outline segments of a box (two corners) or of a regular
    // polygon of vertexCount vertices around the centre.
    virtual void MakeShowPolygon(cAddString& builder, int16_t boxOn, float x1, float y1, float x2,
                                 float y2, float radius, int16_t vertexCount) = 0;
    // An arc through the three points around the centre at the resolution;
    // mode -2 gives back its segment string (24 bytes a segment).
    virtual void MakeArc3Points(int16_t mode, float xc, float yc, float radius, float x1,
                                float y1, float x2, float y2, float xr, float yr, float zr,
                                int16_t resolution, int16_t colour, int16_t width, int16_t style,
                                int16_t layer, std::string& segments) = 0;
    // Appends the text record (head, measured box, insertion point and
    // scales, cell, text item, transform part, property part) to the builder.
    virtual void MakeWriteText(cAddString& builder, int16_t style, const std::string& text, float x,
                               float y, float z, float xScale, float yScale, float cellWidth,
                               float cellHeight, int16_t transformFlag, const LibMath::Matrix& matrix,
                               const std::vector<std::string>& properties, int16_t drawStyle) = 0;
    // Writes the records of one dimension; False when nothing was written.
    virtual bool PutOneDim(const std::string& points, float offset, float textX, float textY) = 0;
    // The path of a block's file; empty when the name gives none.
    virtual std::string GiveMeBlock(const std::string& name) = 0;
    // Extents and base point of a block file; False when unknown.
    virtual bool GetBlocksRange(const std::string& path, float& minX, float& minY, float& minZ,
                                float& maxX, float& maxY, float& maxZ, float& baseX,
                                float& baseY) = 0;
    // The text and font of a text-pattern string; -1 when read.
    virtual int16_t GetPatternStringTextData(const std::string& pattern, std::string& text,
                                             std::string& fontName, int32_t& charSet, int32_t& weight,
                                             int16_t& italic, int16_t& underline, int16_t& strikeOut) = 0;
    // Width and height of a text's outline at 0.6 of the height.
    virtual bool MeasureTextVectors(const std::string& text, const std::string& fontName, float height,
                                    int16_t bold, int16_t italic, float& width, float& textHeight) = 0;

    // ---- Items of the drawing API ----------------------------------------------------------
    virtual bool MoveItems(const std::vector<int32_t>& handles, float dx, float dy) = 0;
    virtual bool TransformItems(const std::vector<int32_t>& handles, const LibMath::Matrix& matrix,
                                bool transformStay) = 0;
    // Hands a handle list to the interpreter for the next job; False when refused.
    virtual bool SetInHandles(const std::vector<int32_t>& handles) = 0;
    // The command table: a name in enterm gives its number in command; an
    // empty enterm shows the name of command on the status line.
    virtual void getdspentolimsg(int16_t& command, std::string& enterm) = 0;
    // The current redo string.
    virtual std::string GetRedoStr() = 0;

    // ---- Mouse, selection box and clip lists ---------------------------------------------------
    virtual void MousePosition(int32_t& x, int32_t& y) = 0;
    // -1 when the pixel position lies inside the control's window.
    virtual int16_t fMouseIsOver(int32_t x, int32_t y) = 0;
    virtual void GetSelectBoxBounds(float& x1, float& y1, float& x2, float& y2) = 0;
    virtual void SetSelectBoxBounds(float x1, float y1, float x2, float y2) = 0;
    // The view box in pixels and the half size of the pick cursor.
    virtual void GetSelectBoxData(int32_t& minX, int32_t& minY, int32_t& maxX, int32_t& maxY, int16_t& halfSize) = 0;
    // Screen pixels to world coordinates.
    virtual void SxdMouseXY(int32_t px, int32_t py, float& x, float& y) = 0;
    virtual void EraseClipHandlesArr() = 0;
    // Copies of the clip lists (from index 1).
    virtual void GetClipHandlesArr(std::vector<int32_t>& handles, std::vector<int32_t>& zOrders) = 0;
};
