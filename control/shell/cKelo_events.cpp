/*
 * Raises the control's events and carries their arguments out to listeners and back. Each
 * KeloEventSource method calls the in-process listener first, if one is set, then hands the same
 * variables to Deliver. Deliver turns them into variants through the In overloads, fires the event
 * on the connected sinks and writes the answers back through the Back overloads. Arguments are
 * references throughout, so the code raising an event reads the final values, such as a cancel
 * flag, from its own variables afterwards. The ids passed to Deliver have to agree with those in
 * KeloEventTable.
 */
#include "control/shell/cKelo_events.h"

#include "platform/runtime/Runtime.h"

#include <QMimeData>
#include <QUrl>

const std::vector<KeloEventInfo>& KeloEventTable()
{
    // A row holds the event's id, its name and its argument count: OLEDragOver is 36 with 8
    // arguments, matching the eight that its method passes to Deliver. A new event needs a row
    // here, a method and the same id in that method's Deliver call; the compiler does not compare
    // them. Rows are not in id order (the first is 35, and 41 and 42 stand before 23), so look an
    // event up by its id field, not by position.
    static const std::vector<KeloEventInfo> table{
        {35, "OLECompleteDrag", 2},
        {36, "OLEDragOver", 8},
        {37, "OLEGiveFeedback", 3},
        {38, "OLESetData", 3},
        {39, "OLEStartDrag", 3},
        {40, "OLEDragDrop", 7},
        {1, "KeyDown", 2},
        {2, "KeyPress", 1},
        {3, "KeyUp", 2},
        {4, "SelectChange", 1},
        {5, "NewUserItems", 1},
        {6, "MouseDown", 4},
        {7, "MouseUp", 4},
        {8, "MouseMove", 4},
        {9, "DrawingRepainted", 1},
        {10, "HitTest", 3},
        {11, "ZoomChange", 4},
        {12, "PrintingPage", 2},
        {13, "SelectRegionStretch", 10},
        {14, "SetExternalLines", 7},
        {15, "SelectedPoints", 5},
        {16, "BeforeClick", 6},
        {17, "BeforeCopy", 4},
        {18, "BeforeMove", 4},
        {19, "BeforeRotate", 5},
        {20, "BeforeScale", 6},
        {21, "BeforeMirror", 6},
        {22, "BeforeTransform", 3},
        {41, "UserOsnap", 8},
        {42, "AutoOSnapType", 4},
        {23, "Click", 0},
        {24, "DblClick", 0},
        {25, "EnterFocus", 0},
        {26, "ExitFocus", 0},
        {27, "Hide", 0},
        {28, "Show", 0},
        {29, "MouseOut", 0},
        {30, "MouseIn", 0},
        {31, "MouseStop", 0},
        {32, "Change", 0},
        {33, "Paint", 0},
        {34, "Resize", 0},
    };
    // The table is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    return table;
}

