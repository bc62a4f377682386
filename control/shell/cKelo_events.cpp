#include "control/shell/cKelo_events.h"

#include "platform/runtime/Runtime.h"

#include <QMimeData>
#include <QUrl>

const std::vector<KeloEventInfo>& KeloEventTable()
{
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
    return table;
}

namespace {

// ---- To a sink and back ---------------------------------------------------------------
rt::Variant In(int16_t v) { return rt::Variant(v); }
rt::Variant In(int32_t v) { return rt::Variant(v); }
rt::Variant In(float v) { return rt::Variant(v); }
rt::Variant In(bool v) { return rt::Variant(v); }
rt::Variant InEnum(int32_t v) { return rt::Variant(v); }
rt::Variant InText(const std::string& s) { return rt::Variant(QString::fromStdString(s)); }

rt::Variant InLongs(const std::vector<int32_t>& a)
{
    std::vector<rt::Variant> items(a.begin(), a.end());
    return rt::Variant::Array(3, std::move(items));
}

rt::Variant InSingles(const std::vector<float>& a)
{
    std::vector<rt::Variant> items(a.begin(), a.end());
    return rt::Variant::Array(4, std::move(items));
}

rt::Variant InMatrix(const LibMath::Matrix& m)
{
    std::vector<rt::Variant> items;
    for (int32_t r = 1; r <= m.RowsUpper(); ++r)
        for (int32_t c = 1; c <= m.ColsUpper(); ++c)
            items.emplace_back(m(r, c));
    return rt::Variant::Array(4, std::move(items));
}

rt::Variant InData(const QMimeData* data)
{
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
    try {
        f();
    } catch (const rt::Error&) {
    }
}

void Back(const rt::Variant& v, int16_t& out) { Keep([&] { out = v.toInt(); }); }
void Back(const rt::Variant& v, int32_t& out) { Keep([&] { out = v.toLong(); }); }
void Back(const rt::Variant& v, float& out) { Keep([&] { out = v.toSingle(); }); }
void Back(const rt::Variant& v, bool& out) { Keep([&] { out = v.toBool(); }); }
void BackText(const rt::Variant& v, std::string& out) { Keep([&] { out = v.toString().toStdString(); }); }
template <class E> void BackEnum(const rt::Variant& v, E& out)
{
    Keep([&] { out = static_cast<E>(v.toLong()); });
}

void BackLongs(const rt::Variant& v, std::vector<int32_t>& out)
{
    if (v.type() != rt::Variant::Type::Array)
        return;
    std::vector<int32_t> a;
    try {
        for (const rt::Variant& e : v.arrayItems())
            a.push_back(e.toLong());
    } catch (const rt::Error&) {
        return;
    }
    out = std::move(a);
}

void BackSingles(const rt::Variant& v, std::vector<float>& out)
{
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

void BackMatrix(const rt::Variant& v, LibMath::Matrix& m)
{
    std::vector<float> a;
    BackSingles(v, a);
    if (a.size() != static_cast<size_t>(m.RowsUpper()) * static_cast<size_t>(m.ColsUpper()))
        return;
    size_t k = 0;
    for (int32_t r = 1; r <= m.RowsUpper(); ++r)
        for (int32_t c = 1; c <= m.ColsUpper(); ++c)
            m(r, c) = a[k++];
}

// The data object is the control's; a sink cannot replace it.
void BackData(const rt::Variant&, QMimeData*&) {}

} // namespace

void KeloEventSource::KeyDown(int16_t& KeyCode, int16_t& Shift)
{
    if (listener_)
        listener_->KeyDown(KeyCode, Shift);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(KeyCode), In(Shift)};
    sinks_.Fire(1, v);
    Back(v[0], KeyCode);
    Back(v[1], Shift);
}

void KeloEventSource::KeyPress(int16_t& KeyAscii)
{
    if (listener_)
        listener_->KeyPress(KeyAscii);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(KeyAscii)};
    sinks_.Fire(2, v);
    Back(v[0], KeyAscii);
}

void KeloEventSource::KeyUp(int16_t& KeyCode, int16_t& Shift)
{
    if (listener_)
        listener_->KeyUp(KeyCode, Shift);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(KeyCode), In(Shift)};
    sinks_.Fire(3, v);
    Back(v[0], KeyCode);
    Back(v[1], Shift);
}

void KeloEventSource::SelectChange(int32_t& LastSelectedHandle)
{
    if (listener_)
        listener_->SelectChange(LastSelectedHandle);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(LastSelectedHandle)};
    sinks_.Fire(4, v);
    Back(v[0], LastSelectedHandle);
}

void KeloEventSource::NewUserItems(std::vector<int32_t>& NewHandles)
{
    if (listener_)
        listener_->NewUserItems(NewHandles);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(NewHandles)};
    sinks_.Fire(5, v);
    BackLongs(v[0], NewHandles);
}

