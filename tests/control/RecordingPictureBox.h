/*
 * Replaces the device with a memory of itself: a setter or drawing call appends a Call to one
 * shared list, then updates the fields the getters answer from, so the code under test reads back
 * its own writes. Drawing calls also move the current point, which Print and a following LineTo
 * depend on. A test can seed the fields directly, which leaves no trace in the list, then run its
 * code and compare the list or just the names.
 */
#pragma once
// A picture box for the geometry class's tests: every call, getters
// excepted, is recorded in order as its name and its arguments; the
// properties are plain fields the setters write.

#include "control/geometry/GeoPictureBox.h"

#include <string>
#include <utility>
#include <vector>

struct RecordingPictureBox : GeoPictureBox {
    struct Call {
        std::string name; // "DrawMode", "Line", "Circle", ...
        std::vector<double> args;
        // Holds the printed text for Print and the face name for the two font calls; it stays
        // empty for calls that go through Note.
        QString text;
    };
    std::vector<Call> calls;
    float left = 0, top = 0, width = 1000, height = 1000;
    float outerWidth = 1500, outerHeight = 1500; // twips
    // Divides pixels into units in ScaleX, ScaleY and TextWidth, so it must not be zero. At 2, ten
    // pixels become 5 units. Changing the scale fields does not change it.
    float pixelsPerUnit = 1;
    int16_t drawMode = 13, drawWidth = 1, drawStyle = 0;
    int32_t foreColor = 0;
    float currentX = 0, currentY = 0;
    GeoFont font;

    // The names of the calls, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.name);
        return out;
    }

    float ScaleLeft() const override { return left; }
    void ScaleLeft(float v) override { Note("ScaleLeft", {v}), left = v; }
    float ScaleTop() const override { return top; }
    void ScaleTop(float v) override { Note("ScaleTop", {v}), top = v; }
    float ScaleWidth() const override { return width; }
    void ScaleWidth(float v) override { Note("ScaleWidth", {v}), width = v; }
    float ScaleHeight() const override { return height; }
    void ScaleHeight(float v) override { Note("ScaleHeight", {v}), height = v; }
    float Width() const override { return outerWidth; }
    float Height() const override { return outerHeight; }
    float ScaleX(float pixels) const override { return pixels / pixelsPerUnit; }
    float ScaleY(float pixels) const override { return pixels / pixelsPerUnit; }
    float TwipsPerPixelY() const override { return 15; }

    int16_t DrawMode() const override { return drawMode; }
    void DrawMode(int16_t v) override { Note("DrawMode", {double(v)}), drawMode = v; }
    int32_t ForeColor() const override { return foreColor; }
    // A double holds every int32_t exactly, so a recorded colour can be compared with ==.
    void ForeColor(int32_t v) override { Note("ForeColor", {double(v)}), foreColor = v; }
    int16_t DrawWidth() const override { return drawWidth; }
    void DrawWidth(int16_t v) override { Note("DrawWidth", {double(v)}), drawWidth = v; }
    int16_t DrawStyle() const override { return drawStyle; }
    void DrawStyle(int16_t v) override { Note("DrawStyle", {double(v)}), drawStyle = v; }

    float CurrentX() const override { return currentX; }
    void CurrentX(float v) override { Note("CurrentX", {v}), currentX = v; }
    float CurrentY() const override { return currentY; }
    void CurrentY(float v) override { Note("CurrentY", {v}), currentY = v; }
    void PSet(float x, float y, int32_t colour) override
    {
        Note("PSet", {x, y, double(colour)});
        currentX = x, currentY = y;
    }
    void Line(float x1, float y1, float x2, float y2, int32_t colour) override
    {
        Note("Line", {x1, y1, x2, y2, double(colour)});
        // The far end becomes the current point, so a LineTo after this continues from there.
        currentX = x2, currentY = y2;
    }
    void LineTo(float x2, float y2, int32_t colour) override
    {
        // The start is not among the arguments; it is the current point left by the call before.
        Note("LineTo", {x2, y2, double(colour)});
        currentX = x2, currentY = y2;
    }
    void Circle(float x, float y, float radius, int32_t colour, double start, double end) override
    {
        Note("Circle", {x, y, radius, double(colour), start, end});
        // The centre becomes the current point, not a point on the outline.
        currentX = x, currentY = y;
    }
    // Print takes no position, so the current point is recorded as its arguments. It is not
    // advanced, so two prints in a row record the same place.
    void Print(const QString& text) override { calls.push_back({"Print", {currentX, currentY}, text}); }
    // Counts one pixel for each QString code unit, whatever the font: "abcd" at pixelsPerUnit 2 is
    // 2 units wide.
    float TextWidth(const QString& text) const override { return float(text.size()) / pixelsPerUnit; }
    void Font(const GeoFont& f) override
    {
        calls.push_back({"Font", {double(f.Height), double(f.Width), double(f.Escapement)}, f.FaceName});
        font = f;
    }
    GeoFont Font() const override { return font; }
    GeoFont SelectFont(const GeoFont& f) override
    {
        // Weight and character set are recorded here but not by Font, so the two calls have
        // argument lists of different lengths.
        calls.push_back({"SelectFont",
                         {double(f.Height), double(f.Width), double(f.Escapement), double(f.Weight),
                          double(f.CharSet)},
                         f.FaceName});
        // Copied before the overwrite, so the caller gets the earlier font and can select it
        // again.
        GeoFont old = font;
        font = f;
        return old;
    }

private:
    void Note(const char* name, std::vector<double> args) { calls.push_back({name, std::move(args), {}}); }
};
