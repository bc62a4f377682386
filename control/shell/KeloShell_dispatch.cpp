// The entries of the shell's members in the control's dispatch table.
#include "control/shell/KeloShell.h"

#include "platform/runtime/Runtime.h"

namespace {

using com::Args;
using com::MemberKind;
using K = com::MemberKind;

// The text leaves the Variant as UTF-8, the encoding toStdString writes. The getters turn it back
// with QString::fromStdString, which reads UTF-8, so a path with accented letters survives the
// round trip only while both sides keep to it.
std::string Text(const rt::Variant& v)
{
    return v.toString().toStdString();
}

// A Single by reference: read, let the member change it, write it back.
struct Singles {
    // Held by reference, so that Back reaches the arguments of the call itself; a Singles must not
    // outlive the handler that made it.
    Args& a;
    std::vector<float> v;
    // The caller must have at least n arguments, as the loop checks nothing. The handlers below
    // ask for 6 or 4 and register their members with that same number as both counts.
    Singles(Args& args, size_t n) : a(args)
    {
        for (size_t i = 0; i < n; ++i)
            v.push_back(a[i].toSingle());
    }
    // Writes back every value, also when the member returned false and changed none. An argument
    // that came in as the double 0.1 then returns as the nearest float, about 0.10000000149.
    void Back()
    {
        for (size_t i = 0; i < v.size(); ++i)
            a[i] = rt::Variant(v[i]);
    }
};

} // namespace

