// The XML drawing document of job 1: the skeleton with the tables, one
// element per item, a Drawing element per block name, and the pictures of
// shape fills. Every step that fails is counted and passed over; the
// document goes on without that node or attribute.
#include "control/xml/cAnalyze.h"

#include "control/common/BlockNames.h"
#include "control/common/LibGen.h"
#include "control/common/cKeloProp.h"
#include "control/common/cMemStream.h"
#include "control/common/prgGlobals.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"
#include "control/xml/cAnalyze_records.h"
#include "platform/runtime/Runtime.h"

#include <QDateTime>

namespace {

// Turns the items of a walked drawing into an XML tree. Skeleton has to run first: it makes the
// document and its tables and points m_DrawingNode at the main Drawing. Item then sends each item
// by its kind to a writer, which appends an element under m_DrawingNode. BeginBlock and EndBlock
// turn that node to a block's own Drawing and back through the outer_ stack, while shape fills add
// their pictures to the shared Images node. Most writes run inside Step, so an rt::Error adds to
// the walker's WalkErrors and the rest of the tree is still built.
rt::Variant AnalyzeXmlLong(int32_t v) { return rt::Variant(v); }
// A zero with its sign bit set (a y mapped by negation, the sine of a half
// turn) goes out as zero, never "-0", as every number text of the control.
rt::Variant AnalyzeXmlSingle(float v) { return rt::Variant(v + 0.0f); }

// Fill types whose pattern is a text written as hexadecimal UTF-16.
bool AnalyzeXmlHexPattern(int32_t type)
{
    // ImportShape decodes the pattern from hexadecimal for these same six numbers, so the two
    // lists have to change together.
    return type == 1 || type == 2 || type == 3 || type == 6 || type == 7 || type == 8;
}

} // namespace

cAnalyzeXml::cAnalyzeXml(cAnalyze& walker) : walker_(walker) {}

// Steps nest: the innermost one around an rt::Error counts it and ends there, so a failed
// attribute costs only itself and counts once, while the outer step goes on with the next.
void cAnalyzeXml::Step(const std::function<void()>& step) { AnalyzeRecords::AnalyzeStep(walker_.WalkErrors, step); }

std::shared_ptr<xml::Document> cAnalyzeXml::Document() { return m_XMLDoc; }

std::string cAnalyzeXml::XMLEscape(std::string_view text)
{
    // One pass over the bytes of UTF-8 text, which XmlImportUnescape undoes in one pass: "R&D"
    // goes out as "R&amp;D" and comes back as "R&D".
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // U+FFFE and U+FFFF, which XML cannot hold either, go as their
        // numbers like the characters below the blank.
        if (text.substr(i, 2) == "\xEF\xBF" && i + 2 < text.size() &&
            (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
            out += text[i + 2] == '\xBE' ? "&#65534;" : "&#65535;";
            // Two bytes skipped here and one by the loop pass the whole three-byte sequence. A
            // sequence cut short at the end of the text fails the length test above and is copied
            // byte by byte.
            i += 2;
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '>': out += "&gt;"; break;
        case '<': out += "&lt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        // The bytes are compared as unsigned: where char is signed, those from 0x80 up would be
        // negative, fall below 0x20 and break every multi-byte UTF-8 character into numbers.
        default:
            // A character below the blank that XML cannot hold (all but tab,
            // line feed and carriage return) goes as its number, written like
            // the entities above: the document stays readable to any XML
            // reader and the importer gets the character back.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
            else
                out += c;
            break;
        }
    }
    return out;
}

// Record texts are UTF-8 (from the host) or bytes of the instance's code
// page (typed into the engine's boxes, older records); the document holds
// UTF-8.
std::string cAnalyzeXml::Utf8(const std::string& bytes) const
{
    return LibMath::RecordText(Settings(), bytes);
}

const LibMath::Settings& cAnalyzeXml::Settings() const { return prgGlobals::SettingsOf(walker_.m_Index); }

