#include "quotation/documents/EktypvshYlikvn.h"

namespace {

const PrintWindowKind Kind = {.engineName = "Tg", .engineRect = {120, 120, 14475, 10395},
                              .frameRect = {4260, 60, 975, 75}, .printThroughDialog = false,
                              .pageFooter = true, .rtfEntry = false};

} // namespace

EktypvshYlikvn::EktypvshYlikvn(QWidget* parent) : PrintPreviewWindow(Kind, parent) {}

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

void EktypvshYlikvn::PortraitSetup()
{
    Tg->SetOrientation(0);
    Tg->SetMarginLeft("1cm");
    Tg->SetMarginTop("1cm");
    Tg->SetMarginBottom("1cm");
    Tg->SetFontName(QStringLiteral("Arial greek"));
    Tg->SetFontSize(11);
    Tg->SetHdrFontName(QStringLiteral("Arial greek"));
    Tg->SetPaperSize(9);
}
