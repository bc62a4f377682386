// The reader of the XML drawing document. Every step runs on its own: a
// missing node or attribute, or a member call that fails, passes over
// that step only, and what it would have set keeps its previous value.
#include "control/xml/cXMLImport.h"

#include "control/common/LibFileIO.h"
#include "control/common/LibGen.h"
#include "control/common/cKeloDim.h"
#include "control/common/prgGlobals.h"
#include "control/common/prgNew1.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_store.h"
#include "platform/com/Dispatch.h"
#include "platform/runtime/Runtime.h"
#include "platform/xml/Xml.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr int32_t kXmlImportTextInitHeight = 117; // TextInitHeight_p
constexpr int32_t kXmlImportLineStyleScale = 46;  // LineStyleScale_p
// Segments one group item holds.
constexpr size_t kXmlImportMaxSegments = 1200;
constexpr int32_t kXmlImportString = 8, kXmlImportLong = 3, kXmlImportInteger = 2, kXmlImportSingle = 4,
                  kXmlImportVariant = 12;

// A step whose failure passes over it.
void XmlImportStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const rt::Error&) {
    }
}

// Drawing and block names compared in either case, Greek letters too.
std::string XmlImportUpper(const std::string& s)
{
    return QString::fromStdString(s).toUpper().toStdString();
}

// An attribute that must be there: a missing one fails the step.
std::string XmlImportAttr(const xml::Node& e, const char* name)
{
    std::optional<std::string> v = e.Attribute(name);
    if (!v)
        throw rt::Error(91);
    return *v;
}

// A Single attribute by its leading number; missing: the step fails.
float XmlImportSingle(const xml::Node& e, const char* name)
{
    const double v = rt::Val(QString::fromStdString(XmlImportAttr(e, name)));
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        throw rt::Error(6);
    return static_cast<float>(v);
}

// Singles of a segment or a vertex into out; a missing one stays 0.
void XmlImportSingles(const xml::Node& e, std::initializer_list<const char*> names, float* out)
{
    for (const char* name : names) {
        XmlImportStep([&] { *out = XmlImportSingle(e, name); });
        ++out;
    }
}

// A whole number from the whole text, rounded halves to even, within the
// bounds; anything else fails the step.
int64_t XmlImportWhole(const xml::Node& e, const char* name, int64_t lo, int64_t hi)
{
    double v = 0;
    if (!prgNew1::TextToNumber(XmlImportAttr(e, name), v))
        throw rt::Error(13);
    const double r = std::nearbyint(v);
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi))
        throw rt::Error(6);
    return static_cast<int64_t>(r);
}

int16_t XmlImportInt(const xml::Node& e, const char* name)
{
    return static_cast<int16_t>(XmlImportWhole(e, name, -32768, 32767));
}
int32_t XmlImportLong(const xml::Node& e, const char* name)
{
    return static_cast<int32_t>(XmlImportWhole(e, name, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
}

// A character XML cannot hold written as its number at i ("&#1;" below
// the blank, "&#65534;" and "&#65535;"): its length and its UTF-8 bytes;
// 0 for anything else.
size_t XmlImportControlChar(const std::string& s, size_t i, std::string& c)
{
    if (s.compare(i, 2, "&#") != 0)
        return 0;
    int value = 0;
    size_t j = i + 2;
    for (; j < s.size() && j < i + 7 && s[j] >= '0' && s[j] <= '9'; ++j)
        value = value * 10 + (s[j] - '0');
    if (j == i + 2 || j >= s.size() || s[j] != ';')
        return 0;
    if (value < 0x20 && j <= i + 4)
        c = std::string(1, static_cast<char>(value));
    else if ((value == 0xFFFE || value == 0xFFFF) && j == i + 7)
        c = value == 0xFFFE ? "\xEF\xBF\xBE" : "\xEF\xBF\xBF";
    else
        return 0;
    return j + 1 - i;
}

// The writer's escape undone on the texts it escapes, in one pass left to
// right: what a replacement gives is not read again, so "&amp;lt;" comes
// back as "&lt;" and "&amp;amp;" as "&amp;".
std::string XmlImportUnescape(const std::string& s)
{
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&gt;", '>'}, {"&lt;", '<'}, {"&apos;", '\''}, {"&quot;", '"'}};
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        bool replaced = false;
        if (s[i] == '&')
            for (const auto& [entity, c] : entities)
                if (std::string_view(s).substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    replaced = true;
                    break;
                }
        std::string c;
        if (!replaced)
            if (const size_t n = XmlImportControlChar(s, i, c)) {
                out += c;
                i += n;
                replaced = true;
            }
        if (!replaced)
            out += s[i++];
    }
    return out;
}

rt::Variant XmlImportText(const std::string& utf8) { return rt::Variant(QString::fromStdString(utf8)); }

template <class T> rt::Variant XmlImportArray(int32_t type, const std::vector<T>& values)
{
    std::vector<rt::Variant> items;
    items.reserve(values.size());
    for (const T& v : values)
        items.emplace_back(v);
    return rt::Variant::Array(type, std::move(items));
}

rt::Variant XmlImportTexts(const std::vector<std::string>& values)
{
    std::vector<rt::Variant> items;
    items.reserve(values.size());
    for (const std::string& v : values)
        items.push_back(XmlImportText(v));
    return rt::Variant::Array(kXmlImportString, std::move(items));
}

// A temporary file removed whatever happens.
struct XmlImportTempFile {
    std::string path;
    ~XmlImportTempFile()
    {
        if (!path.empty())
            LibFileIO::KillFile(path);
    }
};

} // namespace

