#include "quotation/clientbook/kentriko.h"
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"

#include <QWidget>

namespace kentriko {

QString ProgramName()
{
    QString name = win32::AppExeName();
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

QString IniPath()
{
    return win32::AppPath() + u'/' + ProgramName() + QStringLiteral(".ini");
}

void WriteIni(const QString& section, const QString& key, const QString& value)
{
    win32::WritePrivateProfileString(section, key, value, IniPath());
}

QString ReadIni(const QString& section, const QString& key, const QString& def)
{
    // The reader fills a buffer of 255 characters: 254 and the terminator.
    const QString v = win32::GetPrivateProfileString(section, key, def, IniPath());
    return v.isEmpty() ? def : v.left(254);
}

int ReadIniWidth(const QString& section, const QString& key, int def)
{
    const QString v = ReadIni(section, key, QString::number(def));
    if (!rt::IsNumeric(v)) return def;
    const double d = rt::CDbl(v);
    return d >= 0 && d <= 1e6 ? int(rt::CLng(v)) : def;
}

int32_t ReadIniNumber(const QString& section, const QString& key, int32_t def)
{
    const QString v = ReadIni(section, key, QString::number(def));
    if (!rt::IsNumeric(v)) return def;
    const double d = rt::CDbl(v);
    return d > -2147483648.5 && d < 2147483647.5 ? rt::CLng(v) : def;
}

bool FileExists(const QString& path)
{
    return win32::FileExists(path);
}

namespace {

void PointAt(QWidget* form, QWidget* control, QWidget* container, forms::Balloon& balloon, int dx, int dy)
{
    const double x = double(forms::TwipsLeft(form)) + forms::TwipsLeft(container) + forms::TwipsLeft(control) + dx;
    const double y = double(forms::TwipsTop(form)) + forms::TwipsTop(container) + forms::TwipsTop(control) + dy;
    balloon.SetManualPosition(x / forms::TwipsPerPixel, y / forms::TwipsPerPixel);
}

const QString& Title()
{
    static const QString t = QString::fromUtf8("Προσοχή");
    return t;
}

} // namespace

void ShowBalloon(QWidget* form, QWidget* control, QWidget* container, forms::Balloon& balloon,
                 int dx, int dy, const QString& text)
{
    PointAt(form, control, container, balloon, dx, dy);
    balloon.MsgBalloon(text, 64, Title());
}

int32_t AskBalloon(QWidget* form, QWidget* control, QWidget* container, forms::Balloon& balloon,
                   int dx, int dy, const QString& text)
{
    PointAt(form, control, container, balloon, dx, dy);
    return balloon.MsgBalloon(text, 36, Title());
}

void SetupBalloon(forms::Balloon& balloon, QWidget* form)
{
    balloon.Font().setPointSize(10);
    balloon.SetProperty(forms::BalloonBackColour, 11861703);
    balloon.SetProperty(forms::BalloonForeColour, 0);
    balloon.SetProperty(forms::BalloonTitleColour, 255);
    balloon.SetProperty(forms::BalloonBorderColour, 6324367);
    balloon.SetProperty(forms::BalloonTextWidth, 300);
    balloon.SetProperty(forms::BalloonButtonCaptions,
                        QString::fromUtf8("&Ok;&Άκυρο;&Abort;&Retry;&Ignore;&Ναι;&Όχι"));
    balloon.SetProperty(forms::BalloonFlag5E, false);
    if (form) form->unsetCursor();
}

void InstallBalloonSetUp()
{
    forms::SetBalloonSetUp([](forms::Balloon& balloon) { SetupBalloon(balloon); });
}

} // namespace kentriko
