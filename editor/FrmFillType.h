#pragma once
// "Select Fill Type": one of ten fill kinds picked from a list (or typed),
// turned on OK into the values of the control's fill record; the pattern
// kinds have the control build their pattern text from the pattern files
// of the editor's folder. A text that is none of the kinds answers like
// Cancel.
#include "editor/KeloCalls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include <QStringList>
#include <functional>

namespace forms {
class ComboBox;
}

namespace ruzadu {

class FrmFillType : public forms::Form {
public:
    explicit FrmFillType(QWidget* parent = nullptr);

    // Set by the opener: the control that builds the pattern texts, the
    // folder of the pattern and picture files (with its closing separator).
    KeloCalls::Target* m_Kelo = nullptr;
    QString m_OptDir;
    // -1 after OK with one of the kinds, 0 otherwise.
    int16_t fOk = 0;
    uint8_t Fill_iType = 0;
    int32_t Fill_lHatchIndex = 0;
    int16_t Fill_iInForeColor = 0;
    int16_t Fill_iInBackColor = 0;
    QString Fill_sPattern;
    int32_t Fill_zOrder = 0;
    int32_t Fill_lFlags = 0;

    forms::Label* Label1 = nullptr;
    forms::ComboBox* CMB_FillType = nullptr;
    forms::CommandButton* CMD_Ok = nullptr;
    forms::CommandButton* CMD_CANCEL = nullptr;

    // The kinds in the order of the list.
    static const QStringList& Kinds();
    // The values of the kind the list's text names; False (nothing
    // changed) for a text that is none of them.
    bool SetKeloFillType();
    void CMD_Ok_Click();
    void CMD_CANCEL_Click();
    // The values as the control's fill record.
    KeloCalls::ShapeFill Fill() const;

protected:
    void Form_Load() override;
};

} // namespace ruzadu
