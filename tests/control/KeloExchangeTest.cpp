// The import and export members around their readers and writers: undo,
// redraw, returned handles, the state switched off during a long import,
// and the XML document and movie written out.
#include "PublicControl.h"

#include "control/common/cDrawing2Swf.h"
#include "control/common/cHandle.h"
#include "control/common/cPLT.h"
#include "control/common/cRTFImport.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"
#include "control/view/AnalyzeWalker.h"
#include "platform/com/Dispatch.h"
#include "platform/xml/Xml.h"

#include <QFile>

#include <stdexcept>

namespace {

// The highest handle given out so far. Read before an import, it is the base from which the new
// items' handles are worked out.
int32_t ExchangeLast(PublicControl& c) { return c.k.Instance()->Handles().Handle(); }

// Gives the number of undo entries. The answer comes back in op, which goes in as the request, so
// a fresh variable is used for each call.
int32_t ExchangeUndoDepth(PublicControl& c)
{
    int16_t op = 4;
    std::string entry;
    c.k.Instance()->Store1().UndoBuffer(op, entry);
    return op;
}

std::string ExchangeFile(PublicControl& c, const char* name, const QByteArray& bytes = "x")
{
    const QString path = c.work.path() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path.toStdString();
}

// Adds points through the engine's writers, extending the explode range.
void ExchangeAddPoints(PublicControl& c, int n)
{
    for (int i = 0; i < n; ++i) {
        float x = float(i), y = 1, z = 0;
        c.k.Nav()->Add_Point(x, y, z, 1, 1, 0, 0, cKeloNav::Props());
        c.k.Instance()->Store().MainExplodeStr();
    }
}

// The state a reader sees while it runs.
struct ExchangeSeen {
    // Each start value differs from what a running reader should see, so a reader that was not
    // called can't pass for one that was.
    int16_t autoRedraw = 99;
    bool writeTohDC = true, undoPause = false, hold = false;
    int16_t layer = -9;
    bool called = false;
};

// A plot reader that parses nothing. It notes the control's state, then throws or adds a set
// number of points. With none to add it still returns true, which makes it the empty reader. It
// owns neither pointer.
struct RecordingPlt : cPLT {
    PublicControl* c;
    ExchangeSeen* seen;
    int add;
    bool fail;
    RecordingPlt(PublicControl* control, ExchangeSeen* s, int n, bool f) : c(control), seen(s), add(n), fail(f) {}
    bool ImportPLTFile(const std::string&, int32_t, int16_t iLayer, const std::vector<std::string>&, float, float,
                       float, float, float, int16_t, float&, float&, float&, float&) override
    {
        // The state is noted before the throw, so a failing read can be examined as well.
        seen->called = true;
        seen->layer = iLayer;
        seen->autoRedraw = c->Prop().AutoRedraw();
        seen->writeTohDC = c->Dim().WriteTohDC;
        seen->undoPause = c->Dim().UndoPause;
        seen->hold = c->k.Shell().HoldNewUserItemsOn;
        if (fail)
            throw std::runtime_error("unreadable plot file");
        ExchangeAddPoints(*c, add);
        return true;
    }
};

// Puts the four factories back to none when a test ends, also when an ASSERT leaves it early. The
// factories outlive a test while the lambdas in them refer to its locals, so a test that installs
// one declares this guard first. It can't be copied, so the reset happens once.
struct ExchangeReaders {
    ExchangeReaders() = default;
    ~ExchangeReaders()
    {
        cPLT::Make() = nullptr;
        cRTFImport::Make() = nullptr;
        AnalyzeWalker::Make() = nullptr;
        cDrawing2Swf::Make() = nullptr;
    }
    ExchangeReaders(const ExchangeReaders&) = delete;
    ExchangeReaders& operator=(const ExchangeReaders&) = delete;
};

// Copies the handles out with the filler in slot 0, which the expected lists therefore include.
std::vector<int32_t> ExchangeHandles(const rt::Variant& v)
{
    std::vector<int32_t> out;
    for (const rt::Variant& item : v.arrayItems())
        out.push_back(item.toLong());
    return out;
}

} // namespace

