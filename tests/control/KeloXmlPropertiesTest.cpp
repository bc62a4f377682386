// The XML property file: the document the writer builds, the reader's
// round trip (also through a file in another encoding), its order of
// applying, snap and grid, the final redraw, and where it stops.
#include "PublicControl.h"

#include "control/common/prgGlobals.h"
#include "platform/com/FontObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/xml/Xml.h"

#include <QFile>
#include <QProcess>

#include <functional>
#include <memory>

namespace {

using DocPtr = std::shared_ptr<xml::Document>;

// Finds the part by its name below whatever root element the document has, so it also works on
// copies whose root is called something else.
xml::Node XmlProperties(const DocPtr& doc) { return doc->DocumentElement().FirstChild("Properties"); }

// The names come in document order, so a caller can compare them index by index with the table of
// elements.
std::vector<std::string> XmlElementNames(const DocPtr& doc)
{
    std::vector<std::string> names;
    for (const xml::Node& n : XmlProperties(doc).Children())
        names.push_back(n.Name());
    return names;
}

// A copy of a written document: another root name, the properties in the
// order and with the changes the edit makes (it gets the new "Properties"
// and the written elements), General's attributes as given.
DocPtr XmlCopy(const DocPtr& src, const std::string& rootName,
               const std::function<void(xml::Node& props, const std::vector<xml::Node>& elements)>& edit,
               std::vector<std::pair<std::string, std::string>> general = {{"Version", "1.0"}})
{
    // Builds a new document and leaves src as it was, so one written document can serve many
    // cases. General gets just Version by default, without Date and Time; the copies that load
    // show that the reader needs neither.
    auto doc = std::make_shared<xml::Document>();
    doc->AppendProcessingInstruction("xml", " version='1.0'");
    xml::Node root = doc->AppendElement(rootName);
    xml::Node g = root.AppendElement("General");
    for (const auto& [name, value] : general)
        g.SetAttribute(name, value);
    xml::Node props = root.AppendElement("Properties");
    // Nothing is copied unless the edit does it: an edit that appends nothing leaves Properties
    // empty. The order of its appends is the order in the document.
    edit(props, XmlProperties(src).Children());
    return doc;
}

// A null text keeps the element's own text, while a pointer to an empty string writes an empty
// one. The attributes go along because some values live there: the fill has no text at all, and
// the mouse points need their Array mark.
void XmlCopyElement(xml::Node& props, const xml::Node& e, const std::string* text = nullptr)
{
    xml::Node n = props.AppendElement(e.Name());
    for (const auto& [name, value] : e.Attributes())
        n.SetAttribute(name, value);
    n.Text(text ? *text : e.Text());
}

// Every element as written, one of them with another text (or left out
// when the text is null).
std::function<void(xml::Node&, const std::vector<xml::Node>&)> XmlWith(const std::string& name,
                                                                        const char* text)
{
    // The lambda runs after this function has returned, so the name is captured as a copy. The
    // text is kept as a bare pointer and must outlive the lambda, which the string literals passed
    // here do.
    return [name, text](xml::Node& props, const std::vector<xml::Node>& elements) {
        for (const xml::Node& e : elements) {
            // A name that no element bears turns this into a plain copy of everything; the tests
            // pass an empty name for that.
            if (e.Name() != name) {
                XmlCopyElement(props, e);
            } else if (text) {
                const std::string t = text;
                XmlCopyElement(props, e, &t);
            }
        }
    };
}

// The value an element carries, as the writer reads it.
rt::Variant XmlValueOf(cKelo& k, KeloProp prop)
{
    // Prefers the row's store getter and falls back to the public one when the row has none. The
    // result of Find is used unchecked, so the property must have a row; the number 0 that a test
    // below uses for "none" must not get here.
    const KeloProps::Row& row = *KeloProps::Find(prop);
    return (row.storeGet ? row.storeGet : row.get)(k);
}

// A control whose settings all differ from a new one's where a value of
// their own is easy to give.
void XmlDistinctSettings(PublicControl& c)
{
    // The tests below repeat several of these values as literals: 7 for the pen width, the snap
    // steps 1.5 and 2.5, the grid steps 0.75 and 3.5, "Courier New" and the drop mode 1. A change
    // here has to be made there too. A value equal to a new control's default would make a failed
    // load look like a good one.
    cKeloProp& p = c.Prop();
    p.SaveOnExit(-1);
    p.SelectContinuousOn(-1);
    p.WidthPen(7);
    p.PrintPaperRGBColor(123456);
    p.SnapOn(-1);
    p.SnapStepX(1.5f);
    p.SnapStepY(2.5f);
    p.GridOn(-1);
    p.GridStepX(0.75f);
    p.GridStepY(3.5f);
    p.HatchInside(0);
    // Greek letters, so that a file in a Greek encoding has other bytes than one in UTF-8.
    p.HatchMask("Γραμμη");
    // Blanks alone, which an XML reader that strips white space would lose.
    p.DimDefText("   ");
    p.UpRightFactor(0.4f);
    p.WallWidth(0.7f);
    p.CopyInOutWidth(0.9f);
    p.FontName("Courier New");
    p.FontSize(11);
    p.FontCharset(0);
    p.WinFontsEnabled(0);
    // The values run in the order in which GetFillType hands them back: type, fore colour, back
    // colour, hatch index, pattern, z-order, flags.
    p.SetFillType(3, 4, 5, 6, "1 0", 7, 8);
    p.ShapeZorderOn(0);
    p.OriginTopLeft(-1);
    p.ZoomFactor(12);
    p.TextAlignWidth(21.5f);
    p.PltUnit(0.05f);
    p.AutoOSnap(5);
    p.DimUnitFormat(3);
    p.DimFractionalTick(16);
    p.DimAngularUnitFormat(2);
    c.k.OLEDropMode(1);
    // Ten points from -1 (0.25 * 0 - 1) to 1.25 (0.25 * 9 - 1). Quarters are exact in binary, so
    // their decimal text is short and comes back without rounding.
    std::vector<double> coords;
    for (int i = 0; i < 10; ++i)
        coords.push_back(0.25 * i - 1);
    p.MouseDrawing(cKeloProp::MouseDrawingValue(coords));
}

// Holds the clock still for a scope, so the Date and Time the writer puts on General can be
// compared as text. It has to exist before the save. The destructor hands over a null QDateTime,
// so the fixed time does not stay for later tests.
struct XmlClock {
    XmlClock() { rt::SetClockForTests(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))); }
    ~XmlClock() { rt::SetClockForTests(QDateTime()); }
};

} // namespace

