// The canvas form: a form the control never shows, whose two picture boxes
// serve as drawing surfaces off the screen (the PCX import paints into
// Picture1; other users size a box, draw or load a picture into it and
// save its persistent image). Both boxes use pixels, keep what is drawn on
// them and have no border; AutoSize lets a box take the size of a picture
// loaded into it (LoadPicture).
#pragma once

#include "platform/forms/Forms.h"

#include <QImage>

namespace forms {
class PictureBox;
}

class FrmImageX : public forms::Form {
public:
    explicit FrmImageX(QWidget* parent = nullptr);

    forms::PictureBox* Picture1 = nullptr;
    forms::PictureBox* Picture2 = nullptr;
    bool Picture1AutoSize = true;
    bool Picture2AutoSize = true;

    // The picture becomes the box's picture, drawn at its own size from the
    // top-left corner; a box that sizes itself takes the picture's size.
    void LoadPicture(forms::PictureBox& box, const QImage& picture);
};
