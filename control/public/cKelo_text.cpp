// The text and dimension members built on other members of the control: a
// text item (moved within the alignment width when centred or
// right-aligned), a plain text file as one text, and the chain dimensions
// of the whole drawing; their dispatch entries.
#include "control/api/cKeloNav.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/CodePage.h"

#include <cmath>
#include <fstream>
#include <string_view>

namespace {

// Pen style values that Add_Text reads as the alignment of a text.
constexpr int16_t TextCentred = 16, TextRight = 8;
// The store keeps its switches as 16-bit integers, on being -1. Compare with this value and not
// with 1.
constexpr int16_t TextTrue = -1;
// A text file stops growing past this many characters.
constexpr size_t TextFileMost = 30000;

// The first neighbouring pair closer than the smallest dimension loses its
// second value, again and again, while 2 values or more remain.
void TextThinNodes(std::vector<float>& v, float smallest)
{
    // A limit of 0 turns thinning off, and even equal neighbours stay.
    if (smallest == 0)
        return;
    // Starts again from the front after each removal, since the next value is then measured from a
    // new neighbour. With 0, 3, 5, 10 and a limit of 4, the 3 goes, then 0 to 5 is wide enough and
    // 5 and 10 stay. The first value is never removed.
    for (bool found = true; found && v.size() >= 2;) {
        found = false;
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const float gap = v[i + 1] - v[i];
            // The tolerance makes a gap equal to the limit count as too small, so rounding in the
            // coordinates does not decide it.
            if (gap < smallest || std::fabs(gap - smallest) <= 0.0001f) {
                v.erase(v.begin() + static_cast<std::ptrdiff_t>(i + 1));
                found = true;
                break;
            }
        }
    }
}

} // namespace