TEST(KeloExchange, APlotFileImportIsOneUndoEntryWithItsHandlesAndTheCurrentLayerWrittenBack)
{
    ExchangeReaders readers;
    PublicControl c;
    c.Open();
    // The current layer, which the import has to use when it is given -1.
    c.Prop().LayerPen(4);
    ExchangeSeen seen;
    cPLT::Make() = [&] { return std::make_unique<RecordingPlt>(&c, &seen, 2, false); };
    const std::string file = ExchangeFile(c, "a.plt");
    // Both are read before the import: h0 gives the expected handles and depth the expected number
    // of undo entries.
    const int32_t h0 = ExchangeLast(c);
    const int32_t depth = ExchangeUndoDepth(c);
    // All nine arguments are passed, as the last two are answers: index 7 takes the layer really
    // used and index 8 the new handles.
    std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(file)), rt::Variant(1.0f), rt::Variant(2.0f),
                                  rt::Variant(0.0f), rt::Variant(1.0f), rt::Variant(0.0f), rt::Variant(),
                                  rt::Variant(int16_t(-1)), rt::Variant()};
    rt::Variant r;
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("Add_PLT", com::MemberKind::Method, args, r).Ok());
    EXPECT_TRUE(r.toBool());
    // -1 went in and the current layer 4 came back, the same one the reader was given.
    EXPECT_EQ(args[7].toInt(), 4);
    EXPECT_EQ(seen.layer, 4);
    EXPECT_EQ(ExchangeHandles(args[8]), (std::vector<int32_t>{0, h0 + 1, h0 + 2}));
    // The reader added two points, yet a single undo step takes the import back.
    EXPECT_EQ(ExchangeUndoDepth(c), depth + 1);
    // During the read: no redraw, no primitives, the undo paused, new items held.
    EXPECT_EQ(seen.autoRedraw, 0);
    EXPECT_FALSE(seen.writeTohDC);
    EXPECT_TRUE(seen.undoPause);
    EXPECT_TRUE(seen.hold);
    // Afterwards all of it is back.
    EXPECT_EQ(c.Prop().AutoRedraw(), -1);
    EXPECT_TRUE(c.Dim().WriteTohDC);
    EXPECT_FALSE(c.Dim().UndoPause);
    EXPECT_FALSE(c.k.Shell().HoldNewUserItemsOn);
}

TEST(KeloExchange, AFailingOrEmptyPlotReaderAnswersFalseWithTheStateAsBefore)
{
    // The first round has a reader that throws, the second one that succeeds but adds nothing. The
    // member must answer False to both and leave no trace.
    for (const bool fail : {true, false}) {
        ExchangeReaders readers;
        PublicControl c;
        c.Open();
        // Starting from true tells apart putting the old value back and simply switching the pause
        // off.
        c.Dim().UndoPause = true; // as the caller had it
        ExchangeSeen seen;
        cPLT::Make() = [&] { return std::make_unique<RecordingPlt>(&c, &seen, 0, fail); };
        std::string file = ExchangeFile(c, "b.plt");
        const int32_t depth = ExchangeUndoDepth(c);
        float x = 0, y = 0, z = 0, scale = 1, angle = 0;
        int16_t layer = 2;
        rt::Variant handles;
        // The reader's error goes to the host's error handler.
        int reported = 0;
        // The handler is changed for this one call and put back before the checks. As the error
        // goes there, Add_PLT returns False and the exception doesn't reach its caller.
        forms::ErrorHandler previous = forms::SetErrorHandler([&](const std::exception&) { ++reported; });
        EXPECT_FALSE(c.k.Add_PLT(file, x, y, z, scale, angle, rt::Variant(), layer, handles)) << fail;
        forms::SetErrorHandler(previous);
        EXPECT_EQ(reported, fail ? 1 : 0);
        EXPECT_TRUE(seen.called);
        // A layer given outright stays as it was; -1 is the value that gets replaced.
        EXPECT_EQ(layer, 2);
        EXPECT_EQ(c.Prop().AutoRedraw(), -1) << fail;
        EXPECT_TRUE(c.Dim().WriteTohDC) << fail;
        EXPECT_TRUE(c.Dim().UndoPause) << fail;
        EXPECT_FALSE(c.k.Shell().HoldNewUserItemsOn) << fail;
        // An import without items must not leave an empty undo entry behind.
        EXPECT_EQ(ExchangeUndoDepth(c), depth) << fail;
        EXPECT_TRUE(handles.isEmpty()) << fail;
    }
}

TEST(KeloExchange, AMissingFileRefusesEveryImportSilently)
{
    ExchangeReaders readers;
    PublicControl c;
    c.Open();
    ExchangeSeen seen;
    bool rtf = false;
    // Both readers would note a call, which proves that the missing file is found out before a
    // reader is asked.
    cPLT::Make() = [&] { return std::make_unique<RecordingPlt>(&c, &seen, 1, false); };
    struct Rtf : cRTFImport {
        bool* called;
        explicit Rtf(bool* b) : called(b) {}
        bool ImportRTF(const std::string&, float, float, float, int16_t, const rt::Variant&) override
        {
            return *called = true;
        }
    };
    cRTFImport::Make() = [&] { return std::make_unique<Rtf>(&rtf); };
    const std::string missing = c.work.path().toStdString() + "/missing";
    for (const char* member : {"Add_PLT", "Add_RTF", "Add_XML"}) {
        // Only the first four arguments are passed. The member copes with the rest left out, and
        // the call itself succeeds: the refusal is in the result, not in the error code.
        std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(missing)), rt::Variant(0.0f),
                                      rt::Variant(0.0f), rt::Variant(0.0f)};
        rt::Variant r;
        ASSERT_TRUE(c.k.Dispatch().InvokeByName(member, com::MemberKind::Method, args, r).Ok()) << member;
        EXPECT_FALSE(r.toBool()) << member;
    }
    EXPECT_FALSE(seen.called);
    EXPECT_FALSE(rtf);
    // No item was made, not even one taken away again, and no redraw was asked for.
    EXPECT_EQ(c.k.Instance()->Handles().Handle(), 0);
    EXPECT_EQ(c.rec.Redraws(), 0);
}

