// The importer's object, its opening of a drawing, the layer table, the
// header points and the two top-level walks.
#include "control/api/cAcad.h"

#include "control/api/AcadScratch.h"
#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cACADIn.h"
#include "control/common/cGeomLib.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/KeloParts.h"
#include "control/common/prgGlobals.h"

#include "platform/runtime/Runtime.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>

#include <unistd.h>

namespace {

// The two icons of the library's message boxes.
constexpr int32_t kAcadStopIcon = 16;
constexpr int32_t kAcadExclamationIcon = 48;

// Layer names are compared in this form, so " walls" in a drawing and "WALLS" in the control count
// as one layer.
std::string AcadUpperTrim(const std::string& text)
{
    return rt::UCase(rt::Trim(QString::fromStdString(text))).toStdString();
}

// The next code point of a UTF-8 text; a byte that starts no valid
// sequence stands for itself.
char32_t AcadNextCodePoint(std::string_view s, size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i++]);
    int extra = 0;
    char32_t cp = b;
    // The lead byte tells how many bytes follow and which of its own low bits belong to the code
    // point. ASCII and a stray continuation byte fall to the last branch and are returned as they
    // are.
    if (b >= 0xC0 && b < 0xE0) {
        extra = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b < 0xF0) {
        extra = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b < 0xF8) {
        extra = 3;
        cp = b & 0x07;
    } else {
        return b;
    }
    size_t j = i;
    for (int k = 0; k < extra; ++k, ++j) {
        // A sequence that is cut short or broken gives back its lead byte alone. i then stands
        // just after that byte, so the scan goes on with the next one and nothing is skipped.
        if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80)
            return b;
        // Each following byte adds six bits: the capital alpha, bytes CE 91, gives 0x0E shifted by
        // six plus 0x11, which is 0x391.
        cp = cp << 6 | (static_cast<unsigned char>(s[j]) & 0x3F);
    }
    i = j;
    return cp;
}

} // namespace

cAcad::cAcad()
{
    // No library, one that throws while it starts, or one that answers an
    // error: marked failed, quietly (the library is then not used at all).
    try {
        // The factory itself may be empty, so it is tested before it is called. lib_ then stays
        // null and the next test marks the object failed.
        if (AcadLibrary::Make())
            lib_ = AcadLibrary::Make()();
        if (!lib_ || lib_->Initialize() != 0 || lib_->LastError() != 0) {
            odxFailed_ = true;
            return;
        }
        // The callback runs inside a library call and holds this object's address, which is why
        // the destructor has to take it back. It only shows the message and sets a flag;
        // OpenDrawing acts on the flag after the call has returned.
        lib_->criticalError = [this](int32_t errorType) { mMain_OdCriticalError(errorType); };
        odxReady_ = true;
    } catch (const std::exception&) {
        odxFailed_ = true;
        odxReady_ = false;
    }
}

cAcad::~cAcad()
{
    // lib_ is destroyed after this body has run. Without the reset, an error raised while the
    // library goes down would call into an object already being taken apart.
    if (lib_)
        lib_->criticalError = nullptr;
}

// The parts are looked up by myIndex_ on every call, so myIndex_ must be set before anything here
// asks for a part.
const KeloParts& cAcad::Parts() const { return prgGlobals::PartsOf(myIndex_); }

bool cAcad::HasGreekCharacters(std::string_view sFileName)
{
    static const std::u32string greek =
        U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρστυφχψωάέήίόύώϊϋςΆΈΉΊΌΎΏΫΪ";
    // The loop has no step of its own: AcadNextCodePoint moves i on by at least one byte. A byte
    // that comes back from a broken sequence is at most 0xFF, below the Greek letters, so it
    // cannot match.
    for (size_t i = 0; i < sFileName.size();)
        if (greek.find(AcadNextCodePoint(sFileName, i)) != std::u32string::npos)
            return true;
    return false;
}

