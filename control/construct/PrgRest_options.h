// The option files the control carries inside itself: the nine stroke fonts
// S0.OPT .. S8.OPT and, per language 1 to 4, the letter file ALPHA<n>.OPT,
// the message file MSG<n>.OPT and the command table SXDM<n>.OPT.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace PrgRest {

// The names of the carried option files, as they are written.
std::vector<std::string> OptionFileNames();
// The bytes of a carried option file ("" for a name that is not carried).
std::string OptionFileBytes(std::string_view name);

// Fills the options folder (created when missing): every carried file is
// written byte for byte under its own name where no file of that name, in
// any letter case, is there yet; an existing one is left as it is. False
// when the folder or a file could not be written.
bool ExtractOptionFiles(std::string_view optionsFolder);

} // namespace PrgRest