// The working values of one drawing's reading; a missing attribute keeps
// the value of the previous element.
struct cXMLImport::Pass {
    bool main = false;
    bool result = false;
    float th = 0.3f;
    float xIns = 0, yIns = 0, zIns = 0;
    float xMin = 0, yMin = 0, zMin = 0;
    std::string key;
    int16_t layer = 0, colour = 0, width = 0, style = 0;
    int32_t zOrder = 0;
    std::vector<std::string> props{std::string()};
    LibMath::Matrix matrix{3, 3};
    bool transform = false;
    int32_t handle = 0;
    // Element values kept from one element to the next.
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, x = 0, y = 0, z = 0, aR = 0, bR = 0, height = 0;
    float fontNumber = 0, bold = 0, italic = 0, strikeOut = 0, underline = 0;
    std::string text;
    int16_t fillType = 0, foreColour = 0, backColour = 0;
    int32_t hatch = 0, flags = 0;
    std::string pattern;

    // (x, y) through the transform when there is one, then shifted by the
    // insertion point less the minimum corner; z only shifted.
    void Place(float& px, float& py, float& pz) const
    {
        if (transform)
            LibMath::TransformPointMul(px, py, matrix);
        // The shift is taken whole before it moves the point: a sum of two
        // large coordinates first would round to a coarser step, and a
        // drawing put back at its own corner would not come back in place.
        px = static_cast<float>(static_cast<double>(xIns) - xMin + px);
        py = static_cast<float>(static_cast<double>(yIns) - yMin + py);
        pz = static_cast<float>(static_cast<double>(zIns) - zMin + pz);
    }
    // The members make one property of every string they are handed, so
    // the unused entry 0 stays behind: an empty property would be added
    // to every item read.
    rt::Variant Props() const { return XmlImportTexts(std::vector<std::string>(props.begin() + 1, props.end())); }
};

cXMLImport::cXMLImport() = default;
cXMLImport::~cXMLImport() = default;

rt::Variant cXMLImport::Call(const char* member, std::vector<rt::Variant>& args, bool property)
{
    rt::Variant result;
    if (!oKelo)
        return result;
    const com::HResult hr =
        oKelo->InvokeByName(member, property ? com::MemberKind::Get : com::MemberKind::Method, args, result);
    return hr.Ok() ? result : rt::Variant();
}

bool cXMLImport::ImportXML(const std::string& sFile, std::string& sDrawingName, float x, float y, float z)
{
    if (!oKelo || mIndex == 0 || !LibFileIO::FileExists(sFile))
        return false;
    if (sDrawingName.empty())
        sDrawingName = "MAINDRAWING";
    xml::Document doc;
    if (!doc.Load(sFile)) {
        LibGen::ShowMessage("Error loading XML file.", "KELO", LibGen::MsgCritical);
        return false;
    }
    reading_.clear();
    nestedElements_ = 0;
    drawings_.clear();
    for (const xml::Node& drawing : doc.DocumentElement().SelectNodes("Drawings/Drawing"))
        drawings_[XmlImportUpper(drawing.Attribute("Name").value_or(std::string()))].push_back(drawing);
    const bool result = ImportDrawing(doc, XmlImportUpper(sDrawingName), x, y, z);
    drawings_.clear();
    return result;
}

