// The vertex selection on the screen and its measures: the rubber band of
// the next vertex, the last vertex taken back, the area and the length of
// the path through the vertex library (or a dimension along it), and the
// interpreter's own calls of the vertex marks and of the library.
#include "control/interp/KeloActionInterpreter.h"

#include "control/commands/cModKelo.h"
#include "control/common/KeloParts.h"
#include "control/common/LibGen.h"
#include "control/common/LibMath.h"
#include "control/common/PrgRest.h"
#include "control/common/VertexFiles.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"
#include "control/store/prgSxd4_items.h"

namespace {

// Shows and shortens a vertex selection held as a packed string, and gets its area or length from
// the vertex library. The cModKelo methods work on the selection and record size the caller
// passes, while the interpreter methods fetch both from cModSxd and forward to them. Both measures
// go through VertexUiMeasured, which sends a command with an empty info string and takes an empty
// string back as failure. The dimension along the path sends the name of a prepared file in that
// place instead.
constexpr int16_t VertexUiArea = 512;
constexpr int16_t VertexUiMeasure = 513;
constexpr int16_t VertexUiDim = 514;
constexpr int16_t VertexUiAreaMessage = 11;

// Keeps the repaint pause as it was on every way out.
struct VertexUiPause {
    cKeloDim& dim;
    bool kept;
    // The old value is taken in the initialiser list, before the body overwrites it, so nested
    // pauses unwind in the right order.
    VertexUiPause(cKeloDim& d, bool pause) : dim(d), kept(d.PauseRepainted) { dim.PauseRepainted = pause; }
    ~VertexUiPause() { dim.PauseRepainted = kept; }
    VertexUiPause(const VertexUiPause&) = delete;
    VertexUiPause& operator=(const VertexUiPause&) = delete;
};

} // namespace

// NewX and NewY go in as the pointer position and come back as the corrected point, so the caller
// must take the vertex from them and not from its own copy.
void cModKelo::ShowPathVerices(const std::string& VertexSel, int16_t VertRec, float& NewX, float& NewY, int16_t atr,
                               int16_t OrthoOn, int16_t SnapOn, float GridMdx, float GridMdy)
{
    if (VertRec == 0)
        VertRec = 8;
    const size_t rec = VertRec > 0 ? static_cast<size_t>(VertRec) : 8;
    // A selection shorter than one record has no vertex to start the band from, so nothing is
    // drawn and the point stays as it came.
    if (VertexSel.size() < rec)
        return;
    cKeloDim& dim = NeedPart(parts_.KeloDim);
    const VertexUiPause pause(dim, true);
    const int32_t n = VertexCount(VertexSel, VertRec);
    float lastX = 0, lastY = 0;
    GiveMeVPoint(VertexSel, VertRec, n, lastX, lastY);
    // Ortho works on the raw point and the grid snap on its result, so the snap has the last word.
    // With SelectPointsFree set the point is left alone.
    if (!dim.SelectPointsFree) {
        if (OrthoOn == 1 && n > 0)
            cModSxd1::OrthoSecondPoint(OrthoOn, 0, lastX, lastY, NewX, NewY);
        if (SnapOn == 1) {
            int16_t moved = 0;
            NeedPart(parts_.ModSxd2).StrogSnap(SnapOn, GridMdx, GridMdy, NewX, NewY, moved);
        }
    }
    // With one vertex taken, the new point is the second corner of a box, so the marker spans both
    // corners instead of a line being drawn.
    if (dim.SelectPointsBoxOn && n + 1 == 2) {
        float firstX = 0, firstY = 0;
        GiveMeVPoint(VertexSel, VertRec, 1, firstX, firstY);
        prgSxd4::DrawVertexMarker(firstX, firstY, NewX, NewY, atr, 1, parts_.klIndex);
        return;
    }
    NeedPart(parts_.ModSxd2).Painter().SxdLine(lastX, lastY, NewX, NewY, atr);
}

