// The eight side keys of user symbols: a click arms the placement of the
// bound symbol, the right button opens the binding dialog.
#include "editor/PanelRules.h"
#include "editor/RuzaduState.h"
#include "editor/SX_kentrikh.h"
#include "editor/Sx_DiasyndeshPlhktroy.h"
#include "editor/WindowBusy.h"
#include "platform/forms/Controls.h"
#include "platform/forms/TabControl.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/kentriko.h"

#include <QFile>

namespace ruzadu {

void SX_kentrikh::SSPanel2_Click(int Index)
{
    forms::CommandButton* key = SSPanel2[Index];
    if (key->Caption().trimmed() == QString::fromUtf8("Κενό") || key->Caption().isEmpty()) return;
    WindowBusy busy;
    if (!busy) return;
    RuzaduState& s = State();
    for (int n = 0; n <= 7; ++n) ShowKeyChosen(SSPanel2[n], SSPanel2BevelOuter[size_t(n)], false);
    ShowKeyChosen(key, SSPanel2BevelOuter[size_t(Index)], true);
    const QString folder = win32::PathJoin(win32::AppPath(), QStringLiteral("block"));
    const QString tag = key->Tag();
    QString stamp;
    // A file name from a hand-edited settings file may name no stamp, or a
    // path outside the symbol folder.
    const bool plain = !tag.contains(u'/') && !tag.contains(u'\\') && PanelRules::StampOfKeyFile(tag, stamp);
    // Found as the folder spells it: a symbol copied in may end in ".BLK".
    const QString file = win32::FindNoCase(folder, tag);
    bool armed = plain && kentriko::FileExists(file);
    if (armed) {
        s.ParamText = tag.left(tag.indexOf(u'_'));
        BlockStamp = stamp;
        const QString copy = win32::PathJoin(folder, stamp + QStringLiteral(".blk"));
        if (QFile::exists(copy)) QFile::remove(copy);
        armed = QFile::copy(file, copy);
    }
    if (!armed) {
        kentriko::ShowBalloon(this, key, Tab1[1], *Bal1[0], 500, 600,
                              QString::fromUtf8("Δεν μπορώ να βρώ το σύμβολο στη λίστα"));
        return;
    }
    s.ClickAction = 17;
    SetSelectCursor(QStringLiteral("stoxos.cur"));
}

void SX_kentrikh::SSPanel2_MouseDown(int Index, int Button)
{
    if (Button != 2) return;
    State().ParamValue = float(Index);
    Sx_DiasyndeshPlhktroy dialog(*this, this);
    dialog.Load();
    dialog.ShowModal();
    dialog.Unload();
}

} // namespace ruzadu