bool cXMLImport::ImportDrawing(const xml::Document& doc, const std::string& upperName, float x, float y, float z)
{
    Pass pass;
    pass.main = upperName == "MAINDRAWING";
    pass.xIns = x, pass.yIns = y, pass.zIns = z;
    const xml::Node root = doc.DocumentElement();
    float version = 0;
    XmlImportStep([&] {
        const xml::Node general = root.FirstChild("General");
        if (general)
            version = XmlImportSingle(general, "Version");
    });
    if (version != 1.0f)
        return false;
    // Read once the document is known to be one of ours: a refused
    // document calls nothing on the control.
    XmlImportStep([&] {
        std::vector<rt::Variant> args{rt::Variant(kXmlImportTextInitHeight)};
        const float th = Call("GetKeloProperty", args).toSingle();
        pass.th = th > 0 ? th : 0.3f;
    });
    if (pass.main)
        ImportTables(root, pass);
    const xml::Node drawings = root.FirstChild("Drawings");
    if (drawings) {
        XmlImportStep([&] { pass.xMin = XmlImportSingle(drawings, "xMin"); });
        XmlImportStep([&] { pass.yMin = XmlImportSingle(drawings, "yMin"); });
        XmlImportStep([&] { pass.zMin = XmlImportSingle(drawings, "zMin"); });
    }
    reading_.push_back(upperName);
    const bool nested = reading_.size() > 1;
    if (const auto named = drawings_.find(upperName); named != drawings_.end())
        for (const xml::Node& drawing : named->second)
            for (const xml::Node& child : drawing.Children()) {
                if (!child.IsElement())
                    continue;
                if (nested && nestedElements_++ >= kMaxNestedElements)
                    break;
                ImportItem(doc, child, pass);
            }
    reading_.pop_back();
    return pass.result;
}

void cXMLImport::ImportTables(const xml::Node& root, Pass& pass)
{
    // Index is read from each element; a missing one keeps the last.
    int64_t index = 0;
    const auto readIndex = [&](const xml::Node& e) {
        XmlImportStep([&] { index = XmlImportInt(e, "Index"); });
    };
    XmlImportStep([&] {
        const std::vector<xml::Node> layers = root.SelectNodes("Layers/Layer");
        const auto n = static_cast<int64_t>(layers.size());
        if (n < 1)
            return;
        std::vector<std::string> names(static_cast<size_t>(n));
        std::vector<int16_t> states(static_cast<size_t>(n), 0);
        for (const xml::Node& e : layers) {
            readIndex(e);
            if (index < 0 || index > n - 1)
                continue;
            const auto i = static_cast<size_t>(index);
            XmlImportStep([&] { names[i] = XmlImportUnescape(XmlImportAttr(e, "Name")); });
            XmlImportStep([&] { states[i] = XmlImportInt(e, "Status"); });
        }
        std::vector<rt::Variant> args{XmlImportTexts(names), XmlImportArray(kXmlImportInteger, states)};
        Call("SetLayers", args);
        pass.result = true;
    });
    XmlImportStep([&] {
        const std::vector<xml::Node> colours = root.SelectNodes("Colors/Color");
        const auto n = static_cast<int64_t>(colours.size());
        if (n < 1)
            return;
        std::vector<int32_t> palette(static_cast<size_t>(n), 0);
        for (const xml::Node& e : colours) {
            readIndex(e);
            if (index < 0 || index > n - 1)
                continue;
            XmlImportStep([&] { palette[static_cast<size_t>(index)] = XmlImportLong(e, "RGB"); });
        }
        std::vector<rt::Variant> args{XmlImportArray(kXmlImportLong, palette)};
        Call("SetPalette", args);
        pass.result = true;
    });
    XmlImportStep([&] {
        float scale = 0;
        XmlImportStep([&] { scale = XmlImportSingle(root.SelectSingleNode("LineStyles"), "LineStyleScale"); });
        std::vector<rt::Variant> args{rt::Variant(kXmlImportLineStyleScale), rt::Variant(scale > 0 ? scale : 1.0f)};
        Call("SetKeloProperty", args);
    });
    XmlImportStep([&] {
        const std::vector<xml::Node> styles = root.SelectNodes("LineStyles/LineStyle");
        const auto n = static_cast<int64_t>(styles.size());
        if (n < 2)
            return;
        std::vector<std::string> defs(static_cast<size_t>(n));
        for (const xml::Node& e : styles) {
            readIndex(e);
            if (index < 1 || index > n - 1)
                continue;
            XmlImportStep([&] { defs[static_cast<size_t>(index)] = XmlImportAttr(e, "Style"); });
        }
        std::vector<rt::Variant> args{XmlImportTexts(defs)};
        Call("SetLineStyles", args);
        pass.result = true;
    });
    XmlImportStep([&] {
        const std::vector<xml::Node> fonts = root.SelectNodes("Fonts/Font");
        const auto n = static_cast<int64_t>(fonts.size());
        if (n < 1)
            return;
        std::vector<std::string> names(static_cast<size_t>(n) + 1);
        std::vector<int32_t> sets(static_cast<size_t>(n) + 1, 0);
        for (const xml::Node& e : fonts) {
            readIndex(e);
            if (index < 0 || index > n)
                continue;
            const auto i = static_cast<size_t>(index);
            XmlImportStep([&] { names[i] = XmlImportUnescape(XmlImportAttr(e, "Name")); });
            XmlImportStep([&] { sets[i] = XmlImportLong(e, "CharSet"); });
        }
        std::vector<rt::Variant> args{XmlImportTexts(names), XmlImportArray(kXmlImportLong, sets)};
        Call("SetFonts", args);
        pass.result = true;
    });
}

