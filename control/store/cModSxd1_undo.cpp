// The writers with the engine's pen, the undo entries kind by kind, their
// readers for the command interpreter and the interpreter's command buffer.
#include "control/store/cModSxd1.h"

#include "control/common/LibMath.h"
#include "control/common/cHandle.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_shapes.h"

#include <cstring>

namespace {

// The two bytes that open an undo entry; KindOf reads them back, sign included.
std::string Kind(int16_t kind) { return LibMath::IntToBin2(kind); }

// Runs a write and pushes the caller's undo kind for the record it made.
// A write that made no record (nothing to draw, the store full) pushes
// nothing: the last record is still the one before it, whose undo entry
// is already in the ring, and undoing it twice would take it away. A
// record made moves the store's write position or names a new last record.
template <class Write> void WriteThenUndo(cModSxd& sxd, int16_t undoKind, Write&& write)
{
    // Copies taken before the write, as the write changes the store's own values. Any one
    // difference is enough to count as a new record.
    const std::string before = sxd.GetLastRecStr();
    const float position = sxd.objpoi, page = sxd.aasxdar;
    write();
    if (sxd.GetLastRecStr() != before || sxd.objpoi != position || sxd.aasxdar != page)
        sxd.PushUndoLastRec(undoKind);
}

LibMath::Matrix Matrix4()
{
    // The work array of an inverse: indexes 0..3, the matrix at 1..3.
    LibMath::Matrix m(3, 3);
    LibMath::MatIdentity(m);
    return m;
}

// The inverse of m, or the identity when it has none.
LibMath::Matrix InverseOrIdentity(const LibMath::Matrix& m)
{
    // Starts as the identity, so rows and columns that a smaller m lacks keep their identity
    // values while the rest is copied over.
    LibMath::Matrix work = Matrix4();
    for (int32_t i = 1; i <= 3 && i <= m.RowsUpper(); ++i)
        for (int32_t j = 1; j <= 3 && j <= m.ColsUpper(); ++j)
            work(i, j) = m(i, j);
    // After a failed inversion the work matrix is set anew as a whole, so no half-finished values
    // get out.
    if (!LibMath::MatInvert(work))
        LibMath::MatIdentity(work);
    return work;
}

} // namespace

// ---- Writers with the engine's pen -------------------------------------------------------------

void cModSxd1::WriteLinesPoints(float x1, float y1, float z1, float x2, float y2, float z2)
{
    if (cModSxd* sxd = parts_.ModSxd)
        sxd->WriteLines(x1, y1, z1, x2, y2, z2);
}

// With undoKind 0 the handle is paused while the line is written, unless fNoPause is set. The
// earlier Pause value is put back afterwards, so a pause the caller had already set stays on.
// Unlike the other writers here, this one requires the store through NeedPart and does not pass
// over its absence.
void cModSxd1::NewDrawLine(int16_t undoKind, float x1, float y1, float z1, float x2, float y2, float z2,
                           const std::vector<std::string>& props, bool fNoPause)
{
    cModSxd* sxd = &NeedPart(parts_.ModSxd);
    cHandle* h = parts_.Handle;
    const bool pause = undoKind == 0 && !fNoPause && h;
    const bool wasPaused = h && h->Pause;
    if (pause)
        h->Pause = true;
    WriteThenUndo(*sxd, undoKind, [&] { sxd->WriteSxdLine(x1, y1, z1, x2, y2, z2, props); });
    if (pause)
        h->Pause = wasPaused;
}

// Without a store nothing is drawn and no undo entry is made. The lambda may capture by reference
// because WriteThenUndo runs it before returning.
void cModSxd1::NewDrawArc(int16_t undoKind, float x1, float y1, float z1, float x2, float y2, float z2, float xc,
                          float yc, float zc, float xr, float yr, float zr, const std::vector<std::string>& props)
{
    if (cModSxd* sxd = parts_.ModSxd) {
        WriteThenUndo(*sxd, undoKind,
                      [&] { sxd->WriteSxdArc(x1, y1, z1, x2, y2, z2, xc, yc, zc, xr, yr, zr, props); });
    }
}

void cModSxd1::NewDrawText(int16_t undoKind, int16_t style, const std::string& text, float x, float y, float z,
                           float xScale, float yScale, int16_t transformFlag, const LibMath::Matrix& matrix,
                           const std::vector<std::string>& props, int16_t drawStyle)
{
    cModSxd* sxd = parts_.ModSxd;
    if (!sxd || text.empty())
        return;
    // Style -1 asks for the store's current text style. Both scales passed in are then replaced by
    // the single TextScale.
    if (style == -1) {
        style = sxd->TextStyleNo;
        xScale = sxd->TextScale;
        yScale = sxd->TextScale;
    }
    WriteThenUndo(*sxd, undoKind, [&] {
        sxd->WriteSxdText(style, text, x, y, z, xScale, yScale, transformFlag, matrix, props, drawStyle);
    });
}

