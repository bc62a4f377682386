// The import members: a plot file, an RTF document and a drawing in the
// control's XML form brought into the open drawing through their readers,
// and the drawing offered as an XML document. What the members add around
// the readers: undo, redraw, the returned handles and the pointer.
#include "control/api/cKeloNav.h"
#include "control/common/LibFileIO.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/common/cPLT.h"
#include "control/common/cRTFImport.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloPublic.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"
#include "control/view/AnalyzeWalker.h"
#include "control/xml/cXMLImport.h"
#include "platform/com/Com.h"
#include "platform/forms/Dispatch.h"
#include "platform/shapefile/ShapeReader.h"
#include "platform/runtime/Runtime.h"
#include "platform/xml/Xml.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t ImportRedraw_c = 31;     // Redraw_c
constexpr int32_t ImportHideCursor_m = 204; // HideCursor_m

// The handles given out after h0 up to h1: an array of Longs, element 0
// holding 0, elements 1..k ascending.
rt::Variant ImportHandles(int32_t h0, int32_t h1)
{
    std::vector<rt::Variant> items{rt::Variant(int32_t(0))};
    for (int32_t h = h0 + 1; h <= h1; ++h)
        items.emplace_back(h);
    constexpr int32_t Long_vt = 3;
    return rt::Variant::Array(Long_vt, std::move(items));
}

std::vector<std::string> ImportProperties(const rt::Variant& v)
{
    constexpr int32_t StringArray_vt = 8200;
    std::vector<std::string> props(1);
    if (v.VarType() == StringArray_vt)
        for (const rt::Variant& item : v.arrayItems())
            props.push_back(item.toString().toStdString());
    return props;
}

// The state a long import switches off, put back on every path, also when
// the reader throws.
class ImportQuiet {
public:
    ImportQuiet(KeloInstance& in, KeloShell& shell) : in_(in), shell_(shell)
    {
        autoRedraw_ = in.Prop().AutoRedraw();
        undoPause_ = in.Dim().UndoPause;
        in.Prop().AutoRedraw(0);
        in.Dim().WriteTohDC = false;
        in.Dim().UndoPause = true;
        shell.HoldNewUserItemsOn = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Primitives back on, the undo pause ended, one undo entry for what was
    // added (which draws it), the pointer back.
    void Finish()
    {
        if (finished_)
            return;
        finished_ = true;
        in_.Dim().WriteTohDC = true;
        in_.Dim().UndoPause = undoPause_;
        QGuiApplication::restoreOverrideCursor();
        in_.Store().PushToUndoLastObjects();
    }
    ~ImportQuiet()
    {
        if (!finished_) {
            in_.Dim().WriteTohDC = true;
            in_.Dim().UndoPause = undoPause_;
            QGuiApplication::restoreOverrideCursor();
        }
        in_.Prop().AutoRedraw(autoRedraw_);
        shell_.HoldNewUserItemsOn = false;
    }
    ImportQuiet(const ImportQuiet&) = delete;
    ImportQuiet& operator=(const ImportQuiet&) = delete;

private:
    KeloInstance& in_;
    KeloShell& shell_;
    int16_t autoRedraw_ = -1;
    bool undoPause_ = false;
    bool finished_ = false;
};

cKeloNav::Props ImportItemProperties(const rt::Variant& v)
{
    cKeloNav::Props props;
    const std::vector<std::string> all = ImportProperties(v);
    for (size_t i = 1; i < all.size(); ++i)
        props.Add(all[i]);
    return props;
}

} // namespace