void cXMLImport::ImportItem(const xml::Document& doc, const xml::Node& e, Pass& pass)
{
    pass.handle = 0;
    XmlImportStep([&] { pass.key = XmlImportUnescape(XmlImportAttr(e, "Key")); });
    XmlImportStep([&] { pass.layer = XmlImportInt(e, "Layer"); });
    XmlImportStep([&] { pass.colour = XmlImportInt(e, "Color"); });
    XmlImportStep([&] { pass.width = XmlImportInt(e, "Width"); });
    XmlImportStep([&] { pass.style = XmlImportInt(e, "Style"); });
    XmlImportStep([&] { pass.zOrder = XmlImportLong(e, "zOrder"); });
    pass.props.assign(1, std::string());
    XmlImportStep([&] {
        for (const xml::Node& p : e.SelectNodes("Properties/Property"))
            pass.props.push_back(XmlImportUnescape(p.Attribute("Value").value_or(std::string())));
    });
    const xml::Node t = e.FirstChild("Transform");
    pass.transform = static_cast<bool>(t);
    if (t)
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t c = 1; c <= 3; ++c)
                XmlImportStep([&] {
                    const std::string name = "a" + std::to_string(r) + std::to_string(c);
                    pass.matrix(r, c) = XmlImportSingle(t, name.c_str());
                });

    const std::string kind = XmlImportUpper(e.Name());
    const auto pen = [&](std::vector<rt::Variant>& args) {
        args.emplace_back(pass.colour);
        args.emplace_back(pass.width);
        args.emplace_back(pass.style);
        args.emplace_back(pass.layer);
    };
    const auto read = [&](float& v, const char* name) { XmlImportStep([&] { v = XmlImportSingle(e, name); }); };
    if (kind == "LINE") {
        read(pass.x1, "x1"), read(pass.y1, "y1"), read(pass.z1, "z1");
        read(pass.x2, "x2"), read(pass.y2, "y2"), read(pass.z2, "z2");
        float x1 = pass.x1, y1 = pass.y1, z1 = pass.z1, x2 = pass.x2, y2 = pass.y2, z2 = pass.z2;
        pass.Place(x1, y1, z1);
        pass.Place(x2, y2, z2);
        std::vector<rt::Variant> args{rt::Variant(x1), rt::Variant(y1), rt::Variant(z1), rt::Variant(x2),
                                      rt::Variant(y2), rt::Variant(z2), pass.Props()};
        pen(args);
        pass.handle = Call("Add_Line", args).toLong();
    } else if (kind == "ELLIPSE") {
        read(pass.x, "x"), read(pass.y, "y"), read(pass.z, "z"), read(pass.aR, "aR"), read(pass.bR, "bR");
        float x = pass.x, y = pass.y, z = pass.z, aR = pass.aR, bR = pass.bR;
        pass.Place(x, y, z);
        if (pass.transform) {
            aR = LibMath::TransformLengthX(aR, pass.matrix);
            bR = LibMath::TransformLengthY(bR, pass.matrix);
        }
        std::vector<rt::Variant> args{rt::Variant(x), rt::Variant(y), rt::Variant(z), rt::Variant(aR), rt::Variant(bR),
                                      pass.Props()};
        pen(args);
        pass.handle = Call("Add_Ellipse", args).toLong();
    } else if (kind == "TEXT") {
        read(pass.x, "x"), read(pass.y, "y"), read(pass.z, "z"), read(pass.height, "Height");
        read(pass.fontNumber, "FontNumber");
        read(pass.bold, "Bold"), read(pass.italic, "Italic"), read(pass.strikeOut, "StrikeOut");
        read(pass.underline, "Underline");
        XmlImportStep([&] { pass.text = XmlImportUnescape(XmlImportAttr(e, "Text")); });
        std::string text = pass.text;
        prgNew1::ReplaceAll(text, "\r\n", "\r");
        prgNew1::ReplaceAll(text, "\n", "\r");
        float angle = 0;
        if (pass.transform)
            XmlImportStep([&] { angle = prgSxd4::GetMatrixRotation(pass.matrix, mIndex); });
        float x = pass.x, y = pass.y, z = pass.z;
        pass.Place(x, y, z);
        int16_t font = 0;
        XmlImportStep([&] { font = rt::Variant(static_cast<double>(pass.fontNumber)).toInt(); });
        std::vector<rt::Variant> args{XmlImportText(text), rt::Variant(x), rt::Variant(y), rt::Variant(z),
                                      pass.Props(), rt::Variant(pass.height / pass.th), rt::Variant(font),
                                      rt::Variant(angle)};
        pen(args);
        args.emplace_back(pass.bold == 1);
        args.emplace_back(pass.italic == 1);
        args.emplace_back(pass.underline == 1);
        args.emplace_back(pass.strikeOut == 1);
        pass.handle = Call("Add_Text", args).toLong();
    } else if (kind == "POINT") {
        read(pass.x, "x"), read(pass.y, "y"), read(pass.z, "z");
        float x = pass.x, y = pass.y, z = pass.z;
        pass.Place(x, y, z);
        std::vector<rt::Variant> args{rt::Variant(x), rt::Variant(y), rt::Variant(z), pass.Props()};
        pen(args);
        pass.handle = Call("Add_Point", args).toLong();
    } else if (kind == "DATA") {
        if (LibGen::SafeUBoundStr(pass.props) != 0) {
            std::vector<rt::Variant> args{pass.Props()};
            pass.handle = Call("Add_Data", args).toLong();
        }
    } else if (kind == "POLYLINE") {
        const std::vector<xml::Node> lines = e.SelectNodes("Lines/Line");
        if (!lines.empty()) {
            std::vector<float> v[6];
            for (auto& a : v)
                a.assign(1, 0.0f);
            for (const xml::Node& line : lines) {
                float p[6] = {};
                XmlImportSingles(line, {"x1", "y1", "z1", "x2", "y2", "z2"}, p);
                pass.Place(p[0], p[1], p[2]);
                pass.Place(p[3], p[4], p[5]);
                for (size_t i = 0; i < 6; ++i)
                    v[i].push_back(p[i]);
            }
            // A group item holds at most 1200 segments, and the control
            // refuses more; a longer polyline of the document (the long
            // polylines the control keeps outside the record) is a chain
            // of segments, which goes back as one polyline through its
            // vertices, as it was made.
            const size_t n = lines.size();
            bool chain = n > kXmlImportMaxSegments;
            for (size_t k = 2; chain && k <= n; ++k)
                chain = v[0][k] == v[3][k - 1] && v[1][k] == v[4][k - 1] && v[2][k] == v[5][k - 1];
            std::vector<rt::Variant> args;
            if (chain) {
                for (size_t i = 0; i < 3; ++i) {
                    std::vector<float> vertices(v[i].begin(), v[i].end());
                    vertices.push_back(v[i + 3][n]);
                    args.push_back(XmlImportArray(kXmlImportSingle, vertices));
                }
            } else {
                for (const auto& a : v)
                    args.push_back(XmlImportArray(kXmlImportSingle, a));
            }
            args.push_back(pass.Props());
            pen(args);
            pass.handle = Call(chain ? "Add_PolyLine" : "Add_BlockLines", args).toLong();
        }
    } else if (kind == "SHAPE") {
        ImportShape(doc, e, pass);
    } else if (kind == "BLOCK") {
        ImportBlock(doc, e, pass);
        return;
    }

    if (pass.handle == 0)
        return;
    XmlImportStep([&] { prgGlobals::InstanceOf(mIndex).Store().MainExplodeStr(); });
    pass.result = true;
    if (!pass.key.empty()) {
        std::vector<rt::Variant> args{rt::Variant(pass.handle), XmlImportText(pass.key)};
        Call("SetHandleKey", args);
    }
}

