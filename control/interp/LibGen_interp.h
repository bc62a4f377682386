// Installs the control's yes/no question (a forms::MsgBox with Yes and No,
// No the default, the current control's engine busy while it is open) and
// its beep as the foundation's handlers, once per process.
#pragma once

void InstallInterpreterQuestions();
// The same handlers set now, whatever was set before.
void SetInterpreterQuestions();
