/*
 * Builds the form from two constant tables, binds its picture boxes by name and loads pictures
 * into them, resizing a box first when its AutoSize flag is set.
 */
#include "control/exchange/raster/FrmImageX.h"

#include "platform/forms/FormDef.h"
#include "platform/forms/PictureBox.h"

namespace {

const forms::FormDef FrmImageXWindow = {.caption = "Form1", .width = 6015, .height = 4410};

const forms::ControlDef FrmImageXControls[] = {
    {.kind = forms::Kind::PictureBox, .name = "Picture2", .rect = {3360, 3720, 1095, 495}},
    {.kind = forms::Kind::PictureBox, .name = "Picture1", .rect = {0, 0, 5496, 3576}},
};

} // namespace

FrmImageX::FrmImageX(QWidget* parent) : forms::Form(parent)
{
    Build(FrmImageXWindow, FrmImageXControls);
    Bind(Picture1, "Picture1");
    Bind(Picture2, "Picture2");
    move(45 / forms::TwipsPerPixel, 330 / forms::TwipsPerPixel);
    for (forms::PictureBox* box : {Picture1, Picture2}) {
        box->setFrameShape(QFrame::NoFrame);
        box->SetScaleMode(3);
    }
}

void FrmImageX::LoadPicture(forms::PictureBox& box, const QImage& picture)
{
    // A box other than these two counts as not self-sizing. A null picture never resizes a box,
    // but is still handed to SetPicture.
    const bool autoSize = &box == Picture1 ? Picture1AutoSize : &box == Picture2 ? Picture2AutoSize : false;
    if (autoSize && !picture.isNull())
        box.resize(picture.size());
    box.SetPicture(picture);
}
