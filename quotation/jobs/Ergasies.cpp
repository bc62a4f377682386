#include "quotation/jobs/Ergasies.h"
#include "quotation/TavloraState.h"

Ergasies::Ergasies(QWidget* parent) : StandInForm("Εργασίες", parent) {}

void Ergasies::Form_Load() { LoadedSubcategory = CurrentSubcategoryKey; }
