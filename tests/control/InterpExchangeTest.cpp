// The interchange commands over a started control with its interpreter:
// the DXF and DWG outputs (read back by python3-ezdxf), the imports at a
// point, the picture import, with outside tools that record what they are
// asked and answer as the test says.
#include "AttachedLb1Calls.h"
#include "InterpControl.h"
#include "ScriptedInputBox.h"

#include "control/cad/cModLb1.h"
#include "control/common/LibGen.h"
#include "control/common/cHandle.h"
#include "control/common/LibMath.h"
#include "control/common/cDirect.h"
#include "control/interp/InterpLb1Calls.h"
#include "control/shell/KeloShell.h"
#include "control/store/cModSxd1.h"
#include "platform/forms/Dispatch.h"
#include "tests/support/FileSizeLimit.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>

namespace fs = std::filesystem;

namespace {

std::string ExchangeBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The outside tools of the control with the import and the conversion
// recorded; the import runs the real importer unless the test answers it.
struct ExchangeTools : AttachedLb1Calls {
    using AttachedLb1Calls::AttachedLb1Calls;

    struct Import {
        std::string file, layers;
        float x = 0, y = 0, z = 0;
        std::vector<std::string> props;
        bool noText = false, noBlock = false, noDimension = false;
        bool undoPaused = false, hourglass = false, hostDataLeft = false;
    };
    std::vector<Import> imports;
    // When set, answers the import in place of the importer.
    std::function<bool()> importer;
    bool ImportACADFile(const std::string& sACADFile, float pInsX, float pInsY, float pInsZ,
                        const std::string& sLayerNames, const rt::OneBased<std::string>& sDxfProperties, bool fNoText,
                        bool fNoBlock, bool fNoDimension, int32_t myIndex) override
    {
        Import i{sACADFile, sLayerNames, pInsX, pInsY, pInsZ, {}, fNoText, fNoBlock, fNoDimension};
        for (int32_t k = 1; k <= sDxfProperties.UBound(); ++k)
            i.props.push_back(sDxfProperties[k]);
        i.undoPaused = NeedPart(parts.KeloDim).UndoPause;
        i.hourglass = QGuiApplication::overrideCursor() &&
                      QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
        i.hostDataLeft = NeedPart(parts.Direct).Has_DxfInData();
        imports.push_back(i);
        if (importer)
            return importer();
        return InterpLb1Calls::ImportACADFile(sACADFile, pInsX, pInsY, pInsZ, sLayerNames, sDxfProperties, fNoText,
                                              fNoBlock, fNoDimension, myIndex);
    }

    struct Conversion {
        std::string dxf, dwg, dxfBytes;
        bool hourglass = false;
    };
    std::vector<Conversion> conversions;
    bool converts = true; // writes the DWG file and answers True
    bool ConvertDXFtoDWG(const std::string& sDxfFile, const std::string& sDWGFile, int32_t) override
    {
        conversions.push_back({sDxfFile, sDWGFile, ExchangeBytes(sDxfFile),
                               QGuiApplication::overrideCursor() != nullptr});
        if (!converts)
            return false;
        std::ofstream(sDWGFile, std::ios::binary) << "AC1009";
        return true;
    }

    struct Check {
        std::string file;
        int16_t boxansIn = 0, energty = 0, noCheck = 0;
    };
    std::vector<Check> checks;
    int16_t checkAnswer = 1;
    void CheckOverPltFiles(std::string& file, int16_t& boxans, int16_t energty, int16_t noCheck) override
    {
        checks.push_back({file, boxans, energty, noCheck});
        boxans = checkAnswer;
    }

