#pragma once
// The main window: start-up work (client book, upgrades, registry values,
// first-run personal data), the logged user's rights, the menus, the client
// book with the data of one client, and the jobs of that client.
#include "platform/forms/Controls.h"
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MenuItem.h"

#include "platform/dao/Dao.h"
#include <cstdint>

class Pelatologio : public forms::Form {
    Q_OBJECT
public:
    explicit Pelatologio(QWidget* parent = nullptr);

    // The release this program is; written to the registry and the caption.
    static QString VersionText();          // "3.0.0"
    // The caption of the print menu's entry with that index ("" for none).
    static QString PrintEntryCaption(int index);

    forms::ControlArray<forms::Frame> Frame1;           // 0 clients, 1 client data, 2 jobs
    forms::ControlArray<forms::DataControl> Data1;
    forms::ControlArray<forms::DBList> DBList1;
    forms::ControlArray<forms::TextBox> Text1;          // the nine client fields
    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::CommandButton> Command1; // 0..9
    forms::ControlArray<forms::FlexGrid> G1;
    forms::CheckBox* SSCheck1 = nullptr;                // work on the base price list
    forms::ControlArray<forms::Balloon> bal1;

    forms::Menu* mnuArxeio = nullptr;                   // "Αρχείο"
    forms::Menu* mnuBohuitika = nullptr;                // "Βοηθητικά"
    forms::Menu* mnuEktypvseis = nullptr;               // "Εκτυπώσεις"
    forms::ControlArray<forms::MenuItem> arxeio;        // 10
    forms::ControlArray<forms::MenuItem> Bohuitiko;     // 10, 20
    forms::ControlArray<forms::MenuItem> bohuhtiko;     // 30, 40, 50
    forms::ControlArray<forms::MenuItem> Ektypvseis;    // 10 .. 160 without 150

    // Handlers.
    void Command1_Click(int Index);
    void DBList1_Click(int Index);
    void DBList1_DblClick(int Index);
    void G1_Click(int Index);
    void G1_DblClick(int Index);
    void SSCheck1_Click();
    void arxeio_Click(int Index);
    void Bohuitiko_Click(int Index);
    void bohuhtiko_Click(int Index);
    void Ektypvseis_Click(int Index);
    void mnuBohuitika_Click();                          // the menu drops down
    void Text1_KeyPress(int Index, int& KeyAscii);

    // Client book and job list.
    // False when the book could not give the row (told, panel emptied).
    bool ShowClient();
    bool CheckClientFields();
    // Stores the boxes into the data control's current row (put into add or
    // edit mode by the caller): 0 when stored, else the error's number,
    // already reported to the user (the row is then dropped).
    int SaveClient();
    void AddClient();
    void ChangeClient();
    void DeleteClient();
    void ResetClientPanel();
    void SetUpJobGrid();
    void FillJobGrid();
    void OpenJob();
    void NewJob();
    void DeleteJob();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyPress(int& KeyAscii) override;

private:
    void ReportClientError(const rt::Error& e);
    // True when the data control stands on the client shown (CurrentClientKey).
    bool OnCurrentClient();
    void ShowJobSheet(bool enableMeasurement);
};
