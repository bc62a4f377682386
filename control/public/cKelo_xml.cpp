// The XML property file: the settings handed to the container as a new
// document, and taken back from one.
#include "control/api/cKeloNav.h"
#include "control/common/KeloInterpreter.h"
#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/instance/KeloInstance.h"
#include "control/public/KeloProp.h"
#include "control/shell/KeloShell.h"
#include "control/shell/cKelo.h"
#include "platform/runtime/Runtime.h"
#include "platform/xml/Xml.h"

#include <QDateTime>
#include <QStringList>

namespace {

constexpr int32_t XmlRedraw_c = 31; // Redraw_c

// The fill's attributes in the order they are written and read.
constexpr const char* kFillAttributes[] = {"Type", "ForeColor", "BackColor", "HatchIndex", "Pattern", "zOrder", "Flags"};

cKeloProp& XmlStore(cKelo& k)
{
    if (!k.Instance())
        throw rt::Error(91);
    return k.Instance()->Prop();
}

// An element's text read by its type's rule.
rt::Variant XmlRead(KeloProps::Type type, const QString& text)
{
    using KeloProps::Type;
    switch (type) {
    // "True" or "False" in any case, or a number; anything else refused.
    case Type::Boolean: return rt::Variant(rt::Variant(text).toBool());
    case Type::Integer: return rt::Variant(rt::CInt(text));
    case Type::Long: return rt::Variant(rt::CLng(text));
    // The full-stop parse, whatever the regional format; a real beyond the
    // 4-byte range refused.
    case Type::Single: return rt::Variant(rt::CSng(rt::Val(text)));
    case Type::String: return rt::Variant(text);
    case Type::Currency:
    case Type::Record:
    case Type::Variant: break;
    }
    throw rt::Error(13);
}

// MouseDrawing: an element marked as an array of Singles gives the array
// back (from index 0); any other text goes back as a text.
rt::Variant XmlMouseDrawing(const xml::Node& element, const QString& text)
{
    const std::optional<std::string> kind = element.Attribute("Array");
    if (!kind || *kind != "Single")
        return rt::Variant(text);
    std::vector<rt::Variant> items;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        items.emplace_back(rt::CSng(rt::Val(part)));
    constexpr int32_t Single_vt = 4;
    return rt::Variant::Array(Single_vt, std::move(items));
}

} // namespace

std::shared_ptr<xml::Document> cKelo::SaveKeloPropertiesToXML()
{
    SetIndex();
    cKeloProp& prop = XmlStore(*this);
    auto doc = std::make_shared<xml::Document>();
    const std::string encoding = prop.XMLencoding();
    doc->AppendProcessingInstruction(
        "xml", encoding.empty() ? std::string(" version='1.0'") : " version='1.0' encoding='" + encoding + "'");
    doc->AppendComment(xml::kControlComment);
    xml::Node root = doc->AppendElement("KELO-Properties");
    xml::Node general = root.AppendElement("General");
    const QDateTime now = rt::Now();
    general.SetTypedAttribute("Version", rt::Variant("1.0"));
    general.SetTypedAttribute("Date", rt::Variant(now.toString(QStringLiteral("MM-dd-yyyy"))));
    general.SetTypedAttribute("Time", rt::Variant(now.toString(QStringLiteral("HH:mm:ss"))));
    xml::Node properties = root.AppendElement("Properties");
    for (const KeloProps::Element& e : KeloProps::Elements()) {
        const KeloProps::Row& row = *KeloProps::Find(e.prop);
        xml::Node element = properties.AppendElement(row.name);
        switch (e.reading) {
        case KeloProps::Reading::FillAttributes: {
            int16_t type = 0, fore = 0, back = 0;
            int32_t hatch = 0, zOrder = 0, flags = 0;
            std::string pattern;
            prop.GetFillType(type, fore, back, hatch, pattern, zOrder, flags);
            const rt::Variant values[] = {rt::Variant(int16_t(type & 0xFF)), rt::Variant(fore), rt::Variant(back),
                                          rt::Variant(hatch),
                                          KeloProps::FillPatternValue(pattern, static_cast<uint8_t>(type & 0xFF)),
                                          rt::Variant(zOrder), rt::Variant(flags)};
            for (size_t i = 0; i < std::size(kFillAttributes); ++i)
                element.SetTypedAttribute(kFillAttributes[i], values[i]);
            break;
        }
        case KeloProps::Reading::Unconverted: {
            const rt::Variant value = row.get(*this);
            element.TypedValue(value);
            // An array of Singles says so, so that the reader rebuilds it.
            if (value.type() == rt::Variant::Type::Array)
                element.SetAttribute("Array", "Single");
            break;
        }
        case KeloProps::Reading::Regional: {
            // The regional form of the real: the same digits, a decimal comma.
            std::string text = xml::TextOf(rt::Variant(prop.TextAlignWidth()));
            for (char& c : text)
                if (c == '.')
                    c = ',';
            element.Text(text);
            break;
        }
        case KeloProps::Reading::ByType:
        case KeloProps::Reading::FullStopRounded:
            element.TypedValue((row.storeGet ? row.storeGet : row.get)(*this));
            break;
        }
    }
    return doc;
}

