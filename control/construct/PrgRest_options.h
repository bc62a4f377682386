// The option files the control carries inside itself: the nine stroke fonts
// S0.OPT .. S8.OPT, the two halves of the DXF header DXFHEAD1.OPT and
// DXFHEAD2.OPT, the setup values SETUP.OPT, the Greek DXF font table
// GRDXF.OPT, the line-style table LTYPE.OPT and, per language 1 to 4, the
// letter file ALPHA<n>.OPT, the message file MSG<n>.OPT, the labelled setup
// table SETUPM<n>.OPT and the command table SXDM<n>.OPT.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace PrgRest {

// The names of the carried option files, as they are written, in the order
// of the extraction.
std::vector<std::string> OptionFileNames();
// The bytes of a carried option file ("" for a name that is not carried).
std::string OptionFileBytes(std::string_view name);

// Writes the carried file whose name is the upper-case form of name into
// the folder, under name as given, byte for byte, unless a file of that
// name in any letter case is there (it is left as it is). False when name
// is not carried or the file could not be written (it is written beside
// its place and renamed in, so no half file is left).
bool ExtractResourceFile(std::string_view folder, std::string_view name);

// Fills the options folder (created when missing) with every carried file
// through ExtractResourceFile, in the order of OptionFileNames. False when
// the folder or a file could not be written.
bool ExtractOptionFiles(std::string_view optionsFolder);

} // namespace PrgRest
