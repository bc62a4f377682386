#include "quotation/officialforms/FR_AithshOTE.h"

FR_AithshOTE::FR_AithshOTE(NeoErgo* sheet, QWidget* parent) : OfficialFormStandIn("Αιτηση στον ΟΤΕ για τοποθέτηση καλωδίου εισαγωγής", 3, sheet, parent) {}
