#include "platform/forms/CommonDialog.h"
#include "platform/forms/Forms.h"
#include <QFontDialog>
#include <QWidget>

namespace forms {

QWidget* CommonDialog::Owner() const
{
    for (QObject* o = parent(); o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o)) return w->window();
    return nullptr;
}

static QString StartOf(const QString& folder, const QString& file)
{
    if (file.isEmpty()) return folder;
    if (folder.isEmpty() || file.contains(QLatin1Char('/'))) return file;
    return folder + QLatin1Char('/') + file;
}

bool CommonDialog::ShowOpen()
{
    const QString path = GetOpenFileName(Owner(), DialogTitle, StartOf(InitDir, FileName), Filter);
    if (path.isEmpty()) return false;
    FileName = path;
    return true;
}

bool CommonDialog::ShowSave()
{
    QString path = GetSaveFileName(Owner(), DialogTitle, StartOf(InitDir, FileName), Filter);
    if (path.isEmpty()) return false;
    // A default extension that is a plain extension ("rtf") is added to a
    // name typed without one.
    const QString ext = QString(DefaultExt).remove(QLatin1Char('*')).remove(QLatin1Char('.'));
    if (!ext.isEmpty() && !ext.contains(QLatin1Char('|')) && !path.section(QLatin1Char('/'), -1).contains(QLatin1Char('.')))
        path += QLatin1Char('.') + ext;
    FileName = path;
    return true;
}

bool CommonDialog::ShowColor()
{
    const long picked = ChooseColour(Owner(), Color);
    if (picked < 0) return false;
    Color = picked;
    return true;
}

bool CommonDialog::ShowFont()
{
    FontChoice f{FontName, FontSize, FontBold};
    if (!ChooseFont(Owner(), f)) return false;
    FontName = f.name;
    FontSize = f.size;
    FontBold = f.bold;
    return true;
}

} // namespace forms
