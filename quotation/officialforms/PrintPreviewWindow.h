#pragma once
// The print window lives with the client book, below every subsystem that
// prints; this name stays for the official forms that include it here.
#include "quotation/clientbook/PrintPreviewWindow.h"
