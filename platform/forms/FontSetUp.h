#pragma once
// The system's font set-up (fontconfig reading its configuration files and
// the lists of the installed fonts) is done once per process, the first
// time a text is laid out, and takes longer than anything else a program
// does before its first window shows. A program may have it done on a
// thread of its own from its very start, while the application object and
// the program's files are made; a form waits for it before its controls
// lay out their texts. Nothing else changes: the fonts found, their
// matching and the texts drawn are those of the system's own set-up.
namespace forms {

// Starts the reading on a thread of its own. Called once, at the start of
// main, before the QApplication is made; a second call does nothing.
void BeginFontSetUp();

// Returns once the reading begun by BeginFontSetUp has ended; at once when
// none was begun.
void AwaitFontSetUp();

} // namespace forms
