#pragma once
// The hand-over file Pelaths.txt that Tavlora writes into the editor's
// folder before it starts the editor: the installation drawing's and the
// floor plan's file names, the job's name and the mode, one item a line in
// code page 1253. The editor reads the first four items; a fifth line is
// not read. Without a window: the readers are checked on any bytes.
#include <QByteArray>
#include <QString>

namespace ruzadu::HandOver {

struct Items {
    QString drawing1;                      // <job>_1.klo, the installation drawing
    QString drawing2;                      // <job>_2.klo, the floor plan
    QString jobName;
    QString mode;                          // trimmed: "1", "2", " 1 " read as "1"
    // Decided once, here, for opening and saving alike: the installation
    // drawing when the mode's leading number is 1 ("1", "01"), else the
    // floor plan.
    bool installation = false;
};

enum class Result { Read, Missing, Incomplete };

// The items as the file's reader takes them: blanks around an item
// dropped, a comma or a line end (CR, LF, CR LF) ending it, an item in
// double quotes taken without them. Incomplete for fewer than four items,
// or a name item that is empty or could name a file outside the editor's
// folder (a "/" or "\", "." or "..").
Result Parse(const QByteArray& bytes, Items& items);

// The file in the folder, found without regard to letter case (Tavlora
// writes "Pelaths.txt"); empty when there is none.
QString FilePath(const QString& folder);
// Reads the file of the folder; Missing when there is none or it cannot
// be read.
Result Read(const QString& folder, Items& items);

// The mode's decision: the leading number of the trimmed text equal to 1.
bool IsInstallationMode(const QString& mode);

} // namespace ruzadu::HandOver
