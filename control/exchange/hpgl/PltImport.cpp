// Reading an HPGL plot file into line and text items.
#include "control/exchange/hpgl/PltImport.h"

#include "control/api/cKeloNav.h"
#include "control/common/KeloParts.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/exchange/PlainText.h"
#include "control/store/cModSxd.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Takes an int so that kEnd (-1) can be tested like a character and fails. A plus sign, an
// exponent letter or a comma ends a number.
bool PltNumberChar(int c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Upper case only: SkipSeparators passes over a lower-case letter as it does a comma or semicolon.
bool PltLetter(int c)
{
    return c >= 'A' && c <= 'Z';
}

// The invariant decimal parse: a point as separator, no number gives 0.
double PltValue(const std::string& text)
{
    return rt::Val(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace

// ---- The scan ----------------------------------------------------------------------------------

PltScan::PltScan(std::string_view bytes, PltScanSetup& setup, cGeomLib& geom, PltReceiver& out)
    : bytes_(bytes), s_(setup), geom_(geom), out_(out)
{
}

int PltScan::ReadPLTChar()
{
    // AtEnd() can be false and this still returns kEnd, when just line ends or tabs are left in
    // the file. Callers that test AtEnd() first must therefore still cope with kEnd.
    while (pos_ < bytes_.size()) {
        // Without the unsigned cast, a byte 0xFF could turn into -1 where char is signed, and pass
        // for kEnd.
        const unsigned char c = static_cast<unsigned char>(bytes_[pos_++]);
        if (c != '\r' && c != '\n' && c != '\t')
            return c;
    }
    return kEnd;
}

bool PltScan::Run()
{
    while (!AtEnd()) {
        // The scan slides a two-character window over the bytes, so a command is found wherever
        // its two letters meet. Helpers leave in cur_ the character that may begin the next
        // command; here it moves to prev_ and pairs with the next one read.
        prev_ = cur_;
        cur_ = ReadPLTChar();
        const int a = prev_, b = cur_;
        float first = 0, second = 0;
        bool got = false;
        // All four commands may carry points. PU and PD change just the pen, PA and PR just the
        // coordinate mode, and each setting lasts until its own pair changes it: after "PD;PR" the
        // pen is still down.
        if (a == 'P' && (b == 'U' || b == 'D' || b == 'A' || b == 'R')) {
            if (b == 'U' || b == 'D')
                penDown_ = b == 'D';
            else
                relative_ = b == 'R';
            if (!ReadParameters(true, first, second, got))
                return result_;
        } else if (a == 'P' && b == 'G') {
            // The next page lies beside the ones before: the placement now
            // applies, moved on by the extents reached so far.
            ++page_;
            // Needed even when the import began with an identity placement, because the page
            // offset is kept in the matrix and TakePoint and Label skip it while applied is false.
            // Row 3 holds the translation, as points are row vectors.
            s_.applied = true;
            s_.placement(3, 1) += s_.bigx;
            s_.placement(3, 2) += s_.smally;
        } else if (a == 'D' && b == 'I') {
            if (!ReadParameters(false, first, second, got))
                return result_;
            if (got)
                Direction(first, second);
        } else if (a == 'S' && b == 'I') {
            if (AtEnd())
                out_.PLTBeep();
            if (!ReadParameters(false, first, second, got))
                return result_;
            // The first number of SI is read but not used; the second is the character height.
            if (got)
                size_ = second;
        } else if (a == 'S' && b == 'P') {
            if (AtEnd())
                out_.PLTBeep();
            // A character that is no digit selects pen 0 and stays in cur_, so in "SPPU" the
            // second P still pairs with the U.
            cur_ = ReadPLTChar();
            pen_ = static_cast<int16_t>(cur_ >= '0' && cur_ <= '9' ? cur_ - '0' : 0);
        } else if (a == 'L' && b == 'B') {
            Label();
        } else if (a == 'I' && b == 'P') {
            // The list is skipped up to its semicolon so that its numbers are not scanned. A file
            // that ends before the semicolon makes the import answer false.
            do {
                if (AtEnd())
                    return false;
                cur_ = ReadPLTChar();
            } while (cur_ != ';');
        }
        // "CI", "VS" and every other pair: their letters and parameters
        // pass by the scan.
    }
    return true;
}

bool PltScan::SkipSeparators(int& c)
{
    // Tests c before looking for the end, so a number character or letter that is the file's last
    // byte is still reported as found.
    for (;;) {
        if (PltNumberChar(c) || PltLetter(c))
            return true;
        if (AtEnd())
            return false;
        c = ReadPLTChar();
    }
}

bool PltScan::ReadParameters(bool points, float& first, float& second, bool& gotNumbers)
{
    gotNumbers = false;
    // Every early exit goes through here: false tells Run to stop, and result_ is what Run then
    // returns.
    const auto stop = [this](bool whole) {
        result_ = whole;
        return false;
    };
    int c = ReadPLTChar();
    // The end while only separators were skipped, nothing of a parameter
    // begun: the plot is whole (a plot ends "PU;").
    if (!SkipSeparators(c))
        return stop(true);
    for (;;) {
        if (PltLetter(c)) {
            // No (more) parameters: the letter starts the next command.
            if (AtEnd())
                return stop(false);
            // The letter is already consumed and cannot be read again, so it is handed to Run
            // through cur_.
            cur_ = c;
            return true;
        }
        // The first number; the character ending it is dropped.
        std::string n1(1, static_cast<char>(c));
        for (;;) {
            if (AtEnd())
                return stop(false);
            c = ReadPLTChar();
            if (!PltNumberChar(c))
                break;
            n1 += static_cast<char>(c);
        }
        if (AtEnd())
            return stop(false);
        c = ReadPLTChar();
        if (!SkipSeparators(c) || AtEnd())
            return stop(false);
        // The second number: the character found (a letter too, which reads
        // as 0) and the number characters after it. The file's last
        // character ends it unread.
        std::string n2(1, static_cast<char>(c));
        for (;;) {
            c = ReadPLTChar();
            if (!PltNumberChar(c) || AtEnd())
                break;
            n2 += static_cast<char>(c);
        }
        // DI and SI take one pair and return, while point commands loop: "PD0,0,100,0;" calls
        // TakePoint twice.
        if (!points) {
            first = static_cast<float>(PltValue(n1));
            second = static_cast<float>(PltValue(n2));
            gotNumbers = true;
            if (AtEnd() && (PltNumberChar(c) || PltLetter(c)))
                return stop(false);
            // A letter ending the numbers starts the next command, as after
            // points; any other character is dropped.
            cur_ = c;
            return true;
        }
        // The point is taken before the end of the file is checked, so a plot cut off after a full
        // pair keeps that point.
        TakePoint(n1, n2);
        if (!SkipSeparators(c))
            return stop(true);
        if (AtEnd())
            return stop(false);
    }
}

void PltScan::TakePoint(const std::string& first, const std::string& second)
{
    // Plotter units become drawing units here: with a unit of 0.025, "1000" gives 25. The relative
    // step is added after this scaling, since x_ and y_ are already scaled.
    double x = PltValue(first) * s_.unit;
    double y = PltValue(second) * s_.unit;
    if (relative_) {
        x += x_;
        y += y_;
    }
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // A point no Single holds makes no line, to it or from it.
    if (!std::isfinite(fx) || !std::isfinite(fy))
        return;
    // Kept before the placement and updated with the pen up too, so relative moves and extents are
    // free of the import's scale, rotation and offset.
    x_ = fx;
    y_ = fy;
    // With penonoff 0 the points of all pages are measured and no line is drawn; with 1 the first
    // page alone is measured. Pen-up moves count as well.
    if (s_.penonoff == 0 || (s_.penonoff == 1 && page_ == 1)) {
        if (fx < s_.smallx)
            s_.smallx = fx;
        if (fy < s_.smally)
            s_.smally = fy;
        if (fx > s_.bigx)
            s_.bigx = fx;
        if (fy > s_.bigy)
            s_.bigy = fy;
    }
    if (s_.penonoff != 1)
        return;
    float px = fx, py = fy;
    if (s_.applied)
        geom_.TransformPoint(px, py, s_.placement);
    if (!std::isfinite(px) || !std::isfinite(py))
        return;
    if (penDown_)
        out_.WritePLTLine(lastX_, lastY_, px, py, pen_);
    // A pen-up move also sets the line start, so the next pen-down line begins where the pen was
    // carried.
    lastX_ = px;
    lastY_ = py;
}

void PltScan::Direction(float run, float rise)
{
    float angle = 0;
    // The arctangent covers just -90 to 90 degrees, so the signs choose the quadrant. Run -1 and
    // rise -1 give 45 + 180 = 225; run 1 and rise -1 give -45 + 360 = 315. A run of 0 is handled
    // apart to avoid the division.
    if (run != 0) {
        angle = LibMath::AtnDeg(rise / run);
        if (run < 0)
            angle += 180;
        else if (rise < 0)
            angle += 360;
    } else {
        angle = rise > 0 ? 90.0f : 270.0f;
    }
    direction_ = angle;
}

void PltScan::Label()
{
    std::string text;
    int c = kEnd;
    while (!AtEnd()) {
        c = ReadPLTChar();
        // Character 3 (ETX) ends a label, so semicolons and command letters inside it are text.
        // The end of the file ends it too, and the text so far is still written.
        if (c == 3)
            break;
        if (c != kEnd)
            text += static_cast<char>(c);
    }
    cur_ = c;
    if (text.find_first_not_of(' ') == std::string::npos)
        return;
    float px = x_, py = y_;
    if (s_.applied)
        geom_.TransformPoint(px, py, s_.placement);
    // The next line starts at the label's point under the present placement, which a PG may have
    // moved since the last line.
    lastX_ = px;
    lastY_ = py;
    // Centimetres to millimetres, then reduced by 0.92: a size of 0.5 gives 4.6. Before any SI the
    // size is 0, and WritePLTLabel then falls back to a scale of 1.
    const float h = static_cast<float>(static_cast<double>(size_) * 0.92 * 10);
    out_.WritePLTLabel(text, px, py, h, direction_, pen_);
}

// ---- The import --------------------------------------------------------------------------------

PltImport::PltImport() = default;
PltImport::~PltImport() = default;

void PltImport::PlacementMatrix(float x0, float y0, float rScale, float rAngle, LibMath::Matrix& m, bool& applied)
{
    m = LibMath::Matrix(3, 3);
    geom_.IdentityMatrix(m);
    applied = false;
    // Appends a factor to m. The product is held in geom_ until it is fetched, so the two calls
    // belong together.
    const auto then = [&](const LibMath::Matrix& factor) {
        int16_t u = 0;
        geom_.MultiplyMatrices(m, factor, u);
        if (u == 1)
            geom_.GetProductMatrix(m, u);
        applied = true;
    };
    int16_t built = 0;
    int32_t aux = 0;
    LibMath::Matrix f(3, 3);
    // The order matters: scale, then rotation, then offset, so the offset itself is neither scaled
    // nor turned. With scale 2 and x0 10, x = 5 lands at 20.
    if (rScale != 1) {
        geom_.ScaleMatrix(rScale, rScale, 0, 0, built, f, aux);
        if (built == 1)
            then(f);
    }
    if (rAngle != 0) {
        geom_.RotateMatrix(rAngle, 0, 0, built, f, aux);
        then(f);
    }
    if (x0 != 0 || y0 != 0) {
        geom_.MoveMatrix(x0, y0, built, f, aux);
        then(f);
    }
}

bool PltImport::ImportPLTFile(const std::string& sPLTFile, int32_t myIndex, int16_t iLayer,
                              const std::vector<std::string>& sMyProp, float x0, float y0, float z0, float rScale,
                              float rAngle, int16_t penonoff, float& smallx, float& bigx, float& smally, float& bigy)
{
    myIndex_ = myIndex;
    if (!LibFileIO::FileExists(sPLTFile))
        return false;
    const KeloParts& parts = prgGlobals::PartsOf(myIndex);
    // The scan calls back into the writers below, which reach the instance through parts_; it must
    // be set before Run.
    parts_ = &parts;
    // Declared outside the try so that the handler can still report the extents reached.
    PltScanSetup setup;
    try {
        const float unit = NeedPart(parts.KeloProp).PltUnit();
        setup.unit = unit > 0 ? unit : 0.025f;
        iLayer_ = iLayer;
        sMyProp_ = sMyProp;
        if (sMyProp_.empty())
            sMyProp_.emplace_back();
        z0_ = z0;
        NeedPart(parts.KeloNav).SmallCancel();
        // A scale of 0 stands for no scaling; used as it is, it would collapse the plot to a
        // point.
        if (rScale == 0)
            rScale = 1;
        PlacementMatrix(x0, y0, rScale, rAngle, setup.placement, setup.applied);
        setup.penonoff = penonoff;
        // The big extents grow from the caller's values, while the small ones restart at 0 and can
        // only go down.
        setup.bigx = bigx;
        setup.bigy = bigy;
        smallx = 0;
        smally = 0;
        // Binary mode hands over the bytes unchanged; ReadPLTChar drops the line ends itself.
        std::ifstream in(sPLTFile, std::ios::binary);
        if (!in)
            return false;
        // PltScan holds a view of this string, not a copy, so it must outlive the scan.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad())
            return false;
        PltScan scan(bytes, setup, geom_, *this);
        const bool whole = scan.Run();
        smallx = setup.smallx;
        bigx = setup.bigx;
        smally = setup.smally;
        bigy = setup.bigy;
        return whole;
    } catch (const std::exception&) {
        // A fault ends the import; the items written before it stay.
        smallx = setup.smallx;
        bigx = setup.bigx;
        smally = setup.smally;
        bigy = setup.bigy;
        return false;
    }
}

void PltImport::WritePLTLine(float x1, float y1, float x2, float y2, int16_t pen)
{
    AddPLTLine(x1, y1, z0_, x2, y2, z0_, pen, 1, 0, iLayer_, sMyProp_);
    NeedPart(parts_->ModSxd).MainExplodeStr();
}

int32_t PltImport::AddPLTLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr,
                              int16_t iWidth, int16_t iStyle, int16_t iLayer, const std::vector<std::string>& props)
{
    return NeedPart(parts_->ModSxd)
        .Direct_SxdLine(x1, y1, z1, x2, y2, z2, iClr, iWidth, iStyle, iLayer, props, false);
}

int32_t PltImport::AddPLTText(const std::string& sText, float x, float y, float z, float scalX, float scalY,
                              int16_t iTrns, const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr,
                              int16_t iWidth, int16_t iStyle, int16_t iLayer, const std::vector<std::string>& props)
{
    return NeedPart(parts_->KeloNav)
        .Add_Text(sText, x, y, z, scalX, scalY, iTrns, transform, TStyle, iClr, iWidth, iStyle, iLayer,
                  rt::OneBased<std::string>::FromPadded(props));
}

void PltImport::WritePLTLabel(const std::string& text, float x, float y, float h, float angle, int16_t pen)
{
    cKeloProp& prop = NeedPart(parts_->KeloProp);
    // The scale is the wanted height over two thirds of the initial text height: h 4.6 with an
    // initial height of 3 gives 4.6 / 2 = 2.3.
    float s = static_cast<float>(h / (static_cast<double>(prop.TextInitHeight()) * 2 / 3));
    // Written as a negation so that NaN, as from 0 / 0, is caught along with zero and negative
    // scales.
    if (!(s > 0))
        s = 1;
    int16_t font = prop.FontNumber();
    if (font < 1 || font > 255)
        font = 1;
    LibMath::Matrix m(3, 3);
    int16_t flag = 0;
    if (angle != 0) {
        int16_t built = 0;
        int32_t aux = 0;
        // Turns about the label's own position, so the text changes direction without moving away
        // from its point.
        geom_.RotateMatrix(angle, x, y, built, m, aux);
        flag = 1;
    } else {
        geom_.IdentityMatrix(m);
    }
    // The text takes none of the control's text settings; they come back
    // whatever the writer does.
    const PlainTextSettings plain(prop);
    // The label's bytes are in the plot's code page; the drawing keeps UTF-8.
    const std::string utf8 = LibMath::StrConvLCID(parts_->Conversion(), text, 64);
    AddPLTText(utf8, x, y, z0_, s, s, flag, m, font, pen, 1, 0, iLayer_, sMyProp_);
    NeedPart(parts_->ModSxd).MainExplodeStr();
}

void PltImport::PLTBeep()
{
    LibGen::Beep();
}
