#pragma once
// The job sheet. Until it is built in full it opens the job database named by
// CurrentFile as JobDb, shows the job's title, and closes that connection
// when it returns; its other commands say that they are not available yet.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

class NeoErgo : public forms::Form {
    Q_OBJECT
public:
    explicit NeoErgo(QWidget* parent = nullptr);

    forms::ControlArray<forms::Label> Label1;
    forms::ControlArray<forms::TextBox> Text1;          // 2: the job's title
    // 0 offer, 1 return, 2 measurement, 3 budget, 4 materials.
    forms::ControlArray<forms::CommandButton> Command1;

    void Command1_Click(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void CloseJob();
};