void cAcad::AsciiDxfScan::Feed(const char* bytes, size_t n)
{
    static constexpr std::string_view kWord = "ENTITIES";
    // The first two bytes are collected even when the first block holds just one of them.
    if (head_.size() < 2)
        head_.append(bytes, std::min(n, 2 - head_.size()));
    if (!lineEnd_ && (std::memchr(bytes, '\r', n) || std::memchr(bytes, '\n', n)))
        lineEnd_ = true;
    // Once the word is found the tail is no longer needed. The head and the line end are handled
    // above this return, because they may still be open at that point.
    if (entities_)
        return;
    // The word may straddle two blocks: the last seven bytes of the one
    // before are looked at again.
    std::string window = tail_;
    window.append(bytes, n);
    for (char& c : window)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (window.find(kWord) != std::string::npos)
        entities_ = true;
    // Seven bytes are one less than the word, enough for any split: "ENTI" at the end of one block
    // and "TIES" at the start of the next meet in the window. A shorter window is kept whole, so
    // very small blocks add up.
    const size_t keep = kWord.size() - 1;
    tail_ = window.size() > keep ? window.substr(window.size() - keep) : window;
}

bool cAcad::AsciiDxfScan::Result() const
{
    if (!lineEnd_ || !entities_)
        return false;
    // A DWG file starts with its version tag "AC".
    const bool ac = head_.size() == 2 && (head_[0] == 'A' || head_[0] == 'a') && (head_[1] == 'C' || head_[1] == 'c');
    return !ac;
}

