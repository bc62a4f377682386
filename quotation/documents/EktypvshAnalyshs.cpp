#include "quotation/documents/EktypvshAnalyshs.h"

namespace {

// Both grid windows print the whole document at once and carry the page
// number at the foot.
const PrintWindowKind Kind = {.engineName = "Tg", .engineRect = {120, 120, 14475, 10395},
                              .frameRect = {4260, 60, 975, 75}, .printThroughDialog = false,
                              .pageFooter = true, .rtfEntry = false};

} // namespace

EktypvshAnalyshs::EktypvshAnalyshs(QWidget* parent) : PrintPreviewWindow(Kind, parent) {}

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

void EktypvshAnalyshs::PortraitSetup()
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
