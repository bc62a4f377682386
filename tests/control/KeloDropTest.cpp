// Files dropped on the control: the OLE events, the imports by the final
// extension with the pictures last, NewUserItems; and the measuring of
// picture and video files.
#include "tests/control/ShellHost.h"

#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A host that notes what the shell asks it to import and answers with made-up handles. It opens no
// file, so the content of a dropped file doesn't matter here.
struct DropHost : FakeShellHost {
    std::vector<std::string> imports; // "KIND file-name"
    std::vector<rt::OneBased<std::string>> pictureCalls;
    // Two handles go out per import: the first gets 100 and 101, the second 102 and 103, which
    // lets a test tell whose handles were reported.
    int32_t nextHandle = 100;
    bool LongToSingle(int32_t xL, int32_t yL, float& xS, float& yS) override
    {
        // A fixed scale of ten to one: a drop at 100, 50 becomes 10, 5.
        xS = float(xL) / 10, yS = float(yL) / 10;
        return true;
    }
    void ImportDropped(const std::string& kind, const std::string& file, float, float,
                       rt::OneBased<int32_t>& Handles) override
    {
        imports.push_back(kind + " " + QFileInfo(QString::fromStdString(file)).fileName().toStdString());
        Handles = {nextHandle, nextHandle + 1};
        nextHandle += 2;
    }
    int32_t Add_Picture(const rt::OneBased<std::string>& files, float, float, float, float) override
    {
        pictureCalls.push_back(files);
        // One handle for the whole batch of pictures, well away from the numbers of the other
        // imports.
        return 77;
    }
};

// Adds the drag and drop events to the log. NewUserItems also keeps its handles, and cancelDrop is
// the answer OLEDragDrop gives the shell.
struct DropLog : EventLog {
    std::vector<std::vector<int32_t>> newItems;
    bool cancelDrop = false;
    void NewUserItems(std::vector<int32_t>& h) override
    {
        names.push_back("NewUserItems");
        newItems.push_back(h);
    }
    void OLECompleteDrag(int32_t&, bool&) override { names.push_back("OLECompleteDrag"); }
    void OLEDragOver(QMimeData*&, int32_t&, int16_t&, int16_t&, float&, float&, int16_t&, bool&) override
    {
        names.push_back("OLEDragOver");
    }
    void OLEGiveFeedback(int32_t&, bool&, bool&) override { names.push_back("OLEGiveFeedback"); }
    void OLESetData(QMimeData*&, int16_t&, bool&) override { names.push_back("OLESetData"); }
    void OLEStartDrag(QMimeData*&, int32_t&, bool&) override { names.push_back("OLEStartDrag"); }
    void OLEDragDrop(QMimeData*&, int32_t&, int16_t&, int16_t&, float&, float&, bool& fCancel) override
    {
        names.push_back("OLEDragDrop");
        fCancel = cancelDrop;
    }
};

// Holds the shell together with what it works on. The host points at the instance and the shell
// refers to the host, so the shell goes first on the way down. Tests reach the shell through Drop
// or by calling its UserControl_ methods directly.
struct DropTest : ::testing::Test {
    QTemporaryDir program, work, files;
    NullLinks links;
    NullFastLinesDraw fast;
    std::unique_ptr<KeloInstance> in;
    DropHost host;
    DropLog log;
    std::unique_ptr<KeloShell> shell;

