/*
 * Asks the user for a list of parameters. Each non-empty item of bded becomes a label and a text
 * field on a frmDialog, InputBoxItems works out the places, and the form is shown modally. Prompts
 * and start values pass from their code page to Unicode on the way in. After the form closes, the
 * parsed rows, the list as it was passed in and the typed texts go together to
 * InputBoxItems::Finish. AttachFormInputBox hands the box to the ModSxd1 part.
 */
#include "control/interp/cModSxd1_inputbox.h"

#include "control/api/cKeloNav.h"
#include "control/commands/InputBoxItems.h"
#include "control/common/KeloParts.h"
#include "control/common/LibGen.h"
#include "control/common/cKeloProp.h"
#include "control/common/frmDialog.h"
#include "control/store/cModSxd1.h"
#include "platform/forms/FormDef.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/CodePage.h"

#include <QByteArray>

#include <cmath>
#include <memory>

namespace {

constexpr int32_t InputBoxGreek = 30;

// Prompts come in the DOS Greek page; the form shows Windows Greek.
QString InputBoxShown(std::string bytes)
{
    // Changes the bytes in place, so it must run before they are decoded as 1253.
    LibGen::DosToWinGreek(bytes);
    return rt::CodePage::Get(1253).BytesToText(QByteArray::fromStdString(bytes));
}

// A prompt as the message file of the control's language holds it: the
// Greek file is in the DOS Greek page, the others in the Windows Latin one.
QString InputBoxPrompt(const KeloParts& parts, std::string bytes)
{
    // Without a KeloProp the language is unknown and the prompt takes the Greek route.
    if (parts.KeloProp && parts.KeloProp->Language() != InputBoxGreek)
        return rt::CodePage::Get(1252).BytesToText(QByteArray::fromStdString(bytes));
    return InputBoxShown(std::move(bytes));
}

// Rounds halves away from zero: 10.5 gives 11, where a bare cast would cut 10.9 down to 10.
int InputBoxPixels(double v) { return static_cast<int>(std::lround(v)); }

void InputBoxPlace(QWidget* w, const InputBoxItems::Box& b, int height)
{
    w->setGeometry(InputBoxPixels(b.left), InputBoxPixels(b.top), InputBoxPixels(b.width), height);
    w->setVisible(true);
}

} // namespace

void FormInputBox::InputSxdBox(rt::OneBased<std::string>& bded, int16_t& ans, int16_t /*viewcl*/,
                               int32_t& lTextWidth)
{
    // The engine is busy while the box is open; the mark goes back to what
    // it was, so that a box asked for outside a step does not leave the
    // engine's timer stopped.
    struct Busy {
        // Null when the parts hold no KeloNav; the destructor then has nothing to put back.
        cKeloNav* nav;
        bool was;
        ~Busy()
        {
            if (nav)
                nav->fFormOn = was;
        }
    } busy{parts_.KeloNav, parts_.KeloNav && parts_.KeloNav->fFormOn};
    if (busy.nav)
        busy.nav->fFormOn = true;
    if (lTextWidth == 0)
        lTextWidth = 100;
    // Must be copied before the loop below overwrites entries of bded with the start values shown.
    const rt::OneBased<std::string> passedIn = bded;
    std::vector<InputBoxItems::Row> rows = InputBoxItems::ParseItems(bded);
    // ans is an input here: 1 asks for the OK and Esc buttons.
    const bool buttons = ans == 1;

    frmDialog form;
    const int D = form.TXT_dialog[0]->width();
    const int B = InputBoxItems::RowPitch(form.TXT_dialog[0]->height());
    const int fieldHeight = form.TXT_dialog[0]->height();
    const int buttonHeight = form.CMD_dialog[0]->height();
    std::vector<double> labelWidths;
    int count = 0;
    for (size_t j = 0; j < rows.size(); ++j) {
        InputBoxItems::Row& row = rows[j];
        // An empty row gets no controls but keeps its place in bded. With the second of three rows
        // empty, the third uses control 2 and still writes bded[3].
        if (row.empty)
            continue;
        ++count;
        form.Load_LAB_dialog(count);
        form.LAB_dialog[count]->SetCaption(InputBoxPrompt(parts_, row.label));
        labelWidths.push_back(form.LAB_dialog[count]->width());
        form.Load_TXT_dialog(count);
        const QString start = InputBoxShown(row.start);
        form.TXT_dialog[count]->SetText(start);
        // The start value as the field shows it is what a cancelled box gives back.
        row.start = start.toStdString();
        bded[static_cast<int32_t>(j) + 1] = row.start;
    }
    // With buttons, a box without any field is still shown.
    if (count == 0 && !buttons) {
        ans = 0;
        return;
    }
    const InputBoxItems::Layout layout = InputBoxItems::Arrange(rows, labelWidths, D, B, lTextWidth, fieldHeight,
                                                                buttonHeight, buttons);
    for (int l = 1; l <= count; ++l) {
        const InputBoxItems::Box& label = layout.labels[static_cast<size_t>(l - 1)];
        form.LAB_dialog[l]->move(InputBoxPixels(label.left), InputBoxPixels(label.top));
        form.LAB_dialog[l]->setVisible(true);
        InputBoxPlace(form.TXT_dialog[l], layout.fields[static_cast<size_t>(l - 1)], fieldHeight);
    }
    if (buttons) {
        form.Load_CMD_dialog(1);
        form.CMD_dialog[1]->SetCaption(QStringLiteral(" OK "));
        InputBoxPlace(form.CMD_dialog[1], layout.ok, buttonHeight);
        form.Load_CMD_dialog(2);
        form.CMD_dialog[2]->SetCaption(QStringLiteral(" Esc "));
        InputBoxPlace(form.CMD_dialog[2], layout.esc, buttonHeight);
        // The layout is in pixels, the line and the form size in twips. Rounding to a whole pixel
        // comes first, so the line falls exactly on one.
        const int y = InputBoxPixels(layout.lineY) * forms::TwipsPerPixel;
        form.LINE_dialog->SetPoints(0, y, InputBoxPixels(layout.lineX2) * forms::TwipsPerPixel, y);
        form.LINE_dialog->setVisible(true);
    }
    form.Resize(InputBoxPixels(layout.formWidth) * forms::TwipsPerPixel,
                InputBoxPixels(layout.formHeight) * forms::TwipsPerPixel);
    form.CenterForm();
    if (count > 0)
        form.TXT_dialog[1]->setFocus();

    forms::ShowModal(&form);

    std::vector<std::string> typed;
    // Slot 0 of rText is skipped, as the fields count from 1. After a cancel typed stays empty,
    // and fOk is what tells that from a confirmed box without fields.
    if (form.fOk)
        for (int l = 1; l <= count && static_cast<size_t>(l) < form.rText.size(); ++l)
            typed.push_back(form.rText[static_cast<size_t>(l)].toStdString());
    InputBoxItems::Finish(bded, ans, rows, passedIn, form.fOk, typed);
}

// The box takes over no parts: it keeps a reference, so the KeloParts must outlive it. Without a
// ModSxd1 nothing is attached.
void AttachFormInputBox(const KeloParts& parts)
{
    if (parts.ModSxd1)
        parts.ModSxd1->AttachInputBox(std::make_unique<FormInputBox>(parts));
}
