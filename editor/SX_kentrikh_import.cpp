// "Εισαγωγή": a file of the control's own format, a CAD drawing, a
// shapefile, a plot file, an RTF document or a picture brought into the
// drawing at the lower-left corner of its extent, each kind on its layer.
// The hourglass, AutoRedraw and the DXF import's layer states are put back
// on every way out.
#include "editor/EditorSettings.h"
#include "editor/FileKinds.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/SpinEdit.h"

#include <QFileInfo>
#include <cmath>

namespace ruzadu {

namespace {

namespace ES = EditorSettings;

// The hourglass on the screen and the control's drawing held back while an
// import works; both come back however the import ends.
class ImportScope {
public:
    explicit ImportScope(KeloCalls::Target& k) : k_(k)
    {
        KeloCalls::AutoRedraw(k_, false);
        forms::SetScreenMousePointer(11);
    }
    ~ImportScope()
    {
        forms::SetScreenMousePointer(0);
        KeloCalls::AutoRedraw(k_, true);
    }
    ImportScope(const ImportScope&) = delete;
    ImportScope& operator=(const ImportScope&) = delete;

private:
    KeloCalls::Target& k_;
};

using ImportCorner = KeloCalls::Extent;

// The common frame of the imports of one call: the member's arguments
// after the path come from the extent's corner.
bool ImportOneCall(KeloCalls::Target& k, const QString& file, const char* member,
                   const std::function<std::vector<rt::Variant>(const ImportCorner&)>& args)
{
    if (!SX_kentrikh::IsFile(file)) return false;
    const ImportCorner c = KeloCalls::DrawingExtent(k);
    ImportScope scope(k);
    std::vector<rt::Variant> all{file};
    for (rt::Variant& v : args(c)) all.push_back(std::move(v));
    if (KeloCalls::CallImport(k, member, all) == 0) return false;
    KeloCalls::Command(k, AutoLimits_c);
    return true;
}

const rt::Variant ImportNone;              // an argument left out

} // namespace

QString SX_kentrikh::FParseExt(const QString& sImpFile) { return FileKinds::FParseExt(sImpFile); }

bool SX_kentrikh::IsFile(const QString& sFile)
{
    if (sFile.isEmpty()) return false;
    const QFileInfo info(sFile);
    return info.exists() && info.isFile();
}

bool SX_kentrikh::ImportFromFile()
{
    QString name;
    try {
        CommonDialog1->FileName.clear();
        CommonDialog1->Flags = 2054;
        CommonDialog1->DialogTitle = QStringLiteral("Import File...");
        CommonDialog1->Filter =
            QStringLiteral("ACAD drawing (*.DXF)|*.DXF|Picture (*.BMP)|*.BMP|Picture (*.PCX)|*.PCX|");
        CommonDialog1->ShowOpen();
        name = CommonDialog1->FileName;
    } catch (const std::exception&) {
        return false;
    }
    if (name.isEmpty()) return false;
    using FileKinds::Import;
    const int32_t pictureBefore = LastPictureHandle;
    bool done = false;
    switch (FileKinds::ImportKind(FParseExt(name))) {
    case Import::Klo: done = ImportKloFile(name); break;
    case Import::Dxf: done = ImportDxfFile(name); break;
    case Import::Dwg: done = ImportDwgFile(name); break;
    case Import::Shp: done = ImportShpFile(name); break;
    case Import::Plt: done = ImportPltFile(name); break;
    case Import::Pcx: done = ImportPcxFile(name); break;
    case Import::Picture: done = ImportPictureFile(name); break;
    case Import::Rtf: done = ImportRtfFile(name); break;
    case Import::None: return false;
    }
    // Only a picture this very import inserted goes to apartment 2, and
    // only in the floor plan, where that layer is shown.
    if (done && LastPictureHandle != 0 && LastPictureHandle != pictureBefore && !State().InstallationDrawing) {
        std::vector<int32_t> moved{0, LastPictureHandle};
        KeloCalls::ChangeLayer(*Kelo, moved, 201);
    }
    return done;
}

bool SX_kentrikh::ImportKloFile(const QString& sFile)
{
    return ImportOneCall(*Kelo, sFile, "Add_KLO", [](const ImportCorner& c) {
        return std::vector<rt::Variant>{c.xMin, c.yMin, c.zMin, ImportNone};
    });
}

bool SX_kentrikh::ImportShpFile(const QString& sFile)
{
    return ImportOneCall(*Kelo, sFile, "Add_SHP", [](const ImportCorner& c) {
        return std::vector<rt::Variant>{c.xMin, c.yMin, c.zMin, ImportNone, int16_t(0), int32_t(0), int16_t(0),
                                        int16_t(0), QString(), int32_t(0), int32_t(0), int16_t(-1), int16_t(-1),
                                        int16_t(-1), int16_t(ES::ShpLayer)};
    });
}

bool SX_kentrikh::ImportRtfFile(const QString& sFile)
{
    return ImportOneCall(*Kelo, sFile, "Add_RTF", [](const ImportCorner& c) {
        return std::vector<rt::Variant>{c.xMin, c.yMin, c.zMin, ImportNone, int16_t(ES::RtfLayer)};
    });
}

bool SX_kentrikh::ImportPltFile(const QString& sFile)
{
    return ImportOneCall(*Kelo, sFile, "Add_PLT", [](const ImportCorner& c) {
        return std::vector<rt::Variant>{c.xMin, c.yMin, c.zMin, 1.0f, 0.0f, ImportNone, int16_t(ES::PltLayer)};
    });
}

bool SX_kentrikh::ImportPcxFile(const QString& sFile)
{
    return ImportOneCall(*Kelo, sFile, "Add_PCX", [](const ImportCorner& c) {
        return std::vector<rt::Variant>{c.xMin, c.yMin, int32_t(0), ImportNone, int16_t(ES::PcxLayer)};
    });
}

bool SX_kentrikh::ImportDwgFile(const QString& sFile)
{
    return ImportOneCall(*Kelo, sFile, "Add_DWG", [](const ImportCorner& c) {
        return std::vector<rt::Variant>{QString(), c.xMin, c.yMin, c.zMin, ImportNone};
    });
}

bool SX_kentrikh::ImportPictureFile(const QString& sFile)
{
    KeloCalls::Target& k = *Kelo;
    float w = 0, h = 0;
    if (!IsFile(sFile) || !KeloCalls::GetPictureSize(k, sFile, w, h)) return false;
    const ImportCorner c = KeloCalls::DrawingExtent(k);
    ImportScope scope(k);
    const float z = float(std::lround(Spin1[0]->Value()));
    const rt::Variant files = rt::Variant::Array(8, {rt::Variant(), rt::Variant(sFile)});
    LastPictureHandle = KeloCalls::CallImport(
        k, "Add_Picture", {files, c.xMin, c.yMin, c.xMax + z, c.yMax + z, int32_t(0), ImportNone, int16_t(ES::BmpLayer)});
    if (LastPictureHandle == -1) LastPictureHandle = 0;
    if (LastPictureHandle == 0) return false;
    KeloCalls::Command(k, AutoLimits_c);
    return true;
}

bool SX_kentrikh::ImportDxfFile(const QString& sFile)
{
    KeloCalls::Target& k = *Kelo;
    RuzaduState& s = State();
    if (!IsFile(sFile)) return false;
    // Only the file's own layers are shown while it comes in; afterwards the
    // main and apartment layers are as before and 2 to 199 hidden.
    std::array<int16_t, 9> kept{};
    const int keptLayers[9] = {0, 200, 201, 202, 203, 204, 205, 206, 207};
    for (size_t i = 0; i < 9; ++i) kept[i] = s.LayerStatus[size_t(keptLayers[i])];
    struct Restore {
        KeloCalls::Target& k;
        RuzaduState& s;
        const int* layers;
        const std::array<int16_t, 9>& states;
        bool done = false;
        void Apply()
        {
            if (done) return;
            done = true;
            for (size_t i = 0; i < 9; ++i) s.LayerStatus[size_t(layers[i])] = states[i];
            for (int layer = 2; layer <= 199; ++layer) s.LayerStatus[size_t(layer)] = ES::LayerHidden;
            KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
        }
        ~Restore() { Apply(); }
    };
    ImportScope scope(k);
    Restore restore{k, s, keptLayers, kept};
    for (int layer : keptLayers) s.LayerStatus[size_t(layer)] = ES::LayerHidden;
    for (int layer = 2; layer <= 199; ++layer) s.LayerStatus[size_t(layer)] = ES::LayerShown;
    KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
    const ImportCorner c = KeloCalls::DrawingExtent(k);
    if (KeloCalls::CallImport(k, "Add_DXF", {sFile, QString(), c.xMin, c.yMin, c.zMin, ImportNone}) == 0) return false;
    std::vector<int32_t> all{0};
    KeloCalls::GetAllHandlesArr(k, all);
    KeloCalls::SelectItems(k, all);
    std::vector<int32_t> selected{0};
    if (KeloCalls::GetSelectedHandlesSorted(k, selected) != 0 && selected.size() > 1)
        KeloCalls::ChangeLayer(k, selected, s.CurrentPenLayer);
    // The control writes the file's items on the pen layer, which is hidden
    // while they come in: limits taken then hold none of them, and the view
    // and "Ολόκληρο" would show an empty window. So the limits are taken
    // once the layers are back.
    restore.Apply();
    KeloCalls::Command(k, AutoLimits_c);
    return true;
}

} // namespace ruzadu
