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
#include "control/common/cXMLImport.h"
#include "control/instance/KeloInstance.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "control/store/cModSxd.h"
#include "control/view/cAnalyze.h"
#include "platform/forms/Dispatch.h"
#include "platform/runtime/Runtime.h"
#include "platform/xml/Xml.h"

#include <QGuiApplication>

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
        reader->oKelo = this;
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
    KeloInstance& in = *instance_;
    const bool undoPause = in.Dim().UndoPause;
    const int16_t autoRedraw = in.Prop().AutoRedraw();
    in.Dim().UndoPause = true;
    shell_->HoldNewUserItemsOn = true;
    const int32_t h0 = in.Handles().Handle();
    bool read = false;
    // A failing step is passed over; the state comes back whatever happens.
    forms::Dispatch("cKelo.Add_XML", [&] {
        std::unique_ptr<cXMLImport> reader = cXMLImport::New();
        reader->oKelo = this;
        reader->mIndex = klIndex_;
        shell_->DispatchCommand(ImportHideCursor_m);
        in.Prop().AutoRedraw(0);
        read = reader->ImportXML(sXMLFile, "MainDrawing", X, Y, z);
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
