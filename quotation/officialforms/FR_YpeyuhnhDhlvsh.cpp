#include "quotation/officialforms/FR_YpeyuhnhDhlvsh.h"

FR_YpeyuhnhDhlvsh::FR_YpeyuhnhDhlvsh(NeoErgo* sheet, QWidget* parent) : OfficialFormStandIn("Υπεύθυνη Δήλωση", 1, sheet, parent) {}
