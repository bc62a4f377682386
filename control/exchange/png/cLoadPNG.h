// The control's own PNG reader: one object for one picture. The caller
// sets the picture box, the background and the switches, and OpenPNG reads
// the file chunk by chunk, inflates the image data with the object's own
// inflater, undoes the row filters and the Adam7 interlace, converts the
// pixels to a device-independent bitmap (palette, tRNS transparency and
// alpha over a background) and paints it into the box through LibApi.
// ReadImageInfo reads only the pixel size and kind of a PNG, GIF, BMP or
// JPEG file.
//
// Files come from outside: every length is checked against the file, an
// IHDR that PNG does not allow or that the bitmap services could not hold
// is refused (ErrorNumber 2) before any image buffer is made, and no error
// leaves the object. Chunk CRCs, the zlib header and the Adler-32 are not
// checked; gAMA and the other colour chunks are read but not applied.
#pragma once

#include "control/common/LibMath.h"
#include "control/exchange/png/Inflate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace LibApi {
class PaintTarget;
}

class cLoadPNG {
public:
    // Texts of tEXt and zTXt chunks are converted with the code page of
    // these settings' locale.
    explicit cLoadPNG(const LibMath::Settings& settings = {});

    int32_t ImageWidth() const { return imageWidth_; }
    int32_t ImageHeight() const { return imageHeight_; }
    int32_t ImageType() const { return imageType_; } // 0 unknown, 1 GIF, 2 JPEG, 3 PNG, 4 BMP
    int32_t FileSize() const { return fileSize_; }
    // Sizes are read whole (PNG and BMP 32-bit, GIF, JPEG and the older
    // 12-byte BMP header 16-bit unsigned); a file that cannot be read
    // leaves them all 0.
    void ReadImageInfo(const std::string& path);
    // Always 0; failures in ErrorNumber: 1 not a PNG (or not readable),
    // 2 a header that cannot be decoded, 3 a chunk running past the file,
    // 4 no image data.
    int32_t OpenPNG(const std::string& path);
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Bitdepht() const { return bitDepth_; }
    int32_t ColorType() const { return colorType_; }
    int32_t Compression() const { return compression_; }
    int32_t Filter() const { return filter_; }
    int32_t Interlacing() const { return interlacing_; }
    int32_t ErrorNumber() const { return errorNumber_; }
    bool HaveAlpha() const { return haveAlpha_; }
    bool HaveTransparence() const { return haveTransparence_; }
    // Booleans of the automation world: any non-zero value switches
    // transparency on, only True (-1) switches alpha blending on.
    void SetTrans(int16_t value) { setTrans_ = value != 0; }
    void SetAlpha(int16_t value) { setAlpha_ = value == -1; }
    bool HasBKGDChunk() const { return hasBKGDChunk_; }
    int32_t BkgdColor() const { return bkgdColor_; }
    // Keyword, character 0, text, character 0 per chunk, as UTF-8.
    const std::string& Text() const { return text_; }
    const std::string& zText() const { return zText_; }
    const std::string& ModiTime() const { return modiTime_; }
    double gama() const { return gamma_ / 100000.0; }
    // The picture whose pixels lie under transparent parts; none set means
    // a plain colour.
    void SetBackgroundPicture(LibApi::PaintTarget* picture) { backgroundPicture_ = picture; }
    void SetOwnBkgndColor(bool& sw, int32_t colour);
    void SetPicBox(LibApi::PaintTarget* box) { picBox_ = box; }
    void SetToBkgrnd(bool& flag, int32_t& x, int32_t& y);

    // The scanline stages' pure helpers.
    static uint8_t PaethPredictor(int32_t a, int32_t b, int32_t c);
    // Bytes of a pass row of an image w wide at bits per pixel, for a
    // column pattern such as "1357".
    static int64_t PassRowBytes(int64_t w, int32_t bits, const char* pattern);
    // The inflater of this object (its fixed tables are kept across calls).
    Inflate& Inflater() { return inflate_; }

private:
    using Bytes = std::vector<uint8_t>;