bool cKelo::Add_PLT(std::string& sPLTFile, float& X, float& Y, float& z, float& sScale, float& sAngle,
                    const rt::Variant& vItemProperties, int16_t& iLayer, rt::Variant& vRetHandles)
{
    SetIndex();
    if (!shell_->fSessionOn || !shell_->Enabled() || !LibFileIO::FileExists(sPLTFile))
        return false;
    bool ok = false;
    cKeloNav::Handles_t made;
    ItemFrame("Add_PLT", {.guard = false, .instanceCheck = false}, [&] {
        if (!instance_)
            throw rt::Error(91);
        const std::vector<std::string> props = ImportProperties(vItemProperties);
        nav_->ActionIfIdle();
        const int32_t h0 = instance_->Handles().Handle();
        if (iLayer == -1)
            iLayer = instance_->Prop().LayerPen();
        bool read = false;
        {
            ImportQuiet quiet(*instance_, *shell_);
            float smallx = 0, bigx = 0, smally = 0, bigy = 0;
            std::unique_ptr<cPLT> reader = cPLT::New();
            read = reader->ImportPLTFile(sPLTFile, klIndex_, iLayer, props, X, Y, z, sScale, sAngle, 1, smallx, bigx,
                                         smally, bigy);
            quiet.Finish();
        }
        const int32_t h1 = instance_->Handles().Handle();
        if (read && h1 > h0) {
            vRetHandles = ImportHandles(h0, h1);
            for (int32_t h = h0 + 1; h <= h1; ++h)
                made.Add(h);
            ok = true;
        }
    });
    // The new items in their own colours.
    if (ok)
        nav_->RedrawItems(made, -1, 0);
    return ok;
}

bool cKelo::Add_RTF(std::string& sRTFFile, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                    int16_t& iLayer, rt::Variant& vRetHandles)
{
    SetIndex();
    if (!shell_->fSessionOn || !shell_->Enabled() || klIndex_ == 0)
        return false;
    shell_->CloseMagnifier();
    if (!LibFileIO::FileExists(sRTFFile))
        return false;
    bool ok = false;
    // The reader calls this control's own members, each with its frame.
    forms::Dispatch("cKelo.Add_RTF", [&] {
        std::unique_ptr<cRTFImport> reader = cRTFImport::New();
        reader->oKelo = &Dispatch();
        reader->mIndex = klIndex_;
        const int32_t h0 = instance_->Handles().Handle();
        if (!reader->ImportRTF(sRTFFile, X, Y, z, iLayer, vItemProperties))
            return;
        const int32_t h1 = instance_->Handles().Handle();
        if (h1 != h0) {
            vRetHandles = ImportHandles(h0, h1);
            ok = true;
        }
    });
    return ok;
}

bool cKelo::Add_XML(std::string& sXMLFile, float& X, float& Y, float& z, rt::Variant& vRetHandles)
{
    SetIndex();
    if (!shell_->fSessionOn || !shell_->Enabled() || klIndex_ == 0 || !LibFileIO::FileExists(sXMLFile))
        return false;
    shell_->CloseMagnifier();
    // A step the interpreter has yet to take (an offset's point given just
    // before) makes its items first, with their own undo entry and notice:
    // they are not the document's.
    nav_->ActionIfIdle();
    KeloInstance& in = *instance_;
    const bool undoPause = in.Dim().UndoPause;
    const int16_t autoRedraw = in.Prop().AutoRedraw();
    in.Dim().UndoPause = true;
    shell_->HoldNewUserItemsOn = true;
    const int32_t h0 = in.Handles().Handle();
    bool read = false;
    // A failing step is passed over; the state comes back whatever happens.
    forms::Dispatch("cKelo.Add_XML", [&] {
        cXMLImport reader;
        reader.oKelo = &Dispatch();
        reader.mIndex = klIndex_;
        shell_->DispatchCommand(ImportHideCursor_m);
        in.Prop().AutoRedraw(0);
        std::string name = "MainDrawing";
        read = reader.ImportXML(sXMLFile, name, X, Y, z);
    });
    in.Prop().AutoRedraw(autoRedraw);
    in.Dim().UndoPause = undoPause;
    bool ok = false;
    const int32_t h1 = in.Handles().Handle();
    if (read && h1 != h0) {
        vRetHandles = ImportHandles(h0, h1);
        forms::Dispatch("cKelo.Add_XML", [&] {
            in.Store().PushToUndoLastObjects();
            shell_->DispatchCommand(ImportRedraw_c);
        });
        ok = true;
    }
    shell_->HoldNewUserItemsOn = false;
    return ok;
}

