#pragma once
// Ends the program at once, as its exit button and menu entry do: no form's
// unload handler runs. Every write the program makes is already on disk by
// then (settings, registry and databases are written as they change).
#include <functional>

void EndProgram();
// Tests replace the ending with their own action (an empty one restores it).
void SetEndProgramForTests(std::function<void()> action);
