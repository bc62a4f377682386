#pragma once
// The rich-text box over QTextEdit. What it holds is an rtf::Document: the
// box maps the model into the editor and back, so its RTF is written by our
// writer and a stored memo shows again by assigning it; the mapping is the
// one the text editor uses (TextModel.h).
#include "platform/forms/TextModel.h"
#include "platform/rtf/Rtf.h"

#include <QTextEdit>
#include <functional>
#include <map>

class QTextCursor;

namespace forms {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // Plain text, paragraphs joined by CR LF. Assigning a text that begins
    // with "{\rtf" reads it as RTF; any other text is plain, one paragraph
    // per line.
    QString Text() const;
    void SetText(const QString& s);

    // The contents as RTF. A text that cannot be read as RTF is shown as
    // plain text, so nothing of a stored memo is lost.
    QString TextRTF() const;
    void SetTextRTF(const QString& s);

    rtf::Document Document() const;
    void SetDocument(const rtf::Document& d);

    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool locked) { setReadOnly(locked); }
    QString ToolTipText() const { return toolTip(); }
    void SetToolTipText(const QString& s) { setToolTip(s); }

    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

    // The format of typed text where nothing else is set.
    static rtf::CharFormat DefaultFormat();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    TextModel model_;
    rtf::Page page_;                              // kept for the text's next writing
    bool pressed_ = false;
};

} // namespace forms