void cModSxd1::NewDrawPolygon(int16_t boxOn, int16_t undoKind, float x1, float y1, float x2, float y2, float radius,
                              int16_t vertexCount, const std::vector<std::string>& props)
{
    if (cModSxd* sxd = parts_.ModSxd) {
        WriteThenUndo(*sxd, undoKind,
                      [&] { sxd->WriteSxdPolygon(boxOn, x1, y1, x2, y2, radius, vertexCount, props); });
    }
}

void cModSxd1::NewDrawPolyLine(int16_t undoKind, std::string& polyStr, const std::vector<std::string>& props)
{
    if (cModSxd* sxd = parts_.ModSxd) {
        WriteThenUndo(*sxd, undoKind, [&] { sxd->WriteSxdPolyLine(polyStr, props); });
    }
}

// ---- Entry builders -------------------------------------------------------------------------------

void cModSxd1::PutUndoString(int16_t kind, const std::string& selection, int16_t& ContRedo)
{
    // The flag is used up here even when the selection is empty and nothing gets pushed. A kind of
    // 4 goes out as -4, and UndoBuffer leaves a negative kind as it is, so the sign is not turned
    // twice.
    if (ContRedo == 2) {
        kind = static_cast<int16_t>(-kind);
        ContRedo = 0;
    }
    if (selection.empty())
        return;
    std::string entry = Kind(kind) + selection;
    int16_t op = 1;
    UndoBuffer(op, entry);
}

// Unlike PutUndoString, this pushes even when data is empty, and leaves the continuation mark to
// UndoBuffer.
void cModSxd1::PutNowUndoString(int16_t kind, const std::string& data)
{
    std::string entry = Kind(kind) + data;
    int16_t op = 1;
    UndoBuffer(op, entry);
}

// Command 93 turns a layer's flag from 1 to 0, command 94 from 0 to 1. A layer outside the list,
// or one already in the wanted state, returns without an entry and without using up undoFlag.
void cModSxd1::UndoThawFreeze(int16_t command, int16_t layer, std::vector<int16_t>& frozen, int16_t& undoFlag)
{
    if (layer < 0 || static_cast<size_t>(layer) >= frozen.size())
        return;
    int16_t& flag = frozen[static_cast<size_t>(layer)];
    if (command == 93 && flag == 1)
        flag = 0;
    else if (command == 94 && flag == 0)
        flag = 1;
    else
        return;
    // One entry for each time the caller sets undoFlag: the first real change records and clears
    // it. Command 93 on layer 7 gives kind 24 followed by the byte 7.
    if (undoFlag == 1) {
        PutNowUndoString(command == 93 ? int16_t(24) : int16_t(25),
                         std::string(1, static_cast<char>(static_cast<uint8_t>(layer))));
        undoFlag = 0;
    }
}

// Makes an entry of 18 bytes, two for the kind and four singles, which is the size Kind1617Undo
// asks for.
void cModSxd1::SetZoomUndoKind(int16_t kind, float x1, float y1, float x2, float y2)
{
    PutNowUndoString(kind, LibMath::PackSingles4(parts_.Conversion(), x1, y1, x2, y2));
}

// Stores the opposite of the transformation just made, so that undoing means applying the entry as
// it stands. The selection comes last without a length; MakeTransfUndo takes everything after the
// fixed-size data as the selection.
void cModSxd1::MakeUndoStrTranformation(const std::string& selection, int16_t rotateOn, float angle, float cx,
                                        float cy, int16_t mirrorOn, float mx1, float my1, float mx2, float my2,
                                        int16_t scaleOn, float sx, float sy, int16_t moveOn, int16_t unused,
                                        int16_t transformOn, const LibMath::Matrix& matrix)
{
    (void)unused;
    const LibMath::Settings& s = parts_.Conversion();
    int16_t kind = 0;
    std::string data;
    // The first flag that is on decides, in this order. A rotation by 30 is stored as -30 about
    // the same centre, and a mirroring unchanged, since doing it twice restores the drawing.
    if (rotateOn == 1) {
        kind = 5;
        data = LibMath::PackSingles3(s, -angle, cx, cy);
    } else if (mirrorOn == 1) {
        kind = 7;
        data = LibMath::PackSingles4(s, mx1, my1, mx2, my2);
    } else if (scaleOn == 1) {
        if (sx == 0 || sy == 0)
            return; // a scale by 0 cannot be undone: nothing is recorded
        kind = 9;
        // Scales of 2 and 4 are stored as 0.5 and 0.25 about the same centre.
        data = LibMath::PackSingles4(s, 1.0f / sx, 1.0f / sy, cx, cy);
    } else if (moveOn == 1) {
        // For a move, sx and sy are the distances: 5 and -3 are stored as -5 and 3.
        kind = 11;
        data = LibMath::PackSingles2(s, -sx, -sy);
    } else if (transformOn == 1) {
        kind = 26;
        // A matrix without an inverse is stored as the identity.
        LibMath::Matrix inverse = InverseOrIdentity(matrix);
        data = prgSxd4::MatrixToBinaryString(inverse, klIndex());
    }
    std::string entry = Kind(kind) + data + selection;
    int16_t op = 1;
    UndoBuffer(op, entry);
}

