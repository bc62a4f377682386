#pragma once
// Writes that meet a record or table locked by another user (the drawing
// editor, a second window) are tried again a few times with a short pause;
// after that the lock error goes up to the caller, which tells the user.
// The pauses keep the window painting, so it never looks frozen.
#include <functional>

namespace LockRetry {

// The engine's lock errors: 3008, 3009, 3186, 3189, 3211, 3218, 3260, 3261, 3262.
bool IsLockError(int number);

// Runs the step; while it fails with a lock error it is run again, at most
// `tries` times in all. Any other error, and the last lock error, is thrown.
void Run(const std::function<void()>& step, int tries = 5);

// Pause between two tries, in milliseconds (tests set 0).
void SetPauseForTests(int milliseconds);

} // namespace LockRetry