TEST(KeloXmlWriter, TheDocumentHoldsTheDeclarationTheCommentAndTheSettingsInTableOrder)
{
    XmlClock clock;
    PublicControl c;
    c.k.Shell().Enabled(false); // neither a session nor Enabled is needed
    const DocPtr doc = c.k.SaveKeloPropertiesToXML();
    ASSERT_TRUE(doc);
    // The declaration counts as a child of the document like the comment and the root element,
    // which makes three.
    const std::vector<xml::Node> top = doc->Children();
    ASSERT_EQ(top.size(), 3u);
    EXPECT_TRUE(top[0].IsProcessingInstruction());
    EXPECT_EQ(top[0].Name(), "xml");
    EXPECT_EQ(top[0].Text(), " version='1.0' encoding='UTF-8'");
    EXPECT_TRUE(top[1].IsComment());
    // With a start position of 0, rfind can match only at the beginning, so this checks the prefix
    // and leaves the rest of the comment open.
    EXPECT_EQ(top[1].Text().rfind("Created by KELO.OCX (", 0), 0u);
    EXPECT_EQ(top[2].Name(), "KELO-Properties");
    const std::vector<xml::Node> parts = top[2].Children();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].Name(), "General");
    // The attributes are compared as an ordered list, so their order counts too. The date has the
    // month before the day.
    EXPECT_EQ(parts[0].Attributes(), (std::vector<std::pair<std::string, std::string>>{
                                         {"Version", "1.0"}, {"Date", "03-07-2026"}, {"Time", "14:05:09"}}));
    EXPECT_EQ(parts[1].Name(), "Properties");

    const std::vector<std::string> names = XmlElementNames(doc);
    // The number is fixed here so that an element added to or dropped from the file has to be
    // acknowledged in this test.
    ASSERT_EQ(names.size(), 139u);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], KeloProps::Find(KeloProps::Elements()[i].prop)->name) << i;
    // The loop above compares the file with the table the names come from, so a shifted table
    // would agree with itself. These fixed positions catch that.
    EXPECT_EQ(names[66], "PrintExtendsOn_p");
    EXPECT_EQ(names[46], "DimTextVerticalToLine_p");
    EXPECT_EQ(names[108], "OriginTopLeft_p");
    for (const char* absent : {"CancelArray_p", "PltVectorTextOn_p"})
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;

    const xml::Node props = XmlProperties(doc);
    // The fill is the element whose value is spread over attributes; its text stays empty.
    const xml::Node fill = props.FirstChild("FillType_p");
    EXPECT_EQ(fill.Text(), "");
    std::vector<std::string> fillNames;
    for (const auto& a : fill.Attributes())
        fillNames.push_back(a.first);
    EXPECT_EQ(fillNames,
              (std::vector<std::string>{"Type", "ForeColor", "BackColor", "HatchIndex", "Pattern", "zOrder", "Flags"}));
    // Values of a new control. Booleans are written as True and False, a colour as a decimal
    // number and a real such as 0.2 with a point. TextAlignWidth is the regional real, but 21 has
    // no fraction, so its comma shows only in the second save below.
    const std::pair<const char*, const char*> texts[] = {
        {"PointRadius_p", "0.2"}, {"Height3D_p", "3.1"},    {"PltUnit_p", "0.025"}, {"TextAlignWidth_p", "21"},
        {"MouseDrawing_p", ""},   {"SaveOnExit_p", "False"}, {"HatchInside_p", "True"}, {"GridRGBColor_p", "12632256"},
        {"XMLencoding_p", "UTF-8"}, {"FontSize_p", "8"},    {"OLEDropMode_p", "0"}};
    for (const auto& [name, text] : texts)
        EXPECT_EQ(props.FirstChild(name).Text(), text) << name;

    // A fraction of the regional real has a decimal comma and reads back.
    c.Prop().TextAlignWidth(21.3f);
    c.Prop().XMLencoding("");
    const DocPtr again = c.k.SaveKeloPropertiesToXML();
    const std::string regional = XmlProperties(again).FirstChild("TextAlignWidth_p").Text();
    EXPECT_EQ(regional, "21,3");
    // Compared with the float literal on purpose: 21.3 has no exact binary form, and its float and
    // double values differ.
    EXPECT_EQ(rt::CSng(QString::fromStdString(regional)), 21.3f);
    EXPECT_EQ(again->Children()[0].Text(), " version='1.0'");
}