    // Chunks and decoding.
    void ReadIHDR(const uint8_t* data, size_t size);
    void ReadBKGD();
    void ReadZTXt(const uint8_t* data, size_t size);
    void ReadTIME(const uint8_t* data, size_t size);
    bool HeaderIsDecodable() const;
    void DecodeImage();
    void AppendText(std::string& to, const uint8_t* data, size_t size);

    // Scanlines (rows top-down, no filter bytes, no padding).
    int64_t BitsPerPixel() const;
    int64_t BytesPerPixel() const;
    int64_t RowBytes() const;
    Bytes UnfilterImage(const Bytes& data) const;
    Bytes Deinterlace(const Bytes& data) const;
    // Bytes of all seven passes' rows, each with its filter byte.
    int64_t InterlacedBytes() const;
    static void UnfilterSub(uint8_t* row, const uint8_t* prior, int64_t n, int64_t bpp);
    static void UnfilterUp(uint8_t* row, const uint8_t* prior, int64_t n, int64_t bpp);
    static void UnfilterAverage(uint8_t* row, const uint8_t* prior, int64_t n, int64_t bpp);
    static void UnfilterPaeth(uint8_t* row, const uint8_t* prior, int64_t n, int64_t bpp);
    static void UnfilterRow(uint8_t* row, int32_t filterType, const uint8_t* prior, int64_t n, int64_t bpp);
    static Bytes UnpackSamples(const uint8_t* row, int64_t n, int32_t bits, int64_t pixels);
    void ScatterPassRow(Bytes& image, const uint8_t* row, int64_t pixels, int32_t pass, int64_t imageRow,
                        int64_t pixelSize) const;

    // Pixel conversion, transparency and painting.
    void ConvertAndPaint(Bytes image);
    static void ReduceTo8Bit(Bytes& image);
    static void SwapRGB(Bytes& image);
    static void SwapRGBA(Bytes& image);
    void PadRows(Bytes& image, int32_t depth) const;
    void Expand2Bit(Bytes& image) const;
    static void ExpandGrayAlpha(Bytes& image);
    void FlipRows(Bytes& image, int64_t rowSize) const;
    Bytes ApplyPaletteTransparency(const Bytes& image, int32_t depth, const Bytes& palette,
                                   const Bytes& alpha) const;
    Bytes ApplyColorKey(const Bytes& image, const std::vector<bool>& keyed) const;
    std::vector<bool> ColorKeyMatches(const Bytes& image) const;
    void BlendWithBackground(Bytes& image);
    static void FillBackground(Bytes& buffer, int32_t colour, int64_t rowSize);
    void Paint(const Bytes& image, int32_t depth, bool topDown);

    LibMath::Settings settings_;
    Inflate inflate_;

    int32_t imageWidth_ = 0, imageHeight_ = 0, imageType_ = 0, fileSize_ = 0;
    int32_t width_ = 0, height_ = 0;
    int32_t bitDepth_ = 0, colorType_ = 0, compression_ = 0, filter_ = 0, interlacing_ = 0;
    int32_t errorNumber_ = 0;
    Bytes palette_;
    Bytes compressed_;
    Bytes transparency_;
    bool haveTransparence_ = false;
    Bytes background_;
    bool hasBKGDChunk_ = false;
    int32_t bkgdColor_ = 0;
    std::string text_, zText_, modiTime_;
    int64_t gamma_ = 0;
    bool setTrans_ = false, setAlpha_ = false;
    bool haveAlpha_ = false;
    LibApi::PaintTarget* backgroundPicture_ = nullptr;
    LibApi::PaintTarget* picBox_ = nullptr;
    bool inPlace_ = false;
    int32_t x_ = 0, y_ = 0;
    int32_t ownBackground_ = 0;
    int32_t workingDepth_ = 0;
};
