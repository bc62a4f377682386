// The colour index of the item being drawn, kept for the line renderer.
#include "control/store/cModSxd2.h"

void cModSxd2::SetItemColor(int16_t atr) { ItemColor = atr; }
