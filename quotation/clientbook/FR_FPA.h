#pragma once
// The two VAT rates of the base price list (border regions and islands, and
// the other regions), which every job made afterwards copies. The program's
// rates follow the next time a database is opened through the upgrade.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

class FR_FPA : public forms::Form {
    Q_OBJECT
public:
    explicit FR_FPA(QWidget* parent = nullptr);
    ~FR_FPA() override;

    // A text the boxes take as a rate: a number of the regional format from
    // 0 to 100.
    static bool IsRate(const QString& text);
    // The rate as shown ("13,00") and as stored (two decimals, a Single).
    static QString RateText(double rate);
    static float StoredRate(const QString& text);

    forms::Frame* Frame1 = nullptr;                     // holds both boxes
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::TextBox> Text1;          // 0 fpa13, 1 fpa19
    forms::ControlArray<forms::CommandButton> Command1; // 3 store and close
    forms::ControlArray<forms::Balloon> Bal1;

    dao::DatabasePtr RatesDb;
    dao::RecordsetPtr RatesRecordset;

    // False when the load found no rates to show (already reported): the
    // opener does not show the dialog.
    bool Opened() const { return RatesRecordset != nullptr; }

    void Command1_Click(int Index);
    void Text1_LostFocus(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void CloseRates();
};