void cAnalyzeXml::Skeleton()
{
    KeloInstance& in = walker_.Instance();
    cKeloProp& prop = in.Prop();
    // Each call starts a new document, and the nodes kept in members are then taken from it for
    // the item writers to use.
    m_XMLDoc = std::make_shared<xml::Document>();
    xml::Document& doc = *m_XMLDoc;
    const std::string encoding = prop.XMLencoding();
    // An empty encoding leaves the declaration without one, since encoding='' is not valid XML; a
    // reader then falls back on the XML default.
    doc.AppendProcessingInstruction("xml", encoding.empty() ? std::string(" version='1.0'")
                                                            : " version='1.0' encoding='" + encoding + "'");
    doc.AppendComment(xml::kControlComment);
    // Made outside any Step: every later node hangs from the root, so an rt::Error here leaves the
    // method instead of being counted.
    xml::Node root = doc.AppendElement("KELO");

    Step([&] {
        xml::Node general = root.AppendElement("General");
        // One reading of the clock serves both attributes, so a call around midnight cannot pair
        // the old date with the new time.
        const QDateTime now = rt::Now();
        // ImportDrawing refuses a document whose Version does not read as exactly 1.
        general.SetAttribute("Version", "1.0");
        general.SetAttribute("Date", now.toString(QStringLiteral("MM-dd-yyyy")).toStdString());
        general.SetAttribute("Time", now.toString(QStringLiteral("HH:mm:ss")).toStdString());
    });
    Step([&] {
        xml::Node layers = root.AppendElement("Layers");
        std::vector<std::string> names;
        std::vector<int16_t> states;
        const int16_t n = prop.GetLayers(names, states);
        for (int16_t i = 0; i < n; ++i)
            Step([&] {
                xml::Node layer = layers.AppendElement("Layer");
                // Layers count from 0, and ImportTables drops an Index outside 0 to n - 1, where n
                // is the number of Layer elements it finds.
                layer.SetTypedAttribute("Index", AnalyzeXmlLong(i));
                layer.SetAttribute("Name", XMLEscape(names.at(static_cast<size_t>(i))));
                layer.SetTypedAttribute("Status", AnalyzeXmlLong(states.at(static_cast<size_t>(i))));
            });
    });
    Step([&] {
        xml::Node colors = root.AppendElement("Colors");
        std::vector<int32_t> palette;
        const int16_t n = prop.GetPalette(palette);
        for (int16_t i = 0; i < n; ++i)
            Step([&] {
                xml::Node colour = colors.AppendElement("Color");
                colour.SetTypedAttribute("Index", AnalyzeXmlLong(i));
                colour.SetTypedAttribute("RGB", AnalyzeXmlLong(palette.at(static_cast<size_t>(i))));
            });
    });
    Step([&] {
        xml::Node styles = root.AppendElement("LineStyles");
        styles.SetTypedAttribute("LineStyleScale", AnalyzeXmlSingle(prop.LineStyleScale()));
        std::vector<std::string> defs;
        const int16_t n = prop.GetLineStyles(defs);
        // Entry 0 is the continuous line and the n defined styles follow it, so n + 1 entries are
        // needed: with n = 3 the loop writes Index 0 to 3. An empty list still gets the one entry
        // that the next line sets.
        if (defs.size() < static_cast<size_t>(n) + 1)
            defs.resize(static_cast<size_t>(n) + 1);
        defs[0] = "CONTINUOUS";
        for (int16_t i = 0; i <= n; ++i)
            Step([&] {
                xml::Node style = styles.AppendElement("LineStyle");
                style.SetTypedAttribute("Index", AnalyzeXmlLong(i));
                // Written without XMLEscape, and ImportTables reads it without undoing one; both
                // sides have to agree.
                style.SetAttribute("Style", defs[static_cast<size_t>(i)]);
            });
    });
    // Declared outside the step because the node is moved further down. If its step fails before
    // the element is made, it stays empty and the move passes over it.
    xml::Node fonts;
    Step([&] {
        fonts = root.AppendElement("Fonts");
        std::vector<std::string> names;
        std::vector<int32_t> sets;
        const int16_t n = prop.GetFonts(names, sets);
        // Fonts count from 1 and entry 0 is not written; the importer makes its arrays one longer
        // than the number of Font elements to match.
        for (int16_t i = 1; i <= n; ++i)
            Step([&] {
                std::string name = names.at(static_cast<size_t>(i));
                int32_t set = sets.at(static_cast<size_t>(i));
                // A set of -1 marks a font that follows the instance's own font, so name and set
                // are both replaced by the ones in force at the time of writing.
                if (set == -1) {
                    name = prop.FontName();
                    set = prop.FontCharset();
                }
                xml::Node font = fonts.AppendElement("Font");
                font.SetTypedAttribute("Index", AnalyzeXmlLong(i));
                font.SetAttribute("Name", XMLEscape(name));
                font.SetTypedAttribute("CharSet", AnalyzeXmlLong(set));
            });
    });
    Step([&] { m_ImagesNode = root.AppendElement("Images"); });
    Step([&] {
        drawings_ = root.AppendElement("Drawings");
        // The drawing's extents, from the engine's bounds (not the initial
        // window of the settings).
        float xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
        in.Store().GetBounds(xMin, xMax, yMin, yMax, zMin, zMax);
        // ImportDrawing reads the three minimums and shifts points by the insertion point less
        // that corner: with xMin 10 and an insertion at 100, an x of 25 lands at 115.
        const std::pair<const char*, float> extents[] = {{"xMin", xMin}, {"yMin", yMin}, {"zMin", zMin},
                                                         {"xMax", xMax}, {"yMax", yMax}, {"zMax", zMax}};
        for (const auto& [name, value] : extents)
            drawings_.SetTypedAttribute(name, AnalyzeXmlSingle(value));
    });
    // Fonts stands after Images: appended once more, it moves there.
    Step([&] {
        // Moving Drawings after Fonts in the same step gives the final order Images, Fonts,
        // Drawings.
        if (fonts)
            root.AppendChild(fonts);
        if (drawings_)
            root.AppendChild(drawings_);
    });
    Step([&] {
        if (!drawings_)
            return;
        m_DrawingNode = drawings_.AppendElement("Drawing");
        // The importer compares names in upper case, so this is the drawing it finds as
        // MAINDRAWING when it is asked for no name.
        m_DrawingNode.SetAttribute("Name", "MainDrawing");
    });
}

