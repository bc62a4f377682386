// The dispatch table, event connections and the property bag.
#include "platform/com/Dispatch.h"
#include "platform/com/FontObject.h"
#include "platform/com/PropertyBag.h"
#include "platform/runtime/Runtime.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks a table of callable members reached by id or by name, event connections to a sink, a
// property bag held in memory or in an ini file, typed arrays and the size of a font object.
// Sample serves the dispatch tests: its entries read and write its own fields, results come back
// through a Variant the caller passes, and failures come back as a status code that the tests
// compare. Each test builds its own objects, so no state passes from one test to the next.
struct Sample {
    int16_t width = 1;
    int calls = 0;
    // The two numbers after the kind are the fewest and the most arguments a member takes, so Swap
    // with 2 and 3 refuses one argument and four. The lambdas hold this, so a copied Sample would
    // still work on the fields of the first one.
    com::DispatchTable table{{
        {"Width", 0x68030249, com::MemberKind::Get, 0, 0, [this](com::Args&, rt::Variant& r) { r = width; }},
        {"Width", 0x68030249, com::MemberKind::Let, 1, 1, [this](com::Args& a, rt::Variant&) { width = a[0].toInt(); }},
        // Swap(a, b, [scale]): writes both back; scale missing counts as 1.
        {"Swap", 0x60030001, com::MemberKind::Method, 2, 3,
         [this](com::Args& a, rt::Variant& r) {
             // Counted before the first conversion, so a call that then fails on its argument
             // types is still seen as having reached the body.
             ++calls;
             // Missing is asked before a[2] is touched, because a caller may pass just two
             // arguments.
             const float s = a.Missing(2) ? 1.0f : a[2].toSingle();
             // The copy keeps the first argument, which the next line overwrites. With 1, 2 and a
             // scale of 10 the caller gets back 20 and 10.
             const rt::Variant t = a[0];
             a[0] = rt::Variant(a[1].toSingle() * s);
             a[1] = rt::Variant(t.toSingle() * s);
             r = true;
         }},
        // A member's own failure: its code as raised, its result as left.
        {"Fail", 0x60030002, com::MemberKind::Method, 0, 0,
         [](com::Args&, rt::Variant& r) {
             // Set before the throw so that the failure test can tell whether Invoke keeps a
             // result when the body fails.
             r = false;
             throw com::MemberFailure{com::RuntimeFailure(13, "Type mismatch")};
         }},
    }};
};

// Get and let have one id, and Invoke without a kind picks by the number of arguments: one runs
// the let, none the get.
TEST(ComDispatch, GetAndLetShareAnIdAndNamesIgnoreCase)
{
    Sample s;
    int32_t id = 0;
    ASSERT_TRUE(s.table.GetIDOfName("wIDTH", id).Ok());
    EXPECT_EQ(id, 0x68030249);
    std::vector<rt::Variant> args{rt::Variant(7)};
    rt::Variant r;
    ASSERT_TRUE(s.table.Invoke(id, args, r).Ok()); // one argument: the let
    std::vector<rt::Variant> none;
    ASSERT_TRUE(s.table.Invoke(id, none, r).Ok());
    EXPECT_EQ(r.toInt(), 7);
    // 2 is the type code of a 16-bit Integer: the get hands out the int16_t field, whatever type
    // the let was given.
    EXPECT_EQ(r.VarType(), 2);
}

TEST(ComDispatch, ArgumentsAreWrittenBackAndOptionalsMayBeMissing)
{
    Sample s;
    std::vector<rt::Variant> args{rt::Variant(1.0f), rt::Variant(2.0f)};
    rt::Variant r;
    ASSERT_TRUE(s.table.InvokeByName("swap", com::MemberKind::Method, args, r).Ok());
    // The optional argument that was left out must not show up as an extra element in the caller's
    // vector.
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0].toSingle(), 2.0f);
    EXPECT_EQ(args[1].toSingle(), 1.0f);
    EXPECT_TRUE(r.toBool());
    std::vector<rt::Variant> three{rt::Variant(1.0f), rt::Variant(2.0f), rt::Variant(10.0f)};
    ASSERT_TRUE(s.table.Invoke(0x60030001, three, r).Ok());
    EXPECT_EQ(three[0].toSingle(), 20.0f);
}

