// RTF documents of any bytes through the reader into a member table that
// answers every member it calls: the import ends, reads nothing outside the
// document and its tables (the sanitizers catch a read outside them), makes
// no more items than the document has characters, and always hands the
// state it switched back.
#include "control/common/KeloParts.h"
#include "control/common/cKeloProp.h"
#include "control/common/prgGlobals.h"
#include "control/exchange/rtf/RtfImport.h"
#include "platform/com/Dispatch.h"
#include "platform/gdi/Gdi.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Stands in for the drawing control: the reader calls its members through the table, and the
// fields keep what the final check needs. Several handlers capture this, so the object must stay
// at one address for as long as the table is in use.
struct RtfFuzzControl {
    com::DispatchTable table;
    size_t items = 0;
    bool autoRedraw = true, recorder = false;
    float textScale = 2;
    gdi::HDC dc = gdi::CreateWindowDC(0, 100, 100);

    RtfFuzzControl()
    {
        using K = com::MemberKind;
        using com::Args;
        // Answers through its arguments: two parallel arrays of three entries, with the font name
        // at index 1 and empty names at 0 and 2. The result 2 is the highest index, not the number
        // of entries.
        table.Add({"GetFonts", 1, K::Method, 2, 2, [](Args& a, rt::Variant& r) {
                       a[0] = rt::Variant::Array(8, {rt::Variant(""), rt::Variant("Arial"), rt::Variant("")});
                       a[1] = rt::Variant::Array(3, {rt::Variant(0), rt::Variant(0), rt::Variant(-1)});
                       r = rt::Variant(int16_t{2});
                   }});
        table.Add({"SetFonts", 2, K::Method, 2, 2, [](Args& a, rt::Variant& r) {
                       // Names and their companion values must stay parallel, with no more than
                       // 248 entries handed back.
                       if (a[0].arrayItems().size() != a[1].arrayItems().size() || a[0].arrayItems().size() > 248)
                           __builtin_trap();
                       r = rt::Variant(true);
                   }});
        table.Add({"FontName", 3, K::Get, 0, 0, [](Args&, rt::Variant& r) { r = rt::Variant("Arial"); }});
        table.Add({"FontCharset", 4, K::Get, 0, 0, [](Args&, rt::Variant& r) { r = rt::Variant(161); }});
        table.Add({"GetPalette", 5, K::Method, 1, 1, [](Args& a, rt::Variant& r) {
                       std::vector<rt::Variant> p(16, rt::Variant(0));
                       a[0] = rt::Variant::Array(3, p);
                       r = rt::Variant(int16_t{16});
                   }});
        // Always answers 300, beyond the 16 entries GetPalette gives and the 255 SetPalette
        // accepts, so the reader has to cope with an index outside its colour table.
        table.Add({"NearestPaletteIndexColor", 6, K::Method, 1, 1,
                   [](Args&, rt::Variant& r) { r = rt::Variant(int16_t{300}); }});
        table.Add({"SetPalette", 7, K::Method, 1, 1, [](Args& a, rt::Variant& r) {
                       if (a[0].arrayItems().size() > 255)
                           __builtin_trap();
                       r = rt::Variant(true);
                   }});
        table.Add({"GetKeloProperty", 8, K::Method, 1, 1, [this](Args& a, rt::Variant& r) {
                       const int32_t p = a[0].toLong();
                       r = p == 45 ? rt::Variant(textScale) : (p == 63 ? rt::Variant(10.0f) : rt::Variant(0.0f));
                   }});
        // Only property 45 is stored; other writes are accepted and dropped. A changed text scale
        // therefore stays visible until the reader writes the old one back.
        table.Add({"SetKeloProperty", 9, K::Method, 2, 2, [this](Args& a, rt::Variant& r) {
                       if (a[0].toLong() == 45)
                           textScale = a[1].toSingle();
                       r = rt::Variant(true);
                   }});
        // The Get and Let entries of a switch share one field, so the reader reads back what it
        // set and the end state can be checked.
        table.Add({"AutoRedraw", 10, K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(autoRedraw); }});
        table.Add({"AutoRedraw", 10, K::Let, 1, 1, [this](Args& a, rt::Variant&) { autoRedraw = a[0].toBool(); }});
        table.Add({"UndoRecorderOn", 11, K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(recorder); }});
        table.Add({"UndoRecorderOn", 11, K::Let, 1, 1, [this](Args& a, rt::Variant&) { recorder = a[0].toBool(); }});
        table.Add({"hDC", 12, K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(dc); }});
        table.Add({"Command", 13, K::Let, 1, 1, [](Args&, rt::Variant&) {}});
        table.Add({"Add_Line", 14, K::Method, 6, 11, [this](Args&, rt::Variant& r) { r = rt::Variant(static_cast<int32_t>(++items)); }});
        table.Add({"Add_Text", 15, K::Method, 4, 17, [this](Args& a, rt::Variant& r) {
                       // The table admits 4 to 17 arguments, but the reader must pass all 17, with
                       // finite values at indices 1 and 2.
                       if (a.Given() != 17 || !std::isfinite(a[1].toSingle()) || !std::isfinite(a[2].toSingle()))
                           __builtin_trap();
                       r = rt::Variant(static_cast<int32_t>(++items));
                   }});
    }
};

// Registers one instance per thread on the first call and returns the same index afterwards;
// klIndex 0 means not yet registered. The count is read after AddInstance has run, and KeloProp is
// set before Register.
int32_t RtfFuzzInstance()
{
    thread_local KeloParts parts;
    thread_local cKeloProp prop{KeloParts::None()};
    if (parts.klIndex == 0) {
        prgGlobals::AddInstance();
        parts.klIndex = prgGlobals::InstanceCount;
        parts.KeloProp = &prop;
        prgGlobals::Register(parts);
    }
    return parts.klIndex;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Qt keeps references to argc and argv, so they must live as long as the application object.
    static int argc = 1;
    static char name[] = "fuzz_control_rtfimport";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process, reachable: the font caches it holds
    // are not torn down before the leak check.
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    static QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("f.rtf")).toStdString();
    // Mode "wb" truncates, so nothing of a longer earlier input remains; an empty input leaves an
    // empty file.
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Shared by all inputs: only the item count is reset, and the check below ensures that each
    // run starts with the switches and scale at their initial values.
    static RtfFuzzControl control;
    control.items = 0;
    RtfImport reader;
    reader.oKelo = &control.table;
    reader.mIndex = RtfFuzzInstance();
    // No catch here: an exception leaving the import ends the run as a failure.
    reader.ImportRTF(path, 0, 0, 0, 0, rt::Variant());
    // The scale is compared exactly, so the reader must write back the very value it read. With an
    // empty input, even one item traps.
    if (control.items > size || !control.autoRedraw || control.recorder || control.textScale != 2)
        __builtin_trap();
    return 0;
}
