// The install calls of the libraries above the shell. Each installs its
// makers for the controls of the calling thread (the interpreter's:
// KeloInterpreter::Make); cKelo's constructor calls each that is there, once
// per control. The libraries are optional at link time: a program linked
// without one (the shell's own test programs) finds its call absent and
// keeps the stand-ins.
#pragma once

void InstallInterpreterLibrary() __attribute__((weak));