void cXMLImport::ImportShape(const xml::Document& doc, const xml::Node& e, Pass& pass)
{
    XmlImportStep([&] { pass.fillType = static_cast<int16_t>(XmlImportWhole(e, "FillType", 0, 255)); });
    XmlImportStep([&] { pass.hatch = XmlImportLong(e, "FillHatchIndex"); });
    XmlImportStep([&] { pass.foreColour = XmlImportInt(e, "FillForeColor"); });
    XmlImportStep([&] { pass.backColour = XmlImportInt(e, "FillBackColor"); });
    XmlImportStep([&] { pass.pattern = XmlImportAttr(e, "FillPattern"); });
    XmlImportStep([&] { pass.flags = XmlImportLong(e, "FillFlags"); });
    const std::vector<xml::Node> vertices = e.SelectNodes("Vertices/Vertex");
    if (vertices.empty())
        return;
    std::vector<float> vx{0.0f}, vy{0.0f}, vz{0.0f};
    for (const xml::Node& v : vertices) {
        float p[3] = {};
        XmlImportSingles(v, {"x", "y", "z"}, p);
        pass.Place(p[0], p[1], p[2]);
        vx.push_back(p[0]);
        vy.push_back(p[1]);
        vz.push_back(p[2]);
    }
    const int16_t type = pass.fillType;
    std::string pattern = pass.pattern;
    // A decoded pattern is a string of bytes, which the member takes one
    // character a byte; any other pattern is text.
    bool patternBytes = false;
    const auto shape = [&] {
        std::vector<rt::Variant> args{XmlImportArray(kXmlImportSingle, vx),
                                      XmlImportArray(kXmlImportSingle, vy),
                                      XmlImportArray(kXmlImportSingle, vz),
                                      pass.Props(),
                                      rt::Variant(type),
                                      rt::Variant(pass.hatch),
                                      rt::Variant(pass.foreColour),
                                      rt::Variant(pass.backColour),
                                      patternBytes ? rt::Variant(QString::fromLatin1(pattern.data(),
                                                                                     qsizetype(pattern.size())))
                                                   : XmlImportText(pattern),
                                      rt::Variant(pass.zOrder),
                                      rt::Variant(pass.flags)};
        args.emplace_back(pass.colour);
        args.emplace_back(pass.width);
        args.emplace_back(pass.style);
        args.emplace_back(pass.layer);
        pass.handle = Call("Add_Shape", args).toLong();
    };
    // The picture of the Images table in a "~qn" file of the work folder,
    // removed whatever happens; False when the document lacks it.
    const auto picture = [&](XmlImportTempFile& file) {
        std::string folder = prgGlobals::InstanceOf(mIndex).Dim().sWorkDir();
        file.path = LibGen::GetTempFileName("~qn", folder);
        if (file.path.empty())
            return false;
        const std::string data = GetImageData(doc, pattern, type);
        if (data.empty())
            return false;
        const std::vector<uint8_t> bytes = LibGen::HexToBytes(data);
        QFile f(QString::fromStdString(file.path));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const qint64 n = static_cast<qint64>(bytes.size());
        return f.write(reinterpret_cast<const char*>(bytes.data()), n) == n;
    };
    if (type == ImageBMP_f || type == ImageWMF_f) {
        XmlImportTempFile file;
        if (!picture(file))
            return;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int16_t u = 0;
        geometry_.PointArraysBounds(vx, vy, x1, y1, x2, y2, u);
        std::vector<rt::Variant> args{XmlImportTexts({std::string(), file.path}),
                                      rt::Variant(x1),
                                      rt::Variant(y1),
                                      rt::Variant(x2),
                                      rt::Variant(y2),
                                      rt::Variant(pass.zOrder),
                                      pass.Props(),
                                      rt::Variant(pass.layer)};
        pass.handle = Call("Add_Picture", args).toLong();
        return;
    }
    if (type == BMP_f || type == WMF_f) {
        XmlImportTempFile file;
        if (!picture(file))
            return;
        pattern = file.path;
        shape();
        return;
    }
    if (type == 1 || type == 2 || type == 3 || type == 6 || type == 7 || type == 8) {
        if (!pattern.empty()) {
            pattern = LibGen::HexToStr(prgGlobals::SettingsOf(mIndex), pattern);
            patternBytes = true;
        }
        if (type == ExVector_f && vx.size() > 2) {
            vx.back() = vx[1];
            vy.back() = vy[1];
        }
    }
    // Solid and other fills take the pattern as the writer stored it.
    shape();
}