void KeloEventSource::MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    if (listener_)
        listener_->MouseDown(Button, Shift, X, Y);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(Button), In(Shift), In(X), In(Y)};
    sinks_.Fire(6, v);
    Back(v[0], Button);
    Back(v[1], Shift);
    Back(v[2], X);
    Back(v[3], Y);
}

void KeloEventSource::MouseUp(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    if (listener_)
        listener_->MouseUp(Button, Shift, X, Y);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(Button), In(Shift), In(X), In(Y)};
    sinks_.Fire(7, v);
    Back(v[0], Button);
    Back(v[1], Shift);
    Back(v[2], X);
    Back(v[3], Y);
}

void KeloEventSource::MouseMove(int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    if (listener_)
        listener_->MouseMove(Button, Shift, X, Y);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(Button), In(Shift), In(X), In(Y)};
    sinks_.Fire(8, v);
    Back(v[0], Button);
    Back(v[1], Shift);
    Back(v[2], X);
    Back(v[3], Y);
}

void KeloEventSource::DrawingRepainted(std::vector<int32_t>& pHandles)
{
    if (listener_)
        listener_->DrawingRepainted(pHandles);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(pHandles)};
    sinks_.Fire(9, v);
    BackLongs(v[0], pHandles);
}

void KeloEventSource::HitTest(float& X, float& Y, int16_t& HitResult)
{
    if (listener_)
        listener_->HitTest(X, Y, HitResult);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(X), In(Y), In(HitResult)};
    sinks_.Fire(10, v);
    Back(v[0], X);
    Back(v[1], Y);
    Back(v[2], HitResult);
}

void KeloEventSource::ZoomChange(float& xMin, float& yMin, float& xMax, float& yMax)
{
    if (listener_)
        listener_->ZoomChange(xMin, yMin, xMax, yMax);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(xMin), In(yMin), In(xMax), In(yMax)};
    sinks_.Fire(11, v);
    Back(v[0], xMin);
    Back(v[1], yMin);
    Back(v[2], xMax);
    Back(v[3], yMax);
}

void KeloEventSource::PrintingPage(int32_t& lNowPage, int32_t& lMaxPage)
{
    if (listener_)
        listener_->PrintingPage(lNowPage, lMaxPage);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(lNowPage), In(lMaxPage)};
    sinks_.Fire(12, v);
    Back(v[0], lNowPage);
    Back(v[1], lMaxPage);
}

void KeloEventSource::SelectRegionStretch(std::vector<int32_t>& StretchHandles, float& xOldMin, float& yOldMin, float& xOldMax, float& yOldMax, float& xNewMin, float& yNewMin, float& xNewMax, float& yNewMax, bool& fCancel)
{
    if (listener_)
        listener_->SelectRegionStretch(StretchHandles, xOldMin, yOldMin, xOldMax, yOldMax, xNewMin, yNewMin, xNewMax, yNewMax, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(StretchHandles), In(xOldMin), In(yOldMin), In(xOldMax), In(yOldMax), In(xNewMin), In(yNewMin), In(xNewMax), In(yNewMax), In(fCancel)};
    sinks_.Fire(13, v);
    BackLongs(v[0], StretchHandles);
    Back(v[1], xOldMin);
    Back(v[2], yOldMin);
    Back(v[3], xOldMax);
    Back(v[4], yOldMax);
    Back(v[5], xNewMin);
    Back(v[6], yNewMin);
    Back(v[7], xNewMax);
    Back(v[8], yNewMax);
    Back(v[9], fCancel);
}

void KeloEventSource::SetExternalLines(std::string& sName, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1, std::vector<float>& x2, std::vector<float>& y2, std::vector<float>& z2)
{
    if (listener_)
        listener_->SetExternalLines(sName, x1, y1, z1, x2, y2, z2);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InText(sName), InSingles(x1), InSingles(y1), InSingles(z1), InSingles(x2), InSingles(y2), InSingles(z2)};
    sinks_.Fire(14, v);
    BackText(v[0], sName);
    BackSingles(v[1], x1);
    BackSingles(v[2], y1);
    BackSingles(v[3], z1);
    BackSingles(v[4], x2);
    BackSingles(v[5], y2);
    BackSingles(v[6], z2);
}

void KeloEventSource::SelectedPoints(std::string& SelectId, int32_t& lPointNumber, std::vector<float>& x1, std::vector<float>& y1, std::vector<float>& z1)
{
    if (listener_)
        listener_->SelectedPoints(SelectId, lPointNumber, x1, y1, z1);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InText(SelectId), In(lPointNumber), InSingles(x1), InSingles(y1), InSingles(z1)};
    sinks_.Fire(15, v);
    BackText(v[0], SelectId);
    Back(v[1], lPointNumber);
    BackSingles(v[2], x1);
    BackSingles(v[3], y1);
    BackSingles(v[4], z1);
}