namespace {

// ---- To a sink and back ---------------------------------------------------------------
rt::Variant In(int16_t v) { return rt::Variant(v); }
rt::Variant In(int32_t v) { return rt::Variant(v); }
rt::Variant In(float v) { return rt::Variant(v); }
// Without its own overload a bool would be promoted to an integer and reach the sink as a number.
rt::Variant In(bool v) { return rt::Variant(v); }
// Enums travel as 32-bit integers; the matching Back casts the number to the enum again.
rt::Variant In(KeloClickType v) { return rt::Variant(int32_t(v)); }
rt::Variant In(KeloOSnapType v) { return rt::Variant(int32_t(v)); }
// fromStdString reads the bytes as UTF-8, and toStdString in Back writes UTF-8, so non-ASCII text
// survives the round trip.
rt::Variant In(const std::string& s) { return rt::Variant(QString::fromStdString(s)); }

// The first argument of Array goes with the item type: 3 for int32_t here, 4 for float and 8 for
// the file paths below. An empty vector still gives an array, with no items.
rt::Variant In(const std::vector<int32_t>& a)
{
    std::vector<rt::Variant> items(a.begin(), a.end());
    return rt::Variant::Array(3, std::move(items));
}

rt::Variant In(const std::vector<float>& a)
{
    std::vector<rt::Variant> items(a.begin(), a.end());
    return rt::Variant::Array(4, std::move(items));
}

// A matrix goes out as a flat list, row by row, without its dimensions. Indices start at 1 and the
// upper bounds are included, so in a 3 by 3 matrix m(2, 1) becomes items[3]. Back must read in the
// same order.
rt::Variant In(const LibMath::Matrix& m)
{
    std::vector<rt::Variant> items;
    for (int32_t r = 1; r <= m.RowsUpper(); ++r)
        for (int32_t c = 1; c <= m.ColsUpper(); ++c)
            items.emplace_back(m(r, c));
    return rt::Variant::Array(4, std::move(items));
}

// Sinks get the paths of the dragged local files, not the data object; text and remote URLs are
// left out. This overload also keeps a QMimeData pointer from converting to bool and being sent as
// a flag.
rt::Variant In(const QMimeData* data)
{
    // Null data gives an empty array rather than no argument, so the later arguments keep their
    // positions.
    std::vector<rt::Variant> files;
    if (data)
        for (const QUrl& u : data->urls())
            if (u.isLocalFile())
                files.emplace_back(u.toLocalFile());
    return rt::Variant::Array(8, std::move(files));
}

// A sink's answer of the wrong type leaves the argument as it was: the
// control goes on with its own value rather than fail inside an event.
template <class F> void Keep(F&& f)
{
    // The conversion throws before the assignment inside f takes place, so the old value stays
    // whole. Only rt::Error is absorbed; other exceptions pass through. As Keep wraps one argument
    // at a time, an unreadable X does not stop Y or fCancel from being read back.
    try {
        f();
    } catch (const rt::Error&) {
    }
}

void Back(const rt::Variant& v, int16_t& out) { Keep([&] { out = v.toInt(); }); }
void Back(const rt::Variant& v, int32_t& out) { Keep([&] { out = v.toLong(); }); }
void Back(const rt::Variant& v, float& out) { Keep([&] { out = v.toSingle(); }); }
void Back(const rt::Variant& v, bool& out) { Keep([&] { out = v.toBool(); }); }
void Back(const rt::Variant& v, std::string& out) { Keep([&] { out = v.toString().toStdString(); }); }
void Back(const rt::Variant& v, KeloClickType& out) { Keep([&] { out = static_cast<KeloClickType>(v.toLong()); }); }
void Back(const rt::Variant& v, KeloOSnapType& out) { Keep([&] { out = static_cast<KeloOSnapType>(v.toLong()); }); }

// An array is taken whole or not at all. The sink may change its length, and an empty array
// empties the vector.
void Back(const rt::Variant& v, std::vector<int32_t>& out)
{
    if (v.type() != rt::Variant::Type::Array)
        return;
    // Items are collected in a local vector first: if the third of five fails to convert, the
    // caller's vector still has its old content, not two new items.
    std::vector<int32_t> a;
    try {
        for (const rt::Variant& e : v.arrayItems())
            a.push_back(e.toLong());
    } catch (const rt::Error&) {
        return;
    }
    out = std::move(a);
}

void Back(const rt::Variant& v, std::vector<float>& out)
{
    // The same all-or-nothing rule as for int32_t arrays; the matrix overload relies on it as
    // well.
    if (v.type() != rt::Variant::Type::Array)
        return;
    std::vector<float> a;
    try {
        for (const rt::Variant& e : v.arrayItems())
            a.push_back(e.toSingle());
    } catch (const rt::Error&) {
        return;
    }
    out = std::move(a);
}

// Fills the matrix in place and never resizes it, so a sink has to return exactly as many items as
// it was given.
void Back(const rt::Variant& v, LibMath::Matrix& m)
{
    std::vector<float> a;
    // If the answer is no array or has an unreadable item, a stays empty. Its size 0 then differs
    // from the 9 of a 3 by 3 matrix, and the check below keeps the old matrix.
    Back(v, a);
    if (a.size() != static_cast<size_t>(m.RowsUpper()) * static_cast<size_t>(m.ColsUpper()))
        return;
    // k runs in the order In used: for three columns, a[3] goes to m(2, 1).
    size_t k = 0;
    for (int32_t r = 1; r <= m.RowsUpper(); ++r)
        for (int32_t c = 1; c <= m.ColsUpper(); ++c)
            m(r, c) = a[k++];
}

// The data object is the control's; a sink cannot replace it.
void Back(const rt::Variant&, QMimeData*&) {}

// One event to the connected sinks: the arguments packed in their order,
// the sinks' answers unpacked back into them.
template <class... A> void Deliver(com::ConnectionPoint& sinks, int32_t dispId, A&... args)
{
    // With no sink the packing, which copies whole arrays, is skipped, and the arguments stay as
    // the listener left them.
    if (!sinks.Connected())
        return;
    // A braced list is evaluated from left to right, so v[0] is the first argument. The In and
    // Back overloads must be declared above this template, since for built-in types it finds only
    // those already visible here.
    std::vector<rt::Variant> v{In(args)...};
    sinks.Fire(dispId, v);
    // The comma fold below also runs from left to right, so i steps through v in step with args.
    // In HitTest, v[2] goes back into HitResult.
    size_t i = 0;
    (Back(v[i++], args), ...);
    (void)i; // events without arguments
}

} // namespace