std::shared_ptr<xml::Document> cKelo::XMLDoc()
{
    SetIndex();
    if (!shell_->fSessionOn || !nav_ || nav_->Enabled() != -1 || !instance_)
        return nullptr;
    forms::Dispatch("cKelo.XMLDoc", [&] { shell_->CalcBoundsDrawing(); });
    std::shared_ptr<xml::Document> doc;
    forms::Dispatch("cKelo.XMLDoc", [&] {
        instance_->Store().Analyze(1);
        doc = instance_->Prop().XMLDoc();
    });
    return doc;
}

bool cKelo::Add_SHP(std::string& sSHPFile, float& X, float& Y, float& z, const rt::Variant& vItemProperties,
                    const KeloFill_t& fill, Pen& pen, rt::Variant& vRetHandles)
{
    SetIndex();
    if (!shell_->fSessionOn || !shell_->Enabled() || !LibFileIO::FileExists(sSHPFile))
        return false;
    // The index beside the file: its name without the three-letter extension,
    // then "shx" in any case (older tools name shapefiles in capitals).
    if (sSHPFile.size() < 4 ||
        !LibFileIO::FileExists(prgSxd4::FindFileNoCase(sSHPFile.substr(0, sSHPFile.size() - 3) + "shx")))
        return false;
    bool ok = false;
    ItemFrame("Add_SHP", {.guard = false, .instanceCheck = false}, [&] {
        if (!instance_)
            throw rt::Error(91);
        // A step still waiting (an offset's point given just before) makes
        // its items first, with their own undo entry: they are not the file's.
        nav_->ActionIfIdle();
        const int32_t h0 = instance_->Handles().Handle();
        const cKeloNav::Props props = ImportItemProperties(vItemProperties);
        // The pen resolved once the kind is known: a point file's style is
        // its point style.
        bool penDone = false;
        struct PenLast {
            cKelo& k;
            Pen& pen;
            bool& done;
            ~PenLast()
            {
                if (!done)
                    k.PenDefaults(pen, false);
            }
        } penLast{*this, pen, penDone};
        std::unique_ptr<com::Object> reader;
        shapefile::Register();
        if (!com::Create(shapefile::kReaderClsid, reader).Ok())
            return;
        std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(sSHPFile)), rt::Variant(X), rt::Variant(Y),
                                      rt::Variant(), rt::Variant(int16_t(0)), rt::Variant(false)};
        rt::Variant none;
        const com::HResult hr = reader->Invoke(shapefile::kReadDispId, args, none);
        reader.reset();
        if (!hr.Ok() || !args[5].toBool())
            return;
        std::vector<float> S;
        for (const rt::Variant& v : args[3].arrayItems())
            S.push_back(v.toSingle());
        const int16_t kind = static_cast<int16_t>(args[4].toInt());
        PenDefaults(pen, kind == shapefile::Point_k || kind == shapefile::MultiPoint_k);
        penDone = true;
        bool read = true;
        {
            ImportQuiet quiet(*instance_, *shell_);
            cModSxd& store = instance_->Store();
            const auto at = [&S](size_t i) { return i < S.size() ? S[i] : 0.0f; };
            if (kind == shapefile::Point_k || kind == shapefile::MultiPoint_k) {
                const auto n = static_cast<size_t>(std::lround(std::max(0.0f, at(0))));
                for (size_t i = 0; i < n && 2 + 2 * i < S.size(); ++i) {
                    nav_->Add_Point(at(1 + 2 * i), at(2 + 2 * i), z, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer,
                                    props);
                    store.MainExplodeStr();
                }
            } else if (kind == shapefile::Polygon_k || kind == shapefile::Arc_k) {
                size_t i = 0;
                while (i < S.size()) {
                    const auto n = static_cast<size_t>(std::lround(std::max(0.0f, S[i])));
                    if (n == 0 || i + 2 * n >= S.size())
                        break;
                    cKelo::Floats xs, ys, zs;
                    for (size_t v = 0; v < n; ++v) {
                        xs.Add(S[i + 1 + 2 * v]);
                        ys.Add(S[i + 2 + 2 * v]);
                        zs.Add(z);
                    }
                    i += 1 + 2 * n;
                    if (kind == shapefile::Polygon_k) {
                        KeloFill_t shapeFill = fill;
                        nav_->Add_Shape(xs, ys, zs, shapeFill, props, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer,
                                        0);
                    } else {
                        nav_->Add_PolyLine(xs, ys, zs, pen.iClr, pen.iWidth, pen.iStyle, pen.iLayer, props);
                    }
                    store.MainExplodeStr();
                }
            } else {
                read = false;
            }
            quiet.Finish();
        }
        const int32_t h1 = instance_->Handles().Handle();
        if (read && h1 > h0) {
            vRetHandles = ImportHandles(h0, h1);
            ok = true;
        }
    });
    return ok;
}