TEST(KeloExchange, AnRtfImportReturnsTheHandlesItsReaderMade)
{
    ExchangeReaders readers;
    PublicControl c;
    c.Open();
    struct Rtf : cRTFImport {
        bool ImportRTF(const std::string&, float x, float y, float z, int16_t, const rt::Variant&) override
        {
            // Through the control's member table, by name.
            for (int i = 0; i < 3; ++i) {
                // Each point sits one unit further along x, starting from the position the import
                // was given.
                std::vector<rt::Variant> args{rt::Variant(x + float(i)), rt::Variant(y), rt::Variant(z)};
                rt::Variant handle;
                // The reader calls back into the control while the import is still under way, so
                // the member table has to stay usable during it.
                if (!oKelo->InvokeByName("Add_Point", com::MemberKind::Method, args, handle).Ok())
                    return false;
            }
            // Answers False if mIndex is still 0, so the import succeeds only with a reader that
            // has this set.
            return mIndex != 0;
        }
    };
    cRTFImport::Make() = [] { return std::make_unique<Rtf>(); };
    std::string file = ExchangeFile(c, "a.rtf");
    const int32_t h0 = ExchangeLast(c);
    float x = 1, y = 2, z = 0;
    int16_t layer = -1;
    rt::Variant handles;
    EXPECT_TRUE(c.k.Add_RTF(file, x, y, z, rt::Variant(), layer, handles));
    // The reader returns no handles itself. The import member finds the three new items and lists
    // them behind slot 0.
    EXPECT_EQ(ExchangeHandles(handles), (std::vector<int32_t>{0, h0 + 1, h0 + 2, h0 + 3}));

    // A reader that makes nothing: False.
    cRTFImport::Make() = nullptr;
    rt::Variant none;
    EXPECT_FALSE(c.k.Add_RTF(file, x, y, z, rt::Variant(), layer, none));
}

TEST(KeloExchange, AnXmlImportOfNothingLeavesUndoAndRedrawAlone)
{
    ExchangeReaders readers;
    PublicControl c;
    c.Open();
    // The smallest document for these tests. The tables and the main drawing stay the same, and
    // only the items inside the drawing change.
    const auto document = [](const std::string& items) {
        return QByteArray::fromStdString(
            "<?xml version='1.0'?><KELO><General Version=\"1.0\"/><LineStyles LineStyleScale=\"2\"/><Drawings "
            "xMin=\"0\" yMin=\"0\" zMin=\"0\"><Drawing Name=\"MainDrawing\">" +
            items + "</Drawing></Drawings></KELO>");
    };
    // Only tables: the reader has read something, the member made nothing.
    std::string file = ExchangeFile(c, "a.xml", document(""));
    const int32_t depth = ExchangeUndoDepth(c);
    float x = 0, y = 0, z = 0;
    rt::Variant handles;
    EXPECT_FALSE(c.k.Add_XML(file, x, y, z, handles));
    // The line style scale was taken over although the member answered False: the result tells
    // whether items were made, not whether anything was read.
    EXPECT_EQ(c.Prop().LineStyleScale(), 2.0f);
    EXPECT_EQ(ExchangeUndoDepth(c), depth);
    EXPECT_EQ(c.rec.Redraws(), 0);
    EXPECT_FALSE(c.Dim().UndoPause);
    EXPECT_FALSE(c.k.Shell().HoldNewUserItemsOn);

    const std::string point = "<Point Layer=\"0\" Color=\"1\" Width=\"1\" Style=\"0\" x=\"1\" y=\"2\" z=\"0\"/>";
    file = ExchangeFile(c, "b.xml", document(point + point));
    // Read again after the first import, so the two points should get the next two handles.
    const int32_t h0 = ExchangeLast(c);
    EXPECT_TRUE(c.k.Add_XML(file, x, y, z, handles));
    EXPECT_EQ(ExchangeHandles(handles), (std::vector<int32_t>{0, h0 + 1, h0 + 2}));
    // Two points, but one undo entry and one redraw for both.
    EXPECT_EQ(ExchangeUndoDepth(c), depth + 1);
    EXPECT_EQ(c.rec.Redraws(), 1);
}

