// The XML document model: text forms of typed values, the declaration's
// encoding on save and load, attributes in order, first child by name,
// texts kept as they are, and documents refused.
#include "platform/runtime/Runtime.h"
#include "platform/xml/Xml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>

namespace {

std::string XmlFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// A document with the declaration of an encoding and one element of text.
std::unique_ptr<xml::Document> XmlDocOf(const std::string& encoding, const std::string& text)
{
    auto doc = std::make_unique<xml::Document>();
    doc->AppendProcessingInstruction("xml", encoding.empty() ? std::string(" version='1.0'")
                                                             : " version='1.0' encoding='" + encoding + "'");
    doc->AppendElement("a").Text(text);
    return doc;
}

} // namespace

TEST(XmlTypedValues, TextFormsReadBackAsTheSameValues)
{
    const struct {
        rt::Variant value;
        const char* text;
    } cases[] = {
        {rt::Variant(true), "True"},
        {rt::Variant(false), "False"},
        {rt::Variant(int16_t(-32768)), "-32768"},
        {rt::Variant(int32_t(16777215)), "16777215"},
        {rt::Variant(0.2f), "0.2"},
        {rt::Variant(3.1f), "3.1"},
        {rt::Variant(0.025f), "0.025"},
        {rt::Variant(-5.0f), "-5"},
        {rt::Variant(21.0f), "21"},
        {rt::Variant(QStringLiteral("  ")), "  "},
        {rt::Variant(), ""},
        {rt::Variant::Array(4, {rt::Variant(1.5f), rt::Variant(-0.1f)}), "1.5 -0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xml::TextOf(c.value), c.text) << c.text;
    // The shortest text of any Single gives the same 4-byte real back
    // through the full-stop parse, without an exponent.
    for (float f : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.789f, FLT_MAX, FLT_MIN, -2.5e-20f, 16777217.0f}) {
        const std::string text = xml::TextOf(rt::Variant(f));
        EXPECT_EQ(text.find_first_of("eE,"), std::string::npos) << text;
        EXPECT_EQ(rt::CSng(rt::Val(QString::fromStdString(text))), f) << text;
    }
    for (const rt::Variant& refused : {rt::Variant::Null(), rt::Variant(QDateTime::currentDateTime()),
                                       rt::Variant::Record("T", {"a"}, {rt::Variant(1)})}) {
        try {
            (void)xml::TextOf(refused);
            ADD_FAILURE() << "accepted VarType " << refused.VarType();
        } catch (const rt::Error& e) {
            EXPECT_EQ(e.Number(), 13);
        }
    }
}

TEST(XmlDocument, AttributesKeepTheirOrderAndTextsTheirBlanks)
{
    xml::Document doc;
    xml::Node root = doc.AppendElement("root");
    xml::Node e = root.AppendElement("e");
    e.SetAttribute("Z", "1");
    e.SetAttribute("A", "2");
    e.SetAttribute("Z", "3"); // keeps its place
    EXPECT_EQ(e.Attributes(), (std::vector<std::pair<std::string, std::string>>{{"Z", "3"}, {"A", "2"}}));
    EXPECT_FALSE(e.Attribute("B").has_value());
    root.AppendElement("e").Text("second");
    root.AppendElement("blank").Text("   ");
    xml::Node nested = root.AppendElement("n");
    nested.Text("a");
    nested.AppendElement("i").Text("b");

    xml::Document back;
    ASSERT_TRUE(back.LoadBytes(doc.Xml()));
    const xml::Node r = back.DocumentElement();
    ASSERT_TRUE(r);
    EXPECT_EQ(r.Name(), "root");
    EXPECT_EQ(r.FirstChild("e").Attribute("Z"), "3"); // the first of two
    EXPECT_EQ(r.FirstChild("blank").Text(), "   ");
    EXPECT_EQ(r.FirstChild("n").Text(), "ab");
    EXPECT_FALSE(r.FirstChild("missing"));
    EXPECT_EQ(r.Children().size(), 4u);
}

TEST(XmlDocument, TheDeclarationNamesTheEncodingOfTheFile)
{
    QTemporaryDir dir;
    const std::string greek = "Καλημέρα";
    struct Case {
        std::string encoding;
        std::string expectedBody; // the element's bytes in the file
    };
    const Case cases[] = {
        {"", "<a>" + greek + "</a>"},
        {"UTF-8", "<a>" + greek + "</a>"},
        {"ISO-8859-7", "<a>\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1</a>"},
        {"windows-1253", "<a>\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1</a>"},
    };
    for (const Case& c : cases) {
        const auto doc = XmlDocOf(c.encoding, greek);
        const QString path = dir.filePath(QString::fromStdString("f" + c.encoding + ".xml"));
        ASSERT_TRUE(doc->Save(path.toStdString())) << c.encoding;
        const std::string bytes = XmlFileBytes(path);
        const std::string declaration = c.encoding.empty() ? "<?xml version='1.0'?>"
                                                           : "<?xml version='1.0' encoding='" + c.encoding + "'?>";
        EXPECT_EQ(bytes, declaration + c.expectedBody) << c.encoding;
        xml::Document back;
        ASSERT_TRUE(back.Load(path.toStdString())) << c.encoding;
        EXPECT_EQ(back.DocumentElement().Text(), greek) << c.encoding;
        EXPECT_EQ(back.Encoding(), c.encoding);
        EXPECT_EQ(back.Children().front().Text(), declaration.substr(5, declaration.size() - 7));
    }
}

// An encoding of 16-bit units that writes no byte-order mark: the file
// starts with the declaration in those units and is read back by them.
TEST(XmlDocument, SixteenBitUnitsWithoutAByteOrderMarkReadBack)
{
    const std::string greek = "Καλημέρα";
    const std::pair<const char*, std::string> cases[] = {{"UTF-16LE", std::string("<\0?\0", 4)},
                                                         {"UTF-16BE", std::string("\0<\0?", 4)}};
    for (const auto& [encoding, start] : cases) {
        std::string bytes;
        ASSERT_TRUE(XmlDocOf(encoding, greek)->SaveBytes(bytes)) << encoding;
        EXPECT_EQ(bytes.substr(0, 4), start) << encoding;
        xml::Document back;
        ASSERT_TRUE(back.LoadBytes(bytes)) << encoding;
        EXPECT_EQ(back.DocumentElement().Text(), greek) << encoding;
        EXPECT_EQ(back.Encoding(), encoding);
    }
}

TEST(XmlDocument, ACharacterTheEncodingLacksIsAReference)
{
    std::string bytes;
    ASSERT_TRUE(XmlDocOf("ISO-8859-7", "α中β")->SaveBytes(bytes));
    EXPECT_EQ(bytes, "<?xml version='1.0' encoding='ISO-8859-7'?><a>\xE1&#20013;\xE2</a>");
    xml::Document back;
    ASSERT_TRUE(back.LoadBytes(bytes));
    EXPECT_EQ(back.DocumentElement().Text(), "α中β");
}

TEST(XmlDocument, AnEncodingItCannotWriteFailsTheSaveAndKeepsTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.xml");
    ASSERT_TRUE(XmlDocOf("UTF-8", "old")->Save(path.toStdString()));
    const std::string before = XmlFileBytes(path);
    std::string bytes = "untouched";
    const auto doc = XmlDocOf("NO-SUCH-ENCODING", "new");
    EXPECT_FALSE(doc->SaveBytes(bytes));
    EXPECT_EQ(bytes, "untouched");
    EXPECT_FALSE(doc->Save(path.toStdString()));
    EXPECT_EQ(XmlFileBytes(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// An encoding name that cannot stand in the declaration (a quote, the
// declaration's end, a blank) would make a file no reader takes: the save
// fails and the file is kept.
TEST(XmlDocument, AnEncodingNameTheDeclarationCannotHoldFailsTheSave)
{
    for (const char* encoding : {"UTF-8'?><b c='", "UTF-8' standalone='maybe", "UTF 8", "UTF-8\"", "8BIT"}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.xml");
        ASSERT_TRUE(XmlDocOf("UTF-8", "old")->Save(path.toStdString()));
        const std::string before = XmlFileBytes(path);
        std::string bytes = "untouched";
        const auto doc = XmlDocOf(encoding, "new");
        EXPECT_FALSE(doc->SaveBytes(bytes)) << encoding;
        EXPECT_EQ(bytes, "untouched") << encoding;
        EXPECT_FALSE(doc->Save(path.toStdString())) << encoding;
        EXPECT_EQ(XmlFileBytes(path), before) << encoding;
    }
    // What a declaration may hold is written.
    for (const char* data : {" version='1.0'", " version=\"1.0\" encoding=\"iso-8859-7\" standalone=\"yes\"",
                             " version='1.0' encoding='UTF-16'", "version = '1.1'  "}) {
        auto doc = std::make_unique<xml::Document>();
        doc->AppendProcessingInstruction("xml", data);
        doc->AppendElement("a").Text("ok");
        std::string bytes;
        EXPECT_TRUE(doc->SaveBytes(bytes)) << data;
        xml::Document back;
        EXPECT_TRUE(back.LoadBytes(bytes)) << data;
    }
}

TEST(XmlDocument, BrokenOrUnknownDocumentsAreRefused)
{
    const char* refused[] = {
        "",                                                   // no root
        "<a><b></a>",                                         // not well formed
        "<?xml version='1.0' encoding='NO-SUCH'?><a>x</a>",  // encoding unknown
        "<a>x</a><b/>",                                       // two roots
        // Bytes that are not UTF-8 where no other encoding is named: code
        // page letters, an overlong form, a surrogate, a cut sequence.
        "<a>\xCA\xE1\xEB\xE7</a>",
        "<a b=\"\xC1\"/>",
        "<a>\xC0\xAF</a>",
        "<a>\xED\xA0\x80</a>",
        "<a>\xCE</a>",
        "<a/>\xCE",
    };
    for (const char* text : refused) {
        xml::Document doc;
        doc.AppendElement("old");
        EXPECT_FALSE(doc.LoadBytes(text)) << text;
        EXPECT_FALSE(doc.DocumentElement()) << text;
    }
    xml::Document doc;
    EXPECT_FALSE(doc.Load("/nonexistent/file.xml"));
}

TEST(XmlTree, ParentsChildrenAndPathsBelowANode)
{
    xml::Document doc;
    ASSERT_TRUE(doc.LoadBytes("<r><!--c--><a n='1'>t<b/></a><a n='2'/><x><a n='3'/></x></r>"));
    const xml::Node root = doc.DocumentElement();
    // Every child in document order, the comment and the text included.
    const std::vector<xml::Node> kids = root.Children();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_TRUE(kids[0].IsComment());
    EXPECT_EQ(kids[1].Name(), "a");
    const std::vector<xml::Node> inner = kids[1].Children();
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_TRUE(inner[0].IsText());
    EXPECT_FALSE(inner[1].IsText());
    EXPECT_EQ(inner[1].Parent().Attribute("n"), "1");
    EXPECT_EQ(kids[1].Parent().Name(), "r");
    EXPECT_FALSE(root.Parent());

    // Paths below the node, not from the document: "a" is a child of r only.
    const struct {
        const char* path;
        std::vector<std::string> ns;
    } cases[] = {
        {"a", {"1", "2"}},
        {"x/a", {"3"}},
        {".//a", {"1", "2", "3"}},
        {"a[@n='2']", {"2"}},
        {"a[@n='9']", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const xml::Node& n : root.SelectNodes(c.path))
            got.push_back(n.Attribute("n").value_or("?"));
        EXPECT_EQ(got, c.ns) << c.path;
        const xml::Node first = root.SelectSingleNode(c.path);
        EXPECT_EQ(first ? first.Attribute("n").value_or("?") : std::string(), c.ns.empty() ? "" : c.ns[0]) << c.path;
    }
    EXPECT_THROW(root.SelectNodes("a[@n='"), rt::Error);
    EXPECT_THROW(root.SelectSingleNode("///"), rt::Error);
}

// An element's text joins the texts of every element below it in document
// order, however deep they nest.
TEST(XmlTree, TextOfAnElementJoinsTheTextsBelowItAtAnyDepth)
{
    xml::Document doc;
    ASSERT_TRUE(doc.LoadBytes("<r><t>a<b>b<c/>c<![CDATA[d]]></b><!--x-->e<f><g>g</g></f></t>h</r>"));
    EXPECT_EQ(doc.DocumentElement().FirstChild("t").Text(), "abcdeg");
    EXPECT_EQ(doc.DocumentElement().Text(), "abcdegh");

    const int depth = 200000;
    std::string deep = "<r><t>";
    for (int i = 0; i < depth; ++i)
        deep += "<s>";
    deep += "x";
    for (int i = 0; i < depth; ++i)
        deep += "</s>";
    deep += "y</t></r>";
    ASSERT_TRUE(doc.LoadBytes(deep));
    EXPECT_EQ(doc.DocumentElement().FirstChild("t").Text(), "xy");
}

TEST(XmlTree, AppendingAChildThatIsThereMovesItToTheEnd)
{
    xml::Document doc;
    xml::Node root = doc.AppendElement("r");
    xml::Node a = root.AppendElement("a");
    root.AppendElement("b");
    a.SetAttribute("k", "v");
    const xml::Node moved = root.AppendChild(a);
    EXPECT_EQ(moved.Attribute("k"), "v");
    EXPECT_EQ(doc.Xml(), "<r><b/><a k=\"v\"/></r>");
    // Appended again where it already is last: it stays.
    root.AppendChild(moved);
    EXPECT_EQ(doc.Xml(), "<r><b/><a k=\"v\"/></r>");
    // Not from another document, not into itself.
    xml::Document other;
    xml::Node stranger = other.AppendElement("s");
    EXPECT_THROW(root.AppendChild(stranger), rt::Error);
    EXPECT_THROW(root.AppendChild(root), rt::Error);
    EXPECT_EQ(doc.Xml(), "<r><b/><a k=\"v\"/></r>");
}
