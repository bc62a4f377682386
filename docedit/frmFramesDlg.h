#pragma once
// The paragraph frame dialog: which frame lines the selected paragraphs
// get, single or double lines, the line width and the distance to the text.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

namespace forms { class TextEditor; class ComboBox; }

// The frame parts by their bit: on-value when checked, off-value when not
// (0: nothing is sent).
struct FramePart {
    int bit;
    int on;
    int off;
};
// In the order the value is made: left, right, top, bottom, tab lines,
// connected, double line.
extern const FramePart FrameParts[7];

// The frame value sent to the text control: the parts whose bit is in
// changedParts, each with its on-value when its bit is in checkedParts,
// else its off-value.
int FrameValue(int changedParts, int checkedParts);

// A width or distance in points as the lists show it: "2 pt", "1,5 pt".
QString PointsText(int twips);
// A typed number of points rounded half to even and kept to low..high, in twips.
int PointsTwips(const QString& text, int low, int high);

class frmFramesDlg : public forms::Form {
    Q_OBJECT
public:
    explicit frmFramesDlg(QWidget* parent = nullptr);
    forms::TextEditor* TX = nullptr;

    forms::ControlArray<forms::Frame> frm3D;
    forms::CheckBox *chkLeft = nullptr, *chkRight = nullptr, *chkTop = nullptr, *chkBottom = nullptr,
                    *chkTabLines = nullptr, *chkConnectedFrames = nullptr, *chkDoubleLines = nullptr;
    forms::ComboBox *cboLineWidth = nullptr, *cboTextDistance = nullptr;
    forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;
    // The bits of the parts whose box the user clicked since opening.
    int ChangedParts = 0;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;   // Escape is Cancel

private:
    forms::CheckBox* BoxOf(int bit) const;
    void cmdOK_Click();
};
