#pragma once
// The editor's folder (App.Path), where its settings, the hand-over file
// and the job's drawings are: RUZADU_HOME when set; else the folder
// "sxediastiko" (found without regard to letter case) of TAVLORA_HOME;
// else the folder of the executable.
#include <QString>

namespace ruzadu {

QString StartFolder();

} // namespace ruzadu