// Turns angle and scale into one matrix about the insertion point, sets the font switches for the
// time of the call, has the engine write the text, and moves the finished item if an alignment
// width applies. Returns the new handle, or 0 when nothing was made. Several arguments are
// corrected in place and seen by the caller: line ends in sText, an iFontNumber outside 1 to 255,
// an sScale of 0 or less, and the pen's colour, width and layer.
int32_t cKelo::Add_Text(std::string& sText, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                        float& sScale, int16_t& iFontNumber, float& Angle, bool fBold, bool fItalic, bool fUnderline,
                        bool fStrikeOut, int32_t lCharSet, Pen& pen)
{
    int32_t h = 0;
    SetIndex();
    if (!shell_->fSessionOn || !shell_->Enabled() || klIndex_ == 0)
        return 0;
    const cKeloNav::Props props = KeloPublic::ItemProperties(vItemProperties);
    if (iFontNumber < 1 || iFontNumber > 255)
        iFontNumber = 1;
    // Drops the line feed of each pair, so "A\r\nB" becomes "A\rB". The search goes on just behind
    // the kept carriage return, which also handles pairs that follow each other directly.
    for (size_t at = sText.find("\r\n"); at != std::string::npos; at = sText.find("\r\n", at + 1))
        sText.erase(at + 1, 1);
    // The style is the text's alignment: resolved on a copy, the caller's
    // own value stays.
    Pen resolved = pen;
    PenDefaults(resolved, false);
    pen.iClr = resolved.iClr;
    pen.iWidth = resolved.iWidth;
    pen.iLayer = resolved.iLayer;
    int16_t style = resolved.iStyle;

    cGeomLib& geom = instance_->Geom();
    LibMath::Matrix m;
    geom.IdentityMatrix(m);
    // iTrns tells the engine whether the matrix counts: it stays 0 for a text with neither angle
    // nor scale, whose matrix is the identity.
    int16_t iTrns = 0, built = 0;
    int32_t aux = 0;
    if (Angle != 0) {
        geom.RotateMatrix(Angle, X, Y, built, m, aux);
        iTrns = 1;
    }
    if (sScale <= 0)
        sScale = 1;
    float scale = sScale;
    if (sScale != 1) {
        LibMath::Matrix s;
        geom.ScaleMatrix(sScale, sScale, X, Y, built, s, aux);
        if (iTrns != 0) {
            int16_t u = 0;
            // The product is not returned by the multiplication but fetched from geom afterwards,
            // so no other multiplication may come between these two calls.
            geom.MultiplyMatrices(s, m, u);
            geom.GetProductMatrix(m, u);
        } else {
            m = s;
        }
        iTrns = 1;
        // The matrix now holds the scale. Passing it on as a factor too would enlarge the text
        // twice: with sScale 2 it would come out 4 times the size.
        scale = 1.0f;
    }

    cKeloProp& prop = instance_->Prop();
    // 0 means that no move follows. With an alignment width in force, a centred or right-aligned
    // text is written with style 0 and shifted later, because its width can be measured only once
    // the item exists. alignStyle remembers which shift was asked for.
    float alignWidth = 0;
    const int16_t alignStyle = style;
    if (prop.TextAlignWidth() != 0 && prop.PltTextQuality() != TextTrue &&
        (style == TextCentred || style == TextRight)) {
        alignWidth = prop.TextAlignWidth();
        style = 0;
    }

    // The text writer takes the font switches from the store: the caller's
    // for this text, the store's own put back on every path.
    struct Fonts {
        cKeloProp& prop;
        int16_t bold, italic, underline, strike;
        int32_t charset;
        // Runs when the function ends, also after an exception. The old values are read when fonts
        // is built, so it must be built before the first switch below is set. The caller's
        // switches also stay in force while the new text is measured and moved.
        ~Fonts()
        {
            prop.FontBold(bold);
            prop.FontItalic(italic);
            prop.FontUnderline(underline);
            prop.FontStrikethrough(strike);
            prop.FontCharset(charset);
        }
    } fonts{prop, prop.FontBold(), prop.FontItalic(), prop.FontUnderline(), prop.FontStrikethrough(),
            prop.FontCharset()};
    const auto flag = [](bool b) { return static_cast<int16_t>(b ? TextTrue : 0); };
    prop.FontBold(flag(fBold));
    prop.FontItalic(flag(fItalic));
    prop.FontUnderline(flag(fUnderline));
    prop.FontStrikethrough(flag(fStrikeOut));
    prop.FontCharset(lCharSet);

    ItemFrame("Add_Text", {.guard = false, .instanceCheck = false}, [&] {
        h = nav_->Add_Text(sText, X, Y, z, scale, scale, iTrns, m, iFontNumber, resolved.iClr, resolved.iWidth, style,
                           resolved.iLayer, props);
        if (h == 0 || alignWidth == 0 || prop.PltTextQuality() == TextTrue)
            return;
        float tx = 0, ty = 0, w = 0, th = 0, ta = 0;
        int32_t lines = 0;
        // Only a single line narrower than the alignment width is moved. A failed measurement,
        // several lines or a line that fills the width leave the text where it was written, and
        // its handle is still returned.
        if (!GetTextGeometry(h, tx, ty, w, th, ta, lines) || lines != 1 || !(alignWidth > w))
            return;
        // With an alignment width of 100 and a text 40 wide, a centred text moves by 30 and a
        // right-aligned one by 60.
        const float d = alignStyle == TextCentred ? (alignWidth - w) / 2 : alignWidth - w;
        float ox = X, oy = Y;
        // The distance is laid off along the text's angle, so a turned text slides along its own
        // baseline. MoveItems gets the difference between the two points.
        geom.PolarPoint(X, Y, d, Angle, ox, oy);
        // The list counts from 1: the 0 only fills the unused first place, and the handle follows
        // it.
        LongArr moved{0, h};
        MoveItems(moved, ox - X, oy - Y);
    });
    return h;
}

// Reads the whole file inside the frame and adds the text after the frame has ended, through
// Add_Text, so all of that member's corrections apply. TStyle is passed as the font number: a
// value outside 1 to 255 comes back as 1.
int32_t cKelo::Add_TextFile(std::string& sTextFile, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                            float& sScale, int16_t& TStyle, float& sAngle, Pen& pen)
{
    std::string text;
    // Set only when the file was read. A frame that did not run the body, a missing file and one
    // that does not open all end in the result 0.
    bool read = false;
    ItemFrame("Add_TextFile", FrameSteps{true, true, false}, [&] {
        if (!LibFileIO::FileExists(sTextFile))
            return;
        // A plain text file is in the locale's code page: each line becomes
        // the program's own text. The limit counts the text's bytes, so that
        // a text of Greek letters (two bytes each) still fits in one record.
        std::ifstream in(sTextFile, std::ios::binary);
        if (!in)
            return;
        const rt::CodePage& page = rt::CodePage::Get(LibMath::CodePageOf(instance_->Settings()));
        // The size is tested before each line, so the line that crosses the limit is still taken
        // whole. At 29990 bytes a line of 50 goes in and, with its carriage return, makes 30041,
        // after which reading stops.
        for (std::string line; text.size() <= TextFileMost && std::getline(in, line);) {
            // The stream is binary, so the carriage return of a Windows line end is still on the
            // line and would otherwise be doubled below.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // An empty line or one of spaces only becomes a single space, so no line of the text
            // is without a character.
            const bool blank = line.find_first_not_of(' ') == std::string::npos;
            text.append(blank ? std::string(" ") : page.BytesToUtf8(line));
            text += '\r';
        }
        // Reaching the end sets the stream's fail state in normal use, so only bad() tells a real
        // read error. An empty file counts as read.
        read = !in.bad();
    });
    if (!read)
        return 0;
    return Add_Text(text, X, Y, z, vItemProperties, sScale, TStyle, sAngle, false, false, false, false, -1, pen);
}

