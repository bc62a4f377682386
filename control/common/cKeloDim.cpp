/*
 * Implements the parts of the instance's shared state that need more than a plain field: folders
 * that are created when set, change and repaint marks that are cleared as they are read, answers
 * derived from the engine's status, and the shape recorder. The engine is fetched through parts_
 * at each use and may be null, so the callers test for it. The recorder needs its calls in order:
 * StartShapeRecorder makes table and store, PushShape files one shape in both, and
 * FinishShapeRecorder sorts the table by z-order, has the engine draw the shapes and frees
 * everything.
 */
#include "control/common/cKeloDim.h"

#include "control/common/KeloEngine.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgSxd4.h"

#include <QByteArray>

#include <algorithm>

namespace {

KeloEngine* EngineOf(const KeloParts& parts) { return parts.Engine; }

// Stores the folder with its trailing "/" and makes it; a folder that cannot
// be made is not reported.
void SetFolder(std::string& field, std::string_view folder)
{
    field = LibFileIO::AddBackslash(folder);
    LibFileIO::MakeDir(folder);
}

// Without an engine the status is returned just as constructed, so the queries below still get an
// answer.
KeloStatus_t StatusOf(const KeloParts& parts)
{
    KeloStatus_t status;
    if (KeloEngine* engine = EngineOf(parts))
        engine->GetKeloStatus(status);
    return status;
}

} // namespace

// Goes through the setter, so constructing the object already tries to create the program folder.
cKeloDim::cKeloDim(const KeloParts& parts, std::string_view programDir) : parts_(parts) { sLibDir(programDir); }

// Out of line: the recorder's store is only declared in the header.
cKeloDim::~cKeloDim() = default;

int32_t cKeloDim::klIndex() { return parts_.klIndex; }

// ---- Folders ----------------------------------------------------------------------
std::string cKeloDim::sDirOpt() { return LibFileIO::AddBackslash(sDirOpt_); }
void cKeloDim::sDirOpt(std::string_view folder) { SetFolder(sDirOpt_, folder); }
std::string cKeloDim::OptionsFolder()
{
    if (!sDirOpt_.empty())
        return sDirOpt();
    if (sWorkDir_.empty())
        return {};
    // sWorkDir() ends in "/", so the name can be appended directly: "/data/w" gives
    // "/data/w/~OPTKELO/".
    const std::string folder = sWorkDir() + "~OPTKELO/";
    LibFileIO::MakeDir(folder);
    return folder;
}
std::string cKeloDim::sDataDir() { return LibFileIO::AddBackslash(sDataDir_); }
void cKeloDim::sDataDir(std::string_view folder) { SetFolder(sDataDir_, folder); }
std::string cKeloDim::sLibDir() { return LibFileIO::AddBackslash(sLibDir_); }
void cKeloDim::sLibDir(std::string_view folder) { SetFolder(sLibDir_, folder); }
std::string cKeloDim::sWorkDir() { return LibFileIO::AddBackslash(sWorkDir_); }
void cKeloDim::sWorkDir(std::string_view folder) { SetFolder(sWorkDir_, folder); }
std::string cKeloDim::sComDir() { return LibFileIO::AddBackslash(sComDir_); }
void cKeloDim::sComDir(std::string_view folder) { SetFolder(sComDir_, folder); }
std::string cKeloDim::sKLFDir() { return sWorkDir() + "KLF/"; }

void cKeloDim::DrawVersion(float version)
{
    DrawVersion_ = version;
    // Only this instance's converters change: another control's drawing
    // keeps the real format it has.
    if (LibMath::Settings* s = parts_.Settings)
        s->mbfMode = version == 1.0f;
}

// ---- Change and repaint tracking ---------------------------------------------------
bool cKeloDim::GetDrawingChange()
{
    const bool was = DrawingChange;
    // Cleared before the command goes out, so that a call made from within the command does not
    // send it again and a change marked by it is not lost.
    DrawingChange = false;
    if (was)
        if (KeloEngine* engine = EngineOf(parts_))
            engine->Command(1);
    return was;
}

void cKeloDim::RepaintedHandle(int32_t handle)
{
    if (!PauseRepainted)
        RepaintedHandle_ = handle;
}

void cKeloDim::AppendRepaintHandle(int32_t repHandle)
{
    ++repaintedCount_;
    if (repaintedCapacity_ < repaintedCount_) {
        // The first handle makes room for indexes 0 to 10,000; the 10,001st raises the capacity to
        // 20,000. The extra element in the resize is the unused index 0.
        repaintedCapacity_ = RePaintedHandlesUBound() + 10000;
        repainted_.resize(static_cast<size_t>(repaintedCapacity_) + 1, 0);
    }
    // AddRepaintHandle compares with this one value only, so just immediate repeats are dropped:
    // 5, 5, 7, 5 is listed as 5, 7, 5.
    lastRepainted_ = repHandle;
    repainted_[static_cast<size_t>(repaintedCount_)] = repHandle;
}

