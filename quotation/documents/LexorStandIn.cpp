/*
 * Edit shows the file in a modal window and saves the document back once the window is hidden; the
 * constructor only builds that window.
 */
#include "quotation/documents/LexorStandIn.h"
#include "platform/forms/RichTextBox.h"
#include "platform/rtf/Rtf.h"
#include "platform/runtime/CodePage.h"
#include "quotation/clientbook/ErrorMessage.h"

#include <QFile>

namespace {

using forms::Kind;

const forms::FormDef Window = {.caption = "Κειμενογράφος", .width = 10500, .height = 7800,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea, .font = {.name = "Arial", .size = 11.25}};

const forms::ControlDef Controls[] = {
    {.kind = Kind::CommandButton, .name = "CmdClose", .rect = {8400, 6840, 1800, 480}, .caption = "&Επιστροφή"},
};

} // namespace

LexorStandIn::LexorStandIn(QWidget* parent) : forms::Form(parent)
{
    Build(Window, Controls);
    Bind(CmdClose, "CmdClose");
    // The kit's tables hold no rich-text box: it is placed here.
    TXTextControl1 = new forms::RichTextBox(this);
    TXTextControl1->setObjectName(QStringLiteral("TXTextControl1"));
    // In twips, the box ends at 120 + 6600 = 6720, just above the button's top at 6840, and its
    // right edge, 10200, matches the button's.
    forms::MoveTwips(TXTextControl1, 120, 120, 10080, 6600);
    // Hiding ends the modal wait but keeps the document, which Edit still has to save.
    CmdClose->Click = [this] { Hide(); };
}

void LexorStandIn::Edit(const QString& path)
{
    LexorStandIn editor;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        editor.TXTextControl1->SetTextRTF(rt::FromAnsi(file.readAll(), 1253));
    // Closed before the window opens, so no handle is held on the path that is written below.
    file.close();
    forms::ShowModal(&editor);
    try {
        rtf::SaveRtfFile(path, editor.TXTextControl1->Document());
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
    }
    editor.Unload();
}