// Dimensions the drawing's nodes in two chains, one along the bottom edge and one along the right,
// each with an overall dimension further out. True means that at least one item was made, and only
// then is vRetHandles written. OffsetD and the pen are corrected in place.
bool cKelo::Add_AllDimensions(float& OffsetD, float& sSmallestDim, rt::Variant& vRetHandles,
                              const rt::Variant& vItemProperties, Pen& pen)
{
    bool ok = false;
    SetIndex();
    if (!shell_->fSessionOn || !shell_->Enabled())
        return false;
    // A step the interpreter has yet to take (an offset's point given just
    // before) makes its items first, with their own notice: they are not
    // dimensions.
    nav_->ActionIfIdle();
    shell_->HoldNewUserItemsOn = true;
    // Takes the flag back on every way out, including an exception. It sets false and does not
    // restore an earlier value, so such holds must not be nested.
    struct Hold {
        KeloShell& shell;
        ~Hold() { shell.HoldNewUserItemsOn = false; }
    } hold{*shell_};
    ItemFrame("Add_AllDimensions", {.guard = false, .instanceCheck = false}, [&] {
        const cKeloNav::Props props = KeloPublic::ItemProperties(vItemProperties);
        if (OffsetD <= 0)
            OffsetD = 1;
        PenDefaults(pen, false);
        // The handle counter is read before and after the work. The handles each Add_Dim reports
        // are dropped, and the range between the two readings becomes the result, so nothing else
        // may make items in between.
        const int32_t h0 = instance_->Handles().Handle();
        // The bounds are worked out before they are fetched and before the first dimension is
        // added, so the new dimensions do not push the edges outwards.
        shell_->CalcBoundsDrawing();
        float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
        shell_->GetBoundsDrawing(xMin, yMin, zMin, xMax, yMax, zMax);
        cKeloNav::Floats xs, ys;
        if (nav_->GetAllNodes(xs, ys)) {
            const auto dim = [&](float x1, float y1, float x2, float y2, float offset, float xDir, float yDir) {
                cKeloNav::Handles_t made;
                return nav_->Add_Dim(x1, y1, x2, y2, offset, xDir, yDir, props, made, pen.iClr, pen.iWidth,
                                     pen.iStyle, pen.iLayer);
            };
            // One chain along a side: each neighbouring pair, then the
            // overall dimension unless the chain is that one already.
            const auto chain = [&](std::vector<float> v, const std::function<bool(float, float, float, int)>& one) {
                // v is a copy, so thinning one chain leaves the node lists alone. Fewer than 2
                // values left means no dimension on this side.
                TextThinNodes(v, sSmallestDim);
                if (v.size() < 2)
                    return;
                int made = 0;
                for (size_t i = 0; i + 1 < v.size(); ++i)
                    made += one(v[i], v[i + 1], OffsetD, 1) ? 1 : 0;
                // Nodes at 0, 4 and 10 give 0 to 4 and 4 to 10 at OffsetD, then 0 to 10 at twice
                // that. Nodes at 0 and 10 give one dimension that already spans the side, so no
                // second is added.
                if (made != 1)
                    one(v.front(), v.back(), 2 * OffsetD, 2);
            };
            // The padded lists carry a filler in front, because the node arrays count from 1. It
            // has to go, or it would be dimensioned as a node.
            std::vector<float> xv = xs.Padded(), yv = ys.Padded();
            xv.erase(xv.begin());
            yv.erase(yv.begin());
            chain(xv, [&](float a, float b, float offset, int level) {
                // The level moves the direction point away from the edge. With yMin 0 and OffsetD
                // 1 it lies at -2 for the chain and at -4 for the overall dimension. The vertical
                // chain does the same to the right of xMax.
                return dim(a, yMin, b, yMin, offset, (xMax - xMin) / 2, yMin - 2 * level * OffsetD);
            });
            chain(yv, [&](float a, float b, float offset, int level) {
                return dim(xMax, a, xMax, b, offset, xMax + 2 * level * OffsetD, (yMax - yMin) / 2);
            });
        }
        const int32_t h1 = instance_->Handles().Handle();
        if (h1 > h0) {
            vRetHandles = KeloPublic::HandleRange(h0, h1);
            instance_->Store().RedrawNewText();
            ok = true;
        }
    });
    return ok;
}

