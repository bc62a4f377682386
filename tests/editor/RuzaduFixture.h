#pragma once
// The drawing editor in-process on a fresh data folder: the editor's folder
// "sxediastiko" below it with a hand-over file, the job database beside
// the data folder's other files, the prompts scripted. The main window
// calls either the real drawing control or a recording object with the
// same member names (RecordingKelo), which answers as told.
#include "editor/EditorResources.h"
#include "editor/KeloCalls.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_events.h"
#include "platform/dao/Dao.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/Win32.h"
#include "quotation/db/JobSchema.h"
#include "tests/support/ProgramFolder.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <array>
#include <map>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruzadutest {

// Calls by name, recorded as "Name arg arg ...", with answers the test sets.
struct RecordingKelo {
    com::DispatchTable table;
    std::vector<std::string> calls;
    std::vector<std::vector<QString>> layerNames;
    std::vector<std::vector<int16_t>> layerStates;
    QString fileName;                      // the filename get
    float bounds[6] = {0, 0, 0, 0, 0, 0};  // what GetBoundsSelectedItems answers
    int32_t handleCount = 0;
    bool started = true;
    bool saveAnswer = true;                // what SaveAs answers
    float region[4] = {0, 0, 120.5f, 80.4f};   // what GetSelectRegionBorders answers
    // What PrintToWMF answers for its n-th call (from 1); true writes the
    // file with the text "wmf <n>". Unset: every call writes.
    std::function<bool(int n)> printAnswer;
    int prints = 0;
    int32_t selectedCount = 0;             // what GetSelectedHandlesArr gives: handles 1..n
    // Per item: its kind, its data and its extents, for the wall bands.
    struct Item {
        int32_t type = 0;
        std::vector<float> data;
        std::array<float, 6> bounds{};
        std::array<int16_t, 4> pen{};      // colour, width, style, layer
    };
    std::map<int32_t, Item> items;
    int32_t lastSelected = 0;
    // The vertices 1 to 4 of each shape added, and its pen and fill arguments.
    std::vector<std::vector<std::pair<float, float>>> shapes;
    std::vector<std::string> shapeArgs;
    std::vector<size_t> shapeVertices;     // how many vertices each shape added has
    int16_t undoKind = 0, redoKind = 0;    // what CurrentUndo and CurrentRedo give
    bool cursorOver = true;                // what CurrentXY answers, and its point
    float cursor[2] = {0, 0};
    bool pixelsOk = true;                  // what SingleToLong answers, and its pixels
    int32_t pixels[2] = {0, 0};
    int32_t nextHandle = 500;              // the handle the next Add_ member gives
    int32_t lastHandle = 0;                // what LastHandle gives
    float zoom[4] = {0, 0, 30, 30};        // what GetBoundsZoom gives
    bool statusOk = true;                  // what GetKeloStatus answers, and its snap, ortho, grid flags
    int16_t status[3] = {0, 0, 0};
    std::map<int32_t, QString> texts;      // what GetText gives per handle
    float textGeometry[5] = {0, 0, 0, 0, 0};   // X, Y, width, height, angle
    bool createOk = true;                  // CreateBlock writes block/<name>.blk into blockFolder
    QString blockFolder;
    int16_t penLayer = 0;                  // what the PenLayer get gives
    float drawing[6] = {0, 0, 0, 0, 0, 0}; // what GetBoundsDrawing gives
    bool importOk = true;                  // what the import members answer
    bool abortAnswer = false;              // what AbortPrinting answers (a print was running)
    int addShapeThrows = 0;                // Add_Shape throws on its first n calls
    int addShapeCalls = 0;