int32_t cKeloDim::RePaintedHandlesUBound() const
{
    // This is the room held, not the number of handles: after a single append it is 10,000. The
    // count is in repaintedCount_.
    return repainted_.empty() ? 0 : static_cast<int32_t>(repainted_.size() - 1);
}

void cKeloDim::EraseRePaintedHandles()
{
    if (PauseRepainted)
        return;
    repainted_.clear();
    repainted_.shrink_to_fit();
    repaintedCount_ = 0;
    repaintedCapacity_ = 0;
    // Without this the first handle of the next run would be left out if it equalled the last one
    // of this run.
    lastRepainted_ = 0;
    RepaintedHandle_ = 0;
}

bool cKeloDim::GetDrawingRepainted(std::vector<int32_t>& pHandles)
{
    if (PauseRepainted)
        return false;
    const bool was = fDrawingRepainted_;
    if (was) {
        // Only the counted entries are copied, not the spare room, and this must happen before the
        // erase below. When nothing was marked as repainted, pHandles keeps its content, yet the
        // list is still emptied.
        pHandles.assign(static_cast<size_t>(repaintedCount_) + 1, 0);
        for (int32_t i = 1; i <= repaintedCount_; ++i)
            pHandles[static_cast<size_t>(i)] = repainted_[static_cast<size_t>(i)];
    }
    EraseRePaintedHandles();
    fDrawingRepainted(false); // stays set while fNoPaintEvents is on
    return was;
}

// ---- Printing ---------------------------------------------------------------------------
void cKeloDim::PrintingNowPage(int32_t page)
{
    PrintingNowPage_ = page;
    // Setting the same page again raises the flag again; page 0 also withdraws one that was not
    // yet taken.
    pageChanged_ = page != 0;
}

bool cKeloDim::PrintingPageChanged()
{
    if (!pageChanged_)
        return false;
    pageChanged_ = false;
    return true;
}

// ---- Queries of the instance ----------------------------------------------------------
int16_t cKeloDim::GetCountry()
{
    const cKeloProp* prop = parts_.KeloProp;
    // With no property object the language counts as 1, which falls to the default and gives 2.
    switch (prop ? prop->Language() : 1) {
    case 30: return 1; // Greek
    case 39: return 3; // Italian
    case 33: return 4; // French
    default: return 2;
    }
}

bool cKeloDim::OsnapOrIntersecOn()
{
    const KeloStatus_t s = StatusOf(parts_);
    return s.OsnapOn != 0 || s.intersecon != 0;
}

bool cKeloDim::SelectForHideOn()
{
    const KeloStatus_t s = StatusOf(parts_);
    // This pair of values answers True at once, whatever the other modes are.
    if (s.SelectVertices == 1 && s.lineon == 2)
        return true;
    const cKeloProp* prop = parts_.KeloProp;
    // A missing property object counts as SelectStay switched on.
    const bool selectStay = prop ? prop->SelectStay() != 0 : true;
    if (!selectStay && s.selecton == 0)
        return false;
    // With SelectStay off only selecton 2 can get here, as 0 was refused above. In both cases
    // zoom, line, osnap and intersection modes must all be idle.
    return (s.selecton == 0 || s.selecton == 2) && s.zoomon == 0 && s.lineon == 0 && s.OsnapOn == 0 &&
           s.intersecon == 0;
}

void cKeloDim::CancelSelectPoints()
{
    SelectPoints = false;
    PointsToSelect = 0;
    SelectPointsId.clear();
}

void cKeloDim::UndoRec_Add()
{
    KeloEngine* engine = EngineOf(parts_);
    if (!engine)
        return;
    prgSxd4::MakeRecordRange(undoRec_, engine->GetLastRecStr());
}

void cKeloDim::UndoRec_Add(std::string_view firstOfEntry)
{
    // Only an empty range takes this start; one already begun keeps its own. An address that is
    // not 3 characters long is passed over, and the call then acts like the plain UndoRec_Add.
    if (undoRec_.empty() && firstOfEntry.size() == 3 && EngineOf(parts_))
        prgSxd4::MakeRecordRange(undoRec_, firstOfEntry);
    UndoRec_Add();
}

// ---- Shape recorder -------------------------------------------------------------------

namespace {
constexpr int32_t kShapeRows = 1000; // the index table grows by this many rows
}

