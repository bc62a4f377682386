// The side panel's controls that act at once: the palette's colour
// editors, the alignment of the selection, the deletion and renaming of
// user symbols in the list, and the Images menu's two entries.
#include "editor/EditorSettings.h"
#include "editor/PanelRules.h"
#include "editor/RuzaduState.h"
#include "editor/SX_AntigrafhEikonvn.h"
#include "editor/SX_kentrikh.h"
#include "editor/WindowBusy.h"
#include "editor/sx_Epipeda.h"
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TabControl.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "quotation/clientbook/kentriko.h"

#include <QFile>

namespace ruzadu {

void SX_kentrikh::ShowPenColour(long colour)
{
    PenColourShown = colour;
    // The frame "Χρώμα γραμμής - σύμβολο" of the colour editors.
    auto* frame = qobject_cast<QWidget*>(Control(QStringLiteral("Frame1"), 4));
    if (!frame) return;
    forms::SetForeColour(frame, colour);
}

void SX_kentrikh::Color2_Click(int Index)
{
    RuzaduState& s = State();
    ShowPenColour(Color2[Index]->Color());
    s.CurrentPenColor = int16_t(Index);
    KeloCalls::SetKeloProperty(*Kelo, ColorPenIndex_p, Index);
    KeloCalls::Command(*Kelo, Redraw_c);
}

void SX_kentrikh::Color2_Change(int Index)
{
    // Entry 0 is always black.
    if (Index == 0 || WindowBusy::IsBusy()) return;
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    const int32_t c = int32_t(Color2[Index]->Color());
    KeloCalls::SetPalColor(k, int16_t(Index), c);
    KeloCalls::SavePalette(k, win32::PathJoin(win32::AppPath(), QStringLiteral("myPalette.pal")));
    ShowPenColour(c);
    KeloCalls::SetKeloProperty(k, ColorPenIndex_p, Index);
    KeloCalls::Command(k, Redraw_c);
    s.CurrentPenColor = int16_t(Index);
    for (int n = 0; n <= 8; ++n) {
        bool ok = false;
        if (Panel2Tag[size_t(n)].trimmed().toInt(&ok) == Index && ok) {
            Panel2[n]->SetBackColor(c);
            break;
        }
    }
    if (s.TextColorIndex == Index) Panel2[9]->SetBackColor(c);
}

void SX_kentrikh::Command2_Click(int)
{
    KeloCalls::Target& k = *Kelo;
    if (!KeloCalls::isSelected(k)) return;
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    KeloCalls::GetBoundsSelectedItems(k, x1, y1, z1, x2, y2, z2);
    KeloCalls::GetSelectedHandlesArr(k, SelectedHandles);
    int choice = -1;
    for (int i = 0; i <= 5 && choice < 0; ++i)
        if (option2[i]->Value()) choice = i;
    const int32_t align = PanelRules::AlignValue(choice);
    // Element 0 holds no handle.
    for (size_t j = 1; j < SelectedHandles.size(); ++j)
        KeloCalls::AlignItem(k, x1, y1, x2, y2, SelectedHandles[j], align);
}

void SX_kentrikh::DeleteUserSymbol()
{
    const int entry = List1->ListIndex();
    if (entry < 0 || List1->ListCount() == 0) return;
    WindowBusy busy;
    if (!busy) return;
    const QString name = List1->List(entry);
    if (kentriko::AskBalloon(this, List1, Tab1[1], *Bal1[0], 1000, List1->Top(),
                             QString::fromUtf8("Να σβήσω το ") + name) == 7)
        return;
    const QString stamp = PanelRules::ItemDataStamp(List1->ItemData(entry));
    BlockStamp = stamp;
    const QString folder = win32::PathJoin(win32::AppPath(), QStringLiteral("block"));
    // Found as the folder spells it: a symbol copied in may end in ".BLK".
    const QString file = win32::FindNoCase(folder, stamp + u'_' + name + QStringLiteral(".blk"));
    QFile::remove(file);
    // The entry leaves the list only when its file is gone.
    if (QFile::exists(file)) {
        kentriko::ShowBalloon(this, List1, Tab1[1], *Bal1[0], 1000, List1->Top(),
                              QString::fromUtf8("Δεν μπόρεσα να σβήσω το σύμβολο"));
    } else if (List1->ListIndex() >= 0) {
        List1->RemoveItem(List1->ListIndex());
    } else {
        FillSymbolList();
    }
    State().ClickAction = -1;
    SetSelectCursor(QStringLiteral("box11.cur"));
}

void SX_kentrikh::List1_MouseDown(int Button)
{
    if (Button != 2) return;
    const int entry = List1->ListIndex();
    if (entry < 0 || List1->ListCount() == 0) return;
    Metenomasia box(this);
    box.Load();
    box.ShowModal();
    const QString t = box.Text1->Text();
    box.Unload();
    if (t.isEmpty()) return;
    if (PanelRules::SymbolNameRefused(t)) {
        kentriko::ShowBalloon(this, List1, Tab1[1], *Bal1[0], 1000, List1->Top(),
                              QString::fromUtf8("Το όνομα περιέχει μη επιτρεπτούς χαρακτήρες"));
        return;
    }
    const QString stamp = PanelRules::ItemDataStamp(List1->ItemData(entry));
    BlockStamp = stamp;
    const QString folder = win32::PathJoin(win32::AppPath(), QStringLiteral("block"));
    const QString from = win32::FindNoCase(folder, stamp + u'_' + List1->List(entry) + QStringLiteral(".blk"));
    const QString to = win32::PathJoin(folder, stamp + u'_' + t + QStringLiteral(".blk"));
    if (from == to) return;
    // A symbol whose file went away since the list was filled has nothing
    // to copy: a file already bearing the new name is kept then.
    if (!QFile::exists(from)) {
        kentriko::ShowBalloon(this, List1, Tab1[1], *Bal1[0], 1000, List1->Top(),
                              QString::fromUtf8("Δεν μπορώ να βρώ το σύμβολο στη λίστα"));
        FillSymbolList();
        return;
    }
    if (QFile::exists(to)) QFile::remove(to);
    // The old file goes only once the new one is there; a name the folder
    // cannot hold (too long a one) is told, as when a symbol is named.
    if (QFile::copy(from, to))
        QFile::remove(from);
    else
        kentriko::ShowBalloon(this, List1, Tab1[1], *Bal1[0], 1000, List1->Top(),
                              QString::fromUtf8("Το όνομα περιέχει μη επιτρεπτούς χαρακτήρες"));
    FillSymbolList();
}

void SX_kentrikh::Epipeda_bitmap_Click(int Index)
{
    RuzaduState& s = State();
    KeloCalls::Target& k = *Kelo;
    if (Index == 10) {
        WindowBusy busy;
        if (!busy) return;
        sx_Epipeda dialog(this);
        dialog.Load();
        dialog.ShowModal();
        KeloCalls::SetLayers(k, s.LayerNames, s.LayerStatus);
        dialog.Unload();
        return;
    }
    if (Index != 20) return;
    // A cancel leaves the dialog loaded, with its choice and the names it
    // read at its first opening; only a move unloads it.
    if (!pictureMove_) {
        pictureMove_ = std::make_unique<SX_AntigrafhEikonvn>(this);
        pictureMove_->Load();
    }
    pictureMove_->ShowModal();
    if (s.ParamText == QLatin1String("-1")) return;
    bool ok = false;
    const int layer = s.ParamText.toInt(&ok);
    std::vector<int32_t> handles{0};
    KeloCalls::GetSelectedHandlesArr(k, handles);
    if (ok && handles.size() > 1) KeloCalls::ChangeLayer(k, handles, int16_t(layer));
    pictureMove_->Unload();
    pictureMove_.reset();
}

} // namespace ruzadu