    static std::string Text(const rt::Variant& v)
    {
        if (v.VarType() >= 8192) return "[" + std::to_string(v.arrayItems().size()) + "]";
        return v.toText().toStdString();
    }
    void Record(const char* name, com::Args& a)
    {
        std::string line = name;
        for (size_t i = 0; i < a.Given(); ++i) line += " " + Text(a[i]);
        calls.push_back(line);
    }
    RecordingKelo()
    {
        using K = com::MemberKind;
        int32_t id = 1;
        const char* methods[] = {"SetKeloProperty", "StartKelo", "EndKelo", "DirsSet", "SetFontName", "LoadPalette",
                                 "GetPalColor", "GetAllHandlesArr", "SelectItems", "GetBoundsSelectedItems",
                                 "MoveItems", "Refresh", "SetBoundsKelo", "SetBoundsZoom", "GetBoundsZoom",
                                 "SetLayers", "SaveAs", "GetSelectRegionBorders", "PrintToWMF",
                                 "GetSelectedHandlesArr", "Copy_Kelo", "Paste_Kelo", "ChangeLayer", "DeleteItems",
                                 "GetProperties", "Add_Shape", "Add_Text", "Add_Line", "Add_Arc", "Add_Block",
                                 "CurrentUndo", "CurrentRedo", "CurrentXY", "SingleToLong", "GetAttributes",
                                 "RotateItems", "isSelected", "SelectPoints", "SetSelectRegionBoundingBox",
                                 "GetKeloStatus", "ChangeColor", "ChangeWidth", "ChangeLineStyle", "ChangeFontNumber",
                                 "GetText", "GetTextGeometry", "CreateBlock", "SetPalColor", "SavePalette",
                                 "AlignItem", "SnapToStepSet", "CalcBoundsDrawing", "GetBoundsDrawing",
                                 "PrintToDXF", "PrintToDWG", "PrintToBMP", "PrintToJPG", "PrintToRTF", "PrintToSVG",
                                 "PrintToPLT", "PrintToPIC", "Add_KLO", "Add_SHP", "Add_RTF", "Add_PLT", "Add_PCX",
                                 "Add_DWG", "Add_DXF", "Add_Picture", "GetPictureSize",
                                 "PrintTohDC", "PrintToPrinter", "AbortPrinting", "GetKeloProperty",
                                 "CreateACADHatchPattern", "CreateVectorHatchPattern",
                                 "CreateExVectorHatchPattern", "CreatePatternFlags"};
        for (const char* m : methods) {
            const std::string name = m;
            table.Add({name, id++, K::Method, 0, 20, [this, name](com::Args& a, rt::Variant& r) {
                           Record(name.c_str(), a);
                           Answer(name, a, r);
                       }});
        }
        for (const char* p : {"Command", "FontName", "FontSize", "Language", "PenLayer", "IsChanged", "AutoRedraw",
                              "ContinueUndo"}) {
            const std::string name = p;
            table.Add({name, id, K::Let, 1, 1, [this, name](com::Args& a, rt::Variant&) { Record(name.c_str(), a); }});
            table.Add({name, id++, K::Get, 0, 0, [this, name](com::Args&, rt::Variant& r) {
                           if (name == "PenLayer") r = penLayer; else r = false;
                       }});
        }
        table.Add({"filename", id++, K::Get, 0, 0, [this](com::Args&, rt::Variant& r) { r = fileName; }});
        table.Add({"LastHandle", id++, K::Get, 0, 0, [this](com::Args&, rt::Variant& r) { r = lastHandle; }});
    }
    void Answer(const std::string& name, com::Args& a, rt::Variant& r)
    {
        if (name == "GetAllHandlesArr") {
            std::vector<rt::Variant> h(size_t(handleCount) + 1, rt::Variant(0));
            for (int32_t i = 1; i <= handleCount; ++i) h[size_t(i)] = rt::Variant(i);
            a[0] = rt::Variant::Array(3, h);
            r = handleCount;
        } else if (name == "GetBoundsSelectedItems") {
            auto it = items.find(lastSelected);
            for (size_t i = 0; i < 6; ++i) a[i] = it != items.end() ? it->second.bounds[i] : bounds[i];
            r = handleCount > 0 || selectedCount > 0;
        } else if (name == "SelectItems") {
            const auto& h = a[0].arrayItems();
            lastSelected = h.size() > 1 ? h[1].toLong() : 0;
            r = true;
        } else if (name == "GetSelectedHandlesArr") {
            std::vector<rt::Variant> h(size_t(selectedCount) + 1, rt::Variant(0));
            for (int32_t i = 1; i <= selectedCount; ++i) h[size_t(i)] = rt::Variant(i);
            a[0] = rt::Variant::Array(3, h);
            r = selectedCount;
        } else if (name == "Copy_Kelo") {
            r = selectedCount > 0 ? rt::Variant(QByteArray("block")) : rt::Variant(QByteArray());
        } else if (name == "Paste_Kelo") {
            a[3] = rt::Variant::Array(3, {rt::Variant(0), rt::Variant(101), rt::Variant(102), rt::Variant(103)});
            r = true;
        } else if (name == "GetProperties") {
            const int32_t h = a[0].arrayItems().at(1).toLong();
            const Item item = items.count(h) ? items[h] : Item{};
            a[1] = rt::Variant::Array(3, {rt::Variant(0), rt::Variant(item.type)});
            a[3] = rt::Variant::Array(12, {rt::Variant(), rt::Variant::Array(4, std::vector<rt::Variant>(item.data.begin(), item.data.end()))});
            r = true;
        } else if (name == "Add_Shape" && addShapeCalls++ < addShapeThrows) {
            throw std::runtime_error("shape refused");
        } else if (name == "Add_Shape") {
            std::vector<std::pair<float, float>> corners;
            for (size_t i = 1; i <= 4; ++i)
                corners.emplace_back(a[0].arrayItems().at(i).toSingle(), a[1].arrayItems().at(i).toSingle());
            shapes.push_back(corners);
            shapeVertices.push_back(a[0].arrayItems().size() - 1);
            std::string tail;
            for (size_t i = 4; i < a.Given(); ++i) tail += (i > 4 ? " " : "") + Text(a[i]);
            shapeArgs.push_back(tail);
            r = 200 + int(shapes.size());
        } else if (name == "SetLayers") {
            std::vector<QString> names;
            for (const rt::Variant& v : a[0].arrayItems()) names.push_back(v.toText());
            std::vector<int16_t> states;
            for (const rt::Variant& v : a[1].arrayItems()) states.push_back(v.toInt());
            layerNames.push_back(names);
            layerStates.push_back(states);
            r = true;
        } else if (name == "GetPalColor") {
            r = 1000 + a[0].toLong();
        } else if (name == "SaveAs") {
            r = saveAnswer;
        } else if (name == "GetSelectRegionBorders") {
            for (size_t i = 0; i < 4; ++i) a[i] = region[i];
            r = true;
        } else if (name == "PrintToWMF") {
            ++prints;
            const bool ok = !printAnswer || printAnswer(prints);
            if (ok) {
                QFile f(a[0].toText());
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write("wmf " + QByteArray::number(prints));
            }
            r = ok;
        } else if (name == "CurrentUndo" || name == "CurrentRedo") {
            a[0] = name == "CurrentUndo" ? undoKind : redoKind;
            r = true;
        } else if (name == "CurrentXY") {
            if (cursorOver) {
                a[0] = cursor[0];
                a[1] = cursor[1];
            }
            r = cursorOver;
        } else if (name == "SingleToLong") {
            a[2] = pixels[0];
            a[3] = pixels[1];
            r = pixelsOk;
        } else if (!importOk && (name == "Add_DXF" || name == "Add_KLO" || name == "Add_Picture")) {
            r = name == "Add_DXF" ? rt::Variant(false) : rt::Variant(0);
        } else if (name.rfind("Add_", 0) == 0) {
            r = nextHandle++;
        } else if (name == "GetAttributes") {
            const int32_t h = a[0].arrayItems().at(1).toLong();
            const Item item = items.count(h) ? items[h] : Item{};
            for (size_t i = 0; i < 4; ++i)
                a[i + 2] = rt::Variant::Array(2, {rt::Variant(int16_t(0)), rt::Variant(item.pen[i])});
            r = items.count(h) > 0;
        } else if (name == "GetBoundsZoom") {
            for (size_t i = 0; i < 4; ++i) a[i] = zoom[i];
            r = true;
        } else if (name == "GetKeloStatus") {
            for (size_t i = 0; i < 3; ++i)
                if (a.Given() > 11 + i) a[11 + i] = status[i];
            r = statusOk;
        } else if (name == "GetText") {
            r = texts.count(a[0].toLong()) ? texts[a[0].toLong()] : QString();
        } else if (name == "GetTextGeometry") {
            for (size_t i = 0; i < 5; ++i) a[i + 1] = textGeometry[i];
            r = true;
        } else if (name == "CreateBlock") {
            if (createOk) {
                QFile f(blockFolder + u'/' + a[1].toText() + QStringLiteral(".blk"));
                if (f.open(QIODevice::WriteOnly)) f.write("block");
            }
            r = createOk;
        } else if (name == "GetBoundsDrawing") {
            for (size_t i = 0; i < 6; ++i) a[i] = drawing[i];
            r = true;
        } else if (name == "isSelected") {
            r = selectedCount > 0;
        } else if (name == "GetKeloProperty") {
            r = rt::Variant();
        } else if (name == "AbortPrinting") {
            r = abortAnswer;
        } else if (name == "StartKelo") {
            r = started;
        } else {
            r = true;
        }
    }
    // Forgets what was recorded.
    void Clear()
    {
        calls.clear();
        layerNames.clear();
        layerStates.clear();
    }
    // The recorded calls that begin with the text.
    std::vector<std::string> Starting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    bool Called(const std::string& call) const
    {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The position of the first call equal to the text; -1 when none.
    long IndexOf(const std::string& call) const
    {
        auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : long(it - calls.begin());
    }
};

// An outside program run on a written file: what it printed (output and
// errors); code its exit code, -1 when it did not run to its end.
inline QString RunOutsideTool(const QString& program, const QStringList& args, int& code)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        code = -1;
        return QString();
    }
    code = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// The hand-over file as Tavlora writes it.
