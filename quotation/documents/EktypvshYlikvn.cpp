/*
 * Lays out the whole document while the form loads; without a Grid it is started and ended empty.
 */
#include "quotation/documents/EktypvshYlikvn.h"

EktypvshYlikvn::EktypvshYlikvn(QWidget* parent) : PrintPreviewWindow(PrintWindowKind{}, parent) {}

void EktypvshYlikvn::Form_Load()
{
    Setup();
    Tg->SetOrientation(1);
    Tg->StartDoc();
    Tg->SetMarginLeft("0.5cm");
    Tg->SetMarginBottom(".5cm");
    if (Grid) Tg->RenderGrid(*Grid);
    Tg->EndDoc();
}