// The listener comes before the sinks here and in the methods below. What it writes into an
// argument is what gets packed for the sinks, and a sink's readable answer then replaces it. So
// the sinks have the last word.
void KeloEventSource::KeyDown(int16_t& KeyCode, int16_t& Shift)
{
    if (listener_)
        listener_->KeyDown(KeyCode, Shift);
    Deliver(sinks_, 1, KeyCode, Shift);
}

void KeloEventSource::KeyPress(int16_t& KeyAscii)
{
    if (listener_)
        listener_->KeyPress(KeyAscii);
    Deliver(sinks_, 2, KeyAscii);
}

void KeloEventSource::KeyUp(int16_t& KeyCode, int16_t& Shift)
{
    if (listener_)
        listener_->KeyUp(KeyCode, Shift);
    Deliver(sinks_, 3, KeyCode, Shift);
}

void KeloEventSource::SelectChange(int32_t& LastSelectedHandle)
{
    if (listener_)
        listener_->SelectChange(LastSelectedHandle);
    Deliver(sinks_, 4, LastSelectedHandle);
}

// The handle list is replaced as a whole by a sink's answer, so its length may differ after the
// call.
void KeloEventSource::NewUserItems(std::vector<int32_t>& NewHandles)
{
    if (listener_)
        listener_->NewUserItems(NewHandles);
    Deliver(sinks_, 5, NewHandles);
}

void KeloEventSource::MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    if (listener_)
        listener_->MouseDown(Button, Shift, X, Y);
    Deliver(sinks_, 6, Button, Shift, X, Y);
}

void KeloEventSource::MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    if (listener_)
        listener_->MouseUp(Button, Shift, X, Y);
    Deliver(sinks_, 7, Button, Shift, X, Y);
}

void KeloEventSource::MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    if (listener_)
        listener_->MouseMove(Button, Shift, X, Y);
    Deliver(sinks_, 8, Button, Shift, X, Y);
}

void KeloEventSource::DrawingRepainted(std::vector<int32_t>& pHandles)
{
    if (listener_)
        listener_->DrawingRepainted(pHandles);
    Deliver(sinks_, 9, pHandles);
}

void KeloEventSource::HitTest(float& X, float& Y, int16_t& HitResult)
{
    if (listener_)
        listener_->HitTest(X, Y, HitResult);
    Deliver(sinks_, 10, X, Y, HitResult);
}

void KeloEventSource::ZoomChange(float& xMin, float& yMin, float& xMax, float& yMax)
{
    if (listener_)
        listener_->ZoomChange(xMin, yMin, xMax, yMax);
    Deliver(sinks_, 11, xMin, yMin, xMax, yMax);
}

void KeloEventSource::PrintingPage(int32_t& lNowPage, int32_t& lMaxPage)
{
    if (listener_)
        listener_->PrintingPage(lNowPage, lMaxPage);
    Deliver(sinks_, 12, lNowPage, lMaxPage);
}

// The order of these ten arguments is what a sink relies on: the old bounds, then the new ones.
// Eight of them are floats, so swapping two would still compile.
void KeloEventSource::SelectRegionStretch(std::vector<int32_t>& StretchHandles, float& xOldMin, float& yOldMin, float& xOldMax, float& yOldMax, float& xNewMin, float& yNewMin, float& xNewMax, float& yNewMax, bool& fCancel)
{
    if (listener_)
        listener_->SelectRegionStretch(StretchHandles, xOldMin, yOldMin, xOldMax, yOldMax, xNewMin, yNewMin, xNewMax, yNewMax, fCancel);
    Deliver(sinks_, 13, StretchHandles, xOldMin, yOldMin, xOldMax, yOldMax, xNewMin, yNewMin, xNewMax, yNewMax, fCancel);
}

