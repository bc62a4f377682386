// Starting the outside tool programs: the program text resolved (the
// outside editor "[ED]" of ins.opt), found in the tools folder or at the
// path given without regard to letter case, started with an argument list
// (never through a shell) and waited for without a time limit; and the
// remembered current folder. Linux has no drives: the drive text is empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cKeloDim;

namespace PrgRest {

// "[ED]" in any letter case, with ins.opt in the options folder, becomes
// the first line of ins.opt (blanks around it dropped); any other program
// stays as given. resolved := the program.
void ResolveProgram(std::string& program, std::string& resolved, const std::string& optionsFolder);
// The program file: a name without a folder is one of the tools folder,
// a path is taken as given; each part is matched without regard to letter
// case. Empty when no plain file is there.
std::string FindProgramFile(const std::string& program, const std::string& toolsFolder);
// The argument text split at blanks outside double quotes, the quotes
// taken off: "a;touch x" gives "a;touch" and "x".
std::vector<std::string> SplitArguments(std::string_view text);
// result 0 when the resolved program was run to its end; 5 when it is
// missing or could not be started. The program runs in the working folder
// when one is given, the control's own current folder is never changed.
void RunProgram(cKeloDim& dim, const std::string& program, const std::string& arguments, int16_t& result,
                const std::string& workingFolder = {});
// As RunProgram, with a file path as the program's one argument, taken as
// it is: blanks and quotes in the path never split it or change it.
void RunProgramOnFile(cKeloDim& dim, const std::string& program, const std::string& file, int16_t& result,
                      const std::string& workingFolder = {});
// The remembered current folder, refreshed from the current directory when
// it is empty: drive "" and the folder the whole text.
void GetDriveAndFolder(std::string& currentFolder, std::string& drive, std::string& folder);
// A library must not move its host's current directory: the folder becomes
// the working folder of the next program started, nothing else changes.
void SetDriveAndFolder(const std::string& drive, const std::string& folder, std::string& workingFolder);

} // namespace PrgRest