TEST(ComDispatch, FailuresAreCodesNeverExceptions)
{
    Sample s;
    rt::Variant r;
    struct Case {
        int32_t id;
        std::vector<rt::Variant> args;
        int32_t code;
    };
    // A runtime error comes back as 0x800A0000 plus its number: overflow, 6, gives 0x800A0006 and
    // type mismatch, 13, gives 0x800A000D.
    const std::vector<Case> cases = {
        {0x60039999, {}, static_cast<int32_t>(0x80020003)},                           // unknown member
        {0x60030001, {rt::Variant(1)}, static_cast<int32_t>(0x8002000E)},             // too few
        {0x60030001, {1, 2, 3, 4}, static_cast<int32_t>(0x8002000E)},                 // too many
        {0x60030001, {rt::Variant("x"), rt::Variant(1)}, static_cast<int32_t>(0x80020005)}, // type mismatch
        {0x68030249, {rt::Variant(100000)}, static_cast<int32_t>(0x800A0006)},        // overflow (error 6)
        {0x60030002, {}, static_cast<int32_t>(0x800A000D)},                           // the member's own code
    };
    // Each case is copied because Invoke may write into the arguments and the list is const.
    for (Case c : cases) {
        EXPECT_EQ(s.table.Invoke(c.id, c.args, r).number, c.code) << std::hex << c.id;
    }
    int32_t id = 0;
    EXPECT_EQ(s.table.GetIDOfName("Nothing", id).number, static_cast<int32_t>(0x80020003));
    EXPECT_EQ(s.calls, 1); // only the type mismatch reached the body
    std::vector<rt::Variant> none;
    s.table.Invoke(0x60030002, none, r);
    EXPECT_EQ(r.VarType(), 11); // the Boolean the body left
}

// A sink that notes the ids in the order they arrive and answers through the last argument.
struct Recorder : com::EventSink {
    std::vector<int32_t> ids;
    void Event(int32_t dispId, std::vector<rt::Variant>& args) override
    {
        ids.push_back(dispId);
        // An event may come without arguments, and back() on an empty vector is undefined.
        if (!args.empty())
            args.back() = rt::Variant(true); // a cancel flag flows back
    }
};

TEST(ComDispatch, SinksReceiveEventsByReferenceUntilDisconnected)
{
    com::ConnectionPoint cp("{1763AE04-D1D5-4D96-8C1F-47680818B829}");
    Recorder a;
    const int32_t cookie = cp.Advise(&a);
    // A sink advised twice keeps one connection and one cookie. Were it entered twice, the list at
    // the end would hold 16 two times, or 17 after the single Unadvise.
    EXPECT_EQ(cp.Advise(&a), cookie);
    std::vector<rt::Variant> args{rt::Variant(false)};
    cp.Fire(16, args);
    EXPECT_TRUE(args[0].toBool());
    cp.Unadvise(cookie);
    cp.Fire(17, args);
    EXPECT_EQ(a.ids, std::vector<int32_t>{16});
}

TEST(ComPropertyBag, DefaultsAreLeftOutAndTypesKept)
{
    QTemporaryDir dir;
    QSettings file(dir.filePath("bag.ini"), QSettings::IniFormat);
    com::PropertyBag memory;
    com::PropertyBag onFile(file, "Kelo1");
    // Both kinds of bag must follow the same rules, so the ini file has to bring back the type as
    // well as the value.
    for (com::PropertyBag* bag : {&memory, &onFile}) {
        // The default is compared by value: a Long 3 against an Integer 3 counts as equal, and
        // nothing is stored.
        bag->Write("ScrollBars", rt::Variant(3), rt::Variant(int16_t(3)));
        bag->Write("BorderStyle", rt::Variant(1), rt::Variant(int16_t(0)));
        bag->Write("Pen3DHeight", rt::Variant(2.5f), rt::Variant(3.1f));
        bag->Write("FontName", rt::Variant("Courier New"), rt::Variant("Arial"));
        bag->Write("Enabled", rt::Variant(false), rt::Variant(true));
        bag->Write("PenWidth", rt::Variant(int16_t(4)), rt::Variant(int16_t(1)));
        EXPECT_FALSE(bag->Contains("ScrollBars"));
        // 3 is the type code of a Long, the type written, not that of the Integer default.
        EXPECT_EQ(bag->Read("BorderStyle", rt::Variant(int16_t(0))).VarType(), 3);
        EXPECT_EQ(bag->Read("Pen3DHeight", rt::Variant(3.1f)).VarType(), 4);
        EXPECT_EQ(bag->Read("Pen3DHeight", rt::Variant(3.1f)).toSingle(), 2.5f);
        EXPECT_EQ(bag->Read("FontName", rt::Variant("Arial")).toString(), "Courier New");
        EXPECT_EQ(bag->Read("Enabled", rt::Variant(true)).VarType(), 11);
        EXPECT_FALSE(bag->Read("Enabled", rt::Variant(true)).toBool());
        EXPECT_EQ(bag->Read("PenWidth", rt::Variant(int16_t(1))).VarType(), 2);
        EXPECT_EQ(bag->Read("PenPointRadius", rt::Variant(0.2f)).toSingle(), 0.2f);
        // Writing the default again removes what was there.
        bag->Write("BorderStyle", rt::Variant(0), rt::Variant(int16_t(0)));
        EXPECT_FALSE(bag->Contains("BorderStyle"));
        // A Double is refused with an error, and the list of keys below shows that it leaves no
        // entry.
        EXPECT_THROW(bag->Write("When", rt::Variant(1.5), rt::Variant(0.0)), rt::Error);
    }
    // The keys come in the order of writing. ScrollBars equalled its default and BorderStyle was
    // removed when its default was written.
    EXPECT_EQ(memory.Keys(), (QStringList{"Pen3DHeight", "FontName", "Enabled", "PenWidth"}));
}

