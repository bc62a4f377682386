// The reader of the XML drawing document against a recording control: what
// it calls by name, with which arguments, for the tables and every element
// kind; its edge cases; nested drawings.
#include "PublicControl.h"
#include "XmlDrawing.h"

#include "control/common/prgNew1.h"

#include "control/common/LibGen.h"
#include "control/xml/cXMLImport.h"
#include "platform/com/Dispatch.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// A control's dispatch object that records every call as text and hands
// out handles from 100 on.
struct XmlImportControl {
    // The handlers put in this table capture `this`, so the object has to stay at one address for
    // as long as a reader uses the table. The fixture holds it as a plain member and passes only a
    // pointer to the table.
    com::DispatchTable table;
    std::vector<std::string> calls;
    // The last handle given out. It is raised before it is returned, so the first item made gets
    // 101, and a test that puts it back to 100 can expect the same handles again.
    int32_t last = 100;
    // The answer to GetKeloProperty, whatever property is asked for. The reader's text scale comes
    // out relative to it: a Height of 1 is expected as 2 (1 / 0.5), and a Height of 0.5 as 1.
    float textHeight = 0.5f;
    // Looked up only for members whose name begins with "Add_". Such a member still records its
    // call but answers 0 and leaves `last` as it was.
    std::set<std::string> refusing; // members that make nothing

    // Arrays are written by recursion, so a matrix becomes [[..],[..]] with its slot 0 showing.
    // Strings stand in quotes, which keeps the text '1' apart from the number 1. Quotes inside a
    // string are not escaped, so O'Brien appears as it is.
    static std::string Text(const rt::Variant& v)
    {
        if (v.type() == rt::Variant::Type::Array) {
            std::string out = "[";
            // With just the opening bracket in it the text has size 1, so the comma is left out
            // before the first item.
            for (const rt::Variant& item : v.arrayItems())
                out += (out.size() > 1 ? "," : "") + Text(item);
            return out + "]";
        }
        if (v.type() == rt::Variant::Type::String)
            return "'" + v.toString().toStdString() + "'";
        return xml::TextOf(v);
    }
    XmlImportControl()
    {
        int32_t id = 1;
        // Every name here shares one handler body. The ids run on from 1 through `id++`, and the
        // two members added after the loop continue the same count, so no two entries share an id.
        for (const char* name :
             {"SetKeloProperty", "SetLayers", "SetPalette", "SetLineStyles", "SetFonts", "Add_Line", "Add_Ellipse",
              "Add_Text", "Add_Point", "Add_Data", "Add_BlockLines", "Add_Shape", "Add_Picture", "TransformItems",
              "SetHandleKey"}) {
            // The handler runs long after the loop has ended, so it captures its own copy of the
            // name as a string, which also gives it comparison and prefix search.
            const std::string member = name;
            table.Add({member, id++, com::MemberKind::Method, 0, 20, [this, member](com::Args& a, rt::Variant& r) {
                           std::string call = member + "(";
                           // Only the arguments actually given are written, so an expected call
                           // text also fixes how many the reader passed.
                           for (size_t i = 0; i < a.Given(); ++i)
                               call += (i ? "," : "") + Text(a[i]);
                           calls.push_back(call + ")");
                           // The file has to be looked at here, inside the call, because the
                           // reader deletes it before the import ends. Its state is appended
                           // behind the closing bracket, as in ") bytes ab".
                           if (member == "Add_Picture")
                               calls.back() += FileState(a[0]);
                           // `rfind(..., 0) == 0` tests for the prefix. Members that make an item
                           // answer with a new handle, or 0 when refused; the other members simply
                           // answer True.
                           if (member.rfind("Add_", 0) == 0)
                               r = refusing.count(member) ? 0 : ++last;
                           else
                               r = true;
                       }});
        }
        // Not recorded, so a question of this kind does not show up in the expected call lists.
        table.Add({"GetKeloProperty", id++, com::MemberKind::Method, 1, 1,
                   [this](com::Args&, rt::Variant& r) { r = textHeight; }});
        // Gives the last handle handed out, also without recording the call.
        table.Add({"LastHandle", id++, com::MemberKind::Get, 0, 0, [this](com::Args&, rt::Variant& r) { r = last; }});
    }
    // The picture file handed over: its bytes while the call runs.
    static std::string FileState(const rt::Variant& files)
    {
        // The array carries an unused slot 0, so one file means two entries and the path is entry
        // 1. This is why the recorded text starts with ['','.
        const std::vector<rt::Variant>& f = files.arrayItems();
        if (f.size() != 2)
            return " no file";
        QFile file(f[1].toString());
        // A missing or locked file becomes part of the recorded call instead of failing here, so
        // the comparison in the test shows what went wrong.
        if (!file.open(QIODevice::ReadOnly))
            return " unreadable";
        // The hex digits come out in lower case: image data written as AB in the document is
        // compared as "ab".
        return " bytes " + file.readAll().toHex().toStdString();
    }
};

// Runs the reader against the recorder. The real store of the base class supplies the control
// index and the work folder, while the calls go to `control` and the messages to `messages`, so a
// test can check all three results of an import: the return value, the calls and the messages.
struct XmlImport : XmlDrawing {
    XmlImportControl control;
    std::vector<std::string> messages;
    void SetUp() override
    {
        // The base comes first because it opens the store and the work folder the other helpers
        // need.
        XmlDrawing::SetUp();
        // Each message is kept as one text "message|title|style", so a single string comparison
        // covers all three parts.
        LibGen::SetMessageHandler([this](const std::string& m, const std::string& title, int32_t style) {
            messages.push_back(m + "|" + title + "|" + std::to_string(style));
        });
    }
    void TearDown() override
    {
        // The handler holds `this`, so it must be gone before the fixture is destroyed; the tests
        // in this program that do not use the fixture would otherwise report into a dead object.
        LibGen::SetMessageHandler({});
        XmlDrawing::TearDown();
    }
    // Every call with the same name overwrites the same file in the work folder. The stream is
    // closed when the function returns, so the bytes are on disk before the caller hands the path
    // to the reader.
    std::string File(const std::string& text, const char* name = "in.xml")
    {
        const std::string path = work.path().toStdString() + "/" + name;
        QFile f(QString::fromStdString(path));
        // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions that
        // return void.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }
    // The default insertion point (10, 20, 30) and the minimum corner (1, 2, 3) of XmlImportDoc
    // give the shift (9, 18, 27) found in most expected calls: x="2" arrives as 11. The name is
    // taken by value, so what the reader writes back into it is lost; tests that need it call
    // ImportXML themselves.
    bool Import(const std::string& text, std::string name = "", float x = 10, float y = 20, float z = 30)
    {
        // A new reader for each import. Within one document, values carry over from element to
        // element, and a new object keeps them from reaching the next document.
        cXMLImport reader;
        reader.oKelo = &control.table;
        reader.mIndex = Index();
        return reader.ImportXML(File(text), name, x, y, z);
    }
    // The temporary files left in the work folder.
    QStringList Leftovers() const { return QDir(work.path()).entryList({"~qn*"}, QDir::Files); }
};

// A document with the tables and the items of "MainDrawing" (minimum
// corner (1, 2, 3)), and more drawings after it.
std::string XmlImportDoc(const std::string& items, const std::string& tables = "", const std::string& more = "",
                         const std::string& general = "<General Version=\"1.0\"/>")
{
    // The XML declaration is exactly 21 characters long, and the code page test cuts it off with
    // substr(21) to put its own in place; a change to it has to be made in both.
    return "<?xml version='1.0'?><KELO>" + general + tables +
           "<Drawings xMin=\"1\" yMin=\"2\" zMin=\"3\" xMax=\"9\" yMax=\"9\" zMax=\"9\"><Drawing Name=\"MainDrawing\">" +
           items + "</Drawing>" + more + "</Drawings></KELO>";
}

// Four different values, so that a swapped argument shows. The document names the layer first,
// while the members take it last: the calls end in 1,2,3,4 for colour, width, style and layer.
const char* const kXmlImportPen = " Layer=\"4\" Color=\"1\" Width=\"2\" Style=\"3\"";

std::string XmlImportPoint(const std::string& attributes, const std::string& children = "")
{
    // The attributes are put straight behind the tag name, so they must begin with a blank.
    return "<Point" + attributes + ">" + children + "</Point>";
}

} // namespace

