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

// Characters a document cannot carry as they are: the bytes below the blank
// but tab and line feed (a zero would end the text, the others are no XML
// characters, and a carriage return comes back from every reader as a line
// feed), and U+FFFE and U+FFFF. A text or a pattern holding them goes with
// each as its number written as text ("&#1;", which the document writes
// "&amp;#1;"), so that the file stays one any reader takes and the reader
// below gets the character back; a text's own "&#" starts "&#38;#".
bool XmlCharNeedsNumber(uint32_t c) { return (c < 0x20 && c != '\t' && c != '\n') || c == 0xFFFE || c == 0xFFFF; }

std::string XmlKeepChars(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 && XmlCharNeedsNumber(c)) {
            out += "&#" + std::to_string(c) + ";";
        } else if (c == '&' && utf8.substr(i, 2) == "&#") {
            out += "&#38;"; // a text's own "&#" is not taken for a number
        } else if (utf8.substr(i, 2) == "\xEF\xBF" && i + 2 < utf8.size() &&
                   (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')) {
            out += utf8[i + 2] == '\xBE' ? "&#65534;" : "&#65535;";
            i += 2;
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// The numbers XmlKeepChars writes (and "&#38;" for the ampersand of a
// text's own "&#"), back to their characters; any other text as it is.
QString XmlTakeChars(const QString& text)
{
    if (!text.contains(QLatin1String("&#")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text.mid(i, 2) == QLatin1String("&#")) {
            qsizetype j = i + 2;
            uint32_t value = 0;
            while (j < text.size() && j < i + 7 && text[j] >= QLatin1Char('0') && text[j] <= QLatin1Char('9'))
                value = value * 10 + static_cast<uint32_t>(text[j++].unicode() - '0');
            if (j > i + 2 && j < text.size() && text[j] == QLatin1Char(';') &&
                (XmlCharNeedsNumber(value) || value == '&')) {
                out += QChar(static_cast<char16_t>(value));
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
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
    case Type::String: return rt::Variant(XmlTakeChars(text));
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
        return rt::Variant(XmlTakeChars(text));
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
                element.SetAttribute(kFillAttributes[i], XmlKeepChars(xml::TextOf(values[i])));
            break;
        }
        case KeloProps::Reading::Unconverted: {
            const rt::Variant value = row.get(*this);
            element.Text(XmlKeepChars(xml::TextOf(value)));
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
            element.Text(XmlKeepChars(xml::TextOf((row.storeGet ? row.storeGet : row.get)(*this))));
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
                    a[i] = XmlTakeChars(QString::fromStdString(*v));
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