void cXMLImport::ImportBlock(const xml::Document& doc, const xml::Node& e, Pass& pass)
{
    std::string name;
    XmlImportStep([&] { name = XmlImportAttr(e, "BlockName"); });
    const std::string upper = name.empty() ? std::string("MAINDRAWING") : XmlImportUpper(name);
    // A drawing on the path being read is not read again inside itself,
    // nor the main drawing inside any other, nor one deeper than the bound
    // or after the bound of nested elements is reached.
    if (upper == "MAINDRAWING" || std::find(reading_.begin(), reading_.end(), upper) != reading_.end())
        return;
    if (reading_.size() >= kMaxNesting || nestedElements_ >= kMaxNestedElements)
        return;
    std::vector<rt::Variant> none;
    int32_t h0 = 0;
    XmlImportStep([&] { h0 = Call("LastHandle", none, true).toLong(); });
    // With a transform the nested items keep their own x and y, and the
    // block's matrix, its translation shifted like this drawing's items,
    // places them; without one they are shifted once like this drawing's.
    const float sx = pass.xIns - pass.xMin, sy = pass.yIns - pass.yMin;
    if (pass.transform)
        ImportDrawing(doc, upper, pass.xMin, pass.yMin, pass.zIns);
    else
        ImportDrawing(doc, upper, pass.xIns, pass.yIns, pass.zIns);
    int32_t h1 = 0;
    XmlImportStep([&] { h1 = Call("LastHandle", none, true).toLong(); });
    if (h1 <= h0)
        return;
    // Items the nested drawing made are items of this import, placed or
    // not: the caller records them as one undo step.
    pass.result = true;
    if (!pass.transform)
        return;
    std::vector<int32_t> handles{0};
    for (int32_t h = h0 + 1; h <= h1; ++h)
        handles.push_back(h);
    std::vector<rt::Variant> rows{rt::Variant::Array(kXmlImportSingle, std::vector<rt::Variant>(4, rt::Variant(0.0f)))};
    for (int32_t r = 1; r <= 3; ++r) {
        std::vector<rt::Variant> row{rt::Variant(0.0f)};
        for (int32_t c = 1; c <= 3; ++c) {
            float v = pass.matrix(r, c);
            if (r == 3 && c == 1)
                v += sx;
            else if (r == 3 && c == 2)
                v += sy;
            row.emplace_back(v);
        }
        rows.push_back(rt::Variant::Array(kXmlImportSingle, std::move(row)));
    }
    std::vector<rt::Variant> args{XmlImportArray(kXmlImportLong, handles),
                                  rt::Variant::Array(kXmlImportVariant, std::move(rows))};
    Call("TransformItems", args);
}

std::string cXMLImport::GetImageData(const xml::Document& doc, const std::string& name, int32_t type)
{
    // Compared as values, not through a path built from the name: a name
    // may hold an apostrophe.
    const std::string typeText = std::to_string(type);
    const xml::Node images = doc.DocumentElement().FirstChild("Images");
    if (!images)
        return {};
    for (const xml::Node& image : images.Children())
        if (image.IsElement() && image.Name() == "Image" && image.Attribute("Name") == name &&
            image.Attribute("Type") == typeText)
            return image.Attribute("Data").value_or(std::string());
    return {};
}
