#pragma once
// The print of the official forms over their blank images, chosen by
// ReportSelector. Until it is built it names the form chosen and says that
// printing is not available yet; it leaves nothing for its opener. Opened
// from the job sheet's forms it knows the sheet, whose blue-ink box colours
// the solemn declaration (1) and the telephone application (3).
#include "quotation/clientbook/StandInForm.h"

class NeoErgo;

class PR_AithshOTE : public StandInForm {
    Q_OBJECT
public:
    explicit PR_AithshOTE(QWidget* parent = nullptr, NeoErgo* sheet = nullptr);
    // The name of the official form a selector draws ("" for none).
    static QString FormName(int selector);
    // The ink of the official-form prints: pure blue (0x00BBGGRR) when the
    // open sheet's blue-ink box is ticked, black otherwise.
    static long InkOf(const NeoErgo* sheet);
    long TextColour() const { return textColour_; }
protected:
    void Form_Load() override;
private:
    NeoErgo* sheet_;
    long textColour_ = 0;
};
