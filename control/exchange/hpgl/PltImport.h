// The control's reader of HPGL plot files (a public class of the type
// library, "Kelo.cPLT"): ImportPLTFile writes a plot's pen-down moves as
// line items and its labels as text items into the engine of one control
// instance, placed by an offset, a scale and a rotation, and reports the
// plot's extents.
//
// Reading is a stage of its own (PltScan) over the file's bytes, in the
// control's code page and used as those bytes: it understands the commands
// PU, PD, PA, PR, PG, DI, SI, SP, LB, IP (upper case only, read character
// by character) and hands every line and label to a PltReceiver, with no
// control instance involved. PltImport is the receiver that writes them
// through the instance's record store and drawing API layer.
#pragma once

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cPLT.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct KeloParts;

// Where the scan puts what it reads.
class PltReceiver {
public:
    virtual ~PltReceiver() = default;
    // A pen-down move from the last line end to the new point, both placed.
    virtual void WritePLTLine(float x1, float y1, float x2, float y2, int16_t pen) = 0;
    // A label at its placed position; h its height in drawing units, angle
    // the label direction in degrees.
    virtual void WritePLTLabel(const std::string& text, float x, float y, float h, float angle, int16_t pen) = 0;
    // The file ended right after "SP" or "SI".
    virtual void PLTBeep() = 0;
};

// What one scan is given and what it reports back.
struct PltScanSetup {
    float unit = 0.025f; // millimetres per plotter unit
    LibMath::Matrix placement; // 3 x 3, row vectors
    bool applied = false; // the placement applies from the start
    int16_t penonoff = 1;
    // Extents before the placement: the small ones start at 0, the big ones
    // at the caller's values.
    float smallx = 0, bigx = 0, smally = 0, bigy = 0;
};

// The scan of one plot file's bytes.
class PltScan {
public:
    PltScan(std::string_view bytes, PltScanSetup& setup, cGeomLib& geom, PltReceiver& out);
    // True when the file ended between two commands (or, with nothing of a
    // parameter begun, while separators were skipped); False for an end
    // inside a number, an "IP" list or right after a command letter the
    // parameter reader found. What was handed on before stays.
    bool Run();

    // The character that stands for the end of the file.
    static constexpr int kEnd = -1;

private:
    // The next character, carriage return, line feed and tab skipped;
    // kEnd at the end of the file.
    int ReadPLTChar();
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    // The parameter reader of "PU", "PD", "PA", "PR" (points, numbers 0)
    // and "DI", "SI" (two numbers). Answers whether the import goes on;
    // result_ holds the import's answer when it does not.
    bool ReadParameters(bool points, float& first, float& second, bool& gotNumbers);
    // Skips to a number character or a letter, starting with c; false at
    // the end of the file.
    bool SkipSeparators(int& c);
    void TakePoint(const std::string& first, const std::string& second);
    void Direction(float run, float rise);
    void Label();

    std::string_view bytes_;
    size_t pos_ = 0;
    PltScanSetup& s_;
    cGeomLib& geom_;
    PltReceiver& out_;

    int prev_ = kEnd, cur_ = kEnd;
    bool penDown_ = false;
    bool relative_ = false;
    float x_ = 0, y_ = 0; // current point before the placement
    float lastX_ = 0, lastY_ = 0; // last line end after it
    int16_t pen_ = 0;
    float direction_ = 0; // degrees
    float size_ = 0; // label character height, centimetres
    int32_t page_ = 1;
    bool result_ = true;
};

class PltImport : public cPLT, protected PltReceiver {
public:
    PltImport();
    ~PltImport() override;
    using cPLT::ImportPLTFile;

    // sMyProp from slot 1 (slot 0 unused). False for a missing file or a
    // plot that ends inside a command's parameters; items written stay.
    bool ImportPLTFile(const std::string& sPLTFile, int32_t myIndex, int16_t iLayer,
                       const std::vector<std::string>& sMyProp, float x0, float y0, float z0, float rScale,
                       float rAngle, int16_t penonoff, float& smallx, float& bigx, float& smally,
                       float& bigy) override;

    // The placement matrix of a scale, rotation and offset about the
    // origin; applied false when none of them changes anything.
    void PlacementMatrix(float x0, float y0, float rScale, float rAngle, LibMath::Matrix& m, bool& applied);

protected:
    void WritePLTLine(float x1, float y1, float x2, float y2, int16_t pen) override;
    void WritePLTLabel(const std::string& text, float x, float y, float h, float angle, int16_t pen) override;
    void PLTBeep() override;
    // The writers of the instance the items go through (the record store's
    // line writer, the drawing API layer's text creator); a test records
    // them on their way.
    virtual int32_t AddPLTLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr,
                               int16_t iWidth, int16_t iStyle, int16_t iLayer, const std::vector<std::string>& props);
    virtual int32_t AddPLTText(const std::string& sText, float x, float y, float z, float scalX, float scalY,
                               int16_t iTrns, const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr,
                               int16_t iWidth, int16_t iStyle, int16_t iLayer, const std::vector<std::string>& props);
    const KeloParts& Parts() const { return *parts_; }

private:

    cGeomLib geom_;
    const KeloParts* parts_ = nullptr;
    int32_t myIndex_ = 0;
    int16_t iLayer_ = 0;
    std::vector<std::string> sMyProp_;
    float z0_ = 0;
};