bool cAcad::IsAsciiDxf(const std::string& path)
{
    if (!LibFileIO::FileExists(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    AsciiDxfScan scan;
    std::vector<char> block(65536);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        // The last read usually comes up short and ends the stream, yet its bytes still count:
        // gcount is taken and scanned before the loop tests the stream again.
        if (got <= 0)
            break;
        scan.Feed(block.data(), static_cast<size_t>(got));
    }
    return scan.Result();
}

void cAcad::mMain_OdCriticalError(int32_t /*errorType*/)
{
    std::string text;
    if (lib_) {
        text = lib_->ErrorText(lib_->LastError());
        lib_->AfterCriticalError();
    }
    LibGen::ShowMessage("Critical Error: " + text, "ODX", kAcadExclamationIcon);
    criticalError_ = true;
}

bool cAcad::ImportACADFile(const std::string& sACADFile, float pInsX, float pInsY, float pInsZ,
                           const std::string& sLayerNames, const rt::OneBased<std::string>& sDxfProperties,
                           bool fNoText, bool fNoBlock, bool fNoDimension, int32_t myIndex)
{
    if (!LibFileIO::FileExists(sACADFile))
        return false;
    // Without the library only a text DXF can be read, and the result is that of the control's own
    // reader. None of this object's import state is set on that route.
    if (!odxReady_) {
        if (!IsAsciiDxf(sACADFile))
            return false;
        std::unique_ptr<cACADIn> reader = cACADIn::New();
        return reader->ImportDXFFile(sACADFile, pInsX, pInsY, pInsZ, sLayerNames, sDxfProperties, fNoText, fNoBlock,
                                     fNoDimension, myIndex);
    }
    myIndex_ = myIndex;
    if (myIndex_ == 0)
        return false;
    layerFilter_ = rt::UCase(QString::fromStdString(sLayerNames)).toStdString();
    fNoText_ = fNoText;
    fNoBlock_ = fNoBlock;
    fNoDimension_ = fNoDimension;
    drawingFile_ = sACADFile;
    properties_ = sDxfProperties;
    // The layer and font set in the control at the start become the import's defaults. fontNumber_
    // serves the single-line texts and the multi-line texts that name no font.
    cKeloProp& prop = NeedPart(Parts().KeloProp);
    currentLayer_ = prop.LayerPen();
    fontNumber_ = prop.FontNumber();
    return OpenAndImport(pInsX, pInsY, pInsZ);
}

int32_t cAcad::OpenDrawing(const std::string& path)
{
    database_ = lib_->OpenFile(path);
    // The critical error is tested first because its message has already been shown by the
    // callback; the general test below would show a second one. The flag is reset so that it does
    // not spoil a later opening.
    if (criticalError_) {
        criticalError_ = false;
        database_ = 0;
        return 0;
    }
    if (const int32_t code = lib_->LastError(); code != 0) {
        database_ = 0;
        LibGen::ShowMessage("Error in OdLoadFile: " + lib_->ErrorText(code), "ODX", kAcadStopIcon);
        return 0;
    }
    return database_;
}

bool cAcad::OpenAndImport(float pInsX, float pInsY, float pInsZ)
{
    LibMath::Matrix m(3, 3);
    if (myIndex_ == 0)
        return false;
    // The copy of a drawing whose path holds Greek letters lives until the
    // walks are over, and goes on every way out.
    AcadScratch copy;
    std::string path = drawingFile_;
    if (HasGreekCharacters(drawingFile_)) {
        // The scratch copy goes to the work folder, or to the temporary folder when the work
        // folder's own path holds Greek letters.
        if (!copy.CopyOf(drawingFile_, NeedPart(Parts().KeloDim).sWorkDir()))
            return false;
        path = copy.Path();
    }
    if (OpenDrawing(path) == 0)
        return false;

    ReadEntityKinds();
    ImportLayers();
    cKeloProp& prop = NeedPart(Parts().KeloProp);
    // The setting is read before it is switched off, since this value is what the guard below puts
    // back after the walks.
    const KeloBool autoRedraw = prop.AutoRedraw();
    prop.AutoRedraw(0);
    NeedPart(Parts().GeomLib).IdentityMatrix(m);

    float exMin[3] = {}, exMax[3] = {}, base[3] = {};
    if (database_ != 0) {
        ReadHeaderPoints(exMin[0], exMin[1], exMin[2], exMax[0], exMax[1], exMax[2], base[0], base[1], base[2]);
        // The offset moves the drawing's base point onto the insertion point: with base x 100 and
        // pInsX 250 it is 150, so a point at 100 lands on 250.
        importOffset_ = {pInsX - base[0], pInsY - base[1], pInsZ - base[2]};
    }
    // The walks may fail on bad data; AutoRedraw is put back on every way.
    struct RestoreAutoRedraw {
        cKeloProp& prop;
        KeloBool value;
        ~RestoreAutoRedraw() { prop.AutoRedraw(value); }
    } restore{prop, autoRedraw};

    AcadBlockRecord block;
    if (prop.ACADPaperSpaceOn() && lib_->FindBlock(database_, "*Paper_Space", block) && lib_->LastError() == 0)
        WalkBlock(block, 0, base[0], base[1], base[2], 0, 1, 1, 1, 0, m, false);
    if (lib_->FindBlock(database_, "*Model_Space", block) && lib_->LastError() == 0) {
        // The flag byte is kept in the object as well as handed to the walk, so it can still be
        // asked for through ModelSpaceFlags.
        modelSpaceFlags_ = block.flags;
        WalkBlock(block, 0, importOffset_[0], importOffset_[1], importOffset_[2], 0, 1, 1, 1, block.flags, m,
                  false);
    }
    // True means that the drawing was opened. It is also returned when neither block was found or
    // the walks added no item.
    return true;
}

void cAcad::ReadEntityKinds()
{
    if (database_ != 0)
        kinds_ = lib_->ClassKinds(database_);
}

void cAcad::ReadHeaderPoints(float& exMinX, float& exMinY, float& exMinZ, float& exMaxX, float& exMaxY, float& exMaxZ,
                             float& baseX, float& baseY, float& baseZ)
{
    if (database_ == 0)
        return;
    auto read = [this](int16_t group, float& x, float& y, float& z) {
        x = static_cast<float>(lib_->HeaderPoint(database_, group, 0));
        y = static_cast<float>(lib_->HeaderPoint(database_, group, 1));
        z = static_cast<float>(lib_->HeaderPoint(database_, group, 2));
    };
    // ConvertDXFtoDWG writes the same groups: the lower bounds to 10 and 11, the upper ones to 9.
    // A drawing converted there therefore has its base point at its lower corner.
    read(10, exMinX, exMinY, exMinZ);
    read(9, exMaxX, exMaxY, exMaxZ);
    read(11, baseX, baseY, baseZ);
}

// Merges the drawing's layers into the control's table and leaves a normalised copy in layerNames_
// for comparing. OpenAndImport goes on whatever this returns.
bool cAcad::ImportLayers()
{
    int32_t records = 0;
    if (!lib_->LayerCount(database_, records) || lib_->LastError() != 0)
        return false;
    cKeloProp& prop = NeedPart(Parts().KeloProp);
    std::vector<int16_t> states;
    const int16_t count = prop.GetLayers(layerNames_, states);
    layerCount_ = count;
    // Padding with empty names gives the search below its free slots; count still tells how many
    // entries the control had before.
    layerNames_.resize(256);
    states.resize(256);
    bool changed = false;
    for (int32_t r = 0; r < records; ++r) {
        AcadLayerRecord layer;
        // A record that cannot be read is passed over, and the layers after it are still taken.
        if (!lib_->LayerAt(database_, r, layer) || lib_->LastError() != 0)
            continue;
        const std::string wanted = AcadUpperTrim(layer.name);
        bool known = false;
        for (int16_t i = 0; i < count && !known; ++i)
            known = AcadUpperTrim(layerNames_[static_cast<size_t>(i)]) == wanted;
        if (known)
            continue;
        // The two flags combine into one number: flags1 of 0 gives 1, and flags4 of 1 adds 2, so a
        // layer with both gets 3.
        int16_t status = layer.flags1 == 0 ? 1 : 0;
        if (layer.flags4 == 1)
            status = static_cast<int16_t>(status + 2);
        // The first blank slot is taken, even one between used layers, so existing layers keep
        // their numbers.
        auto slot = std::find_if(layerNames_.begin(), layerNames_.end(),
                                 [](const std::string& name) { return rt::Trim(QString::fromStdString(name)).isEmpty(); });
        // The control holds 256 layers: a layer that finds no free slot is
        // dropped, never written past the table.
        if (slot == layerNames_.end())
            continue;
        *slot = layer.name;
        states[static_cast<size_t>(slot - layerNames_.begin())] = status;
        changed = true;
    }
    if (changed)
        prop.SetLayers(layerNames_, states);
    // This must come after SetLayers: the control receives the names as the drawing spells them,
    // and only this object's copy is trimmed and put in capitals.
    for (std::string& name : layerNames_)
        name = AcadUpperTrim(name);
    // The count is the highest used slot plus one, because blank slots may lie between: names in
    // slots 0 and 4 give 5. With no name at all the count from GetLayers stays.
    for (int16_t i = 255; i >= 0; --i)
        if (!layerNames_[static_cast<size_t>(i)].empty()) {
            layerCount_ = static_cast<int16_t>(i + 1);
            break;
        }
    return true;
}

namespace {

std::string AcadScratchFolder(const std::string& folder)
{
    return cAcad::HasGreekCharacters(folder) ? LibGen::GetTempDir() : folder;
}

} // namespace

AcadScratch::~AcadScratch()
{
    // A path still held here means the file was not moved to a target, so it is deleted.
    if (!path_.empty())
        ::unlink(path_.c_str());
}

bool AcadScratch::CopyOf(const std::string& source, const std::string& folder)
{
    return CopyInto(source, AcadScratchFolder(folder));
}

bool AcadScratch::MoveTo(const std::string& target)
{
    // rename replaces an existing target in one step but does not work across file systems, so the
    // scratch file has to lie on the target's own.
    if (path_.empty() || std::rename(path_.c_str(), target.c_str()) != 0)
        return false;
    path_.clear();
    return true;
}

bool AcadScratch::CopyInto(const std::string& source, const std::string& folder)
{
    std::string dir = folder;
    // path_ is filled before any byte is copied, so a copy that fails halfway is still removed by
    // the destructor.
    const int fd = LibGen::CreateTempFile("~qn", dir, path_);
    if (fd < 0)
        return false;
    std::ifstream in(source, std::ios::binary);
    std::vector<char> block(65536);
    bool ok = static_cast<bool>(in);
    while (ok && in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = in.gcount();
        // write may take fewer bytes than asked for: after 40000 of 65536, the next turn writes
        // the remaining 25536. A result of zero or less ends the copy as failed.
        for (std::streamsize done = 0; ok && done < got;) {
            const ssize_t n = ::write(fd, block.data() + done, static_cast<size_t>(got - done));
            ok = n > 0;
            done += n > 0 ? n : 0;
        }
    }
    // close stands first in the expression so that the descriptor is released even when the copy
    // has failed. bad() tells a read error from the normal end of the file.
    ok = ::close(fd) == 0 && ok && !in.bad();
    return ok;
}

// Creates a file to obtain an unused name and removes it again, so the library can write there
// itself. path_ stays set, and the destructor deletes whatever was saved unless MoveTo took it
// away.
bool AcadScratch::NameIn(const std::string& folder)
{
    std::string dir = AcadScratchFolder(folder);
    const int fd = LibGen::CreateTempFile("~qn", dir, path_);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(path_.c_str());
    return true;
}