// Each row is one element in a main drawing of its own, with the calls it has to cause. An empty
// list stands for an element that is passed over, and then the import as a whole must answer
// False.
TEST_F(XmlImport, EveryElementKindCallsItsMemberWithThePlacedValues)
{
    const std::string pen = kXmlImportPen;
    // The turned rows multiply the point as a row by the matrix, then shift it. The ellipse at (1,
    // 2) gives x = 1*2 + 2*0 + 1 = 3 and y = 2*3 = 6, placed at (12, 24), with its radii scaled to
    // 4 and 3. The text at (2, 2) gives x = -2 + 5 = 3 and y = 2, placed at (12, 20) with an angle
    // of 90. The z takes no part in the matrix.
    const struct {
        const char* name;
        // A polyline becomes one call with separate arrays for starts and ends. Its second line
        // has no z2, which counts as 0 and arrives as 27, not as the 30 of the line before.
        std::string element;
        // In the closed vector row the last vertex (6, 7, 4) takes x and y from the first, giving
        // 10 and 20, but keeps its own z, giving 31. The pattern 41004200 is turned into 'AB' for
        // fill type 7, while for type 0 the text 4100 is handed on unchanged.
        std::vector<std::string> calls;
    } rows[] = {
        {"line", "<Line Key=\"\"" + pen + " x1=\"1\" y1=\"2\" z1=\"3\" x2=\"4.5\" y2=\"-2\" z2=\"3\"/>",
         {"Add_Line(10,20,30,13.5,16,30,[],1,2,3,4)"}},
        {"point with properties", XmlImportPoint(pen + " x=\"2\" y=\"3\" z=\"4\"", "<Properties><Property Value=\"a&amp;lt;\"/><Property Value=\"b\"/></Properties>"),
         {"Add_Point(11,21,31,['a<','b'],1,2,3,4)"}},
        {"ellipse turned and scaled",
         "<Ellipse" + pen +
             " x=\"1\" y=\"2\" z=\"3\" aR=\"2\" bR=\"1\"><Transform a11=\"2\" a12=\"0\" a13=\"0\" a21=\"0\" a22=\"3\" "
             "a23=\"0\" a31=\"1\" a32=\"0\" a33=\"1\"/></Ellipse>",
         {"Add_Ellipse(12,24,30,4,3,[],1,2,3,4)"}},
        {"polyline", "<PolyLine" + pen + "><Lines><Line x1=\"1\" y1=\"2\" z1=\"3\" x2=\"2\" y2=\"2\" z2=\"3\"/><Line x1=\"2\" y1=\"2\" z1=\"3\" x2=\"2\" y2=\"5\"/></Lines></PolyLine>",
         {"Add_BlockLines([0,10,11],[0,20,20],[0,30,30],[0,11,11],[0,20,23],[0,30,27],[],1,2,3,4)"}},
        {"polyline without lines", "<PolyLine" + pen + "><Lines/></PolyLine>", {}},
        {"data without properties", "<Data Key=\"k\" Layer=\"1\"><Properties/></Data>", {}},
        {"data with a property", "<Data Key=\"k\" Layer=\"1\"><Properties><Property Value=\"p\"/></Properties></Data>",
         {"Add_Data(['p'])", "SetHandleKey(101,'k')"}},
        {"text with CR LF and LF",
         "<Text Text=\"a&#13;&#10;b&#10;c\"" + pen +
             " x=\"1\" y=\"2\" z=\"3\" Height=\"1\" FontNumber=\"2.5\" Bold=\"1\" Italic=\"-1\" StrikeOut=\"True\" "
             "Underline=\"1\"/>",
         {"Add_Text('a\rb\rc',10,20,30,[],2,2,0,1,2,3,4,True,False,True,False)"}},
        {"text turned a right angle",
         "<Text Text=\"t\"" + pen +
             " x=\"2\" y=\"2\" z=\"3\" Height=\"0.5\" FontNumber=\"1\" Bold=\"0\" Italic=\"0\" StrikeOut=\"0\" "
             "Underline=\"0\"><Transform a11=\"0\" a12=\"1\" a13=\"0\" a21=\"-1\" a22=\"0\" a23=\"0\" a31=\"5\" "
             "a32=\"0\" a33=\"1\"/></Text>",
         {"Add_Text('t',12,20,30,[],1,1,90,1,2,3,4,False,False,False,False)"}},
        {"hex pattern, exploded vector closed",
         "<Shape" + pen +
             " zOrder=\"7\" ShapeType=\"0\" FillType=\"7\" FillHatchIndex=\"2\" FillForeColor=\"5\" FillBackColor=\"6\" "
             "FillPattern=\"41004200\" FillFlags=\"8\"><Vertices><Vertex x=\"1\" y=\"2\" z=\"3\"/><Vertex x=\"2\" "
             "y=\"2\" z=\"3\"/><Vertex x=\"2\" y=\"3\" z=\"3\"/><Vertex x=\"6\" y=\"7\" z=\"4\"/></Vertices></Shape>",
         {"Add_Shape([0,10,11,11,10],[0,20,20,21,20],[0,30,30,30,31],[],7,2,5,6,'AB',7,8,1,2,3,4)"}},
        {"solid pattern as stored",
         "<Shape" + pen +
             " FillType=\"0\" FillHatchIndex=\"0\" FillForeColor=\"0\" FillBackColor=\"0\" FillPattern=\"4100\" "
             "FillFlags=\"0\"><Vertices><Vertex x=\"1\" y=\"2\" z=\"3\"/></Vertices></Shape>",
         {"Add_Shape([0,10],[0,20],[0,30],[],0,0,0,0,'4100',0,0,1,2,3,4)"}},
        {"shape without vertices", "<Shape" + pen + " FillType=\"0\"><Vertices/></Shape>", {}},
        {"picture whose image is missing",
         "<Shape" + pen + " FillType=\"254\" FillPattern=\"NONE\"><Vertices><Vertex x=\"1\" y=\"2\" z=\"3\"/></Vertices></Shape>",
         {}},
        {"a comment and text between items", "<!-- c -->text", {}},
        {"an unknown element", "<Arc x=\"1\"/>", {}},
    };
    // The rows share one control, so its calls and its handle count are put back first; otherwise
    // the 101 in the SetHandleKey row would depend on the rows before it.
    for (const auto& row : rows) {
        control.calls.clear();
        control.last = 100;
        // The scale is set even for a document whose items are all passed over, but it does not
        // count as a result, so the return value follows the row's own calls.
        EXPECT_EQ(Import(XmlImportDoc(row.element)), !row.calls.empty()) << row.name;
        // The line-style scale of the main pass comes first every time.
        ASSERT_FALSE(control.calls.empty());
        EXPECT_EQ(control.calls.front(), "SetKeloProperty(46,1)");
        // Taken off so that the rows list only what their element causes.
        control.calls.erase(control.calls.begin());
        EXPECT_EQ(control.calls, row.calls) << row.name;
        // Checked in every row, including those where the reader gives up on an element halfway.
        EXPECT_TRUE(Leftovers().isEmpty()) << row.name;
    }
}

