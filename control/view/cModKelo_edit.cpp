// The command support's helpers of the walk's line-edit passes and edit
// commands: the boundary of an extend or trim pass, the kind-13 undo entry
// of a line edit, the restore of one segment, the vertex selection, the
// polyline text of an explode and the erase list of a select-all walk.
#include "control/commands/cModKelo.h"

#include "control/common/LibMath.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/store/SxdLinks.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/store/cModSxd2.h"

#include <QFile>

void cModKelo::NearExtendixiy(const std::string& extstr, float& ix1, float& iy1, float& ix2, float& iy2, float& chx1,
                              float& chy1, float& chx2, float& chy2, float& olddxy1, float& olddxy2, float ze)
{
    const LibMath::Settings& st = prgGlobals::SettingsOf(klIndex());
    if (extstr.size() >= 16) {
        int16_t at = 1;
        LibMath::ReadBinSingles4(st, extstr, at, ix1, iy1, ix2, iy2);
    }
    chx1 = ix1;
    chy1 = iy1;
    chx2 = ix2;
    chy2 = iy2;
    olddxy1 = ze;
    olddxy2 = ze;
}

void cModKelo::NearMatchange(std::string& undostr, std::string& extnds, int16_t& refrxyz, int16_t redoon,
                             std::string& redostr, int16_t& RedoPush)
{
    if (!undostr.empty()) {
        const std::string entry =
            LibMath::IntToBin2(static_cast<int16_t>(extnds.size())) + extnds + undostr;
        if (refrxyz == 1 && redoon == 0) {
            // A restore keeps what it replaced for the redo.
            redostr = LibMath::IntToBin2(13) + entry;
            RedoPush = 1;
        } else {
            prgGlobals::Need(prgGlobals::oModSxd1, klIndex()).PutNowUndoString(13, entry);
        }
    }
    if (refrxyz == 1 || refrxyz == 2)
        refrxyz = 0;
    extnds.clear();
}

void cModKelo::NearRefrxyz1(float* seg, int16_t BakRnd, const std::string& oldxyz, int16_t position, int16_t colour,
                            float& changed)
{
    const size_t from = (static_cast<size_t>(position) - 1) * 16;
    if (position < 1 || from + 16 > oldxyz.size())
        return;
    SxdLinks& links = SxdLinksOf(klIndex());
    links.SxdLine(seg[1], seg[2], seg[4], seg[5], BakRnd);
    int16_t at = 1;
    LibMath::ReadBinSingles4(prgGlobals::SettingsOf(klIndex()), std::string_view(oldxyz).substr(from, 16), at, seg[1],
                             seg[2], seg[4], seg[5]);
    links.SxdLine(seg[1], seg[2], seg[4], seg[5], colour);
    changed = 1.0f;
}

void cModKelo::NearMakeVert(int16_t PTaxiNomisi, int16_t& MakeVertOn, std::string& VertexSel, int16_t VertRec,
                            const float* seg)
{
    if (PTaxiNomisi != 1) {
        AddInVertexSel(MakeVertOn, VertexSel, VertRec, seg[1], seg[2], seg[4], seg[5]);
        return;
    }
    if (MakeVertOn == 2)
        return;
    int16_t ok = 0;
    prgGlobals::Need(prgGlobals::oModSxd2, klIndex()).AddInPolyline(VertexSel, seg[1], seg[2], seg[3], seg[4], seg[5],
                                                                     seg[6], ok);
    if (ok != 1) {
        SxdLinksOf(klIndex()).ShowMessage(12);
        VertexSel.clear();
        MakeVertOn = 2;
    }
}

void cModKelo::NearExplodeBpolyStr(std::string& polyStr, int16_t ExplodeOn, const std::vector<std::string>& props)
{
    if (!polyStr.empty() && ExplodeOn == 1) {
        prgGlobals::Need(prgGlobals::oModSxd1, klIndex()).NewDrawPolyLine(0, polyStr, props);
        prgGlobals::Need(prgGlobals::oModSxd, klIndex()).MainExplodeStr();
    }
    polyStr.clear();
}

void cModKelo::AddDelEraseSel(int16_t& addFlag, int16_t& SelectAllPoi, int16_t count, int16_t page, int16_t offset)
{
    cKeloDim& dim = prgGlobals::Need(prgGlobals::oKeloDim, klIndex());
    const std::string address{static_cast<char>(static_cast<uint8_t>(page)), static_cast<char>(offset & 0xFF),
                              static_cast<char>((offset >> 8) & 0xFF)};
    if (addFlag == 1) {
        if (count == 1)
            ++SelectAllPoi; // a new list for this walk
        const QString name = QString::fromStdString(dim.sWorkDir() + "~Sel" + std::to_string(SelectAllPoi) + ".tmp");
        QFile f(name);
        if (!f.open(count == 1 ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite))
            return;
        // The same address twice in a row is listed once.
        if (f.size() >= 3 && f.seek(f.size() - 3) && f.read(3).toStdString() == address)
            return;
        f.seek(f.size());
        f.write(address.data(), 3);
        return;
    }
    const QString name = QString::fromStdString(dim.sWorkDir() + "~Sel" + std::to_string(SelectAllPoi) + ".tmp");
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        addFlag = 1;
        return;
    }
    const QByteArray all = f.readAll();
    for (qsizetype i = 0; i + 3 <= all.size(); i += 3)
        if (all.mid(i, 3).toStdString() == address) {
            addFlag = 0;
            return;
        }
    addFlag = 1;
}