    DropTest()
    {
        GuiApp();
        in = std::make_unique<KeloInstance>(program.path().toStdString());
        in->Links(&links);
        in->FastDraw(&fast);
        in->Dim().sWorkDir(work.path().toStdString());
        host.in = in.get();
        shell = std::make_unique<KeloShell>(host);
        shell->Raise.SetListener(&log);
        // Set by hand in place of starting a session. The shell raises the drag and drop events
        // only while it is on.
        shell->fSessionOn = true;
    }
    ~DropTest() override
    {
        // The session flag is cleared before the shell is destroyed, then the instance follows,
        // while the host, the links and the line drawing it was given are still there.
        shell->fSessionOn = false;
        shell.reset();
        in.reset();
    }
    // Makes a file in the temporary folder and gives its path. The QFile closes when the function
    // returns, so the bytes are on disk before the caller uses the path.
    QString File(const char* name, const QByteArray& bytes = "x")
    {
        const QString path = files.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void Drop(const QStringList& paths)
    {
        // The mime data lives on the stack, so the pointer handed to the shell is good only until
        // the call returns.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        QMimeData* data = &mime;
        int32_t effect = 1;
        int16_t button = 1, shift = 0;
        float x = 100, y = 50;
        shell->UserControl_OLEDragDrop(data, effect, button, shift, x, y);
    }
};

TEST_F(DropTest, FinalExtensionSelectsTheImport)
{
    // Three cases in one drop: the last extension decides, so NOTES.TXT.DXF is a DXF file; .JPEG
    // selects neither an import nor a picture; missing.dxf has the right extension but was not
    // created, and is passed over.
    Drop({File("NOTES.TXT.DXF"), File("x.JPEG"), files.filePath(QStringLiteral("missing.dxf"))});
    EXPECT_EQ(host.imports, (std::vector<std::string>{"DXF NOTES.TXT.DXF"}));
    EXPECT_TRUE(host.pictureCalls.empty());
}

TEST_F(DropTest, PicturesComeAfterTheOtherFiles)
{
    // The picture is dropped first, so handling the files in the order given would fail the handle
    // check below.
    Drop({File("a.bmp"), File("b.dxf")});
    EXPECT_EQ(host.imports, (std::vector<std::string>{"DXF b.dxf"}));
    ASSERT_EQ(host.pictureCalls.size(), 1u);
    EXPECT_EQ(host.pictureCalls[0].UBound(), 1);
    ASSERT_EQ(log.newItems.size(), 1u);
    // The DXF import gave 100 and 101 before the picture gave 77. Since the last import's handles
    // are reported, 77 proves that the picture came second.
    EXPECT_EQ(log.newItems[0], (std::vector<int32_t>{0, 77}));
    EXPECT_EQ(host.pointer, 0); // the kept pointer is back
}

TEST_F(DropTest, TheLastImportsHandlesAreReported)
{
    Drop({File("a.dxf"), File("b.dxf")});
    ASSERT_EQ(log.newItems.size(), 1u);
    // One event for the whole drop, with the second import's handles behind the filler in slot 0.
    // The first import's 100 and 101 are not in it.
    EXPECT_EQ(log.newItems[0], (std::vector<int32_t>{0, 102, 103}));
}

TEST_F(DropTest, LockEditAndCancelStopTheImport)
{
    // With editing locked the container still gets the drop event, but nothing is imported and no
    // new items are reported.
    shell->LockEdit(true);
    Drop({File("a.dxf")});
    EXPECT_EQ(log.Count("OLEDragDrop"), 1);
    EXPECT_TRUE(host.imports.empty());
    EXPECT_EQ(log.Count("NewUserItems"), 0);
    shell->LockEdit(false);
    log.cancelDrop = true;
    Drop({File("a.dxf")});
    // The log runs on from the first drop, so 2 means one more event.
    EXPECT_EQ(log.Count("OLEDragDrop"), 2);
    EXPECT_TRUE(host.imports.empty());
}

TEST_F(DropTest, NoSessionNoEvents)
{
    // Tries each of the six entry points with the session off. The flag then goes on again and one
    // event gets through, which shows that the silence came from the flag and not from a missing
    // listener.
    shell->fSessionOn = false;
    Drop({File("a.dxf")});
    QMimeData mime;
    QMimeData* data = &mime;
    int32_t effect = 0;
    int16_t button = 0, shift = 0, state = 0, format = 0;
    float x = 0, y = 0;
    bool cursors = true;
    shell->UserControl_OLECompleteDrag(effect);
    shell->UserControl_OLEDragOver(data, effect, button, shift, x, y, state);
    shell->UserControl_OLEGiveFeedback(effect, cursors);
    shell->UserControl_OLESetData(data, format);
    shell->UserControl_OLEStartDrag(data, effect);
    EXPECT_TRUE(log.names.empty());
    EXPECT_TRUE(host.imports.empty());
    shell->fSessionOn = true;
    shell->UserControl_OLEDragOver(data, effect, button, shift, x, y, state);
    EXPECT_EQ(log.Count("OLEDragOver"), 1);
}

TEST_F(DropTest, DropWithoutFilesImportsNothing)
{
    QMimeData mime;
    // Text carries no file addresses. The container is still told of the drop, as it may want the
    // text itself.
    mime.setText(QStringLiteral("text"));
    QMimeData* data = &mime;
    int32_t effect = 1;
    int16_t button = 1, shift = 0;
    float x = 1, y = 1;
    shell->UserControl_OLEDragDrop(data, effect, button, shift, x, y);
    EXPECT_EQ(log.Count("OLEDragDrop"), 1);
    EXPECT_TRUE(host.imports.empty());
    EXPECT_TRUE(host.pictureCalls.empty());
}

// A RIFF AVI with a main header of the frame size.
QByteArray Avi(uint32_t width, uint32_t height)
{
    // Writes a number as four bytes with the lowest first, as RIFF files store them: 320 is 0x140
    // and becomes 40 01 00 00.
    auto le = [](uint32_t v) {
        QByteArray s(4, '\0');
        for (int i = 0; i < 4; ++i)
            s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // The main AVI header has 56 bytes, with the frame's width at offset 32 and its height at 36.
    // The other fields stay zero.
    QByteArray avih(56, '\0');
    avih.replace(32, 4, le(width));
    avih.replace(36, 4, le(height));
    // 4 + 4 + 4 + 56 = 68 bytes. A list's size counts its type name but not its own eight leading
    // bytes, so LIST says 68 and RIFF says 4 + 76 = 80.
    const QByteArray hdrl = "hdrl" + QByteArray("avih") + le(56) + avih;
    const QByteArray list = "LIST" + le(static_cast<uint32_t>(hdrl.size())) + hdrl;
    return "RIFF" + le(static_cast<uint32_t>(4 + list.size())) + "AVI " + list;
}

TEST_F(DropTest, PictureSizesInMillimetres)
{
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = files.filePath(QStringLiteral("p.png")), bmp = files.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(image.save(png, "PNG"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    // The control measures PNG files with its own decoder, which reads the
    // header's sizes without checking the chunk's CRC.
    const QString crc = files.filePath(QStringLiteral("crc.png"));
    QFile in(png), out(crc);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    QByteArray bytes = in.readAll();
    // The CRC of the first chunk begins at byte 29: 8 bytes of signature, 4 of length, 4 of type
    // and 13 of data come before it.
    bytes[29] = static_cast<char>(bytes[29] ^ 0xFF);
    out.write(bytes);
    // Closed here so that the bytes are written out before the file is measured.
    out.close();
    for (const QString& p : {png, bmp, crc}) {
        float w = 0, h = 0;
        ASSERT_TRUE(shell->LoadTempPicture(p.toStdString(), w, h)) << p.toStdString();
        // 96 pixels to the inch: 100 * 25.4 / 96 = 26.458 mm, and half of that for the 50 rows.
        EXPECT_NEAR(w, 26.458f, 0.001f);
        EXPECT_NEAR(h, 13.229f, 0.001f);
    }
    float w = 0, h = 0;
    ASSERT_TRUE(shell->LoadTempPicture(File("v.avi", Avi(320, 240)).toStdString(), w, h));
    // The same scale for video frames: 320 * 25.4 / 96 = 84.667 and 240 * 25.4 / 96 = 63.5.
    EXPECT_NEAR(w, 84.667f, 0.001f);
    EXPECT_NEAR(h, 63.5f, 0.001f);
    // Values no measurement here would give. After a missing file and an unreadable one they must
    // still stand, so a caller keeps its sizes on failure.
    w = 1, h = 2;
    EXPECT_FALSE(shell->LoadTempPicture(files.filePath(QStringLiteral("none.png")).toStdString(), w, h));
    EXPECT_FALSE(shell->LoadTempPicture(File("bad.bmp", "not a picture").toStdString(), w, h));
    EXPECT_EQ(w, 1.0f);
    EXPECT_EQ(h, 2.0f);
}

} // namespace