TEST_F(XmlImport, PicturesGoThroughATemporaryFileThatIsDeletedAfterwards)
{
    // Two images share one name and differ only in Type and data, so the name alone is not enough
    // to find the right one. The apostrophe checks that a quote in the name does not upset the
    // search.
    const std::string images =
        "<Images><Image Name=\"O'Brien\" Type=\"4\" Data=\"0102FF\"/><Image Name=\"O'Brien\" Type=\"254\" "
        "Data=\"AB\"/></Images>";
    // The corners (1, 2) and (3, 5) arrive as 10,20 and 12,23 in the picture call.
    const std::string vertices =
        "<Vertices><Vertex x=\"1\" y=\"2\" z=\"3\"/><Vertex x=\"3\" y=\"5\" z=\"3\"/></Vertices>";
    // The second shape gives neither Layer nor zOrder. It is expected with layer 4 and order 2,
    // both kept from the first shape, while colour, width and style, which no element sets, are 0.
    const std::string doc = XmlImportDoc("<Shape Layer=\"4\" zOrder=\"2\" FillType=\"254\" FillPattern=\"O'Brien\">" +
                                             vertices + "</Shape><Shape FillType=\"4\" FillPattern=\"O'Brien\">" +
                                             vertices + "</Shape>",
                                         images);
    EXPECT_TRUE(Import(doc, "OTHER") == false); // no drawing of that name, no tables
    control.calls.clear();
    ASSERT_TRUE(Import(doc));
    // Stops the test here if a call is lacking, since the lines below index into the list.
    ASSERT_EQ(control.calls.size(), 3u); // the line-style scale, the picture, the shape
    EXPECT_EQ(control.calls[0], "SetKeloProperty(46,1)");
    const std::string picture = control.calls[1];
    // These 17 characters end where the path begins; the path itself differs from run to run and
    // is only searched for its folder mark and prefix.
    EXPECT_EQ(picture.substr(0, 17), "Add_Picture(['','");
    EXPECT_NE(picture.find("/~qn"), std::string::npos);
    // Behind the path come the two corners, the order, the empty properties and the layer. The
    // bytes "ab" prove that the image of type 254 was taken and not the one of type 4.
    EXPECT_EQ(picture.substr(picture.find("'],")), "'],10,20,12,23,2,[],4) bytes ab");
    // A shape with an image fill gets the path of a temporary file in the place of its pattern.
    EXPECT_NE(control.calls[2].find("/~qn"), std::string::npos);
    EXPECT_EQ(control.calls[2].substr(control.calls[2].find("',2,")), "',2,0,0,0,0,4)");
    EXPECT_TRUE(Leftovers().isEmpty());
}

// The tables are handed over only when the main drawing is read. With an empty name they alone
// make the import a success, though the drawing holds no item; for drawing B, asked for by name,
// nothing is called.
TEST_F(XmlImport, TheTablesOfTheMainDrawingPassOnly)
{
    std::string layers = "<Layers>";
    for (int i = 0; i < 3; ++i)
        layers += "<Layer Index=\"" + std::to_string(i) + "\" Name=\"L&amp;lt;" + std::to_string(i) + "\" Status=\"" +
                  std::to_string(i) + "\"/>";
    // There are four Layer elements, so the arrays have four slots, 0 to 3. Index 9 lies outside
    // them and is dropped, and slot 3, which no element names, stays '' with state 0.
    layers += "<Layer Index=\"9\" Name=\"skipped\" Status=\"1\"/></Layers>";
    std::string colours = "<Colors>";
    // Each colour is its index times ten, so a value in the wrong slot is seen at once.
    for (int i = 0; i < 12; ++i)
        colours += "<Color Index=\"" + std::to_string(i) + "\" RGB=\"" + std::to_string(i * 10) + "\"/>";
    colours += "</Colors>";
    // Index 0 of the line styles is expected back as an empty text although the document names a
    // style for it. The only font has index 1, which leaves an empty slot 0 in both font arrays.
    // The font name is escaped twice and must come back as a plain "&".
    const std::string tables =
        layers + colours +
        "<LineStyles LineStyleScale=\"2.5\"><LineStyle Index=\"0\" Style=\"CONTINUOUS\"/><LineStyle Index=\"1\" "
        "Style=\"DASHED, 1\"/></LineStyles><Images/><Fonts><Font Index=\"1\" Name=\"Arial &amp;amp; co\" "
        "CharSet=\"161\"/></Fonts>";
    const std::string doc = XmlImportDoc("", tables, "<Drawing Name=\"B\"></Drawing>");
    ASSERT_TRUE(Import(doc, ""));
    // The order is part of the check: layers, palette, line-style scale, line styles, fonts.
    EXPECT_EQ(control.calls, (std::vector<std::string>{
                                 "SetLayers(['L<0','L<1','L<2',''],[0,1,2,0])",
                                 "SetPalette([0,10,20,30,40,50,60,70,80,90,100,110])",
                                 "SetKeloProperty(46,2.5)",
                                 "SetLineStyles(['','DASHED, 1'])",
                                 "SetFonts(['','Arial & co'],[0,161])",
                             }));
    control.calls.clear();
    // The lower-case "b" finds drawing "B", but an empty drawing other than the main one makes
    // nothing, not even the call for the scale.
    EXPECT_FALSE(Import(doc, "b"));
    EXPECT_TRUE(control.calls.empty());

    // One line style: only the scale, and nothing else makes the result.
    control.calls.clear();
    // A scale of 0 is replaced by 1. The table's single entry is index 0, so there is nothing to
    // hand to SetLineStyles.
    EXPECT_FALSE(Import(XmlImportDoc("", "<LineStyles LineStyleScale=\"0\"><LineStyle Index=\"0\" Style=\"X\"/></LineStyles>")));
    EXPECT_EQ(control.calls, (std::vector<std::string>{"SetKeloProperty(46,1)"}));
}

TEST_F(XmlImport, VersionsNamesAndDocumentsThatAreNotRead)
{
    const std::string point = XmlImportPoint(std::string(kXmlImportPen) + " x=\"1\" y=\"2\" z=\"3\"");
    // `points` is how many points must be made; 0 marks a document that is refused as a whole.
    // Version "1.00" is accepted like "1.0", while 1.1 and a document without General are not. Two
    // drawings whose names differ only in case are both read, one point from each.
    const struct {
        const char* name;
        std::string doc;
        std::string drawing;
        int points;
    } rows[] = {
        {"version 1.00", XmlImportDoc(point, "", "", "<General Version=\"1.00\"/>"), "", 1},
        {"version 1.1", XmlImportDoc(point, "", "", "<General Version=\"1.1\"/>"), "", 0},
        {"no General", XmlImportDoc(point, "", "", ""), "", 0},
        {"two drawings of one name", XmlImportDoc(point, "", "<Drawing Name=\"maindrawing\">" + point + "</Drawing>"),
         "MainDrawing", 2},
        {"another name", XmlImportDoc(point, "", "<Drawing Name=\"Other\">" + point + point + "</Drawing>"), "OTHER", 2},
    };
    for (const auto& row : rows) {
        control.calls.clear();
        EXPECT_EQ(Import(row.doc, row.drawing), row.points > 0) << row.name;
        // Only the points are counted, because the list also holds the line-style scale for the
        // main drawing.
        const auto n = std::count_if(control.calls.begin(), control.calls.end(),
                                     [](const std::string& c) { return c.rfind("Add_Point", 0) == 0; });
        EXPECT_EQ(n, row.points) << row.name;
        if (row.points == 0) {
            // A refused document must not even have its scale set, so the check on version and
            // General comes before the first call.
            EXPECT_TRUE(control.calls.empty()) << row.name;
        }
    }
    // An empty name comes back as the main drawing's.
    cXMLImport reader;
    reader.oKelo = &control.table;
    reader.mIndex = Index();
    std::string name;
    // Called directly and not through Import, because the reader changes `name` and the test needs
    // to see it. The name comes back in capitals.
    EXPECT_TRUE(reader.ImportXML(File(XmlImportDoc(point)), name, 0, 0, 0));
    EXPECT_EQ(name, "MAINDRAWING");

    // Not XML: the message, False, nothing called.
    control.calls.clear();
    EXPECT_FALSE(Import("this is <not xml"));
    EXPECT_EQ(messages, (std::vector<std::string>{"Error loading XML file.|KELO|16"}));
    EXPECT_TRUE(control.calls.empty());
    // Without a control, an instance or a file: False, no message.
    reader.oKelo = nullptr;
    // The file is not XML either, yet the number of messages stays at 1: the lack of a control is
    // noticed before the file is loaded.
    EXPECT_FALSE(reader.ImportXML(File("x"), name, 0, 0, 0));
    EXPECT_EQ(messages.size(), 1u);
}