void KeloPublicMembers::ImportDropped(const std::string& kind, const std::string& file, float x, float y,
                                      rt::OneBased<int32_t>& Handles)
{
    cKelo& k = Control();
    std::string path = file;
    float z = 0;
    rt::Variant made;
    const rt::Variant noProps;
    // A single new handle becomes the handle list; none leaves it.
    const auto one = [&](int32_t h) {
        if (h != 0)
            Handles = rt::OneBased<int32_t>{h};
    };
    if (kind == "SHP") {
        // The shapes take the fill of new shapes.
        KeloFill_t fill;
        if (KeloInstance* in = k.Instance()) {
            int16_t type = 0;
            in->Prop().GetFillType(type, fill.iInForeColor, fill.iInBackColor, fill.lHatchIndex, fill.sPattern,
                                   fill.zOrder, fill.lFlags);
            fill.iType = static_cast<uint8_t>(type);
        }
        cKelo::Pen pen;
        k.Add_SHP(path, x, y, z, noProps, fill, pen, made);
    } else if (kind == "PLT") {
        float scale = 1, angle = 0;
        int16_t layer = -1;
        k.Add_PLT(path, x, y, z, scale, angle, noProps, layer, made);
    } else if (kind == "RTF") {
        int16_t layer = -1;
        k.Add_RTF(path, x, y, z, noProps, layer, made);
    } else if (kind == "XML") {
        k.Add_XML(path, x, y, z, made);
    } else if (kind == "DXF" || kind == "DWG") {
        std::string layers;
        if (kind == "DXF")
            k.Add_DXF(path, layers, x, y, z, noProps, false, false, false, made);
        else
            k.Add_DWG(path, layers, x, y, z, noProps, false, false, false, made);
    } else if (kind == "SVG") {
        k.Add_SVG(path, x, y, z, noProps, made);
    } else if (kind == "PCX") {
        int16_t layer = -1;
        return one(k.Add_PCX(path, x, y, 0, noProps, layer));
    } else if (kind == "KLO") {
        float scale = 1, angle = 0;
        return one(k.Add_KLO(path, x, y, z, noProps, scale, angle));
    } else if (kind == "TXT") {
        // At the pen's font scale and font number.
        float scale = 1, angle = 0;
        int16_t font = 1;
        if (KeloInstance* in = k.Instance()) {
            scale = in->Prop().TextScale();
            font = in->Prop().FontNumber();
        }
        cKelo::Pen pen;
        return one(k.Add_TextFile(path, x, y, z, noProps, scale, font, angle, pen));
    } else {
        return; // a kind without an import brings nothing in
    }
    // The handles an import made replace those an earlier file left.
    const std::vector<rt::Variant>& items = made.arrayItems();
    if (items.size() < 2)
        return;
    rt::OneBased<int32_t> list;
    for (size_t i = 1; i < items.size(); ++i)
        list.Add(items[i].toLong());
    Handles = list;
}