void cKeloDim::StartShapeRecorder()
{
    ShapeWasSelected = false;
    ShapeRecorderOn = true;
    shapeCount_ = 0;
    shapeCapacity_ = kShapeRows;
    shapeTable_.assign(static_cast<size_t>(kShapeRows) + 1, LibMath::SortRow{});
    shapeStore_ = std::make_unique<cMemStream>(parts_);
    // Ids are the decimal shape numbers: looked up as numbers, not texts.
    shapeStore_->NumericIndex(1);
}

void cKeloDim::FinishShapeRecorder()
{
    // Off first, so that the primitive draws the replayed shapes instead of
    // filing them again.
    ShapeRecorderOn = false;
    PlayAllShapes();
    // The replay reads both table and store, so they can be dropped only from here on. With the
    // store gone PushShape answers False until the next start.
    shapeCount_ = 0;
    shapeCapacity_ = 0;
    shapeTable_.clear();
    shapeTable_.shrink_to_fit();
    shapeStore_.reset();
}

bool cKeloDim::PushShape(const std::vector<float>& lpPointX, const std::vector<float>& lpPointY, int32_t nCount,
                         const KeloFill_t& mFillType, int32_t ShapeType, int16_t shBrdClr, int32_t lBrdWidth,
                         int16_t shBrdStyle, bool fIsSel)
{
    // The store decides whether a shape can be filed, not the ShapeRecorderOn flag.
    if (!shapeStore_)
        return false;
    // Shapes are flat, so every z is zero. The vector has nCount + 1 elements because vertices
    // start at 1; a negative count is taken as 0.
    const std::vector<float> z(static_cast<size_t>(std::max(nCount, 0)) + 1, 0.0f);
    if (!PauseRepainted)
        ShapeWasSelected = true;

    ++shapeCount_;
    if (shapeCapacity_ < shapeCount_) {
        shapeCapacity_ += kShapeRows;
        shapeTable_.resize(static_cast<size_t>(shapeCapacity_) + 1);
    }
    LibMath::SortRow& row = shapeTable_[static_cast<size_t>(shapeCount_)];
    // The shape's number is also its key in the store. It has to travel with the row, because
    // sorting by z-order moves the rows.
    row.col1 = shapeCount_;
    row.col2 = mFillType.zOrder;

    KeloEngine* engine = EngineOf(parts_);
    std::string packed = engine ? engine->EncodeShapeRecord(mFillType, lpPointX, lpPointY, z, ShapeType) : std::string();
    // The row stays: the replay finds no text under its number and skips it.
    if (packed.empty())
        return false;

    // Trailer: four zero reals, border colour, width and style, selected byte.
    packed.append(16, '\0');
    // The replay hands these bytes to DecodeRecordedShape, so a change in their order or width
    // must be made there too.
    packed += LibMath::IntToBin2(shBrdClr);
    packed += LibMath::LongToBin4HiFirst(lBrdWidth);
    packed += LibMath::IntToBin2(shBrdStyle);
    packed += static_cast<char>(fIsSel ? 1 : 0);
    // The length is passed explicitly because the packed bytes contain zeros, which would
    // otherwise end the text early.
    return shapeStore_->PushNewData(std::to_string(shapeCount_),
                                    rt::Variant(QByteArray(packed.data(), static_cast<qsizetype>(packed.size()))));
}

bool cKeloDim::PlayAllShapes()
{
    if (shapeCount_ == 0 || !shapeStore_)
        return false;
    shapeTable_.resize(static_cast<size_t>(shapeCount_) + 1);

    // Animation frames drawn over the old picture no longer fit the new one.
    if (cMemStream* frames = parts_.RedrawMem)
        if (frames->ExistStream())
            frames->DeleteAllData();

    // Shapes 1, 2, 3 with z-orders 5, 1, 3 are replayed as 2, 3, 1. The range starts at 1 to leave
    // the unused row 0 out of the sort.
    if (shapeCount_ > 1)
        LibMath::QuickSortByCol2(shapeTable_, 1, shapeCount_);

    KeloEngine* engine = EngineOf(parts_);
    for (int32_t r = 1; r <= shapeCount_; ++r) {
        rt::Variant text;
        if (!shapeStore_->PopData(std::to_string(shapeTable_[static_cast<size_t>(r)].col1), text))
            continue;
        if (!engine)
            continue;
        const QByteArray bytes = text.toBytes();
        KeloEngine::RecordedShape shape;
        const int32_t n =
            engine->DecodeRecordedShape(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), shape);
        // A shape that decodes to no vertices is skipped and the rest are still drawn.
        if (n > 0)
            engine->mFillPolygon(rt::OneBased<float>::FromPadded(shape.x), rt::OneBased<float>::FromPadded(shape.y), n,
                                 shape.fill, shape.shapeType, shape.borderColour,
                                 shape.borderWidth, shape.borderStyle, shape.selected, false);
    }
    // True means that shapes had been filed, not that any was drawn: it is also the answer without
    // an engine.
    return true;
}