// The second point has no x, so it takes 2 from the first and arrives at 11. Its Layer "x" is not
// a number, which leaves layer 4 in force, and its y="5" arrives as 23. The key is kept in the
// same way, so both points get 'k'.
TEST_F(XmlImport, AMissingAttributeKeepsThePreviousElementsValue)
{
    const std::string doc = XmlImportDoc(XmlImportPoint(std::string(kXmlImportPen) + " Key=\"k\" x=\"2\" y=\"3\" z=\"4\"") +
                                         XmlImportPoint(" Layer=\"x\" y=\"5\" z=\"4\""));
    ASSERT_TRUE(Import(doc));
    EXPECT_EQ(control.calls, (std::vector<std::string>{"SetKeloProperty(46,1)", "Add_Point(11,21,31,[],1,2,3,4)",
                                                       "SetHandleKey(101,'k')", "Add_Point(11,23,31,[],1,2,3,4)",
                                                       "SetHandleKey(102,'k')"}));
    // A member that makes nothing: no key, no result.
    control.calls.clear();
    // The two calls left are the scale and the refused Add_Point. A handle of 0 means no item, so
    // SetHandleKey must not follow.
    control.refusing.insert("Add_Point");
    EXPECT_FALSE(Import(XmlImportDoc(XmlImportPoint(" Key=\"k\" x=\"1\" y=\"2\" z=\"3\""))));
    EXPECT_EQ(control.calls.size(), 2u);
}

// Coordinates are read by their leading number as the runtime's Val reads
// it: blanks anywhere are passed over, a hexadecimal "&H" form is a
// number, and what follows the number is ignored.
TEST_F(XmlImport, CoordinatesAreReadByTheirLeadingNumber)
{
    // The second text of each row is the number read plus the shift of 9. "1 2" is 12 and gives
    // 21, "1D1" is 10 and gives 19, "&H10" is 16 and gives 25, and "abc" is 0 and gives 9. The tab
    // is written as &#9; because an XML parser turns a bare tab in an attribute into a blank.
    const std::pair<const char*, const char*> rows[] = {
        {" 5", "14"},   {"1 2", "21"},  {"2.5abc", "11.5"}, {"abc", "9"}, {"1E2", "109"},
        {"1D1", "19"},  {".5", "9.5"},  {"-.5", "8.5"},     {"&amp;H10", "25"}, {"&#9;3", "12"},
    };
    for (const auto& [text, placed] : rows) {
        control.calls.clear();
        ASSERT_TRUE(Import(XmlImportDoc(XmlImportPoint(std::string(kXmlImportPen) + " x=\"" + text + "\" y=\"2\" z=\"3\""))))
            << text;
        // Call 0 is the line-style scale. `at` throws if the point was not made, where an index
        // would read past the end.
        EXPECT_EQ(control.calls.at(1), std::string("Add_Point(") + placed + ",20,30,[],1,2,3,4)") << text;
    }
}

// A drawing in national grid coordinates imported at its own minimum
// corner keeps every point where the document has it: the shift is taken
// whole, not after a sum that rounds to the grid's coarser step.
TEST_F(XmlImport, ADrawingImportedAtItsMinimumCornerKeepsItsCoordinates)
{
    // At this size a float has steps of 0.5, and of 1 above 8388608. Adding first, 4300199 +
    // 4300000.5 = 8600199.5 rounds to 8600200, and taking off 4300000.5 leaves 4300199.5, half a
    // unit wrong. In the last row the sum would lose the 5 altogether.
    const struct {
        const char *xMin, *yMin, *x, *y;
    } rows[] = {
        {"4300000.5", "4300000.5", "4300199", "4300001"},
        {"300000.03125", "4100000.5", "300099.9375", "4100123.5"},
        {"-1E30", "1E30", "5", "-7.25"},
    };
    for (const auto& r : rows) {
        control.calls.clear();
        const std::string doc = "<?xml version='1.0'?><KELO><General Version=\"1.0\"/><Drawings xMin=\"" +
                                std::string(r.xMin) + "\" yMin=\"" + r.yMin +
                                "\" zMin=\"0\"><Drawing Name=\"MainDrawing\">" +
                                XmlImportPoint(std::string(kXmlImportPen) + " x=\"" + r.x + "\" y=\"" + r.y +
                                               "\" z=\"0\"") +
                                "</Drawing></Drawings></KELO>";
        // The insertion point is the minimum corner rounded to float in the same manner, so the
        // shift is exactly 0.
        const float x = std::stof(r.xMin), y = std::stof(r.yMin);
        ASSERT_TRUE(Import(doc, "", x, y, 0)) << r.x;
        // The expected text goes through the same conversion as the recorded one, so only the
        // value is compared and not the way a large float is spelled.
        const rt::Variant px(std::stof(r.x)), py(std::stof(r.y));
        EXPECT_EQ(control.calls.at(1), "Add_Point(" + xml::TextOf(px) + "," + xml::TextOf(py) + ",0,[],1,2,3,4)")
            << r.x;
    }
}

// A document type naming an outside entity: the file it names is never
// read, and the items are imported all the same.
TEST_F(XmlImport, AnOutsideEntityIsNeverRead)
{
    // A real, readable file in the work folder: if the entity were followed, its text would turn
    // up in one of the calls.
    const std::string secret = work.path().toStdString() + "/secret.txt";
    QFile f(QString::fromStdString(secret));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SECRET");
    f.close();
    const std::string doc = XmlImportDoc(XmlImportPoint(std::string(kXmlImportPen) + " Key=\"&outside;\" x=\"2\" y=\"3\" z=\"4\"",
                                                        "<Properties><Property Value=\"&outside;\"/></Properties>"));
    // The entity is declared inside the document itself, so no second file is needed to name it.
    const std::string type = "<!DOCTYPE KELO [<!ENTITY outside SYSTEM \"file://" + secret + "\">]>";
    // A document type has to stand between the XML declaration and the root element. The insertion
    // works on a copy, as `doc` is const.
    ASSERT_TRUE(Import(std::string(doc).insert(doc.find("<KELO>"), type)));
    // The scale, the point and its key: the element is read in full although its attributes use
    // the entity.
    ASSERT_EQ(control.calls.size(), 3u);
    EXPECT_EQ(control.calls[1].substr(0, 16), "Add_Point(11,21,");
    for (const std::string& call : control.calls)
        EXPECT_EQ(call.find("SECRET"), std::string::npos) << call;
}

TEST_F(XmlImport, EscapedTextsComeBackAsTheWriterHadThem)
{
    // Texts that hold what looks like an entity already: the writer's
    // escape is undone once, left to right, and nothing more.
    // Characters below the blank come back from their numbers, and a text
    // that only looks like a number stays as it was.
    const std::string originals[] = {"A&amp;B", "&amp;lt;", "x&&y", "<&>'\"", "&&amp;amp;", "plain",
                                     "\x01" "1=K", std::string("a\0b\x1F\tc", 6), "&#1;", "&#x41;&#65",
                                     "\xEF\xBF\xBF" "x\xEF\xBF\xBE", "&#65535;&#065534;"};
    // One of the originals holds a zero byte, which is why it is built with its length; a plain
    // literal would end there.
    for (const std::string& original : originals) {
        SCOPED_TRACE(original);
        xml::Document doc;
        xml::Node root = doc.AppendElement("KELO");
        root.AppendElement("General").SetAttribute("Version", "1.0");
        xml::Node drawings = root.AppendElement("Drawings");
        xml::Node drawing = drawings.AppendElement("Drawing");
        drawing.SetAttribute("Name", "MainDrawing");
        xml::Node point = drawing.AppendElement("Point");
        // The text is escaped here by the exporter's own function, and once more by the XML writer
        // in doc.Xml(). Parsing takes off the outer layer, the reader has to take off the inner
        // one.
        point.SetAttribute("Key", cAnalyzeXml::XMLEscape(original));
        // The zeros, an insertion at 0 and a Drawings element without extents leave the point at
        // 0,0,0, so that only the texts can differ.
        for (const char* a : {"Layer", "Color", "Width", "Style", "x", "y", "z"})
            point.SetAttribute(a, "0");
        point.AppendElement("Properties").AppendElement("Property").SetAttribute("Value",
                                                                                  cAnalyzeXml::XMLEscape(original));
        control.calls.clear();
        ASSERT_TRUE(Import(doc.Xml(), "", 0, 0, 0));
        // The handle is taken from the control because its count runs on through the loop and is
        // not put back to 100.
        EXPECT_EQ(control.calls, (std::vector<std::string>{"SetKeloProperty(46,1)",
                                                           "Add_Point(0,0,0,['" + original + "'],0,0,0,0)",
                                                           "SetHandleKey(" + std::to_string(control.last) + ",'" +
                                                               original + "')"}));
    }
}

