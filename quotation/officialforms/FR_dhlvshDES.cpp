#include "quotation/officialforms/FR_dhlvshDES.h"

FR_dhlvshDES::FR_dhlvshDES(NeoErgo* sheet, QWidget* parent) : OfficialFormStandIn("Υπόμνημα ΔΕΣ", 2, sheet, parent) {}