// ---- Entity elements --------------------------------------------------------------------

xml::Node cAnalyzeXml::Begin(const char* name, const AnalyzeItem& item, const char* first, const std::string& value,
                             int16_t style)
{
    // The element joins the tree before its attributes are set, so a failed attribute leaves the
    // item in the document without that one value.
    xml::Node e = m_DrawingNode.AppendElement(name);
    // Items met at a greater depth go out without a Handle. The importer does not read it: items
    // get new handles from the calls that add them.
    if (walker_.m_Depth == 1)
        Step([&] { e.SetTypedAttribute("Handle", AnalyzeXmlLong(item.handle)); });
    // The value goes out as it is given, so a caller whose text needs escaping does that first, as
    // XMLAddText does.
    if (first)
        Step([&] { e.SetAttribute(first, value); });
    // The conversion to UTF-8 comes before the escape, which looks for the UTF-8 bytes of U+FFFE
    // and U+FFFF; in code page bytes the same three could be ordinary letters.
    Step([&] { e.SetAttribute("Key", XMLEscape(Utf8(item.key))); });
    // On import a missing one of these keeps the value of the element read before it, so they are
    // written even when they are 0.
    const std::pair<const char*, int32_t> bytes[] = {
        {"Layer", item.layer}, {"Color", item.colour}, {"Width", item.width}, {"Style", style}, {"zOrder", item.zOrder}};
    for (const auto& [attr, v] : bytes)
        Step([&] { e.SetTypedAttribute(attr, AnalyzeXmlLong(v)); });
    Step([&] { e.SetTypedAttribute("Elevation3D", AnalyzeXmlSingle(item.elevation)); });
    Step([&] { e.SetTypedAttribute("Height3D", AnalyzeXmlSingle(item.height)); });
    return e;
}

void cAnalyzeXml::Singles(xml::Node element, std::initializer_list<std::pair<const char*, float>> values)
{
    // The node is passed by value, but the copy refers to the same element of the tree. Each
    // number has its own step, so one that fails leaves the others in place.
    for (const auto& [name, v] : values)
        Step([&] { element.SetTypedAttribute(name, AnalyzeXmlSingle(v)); });
}