// Two rules are checked together. A drawing that is already being read is passed over when a block
// names it again, whether directly (O'Brien in O'Brien) or through the main drawing. And each
// coordinate is shifted once only, even where a matrix follows.
TEST_F(XmlImport, NestedDrawingsArePlacedOnceAndNeverReadInsideThemselves)
{
    const std::string line = "<Line x1=\"0\" y1=\"0\" z1=\"0\" x2=\"1\" y2=\"0\" z2=\"0\"/>";
    // A quarter turn with the translation (5, 6). In the call to TransformItems the translation
    // has become (14, 24), by adding the shift 9 and 18; the turning part is unchanged.
    const std::string turn =
        "<Transform a11=\"0\" a12=\"1\" a13=\"0\" a21=\"-1\" a22=\"0\" a23=\"0\" a31=\"5\" a32=\"6\" a33=\"1\"/>";
    // The block names differ in case from the drawings they lead to, in Latin and in Greek
    // letters. The block with an empty name must cause no call.
    const std::string doc = XmlImportDoc(
        "<Block BlockName=\"O'Brien\">" + turn + "</Block><Block BlockName=\"PLAIN\"/><Block BlockName=\"\"/>" +
            "<Block BlockName=\"πόρτα\"/>",
        "",
        "<Drawing Name=\"O'BRIEN\">" + line + "<Block BlockName=\"O'Brien\">" + turn +
            "</Block><Block BlockName=\"MainDrawing\"/></Drawing><Drawing Name=\"PLAIN\">" + line +
            "</Drawing><Drawing Name=\"ΠΌΡΤΑ\"><Point x=\"0\" y=\"0\" z=\"0\"/></Drawing>");
    ASSERT_TRUE(Import(doc));
    EXPECT_EQ(control.calls,
              (std::vector<std::string>{
                  "SetKeloProperty(46,1)",
                  // The block's own items at their own x and y, z shifted once.
                  "Add_Line(0,0,27,1,0,27,[],0,0,0,0)",
                  // Its matrix, the translation shifted by insertion - minimum corner.
                  "TransformItems([0,101],[[0,0,0,0],[0,0,1,0],[0,-1,0,0],[0,14,24,1]])",
                  // Without a transform: shifted once like the main drawing's items.
                  "Add_Line(9,18,27,10,18,27,[],0,0,0,0)",
                  // A Greek name matches in either case.
                  "Add_Point(9,18,27,[],0,0,0,0)",
              }));
}

// A chain of drawings each naming the next, thousands deep, as a damaged or
// hostile document may hold: the drawings nest only as deep as the bound,
// and the reading ends with the items of those.
TEST_F(XmlImport, NestedDrawingsStopAtTheirDepth)
{
    // Each drawing Dn holds one point at x = n and a block naming D(n+1), so the number of points
    // tells how deep the reading went. The last block names a drawing that does not exist.
    const int chain = 5000;
    std::string more;
    for (int i = 1; i <= chain; ++i)
        more += "<Drawing Name=\"D" + std::to_string(i) + "\"><Point x=\"" + std::to_string(i) +
                "\" y=\"0\" z=\"0\"/><Block BlockName=\"D" + std::to_string(i + 1) + "\"/></Drawing>";
    ASSERT_TRUE(Import(XmlImportDoc("<Point x=\"0\" y=\"0\" z=\"0\"/><Block BlockName=\"D1\"/>", "", more)));
    const auto points = std::count_if(control.calls.begin(), control.calls.end(),
                                      [](const std::string& c) { return c.rfind("Add_Point(", 0) == 0; });
    // The main drawing counts as the first level, so the bound is reached at drawing D(kMaxNesting
    // - 1).
    EXPECT_EQ(static_cast<size_t>(points), cXMLImport::kMaxNesting);
    // The deepest drawing read is the last one of the bound.
    EXPECT_EQ(control.calls.back().rfind("Add_Point(" + std::to_string(9 + cXMLImport::kMaxNesting - 1) + ",", 0), 0u)
        << control.calls.back();
}

namespace {

// The attributes of an element without its handle; numbers to 1e-4.
// The exported file read into a second control at the extents it was
// written from, so that every item comes back where it stood; the second
// control's own document afterwards (none when the import failed).
std::shared_ptr<xml::Document> XmlImportAtItsExtents(PublicControl& c2, const xml::Document& first, const std::string& file)
{
    const xml::Node drawings = first.DocumentElement().FirstChild("Drawings");
    // Inserting at the document's own minimum corner makes the shift 0. The attributes are
    // dereferenced unchecked, so the document must come from the exporter, which writes them.
    float x = rt::Val(QString::fromStdString(*drawings.Attribute("xMin")));
    float y = rt::Val(QString::fromStdString(*drawings.Attribute("yMin")));
    float z = rt::Val(QString::fromStdString(*drawings.Attribute("zMin")));
    rt::Variant handles;
    std::string path = file;               // the member takes its file by reference
    // The null pointer stands for a failed import; callers have to test it before they use the
    // document.
    if (!c2.k.Add_XML(path, x, y, z, handles)) return nullptr;
    return c2.k.XMLDoc();
}

// Compares two elements with everything below them, attributes and children in order. `what` grows
// by the element name at each level, so a failure names its path. A failed ASSERT leaves only the
// current call: the rest of that element is skipped, while its siblings are still compared.
void XmlRoundSame(const xml::Node& a, const xml::Node& b, const std::string& what)
{
    // Copies, so taking out the handles does not change the documents.
    auto left = a.Attributes(), right = b.Attributes();
    // The second control numbers its items itself, so handles may differ between two equal
    // drawings.
    const auto noHandle = [](std::vector<std::pair<std::string, std::string>>& v) {
        v.erase(std::remove_if(v.begin(), v.end(), [](const auto& p) { return p.first == "Handle"; }), v.end());
    };
    noHandle(left);
    noHandle(right);
    // The loop indexes both lists with one counter, so their sizes must agree first.
    ASSERT_EQ(left.size(), right.size()) << what;
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].first, right[i].first) << what;
        double l = 0, r = 0;
        // Texts that both read as numbers are compared by value within 1e-4, which allows for the
        // rounding of a matrix or a float; anything else has to agree letter by letter.
        if (prgNew1::TextToNumber(left[i].second, l) && prgNew1::TextToNumber(right[i].second, r))
            EXPECT_NEAR(l, r, 1e-4) << what << " " << left[i].first;
        else
            EXPECT_EQ(left[i].second, right[i].second) << what << " " << left[i].first;
    }
    const std::vector<xml::Node> ca = a.Children(), cb = b.Children();
    ASSERT_EQ(ca.size(), cb.size()) << what;
    for (size_t i = 0; i < ca.size(); ++i) {
        EXPECT_EQ(ca[i].Name(), cb[i].Name()) << what;
        XmlRoundSame(ca[i], cb[i], what + "/" + ca[i].Name());
    }
}

} // namespace