inline QByteArray HandOverBytes(const char* job, const char* mode)
{
    const QString text = QStringLiteral("%1_1.klo\r\n%1_2.klo\r\n%1\r\n%2\r\n%1_3.klo\r\n")
                             .arg(QString::fromUtf8(job), QString::fromUtf8(mode));
    return rt::CodePage::Get(1253).TextToBytes(text);
}

class RuzaduTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ruzadu::EditorResources::InstallSymbolFont();
        ruzadu::State().Reset();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sxediastiko")));
        win32::SetAppPath(Editor());
        win32::SetAppExeName(QStringLiteral("ruzadu"));
        forms::SetProgramTitle(QStringLiteral("Ruzadu"));
    }
    void TearDown() override
    {
        window.reset();
        ruzadu::State().Reset();
        win32::ReleaseInstance(QStringLiteral("ruzadu"));
        ProgramFolderTest::TearDown();
    }
    QString Editor() const { return dir.filePath(QStringLiteral("sxediastiko")); }
    QString EditorFile(const QString& name) const { return Editor() + u'/' + name; }
    void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void HandOver(const char* mode, const char* job = "J1")
    {
        WriteFile(EditorFile(QStringLiteral("Pelaths.txt")), HandOverBytes(job, mode));
    }
    // The job database J1.mdb of the data folder, made by Tavlora's schema.
    void JobDatabase(const char* job = "J1")
    {
        auto db = dao::CreateDatabase(dir.filePath(QString::fromUtf8(job) + QStringLiteral(".mdb")));
        JobSchema::CreateCurrent(*db);
        db->Close();
    }
    void JobIni(const char* section, const char* key, const char* value, const char* job = "J1")
    {
        ASSERT_TRUE(win32::WritePrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                     QString::fromUtf8(value),
                                                     EditorFile(QString::fromUtf8(job) + QStringLiteral(".ini"))));
    }
    void ProgramIni(const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(win32::WritePrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                     QString::fromUtf8(value), EditorFile(QStringLiteral("ruzadu.ini"))));
    }
    // The window on the recording object, loaded as the program's start
    // loads it.
    ruzadu::SX_kentrikh& StartRecorded()
    {
        MakeWindow();
        window->Kelo = &rec.table;
        window->Load();
        return *window;
    }
    // The window on the recording object (mode "1": the installation
    // drawing, "2": the floor plan), its start's calls forgotten.
    ruzadu::SX_kentrikh& StartCleared(const char* mode = "1")
    {
        HandOver(mode);
        JobDatabase();
        auto& w = StartRecorded();
        rec.Clear();
        return w;
    }
    // A click on the drawing, raised by the control.
    void Click() { window->cKelo1->Events().Click(); }
    ruzadu::SX_kentrikh& StartReal()
    {
        MakeWindow();
        window->Load();
        return *window;
    }
    virtual void MakeWindow()
    {
        window = std::make_unique<ruzadu::SX_kentrikh>();
        window->EndProgram = [this] { ++programEnds; };
    }
    // The handles of the window's drawing, in the control's order.
    std::vector<int32_t> AllHandles()
    {
        std::vector<int32_t> h{0};
        ruzadu::KeloCalls::GetAllHandlesArr(*window->Kelo, h);
        return std::vector<int32_t>(h.begin() + 1, h.end());
    }
    std::vector<forms::Prompt> Prompts(forms::Prompt::Kind kind) const
    {
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == kind) out.push_back(p);
        return out;
    }

    RecordingKelo rec;
    std::unique_ptr<ruzadu::SX_kentrikh> window;
    int programEnds = 0;
};