TEST(ComPropertyBag, UnreadableEntriesGiveTheDefault)
{
    QTemporaryDir dir;
    QSettings file(dir.filePath("bag.ini"), QSettings::IniFormat);
    // 99999 is over 32767, the largest 16-bit Integer, so the reader must give the default and not
    // a shortened number.
    file.setValue("K/PenWidth", "2:99999");
    file.setValue("K/FontSize", "garbage");
    com::PropertyBag bag(file, "K");
    EXPECT_EQ(bag.Read("PenWidth", rt::Variant(int16_t(1))).toInt(), 1);
    EXPECT_EQ(bag.Read("FontSize", rt::Variant(8)).toLong(), 8);
}

TEST(ComVariantArray, ArraysKeepTheirElementType)
{
    rt::Variant a = rt::Variant::Array(3, {rt::Variant(5), rt::Variant(7)});
    // 8195 is the array flag 8192 plus 3, the code of the Long elements.
    EXPECT_EQ(a.VarType(), 8195);
    EXPECT_EQ(a.arrayItems().size(), 2u);
    EXPECT_EQ(a, rt::Variant::Array(3, {rt::Variant(5), rt::Variant(7)}));
    // The same items under another element type make a different array.
    EXPECT_NE(a, rt::Variant::Array(4, {rt::Variant(5), rt::Variant(7)}));
    EXPECT_THROW(a.toLong(), rt::Error);
}

} // namespace

// A higher layer's entry under an id and kind present replaces the stand-in
// in its place; the other kind of the same id stays.
TEST(ComDispatch, PutReplacesTheEntryOfTheSameIdAndKind)
{
    // The first let writes -1 here, so a 12 at the end proves that the later entry ran.
    int16_t stored = 0;
    com::DispatchTable t{{
        {"FontSize", 0x68030261, com::MemberKind::Get, 0, 0, [](com::Args&, rt::Variant& r) { r = int32_t(8); }},
        {"FontSize", 0x68030261, com::MemberKind::Let, 1, 1, [&](com::Args&, rt::Variant&) { stored = -1; }},
    }};
    t.Put({"FontSize", 0x68030261, com::MemberKind::Let, 1, 1,
           [&](com::Args& a, rt::Variant&) { stored = a[0].toInt(); }});
    t.Put({"Other", 0x60030001, com::MemberKind::Method, 0, 0, [](com::Args&, rt::Variant& r) { r = true; }});
    // Two entries at the start and one new id make three. The let is still at index 1, so it was
    // replaced where it stood and not appended.
    ASSERT_EQ(t.Members().size(), 3u);
    EXPECT_EQ(t.Members()[1].kind, com::MemberKind::Let);
    std::vector<rt::Variant> args{rt::Variant(12)};
    rt::Variant r;
    ASSERT_TRUE(t.InvokeByName("fontsize", com::MemberKind::Let, args, r).Ok());
    EXPECT_EQ(stored, 12);
    std::vector<rt::Variant> none;
    ASSERT_TRUE(t.Invoke(0x68030261, com::MemberKind::Get, none, r).Ok());
    EXPECT_EQ(r.toLong(), 8);
}

// The font object's size is a Currency: four decimals.
TEST(ComFontObject, SizeIsACurrency)
{
    com::FontObject f;
    EXPECT_EQ(f.Size(), 8.0);
    // The third case is also the value the refused one below must leave in place.
    const std::pair<double, double> cases[] = {{8.25, 8.25}, {1.23456, 1.2346}, {-3.5, -3.5}};
    for (const auto& [in, out] : cases) {
        f.Size(in);
        EXPECT_DOUBLE_EQ(f.Size(), out) << in;
    }
    try {
        // 1e300 is far beyond the range of a Currency, so the setter throws overflow, error 6,
        // before it changes the size.
        f.Size(1e300);
        ADD_FAILURE() << "accepted";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    EXPECT_DOUBLE_EQ(f.Size(), -3.5);
}