// ---- Entry readers -------------------------------------------------------------------------------

void cModSxd1::SeeKindUndo(int16_t& kind, int16_t& rangeFlag, int16_t& blockFlag, int16_t& noSelection)
{
    // Two steps that build on each other: 18 becomes 3 and sets rangeFlag, then 3 becomes 2 and
    // sets noSelection; 15 goes through 4 to 1 with blockFlag. The order matters, as the second
    // step works on the first one's result. Flags are only set here, so the caller must clear them
    // beforehand; other kinds pass unchanged.
    if (kind == 18 || kind == 19) {
        kind = kind == 18 ? int16_t(3) : int16_t(4);
        rangeFlag = 1;
    } else if (kind == 14 || kind == 15) {
        kind = kind == 14 ? int16_t(3) : int16_t(4);
        blockFlag = 1;
    }
    if (kind == 3 || kind == 4) {
        kind = kind == 3 ? int16_t(2) : int16_t(1);
        noSelection = 1;
    }
}

// The entry holds the kind, a two-byte count n, n bytes of selection and then the old coordinates.
// With n = 6 the selection is at offsets 4 to 9 and the coordinates start at 10.
bool cModSxd1::Kind13Undo(const std::string& entry, std::string& selection, std::string& oldCoordinates,
                          int16_t& refreshCoordinates, std::string& redo, int16_t& drawingChange, int16_t& redoFlag,
                          int16_t currentCommand)
{
    if (entry.size() < 4)
        return false;
    const int16_t n = LibMath::Bin2ToInt(std::string_view(entry).substr(2, 2));
    // The count comes from the entry itself: a short entry changes nothing.
    if (n < 0 || entry.size() < 4 + static_cast<size_t>(n))
        return false;
    selection = entry.substr(4, static_cast<size_t>(n));
    oldCoordinates = entry.substr(4 + static_cast<size_t>(n));
    refreshCoordinates = 1;
    redo.clear();
    drawingChange = 2;
    if (currentCommand == 25)
        redoFlag = 1;
    return true;
}

bool cModSxd1::Kind1617Undo(const std::string& entry, float& x1, float& y1, float& x2, float& y2)
{
    // Two bytes for the kind and four singles of 4 bytes each.
    if (entry.size() < 18)
        return false;
    // The kind is cut off the view, so reading starts at position 1 of what remains.
    int16_t position = 1;
    LibMath::ReadBinSingles4(parts_.Conversion(), std::string_view(entry).substr(2), position, x1, y1,
                             x2, y2);
    return true;
}