bool cKelo::LoadKeloPropertiesFromXML(const std::shared_ptr<xml::Document>& XMLProperties)
{
    // This control's own objects, through its instance: the current
    // instance stays what it was.
    try {
        if (!XMLProperties || !instance_ || !nav_)
            return false;
        cKeloProp& prop = instance_->Prop();
        const xml::Node root = XMLProperties->DocumentElement();
        if (!root)
            return false;
        const xml::Node general = root.FirstChild("General");
        if (!general)
            return false;
        const std::optional<std::string> version = general.Attribute("Version");
        if (!version || rt::CSng(rt::Val(QString::fromStdString(*version))) != 1.0f)
            return false;
        const xml::Node properties = root.FirstChild("Properties");
        if (!properties)
            return false;
        KeloInterpreter& interpreter = nav_->Interpreter();
        for (const KeloProps::Element& e : KeloProps::Elements()) {
            const KeloProps::Row& row = *KeloProps::Find(e.prop);
            const xml::Node element = properties.FirstChild(row.name);
            if (!element)
                return false;
            const QString text = QString::fromStdString(element.Text());
            rt::Variant value;
            switch (e.reading) {
            case KeloProps::Reading::FillAttributes: {
                QString a[std::size(kFillAttributes)];
                for (size_t i = 0; i < std::size(kFillAttributes); ++i) {
                    const std::optional<std::string> v = element.Attribute(kFillAttributes[i]);
                    if (!v)
                        return false;
                    a[i] = QString::fromStdString(*v);
                }
                // The pattern as the numbered property takes it: a picture
                // fill's name as text, any other pattern one byte a character.
                const int16_t type = rt::CInt(a[0]);
                prop.SetFillType(type, rt::CInt(a[1]), rt::CInt(a[2]), rt::CLng(a[3]),
                                 KeloProps::FillPatternOf(rt::Variant(a[4]), static_cast<uint8_t>(type & 0xFF)),
                                 rt::CLng(a[5]), rt::CLng(a[6]));
                continue;
            }
            case KeloProps::Reading::Unconverted: value = XmlMouseDrawing(element, text); break;
            case KeloProps::Reading::Regional: value = rt::Variant(rt::CSng(text)); break;
            case KeloProps::Reading::FullStopRounded: value = rt::Variant(rt::CLng(rt::Val(text))); break;
            case KeloProps::Reading::ByType: value = XmlRead(e.type, text); break;
            }
            (row.storeLet ? row.storeLet : row.let)(*this, value);
            if (e.prop == SnapStepY_p)
                interpreter.SetSnap(prop.SnapOn(), prop.SnapStepX(), prop.SnapStepY());
            else if (e.prop == GridStepY_p)
                interpreter.SetGrid(prop.GridOn(), prop.GridStepX(), prop.GridStepY());
        }
        if (shell_->Enabled() && shell_->fSessionOn) {
            interpreter.RefreshProprerties();
            if (instance_->Dim().MagnifyOn)
                shell_->CloseMagnifier();
            shell_->DispatchCommand(XmlRedraw_c);
        }
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}
