#pragma once
// The solemn declaration (law 1599) a job needs: the addressee, the
// declarant's personal data, the declared text and the date of submission.
// It keeps the first row of Dhlvshnomoy105 in the job database, copies the
// declarant's data from the installer's data of the base price list
// (tavlora.mdb), and prints through the print hub (ReportSelector 1), which
// reads its boxes while it draws.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TextControl.h"

class NeoErgo;

class FR_YpeyuhnhDhlvsh : public forms::Form {
    Q_OBJECT
public:
    // The job sheet that opens the form; its blue-ink box colours the print.
    explicit FR_YpeyuhnhDhlvsh(NeoErgo* sheet, QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    // 0 .. 14 one line each; 15 the declared text, of several lines: Enter
    // moves on there too, Ctrl+Enter starts a line.
    forms::ControlArray<forms::TextControl> Text1;
    forms::ControlArray<forms::Label> Label1;           // by the box's index; 16 the date's
    forms::ControlArray<forms::DateEdit> DEdit1;        // 0 date of submission
    forms::ControlArray<forms::CommandButton> Command1; // 0 return, 1 print, 2 copy
    forms::ControlArray<forms::Balloon> Bal1;

    void LoadSolemnDeclaration();
    // False, after saying which box, when a text is longer than its column;
    // throws what the data layer refuses. Either way the row stays as it was.
    bool SaveSolemnDeclaration();
    void CopyInstallerData();
    void PrintSolemnDeclaration();

    void Command1_Click(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    dao::RecordsetPtr rs_;
    NeoErgo* sheet_;
};
