// The movie server the movie export talks to: a movie and the objects
// (shapes, texts, fonts, pictures) handed to it. The export knows only
// these operations, so tests can record what it asks; NewSwfMovie gives
// our own encoder, which writes an uncompressed version-6 movie of one
// frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class swfObject {
public:
    virtual ~swfObject() = default;
    virtual void SetCircle(int32_t x, int32_t y, int32_t radius) = 0;
    virtual void SetOrigin(int32_t x, int32_t y) = 0;
    virtual void SetEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void SetLineWidth(int32_t width) = 0;
    virtual void SetFillColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) = 0;
    virtual void SetTextPosition(int32_t x, int32_t y) = 0;
    virtual void SetRotation(int32_t angle) = 0; // degrees x 65536
    virtual void SetNoFill() = 0;
    virtual void LineTo(int32_t dx, int32_t dy) = 0;
    virtual void SetPicture(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t pixelWidth,
                            int32_t pixelHeight, const std::string& jpegFile) = 0;
    virtual void SetFontName(const std::string& fontName) = 0;
    virtual void SetLineColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) = 0;
    // The glyphs of the text's characters (the text in UTF-8).
    virtual void DefineFontText(const std::string& fontName, const std::string& text, int32_t code,
                                int32_t reserved) = 0;
    virtual void SetTextFont(const std::string& id, swfObject* font, int32_t reserved1, int32_t reserved2,
                             int32_t size) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
};

class swfMovie {
public:
    virtual ~swfMovie() = default;
    // False when the file cannot be written.
    virtual bool SaveMovie(const std::string& file) = 0;
    virtual void SetMovieSize(int32_t width, int32_t height) = 0;
    virtual void SetFrameRate(int32_t framesPerSecond) = 0;
    virtual void AddObject(swfObject& object) = 0;
    virtual void PrepareObject(int32_t reserved) = 0;
    virtual void SetBackground(uint8_t red, uint8_t green, uint8_t blue) = 0;
    // A new object of this server.
    virtual std::unique_ptr<swfObject> NewObject() = 0;
};

std::unique_ptr<swfMovie> NewSwfMovie();