void KeloEventSource::BeforeClick(int16_t& Button, int16_t& Shift, int32_t& X, int32_t& Y, KeloClickType& ClickType, bool& fCancel)
{
    if (listener_)
        listener_->BeforeClick(Button, Shift, X, Y, ClickType, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(Button), In(Shift), In(X), In(Y), InEnum(ClickType), In(fCancel)};
    sinks_.Fire(16, v);
    Back(v[0], Button);
    Back(v[1], Shift);
    Back(v[2], X);
    Back(v[3], Y);
    BackEnum(v[4], ClickType);
    Back(v[5], fCancel);
}

void KeloEventSource::BeforeCopy(std::vector<int32_t>& lHandles, float& cDx, float& cDy, bool& fCancel)
{
    if (listener_)
        listener_->BeforeCopy(lHandles, cDx, cDy, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(lHandles), In(cDx), In(cDy), In(fCancel)};
    sinks_.Fire(17, v);
    BackLongs(v[0], lHandles);
    Back(v[1], cDx);
    Back(v[2], cDy);
    Back(v[3], fCancel);
}

void KeloEventSource::BeforeMove(std::vector<int32_t>& lHandles, float& mDx, float& mDy, bool& fCancel)
{
    if (listener_)
        listener_->BeforeMove(lHandles, mDx, mDy, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(lHandles), In(mDx), In(mDy), In(fCancel)};
    sinks_.Fire(18, v);
    BackLongs(v[0], lHandles);
    Back(v[1], mDx);
    Back(v[2], mDy);
    Back(v[3], fCancel);
}

void KeloEventSource::BeforeRotate(std::vector<int32_t>& lHandles, float& RotAngle, float& rx, float& ry, bool& fCancel)
{
    if (listener_)
        listener_->BeforeRotate(lHandles, RotAngle, rx, ry, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(lHandles), In(RotAngle), In(rx), In(ry), In(fCancel)};
    sinks_.Fire(19, v);
    BackLongs(v[0], lHandles);
    Back(v[1], RotAngle);
    Back(v[2], rx);
    Back(v[3], ry);
    Back(v[4], fCancel);
}

void KeloEventSource::BeforeScale(std::vector<int32_t>& lHandles, float& ScaleX, float& ScaleY, float& sX, float& sY, bool& fCancel)
{
    if (listener_)
        listener_->BeforeScale(lHandles, ScaleX, ScaleY, sX, sY, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(lHandles), In(ScaleX), In(ScaleY), In(sX), In(sY), In(fCancel)};
    sinks_.Fire(20, v);
    BackLongs(v[0], lHandles);
    Back(v[1], ScaleX);
    Back(v[2], ScaleY);
    Back(v[3], sX);
    Back(v[4], sY);
    Back(v[5], fCancel);
}

void KeloEventSource::BeforeMirror(std::vector<int32_t>& lHandles, float& mirX1, float& mirY1, float& mirX2, float& mirY2, bool& fCancel)
{
    if (listener_)
        listener_->BeforeMirror(lHandles, mirX1, mirY1, mirX2, mirY2, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(lHandles), In(mirX1), In(mirY1), In(mirX2), In(mirY2), In(fCancel)};
    sinks_.Fire(21, v);
    BackLongs(v[0], lHandles);
    Back(v[1], mirX1);
    Back(v[2], mirY1);
    Back(v[3], mirX2);
    Back(v[4], mirY2);
    Back(v[5], fCancel);
}

void KeloEventSource::BeforeTransform(std::vector<int32_t>& lHandles, LibMath::Matrix& TransArray3x3, bool& fCancel)
{
    if (listener_)
        listener_->BeforeTransform(lHandles, TransArray3x3, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InLongs(lHandles), InMatrix(TransArray3x3), In(fCancel)};
    sinks_.Fire(22, v);
    BackLongs(v[0], lHandles);
    BackMatrix(v[1], TransArray3x3);
    Back(v[2], fCancel);
}

void KeloEventSource::Click()
{
    if (listener_)
        listener_->Click();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(23, v);
}

void KeloEventSource::DblClick()
{
    if (listener_)
        listener_->DblClick();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(24, v);
}

void KeloEventSource::EnterFocus()
{
    if (listener_)
        listener_->EnterFocus();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(25, v);
}

void KeloEventSource::ExitFocus()
{
    if (listener_)
        listener_->ExitFocus();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(26, v);
}

void KeloEventSource::Hide()
{
    if (listener_)
        listener_->Hide();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(27, v);
}

void KeloEventSource::Show()
{
    if (listener_)
        listener_->Show();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(28, v);
}

void KeloEventSource::MouseOut()
{
    if (listener_)
        listener_->MouseOut();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(29, v);
}