    // The text or picture conversions asked for: the text and its kind.
    std::vector<std::pair<std::string, int16_t>> texts;
    void ConvertText(const std::string& text, std::string& resultFile, int16_t, int16_t icon) override
    {
        texts.emplace_back(text, icon);
        resultFile.clear();
    }
};

// A started control with two lines, its recording interpreter running the
// real interchange handlers, and the outside tools recorded.
struct ExchangeControl : InterpControl {
    ExchangeTools tools{In().Parts()};
    bool recording;
    // The interpreter attaches its own box when it is made: the scripted
    // one goes in after it.
    ScriptedInputBox& box;
    int beeps = 0;
    int32_t first = 0, second = 0;
    // recording: the recording interpreter (its redraw walks nothing) in
    // place of the control's own.
    explicit ExchangeControl(bool withRecording = true)
        : recording(Arm(withRecording)), box(AttachScriptedBox(NeedPart(In().Parts().ModSxd1)))
    {
        LibGen::SetBeepHandler([this] { ++beeps; });
        first = Line(10, 20, 30, 20);
        second = Line(10, 20, 10, 50);
        int16_t clear = 3;
        std::string none;
        NeedPart(In().Parts().ModSxd1).UndoBuffer(clear, none);
    }
    ~ExchangeControl() { LibGen::SetBeepHandler(nullptr); }
    bool Arm(bool withRecording)
    {
        if (withRecording) {
            Steps().runExchange = true;
            Steps().runSelection = true;
        }
        return withRecording;
    }
    int32_t Line(float x1, float y1, float x2, float y2)
    {
        float z1 = 0, z2 = 0;
        cKelo::Pen pen;
        return k.Add_Line(x1, y1, z1, x2, y2, z2, rt::Variant(), pen);
    }
    void Select(std::initializer_list<int32_t> handles)
    {
        cKelo::LongArr h{0};
        for (int32_t x : handles)
            h.push_back(x);
        ASSERT_TRUE(k.SelectItems(h));
    }
    std::string File(const char* name) const { return data.filePath(QString::fromLatin1(name)).toStdString(); }
    // One step of the action, queued.
    void Run(int16_t action)
    {
        State().energbuf = Queue({action});
        Step();
    }
    // The point the waiting job takes, as the point step gets it.
    void Point(float x, float y)
    {
        State().NewX = x;
        State().NewY = y;
        State().newz = 0;
        Steps().PointStep();
    }
    // The files of the work folder whose name starts with prefix.
    int WorkFiles(const char* prefix)
    {
        const QDir dir(QString::fromStdString(Dim().sWorkDir()));
        return static_cast<int>(dir.entryList({QString::fromLatin1(prefix) + "*"}, QDir::Files).size());
    }
    // Every undo entry, newest first; the ring emptied.
    std::vector<std::string> UndoEntries()
    {
        std::vector<std::string> out;
        for (;;) {
            int16_t op = 2;
            std::string entry;
            NeedPart(In().Parts().ModSxd1).UndoBuffer(op, entry);
            if (entry.empty())
                return out;
            out.push_back(entry);
        }
    }
};

// The entities python3-ezdxf reads from a file: type and points.
QJsonObject ExchangeReadDxf(const std::string& file)
{
    const QString python = QStringLiteral("/usr/bin/python3"); // Debian's own
    EXPECT_TRUE(QFile::exists(python)) << "python3 (scripts/install-deps.sh)";
    QProcess py;
    py.start(python, {QStringLiteral(DXF_CHECK_PY), QString::fromStdString(file)});
    EXPECT_TRUE(py.waitForFinished(120000));
    const QByteArray out = py.readAllStandardOutput();
    EXPECT_EQ(py.exitCode(), 0) << out.toStdString() << py.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object()[QString::fromStdString(file)].toObject();
}

// The lines of a file as x1 y1 x2 y2, in the file's order.
std::vector<std::array<double, 4>> ExchangeLines(const QJsonObject& file)
{
    std::vector<std::array<double, 4>> out;
    for (const QJsonValue& v : file["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        if (e["type"].toString() != "LINE")
            continue;
        const QJsonArray p = e["points"].toArray();
        out.push_back({p[0].toArray()[0].toDouble(), p[0].toArray()[1].toDouble(), p[1].toArray()[0].toDouble(),
                       p[1].toArray()[1].toDouble()});
    }
    return out;
}

} // namespace

TEST(InterpExchange, DxfOfTheSelectionOrOfTheWholeDrawingReadBack)
{
    ExchangeControl c(false); // the control's own interpreter: its walks mark the selection
    const std::string sel = c.File("sel.dxf"), all = c.File("all.dxf");
    // Unselected: the whole drawing is selected first (85), then written.
    ASSERT_TRUE(c.k.PrintToDXF(all, false));
    c.Select({c.first});
    ASSERT_TRUE(c.k.PrintToDXF(sel, true));
    EXPECT_EQ(ExchangeLines(ExchangeReadDxf(sel)), (std::vector<std::array<double, 4>>{{10, 20, 30, 20}}));
    const QJsonObject whole = ExchangeReadDxf(all);
    EXPECT_EQ(whole["recover_errors"].toInt(), 0);
    EXPECT_EQ(whole["audit_errors"].toInt(), 0);
    EXPECT_EQ(ExchangeLines(whole).size(), 2u) << QJsonDocument(whole).toJson().toStdString();
    // The job is over: nothing waits, the output's names are gone.
    EXPECT_EQ(c.Store().DxfOutOn, 0);
    EXPECT_EQ(c.State().DwgOutOn, 0);
    EXPECT_EQ(c.State().blockname, "");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(c.tools.conversions.empty());
}

// The DXF and SVG files hold the whole drawing, not what the window
// shows: circles and ellipses beyond the shown window are written too.
TEST(InterpExchange, CirclesAndEllipsesBeyondTheShownWindowAreWritten)
{
    ExchangeControl c(false);
    const rt::Variant none;
    cKelo::Pen pen;
    struct Round {
        float x, y, a, b;
    };
    const Round rounds[] = {{20, 30, 4, 4}, {500, 400, 3, 3}, {-300, 200, 10, 5}, {25, 35, 6, 2}};
    for (Round r : rounds) {
        float z = 0;
        if (r.a == r.b)
            ASSERT_GT(c.k.Add_Circle(r.x, r.y, z, r.a, none, pen), 0);
        else
            ASSERT_GT(c.k.Add_Ellipse(r.x, r.y, z, r.a, r.b, none, pen), 0);
    }
    float x0 = 0, y0 = 0, x1 = 60, y1 = 60;
    ASSERT_TRUE(c.k.Shell().SetBoundsZoom(x0, y0, x1, y1));
    const std::string file = c.File("rounds.dxf");
    ASSERT_TRUE(c.k.PrintToDXF(file, false));
    const QJsonObject read = ExchangeReadDxf(file);
    std::vector<std::array<double, 3>> circles;
    double xMinEllipse = 1000, xMaxEllipse = -1000;
    for (const QJsonValue& v : read["entities"].toArray()) {
        const QJsonObject e = v.toObject();
        const QJsonArray p = e["points"].toArray();
        if (e["type"].toString() == "CIRCLE")
            circles.push_back({p[0].toArray()[0].toDouble(), p[0].toArray()[1].toDouble(), e["radius"].toDouble()});
        for (const QJsonValue& q : p)
            if (q.toArray()[0].toDouble() < -100) {
                xMinEllipse = std::min(xMinEllipse, q.toArray()[0].toDouble());
                xMaxEllipse = std::max(xMaxEllipse, q.toArray()[0].toDouble());
            }
    }
    EXPECT_EQ(circles, (std::vector<std::array<double, 3>>{{20, 30, 4}, {500, 400, 3}}));
    EXPECT_NEAR(xMinEllipse, -310, 0.01);
    EXPECT_NEAR(xMaxEllipse, -290, 0.01);

    // SVG: the circles as circles, the ellipses as polylines of their sides.
    const std::string svg = c.File("rounds.svg");
    ASSERT_TRUE(c.k.PrintToSVG(svg, 20, 20));
    const std::string text = ExchangeBytes(svg);
    const auto count = [&text](const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<circle"), 2) << text;
    EXPECT_EQ(count("<polyline"), 2) << text;
}

// Every element an item writes carries the item's key as its id: circles,
// ellipses and texts as lines do. An item without key writes none, even
// right after a long polyline whose points lie in a store of their own.
TEST(InterpExchange, EveryItemWritesItsKeyAsItsSvgId)
{
    ExchangeControl c(false);
    cKelo::Pen pen;
    const rt::Variant none;
    float z = 0;
    const auto keyed = [&](int32_t handle, const char* key) {
        ASSERT_GT(handle, 0) << key;
        ASSERT_TRUE(c.k.SetHandleKey(handle, key)) << key;
    };
    float x1 = 1, y1 = 1, x2 = 9, y2 = 1;
    keyed(c.k.Add_Line(x1, y1, z, x2, y2, z, none, pen), "L");
    float x = 5, y = 5, r = 2, a = 3, b = 1;
    keyed(c.k.Add_Circle(x, y, z, r, none, pen), "C");
    keyed(c.k.Add_Ellipse(x, y, z, a, b, none, pen), "E");
    std::string label = "Hi";
    float tx = 2, ty = 2, scale = 1, angle = 0;
    int16_t font = 1;
    keyed(c.k.Add_Text(label, tx, ty, z, none, scale, font, angle, false, false, false, false, 161, pen), "T");
    // A polyline too long for one record, then a circle without key.
    cKelo::Floats px, py, pz;
    for (int i = 0; i <= 1300; ++i) {
        px.Add(float(i % 2) + 1);
        py.Add(float(i) / 200 + 1);
        pz.Add(0);
    }
    keyed(c.k.Add_PolyLine(px, py, pz, none, pen), "P");
    float r2 = 4;
    ASSERT_GT(c.k.Add_Circle(x, y, z, r2, none, pen), 0);
    const std::string svg = c.File("ids.svg");
    ASSERT_TRUE(c.k.PrintToSVG(svg, 20, 20));
    const std::string text = ExchangeBytes(svg);
    for (const char* element : {"<line id=\"L\"", "<circle id=\"C\"", "<polyline id=\"E\"", "id=\"T\"",
                                "<polyline id=\"P\"", "<circle cx=\"5\" cy=\"46\" r=\"4\""})
        EXPECT_NE(text.find(element), std::string::npos) << element << "\n" << text.substr(0, 4000);
}

TEST(InterpExchange, DwgGoesThroughATemporaryDxfOfTheWorkFolder)
{
    for (const bool converts : {true, false}) {
        ExchangeControl c;
        c.tools.converts = converts;
        const std::string dwg = c.File("plan.dwg");
        std::ofstream(dwg, std::ios::binary) << "old";
        c.Select({c.first, c.second});
        EXPECT_EQ(c.k.PrintToDWG(dwg, true), converts) << converts;
        ASSERT_EQ(c.tools.conversions.size(), 1u) << converts;
        const ExchangeTools::Conversion& conv = c.tools.conversions.front();
        // A DXF of the work folder, named "~qn...", written whole before
        // the conversion got it.
        EXPECT_EQ(fs::path(conv.dxf).parent_path(), fs::path(c.Dim().sWorkDir()).lexically_normal().parent_path())
            << conv.dxf;
        EXPECT_EQ(fs::path(conv.dxf).filename().string().rfind("~qn", 0), 0u) << conv.dxf;
        EXPECT_NE(conv.dxfBytes.find("ENTITIES"), std::string::npos);
        EXPECT_EQ(conv.dxfBytes.substr(conv.dxfBytes.size() - 5), "EOF\r\n");
        EXPECT_TRUE(conv.hourglass);
        // The DWG is renamed in only when written; the temporary file goes
        // either way.
        EXPECT_EQ(ExchangeBytes(dwg), converts ? "AC1009" : "old") << converts;
        EXPECT_FALSE(fs::exists(conv.dxf)) << converts;
        EXPECT_EQ(c.WorkFiles("~qn"), 0) << converts;
        EXPECT_EQ(c.State().DwgOutOn, 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST(InterpExchange, DxfOutAsksTheFileThenTakesTheBasePoint)
{
    ExchangeControl c;
    const std::string out = c.File("out.dxf");
    // Nothing selected: not this command's.
    c.Run(1);
    ASSERT_EQ(c.Store().SelectStr, "");
    c.Messages().shown.clear();
    c.Run(102);
    EXPECT_EQ(c.Messages().shown, std::vector<int16_t>{20});
    EXPECT_TRUE(c.box.calls.empty());

    c.Select({c.second});
    struct Case {
        bool answered;
        int16_t check;
        bool waits;
    } cases[] = {{false, 1, false}, {true, 0, false}, {true, 1, true}};
    for (const Case& k : cases) {
        c.tools.checks.clear();
        c.tools.checkAnswer = k.check;
        if (k.answered)
            c.box.Ok({out});
        else
            c.box.Esc();
        c.Run(102);
        EXPECT_EQ(c.tools.checks.size(), k.answered ? 1u : 0u);
        if (k.answered) {
            EXPECT_EQ(c.tools.checks.front().file, out);
            EXPECT_EQ(c.tools.checks.front().boxansIn, -1);
            EXPECT_EQ(c.tools.checks.front().energty, 102);
            EXPECT_EQ(c.tools.checks.front().noCheck, 0);
        }
        EXPECT_EQ(c.Store().DxfOutOn, k.waits ? 1 : 0) << k.answered << k.check;
        EXPECT_EQ(c.Store().lineon, k.waits ? 2 : 0) << k.answered << k.check;
        EXPECT_EQ(c.State().pointOn, k.waits ? 1 : 0) << k.answered << k.check;
        EXPECT_FALSE(fs::exists(out));
    }
    c.Point(100, 200);
    EXPECT_EQ(c.Store().DxfOutOn, 0);
    EXPECT_EQ(c.Store().lineon, 0);
    EXPECT_EQ(c.State().blockname, "");
    const std::string bytes = ExchangeBytes(out);
    EXPECT_NE(bytes.find("$INSBASE\r\n  10\r\n100\r\n  20\r\n200\r\n"), std::string::npos) << bytes.substr(0, 400);
    EXPECT_EQ(ExchangeLines(ExchangeReadDxf(out)), (std::vector<std::array<double, 4>>{{10, 20, 10, 50}}));
}

TEST(InterpExchange, DxfInWithTheHostsDataImportsAtItsPointAtOnce)
{
    ExchangeControl c;
    const std::string part = c.File("part.dxf");
    c.Select({c.first});
    ASSERT_TRUE(c.k.PrintToDXF(part, true));
    c.State().ZoomUndoOn = 1;
    c.UndoEntries();
    const int32_t before = c.In().Handles().Handle();

    std::string file = part, layers;
    float x = 500, y = 600, z = 0;
    rt::Variant handles;
    EXPECT_TRUE(c.k.Add_DXF(file, layers, x, y, z, rt::Variant(), true, false, true, handles));
    ASSERT_EQ(c.tools.imports.size(), 1u);
    const ExchangeTools::Import& i = c.tools.imports.front();
    EXPECT_EQ(i.file, part);
    EXPECT_EQ(std::vector<float>({i.x, i.y}), (std::vector<float>{500, 600}));
    EXPECT_TRUE(i.noText);
    EXPECT_FALSE(i.noBlock);
    EXPECT_TRUE(i.noDimension);
    // No dialog, no click; the host's data was taken before the import.
    EXPECT_TRUE(c.box.calls.empty());
    EXPECT_FALSE(i.hostDataLeft);
    EXPECT_TRUE(i.undoPaused);
    EXPECT_TRUE(i.hourglass);
    EXPECT_FALSE(c.Dim().UndoPause);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(c.State().DwgInOn, 0);
    EXPECT_EQ(c.Store().lineon, 0);
    EXPECT_GT(c.In().Handles().Handle(), before);

    // The view is the drawing's new limits, the zoom kept for undo, and the
    // new records one undo entry.
    EXPECT_EQ(c.Store().ZoomStackIdx, 1);
    EXPECT_EQ(std::vector<float>({c.Store().zx1, c.Store().zy1, c.Store().zx2, c.Store().zy2}),
              std::vector<float>({c.Store().wdminx, c.Store().wdminy, c.Store().wdmaxx, c.Store().wdmaxy}));
    EXPECT_GE(c.Store().wdmaxx, 500.0f);
    const std::vector<std::string> entries = c.UndoEntries();
    std::vector<int16_t> kinds;
    for (const std::string& e : entries)
        kinds.push_back(LibMath::Bin2ToInt(e.substr(0, 2)));
    EXPECT_EQ(kinds, (std::vector<int16_t>{16, 18}));
}

TEST(InterpExchange, AFailedImportEndsWithoutAZoomAndItsRecordsAreOneUndo)
{
    ExchangeControl c;
    const std::string part = c.File("part.dxf");
    std::ofstream(part, std::ios::binary) << "0\r\nEOF\r\n";
    c.State().ZoomUndoOn = 1;
    const std::vector<float> view{c.Store().zx1, c.Store().zy1, c.Store().zx2, c.Store().zy2};
    c.tools.importer = [&] {
        // One item made before the importer gave up.
        c.Nav().Add_Line(1000, 1000, 0, 2000, 2000, 0, 1, 1, 1, 0, cKeloNav::Props());
        c.Store().MainExplodeStr();
        return false;
    };
    c.UndoEntries();
    std::string file = part, layers;
    float x = 5, y = 6, z = 0;
    rt::Variant handles;
    c.k.Add_DXF(file, layers, x, y, z, rt::Variant(), false, false, false, handles);
    ASSERT_EQ(c.tools.imports.size(), 1u);
    EXPECT_EQ(std::vector<float>({c.Store().zx1, c.Store().zy1, c.Store().zx2, c.Store().zy2}), view);
    EXPECT_EQ(c.State().DwgInOn, 0);
    EXPECT_EQ(c.Store().ExplodeStr, "");
    EXPECT_FALSE(c.Dim().UndoPause);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const std::vector<std::string> entries = c.UndoEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(LibMath::Bin2ToInt(entries.front().substr(0, 2)), 18);
}

TEST(InterpExchange, ImportAndPictureDialogs)
{
    ExchangeControl c;
    const std::string folder = c.data.path().toStdString() + "/";
    std::ofstream(folder + "PLAN.DWG", std::ios::binary) << "AC1015";
    std::ofstream(folder + "pic.PCX", std::ios::binary) << "\x0a";
    struct Case {
        int16_t action;
        std::optional<std::string> typed; // nullopt: the dialog cancelled
        bool waits, beeps, converts;
        std::string file;
    } cases[] = {
        {214, folder + "PLAN", true, false, false, folder + "PLAN.DWG"},
        {68, folder + "PLAN", false, true, false, ""},
        {68, std::nullopt, false, false, false, ""},
        {127, folder + "none", false, true, false, ""},
        {127, folder + "pic", false, false, true, folder + "pic.PCX"},
        {127, std::nullopt, false, false, false, ""},
    };
    for (const Case& k : cases) {
        c.beeps = 0;
        c.tools.texts.clear();
        c.State().Icon = 0;
        if (k.typed)
            c.box.Ok({*k.typed, ""});
        else
            c.box.Esc();
        c.Run(k.action);
        EXPECT_EQ(c.State().DwgInOn, k.waits ? 1 : 0) << k.action;
        EXPECT_EQ(c.Store().lineon, k.waits ? 2 : 0) << k.action;
        EXPECT_EQ(c.beeps, k.beeps ? 1 : 0) << k.action;
        if (k.waits) {
            EXPECT_EQ(c.State().dxffl, k.file);
        }
        // A picture goes to the converter as a picture; no drawing came of
        // it here, so nothing waits and the name is dropped.
        if (k.converts) {
            EXPECT_EQ(c.tools.texts, (std::vector<std::pair<std::string, int16_t>>{{k.file, 1}})) << k.action;
            EXPECT_EQ(c.State().Icon, 1);
        } else {
            EXPECT_TRUE(c.tools.texts.empty()) << k.action;
        }
        if (k.action == 127) {
            EXPECT_EQ(c.Store().SelText, "");
        }
        c.Run(1);
    }
    // The waiting import takes the next point.
    c.box.Ok({folder + "PLAN", ""});
    c.Run(214);
    c.tools.importer = [] { return false; };
    c.Point(7, 8);
    ASSERT_EQ(c.tools.imports.size(), 1u);
    EXPECT_EQ(c.tools.imports.front().file, folder + "PLAN.DWG");
    EXPECT_EQ(std::vector<float>({c.tools.imports.front().x, c.tools.imports.front().y}),
              (std::vector<float>{7, 8}));
    EXPECT_EQ(c.tools.imports.front().props, std::vector<std::string>{""});
    EXPECT_FALSE(c.tools.imports.front().noText);
    EXPECT_EQ(c.State().DwgInOn, 0);
}

// A DXF output that fails while it writes (the disk full) keeps the old
// file, answers False and leaves no output under way: the control goes on,
// its next outputs hold the whole drawing and its screen redraws again.
TEST(InterpExchange, ADxfThatFailsWhileWritingKeepsTheOldFileAndTheControlGoesOn)
{
    ExchangeControl c(false);
    for (int i = 0; i < 2000; ++i)
        c.Line(float(i % 50), float(i / 50), float(i % 50 + 3), float(i / 50 + 7));
    const std::string file = c.File("kept.dxf");
    {
        std::ofstream old(file, std::ios::binary);
        old << "0\nEOF\n";
    }
    const int16_t redraw = c.Prop().AutoRedraw();
    std::vector<std::string> told;
    const forms::ErrorHandler previous =
        forms::SetErrorHandler([&](const std::exception& e) { told.push_back(e.what()); });
    {
        testsupport::FileSizeLimit full(16 * 1024);
        EXPECT_FALSE(c.k.PrintToDXF(file, false));
    }
    forms::SetErrorHandler(previous);
    EXPECT_EQ(told.size(), 1u); // the failure is told
    EXPECT_EQ(ExchangeBytes(file), "0\nEOF\n");
    for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("kept.dxf.")) << e.path(); // no new file left
    EXPECT_EQ(c.Store().DxfOutOn, 0);
    EXPECT_FALSE(c.In().Direct().Has_DxfOutData());
    EXPECT_EQ(c.Prop().AutoRedraw(), redraw);
    const std::string again = c.File("again.dxf");
    ASSERT_TRUE(c.k.PrintToDXF(again, false));
    EXPECT_EQ(ExchangeLines(ExchangeReadDxf(again)).size(), 2002u);
}


// A base point given for a file that cannot be made (a folder that is not
// there, a file in place of a folder) tells the failure and ends the
// output: the control does not go on waiting for a base point with the
// selection routed to a closed file, and the next output is written.
TEST(InterpExchange, AnOutputFileThatCannotBeMadeEndsTheOutput)
{
    for (const char* target : {"missing/x.dxf", "afile/x.dxf"}) {
        ExchangeControl c;
        std::ofstream(c.File("afile")) << "not a folder";
        c.Select({c.first});
        const std::string file = c.File(target);
        c.box.Ok({file});
        c.Run(102);
        ASSERT_EQ(c.Store().DxfOutOn, 1) << target;
        EXPECT_ANY_THROW(c.Point(1, 2)) << target;
        EXPECT_EQ(c.Store().DxfOutOn, 0) << target;
        EXPECT_EQ(c.Store().lineon, 0) << target;
        EXPECT_EQ(c.State().pointOn, 0) << target;
        EXPECT_EQ(c.State().blockname, "") << target;
        EXPECT_FALSE(fs::exists(file)) << target;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        c.Select({c.first});
        const std::string good = c.File("good.dxf");
        c.box.Ok({good});
        c.Run(102);
        c.Point(0, 0);
        EXPECT_EQ(ExchangeLines(ExchangeReadDxf(good)), (std::vector<std::array<double, 4>>{{10, 20, 30, 20}}))
            << target;
    }
}

// A file found without regard to letter case, or with the extension added,
// is imported under its name on the disk: the import reads it, Greek names
// with spaces too.
TEST(InterpExchange, TheImportReadsTheFileFoundUnderAnotherCase)
{
    for (const char* typed : {"Σχέδιο Α", "σχέδιο α", "ΣΧΈΔΙΟ Α.DXF", "Σχέδιο Α.dxf"}) {
        ExchangeControl c;
        const std::string folder = c.data.path().toStdString() + "/";
        std::ofstream(folder + "Σχέδιο Α.dxf", std::ios::binary)
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n";
        const size_t before = LiveRecords(c.Store()).size();
        c.box.Ok({folder + typed, ""});
        c.Run(68);
        ASSERT_EQ(c.State().DwgInOn, 1) << typed;
        c.Point(0, 0);
        ASSERT_EQ(c.tools.imports.size(), 1u) << typed;
        EXPECT_EQ(c.tools.imports.front().file, folder + "Σχέδιο Α.dxf") << typed;
        EXPECT_EQ(LiveRecords(c.Store()).size(), before + 1) << typed;
    }
}
