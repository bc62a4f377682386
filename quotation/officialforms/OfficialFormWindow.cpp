#include "quotation/officialforms/OfficialFormWindow.h"
#include "platform/print/Layout.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ProsopikaStoixeia.h"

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
    if (LoadBlankForm(image)) Tg->DrawPicture(Picture1->Picture(), left, top, width, height);
}

void OfficialFormWindow::Place(const QString& text, print::Length x, print::Length y)
{
    if (text.isEmpty()) return;
    Tg->SetCurrentX(x);
    Tg->SetCurrentY(y);
    Tg->Text(text);
}