// The handlers put into the table capture this, so the table must not call them once the shell is
// gone. The helper lambdas capture by reference and serve only while this method runs; what they
// store in the table captures by value.
void KeloShell::AddDispatchMembers(com::DispatchTable& t)
{
    auto prop = [&](const char* name, int32_t id, std::function<rt::Variant()> get,
                    std::function<void(const rt::Variant&)> let) {
        // Getter and setter become two entries under one name and id, told apart by their kind.
        // The handler takes its own copy of get, because the parameter ends with this call. An
        // empty let adds no second entry, which leaves the property read-only.
        t.Add({name, id, K::Get, 0, 0, [get](Args&, rt::Variant& r) { r = get(); }});
        if (let)
            t.Add({name, id, K::Let, 1, 1, [let](Args& a, rt::Variant&) { let(a[0]); }});
    };
    // Lifecycle and sessions.
    prop("BackColor", 0x68030245, [this] { return rt::Variant(BackColor()); },
         [this](const rt::Variant& v) { BackColor(v.toLong()); });
    prop("AutoRedraw", 0x68030244, [this] { return rt::Variant(AutoRedraw()); },
         [this](const rt::Variant& v) { AutoRedraw(v.toBool()); });
    // The one argument may be left out. It then becomes an empty string, so StartKelo is called
    // with a name either way.
    t.Add({"StartKelo", 0x60030348, K::Method, 0, 1, [this](Args& a, rt::Variant& r) {
               std::string name = a.Missing(0) ? std::string() : Text(a[0]);
               r = StartKelo(name);
           }});
    prop("filename", 0x68030242, [this] { return rt::Variant(QString::fromStdString(filename())); },
         [this](const rt::Variant& v) { filename(Text(v)); });
    t.Add({"EndKelo", 0x600302b5, K::Method, 0, 0, [this](Args&, rt::Variant&) { EndKelo(); }});
    t.Add({"DirsSet", 0x600302b6, K::Method, 4, 4,
           [this](Args& a, rt::Variant&) { DirsSet(Text(a[0]), Text(a[1]), Text(a[2]), Text(a[3])); }});
    // The four arguments are output only: their incoming values are not read. Each string starts
    // empty, so one that DirsGet leaves alone reaches the caller as empty text.
    t.Add({"DirsGet", 0x600302b7, K::Method, 4, 4, [this](Args& a, rt::Variant&) {
               std::string d[4];
               DirsGet(d[0], d[1], d[2], d[3]);
               for (size_t i = 0; i < 4; ++i)
                   a[i] = rt::Variant(QString::fromStdString(d[i]));
           }});
    prop("PauseKelo", 0x6803023c, [this] { return rt::Variant(PauseKelo()); },
         [this](const rt::Variant& v) { PauseKelo(v.toBool()); });
    prop("ContinueUndo", 0x6803023b, [this] { return rt::Variant(ContinueUndo()); },
         [this](const rt::Variant& v) { ContinueUndo(v.toBool()); });
    t.Add({"GetKeloEvents", 0x60030295, K::Method, 0, 0, [this](Args&, rt::Variant& r) { r = GetKeloEvents(); }});

    // The properties kept in the bag.
    prop("IsChanged", 0x68030268, [this] { return rt::Variant(IsChanged()); },
         [this](const rt::Variant& v) { IsChanged(v.toBool()); });
    prop("BorderStyle", 0x68030260, [this] { return rt::Variant(BorderStyle()); },
         [this](const rt::Variant& v) { BorderStyle(v.toLong()); });
    prop("ScrollBars", 0x68030251, [this] { return rt::Variant(int32_t(ScrollBars())); },
         [this](const rt::Variant& v) { ScrollBars(v.toInt()); });
    prop("Enabled", 0x68030250, [this] { return rt::Variant(Enabled()); },
         [this](const rt::Variant& v) { Enabled(v.toBool()); });
    prop("LockEdit", 0x6803024f, [this] { return rt::Variant(LockEdit()); },
         [this](const rt::Variant& v) { LockEdit(v.toBool()); });
    prop("UndoRecorderOn", 0x68030236, [this] { return rt::Variant(UndoRecorderOn()); },
         [this](const rt::Variant& v) { UndoRecorderOn(v.toBool()); });
    prop("PauseKeloEvents", 0x68030235, [this] { return rt::Variant(PauseKeloEvents()); },
         [this](const rt::Variant& v) { PauseKeloEvents(v.toBool()); });
    // The name is what the table publishes and the key is what PenOrFont and PenOrFontStandIn are
    // asked for. They differ only in the case of pencolor.
    struct PenFont {
        const char* name;
        const char* key;
        int32_t id;
    };
    // The first entry must keep its type spelled out: the compiler takes the type of the whole
    // list from it, and the bare braces after it give none.
    for (const PenFont& p : {PenFont{"pencolor", "PenColor", 0x6803025f}, {"PenWidth", "PenWidth", 0x6803025e},
                             {"PenLayer", "PenLayer", 0x6803025d}, {"PenLineStyle", "PenLineStyle", 0x6803025c},
                             {"PenPointStyle", "PenPointStyle", 0x6803025b},
                             {"Pen3DElevetion", "Pen3DElevetion", 0x6803025a},
                             {"Pen3DHeight", "Pen3DHeight", 0x68030259},
                             {"PenFontNumber", "PenFontNumber", 0x68030258},
                             {"PenPointRadius", "PenPointRadius", 0x68030257},
                             {"PenLineStyleScale", "PenLineStyleScale", 0x68030256},
                             {"PenFontScale", "PenFontScale", 0x68030255}, {"Language", "Language", 0x68030254},
                             {"FontName", "FontName", 0x68030267}, {"FontUnderline", "FontUnderline", 0x68030266},
                             {"FontStrikethrough", "FontStrikethrough", 0x68030265},
                             {"FontItalic", "FontItalic", 0x68030264}, {"FontBold", "FontBold", 0x68030263},
                             {"FontCharset", "FontCharset", 0x68030262}, {"FontSize", "FontSize", 0x68030261}}) {
        // Copies the pointer out of p, since the list p refers to ends with the loop while the
        // handlers live on. The string literal it points to lasts as long as the program.
        const char* key = p.key;
        prop(p.name, p.id, [this, key] { return PenOrFont(key); },
             [this, key](const rt::Variant& v) { PenOrFontStandIn(key, v); });
    }

    // Surface and bounds.
    prop("Width", 0x68030249, [this] { return rt::Variant(Width()); },
         [this](const rt::Variant& v) { Width(v.toLong()); });
    prop("Height", 0x68030248, [this] { return rt::Variant(Height()); },
         [this](const rt::Variant& v) { Height(v.toLong()); });
    t.Add({"hDC", 0x6803024c, K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(host_.hDC()); }});
    t.Add({"hwnd", 0x6803024b, K::Get, 0, 0, [this](Args&, rt::Variant& r) { r = rt::Variant(host_.PublicHwnd()); }});
    t.Add({"CalcBoundsDrawing", 0x600302b8, K::Method, 0, 0, [this](Args&, rt::Variant&) { CalcBoundsDrawing(); }});
    using Six = bool (KeloShell::*)(float&, float&, float&, float&, float&, float&);
    using Four = bool (KeloShell::*)(float&, float&, float&, float&);
    // The pointer type fixes the signature, so a member with other parameters does not compile
    // here. The result goes to r, and the arguments are written back after the member has run.
    auto six = [&](const char* name, int32_t id, Six f) {
        t.Add({name, id, K::Method, 6, 6, [this, f](Args& a, rt::Variant& r) {
                   Singles s(a, 6);
                   r = (this->*f)(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]);
                   s.Back();
               }});
    };
    // Same path as for six values, in the order xMin, yMin, xMax, yMax. The write back matters for
    // SetBoundsZoom, which puts its ends in order: an accepted 5, 0, 2, 4 comes back to the caller
    // as 2, 0, 5, 4.
    auto four = [&](const char* name, int32_t id, Four f) {
        t.Add({name, id, K::Method, 4, 4, [this, f](Args& a, rt::Variant& r) {
                   Singles s(a, 4);
                   r = (this->*f)(s.v[0], s.v[1], s.v[2], s.v[3]);
                   s.Back();
               }});
    };
    six("GetBoundsSelectedItems", 0x600302b9, &KeloShell::GetBoundsSelectedItems);
    four("SetBoundsStretch", 0x600302ba, &KeloShell::SetBoundsStretch);
    six("GetBoundsDrawing", 0x600302bb, &KeloShell::GetBoundsDrawing);
    // Can move the drawing area as well: with an area from 0 to 100 in x, an xMax of 150 makes the
    // member call SetBoundsKelo with 150 first. Bounds in z widen nothing.
    six("SetBoundsDrawing", 0x600302bc, &KeloShell::SetBoundsDrawing);
    six("GetBoundsKelo", 0x600302bd, &KeloShell::GetBoundsKelo);
    six("SetBoundsKelo", 0x600302be, &KeloShell::SetBoundsKelo);
    four("GetBoundsZoom", 0x600302bf, &KeloShell::GetBoundsZoom);
    four("SetBoundsZoom", 0x600302c0, &KeloShell::SetBoundsZoom);

    // The command property.
    prop("Command", 0x6803024e, [this] { return rt::Variant(Command()); },
         [this](const rt::Variant& v) { Command(v.toLong()); });
}