// Reads an entry into t. Each pair of kinds shares a layout: the first is the undo and also builds
// the redo entry, with the opposite transformation under the second kind; the second is the redo
// itself and leaves t.redo empty. Sizes are checked before t is touched, so a false return leaves
// it unchanged. Kinds must come in positive, as a negative one ends in the default.
bool cModSxd1::MakeTransfUndo(int16_t kind, const std::string& entry, TransfUndo& t)
{
    const LibMath::Settings& s = parts_.Conversion();
    const std::string_view e(entry);
    // Positions count from 1 with the kind included, so the first value after the kind is at 3.
    auto real = [&](size_t pos1) { return LibMath::Bin4ToSingle(s, e.substr(pos1 - 1, 4)); };
    switch (kind) {
    case 5:
    case 6: {
        if (e.size() < 14)
            return false;
        t.angle = real(3);
        t.cx = real(7);
        t.cy = real(11);
        t.selection = entry.substr(14);
        t.rotateOn = 1;
        t.noSelection = 1;
        t.drawingChange = 2;
        if (kind == 5) {
            // An entry made for a rotation by 30 holds -30, so its redo holds 30 again.
            t.redo = Kind(6) + LibMath::PackSingles3(s, -t.angle, t.cx, t.cy) + t.selection;
            t.redoFlag = 1;
        } else {
            t.redo.clear();
        }
        return true;
    }
    case 7:
    case 8: {
        if (e.size() < 18)
            return false;
        t.mx1 = real(3);
        t.my1 = real(7);
        t.mx2 = real(11);
        t.my2 = real(15);
        t.selection = entry.substr(18);
        t.mirrorOn = 1;
        t.noSelection = 1;
        t.drawingChange = 2;
        if (kind == 7) {
            // The same mirror line serves both ways, so the values go over unchanged.
            t.redo = Kind(8) + LibMath::PackSingles4(s, t.mx1, t.my1, t.mx2, t.my2) + t.selection;
            t.redoFlag = 1;
        } else {
            t.redo.clear();
        }
        return true;
    }
    case 9:
    case 10: {
        if (e.size() < 18)
            return false;
        t.sx = real(3);
        t.sy = real(7);
        t.cx = real(11);
        t.cy = real(15);
        t.selection = entry.substr(18);
        t.scaleOn = 1;
        t.noSelection = 1;
        t.drawingChange = 2;
        if (kind == 9) {
            // A scale of 0 has no inverse, so no redo is built; the entry is still accepted.
            if (t.sx == 0 || t.sy == 0)
                return true;
            t.redo = Kind(10) + LibMath::PackSingles4(s, 1.0f / t.sx, 1.0f / t.sy, t.cx, t.cy) + t.selection;
            t.redoFlag = 1;
        } else {
            t.redo.clear();
        }
        return true;
    }
    case 11:
    case 12: {
        if (e.size() < 10)
            return false;
        t.sx = real(3);
        t.sy = real(7);
        t.selection = entry.substr(10);
        t.moveOn = 1;
        t.drawingChange = 2;
        t.noSelection = 1;
        if (kind == 11) {
            t.redo = Kind(12) + LibMath::PackSingles2(s, -t.sx, -t.sy) + t.selection;
            t.redoFlag = 1;
        } else {
            t.redo.clear();
        }
        return true;
    }
    case 20:
    case 21: {
        if (e.size() < 4)
            return false;
        // The layout is kind, n, n flag bytes, two singles and 3n bytes of selection, 12 + 4n in
        // all. For n = 2 that is 20 bytes: flags at offsets 4 and 5, distances at 6 and 10,
        // selection from 14.
        const int16_t n = LibMath::Bin2ToInt(e.substr(2, 2));
        // Flags, distances and the selection of 3n bytes must all be there.
        if (n < 0 || e.size() < 12 + 4 * static_cast<size_t>(n))
            return false;
        const auto count = static_cast<size_t>(n);
        t.stretchFlags = entry.substr(4, count);
        t.sx = real(count + 5);
        t.sy = real(count + 9);
        // Counted from the end of the entry, where the selection's 3n bytes lie.
        t.selection = entry.substr(entry.size() - 3 * count);
        t.stretchOn = 2;
        t.noSelection = 1;
        t.moveOn = 1;
        t.drawingChange = 2;
        if (kind == 20) {
            // The redo is a copy of the entry with the kind and the two distances overwritten.
            // Both replacements keep their length, so flags and selection stay at their offsets.
            t.redo = entry;
            t.redo.replace(0, 2, Kind(21));
            t.redo.replace(count + 4, 8, LibMath::PackSingles2(s, -t.sx, -t.sy));
            t.redoFlag = 1;
        } else {
            t.redo.clear();
        }
        return true;
    }
    case 26:
    case 27: {
        // Two bytes for the kind and 36 for the matrix; the selection follows from offset 38.
        if (e.size() < 38)
            return false;
        prgSxd4::BinaryStringToMatrix(e.substr(2, 36), t.matrix, klIndex());
        t.selection = entry.substr(38);
        t.transformOn = 1;
        t.noSelection = 1;
        t.drawingChange = 2;
        if (kind == 26) {
            LibMath::Matrix inverse = InverseOrIdentity(t.matrix);
            t.redo = Kind(27) + prgSxd4::MatrixToBinaryString(inverse, klIndex()) + t.selection;
            t.redoFlag = 1;
        } else {
            t.redo.clear();
        }
        return true;
    }
    default:
        return false;
    }
}

// Takes the command number off the front of the buffer and leaves what follows for the caller.
// With fewer than two bytes it returns false and changes nothing.
bool cModSxd1::BufferEnergeia(std::string& buffer, int16_t& command, std::string& entolmsg, int16_t& fromBuffer)
{
    if (buffer.size() < 2)
        return false;
    command = LibMath::Bin2ToInt(std::string_view(buffer).substr(0, 2));
    buffer.erase(0, 2);
    entolmsg.clear();
    if (cModSxd* sxd = parts_.ModSxd) {
        std::string byNumber;
        sxd->Links().getdspentolimsg(command, byNumber);
    }
    fromBuffer = 1;
    return true;
}