void cAnalyzeXml::Properties(xml::Node element, const AnalyzeItem& item)
{
    Step([&] {
        xml::Node props = element.AppendElement("Properties");
        // Entry 0 of the list is unused. A list with nothing after it still gives an empty
        // Properties element, which reads back as no properties.
        for (size_t i = 1; i < item.props.size(); ++i)
            Step([&] { props.AppendElement("Property").SetAttribute("Value", XMLEscape(Utf8(item.props[i]))); });
    });
}

void cAnalyzeXml::Transform(xml::Node element, const LibMath::Matrix& m)
{
    Step([&] {
        xml::Node t = element.AppendElement("Transform");
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t c = 1; c <= 3; ++c)
                Step([&] {
                    // Named by row and then column, a11 to a33. The translation is in row 3, a31
                    // for x and a32 for y, which is where ImportBlock adds its shift.
                    const std::string name = "a" + std::to_string(r) + std::to_string(c);
                    t.SetTypedAttribute(name, AnalyzeXmlSingle(m(r, c)));
                });
    });
}

void cAnalyzeXml::Item(const AnalyzeItem& item)
{
    // Kinds 3, 8 and 10 all carry a list of segments and share one element. A kind not listed here
    // writes nothing and is not counted as an error.
    switch (item.kind) {
    case 1: XMLAddPoint(item); break;
    case 2: XMLAddLine(item); break;
    case 3:
    case 8:
    case 10: XMLAddPolyLine(item); break;
    case 4: XMLAddBlock(item); break;
    case 5: XMLAddEllipse(item); break;
    case 6: XMLAddText(item); break;
    case 7: XMLAddShape(item); break;
    case 9: XMLAddData(item); break;
    default: break;
    }
}

bool cAnalyzeXml::XMLAddLine(const AnalyzeItem& item)
{
    // Without an open Drawing the writers return false and add nothing; Item does not look at the
    // result.
    if (!m_DrawingNode)
        return false;
    xml::Node e = Begin("Line", item, nullptr, {}, item.style);
    Step([&] {
        // The coordinate arrays count from 1, and a line is their single segment at entry 1.
        Singles(e, {{"x1", item.x1.at(1)},
                    {"y1", item.y1.at(1)},
                    {"z1", item.z1.at(1)},
                    {"x2", item.x2.at(1)},
                    {"y2", item.y2.at(1)},
                    {"z2", item.z2.at(1)}});
    });
    Properties(e, item);
    return true;
}

bool cAnalyzeXml::XMLAddPolyLine(const AnalyzeItem& item)
{
    if (!m_DrawingNode)
        return false;
    xml::Node e = Begin("PolyLine", item, nullptr, {}, item.style);
    Step([&] {
        xml::Node lines = e.AppendElement("Lines");
        // Each segment is written with both its ends, even where it starts at the end of the one
        // before. The importer compares those ends to tell whether more than 1200 segments form a
        // chain it can add as one polyline.
        for (size_t k = 1; k < item.x1.size(); ++k)
            Step([&] {
                Singles(lines.AppendElement("Line"), {{"x1", item.x1[k]},
                                                      {"y1", item.y1.at(k)},
                                                      {"z1", item.z1.at(k)},
                                                      {"x2", item.x2.at(k)},
                                                      {"y2", item.y2.at(k)},
                                                      {"z2", item.z2.at(k)}});
            });
    });
    Properties(e, item);
    return true;
}