// The six coordinate arrays are unpacked separately: if one answer is unreadable, that array keeps
// its old items while the others take the new ones.
void KeloEventSource::SetExternalLines(std::string& sName, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1, std::vector<float>& x2, std::vector<float>& y2, std::vector<float>& z2)
{
    if (listener_)
        listener_->SetExternalLines(sName, x1, y1, z1, x2, y2, z2);
    Deliver(sinks_, 14, sName, x1, y1, z1, x2, y2, z2);
}

void KeloEventSource::SelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1)
{
    if (listener_)
        listener_->SelectedPoints(SelectId, lPointNumber, x1, y1, z1);
    Deliver(sinks_, 15, SelectId, lPointNumber, x1, y1, z1);
}

// X and Y are int32_t here but float in MouseDown, so a sink gets whole numbers from this event.
void KeloEventSource::BeforeClick(int16_t& Button, int16_t& Shift, int32_t& X, int32_t& Y, KeloClickType& ClickType, bool& fCancel)
{
    if (listener_)
        listener_->BeforeClick(Button, Shift, X, Y, ClickType, fCancel);
    Deliver(sinks_, 16, Button, Shift, X, Y, ClickType, fCancel);
}

// If the listener sets fCancel, the sinks are still called. They receive it as true and may set it
// back to false, so the raising code should test it only after this method returns.
void KeloEventSource::BeforeCopy(std::vector<int32_t>& lHandles, float& cDx, float& cDy, bool& fCancel)
{
    if (listener_)
        listener_->BeforeCopy(lHandles, cDx, cDy, fCancel);
    Deliver(sinks_, 17, lHandles, cDx, cDy, fCancel);
}

void KeloEventSource::BeforeMove(std::vector<int32_t>& lHandles, float& mDx, float& mDy, bool& fCancel)
{
    if (listener_)
        listener_->BeforeMove(lHandles, mDx, mDy, fCancel);
    Deliver(sinks_, 18, lHandles, mDx, mDy, fCancel);
}

void KeloEventSource::BeforeRotate(std::vector<int32_t>& lHandles, float& RotAngle, float& rx, float& ry, bool& fCancel)
{
    if (listener_)
        listener_->BeforeRotate(lHandles, RotAngle, rx, ry, fCancel);
    Deliver(sinks_, 19, lHandles, RotAngle, rx, ry, fCancel);
}

void KeloEventSource::BeforeScale(std::vector<int32_t>& lHandles, float& ScaleX, float& ScaleY, float& sX, float& sY, bool& fCancel)
{
    if (listener_)
        listener_->BeforeScale(lHandles, ScaleX, ScaleY, sX, sY, fCancel);
    Deliver(sinks_, 20, lHandles, ScaleX, ScaleY, sX, sY, fCancel);
}

void KeloEventSource::BeforeMirror(std::vector<int32_t>& lHandles, float& mirX1, float& mirY1, float& mirX2, float& mirY2, bool& fCancel)
{
    if (listener_)
        listener_->BeforeMirror(lHandles, mirX1, mirY1, mirX2, mirY2, fCancel);
    Deliver(sinks_, 21, lHandles, mirX1, mirY1, mirX2, mirY2, fCancel);
}

// Sinks see the matrix as a flat array and the handles as a separate one; an answer with the wrong
// item count leaves the matrix alone but does not affect lHandles or fCancel.
void KeloEventSource::BeforeTransform(std::vector<int32_t>& lHandles, LibMath::Matrix& TransArray3x3, bool& fCancel)
{
    if (listener_)
        listener_->BeforeTransform(lHandles, TransArray3x3, fCancel);
    Deliver(sinks_, 22, lHandles, TransArray3x3, fCancel);
}

// Events without arguments fire with an empty list, and nothing is read back.
void KeloEventSource::Click()
{
    if (listener_)
        listener_->Click();
    Deliver(sinks_, 23);
}

void KeloEventSource::DblClick()
{
    if (listener_)
        listener_->DblClick();
    Deliver(sinks_, 24);
}

