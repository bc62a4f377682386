/*
 * Holds back the values of a page and prints them in one pass. Place and PlaceHere record each
 * text with its position, font and colour in waiting_, while DrawBlankForm or KeepInsideForm
 * records the box's right edge in frameRight_. SettleValues hands the texts and the limit to
 * FittedValues::Fit and prints the lines it returns. A recorded text reaches the page only through
 * SettleValues, so a layout calls it before leaving the page.
 */
#include "quotation/officialforms/OfficialFormWindow.h"
#include "platform/print/Layout.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ProsopikaStoixeia.h"
#include <algorithm>

namespace {

PrintWindowKind KindOf(bool printThroughDialog)
{
    PrintWindowKind kind;
    kind.printThroughDialog = printThroughDialog;
    kind.pageFooter = false;
    return kind;
}

} // namespace

OfficialFormWindow::OfficialFormWindow(bool printThroughDialog, QWidget* parent)
    : PrintPreviewWindow(KindOf(printThroughDialog), parent)
{
    Picture1 = new forms::PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();
    // The control's font as the windows were designed; the quotation
    // documents keep the engine's own Arial 10.
    Tg->SetFontName(QStringLiteral("Arial"));
    Tg->SetFontSize(11.25);
    Tg->SetTextColor(0);
}

QString OfficialFormWindow::AreaSetting()
{
    return win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QStringLiteral("PerioxhDEH"),
                             ProsopikaStoixeia::DefaultArea());
}

QString OfficialFormWindow::OfficeSetting()
{
    return win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QStringLiteral("PraktoreioDEH"),
                             ProsopikaStoixeia::DefaultOffice());
}

bool OfficialFormWindow::LoadBlankForm(const QString& image)
{
    // A failed load is an expected case that callers test for, so rt::Error becomes false here; an
    // exception of another type still passes through.
    try {
        print::LoadPicture(*Picture1, win32::FindNoCase(win32::AppPath(), image));
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

void OfficialFormWindow::DrawBlankForm(const QString& image, print::Length left, print::Length top,
                                       print::Length width, print::Length height)
{
    // Set before the image is loaded, so that the values keep to the box even when the image is
    // missing.
    KeepInsideForm(left, width);
    if (LoadBlankForm(image)) Tg->DrawPicture(Picture1->Picture(), left, top, width, height);
}

void OfficialFormWindow::KeepInsideForm(print::Length left, print::Length width)
{
    // This is a position on the page, not a width: a box starting at 1.6 cm and 18.5 cm wide ends
    // at 20.1 cm.
    frameRight_ = left.Twips() + width.Twips();
}

void OfficialFormWindow::Place(const QString& text, print::Length x, print::Length y)
{
    if (text.isEmpty()) return;
    Tg->SetCurrentX(x);
    Tg->SetCurrentY(y);
    PlaceHere(text);
}

void OfficialFormWindow::PlaceHere(const QString& text)
{
    if (text.isEmpty()) return;
    // The font and colour are captured now, so a layout may change them for its next value without
    // altering this one.
    waiting_.push_back({text, Tg->CurrentX(), Tg->CurrentY(), Tg->Font(), Tg->TextColor()});
}

void OfficialFormWindow::SettleValues()
{
    if (waiting_.empty()) return;
    // A value stays clear of the form's frame line.
    double right = Tg->PageWidth() - FittedValues::EdgeMargin;
    if (frameRight_ > 0) right = std::min(right, frameRight_ - FittedValues::FrameMargin);
    const std::vector<FittedValues::Value> lines = FittedValues::Fit(waiting_, right);
    // Both are cleared for the next batch: a second call prints nothing twice, and values placed
    // later are limited by the paper's edge alone until a box is given again.
    waiting_.clear();
    frameRight_ = 0;
    const print::FontSpec font = Tg->Font();
    const long colour = Tg->TextColor();
    const double x = Tg->CurrentX(), y = Tg->CurrentY();
    auto use = [this](const print::FontSpec& f) {
        Tg->SetFontName(f.name);
        Tg->SetFontSize(f.size);
        Tg->SetFontBold(f.bold);
        Tg->SetFontItalic(f.italic);
        Tg->SetFontUnderline(f.underline);
    };
    for (const FittedValues::Value& l : lines) {
        use(l.font);
        Tg->SetTextColor(l.colour);
        Tg->SetCurrentX(l.x);
        Tg->SetCurrentY(l.y);
        Tg->Text(l.text);
    }
    use(font);
    Tg->SetTextColor(colour);
    Tg->SetCurrentX(x);
    Tg->SetCurrentY(y);
}