void KeloEventSource::MouseIn()
{
    if (listener_)
        listener_->MouseIn();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(30, v);
}

void KeloEventSource::MouseStop()
{
    if (listener_)
        listener_->MouseStop();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(31, v);
}

void KeloEventSource::Change()
{
    if (listener_)
        listener_->Change();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(32, v);
}

void KeloEventSource::Paint()
{
    if (listener_)
        listener_->Paint();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(33, v);
}

void KeloEventSource::Resize()
{
    if (listener_)
        listener_->Resize();
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v;
    sinks_.Fire(34, v);
}

void KeloEventSource::OLECompleteDrag(int32_t& Effect, bool& fCancel)
{
    if (listener_)
        listener_->OLECompleteDrag(Effect, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(Effect), In(fCancel)};
    sinks_.Fire(35, v);
    Back(v[0], Effect);
    Back(v[1], fCancel);
}

void KeloEventSource::OLEDragOver(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y, int16_t& State, bool& fCancel)
{
    if (listener_)
        listener_->OLEDragOver(Data, Effect, Button, Shift, X, Y, State, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InData(Data), In(Effect), In(Button), In(Shift), In(X), In(Y), In(State), In(fCancel)};
    sinks_.Fire(36, v);
    BackData(v[0], Data);
    Back(v[1], Effect);
    Back(v[2], Button);
    Back(v[3], Shift);
    Back(v[4], X);
    Back(v[5], Y);
    Back(v[6], State);
    Back(v[7], fCancel);
}

void KeloEventSource::OLEGiveFeedback(int32_t& Effect, bool& DefaultCursors, bool& fCancel)
{
    if (listener_)
        listener_->OLEGiveFeedback(Effect, DefaultCursors, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(Effect), In(DefaultCursors), In(fCancel)};
    sinks_.Fire(37, v);
    Back(v[0], Effect);
    Back(v[1], DefaultCursors);
    Back(v[2], fCancel);
}

void KeloEventSource::OLESetData(QMimeData*& Data, int16_t& DataFormat, bool& fCancel)
{
    if (listener_)
        listener_->OLESetData(Data, DataFormat, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InData(Data), In(DataFormat), In(fCancel)};
    sinks_.Fire(38, v);
    BackData(v[0], Data);
    Back(v[1], DataFormat);
    Back(v[2], fCancel);
}

void KeloEventSource::OLEStartDrag(QMimeData*& Data, int32_t& AllowedEffects, bool& fCancel)
{
    if (listener_)
        listener_->OLEStartDrag(Data, AllowedEffects, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InData(Data), In(AllowedEffects), In(fCancel)};
    sinks_.Fire(39, v);
    BackData(v[0], Data);
    Back(v[1], AllowedEffects);
    Back(v[2], fCancel);
}

void KeloEventSource::OLEDragDrop(QMimeData*& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y, bool& fCancel)
{
    if (listener_)
        listener_->OLEDragDrop(Data, Effect, Button, Shift, X, Y, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InData(Data), In(Effect), In(Button), In(Shift), In(X), In(Y), In(fCancel)};
    sinks_.Fire(40, v);
    BackData(v[0], Data);
    Back(v[1], Effect);
    Back(v[2], Button);
    Back(v[3], Shift);
    Back(v[4], X);
    Back(v[5], Y);
    Back(v[6], fCancel);
}

void KeloEventSource::UserOsnap(int32_t& SelectedHandle, float& selx1m, float& sely1m, float& selx2m, float& sely2m, float& NewX, float& NewY, bool& fNoResult)
{
    if (listener_)
        listener_->UserOsnap(SelectedHandle, selx1m, sely1m, selx2m, sely2m, NewX, NewY, fNoResult);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{In(SelectedHandle), In(selx1m), In(sely1m), In(selx2m), In(sely2m), In(NewX), In(NewY), In(fNoResult)};
    sinks_.Fire(41, v);
    Back(v[0], SelectedHandle);
    Back(v[1], selx1m);
    Back(v[2], sely1m);
    Back(v[3], selx2m);
    Back(v[4], sely2m);
    Back(v[5], NewX);
    Back(v[6], NewY);
    Back(v[7], fNoResult);
}

void KeloEventSource::AutoOSnapType(KeloOSnapType& OSnapType, float& X, float& Y, bool& fCancel)
{
    if (listener_)
        listener_->AutoOSnapType(OSnapType, X, Y, fCancel);
    if (!sinks_.Connected())
        return;
    std::vector<rt::Variant> v{InEnum(OSnapType), In(X), In(Y), In(fCancel)};
    sinks_.Fire(42, v);
    BackEnum(v[0], OSnapType);
    Back(v[1], X);
    Back(v[2], Y);
    Back(v[3], fCancel);
}