// The first control gets one item each of several kinds and a turned block. Its document is
// imported into a second control, whose own document is compared with the first. The block comes
// back as the plain line it contains, and since TransformItems is replaced by a recorder, the test
// applies the recorded matrix itself.
TEST(XmlRoundTrip, ADrawingExportedImportedAndExportedAgainKeepsItsTablesAndItems)
{
    PublicControl c1;
    c1.Open();
    c1.Dim().Properties_On = true;
    // The block goes to the drawing's block folder, not the one the tests run in.
    c1.Dim().sKeloFile = c1.data.path().toStdString() + "/plan.klf";
    KeloInstance& in1 = *c1.k.Instance();
    // The block: one line in its own coordinates.
    cModSxd& s1 = in1.Store();
    // The store's own writer makes the record, which is then lifted off the page and put into a
    // block file, so that the main drawing does not keep it.
    ASSERT_GT(s1.Direct_SxdLine(1, 0, 0, 3, 0, 0, 2, 1, 0, 0, {""}, false), 0);
    // The first two bytes of a record hold its length, low byte first.
    const size_t L = s1.sxdarr[0] | (s1.sxdarr[1] << 8);
    const std::string record(reinterpret_cast<const char*>(s1.sxdarr.data()), L);
    // Without this the line would stay on the page and become an item of the main drawing as well.
    s1.ResetSxdData();
    const std::string header = "KLO v.2.00 " + std::string(prgSxd4::MakerSignature);
    std::string path;
    in1.Store1().GiveMeBlock("DOOR", path);
    // The folder must exist before the file is opened, because ofstream does not create folders.
    in1.Store1().MakeBlockDirectory();
    // The length in front of the header counts its own two bytes, hence the + 2. The stream is a
    // temporary that closes at the end of the statement, so the file is complete before
    // InsertBlock needs it.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << LibMath::IntToBin2(static_cast<int16_t>(header.size() + 2)) + header + LibMath::IntToBin2(4) +
               LibMath::IntToBin2(static_cast<int16_t>(record.size())) + record;

    // The characters XML reserves, in the properties here and in the key below, go through both
    // export and import.
    const rt::Variant props = rt::Variant::Array(8, {rt::Variant(QStringLiteral("a&b<c>'d\"")), rt::Variant(QStringLiteral("second"))});
    const std::string key = "K&<>'\"";
    cKelo::Pen pen{3, 2, 1, 5};
    float x1 = 1, y1 = 2, z1 = 0, x2 = 4, y2 = 6, z2 = 0;
    c1.k.SetHandleKey(c1.k.Add_Line(x1, y1, z1, x2, y2, z2, props, pen), key);
    float px = 7, py = 8, pz = 1.5f;
    pen = {4, 1, 2, 0};
    c1.k.Add_Point(px, py, pz, props, pen);
    float ex = 5, ey = 5, ez = 0, aR = 2, bR = 1;
    pen = {1, 1, 0, 2};
    c1.k.Add_Ellipse(ex, ey, ez, aR, bR, rt::Variant(), pen);
    cKelo::Floats lx1, ly1, lz1, lx2, ly2, lz2;
    // Two lines, (0,0) to (1,1) and (1,0) to (2,1). The second does not start where the first
    // ends, so the polyline cannot be rebuilt from a mere row of vertices.
    for (float v : {0.0f, 1.0f}) {
        lx1.Add(v), ly1.Add(0), lz1.Add(0), lx2.Add(v + 1), ly2.Add(1), lz2.Add(0);
    }
    pen = {2, 1, 0, 3};
    c1.k.Add_BlockLines(lx1, ly1, lz1, lx2, ly2, lz2, props, pen);
    c1.k.SetHandleKey(c1.k.Add_Data(props), key);
    // Inserted at (10, 5), turned by 30 degrees and doubled.
    LibMath::Matrix place(3, 3);
    const double turn = 30 * M_PI / 180;
    // Points are multiplied as rows, so the sine with the minus sign stands in row 2 and the
    // translation in row 3. With 30 degrees and a factor of 2, row 1 is about (1.732, 1) and row 2
    // about (-1, 1.732).
    place(1, 1) = float(2 * std::cos(turn)), place(1, 2) = float(2 * std::sin(turn));
    place(2, 1) = float(-2 * std::sin(turn)), place(2, 2) = float(2 * std::cos(turn));
    place(3, 1) = 10, place(3, 2) = 5, place(3, 3) = 1;
    ASSERT_GT(s1.InsertBlock(0, "DOOR", 10, 5, 0, 1, place, {""}), 0);
    std::vector<int32_t> palette;
    c1.Prop().GetPalette(palette);
    // One colour is changed so that the comparison of the palettes does not rest on defaults both
    // controls share.
    palette[3] = 0x123456;
    ASSERT_TRUE(c1.Prop().SetPalette(palette));

    const std::shared_ptr<xml::Document> first = c1.k.XMLDoc();
    ASSERT_TRUE(first);
    std::string file = c1.work.path().toStdString() + "/round.xml";
    ASSERT_TRUE(first->Save(file));

    PublicControl c2;
    c2.Open();
    c2.Dim().Properties_On = true;
    // The placing of the block's items: what the importer asks of the
    // control (the edit itself runs in the command interpreter).
    std::vector<int32_t> placedHandles;
    LibMath::Matrix placed(3, 3);
    int32_t transformId = 0;
    // The id of the existing member is kept, so the entry put in below takes its place for a
    // caller that looks it up by name.
    ASSERT_TRUE(c2.k.Dispatch().GetIDOfName("TransformItems", transformId).Ok());
    c2.k.Dispatch().Put({"TransformItems", transformId, com::MemberKind::Method, 2, 3,
                         [&](com::Args& a, rt::Variant& r) {
                             // The leading 0 of the array is recorded too and is expected in the
                             // comparison below.
                             for (const rt::Variant& h : a[0].arrayItems())
                                 placedHandles.push_back(h.toLong());
                             const std::vector<rt::Variant>& rows = a[1].arrayItems();
                             // Row 0 and column 0 of the array passed are unused, so the indexes
                             // from 1 to 3 fit both sides. `at` throws if the importer passes a
                             // smaller array.
                             for (int32_t i = 1; i <= 3; ++i)
                                 for (int32_t j = 1; j <= 3; ++j)
                                     placed(i, j) = rows.at(size_t(i)).arrayItems().at(size_t(j)).toSingle();
                             r = true;
                         }});
    const std::shared_ptr<xml::Document> second = XmlImportAtItsExtents(c2, *first, file);
    ASSERT_TRUE(second);

    const xml::Node r1 = first->DocumentElement(), r2 = second->DocumentElement();
    for (const char* table : {"Colors", "LineStyles", "Fonts"})
        XmlRoundSame(r1.FirstChild(table), r2.FirstChild(table), table);
    // The extents were the insertion point of the import, so a wrong shift would show here as well
    // as in the items.
    EXPECT_EQ(r1.FirstChild("Drawings").Attributes(), r2.FirstChild("Drawings").Attributes());
    // The items but the block come back as they were; the block's line
    // comes back loose where the placed block had it.
    std::vector<xml::Node> items1 = XmlDrawing::MainItems(*first), items2 = XmlDrawing::MainItems(*second);
    ASSERT_EQ(items1.size(), 6u);
    ASSERT_EQ(items2.size(), 6u);
    // The sixth item is left out because it is a block in one document and a line in the other.
    for (size_t i = 0; i < 5; ++i)
        XmlRoundSame(items1[i], items2[i], items1[i].Name());
    EXPECT_EQ(items1[5].Name(), "Block");
    ASSERT_EQ(items2[5].Name(), "Line");
    // The block's matrix as written, its shift 0 at the minimum corner.
    const xml::Node t = items1[5].FirstChild("Transform");
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t col = 1; col <= 3; ++col)
            EXPECT_NEAR(placed(r, col), rt::Val(QString::fromStdString(*t.Attribute("a" + std::to_string(r) + std::to_string(col)))), 1e-6);
    // The list must name just the loose line, by the handle it has in the second document, behind
    // the unused slot 0.
    EXPECT_EQ(placedHandles, (std::vector<int32_t>{0, rt::Variant(QString::fromStdString(*items2[5].Attribute("Handle"))).toLong()}));
    // The loose line carries the block file's own coordinates for it.
    const auto at = [&](const char* name) { return rt::Val(QString::fromStdString(*items2[5].Attribute(name))); };
    float ax = at("x1"), ay = at("y1"), cx = at("x2"), cy = at("y2");
    EXPECT_EQ((std::vector<float>{ax, ay, cx, cy}), (std::vector<float>{1, 0, 3, 0}));
    // Does what the replaced member would have done. The ends (1, 0) and (3, 0) go to about
    // (11.732, 6) and (15.196, 8).
    LibMath::TransformPointMul(ax, ay, placed);
    LibMath::TransformPointMul(cx, cy, placed);
    // The block at (10, 5) turned 30 degrees and doubled.
    EXPECT_NEAR(cx - ax, 2 * 2 * std::cos(30 * M_PI / 180), 1e-4);
    EXPECT_NEAR(cy - ay, 2 * 2 * std::sin(30 * M_PI / 180), 1e-4);
}

namespace {

std::string XmlImportFixture(const char* name)
{
    // Built from the source folder, so it does not depend on the folder the tests are run in.
    return std::string(TAV_SOURCE_DIR) + "/tests/control/data/xml/" + name;
}

} // namespace

