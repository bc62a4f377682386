#pragma once
// The hand-over of a job to the drawing editor, a program of its own beside
// Tavlora's, working in the folder "sxediastiko" of the data folder: the
// file Pelaths.txt there that tells it the job and the drawing, and the
// editor's start. The editor reads the file at its start, so the file is
// always whole: it is written to a temporary file and renamed over the old
// one.
#include <QByteArray>
#include <QString>

namespace DrawingHandOver {

// The editor's working folder, found without regard to letter case (the
// data folder + "/sxediastiko"), and its program: "ruzadu" in the folder of
// the running program (win32::ProgramFolder), never one in the data
// folder; empty when it is not there.
QString EditorFolder();
QString EditorProgram();
// True when the editor's program is there and may be run.
bool EditorInstalled();

// The job's name: CurrentFile up to its first "." ("050324102012.mdb" gives
// "050324102012", "tavlora.mdb" "tavlora").
QString JobName(const QString& currentFile);

// The five lines of the file for the job and mode (1 the installation
// drawing, 2 the floor plan), each ended by CR LF, in code page 1253:
// N_1.klo, N_2.klo, N, the mode as " 1 " or " 2 ", N_3.klo.
QByteArray FileContents(const QString& currentFile, int mode);

// Writes the file into the editor's folder, over a Pelaths.txt of any
// letter case, making the folder when it is missing; error 75 when it
// cannot be written (the old file stays).
void WriteFile(const QString& currentFile, int mode);

// Writes the file and starts the editor, with no arguments, RUZADU_HOME
// set to the editor's working folder (ending in "/"), and without
// waiting. Nothing is started when the file could not be written; error 53
// when the editor could not be started.
void Run(const QString& currentFile, int mode);

} // namespace DrawingHandOver
