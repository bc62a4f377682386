// The drawing control: the widget a host places on its form. Here its
// instance number and activation: on its first call a control takes the
// next number of its thread's instance registry (prgGlobals), creates its
// engine objects, and on every call makes itself current (SetIndex).
//
// The control owns its engine objects: the scroll-bar object, the
// geometry library, the mouse wrapper, the instance object (KeloInstance:
// store, settings, state, stores, painters, and the parts, KeloParts, that
// its objects reach each other through), the drawing API layer (cKeloNav),
// cModLb1 and the engine links of its view. The objects it makes itself
// take the instance's parts and join them once made; the instance alone
// registers the parts under the control's number, and a control destroyed
// without termination still clears its entry.
#pragma once

#include "platform/com/Com.h"
#include "platform/gdi/Gdi.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class cKeloNav;
class cModEvents;
class cModLb1;
class cModLb1Calls;
class cMouse;
class cGeomLib;
class KeloInstance;
class KeloLinks;
class KeloScrollBars;
class KeloShell;
class KeloEventSource;
class cKeloHost;
class PicControl;
namespace com {
class DispatchTable;
class PropertyBag;
}
namespace forms {
class Timer;
class Shape;
}

class cKelo : public QWidget, public com::Object {
    Q_OBJECT
public:
    static constexpr const char* kProgId = "Kelo.cKelo";
    static constexpr const char* kClsid = "{B8AEC4BE-CE76-4008-B174-585532640E28}";

    explicit cKelo(QWidget* parent = nullptr);
    ~cKelo() override;
    cKelo(const cKelo&) = delete;
    cKelo& operator=(const cKelo&) = delete;

    // Registers the control's classes with the object factory: the control,
    // the geometry library and the scroll-bar object. Done once per process
    // by the first control (or earlier by a host or a test); later calls do
    // nothing, so a class registered again afterwards stays replaced.
    static void RegisterClasses();

    // Calls by dispatch identifier through the control's dispatch table.
    com::HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override;
    com::DispatchTable& Dispatch() { return *table_; }

    // ---- Life as the container drives it ---------------------------------------------
    // Creation runs in the constructor; a container then calls one of the
    // two property paths, and Terminate before it lets the control go (the
    // destructor terminates a control that was not).
    void InitProperties();
    void ReadProperties(const com::PropertyBag& bag);
    void WriteProperties(com::PropertyBag& bag);
    void Terminate();
    // The shell's routines and state (sessions, tick, pump, bounds...).
    KeloShell& Shell() { return *shell_; }
    // The events: the host's C++ callbacks and its connected sinks.
    KeloEventSource& Events();
    // The changed-property notice to the container (the bag key).
    std::function<void(const char*)> PropertyChangedNotice;

    // ---- Sessions ------------------------------------------------------------------------
    bool StartKelo(const std::string& sFileName = std::string());
    std::string filename();
    void filename(const std::string& sFileName);
    void EndKelo();

    // ---- Constituent controls ------------------------------------------------------------
    forms::Timer& Timer1() { return *timer1_; }
    forms::Shape& Shape1() { return *shape1_; }
    PicControl& PicControl0() { return *picControl0_; }
    // The pointer the control shows (0 default, 99 custom) and its picture.
    int16_t MousePointer() const { return mousePointer_; }

    // The instance number; 0 until the first activation numbers it. The
    // let only stores.
    int32_t klIndex() const { return klIndex_; }
    void klIndex(int32_t value) { klIndex_ = value; }

    // The device context of the control's surface (one for its life) and
    // its window handle (its number in the forms kit's widget table).
    gdi::HDC hDC() const { return hDC_; }
    int32_t hwnd() const { return hwnd_; }

    // The engine objects; null while they are not created.
    cKeloNav* Nav() const { return nav_.get(); }
    KeloInstance* Instance() const { return instance_.get(); }
    KeloScrollBars* Scroll1() const { return scroll_; }
    cModEvents* oModEventsC() const;
    cMouse* Mouse() const { return mouse_.get(); }
    cModLb1* ModLb1() const { return modLb1_.get(); }

    // The instance record.
    struct State {
        int16_t fLowMemShown = 0; // the low-memory message was shown
    };
    State mState;

protected:
    // Qt's drag and drop as the window's OLE drop notifications (the drop
    // mode 0 refuses them).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // Qt's paint event only composes the surface and its overlay; the
    // control's own Paint runs after a show, a resize or a repaint request.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Keyboard, mouse, focus and visibility reach the shell's handlers as
    // the forms kit's notifications; Qt has no hit test of a window's own,
    // so a host asks the control through HitTest.
public:
    void HitTest(float& X, float& Y, int16_t& HitResult);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool afterDblClick_ = false; // the release that follows a double click gives no Click

private:
    // Test access to the private routines.
    friend struct KeloShellAccess;
    friend class cKeloHost;

    // Numbers the instance on first use, makes it current, creates its
    // engine objects when missing and stores them in the registry; each
    // failing step is reported in a box titled "SetIndex" and the next one
    // runs.
    void SetIndex();
    // Creates the engine objects, in their order; stops at the first that
    // cannot be made (the objects after it are not made).
    void CreateEngineObjects();
    // True (-1) under 10,000 KB of available physical memory; the message
    // is shown once per instance.
    int16_t CheckLowMemory();
    // Adds the objects the control made (and its engine) to its instance.s
    // parts.
    void StoreReferences();
    void ReleaseEngineObjects();
    // The shell's parts: its host, routines, timer, lens template and
    // snap marker, and the dispatch table; then creation's view-state reset.
    void MakeShell();
    // Termination (when the container did not) and the shell released.
    void EndShell();

    int32_t klIndex_ = 0;
    gdi::HDC hDC_ = 0;
    int32_t hwnd_ = 0;
    // Declared in the order they are released last to first.
    std::unique_ptr<com::Object> scrollObject_;
    KeloScrollBars* scroll_ = nullptr;
    std::unique_ptr<com::Object> geomObject_;
    cGeomLib* geom_ = nullptr;
    std::unique_ptr<cMouse> mouse_;
    std::unique_ptr<KeloInstance> instance_;
    std::unique_ptr<cKeloNav> nav_;
    std::unique_ptr<cModLb1> modLb1_;
    std::unique_ptr<cModLb1Calls> lb1Calls_;
    std::unique_ptr<KeloLinks> links_;
    // The shell; released before the engine objects it works on.
    forms::Timer* timer1_ = nullptr;
    forms::Shape* shape1_ = nullptr;
    PicControl* picControl0_ = nullptr;
    int16_t mousePointer_ = 0;
    std::unique_ptr<cKeloHost> host_;
    std::unique_ptr<KeloShell> shell_;
    std::unique_ptr<com::DispatchTable> table_;
};
