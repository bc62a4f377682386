// Block creation from the selection of the layer drawn into, named by the
// user as a user symbol; the replacement of a selected text and the font
// change of a selected text.
#include "editor/PanelRules.h"
#include "editor/RuzaduState.h"
#include "editor/SX_AllaghKeimenoy.h"
#include "editor/SX_Epilogh_grammatvn.h"
#include "editor/SX_Pen.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "control/shell/cKelo.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MultiLineTextBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/SpinEdit.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "quotation/clientbook/kentriko.h"

#include <QFile>
#include <cmath>

namespace ruzadu {

// Turns the selection into a named block file, and replaces or restyles a selected text, through
// calls on the drawing control. CreateUserBlock has the control create the block under the time
// stamp it puts in BlockStamp; NameUserBlock then finds the file by that stamp, so it must run
// after a successful creation. The two text methods take the first selected handle alone and give
// up when nothing is selected or the item yields no text. Handle lists hold their items from index
// 1, so a list of size 1 is an empty selection.
void SX_kentrikh::CreateUserBlock()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    WindowBusy busy;
    // Day, hour, minute and second, two digits each: the 5th at 14:07:09 gives 05140709.
    BlockStamp = rt::Format(rt::Now(), QStringLiteral("ddhhnnss"));
    std::vector<int32_t> list{0};
    const int32_t count = KeloCalls::GetSelectedHandlesSorted(k, list);
    bool created = false;
    if (count > 0) {
        // Only the items of the layer drawn into go into the block.
        std::vector<int32_t> own{0};
        for (size_t i = 1; i < list.size(); ++i) {
            int16_t colour = 0, width = 0, style = 0, layer = -1;
            if (KeloCalls::GetAttributes(k, list[i], colour, width, style, layer) && layer == s.CurrentPenLayer)
                own.push_back(list[i]);
        }
        const int32_t kept = int32_t(own.size()) - 1;
        if (kept > 0) {
            // The bounds below are those of the selection, so items of other layers must leave it
            // first. With three selected and one on another layer, kept is 2, count is 3, and the
            // two are selected again.
            if (kept < count) KeloCalls::SelectItems(k, own);
            float xMin = 0, yMin = 0, zMin = 0, xMax = 0, yMax = 0, zMax = 0;
            KeloCalls::GetBoundsSelectedItems(k, xMin, yMin, zMin, xMax, yMax, zMax);
            // The lower left corner of the kept items is passed as the block's point.
            created = KeloCalls::CreateBlock(k, own, BlockStamp, xMin, yMin);
        }
    }
    // A name left empty stops here: the list stays as it is.
    if (created && !NameUserBlock()) return;
    forms::DoEvents();
    FillSymbolList();
}

// Returns false only for a blank name, which leaves the stamp file in place. A refused name or a
// failed copy also returns true, so the caller carries on as after a success.
bool SX_kentrikh::NameUserBlock()
{
    Metenomasia box(this);
    box.Load();
    box.SetCaption(QString::fromUtf8("Ονομα αρχείου"));
    box.Command1[1]->SetCaption(QString::fromUtf8("Φύλαξε το"));
    box.Frame1->SetCaption(QString::fromUtf8("Όνομα στοιχείου"));
    box.Label1->SetCaption(QString());
    box.ShowModal();
    const QString name = box.Text1->Text();
    box.Unload();
    if (name.trimmed().isEmpty()) return false;
    const QString folder = win32::PathJoin(win32::AppPath(), QStringLiteral("block"));
    // The control's block command writes the extension in its own case.
    const QString stampFile = win32::FindNoCase(folder, BlockStamp + QStringLiteral(".blk"));
    const QString named = win32::PathJoin(folder, BlockStamp + u'_' + name + QStringLiteral(".blk"));
    // The stamp file goes only once the named copy is there.
    bool copied = !PanelRules::SymbolNameRefused(name);
    if (copied) {
        // QFile::copy does not overwrite, so an existing file of that name has to go first.
        if (QFile::exists(named)) QFile::remove(named);
        copied = QFile::copy(stampFile, named);
    }
    if (!copied) {
        kentriko::ShowBalloon(this, cKelo1, nullptr, *Bal1[0], cKelo1->width() * forms::TwipsPerPixel / 2, 1000,
                              QString::fromUtf8("Το όνομα περιέχει μη επιτρεπτούς χαρακτήρες"));
        return true;
    }
    QFile::remove(stampFile);
    return true;
}

void SX_kentrikh::ReplaceSelectedText()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    KeloCalls::GetSelectedHandlesSorted(k, SelectedHandles);
    if (SelectedHandles.size() <= 1) return;
    const int32_t h = SelectedHandles[1];
    s.ParamText = KeloCalls::GetText(k, h);
    if (s.ParamText.isEmpty()) return;
    float x = 0, y = 0, width = 0, height = 0, angle = 0;
    KeloCalls::GetTextGeometry(k, h, x, y, width, height, angle);

    SX_AllaghKeimenoy dialog(this);
    dialog.Load();
    for (int i = 0; i < 12; ++i) dialog.Panel2[i]->SetBackColor(KeloCalls::GetPalColor(k, int16_t(i)));
    dialog.Ask(QString());
    // The height is shown scaled and rounded to a whole number: 3 becomes 10.02 and shows as 10.
    dialog.Spin2[1]->SetValue(std::nearbyint(double(height) * 3.34));
    dialog.Text1->SetText(s.ParamText);
    dialog.ShowModal();
    if (dialog.Tag.isEmpty()) return;
    s.ParamText = dialog.Text1->Text();
    if (SpinIsEmpty(dialog.Spin2[0])) dialog.Spin2[0]->SetValue(0);
    const double typed = dialog.Spin2[0]->Value();
    // Zero, typed or put in for an empty field, means the old text's angle is kept.
    const float newAngle = typed == 0 ? angle : float(typed);
    const int marked = dialog.Marks.FirstMarked();
    KeloCalls::ItemPen pen;
    // Marks count as palette numbers, 0 to 11 as painted above; no mark gives colour 0.
    pen.colour = int16_t(marked < 0 ? 0 : marked);
    const float scale = float(dialog.Spin2[1]->Value());
    const int32_t added = KeloCalls::Add_Text(k, s.ParamText, x, y, scale, 1, newAngle, pen);
    // The old text goes only when the new one is there.
    if (added == 0) {
        kentriko::ShowBalloon(this, cKelo1, nullptr, *Bal1[0], cKelo1->width() * forms::TwipsPerPixel / 2, 1000,
                              QString::fromUtf8("Η λειτουργία απέτυχε προσπαθήστε ξανά"));
        return;
    }
    // Index 0 is only a filler; the handle to delete is the one at index 1.
    std::vector<int32_t> old{h, h};
    KeloCalls::DeleteItems(k, old);
}

void SX_kentrikh::ChangeSelectedTextFont()
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    WindowBusy busy;
    if (!busy) return;
    KeloCalls::GetSelectedHandlesSorted(k, SelectedHandles);
    if (SelectedHandles.size() <= 1) return;
    const int32_t h = SelectedHandles[1];
    s.ParamText = KeloCalls::GetText(k, h);
    if (s.ParamText.isEmpty()) return;
    SX_Epilogh_grammatvn dialog(this);
    dialog.Load();
    dialog.ShowModal();
    const int16_t font = dialog.FontNumber();
    dialog.Unload();
    // Works on the item itself, so unlike ReplaceSelectedText nothing is added or deleted.
    KeloCalls::ChangeFontNumber(k, h, font);
}

} // namespace ruzadu