void cModKelo::UndoLastVertexSel(std::string& VertexSel, int16_t VertRec, int16_t BakRnd, int16_t SelClr)
{
    // The marks are redrawn in the background colour while the string still holds the last vertex.
    // Cutting the record first would leave its mark on the screen.
    ShowVertices(VertexSel, VertRec, BakRnd, 0);
    const size_t rec = VertRec > 0 ? static_cast<size_t>(VertRec) : 8;
    // The size test also keeps the subtraction below from wrapping. With 8-byte records, 24 bytes
    // become 16, and 8 bytes or fewer become an empty selection.
    if (VertexCount(VertexSel, VertRec) <= 1 || VertexSel.size() <= rec)
        VertexSel.clear();
    else
        VertexSel.resize(VertexSel.size() - rec);
    ShowVertices(VertexSel, VertRec, SelClr, 0);
}

namespace {

// The value of a measuring command of the vertex library (kind 4): true
// with it, or false after a beep when none came back.
bool VertexUiMeasured(cModKelo& kelo, int16_t command, const std::string& VertexSel, int16_t VertRec,
                      const std::vector<std::string>& sProperties, float& value)
{
    // The string is both argument and answer: it goes in empty, so anything in it afterwards came
    // from the library.
    std::string info;
    kelo.VertexEnergeia(command, info, VertexSel, VertRec, 0, sProperties);
    if (info.empty()) {
        LibGen::Beep();
        return false;
    }
    value = LibMath::Bin4ToSingle(kelo.Parts().Conversion(), info);
    return true;
}

} // namespace

// Embado is 0 after an empty selection or a failed measure, and mode 1 also shows the area to the
// user.
void cModKelo::EmbadoVertex(int16_t mode, const std::string& VertexSel, int16_t VertRec, float& Embado,
                            const std::vector<std::string>& sProperties)
{
    Embado = 0;
    if (VertexSel.empty())
        return;
    float area = 0;
    if (!VertexUiMeasured(*this, VertexUiArea, VertexSel, VertRec, sProperties, area))
        return;
    Embado = area;
    if (mode == 1)
        ShowEmbado(Embado);
}

void cModKelo::ShowEmbado(float area)
{
    const std::string text = WinMessage(VertexUiAreaMessage) + prgNew1::VarToText(rt::Variant(area));
    if (cModSxd* sxd = parts_.ModSxd)
        sxd->sxdmsg(text, 0);
    WinInfoBox(text);
}

void cModKelo::MhkosVertexSel(int16_t mode, const std::string& VertexSel, int16_t VertRec, float Arrdst,
                              float& MeasureD, int16_t GrClr, const std::vector<std::string>& sProperties)
{
    MeasureD = 0;
    if (VertexSel.empty())
        return;
    if (mode == 1) {
        float length = 0;
        if (VertexUiMeasured(*this, VertexUiMeasure, VertexSel, VertRec, sProperties, length))
            ShowMhkos(length);
        return;
    }
    fCollectRecords = 0;
    std::string path = NeedPart(parts_.KeloDim).sWorkDir() + VertexFiles::kDimFile;
    MakeDimDedomena(path, 0, 0, Arrdst);
    // The library takes the command and the info string by reference, so both need variables of
    // their own here.
    int16_t command = VertexUiDim;
    VertexEnergeia(command, path, VertexSel, VertRec, GrClr, sProperties);
}

void KeloActionInterpreter::ShowVertices(int16_t flag)
{
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    NeedPart(Parts().Instance).Commands().ShowVertices(sxd.VertexSel, sxd.VertRec, sxd.SelClr, flag);
}

void KeloActionInterpreter::UndoLastVertexSel()
{
    // The selection is passed by reference, so the undo shortens the string kept in cModSxd
    // itself.
    cModSxd& sxd = NeedPart(Parts().ModSxd);
    NeedPart(Parts().Instance).Commands().UndoLastVertexSel(sxd.VertexSel, sxd.VertRec, sxd.BakRnd, sxd.SelClr);
}

void KeloActionInterpreter::VertexEnergeia(int32_t energty, const std::string& VertInfo, const std::string& VertexSel,
                                           int16_t VertRec, int16_t atr, const rt::OneBased<std::string>& sProperties)
{
    // The test comes before the narrowing because a cast would wrap: 66048 would turn into 512 and
    // run as the area command.
    if (energty < INT16_MIN || energty > INT16_MAX)
        return; // no command of the library
    int16_t command = static_cast<int16_t>(energty);
    // The library may write into the info string. This caller hands over a constant, so a copy is
    // used and whatever comes back is dropped.
    std::string info = VertInfo;
    NeedPart(Parts().Instance).Commands().VertexEnergeia(command, info, VertexSel, VertRec, atr, sProperties.Padded());
}