// ---- Dispatch entries ----------------------------------------------------------------------------------------

namespace KeloPublic {

namespace {

// The pen arguments from `first` on: missing ones -1.
cKelo::Pen TextPenOf(com::Args& a, size_t first)
{
    cKelo::Pen pen;
    // The order colour, width, style, layer is that of the arguments, and TextPenBack must use the
    // same one.
    int16_t* fields[] = {&pen.iClr, &pen.iWidth, &pen.iStyle, &pen.iLayer};
    for (size_t i = 0; i < 4; ++i)
        if (!a.Missing(first + i))
            *fields[i] = a[first + i].toInt();
    return pen;
}

// The resolved pen values back into the arguments given.
void TextPenBack(com::Args& a, size_t first, const cKelo::Pen& pen)
{
    // An argument the caller left out is skipped, so a default found for it is not reported back.
    const int16_t fields[] = {pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer};
    for (size_t i = 0; i < 4; ++i)
        if (!a.Missing(first + i))
            a[first + i] = rt::Variant(fields[i]);
}

// Turns a missing argument into an empty variant, which the members accept for item properties.
rt::Variant TextOptional(com::Args& a, size_t i) { return a.Missing(i) ? rt::Variant() : a[i]; }

} // namespace

void InstallTextMembers(cKelo& k, com::DispatchTable& t)
{
    using com::Args;
    using K = com::MemberKind;
    // Arguments 0 to 2 are the offset, the smallest dimension and the handles, 3 the item
    // properties, 4 to 7 the pen. The first three and the pen values given are written back after
    // the call, since the member corrects or fills them.
    t.Put({"Add_AllDimensions", 0x600302e2, K::Method, 2, 8, [&k](Args& a, rt::Variant& r) {
               float offset = a[0].toSingle(), smallest = a[1].toSingle();
               rt::Variant handles = a[2];
               cKelo::Pen pen = TextPenOf(a, 4);
               r = k.Add_AllDimensions(offset, smallest, handles, TextOptional(a, 3), pen);
               a[0] = rt::Variant(offset);
               a[1] = rt::Variant(smallest);
               a[2] = handles;
               TextPenBack(a, 4, pen);
           }});
    // Argument 4 is the item properties, 5 to 7 scale, font and angle, 8 to 11 the pen, 12 to 15
    // the font switches, 16 the character set. Missing ones become scale 1, font 1, angle 0,
    // switches off and character set -1. Scale and font go back only if they were given.
    t.Put({"Add_Text", 0x600302e6, K::Method, 4, 17, [&k](Args& a, rt::Variant& r) {
               std::string text = a[0].toString().toStdString();
               float x = a[1].toSingle(), y = a[2].toSingle(), z = a[3].toSingle();
               float scale = a.Missing(5) ? 1.0f : a[5].toSingle();
               int16_t font = a.Missing(6) ? int16_t(1) : a[6].toInt();
               float angle = a.Missing(7) ? 0.0f : a[7].toSingle();
               cKelo::Pen pen = TextPenOf(a, 8);
               const auto flag = [&](size_t i) { return !a.Missing(i) && a[i].toBool(); };
               const int32_t charset = a.Missing(16) ? -1 : a[16].toLong();
               r = k.Add_Text(text, x, y, z, TextOptional(a, 4), scale, font, angle, flag(12), flag(13), flag(14),
                              flag(15), charset, pen);
               a[0] = rt::Variant(QString::fromStdString(text));
               a[1] = rt::Variant(x);
               a[2] = rt::Variant(y);
               a[3] = rt::Variant(z);
               if (!a.Missing(5))
                   a[5] = rt::Variant(scale);
               if (!a.Missing(6))
                   a[6] = rt::Variant(font);
               TextPenBack(a, 8, pen);
           }});
    // Scale, style and angle have no defaults here, so at least 8 arguments are needed and only
    // the pen values may be left off at the end. Scale and style are written back because Add_Text
    // may have corrected them, while the file name and the point are not.
    t.Put({"Add_TextFile", 0x600302e7, K::Method, 8, 12, [&k](Args& a, rt::Variant& r) {
               std::string file = a[0].toString().toStdString();
               float x = a[1].toSingle(), y = a[2].toSingle(), z = a[3].toSingle();
               float scale = a[5].toSingle(), angle = a[7].toSingle();
               int16_t style = a[6].toInt();
               cKelo::Pen pen = TextPenOf(a, 8);
               r = k.Add_TextFile(file, x, y, z, TextOptional(a, 4), scale, style, angle, pen);
               a[5] = rt::Variant(scale);
               a[6] = rt::Variant(style);
               TextPenBack(a, 8, pen);
           }});
}

} // namespace KeloPublic
