/*
 * Lets a test run an RTF import and then look at what the reader asked of its control. The
 * constructor fills a dispatch table with handlers and points the reader at it; Import writes the
 * bytes to a temporary file and starts the reader, whose calls by name pass through one wrapper
 * that logs them and then runs the handler. Handlers read and change the state fields, so a test
 * sets those before importing and looks at the log, the recorded texts and lines and the state
 * afterwards.
 */
#pragma once
// A member table standing for the control the RTF reader calls: the
// members it calls by name, answering from a small state, each call
// recorded in order. The instance the reader reaches through its number is
// a real one (its initial text height), drawing nothing.
#include "control/common/LibMath.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/exchange/rtf/RtfImport.h"
#include "control/instance/KeloInstance.h"
#include "platform/com/Dispatch.h"
#include "platform/gdi/Gdi.h"
#include "platform/runtime/CodePage.h"
#include "tests/support/TestApp.h"

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <string>
#include <vector>

// One Add_Text call, its arguments in calling order. The last three fields are copied from the
// table while the call runs, so a test can tell the state during the call from the state the
// import leaves behind.
struct RtfTextCall {
    std::string text; // code-page bytes
    float x = 0, y = 0, z = 0;
    rt::Variant props;
    float scale = 0;
    int16_t font = 0;
    float angle = 0;
    int16_t clr = 0, width = 0, style = 0, layer = 0;
    bool bold = false, italic = false, underline = false, strike = false;
    int32_t charset = 0;
    // The control's state during the call.
    bool autoRedraw = true, undoRecorder = false;
    float textScale = 0;
};

struct RtfLineCall {
    float x1, y1, z1, x2, y2, z2;
    // Add_Line takes 6 to 11 arguments but only the first six are stored; this keeps how many were
    // given.
    size_t args;
};

struct RtfTable {
    QTemporaryDir dir;
    // The comma operator runs App() first and passes only the path on. The instance is declared
    // after dir, so it is also destroyed before the directory is removed.
    KeloInstance in{(testsupport::App(), dir.path().toStdString())};
    // Owns the device context that the hDC member hands out. A copy would delete the same handle
    // twice.
    struct Dc {
        gdi::HDC h;
        ~Dc() { gdi::DeleteDC(h); }
    } dc{gdi::CreateWindowDC(0, 400, 400)};

    // The control's state.
    std::vector<std::string> fontNames{"", "Times New Roman", "Arial"};
    // Runs parallel to fontNames. Entry 0 of both is a placeholder, so these three entries stand
    // for two fonts, numbered from 1.
    std::vector<int32_t> fontSets{0, 161, 0};
    std::string fontName = "Arial";
    int32_t fontCharset = 161;
    std::vector<int32_t> palette;
    std::map<int32_t, rt::Variant> props{{45, rt::Variant(2.0f)}, {63, rt::Variant(10.0f)}, {115, rt::Variant(0.0f)}};
    bool autoRedraw = true, undoRecorder = false;
    int32_t command = 0;
    // Makes Add_Text throw error 5. The call is still logged, but no entry is added to texts.
    bool failAddText = false;

    std::vector<std::string> calls; // "Name" or "Name=value" for lets
    std::vector<RtfTextCall> texts;
    std::vector<RtfLineCall> lines;
    std::vector<std::vector<int32_t>> palettesSet;
    std::vector<std::vector<std::string>> fontsSet;

    com::DispatchTable table;
    RtfImport reader;