TEST_F(XmlImport, TheFixtureOfEveryKindCallsEachMemberInDocumentOrder)
{
    cXMLImport reader;
    reader.oKelo = &control.table;
    reader.mIndex = Index();
    std::string name = "MainDrawing";
    ASSERT_TRUE(reader.ImportXML(XmlImportFixture("every-kind.xml"), name, 0, 0, 0));
    std::vector<std::string> members;
    // Everything before the first bracket is the member's name; the arguments are checked for a
    // few chosen calls only.
    for (const std::string& call : control.calls)
        members.push_back(call.substr(0, call.find('(')));
    EXPECT_EQ(members, (std::vector<std::string>{
                           "SetLayers", "SetPalette", "SetKeloProperty", "SetLineStyles", "SetFonts", "Add_Line",
                           "SetHandleKey", "Add_BlockLines", "Add_Shape", "Add_Picture", "Add_Shape", "Add_Point",
                           "Add_Data", "SetHandleKey", "Add_Text",
                           // The block's drawing, its nested drawing, then the placing of both.
                           "Add_Line", "Add_Point", "TransformItems", "Add_Ellipse"}));
    EXPECT_EQ(control.calls[0].substr(0, 30), "SetLayers(['0','A<B&C'],[0,1])");
    EXPECT_EQ(control.calls[6], "SetHandleKey(101,'K&1')");
    EXPECT_EQ(control.calls[14].substr(0, 30), "Add_Text('say \"hi\"\ragain',5,7,");
    // The handles follow from the list above. The items from Add_Line to Add_Text take 101 to 108,
    // so the block's line and the point of the drawing nested in it are 109 and 110, and one call
    // places both.
    EXPECT_EQ(control.calls[17].substr(0, 31), "TransformItems([0,109,110],[[0,");
    EXPECT_TRUE(Leftovers().isEmpty());

    // Not a document: the message, nothing called.
    control.calls.clear();
    EXPECT_FALSE(reader.ImportXML(XmlImportFixture("not-xml.xml"), name, 0, 0, 0));
    // Still a single message, so the import of the good fixture above raised none.
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(control.calls.empty());
}

// The block that leads back to the drawing being read is passed over, and the rest of the drawing
// is still read: each point is made once and the import succeeds.
TEST_F(XmlImport, ADocumentWhoseBlockNamesItselfIsReadOnce)
{
    cXMLImport reader;
    reader.oKelo = &control.table;
    reader.mIndex = Index();
    std::string name;
    EXPECT_TRUE(reader.ImportXML(XmlImportFixture("self-block.xml"), name, 0, 0, 0));
    EXPECT_EQ(control.calls, (std::vector<std::string>{"SetKeloProperty(46,1)", "Add_Point(1,1,0,[],1,1,0,0)",
                                                       "Add_Point(2,2,0,[],1,1,0,0)"}));
}

// The same document through the real control. The import must end, give back the handles of the
// two points and redraw once for the whole import, not once for each item.
TEST(XmlRoundTrip, AddXmlOfASelfNamingBlockEndsWithOneUndoStep)
{
    PublicControl c;
    c.Open();
    std::string file = XmlImportFixture("self-block.xml");
    float x = 0, y = 0, z = 0;
    rt::Variant handles;
    // Taken before the import, so the new handles can be expected as the next two without relying
    // on what a fresh control starts from.
    const int32_t h0 = c.k.Instance()->Handles().Handle();
    ASSERT_TRUE(c.k.Add_XML(file, x, y, z, handles));
    std::vector<int32_t> got;
    for (const rt::Variant& h : handles.arrayItems())
        got.push_back(h.toLong());
    EXPECT_EQ(got, (std::vector<int32_t>{0, h0 + 1, h0 + 2}));
    EXPECT_EQ(c.rec.Redraws(), 1);
}

// A fill pattern is a string of bytes (bit rows, hatch, vector and text
// patterns): exported and imported again, the shape gets the same bytes,
// those of 128 and more in the Greek and the Western code page included.
TEST(XmlRoundTrip, AShapesFillPatternComesBackWithItsBytes)
{
    // Each row sets the locale, the fill type and the raw bytes. The letters in the last row are
    // the simple case with no byte of 128 or more.
    const struct {
        const char* name;
        int32_t lcid;
        uint8_t type;
        std::string pattern;
    } rows[] = {
        {"bit rows, Greek", 1032, 1, std::string("\xAA\x55\xC1\x0F\xF0\x80", 6)},
        {"bit rows, Western", 1033, 1, std::string("\xAA\x55\x80\x9F\xC1", 5)},
        {"Greek text pattern", 1032, 6, "\xD6\xD9\xD4"},
        {"plain letters", 1032, 1, "AB"},
    };
    for (const auto& row : rows) {
        PublicControl c1, c2;
        c1.Open();
        c2.Open();
        // Both controls need the same locale before anything is written or read, because the
        // conversion between bytes and hexadecimal text takes the control's settings into account.
        c1.k.Instance()->Parts().Settings->currentLcid = row.lcid;
        c2.k.Instance()->Parts().Settings->currentLcid = row.lcid;
        cKelo::Floats x, y, z;
        // The first corner is repeated at the end, so the outline is closed.
        for (const auto& [px, py] : {std::pair{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}, {0.0f, 0.0f}})
            x.Add(px), y.Add(py), z.Add(0);
        KeloFill_t fill;
        fill.iType = row.type;
        fill.sPattern = row.pattern;
        cKelo::Pen pen{1, 1, 0, 0};
        ASSERT_GT(c1.k.Add_Shape(x, y, z, rt::Variant(), fill, pen), 0) << row.name;
        const std::shared_ptr<xml::Document> first = c1.k.XMLDoc();
        ASSERT_TRUE(first) << row.name;
        std::string file = c1.work.path().toStdString() + "/pattern.xml";
        ASSERT_TRUE(first->Save(file)) << row.name;
        float ix = 0, iy = 0, iz = 0;
        rt::Variant handles;
        ASSERT_TRUE(c2.k.Add_XML(file, ix, iy, iz, handles)) << row.name;
        const std::shared_ptr<xml::Document> second = c2.k.XMLDoc();
        ASSERT_TRUE(second) << row.name;
        const std::vector<xml::Node> a = XmlDrawing::MainItems(*first), b = XmlDrawing::MainItems(*second);
        ASSERT_EQ(a.size(), 1u) << row.name;
        ASSERT_EQ(b.size(), 1u) << row.name;
        // Comparing the two documents alone would miss a loss that happens the same way on both
        // sides, so the first is also checked against the bytes the test put in.
        EXPECT_EQ(a[0].Attribute("FillPattern"), LibGen::StrToHex(*c1.k.Instance()->Parts().Settings, row.pattern))
            << row.name;
        EXPECT_EQ(b[0].Attribute("FillPattern"), a[0].Attribute("FillPattern")) << row.name;
    }
}

