#pragma once
// Writes that meet a record or table locked by another user (the drawing
// editor, a second window) are tried again a few times; after that the lock
// error goes up to the caller, which tells the user. A window's connection
// waits only briefly for a lock on each try, and the window repaints between
// two tries, so that it never looks frozen: about two seconds in all.
#include <functional>

namespace dao { class Database; }

namespace LockRetry {

// How long one try waits for another connection's lock, the pause between
// two tries (the window keeps painting in it) and the tries in all.
constexpr int WaitPerTryMs = 300;
constexpr int PauseMs = 100;
constexpr int Tries = 5;

// The engine's lock errors: 3008, 3009, 3186, 3189, 3211, 3218, 3260, 3261, 3262.
bool IsLockError(int number);

// Runs the step; while it fails with a lock error it is run again, at most
// `tries` times in all. Any other error, and the last lock error, is thrown.
void Run(const std::function<void()>& step, int tries = Tries);

// Makes a window's connection wait at most WaitPerTryMs for a lock, instead
// of the engine's long default that would freeze the window.
void ShortenWaits(dao::Database& db);

// Pause between two tries, in milliseconds (tests set 0; the window still
// processes its pending events once).
void SetPauseForTests(int milliseconds);

} // namespace LockRetry