// The real window shown on the screen, driven by posted mouse events as a
// user drives it.
class RuzaduRealWindowTest : public RuzaduTest {
protected:
    ruzadu::SX_kentrikh& Shown()
    {
        HandOver("1");
        JobDatabase();
        auto& w = StartReal();
        w.move(0, 0);
        w.show();
        w.activateWindow();
        w.cKelo1->setFocus();
        Pump(100);
        return w;
    }
    // The events are run at least once, however long the thread was kept
    // from running: what was posted before has been delivered on return.
    static void Pump(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        do QCoreApplication::processEvents();
        while (clock.elapsed() < ms);
    }
    QPoint Pixel(float x, float y) const
    {
        int32_t a = 0, b = 0;
        ruzadu::KeloCalls::SingleToLong(*window->Kelo, x, y, a, b);
        return QPoint(a, b);
    }
    void Post(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers keys = Qt::NoModifier) const
    {
        QWidget* k = window->cKelo1;
        QCursor::setPos(k->mapToGlobal(at));
        QCoreApplication::postEvent(k, new QMouseEvent(type, QPointF(at), QPointF(k->mapToGlobal(at)), button, held,
                                                       keys));
    }
    // The engine takes a click while it waits for the button to come up, so
    // the release is posted by a timer that starts when the press has reached
    // the control (the release can never come first), and the click ends only
    // once the release has reached it: no click leaves the button down for
    // whatever comes next, however slowly the events are delivered.
    class ButtonWatch : public QObject {
    public:
        ButtonWatch(RuzaduRealWindowTest* test, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers keys)
            : test_(test), at_(at), button_(button), keys_(keys)
        {
            test->window->cKelo1->installEventFilter(this);
            // A bound that only a lost release reaches, kept by a timer so
            // that it also ends a wait for the button inside the control:
            // the test fails rather than hangs, and the button is let go.
            QTimer::singleShot(60000, this, [this] {
                if (released) return;
                ADD_FAILURE() << "the click's release never reached the drawing control";
                QWidget* k = test_->window->cKelo1;
                QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at_), QPointF(k->mapToGlobal(at_)), button_,
                               Qt::NoButton, keys_);
                QCoreApplication::sendEvent(k, &up);
                released = true;
            });
        }
        bool pressed = false, released = false;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress && !pressed) {
                pressed = true;
                QTimer::singleShot(60, this, [this] {
                    test_->Post(QEvent::MouseButtonRelease, at_, button_, Qt::NoButton, keys_);
                });
            } else if (e->type() == QEvent::MouseButtonRelease && pressed) {
                released = true;
            }
            return QObject::eventFilter(watched, e);
        }
    private:
        RuzaduRealWindowTest* test_;
        QPoint at_;
        Qt::MouseButton button_;
        Qt::KeyboardModifiers keys_;
    };
    void ClickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Post(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, keys);
        Pump(60);
        ButtonWatch watch(this, at, button, keys);
        Post(QEvent::MouseButtonPress, at, button, button, keys);
        QElapsedTimer clock;
        clock.start();
        do QCoreApplication::processEvents();
        while (clock.elapsed() < 400 || !watch.released);
        // The key is let go with the button.
        if (keys != Qt::NoModifier) {
            Post(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
            Pump(60);
        }
    }
};

} // namespace ruzadutest
