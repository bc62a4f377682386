#pragma once
// The one painter of laid-out pages: preview, printer and PDF draw through
// it. Coordinates are twips; the caller scales the painter to its device.
#include "platform/print/PageModel.h"
#include <QFont>
#include <QStringList>

class QPainter;

namespace print {

// Room a table cell keeps between its frame and its text unless the
// document sets its own: left and right, above and below.
constexpr double CellPadX = 60;
constexpr double CellPadY = 30;

// The Qt font of a font spec, sized in twips (its pixel size is the size
// in twentieths of a point), so that measures taken with it are twips.
QFont QtFont(const FontSpec& font);

// The lines of a cell's text in a room so many twips wide, as laid out and
// drawn: broken at its line breaks and at the blanks between words, never
// inside a word, so that a number or a word stays whole (a word wider than
// the room stands alone on its line). No room (0 or less) breaks at the
// line breaks only.
QStringList CellLines(const QString& text, const QFont& font, double room);
// The width of the widest word of the text (words parted by blanks).
double WidestWord(const QString& text, const QFont& font);

// Draws the page's items; the painter's unit is one twip. On a screen a
// picture finer than the pixels it covers is first averaged down to them.
void PaintPage(QPainter& painter, const Page& page, bool screen = false);

// Scales a painter on a device so that one unit is one twip of the sheet.
void ScaleToTwips(QPainter& painter, double dotsPerInchX, double dotsPerInchY);

} // namespace print