TEST(KeloExchange, TheXmlDocumentIsMadeAnewOnEachReadAndWrittenByPrintToXml)
{
    ExchangeReaders readers;
    int made = 0;
    // Numbers each document it makes, so a document or a file written from it tells which export
    // it came from.
    struct Walker : AnalyzeWalker {
        int* made;
        explicit Walker(int* n) : made(n) {}
        std::shared_ptr<xml::Document> XMLExport() override
        {
            auto doc = std::make_shared<xml::Document>();
            doc->LoadBytes("<drawing n=\"" + std::to_string(++*made) + "\"/>");
            return doc;
        }
    };
    AnalyzeWalker::Make() = [&] { return std::make_unique<Walker>(&made); };
    PublicControl c;
    c.Open();
    // Both documents are kept alive. If the first were freed, the second could get its address and
    // the comparison would mean nothing.
    const std::shared_ptr<xml::Document> first = c.k.XMLDoc();
    const std::shared_ptr<xml::Document> second = c.k.XMLDoc();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(made, 2);

    std::string path = c.work.path().toStdString() + "/out.xml";
    std::string empty;
    // An empty path is refused before the export begins, so no third document is made.
    EXPECT_FALSE(c.k.PrintToXML(empty));
    EXPECT_EQ(made, 2); // the control untouched
    EXPECT_TRUE(c.k.PrintToXML(path));
    QFile out(QString::fromStdString(path));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Number 3: the file comes from a document made for this call, not from one handed out
    // earlier.
    EXPECT_TRUE(out.readAll().contains("n=\"3\""));
    out.close();

    // A disabled control answers False and keeps the file there.
    ExchangeFile(c, "out.xml", "old");
    c.k.Shell().Enabled(false);
    EXPECT_FALSE(c.k.PrintToXML(path));
    // Reading the property of a disabled control gives a null pointer, which callers have to
    // expect.
    EXPECT_EQ(c.k.XMLDoc(), nullptr);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), QByteArray("old"));
}

TEST(KeloExchange, PrintToSwfHandsFrameRateTwentyForZero)
{
    ExchangeReaders readers;
    int32_t rate = -1;
    // Notes the frame rate as it arrives and writes no movie.
    struct Swf : cDrawing2Swf {
        int32_t* rate;
        explicit Swf(int32_t* r) : rate(r) {}
        bool OpenSWF(std::string&, int32_t, int32_t, float, float, float, float, int32_t&, int32_t& lFrameRate,
                     int16_t&) override
        {
            *rate = lFrameRate;
            return true;
        }
    };
    cDrawing2Swf::Make() = [&] { return std::make_unique<Swf>(&rate); };
    PublicControl c;
    c.Open();
    ExchangeAddPoints(c, 2);
    // A movie of 200 by 100 with frame rate 0, which the member has to replace before it reaches
    // the writer.
    std::vector<rt::Variant> args{rt::Variant(QString::fromStdString(c.work.path().toStdString() + "/a.swf")),
                                  rt::Variant(int32_t(200)), rt::Variant(int32_t(100)), rt::Variant(int32_t(0))};
    rt::Variant r;
    ASSERT_TRUE(c.k.Dispatch().InvokeByName("PrintToSWF", com::MemberKind::Method, args, r).Ok());
    EXPECT_EQ(rate, 20);
    // The replacement also goes back into the caller's argument.
    EXPECT_EQ(args[3].toLong(), 20);
}

// A text the host handed over is UTF-8 in its record: the document carries
// its letters once, not its bytes read again as the code page's.
TEST(KeloExchange, AHostsGreekTextReachesTheXmlDocumentAsItsLetters)
{
    PublicControl c;
    c.Open();
    // 1032 is the Greek locale. With it, bytes wrongly read through the code page would turn into
    // other characters instead of passing unnoticed.
    c.k.Instance()->Parts().Settings->currentLcid = 1032;
    // Seven letters of two bytes each. Read as code page text, they would become fourteen
    // characters.
    std::string text = "\xCE\xA0\xCE\xAF\xCE\xBD\xCE\xB1\xCE\xBA\xCE\xB1\xCF\x82"; // "Πίνακας"
    float x = 1, y = 1, z = 0, s = 1, a = 0;
    int16_t f = 1;
    cKelo::Pen pen;
    ASSERT_NE(c.k.Add_Text(text, x, y, z, rt::Variant(), s, f, a, false, false, false, false, -1, pen), 0);
    std::string path = c.work.path().toStdString() + "/g.xml";
    ASSERT_TRUE(c.k.PrintToXML(path));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is compared byte for byte, quotes included, so letters encoded a second time would
    // not match.
    EXPECT_TRUE(file.readAll().contains(QByteArray("Text=\"") + QByteArray::fromStdString(text) + "\""));
}