TEST(KeloXmlReader, EverySettingComesBackAlsoThroughAFileInAnotherEncoding)
{
    PublicControl a;
    XmlDistinctSettings(a);
    // The encoding matters for the file on disk; the document in memory is tested beside it in the
    // loop below.
    a.Prop().XMLencoding("ISO-8859-7");
    const DocPtr written = a.k.SaveKeloPropertiesToXML();
    const QString path = QDir(a.data.path()).filePath("settings.xml");
    ASSERT_TRUE(written->Save(path.toStdString()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Looks at the raw bytes, because a file written in UTF-8 by mistake would survive the round
    // trip as well. In ISO-8859-7 each of the six Greek letters takes one byte. The blanks of
    // DimDefText have to be in the file unchanged too.
    EXPECT_TRUE(bytes.contains("<HatchMask_p>\xC3\xF1\xE1\xEC\xEC\xE7</HatchMask_p>"));
    EXPECT_TRUE(bytes.contains("<DimDefText_p>   </DimDefText_p>"));
    auto loaded = std::make_shared<xml::Document>();
    ASSERT_TRUE(loaded->Load(path.toStdString()));

    // A fresh control for each document, so that nothing the first load has set can hide a gap in
    // the second.
    for (const DocPtr& doc : {written, loaded}) {
        PublicControl b;
        ASSERT_TRUE(b.k.LoadKeloPropertiesFromXML(doc));
        for (const KeloProps::Element& e : KeloProps::Elements()) {
            const char* name = KeloProps::Find(e.prop)->name;
            // The fill is compared as the record the public property gives, the other settings by
            // the value the writer would read.
            if (e.prop == FillType_p)
                EXPECT_EQ(b.k.GetKeloProperty(e.prop), a.k.GetKeloProperty(e.prop)) << name;
            else
                EXPECT_EQ(XmlValueOf(b.k, e.prop), XmlValueOf(a.k, e.prop)) << name;
        }
        // The array of the drawing's mouse points, from 0.
        EXPECT_EQ(b.Prop().MouseDrawingLen(), 9);
        // Without a session: no refresh, no redraw.
        EXPECT_EQ(std::count(b.rec.calls.begin(), b.rec.calls.end(), "Refresh"), 0);
        EXPECT_EQ(b.rec.Redraws(), 0);
    }
}

TEST(KeloXmlReader, VersionRootOrderDuplicatesAndUnknownsAsTheReaderTakesThem)
{
    PublicControl a;
    XmlDistinctSettings(a);
    const DocPtr written = a.k.SaveKeloPropertiesToXML();
    // No element has an empty name, so this edit copies each one unchanged.
    const auto all = XmlWith("", nullptr);
    struct Case {
        const char* what;
        DocPtr doc;
        bool taken;
    };
    // The version is not matched as text: "1" and "1.00" pass like "1.0", while "2.0" is refused.
    // The root's name does not matter.
    const Case cases[] = {
        {"version 1", XmlCopy(written, "KELO-Properties", all, {{"Version", "1"}}), true},
        {"version 1.00", XmlCopy(written, "KELO-Properties", all, {{"Version", "1.00"}}), true},
        {"version 2.0", XmlCopy(written, "KELO-Properties", all, {{"Version", "2.0"}}), false},
        {"another root name", XmlCopy(written, "Settings", all), true},
        {"the elements in reverse order",
         XmlCopy(written, "KELO-Properties",
                 [](xml::Node& props, const std::vector<xml::Node>& elements) {
                     // The document's order is turned round while the expected values stay the
                     // same, so the reader must find elements by name and not by position.
                     for (auto e = elements.rbegin(); e != elements.rend(); ++e)
                         XmlCopyElement(props, *e);
                 }),
         true},
        {"a duplicate after, unknown elements and attributes",
         XmlCopy(written, "KELO-Properties",
                 [](xml::Node& props, const std::vector<xml::Node>& elements) {
                     props.AppendElement("Unknown_p").Text("x");
                     // The attribute is set inside the loop, right after the copy of WidthPen_p is
                     // appended, since FirstChild could not find it earlier. The second WidthPen_p
                     // with 9 comes last; the 7 expected below means that the first of two equal
                     // names wins.
                     for (const xml::Node& e : elements) {
                         XmlCopyElement(props, e);
                         if (e.Name() == "WidthPen_p")
                             props.FirstChild("WidthPen_p").SetAttribute("Unit", "mm");
                     }
                     props.AppendElement("WidthPen_p").Text("9");
                 }),
         true},
    };
    for (const Case& c : cases) {
        PublicControl b;
        // Values set before the load that it has to leave alone. The control's own font is one of
        // them: the file's FontName goes to the property "Courier New" while font() keeps its
        // name.
        b.Prop().CancelMulti(-1);
        b.Prop().PltVectorTextOn(0);
        b.k.font()->Name = "Kept";
        EXPECT_EQ(b.k.LoadKeloPropertiesFromXML(c.doc), c.taken) << c.what;
        // A refused version must stop the load before it applies anything: SaveOnExit is -1 in the
        // file, so 0 shows it was not touched, and the recorder has seen no call.
        if (!c.taken) {
            EXPECT_EQ(b.Prop().SaveOnExit(), 0) << c.what;
            EXPECT_TRUE(b.rec.calls.empty()) << c.what;
            continue;
        }
        for (const KeloProps::Element& e : KeloProps::Elements()) {
            if (e.prop != FillType_p) {
                EXPECT_EQ(XmlValueOf(b.k, e.prop), XmlValueOf(a.k, e.prop))
                    << c.what << " " << KeloProps::Find(e.prop)->name;
            }
        }
        EXPECT_EQ(b.Prop().WidthPen(), 7) << c.what;
        EXPECT_EQ(b.Prop().CancelMulti(), -1) << c.what;
        EXPECT_EQ(b.Prop().PltVectorTextOn(), 0) << c.what;
        EXPECT_EQ(b.Prop().FontName(), "Courier New") << c.what;
        EXPECT_EQ(b.k.font()->Name, "Kept") << c.what;
        EXPECT_EQ(b.k.OLEDropMode(), 1) << c.what;
    }
}

TEST(KeloXmlReader, SnapAndGridGoToTheInterpreterAsTheyAreApplied)
{
    PublicControl a;
    const DocPtr written = a.k.SaveKeloPropertiesToXML();
    // The texts are taken and captured by value because the inner lambda has its own copy to work
    // on. A name that is not in the document changes nothing and gives no error, so a misspelt one
    // would go unnoticed.
    const auto edit = [&](std::vector<std::pair<std::string, std::string>> texts) {
        return XmlCopy(written, "KELO-Properties", [texts](xml::Node& props, const std::vector<xml::Node>& elements) {
            for (const xml::Node& e : elements) {
                std::string text = e.Text();
                for (const auto& [name, t] : texts)
                    if (e.Name() == name)
                        text = t;
                XmlCopyElement(props, e, &text);
            }
        });
    };
    // Three settings each for snap and grid lead to one call each, made with the values of the
    // file. "True" and "-1" are both read as on. The recorder writes the steps with a decimal
    // comma, so 0.5 appears as 0,5.
    PublicControl b;
    ASSERT_TRUE(b.k.LoadKeloPropertiesFromXML(edit({{"SnapOn_p", "True"}, {"SnapStepX_p", "0"}, {"SnapStepY_p", "5"},
                                                    {"GridOn_p", "-1"}, {"GridStepX_p", "2"}, {"GridStepY_p", "0.5"},
                                                    {"SelectCursorSize_p", "100"}, {"CrossCircleSize_p", "32"}})));
    // The store keeps snap on with a step of 0; the interpreter takes it off.
    EXPECT_EQ(b.rec.calls, (std::vector<std::string>{"SetSnap -1 0 5", "SetGrid -1 2 0,5"}));
    EXPECT_EQ(b.Prop().SnapOn(), -1);
    EXPECT_EQ(b.Prop().SnapStepX(), 0.0f);
    // Asks the interpreter's side, where a step of 0 means no snap, while the store checked above
    // still says on.
    float x = 0, y = 0;
    EXPECT_FALSE(b.rec.GetSnap(x, y));
    EXPECT_EQ(b.Prop().CrossCircleSize(), 32);
}

TEST(KeloXmlReader, WithASessionTheEngineRefreshesAndRedrawsAfterTheLensCloses)
{
    PublicControl a;
    XmlDistinctSettings(a);
    const DocPtr written = a.k.SaveKeloPropertiesToXML();
    PublicControl b;
    b.Open();
    b.k.Shell().OpenMagnifier();
    ASSERT_TRUE(b.Dim().MagnifyOn);
    // Drops what opening the session and the lens recorded, so the list compared below holds the
    // load's calls alone.
    b.rec.Clear();
    // The recorder gets the address of the lens flag and keeps it until it is set back to null
    // below. After the load the flag must be off.
    b.rec.lens = &b.Dim().MagnifyOn;
    ASSERT_TRUE(b.k.LoadKeloPropertiesFromXML(written));
    // Snap and grid are sent while the settings are applied; the refresh and the command follow
    // once, at the end and in this order.
    EXPECT_EQ(b.rec.calls, (std::vector<std::string>{"SetSnap -1 1,5 2,5", "SetGrid -1 0,75 3,5", "Refresh",
                                                     "Command 31"}));
    EXPECT_FALSE(b.Dim().MagnifyOn);
    b.rec.lens = nullptr;

    // Disabled: applied, no refresh, no redraw.
    PublicControl off;
    // The session is open here, so it is the Enabled switch alone that keeps the last two calls
    // away; snap and grid still reach the interpreter.
    off.Open();
    off.k.Shell().Enabled(false);
    ASSERT_TRUE(off.k.LoadKeloPropertiesFromXML(written));
    EXPECT_EQ(off.rec.calls, (std::vector<std::string>{"SetSnap -1 1,5 2,5", "SetGrid -1 0,75 3,5"}));
    EXPECT_EQ(off.Prop().WidthPen(), 7);
}

TEST(KeloXmlReader, ALoadChangesItsOwnControlAndLeavesTheCurrentOne)
{
    PublicControl a;
    XmlDistinctSettings(a);
    const DocPtr written = a.k.SaveKeloPropertiesToXML();
    PublicControl one, two;
    // Reading a property makes its control the current one. The next line makes sure of that, for
    // otherwise the check after the load would prove nothing.
    two.k.GetKeloProperty(WidthPen_p); // control 2 current
    ASSERT_EQ(prgGlobals::CurrentIndex, two.k.klIndex());
    // The load has to work on control one while two is current, then leave the index as it found
    // it. Two keeps the defaults, a pen width of 1 and SaveOnExit 0.
    ASSERT_TRUE(one.k.LoadKeloPropertiesFromXML(written));
    EXPECT_EQ(prgGlobals::CurrentIndex, two.k.klIndex());
    EXPECT_EQ(one.Prop().WidthPen(), 7);
    EXPECT_EQ(two.Prop().WidthPen(), 1);
    EXPECT_EQ(two.Prop().SaveOnExit(), 0);
}

TEST(KeloXmlReader, AFailureStopsThereWithTheEarlierSettingsApplied)
{
    PublicControl a;
    XmlDistinctSettings(a);
    const DocPtr written = a.k.SaveKeloPropertiesToXML();
    // Each case names one setting on either side of the failure. This works because settings are
    // applied in a fixed order and those already applied are not taken back.
    struct Case {
        const char* what;
        DocPtr doc;
        KeloProp applied;    // before the failure (none: KeloProp(0))
        KeloProp notApplied; // at or after it
    };
    const auto copy = [&](const char* name, const char* text) {
        return XmlCopy(written, "KELO-Properties", XmlWith(name, text));
    };
    // Copies the document with one fill attribute changed, or dropped when the value is null. The
    // pointers are captured as they are, so the arguments must be literals or outlive the lambda.
    const auto fill = [&](const char* attribute, const char* value) {
        return XmlCopy(written, "KELO-Properties", [=](xml::Node& props, const std::vector<xml::Node>& elements) {
            for (const xml::Node& e : elements) {
                if (e.Name() != "FillType_p") {
                    XmlCopyElement(props, e);
                    continue;
                }
                // With a null value the condition skips the attribute before the null could be
                // made into a string.
                xml::Node n = props.AppendElement(e.Name());
                for (const auto& [name, v] : e.Attributes())
                    if (name != attribute || value)
                        n.SetAttribute(name, name == attribute ? value : v);
            }
        });
    };
    auto noRoot = std::make_shared<xml::Document>();
    noRoot->AppendProcessingInstruction("xml", " version='1.0'");
    // Builds a small document that lacks the named part. For "Version", General is there but its
    // attribute is called Release, so the missing attribute is tested apart from the missing
    // element.
    const auto noPart = [&](const char* part) {
        auto doc = std::make_shared<xml::Document>();
        xml::Node root = doc->AppendElement("KELO-Properties");
        if (std::string(part) != "General")
            root.AppendElement("General").SetAttribute(std::string(part) == "Version" ? "Release" : "Version", "1.0");
        if (std::string(part) != "Properties")
            XmlCopyElement(root, XmlProperties(written));
        return doc;
    };
    const KeloProp none = KeloProp(0);
    // Both WallWidth_p rows use the same damage: the first looks at the settings right around it,
    // the second at ones further away. 32768 is one more than a 16-bit Integer holds. A fill type
    // of 300 would fit into 16 bits and is refused all the same.
    const Case cases[] = {
        {"no document", nullptr, none, SaveOnExit_p},
        {"no root", noRoot, none, SaveOnExit_p},
        {"no General", noPart("General"), none, SaveOnExit_p},
        {"no Version", noPart("Version"), none, SaveOnExit_p},
        {"no Properties", noPart("Properties"), none, SaveOnExit_p},
        {"no WallWidth_p", copy("WallWidth_p", nullptr), UpRightFactor_p, WallWidth_p},
        {"after WallWidth_p", copy("WallWidth_p", nullptr), GridStepY_p, CopyInOutWidth_p},
        {"an empty GridOn_p", copy("GridOn_p", ""), SnapStepY_p, GridStepY_p},
        {"a Boolean yes", copy("HatchInside_p", "yes"), GridStepY_p, HatchMask_p},
        {"an Integer beyond 16 bits", copy("ColorPenIndex_p", "32768"), SelectContinuousOn_p, WidthPen_p},
        {"a fill type of 300", fill("Type", "300"), WinFontsEnabled_p, ShapeZorderOn_p},
        {"a fill without Flags", fill("Flags", nullptr), WinFontsEnabled_p, ShapeZorderOn_p},
        {"a regional real that is no number", copy("TextAlignWidth_p", "abc"), ZoomFactor_p, PltUnit_p},
    };
    for (const Case& c : cases) {
        PublicControl b;
        // A session is opened because without one a load neither refreshes nor redraws, and the
        // two last checks of the loop would hold even for a load that went on to its end.
        b.Open();
        // Read before the load, to compare with afterwards.
        const rt::Variant untouched = XmlValueOf(b.k, c.notApplied);
        EXPECT_FALSE(b.k.LoadKeloPropertiesFromXML(c.doc)) << c.what;
        // The marker 0 is no property to look up, so cases that fail before the first setting skip
        // this check.
        if (c.applied != none) {
            EXPECT_EQ(XmlValueOf(b.k, c.applied), XmlValueOf(a.k, c.applied)) << c.what;
        }
        EXPECT_EQ(XmlValueOf(b.k, c.notApplied), untouched) << c.what;
        EXPECT_NE(XmlValueOf(a.k, c.notApplied), untouched) << c.what; // the case can tell
        EXPECT_EQ(b.rec.Redraws(), 0) << c.what;
        EXPECT_EQ(std::count(b.rec.calls.begin(), b.rec.calls.end(), "Refresh"), 0) << c.what;
    }
    // The lowest Integer is taken (and the colour rule makes it 0).
    PublicControl b;
    EXPECT_TRUE(b.k.LoadKeloPropertiesFromXML(copy("ColorPenIndex_p", "-32768")));
    EXPECT_EQ(b.Prop().ColorPenIndex(), 0);
}

TEST(KeloXmlReader, MouseDrawingComesBackAsAnArrayOnlyWhenMarked)
{
    PublicControl a;
    XmlDistinctSettings(a);
    const DocPtr written = a.k.SaveKeloPropertiesToXML();
    const xml::Node element = XmlProperties(written).FirstChild("MouseDrawing_p");
    EXPECT_EQ(element.Attribute("Array"), "Single");
    // Ten numbers with a decimal point, parted by blanks. MouseDrawingLen gives 9 for them, the
    // highest index and not the count.
    EXPECT_EQ(element.Text(), "-1 -0.75 -0.5 -0.25 0 0.25 0.5 0.75 1 1.25");
    PublicControl b;
    ASSERT_TRUE(b.k.LoadKeloPropertiesFromXML(written));
    EXPECT_EQ(b.k.GetKeloProperty(MouseDrawing_p), a.k.GetKeloProperty(MouseDrawing_p));
    EXPECT_EQ(b.Prop().MouseDrawingLen(), 9);

    // The same text without the Array attribute. The reader has to go by the mark, not by the look
    // of the text.
    const DocPtr unmarked = XmlCopy(written, "KELO-Properties", [](xml::Node& props, const std::vector<xml::Node>& es) {
        for (const xml::Node& e : es) {
            if (e.Name() == "MouseDrawing_p")
                props.AppendElement(e.Name()).Text(e.Text());
            else
                XmlCopyElement(props, e);
        }
    });
    PublicControl c;
    ASSERT_TRUE(c.k.LoadKeloPropertiesFromXML(unmarked));
    const rt::Variant text = c.k.GetKeloProperty(MouseDrawing_p);
    // 8 is the variant type of a string, so the numbers stay text.
    EXPECT_EQ(text.VarType(), 8);
    EXPECT_EQ(text.toString(), QStringLiteral("-1 -0.75 -0.5 -0.25 0 0.25 0.5 0.75 1 1.25"));
}

// The fill of new shapes keeps its pattern through the file: a pattern's
// bytes (bit rows, vector or text patterns, those of 128 and more too) and
// a picture fill's name.
TEST(KeloXmlReader, TheFillsPatternComesBackAsItWas)
{
    // fromLatin1 turns each byte into the character of the same number, so a pattern's bytes from
    // 128 up are carried one to one. The picture name holds real Greek letters instead.
    const struct {
        const char* name;
        int16_t type;
        QString pattern; // as the numbered property gives and takes it
    } rows[] = {
        {"bit rows", 1, QString::fromLatin1("\xAA\x55\xC1\x80\x0F")},
        {"vector pattern", 3, QStringLiteral("1 0")},
        {"Greek text pattern", 6, QString::fromLatin1("\xD6\xD9\xD4")},
        {"picture name", 4, QStringLiteral("Σχέδιο.bmp")},
    };
    for (const auto& row : rows) {
        PublicControl a;
        a.k.Instance()->Parts().Settings->currentLcid = 1032; // Greek: code page 1253
        // The record lists the hatch index before the two colours, unlike SetFillType, and its
        // colours and type are 16-bit values.
        const rt::Variant fill = rt::Variant::Record(
            QStringLiteral("KeloFill_t"), {"iType", "lHatchIndex", "iInForeColor", "iInBackColor", "sPattern", "zOrder", "lFlags"},
            {rt::Variant(row.type), rt::Variant(2), rt::Variant(int16_t(3)), rt::Variant(int16_t(4)), rt::Variant(row.pattern),
             rt::Variant(5), rt::Variant(6)});
        ASSERT_TRUE(a.k.SetKeloProperty(FillType_p, fill)) << row.name;
        const DocPtr written = a.k.SaveKeloPropertiesToXML();
        const QString path = QDir(a.data.path()).filePath("fill.xml");
        ASSERT_TRUE(written->Save(path.toStdString())) << row.name;
        auto loaded = std::make_shared<xml::Document>();
        ASSERT_TRUE(loaded->Load(path.toStdString())) << row.name;
        PublicControl b;
        // The reading control gets the same locale as the writing one, set before the load, so
        // that both treat the texts under the same code page.
        b.k.Instance()->Parts().Settings->currentLcid = 1032;
        ASSERT_TRUE(b.k.LoadKeloPropertiesFromXML(loaded)) << row.name;
        EXPECT_EQ(b.k.GetKeloProperty(FillType_p), a.k.GetKeloProperty(FillType_p)) << row.name;
        // The comparison with control a would still hold if setting the fill had already changed
        // the pattern, so it is also compared with the row itself.
        EXPECT_EQ(b.k.GetKeloProperty(FillType_p).recordField(QStringLiteral("sPattern")).toString(), row.pattern)
            << row.name;
    }
}

// Texts (the mouse drawing's too) and fill patterns holding characters a document cannot carry as
// they are (a zero byte, the bytes below the blank, a carriage return, which
// every reader turns into a line feed, U+FFFE) are saved as a file any XML
// reader takes and come back exactly.
TEST(KeloXmlReader, TextsAndPatternsWithCharactersXmlCannotHoldComeBackExactly)
{
    // The zero byte row gives its length, since a plain literal would end at the zero. The last
    // row holds text that looks like character references; it has to come back as that text and
    // not as the characters it seems to name.
    const struct {
        const char* name;
        std::string text;
    } rows[] = {
        {"carriage return", "a\rb"},
        {"carriage return and line feed", "a\r\nb\n"},
        {"zero byte", std::string("a\0b", 3)},
        {"bytes below the blank", "\x01\x08\x0B\x1F"},
        {"U+FFFE and U+FFFF", "Γ\xEF\xBF\xBE\xEF\xBF\xBF"},
        {"what stands for them, as text", "&#1; &amp;#13; &#0"},
    };
    for (const auto& row : rows) {
        PublicControl a;
        a.Prop().HatchMask(row.text);
        // The row's text takes four ways through the file: as a plain text, with an "x" after it
        // so that its last character is no longer at the end, as the mouse drawing, and inside a
        // fill pattern.
        a.Prop().AngleDefText(row.text + "x");
        ASSERT_TRUE(a.k.SetKeloProperty(MouseDrawing_p, rt::Variant(QString::fromStdString(row.text)))) << row.name;
        // The byte in front cannot begin a UTF-8 character, so the pattern has to be carried as
        // bytes and not as text.
        const std::string pattern = "\xAA" + row.text + "\x55";
        a.Prop().SetFillType(1, 2, 3, 4, pattern, 5, 6);
        const QString path = QDir(a.data.path()).filePath("settings.xml");
        ASSERT_TRUE(a.k.SaveKeloPropertiesToXML()->Save(path.toStdString())) << row.name;
        // A second, independent parser judges the file, because the program's own reader might
        // accept a form that others reject. The test needs xmllint at this path; if it cannot be
        // started, waitForFinished returns false and the test fails. The -1 sets no time limit.
        QProcess lint;
        lint.start(QStringLiteral("/usr/bin/xmllint"), {QStringLiteral("--noout"), path});
        ASSERT_TRUE(lint.waitForFinished(-1));
        EXPECT_EQ(lint.exitCode(), 0) << row.name << ": " << lint.readAllStandardError().toStdString();
        auto loaded = std::make_shared<xml::Document>();
        ASSERT_TRUE(loaded->Load(path.toStdString())) << row.name;
        PublicControl b;
        ASSERT_TRUE(b.k.LoadKeloPropertiesFromXML(loaded)) << row.name;
        EXPECT_EQ(b.Prop().HatchMask(), row.text) << row.name;
        EXPECT_EQ(b.Prop().AngleDefText(), row.text + "x") << row.name;
        EXPECT_EQ(b.k.GetKeloProperty(MouseDrawing_p), rt::Variant(QString::fromStdString(row.text))) << row.name;
        int16_t type = 0, fore = 0, back = 0;
        int32_t hatch = 0, zOrder = 0, flags = 0;
        std::string got;
        // Hands back the whole fill through its arguments; the pattern is the one compared here.
        b.Prop().GetFillType(type, fore, back, hatch, got, zOrder, flags);
        EXPECT_EQ(got, pattern) << row.name;
    }
}

TEST(KeloXmlReader, TheMembersAnswerThroughTheDispatchTable)
{
    PublicControl a;
    XmlDistinctSettings(a);
    std::vector<rt::Variant> none;
    rt::Variant doc;
    // Calls the members by number, as a host would: 0x600303C2 saves and gives the document,
    // 0x600303C1 loads it.
    ASSERT_TRUE(a.k.Dispatch().Invoke(0x600303C2, com::MemberKind::Method, none, doc).Ok());
    // 9 is the variant type of an object, and this variant is passed on unchanged as the argument
    // of the load.
    EXPECT_EQ(doc.VarType(), 9);
    PublicControl b;
    std::vector<rt::Variant> args{doc};
    rt::Variant r;
    ASSERT_TRUE(b.k.Dispatch().Invoke(0x600303C1, com::MemberKind::Method, args, r).Ok());
    EXPECT_EQ(r.toLong(), -1);
    EXPECT_EQ(b.Prop().WidthPen(), 7);
    // A number in place of a document is no dispatch error: the call itself succeeds and the
    // member answers 0 for False.
    std::vector<rt::Variant> notADocument{rt::Variant(5)};
    ASSERT_TRUE(b.k.Dispatch().Invoke(0x600303C1, com::MemberKind::Method, notADocument, r).Ok());
    EXPECT_EQ(r.toLong(), 0);
    // The getter takes the property's number and the answer is compared with its type, a 16-bit 7.
    std::vector<rt::Variant> get{rt::Variant(int32_t(WidthPen_p))};
    ASSERT_TRUE(b.k.Dispatch().Invoke(0x6003026A, com::MemberKind::Method, get, r).Ok());
    EXPECT_EQ(r, rt::Variant(int16_t(7)));
    // The 9 is passed as a plain int although the property is read back as 16 bits, so the setter
    // has to convert it; -1 is its True.
    std::vector<rt::Variant> set{rt::Variant(int32_t(WidthPen_p)), rt::Variant(9)};
    ASSERT_TRUE(b.k.Dispatch().Invoke(0x6003026B, com::MemberKind::Method, set, r).Ok());
    EXPECT_EQ(r.toLong(), -1);
    EXPECT_EQ(b.Prop().WidthPen(), 9);
}
