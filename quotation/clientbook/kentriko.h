#pragma once
// Shared helpers of every form: the settings file, file existence and the
// balloon message and question shown beside a control.
#include <QString>
#include <cstdint>

class QWidget;
namespace forms { class Balloon; }

namespace kentriko {

// The program's name as its settings file carries it: the executable's name
// with a capital first letter, as the program was always spelt ("Tavlora").
QString ProgramName();
// The settings file: the program folder, the program's name and ".ini".
QString IniPath();

// Writes the key under the section, creating file, section and key as
// needed. A write that fails goes unnoticed, as it always did.
void WriteIni(const QString& section, const QString& key, const QString& value);
// The stored value (at most 254 characters); a missing key and an empty
// value both give the default.
QString ReadIni(const QString& section, const QString& key, const QString& def);
// A column width in twips from the settings file; a value that is no width
// (not a number, negative or beyond any screen, as a damaged or hand-edited
// file may hold) gives the default.
int ReadIniWidth(const QString& section, const QString& key, int def);
// A whole number from the settings file; one that is not a number or does
// not fit a Long gives the default.
int32_t ReadIniNumber(const QString& section, const QString& key, int32_t def);

// True when a file exists at the path; a folder is not a file.
bool FileExists(const QString& path);

// The balloon points at the control's top-left corner shifted by dx, dy
// (twips): the form's screen position plus the container's position in the
// form plus the control's position in the container, in pixels. Only one
// level of container is added; a null container adds nothing.
void ShowBalloon(QWidget* form, QWidget* control, QWidget* container, forms::Balloon& balloon,
                 int dx, int dy, const QString& text);
// Asks a Yes/No question there: 6 Yes, 7 No.
int32_t AskBalloon(QWidget* form, QWidget* control, QWidget* container, forms::Balloon& balloon,
                   int dx, int dy, const QString& text);

// The balloon set-up every form runs in its load. With the form given, its
// mouse pointer goes back to the default one.
void SetupBalloon(forms::Balloon& balloon, QWidget* form = nullptr);
// Makes that set-up the one the forms apply to their balloons at load.
void InstallBalloonSetUp();

} // namespace kentriko
