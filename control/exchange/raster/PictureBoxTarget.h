// A picture box of the forms kit as the target of LibApi::PaintDIB and as
// the background picture of the PNG decoder: sizes in twips of its
// container's scale mode, its persistent image as the device context.
// Resizing keeps what the persistent image holds, as a box that keeps its
// drawing does.
#pragma once

#include "control/common/LibApi.h"

namespace forms {
class PictureBox;
}

class PictureBoxTarget : public LibApi::PaintTarget {
public:
    explicit PictureBoxTarget(forms::PictureBox& box) : box_(box) {}

    bool IsForm() const override { return false; }
    void Cls() override;
    int16_t ScaleMode() const override;
    void SetScaleMode(int16_t mode) override;
    // The container's scale mode: 1 twips (the default), 3 pixels.
    int16_t ContainerScaleMode() const override { return containerMode_; }
    void SetContainerScaleMode(int16_t mode) override { containerMode_ = mode == 3 ? 3 : 1; }
    float Width() const override;
    void SetWidth(float width) override;
    float Height() const override;
    void SetHeight(float height) override;
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    gdi::HDC hDC() override;
    void SetPictureToImage() override;

private:
    void Resize(int widthPixels, int heightPixels);
    float Unit() const;
    forms::PictureBox& box_;
    int16_t containerMode_ = 1;
};
