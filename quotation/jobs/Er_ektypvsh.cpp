#include "quotation/jobs/Er_ektypvsh.h"
#include "quotation/TavloraState.h"

Er_ektypvsh::Er_ektypvsh(QWidget* parent) : StandInForm("Εκτύπωση", parent) {}

void Er_ektypvsh::Form_Load() { LoadedMode = EditorMode; }