    RtfTable()
    {
        // Greys from 0 to 0xF0F0F0. No two entries are equal, also after entry 1 is replaced, so
        // an exact colour has one index.
        for (int32_t i = 0; i < 16; ++i)
            palette.push_back(i * 0x101010);
        palette[1] = 0x0000FF; // red
        using K = com::MemberKind;
        using com::Args;
        // Registers one member under the next free number, with its least and greatest argument
        // count.
        const auto add = [this](const char* name, K kind, int n0, int n1, com::Thunk body) {
            // A property's get and let share one id.
            int32_t id = static_cast<int32_t>(table.Members().size() + 1);
            table.GetIDOfName(name, id);
            table.Add({name, id, kind, n0, n1,
                       [this, name, kind, body](Args& a, rt::Variant& r) {
                           // Logged before the body runs, so a call that throws is recorded too,
                           // and SetKeloProperty can add its arguments to the last entry.
                           calls.push_back(kind == K::Let ? std::string(name) + "=" + Shown(a[0]) : std::string(name));
                           body(a, r);
                       }});
        };
        // Texts cross in the instance's code page, as the control's own
        // members take them.
        const int page = LibMath::CodePageOf(prgGlobals::SettingsOf(in.klIndex()));
        // The page is captured by value because the handlers keep copies of this lambda after the
        // constructor has returned.
        const auto text = [page](const std::string& bytes) {
            return rt::CodePage::Get(page).BytesToText(QByteArray::fromStdString(bytes));
        };
        const auto bytes = [page](const rt::Variant& v) {
            return rt::CodePage::Get(page).TextToBytes(v.toText()).toStdString();
        };
        add("GetFonts", K::Method, 2, 2, [this, text](Args& a, rt::Variant& r) {
            std::vector<rt::Variant> n, s;
            for (const std::string& f : fontNames)
                n.emplace_back(text(f));
            for (int32_t c : fontSets)
                s.emplace_back(c);
            // The lists go back through the arguments. The result is the highest font number, 2
            // for the initial three entries, and not the size of the arrays.
            a[0] = rt::Variant::Array(8, n);
            a[1] = rt::Variant::Array(3, s);
            r = rt::Variant(int16_t(fontNames.size() - 1));
        });
        add("SetFonts", K::Method, 2, 2, [this, bytes](Args& a, rt::Variant& r) {
            fontNames.clear();
            fontSets.clear();
            for (const rt::Variant& v : a[0].arrayItems())
                fontNames.push_back(bytes(v));
            for (const rt::Variant& v : a[1].arrayItems())
                fontSets.push_back(v.toLong());
            // Only the names are kept for each call; the character sets of an earlier call are
            // lost when the next one replaces them.
            fontsSet.push_back(fontNames);
            r = rt::Variant(true);
        });
        add("FontName", K::Get, 0, 0, [this, text](Args&, rt::Variant& r) { r = rt::Variant(text(fontName)); });
        add("FontCharset", K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(fontCharset); });
        add("GetPalette", K::Method, 1, 1, [this](Args& a, rt::Variant& r) {
            std::vector<rt::Variant> p;
            for (int32_t c : palette)
                p.emplace_back(c);
            a[0] = rt::Variant::Array(3, p);
            r = rt::Variant(int16_t(palette.size()));
        });
        add("NearestPaletteIndexColor", K::Method, 1, 1, [this](Args& a, rt::Variant& r) {
            const int32_t c = a[0].toLong();
            // Finds exact matches only, the first one winning. 0x0000FF gives 1 in the initial
            // palette, while a colour that is not there gives 0, the same answer as for black.
            int16_t best = 0;
            for (size_t i = 0; i < palette.size(); ++i)
                if (palette[i] == c) {
                    best = int16_t(i);
                    break;
                }
            r = rt::Variant(best);
        });
        add("SetPalette", K::Method, 1, 1, [this](Args& a, rt::Variant& r) {
            palette.clear();
            for (const rt::Variant& v : a[0].arrayItems())
                palette.push_back(v.toLong());
            palettesSet.push_back(palette);
            r = rt::Variant(true);
        });
        // The count test comes first because indexing the map with an unknown number would insert
        // an entry.
        add("GetKeloProperty", K::Method, 1, 1,
            [this](Args& a, rt::Variant& r) { r = props.count(a[0].toLong()) ? props[a[0].toLong()] : rt::Variant(); });
        add("SetKeloProperty", K::Method, 2, 2, [this](Args& a, rt::Variant& r) {
            // Extends the wrapper's entry, for example to SetKeloProperty(45,2), so Count must be
            // given that whole text.
            calls.back() += "(" + Shown(a[0]) + "," + Shown(a[1]) + ")";
            props[a[0].toLong()] = a[1];
            r = rt::Variant(true);
        });
        add("AutoRedraw", K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(autoRedraw); });
        add("AutoRedraw", K::Let, 1, 1, [this](Args& a, rt::Variant&) { autoRedraw = a[0].toBool(); });
        add("UndoRecorderOn", K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(undoRecorder); });
        add("UndoRecorderOn", K::Let, 1, 1, [this](Args& a, rt::Variant&) { undoRecorder = a[0].toBool(); });
        add("hDC", K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(dc.h); });
        add("Command", K::Let, 1, 1, [this](Args& a, rt::Variant&) { command = a[0].toLong(); });
        add("Add_Line", K::Method, 6, 11, [this](Args& a, rt::Variant& r) {
            lines.push_back({a[0].toSingle(), a[1].toSingle(), a[2].toSingle(), a[3].toSingle(), a[4].toSingle(),
                             a[5].toSingle(), a.Given()});
            // The number of the new line, counted from 1.
            r = rt::Variant(int32_t(lines.size()));
        });
        add("Add_Text", K::Method, 4, 17, [this, bytes](Args& a, rt::Variant& r) {
            if (failAddText)
                throw rt::Error(5);
            RtfTextCall t;
            t.text = bytes(a[0]);
            t.x = a[1].toSingle(), t.y = a[2].toSingle(), t.z = a[3].toSingle();
            t.props = a[4];
            t.scale = a[5].toSingle(), t.font = a[6].toInt(), t.angle = a[7].toSingle();
            t.clr = a[8].toInt(), t.width = a[9].toInt(), t.style = a[10].toInt(), t.layer = a[11].toInt();
            t.bold = a[12].toBool(), t.italic = a[13].toBool(), t.underline = a[14].toBool();
            t.strike = a[15].toBool(), t.charset = a[16].toLong();
            t.autoRedraw = autoRedraw, t.undoRecorder = undoRecorder, t.textScale = props[45].toSingle();
            texts.push_back(t);
            r = rt::Variant(int32_t(texts.size()));
        });
        // The reader keeps the address of table, which is declared before it and so outlives it.
        reader.oKelo = &table;
        reader.mIndex = in.klIndex();
    }

    // A value as the call record shows it: True/False, or the number.
    static std::string Shown(const rt::Variant& v)
    {
        // Booleans are picked out first, since they would otherwise be written as numbers.
        if (v.type() == rt::Variant::Type::Boolean)
            return v.toBool() ? "True" : "False";
        return QString::number(v.toDouble()).toStdString();
    }

    std::string Write(const std::string& bytes, const std::string& name = "in.rtf")
    {
        const std::string file = QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString();
        // Binary mode keeps the line ends as given. The unnamed stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // Imports the document at (100, 200, 3) on layer 4 with one property.
    bool Import(const std::string& bytes)
    {
        return reader.ImportRTF(Write(bytes), 100, 200, 3, 4, rt::Variant("k=v"));
    }
    // Drawing units of a twip count at print unit 10.
    static float Units(double twips) { return static_cast<float>(twips / 1440 * 254 / 10); }
    int Count(const std::string& call) const
    {
        // Compares whole entries: a let is found only with its value, as in AutoRedraw=False.
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }
};

// A document of one font (0, Arial, character set 0) and the body.
inline std::string RtfDoc(const std::string& body, const std::string& header = "")
{
    // The header text follows the font table. The line break after it ends a control word standing
    // last there, which would otherwise run into the letters of the body.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}" + header + "\r\n" + body + "}";
}