// Every item kind made through the control's members, on layers with
// names and states of their own, with Greek texts and the characters XML
// reserves: the saved document is well formed for an outside reader, and
// read into a second control it gives the same tables and items back.
TEST(XmlRoundTrip, EveryKindWithGreekTextsAndLayerStatesComesBackItemByItem)
{
    PublicControl c1;
    c1.Open();
    c1.Dim().Properties_On = true;
    std::vector<std::string> names(256);
    std::vector<int16_t> states(256, 0);
    // Every layer gets a name of its own, so that a shifted table cannot pass as equal.
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = "Στρώση " + std::to_string(i);
    names[1] = "Φώτα & <πρίζες> \"Α\" 'Β'";
    // Three different states next to each other, since all the others are 0 and would hide a
    // mix-up.
    states[1] = 0, states[2] = 1, states[3] = 2;
    ASSERT_TRUE(c1.k.SetLayers(names, states));
    const rt::Variant props =
        rt::Variant::Array(8, {rt::Variant(QStringLiteral("Πίνακας & <Γ> \"ε\" 'ζ'")), rt::Variant(QStringLiteral("δεύτερη"))});
    cKelo::Pen pen{3, 2, 1, 1};
    float x1 = 1, y1 = 2, z1 = 0, x2 = 4, y2 = 6, z2 = 0;
    c1.k.SetHandleKey(c1.k.Add_Line(x1, y1, z1, x2, y2, z2, props, pen), "Κλειδί & <1>");
    pen = {2, 1, 0, 2};
    // A quarter circle about the origin, from (10, 0) to (0, 10).
    float ax1 = 10, ay1 = 0, az1 = 0, ax2 = 0, ay2 = 10, az2 = 0, axc = 0, ayc = 0, azc = 0;
    ASSERT_GT(c1.k.Add_Arc(ax1, ay1, az1, ax2, ay2, az2, axc, ayc, azc, props, pen), 0);
    float cx = 3, cy = 3, cz = 0, r = 1.5f;
    ASSERT_GT(c1.k.Add_Circle(cx, cy, cz, r, rt::Variant(), pen), 0);
    float ex = 5, ey = 5, ez = 0, aR = 2, bR = 1;
    pen = {1, 1, 0, 3};
    ASSERT_GT(c1.k.Add_Ellipse(ex, ey, ez, aR, bR, rt::Variant(), pen), 0);
    cKelo::Floats px, py, pz;
    for (const auto& [vx, vy] : {std::pair{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}})
        px.Add(vx), py.Add(vy), pz.Add(0);
    pen = {2, 1, 0, 1};
    ASSERT_GT(c1.k.Add_PolyLine(px, py, pz, props, pen), 0);
    // Holds a line break as CR LF besides the reserved characters, so the comparison of the two
    // documents covers line ends too.
    std::string text = "Πίνακας Α1 & <Γ> \"ε\" 'ζ'\r\nδεύτερη γραμμή";
    float tx = 2, ty = 7, tz = 0, scale = 1, angle = 30;
    int16_t font = 1;
    pen = {5, 1, 0, 1};
    ASSERT_GT(c1.k.Add_Text(text, tx, ty, tz, props, scale, font, angle, true, false, true, false, 161, pen), 0);
    KeloFill_t fill;
    fill.iType = 0;
    fill.iInForeColor = 4;
    pen = {1, 1, 0, 1};
    ASSERT_GT(c1.k.Add_Shape(px, py, pz, props, fill, pen), 0);
    // The picture is made on the spot, so the test needs no image file of its own.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString bmp = c1.work.path() + "/pic.bmp";
    ASSERT_TRUE(image.save(bmp, "BMP"));
    rt::OneBased<std::string> files;
    files.Add(bmp.toStdString());
    int16_t picLayer = 1;
    ASSERT_GT(c1.k.Add_Picture(files, 20, 20, 24, 23, 0, props, picLayer), 0);
    float qx = 7, qy = 8, qz = 1.5f;
    pen = {4, 1, 2, 1};
    c1.k.Add_Point(qx, qy, qz, props, pen);
    c1.k.SetHandleKey(c1.k.Add_Data(props), "Δεδομένα");

    const std::shared_ptr<xml::Document> first = c1.k.XMLDoc();
    ASSERT_TRUE(first);
    std::string file = c1.work.path().toStdString() + "/round.xml";
    // Saved by the control's own member, not by the document's Save, so the file checked next is
    // what a user of the control gets.
    ASSERT_TRUE(c1.k.PrintToXML(file));
    QProcess lint;
    lint.start("/usr/bin/xmllint", {"--noout", QString::fromStdString(file)});
    // Also False when the program cannot be started, so this test needs xmllint at that path. The
    // -1 waits without a time limit.
    ASSERT_TRUE(lint.waitForFinished(-1));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    PublicControl c2;
    c2.Open();
    c2.Dim().Properties_On = true;
    const std::shared_ptr<xml::Document> second = XmlImportAtItsExtents(c2, *first, file);
    ASSERT_TRUE(second);

    // A picture comes back named after the temporary file it came through.
    for (const std::shared_ptr<xml::Document>& doc : {first, second}) {
        // `n` is a copy of the node but refers to the same element, so the change reaches the
        // document. The image name and the shape's FillPattern refer to each other, and both have
        // to be made equal.
        for (xml::Node n : doc->DocumentElement().SelectNodes("Images/Image"))
            n.SetAttribute("Name", "picture");
        for (xml::Node n : doc->DocumentElement().SelectNodes("Drawings/Drawing/Shape[@FillType='254']"))
            n.SetAttribute("FillPattern", "picture");
    }
    const xml::Node r1 = first->DocumentElement(), r2 = second->DocumentElement();
    for (const char* table : {"Layers", "Colors", "LineStyles", "Fonts", "Images"})
        XmlRoundSame(r1.FirstChild(table), r2.FirstChild(table), table);
    EXPECT_EQ(r1.FirstChild("Drawings").Attributes(), r2.FirstChild("Drawings").Attributes());
    const std::vector<xml::Node> items1 = XmlDrawing::MainItems(*first), items2 = XmlDrawing::MainItems(*second);
    ASSERT_EQ(items1.size(), items2.size());
    // The position goes in front of the name because several items can share an element name.
    for (size_t i = 0; i < items1.size(); ++i)
        XmlRoundSame(items1[i], items2[i], std::to_string(i) + " " + items1[i].Name());
}

// A polyline of more vertices than a group item holds is kept outside its
// record; exported, it reads back as one polyline with its key, pen and
// every vertex, at both ends of the bound.
TEST(XmlRoundTrip, APolylineLongerThanAGroupItemComesBackWhole)
{
    for (const int points : {1201, 1500}) {
        SCOPED_TRACE(points);
        PublicControl c1, c2;
        c1.Open();
        c2.Open();
        cKelo::Floats px, py, pz;
        // Steps of 0.5 are exact in a float, so no vertex is lost to rounding, and the y running
        // from 0 to 6 over and over gives neighbouring vertices different heights.
        for (int i = 0; i < points; ++i)
            px.Add(float(i) * 0.5f), py.Add(float(i % 7)), pz.Add(0);
        cKelo::Pen pen{2, 1, 0, 3};
        const int32_t h = c1.k.Add_PolyLine(px, py, pz, rt::Variant(), pen);
        ASSERT_GT(h, 0);
        c1.k.SetHandleKey(h, "Γραμμή");
        std::string file = c1.work.path().toStdString() + "/long.xml";
        ASSERT_TRUE(c1.k.PrintToXML(file));
        const std::shared_ptr<xml::Document> first = c1.k.XMLDoc();
        ASSERT_TRUE(first);
        const std::shared_ptr<xml::Document> second = XmlImportAtItsExtents(c2, *first, file);
        ASSERT_TRUE(second);
        const std::vector<xml::Node> a = XmlDrawing::MainItems(*first), b = XmlDrawing::MainItems(*second);
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        // A polyline is exported as its lines, one fewer than its vertices. The count is checked
        // on its own, because equal documents could both have been cut short.
        EXPECT_EQ(b[0].SelectNodes("Lines/Line").size(), size_t(points - 1));
        XmlRoundSame(a[0], b[0], "PolyLine");
    }
}

// A file written in the Greek code page without saying so is not an XML
// document: refused with the message, nothing handed to the control,
// instead of texts full of replacement marks.
TEST_F(XmlImport, BytesThatAreNotUtf8AreRefusedWithTheMessage)
{
    const std::string text = "<Text Text=\"\xD0\xDF\xED\xE1\xEA\xE1\xF2\" x=\"0\" y=\"0\" z=\"0\" Height=\"1\"/>";
    // The document has no encoding in its declaration, so it counts as UTF-8, and these bytes are
    // not valid there.
    EXPECT_FALSE(Import(XmlImportDoc(text)));
    EXPECT_EQ(messages, (std::vector<std::string>{"Error loading XML file.|KELO|" + std::to_string(LibGen::MsgCritical)}));
    EXPECT_TRUE(control.calls.empty());
    // Declared as that code page, the same bytes are its letters.
    messages.clear();
    // The first 21 characters are the declaration that XmlImportDoc writes. They are cut off
    // because an XML document may have only one, and it must come first.
    ASSERT_TRUE(Import("<?xml version='1.0' encoding='windows-1253'?>" + XmlImportDoc(text).substr(21)));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(control.calls.size(), 2u);
    // The comparison is in UTF-8, where each of the seven Greek letters takes two bytes: 10 for
    // the call and the quote, 14 for the word and 2 behind it make the 26.
    EXPECT_EQ(control.calls[1].substr(0, 26), "Add_Text('Πίνακας',");
}
