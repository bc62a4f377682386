// The scroll-bar object a drawing control creates for itself (Scroll1): a
// horizontal and a vertical bar laid along the right and bottom edges of
// the window it is attached to. Each bar keeps six values - minimum,
// maximum, small and large step, page (the share of the range the thumb
// covers) and value - on any scale the caller likes (the control uses
// 0..65536). A value written is limited to minimum..maximum and reads back
// as kept. The events come after a move of the user only, never after a
// value written by the program: HScroll / VScroll while the thumb is
// dragged, HChange / VChange for every other move (arrows, page clicks,
// keys, the wheel, the thumb let go).
#pragma once

#include "platform/com/Com.h"

#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>
#include <functional>

class KeloScrollBars : public QObject, public com::Object {
    Q_OBJECT
public:
    static constexpr const char* kProgId = "KeloScrollBars.ScrollBars";
    static constexpr const char* kClsid = "{F2446A08-B8F5-4D3D-BA76-B9FD9844A1C9}";

    KeloScrollBars();
    ~KeloScrollBars() override;
    KeloScrollBars(const KeloScrollBars&) = delete;
    KeloScrollBars& operator=(const KeloScrollBars&) = delete;

    // 0 none, 1 horizontal, 2 vertical, 3 both; any other value none.
    void SetBars(int16_t style);
    int16_t Bars() const { return bars_; }
    // The window (a forms window handle) the bars appear on; 0 or an
    // unknown window takes them off.
    void AttachTo(int32_t hwnd);
    int32_t Window() const { return window_; }

    int32_t HMin() const { return h_.min; }
    void HMin(int32_t v);
    int32_t HMax() const { return h_.max; }
    void HMax(int32_t v);
    int32_t HSmallChange() const { return h_.small; }
    void HSmallChange(int32_t v);
    int32_t HLargeChange() const { return h_.large; }
    void HLargeChange(int32_t v);
    int32_t HPage() const { return h_.page; }
    void HPage(int32_t v);
    int32_t HValue() const { return h_.value; }
    void HValue(int32_t v);
    int32_t VMin() const { return v_.min; }
    void VMin(int32_t v);
    int32_t VMax() const { return v_.max; }
    void VMax(int32_t v);
    int32_t VSmallChange() const { return v_.small; }
    void VSmallChange(int32_t v);
    int32_t VLargeChange() const { return v_.large; }
    void VLargeChange(int32_t v);
    int32_t VPage() const { return v_.page; }
    void VPage(int32_t v);
    int32_t VValue() const { return v_.value; }
    void VValue(int32_t v);

    std::function<void()> HScroll, HChange, VScroll, VChange;

    // The bars themselves (null while not attached), for the window's
    // layout and for tests that move them as a user would.
    QScrollBar* HBar() const { return hBar_; }
    QScrollBar* VBar() const { return vBar_; }
    // The room the bars take from the window's right and bottom (0 for a
    // bar the style leaves out).
    int32_t VBarWidth() const;
    int32_t HBarHeight() const;

    // No member is reached by dispatch identifier.
    com::HResult Invoke(int32_t /*dispId*/, std::vector<rt::Variant>& /*args*/, rt::Variant& /*result*/) override
    {
        return {com::kMemberNotFound, "Member not found"};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bar {
        int32_t min = 0, max = 0, small = 0, large = 0, page = 0, value = 0;
    };
    void Set(bool horizontal, int32_t Bar::*field, int32_t v);
    void Show(QScrollBar* bar, const Bar& values);
    void Layout();
    void Make();
    void Drop();
    void UserMoved(bool horizontal, int value);

    int16_t bars_ = 0;
    int32_t window_ = 0;
    Bar h_, v_;
    QPointer<QWidget> host_;
    QPointer<QScrollBar> hBar_, vBar_;
    bool writing_ = false; // the program is setting a bar: no event
};
