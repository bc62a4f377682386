#pragma once
// The print-layout control of a print window: the layout engine (Layout.h)
// with its preview, its printer and its dialogs. The window lays the
// document out through the engine's members; the control shows the page on
// view at the zoom (100: full size) and prints to the printer chosen.
#include "platform/forms/Controls.h"
#include "platform/print/Layout.h"
#include <QScrollArea>

namespace print {

class LayoutControl : public forms::ControlOf<QScrollArea>, public Layout {
    Q_OBJECT
public:
    explicit LayoutControl(QWidget* parent = nullptr);

    // Preview navigation: the page on view, 1-based (0 when there are no
    // pages); a number outside the pages is ignored.
    int PreviewPage() const { return previewPage_; }
    void SetPreviewPage(int page);

    // Non-zero when a printer is available.
    int PrintersPresent() const;
    // The printer the control prints to.
    QString Device() const { return device_; }
    void SetDevice(const QString& printer);

    // The control's dialogs: 0 chooses the printer; 2 asks to print the
    // whole document and prints it when confirmed. Scripted through
    // forms::Script: the printer choice answers a typed name (empty cancels),
    // the print question a message-box answer.
    void PrintDialog(int kind);
    // 8 prints the page on view, 11 the whole document, without a dialog.
    // A failure is thrown (rt::Error), never taken as done.
    void PrintDoc(int action);

protected:
    void DocumentChanged() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Refresh();
    QString PrintTitle() const;
    void Send(int from, int to);
    QWidget* view_;
    int previewPage_ = 0;
    QString device_;
};

} // namespace print
