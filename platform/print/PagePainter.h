#pragma once
// The one painter of laid-out pages: preview, printer and PDF draw through
// it. Coordinates are twips; the caller scales the painter to its device.
#include "platform/print/PageModel.h"
#include <QFont>

class QPainter;

namespace print {

// The Qt font of a font spec, sized in twips (its pixel size is the size
// in twentieths of a point), so that measures taken with it are twips.
QFont QtFont(const FontSpec& font);

// Draws the page's items; the painter's unit is one twip.
void PaintPage(QPainter& painter, const Page& page);

// Scales a painter on a device so that one unit is one twip of the sheet.
void ScaleToTwips(QPainter& painter, double dotsPerInchX, double dotsPerInchY);

} // namespace print