void KeloEventSource::EnterFocus()
{
    if (listener_)
        listener_->EnterFocus();
    Deliver(sinks_, 25);
}

void KeloEventSource::ExitFocus()
{
    if (listener_)
        listener_->ExitFocus();
    Deliver(sinks_, 26);
}

void KeloEventSource::Hide()
{
    if (listener_)
        listener_->Hide();
    Deliver(sinks_, 27);
}

void KeloEventSource::Show()
{
    if (listener_)
        listener_->Show();
    Deliver(sinks_, 28);
}

void KeloEventSource::MouseOut()
{
    if (listener_)
        listener_->MouseOut();
    Deliver(sinks_, 29);
}

void KeloEventSource::MouseIn()
{
    if (listener_)
        listener_->MouseIn();
    Deliver(sinks_, 30);
}

void KeloEventSource::MouseStop()
{
    if (listener_)
        listener_->MouseStop();
    Deliver(sinks_, 31);
}

void KeloEventSource::Change()
{
    if (listener_)
        listener_->Change();
    Deliver(sinks_, 32);
}

void KeloEventSource::Paint()
{
    if (listener_)
        listener_->Paint();
    Deliver(sinks_, 33);
}

void KeloEventSource::Resize()
{
    if (listener_)
        listener_->Resize();
    Deliver(sinks_, 34);
}

void KeloEventSource::OLECompleteDrag(int32_t& Effect, bool& fCancel)
{
    if (listener_)
        listener_->OLECompleteDrag(Effect, fCancel);
    Deliver(sinks_, 35, Effect, fCancel);
}

// The listener is handed the QMimeData pointer itself, while sinks receive a list of local paths
// made from it. Changes a sink makes to that list are dropped, but its Effect, State and fCancel
// come back.
void KeloEventSource::OLEDragOver(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y, int16_t& State, bool& fCancel)
{
    if (listener_)
        listener_->OLEDragOver(Data, Effect, Button, Shift, X, Y, State, fCancel);
    Deliver(sinks_, 36, Data, Effect, Button, Shift, X, Y, State, fCancel);
}

void KeloEventSource::OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors, bool& fCancel)
{
    if (listener_)
        listener_->OLEGiveFeedback(Effect, DefaultCursors, fCancel);
    Deliver(sinks_, 37, Effect, DefaultCursors, fCancel);
}

// A sink cannot supply data through this event, because Back ignores the first argument; only
// DataFormat and fCancel return from it.
void KeloEventSource::OLESetData(QMimeData*& Data, int16_t& DataFormat, bool& fCancel)
{
    if (listener_)
        listener_->OLESetData(Data, DataFormat, fCancel);
    Deliver(sinks_, 38, Data, DataFormat, fCancel);
}

// The path list is made after the listener has run, so files it adds to Data are included.
void KeloEventSource::OLEStartDrag(QMimeData*& Data, int32_t& AllowedEffects, bool& fCancel)
{
    if (listener_)
        listener_->OLEStartDrag(Data, AllowedEffects, fCancel);
    Deliver(sinks_, 39, Data, AllowedEffects, fCancel);
}

void KeloEventSource::OLEDragDrop(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y, bool& fCancel)
{
    if (listener_)
        listener_->OLEDragDrop(Data, Effect, Button, Shift, X, Y, fCancel);
    Deliver(sinks_, 40, Data, Effect, Button, Shift, X, Y, fCancel);
}

void KeloEventSource::UserOsnap(int32_t& SelectedHandle, float& selx1m, float& sely1m, float& selx2m, float& sely2m, float& NewX, float& NewY, bool& fNoResult)
{
    if (listener_)
        listener_->UserOsnap(SelectedHandle, selx1m, sely1m, selx2m, sely2m, NewX, NewY, fNoResult);
    Deliver(sinks_, 41, SelectedHandle, selx1m, sely1m, selx2m, sely2m, NewX, NewY, fNoResult);
}

// OSnapType leaves as a number and is cast back, so a sink can choose another type by writing its
// number.
void KeloEventSource::AutoOSnapType(KeloOSnapType& OSnapType, float& X, float& Y, bool& fCancel)
{
    if (listener_)
        listener_->AutoOSnapType(OSnapType, X, Y, fCancel);
    Deliver(sinks_, 42, OSnapType, X, Y, fCancel);
}
