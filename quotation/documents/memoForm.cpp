#include "quotation/documents/memoForm.h"

memoForm::memoForm(QWidget* parent) : StandInForm("Σημειώσεις", parent) {}