bool cAnalyzeXml::XMLAddShape(const AnalyzeItem& item)
{
    if (!m_DrawingNode)
        return false;
    xml::Node e = Begin("Shape", item, nullptr, {}, item.style);
    const KeloFill_t& fill = item.fill;
    const int32_t type = fill.iType;
    // Worked out before the attributes: if the step fails, FillPattern is still written, as an
    // empty text. Left out, it would make the importer use the pattern of the shape before.
    std::string pattern;
    Step([&] {
        if (AnalyzeXmlHexPattern(type)) {
            pattern = LibGen::StrToHex(prgGlobals::SettingsOf(walker_.m_Index), fill.sPattern);
        } else if (type == ImageBMP_f || type == ImageWMF_f) {
            // The picture's name after the six Singles that place it.
            std::string name;
            // The six extents are read only to get at the name and are then dropped; the importer
            // takes the picture's bounds from the shape's vertices.
            float extents[6] = {};
            prgSxd4::ReadShapeExtents(fill.sPattern, name, extents, walker_.m_Index);
            if (!name.empty())
                FillImage(name, type);
            // This has to be the same text as the Name that FillImage gives the Image element,
            // since GetImageData compares the two as they stand. Hence no XMLEscape here.
            pattern = Utf8(name);
        } else {
            if (type == BMP_f || type == WMF_f)
                FillImage(fill.sPattern, type);
            pattern = Utf8(fill.sPattern);
        }
    });
    Step([&] { e.SetTypedAttribute("ShapeType", AnalyzeXmlLong(item.shapeType)); });
    Step([&] { e.SetTypedAttribute("FillType", AnalyzeXmlLong(type)); });
    Step([&] { e.SetTypedAttribute("FillHatchIndex", AnalyzeXmlLong(fill.lHatchIndex)); });
    Step([&] { e.SetTypedAttribute("FillForeColor", AnalyzeXmlLong(fill.iInForeColor)); });
    Step([&] { e.SetTypedAttribute("FillBackColor", AnalyzeXmlLong(fill.iInBackColor)); });
    Step([&] { e.SetAttribute("FillPattern", pattern); });
    Step([&] { e.SetTypedAttribute("FillFlags", AnalyzeXmlLong(fill.lFlags)); });
    Step([&] {
        xml::Node vertices = e.AppendElement("Vertices");
        for (size_t k = 1; k < item.vx.size(); ++k)
            Step([&] {
                Singles(vertices.AppendElement("Vertex"),
                        {{"x", item.vx[k]}, {"y", item.vy.at(k)}, {"z", item.vz.at(k)}});
            });
    });
    Properties(e, item);
    return true;
}

bool cAnalyzeXml::XMLAddPoint(const AnalyzeItem& item)
{
    if (!m_DrawingNode)
        return false;
    xml::Node e = Begin("Point", item, nullptr, {}, item.style);
    Singles(e, {{"x", item.x}, {"y", item.y}, {"z", item.z}});
    Properties(e, item);
    return true;
}

bool cAnalyzeXml::XMLAddData(const AnalyzeItem& item)
{
    if (!m_DrawingNode)
        return false;
    // Begin is not used, as a Data element carries no pen, zOrder, elevation or height.
    xml::Node e = m_DrawingNode.AppendElement("Data");
    if (walker_.m_Depth == 1)
        Step([&] { e.SetTypedAttribute("Handle", AnalyzeXmlLong(item.handle)); });
    Step([&] { e.SetAttribute("Key", XMLEscape(Utf8(item.key))); });
    Step([&] { e.SetTypedAttribute("Layer", AnalyzeXmlLong(item.layer)); });
    // The importer makes no item from a Data element without a Property.
    Properties(e, item);
    return true;
}

bool cAnalyzeXml::XMLAddText(const AnalyzeItem& item)
{
    if (!m_DrawingNode)
        return false;
    xml::Node e = Begin("Text", item, "Text", XMLEscape(Utf8(item.text.Text_t)), item.style);
    // Height goes out undivided; the importer divides it by the initial text height of its own
    // control, so 0.6 against 0.3 is handed on as 2.
    Singles(e, {{"x", item.x}, {"y", item.y}, {"z", item.z}, {"Height", item.textHeight}});
    Step([&] { e.SetTypedAttribute("FontNumber", AnalyzeXmlLong(item.text.FontNumber_t)); });
    const std::pair<const char*, int16_t> flags[] = {{"Bold", item.text.fBold_t},
                                                     {"Italic", item.text.fItalic_t},
                                                     {"StrikeOut", item.text.fStrikeOut_t},
                                                     {"Underline", item.text.fUnderline_t}};
    // Any flag other than 0 goes out as 1, because the importer tests for exactly 1: a flag of -1
    // written as it is would read back as off.
    for (const auto& [name, flag] : flags)
        Step([&] { e.SetTypedAttribute(name, AnalyzeXmlLong(flag != 0 ? 1 : 0)); });
    Properties(e, item);
    Transform(e, item.own);
    return true;
}

