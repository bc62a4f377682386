// The painters' side of the movie export: a circle, and the sides of a
// styled outline collected and handed over as one polyline, go to the
// export in progress, when there is one.
#include "control/view/ViewLinks.h"

#include "control/common/cDrawing2Swf.h"
#include "control/instance/KeloInstance.h"
#include "control/store/cModSxd.h"

cDrawing2Swf* ViewPainter::Swf()
{
    return in_.Store().HasLinks() ? in_.Store().Links().oSWF() : nullptr;
}

void ViewPainter::SwfAddCircle(float x, float y, float radius, int32_t colour, int32_t fill, float width, bool noFill)
{
    if (cDrawing2Swf* swf = Swf())
        swf->AddCircle(x, y, radius, colour, fill, width, noFill);
}

void ViewPainter::SwfPushPolyLineVertices(int32_t counter, float x1, float y1, float x2, float y2)
{
    if (cDrawing2Swf* swf = Swf())
        swf->PushPolyLineVertices(counter, x1, y1, x2, y2);
}

void ViewPainter::SwfAddKeloPolyline(int32_t colour, float width)
{
    if (cDrawing2Swf* swf = Swf())
        swf->AddKeloPolyline(colour, width);
}

void ViewPainter::SwfAddText(const std::string& text, const std::string& font, float x, float y, float height,
                             float angle, int32_t colour, bool bold, bool italic)
{
    if (cDrawing2Swf* swf = Swf())
        swf->AddText(text, font, x, y, height, angle, colour, bold, italic);
}
