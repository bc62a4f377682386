// The user symbols of the block folder on the side panel's list.
#include "editor/SX_kentrikh.h"
#include "editor/Snapshots.h"
#include "platform/forms/Controls.h"
#include "platform/win32/Win32.h"

#include <algorithm>

namespace ruzadu {

void SX_kentrikh::FillSymbolList()
{
    List1->Clear();
    const QString folder = win32::PathJoin(win32::AppPath(), QStringLiteral("block"));
    // By name, letter case ignored: the folder itself keeps no order.
    QStringList files = win32::ListFiles(folder, QStringLiteral("*"));
    std::sort(files.begin(), files.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    bool stray = false;
    for (const QString& file : files) {
        QString name;
        int32_t stamp = 0;
        switch (Snapshots::ParseSymbolFile(file, name, stamp)) {
        case Snapshots::SymbolFile::Symbol:
            List1->AddItem(name);
            List1->SetItemData(List1->ListCount() - 1, stamp);
            break;
        case Snapshots::SymbolFile::BadStamp: stray = true; break;
        case Snapshots::SymbolFile::NotASymbol: break;
        }
    }
    // One stray file is told once; the good ones stay listed.
    if (stray) ShowWindowBalloon(QString::fromUtf8("Πρόβλημα με τα αρχεία συμβόλων. Καλέστε βοήθεια"));
}

} // namespace ruzadu