bool cAnalyzeXml::XMLAddBlock(const AnalyzeItem& item)
{
    if (!m_DrawingNode)
        return false;
    // The name is made by the same BlockNames::Text call as in BeginBlock, so that the importer
    // finds the Drawing that belongs to this reference. A block has no line style of its own here
    // and writes 0.
    xml::Node e = Begin("Block", item, "BlockName", BlockNames::Text(Settings(), item.blockName), 0);
    // ImportBlock does not read these three; the Transform written below is what places the block.
    Singles(e, {{"x", item.x}, {"y", item.y}, {"z", item.z}});
    Properties(e, item);
    Transform(e, item.own);
    return true;
}

bool cAnalyzeXml::XMLAddEllipse(const AnalyzeItem& item)
{
    if (!m_DrawingNode)
        return false;
    xml::Node e = Begin("Ellipse", item, nullptr, {}, item.style);
    // The radii are those before the transform; the importer scales them by the matrix when it
    // reads the element.
    Singles(e, {{"x", item.x}, {"y", item.y}, {"z", item.z}, {"aR", item.aR}, {"bR", item.bR}});
    Properties(e, item);
    Transform(e, item.own);
    return true;
}

// ---- Images and block drawings ----------------------------------------------------------

void cAnalyzeXml::FillImage(const std::string& name, int32_t type)
{
    KeloInstance& in = walker_.Instance();
    // This one choice sets both the store and the form of the key, which have to belong together
    // for the lookup to succeed.
    const bool bitmap = type == BMP_f || type == ImageBMP_f;
    cMemStream& store = bitmap ? in.BMPMem() : in.WMFMem();
    const std::string key = bitmap ? prgSxd4::BitmapStreamKey(name) : prgSxd4::MetafileStreamKey(name);
    rt::Variant value;
    // A picture that is not in the store is no error: no Image is written and the shape keeps its
    // name, but the importer then passes over that shape.
    if (!store.PopData(key, value))
        return;
    const QByteArray b = value.toBytes();
    XMLAddImage(Utf8(name), type, std::vector<uint8_t>(b.begin(), b.end()));
}

void cAnalyzeXml::XMLAddImage(const std::string& name, int32_t type, const std::vector<uint8_t>& bytes)
{
    if (!m_ImagesNode)
        return;
    // Compared as values, not through a path built from the name: a name
    // may hold an apostrophe.
    const std::string typeText = std::to_string(type);
    // Name and type together identify a picture, as in GetImageData, so one name may stand once
    // for each type. The first one written stays, and the bytes of a later call are not compared.
    for (const xml::Node& image : m_ImagesNode.Children())
        if (image.IsElement() && image.Name() == "Image" && image.Attribute("Name") == name &&
            image.Attribute("Type") == typeText)
            return;
    xml::Node image = m_ImagesNode.AppendElement("Image");
    image.SetAttribute("Name", name);
    image.SetTypedAttribute("Type", AnalyzeXmlLong(type));
    // If this step fails, the Image stays without Data, which the importer treats like a missing
    // picture.
    Step([&] { image.SetAttribute("Data", LibGen::BytesToHex(bytes)); });
}

bool cAnalyzeXml::BeginBlock(const std::string& name)
{
    // True means that a new Drawing is open and needs one EndBlock. False, for a block already
    // written or no Drawings node, changes nothing, and an EndBlock after it would close the
    // drawing outside.
    if (!drawings_)
        return false;
    const std::string utf8 = BlockNames::Text(Settings(), name);
    for (const xml::Node& drawing : drawings_.Children())
        if (drawing.IsElement() && drawing.Name() == "Drawing" && drawing.Attribute("Name") == utf8)
            return false;
    xml::Node drawing = drawings_.AppendElement("Drawing");
    drawing.SetAttribute("Name", utf8);
    // Block drawings stand side by side under Drawings however deep the blocks nest; only the
    // writing position is stacked. With A opened in the main drawing and B inside A, outer_ holds
    // main and A, and the next EndBlock goes back to A.
    outer_.push_back(m_DrawingNode);
    m_DrawingNode = drawing;
    return true;
}

void cAnalyzeXml::EndBlock()
{
    // With nothing stacked the main drawing is current and stays so.
    if (outer_.empty())
        return;
    m_DrawingNode = outer_.back();
    outer_.pop_back();
}
