/*
 * Lays out its document while the form loads; without a Frame the heading is empty, without a Grid
 * the table is left out.
 */
#include "quotation/documents/EktypvshAnalyshs.h"

EktypvshAnalyshs::EktypvshAnalyshs(QWidget* parent) : PrintPreviewWindow(PrintWindowKind{}, parent) {}

void EktypvshAnalyshs::Form_Load()
{
    Setup();
    Tg->SetOrientation(1);
    Tg->StartDoc();
    Tg->Paragraph(Frame ? Frame->Caption() : QString());
    Tg->Paragraph(QString());
    if (Grid) Tg->RenderGrid(*Grid);
    Tg->EndDoc();
}
