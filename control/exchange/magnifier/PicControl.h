// The magnifier lens control: a still picture of the drawing's view
// (picMain inside picFrame) with a square lens over it (picZoom) that shows a
// part of a finer rendering of the same view (the source box Picture1),
// enlarged. The drawing control loads one element per opened lens and drives
// it through the properties below and its two events; the navigation bar
// (picHolder) and the tool panel (picTools) start hidden and nothing in the
// drawing control shows them.
//
// Everything inside measures in pixels. Places that the control computes
// with halves and fractions (the lens, the view picture, the overview thumb)
// are kept as reals and shown at the nearest pixel, so that a lens dragged
// to 10.4 reports 10 and one at 20.6 reports 21.
#pragma once

#include "platform/com/PropertyBag.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class PicControl : public QWidget {
    Q_OBJECT
public:
    explicit PicControl(QWidget* parent = nullptr);

    // ---- Public variables ----
    // The view picture (the drawing's view at the control's size).
    QImage PicAll;
    // How many times larger the fine rendering is than the view picture.
    float MagnifyQualityScale = 0;

    // ---- Properties ----
    int32_t AlignNavBar() const { return alignNavBar_; }
    void SetAlignNavBar(int32_t v);
    int32_t Appearance() const { return appearance_; }
    void SetAppearance(int32_t v);
    int32_t BackColor() const;
    void SetBackColor(int32_t bgr);
    int32_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int32_t v);
    int32_t LenzSize() const { return lenzSize_; }
    void SetLenzSize(int32_t v);
    // Read as the magnification rounded; a whole number n sets it to n, but 2
    // ends as 1.5 (the magnification list takes "1.5x" for it).
    int32_t Magnify() const;
    void SetMagnify(int32_t n);
    int16_t MousePointer() const { return mousePointer_; }
    void SetMousePointer(int16_t pointer) { mousePointer_ = pointer; }
    // Read: the view picture as shown. Set: the fine rendering, which the
    // drawing control sets last, after the view picture and the sizes.
    QImage Picture() const;
    void SetPicture(const QImage& fine);
    int16_t ScrollSpeed() const { return scrollSpeed_; }
    void SetScrollSpeed(int16_t v);
    int16_t OverflowX() const { return overflowX_; }
    int16_t OverflowY() const { return overflowY_; }
    float Magnification() const { return m_; }

    // ---- Events ----
    // A double click on the lens: the lens's rectangle in view pixels.
    std::function<void(int32_t picX, int32_t picY, int32_t picWidth, int32_t picHeight)> PicGotoZoom;
    // A mouse button pressed on the view picture or the lens (Button 1, 2,
    // 4; Shift 1, 2, 4).
    std::function<void(int16_t Button, int16_t Shift)> PicMouseButton;
    void RaisePicGotoZoom(int32_t picX, int32_t picY, int32_t picWidth, int32_t picHeight);
    void RaisePicMouseButton(int16_t Button, int16_t Shift);

    // ---- Lifecycle ----
    void InitProperties();
    void ReadProperties(const com::PropertyBag& bag);
    void WriteProperties(com::PropertyBag& bag) const;
    // The control shown: the lens drawn when it is visible.
    void Show();

    // ---- Children, in their nesting ----
    forms::PictureBox* Picture1 = nullptr;       // the fine rendering, never shown
    struct {
        bool Enabled = false;                   // the lens is being dragged
    } tmrZoom;
    forms::PictureBox* picTools = nullptr;
    forms::PictureBox* picPosition = nullptr;
    forms::PictureBox* picInsert = nullptr;
    forms::ComboBox* Combo1 = nullptr;
    forms::ScrollBar* HScroll1 = nullptr;
    forms::ComboBox* Combo3 = nullptr;
    forms::ComboBox* Combo2 = nullptr;
    forms::Label* Label5 = nullptr;
    forms::Label* Label4 = nullptr;
    forms::Label* Label1 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::PictureBox* Image2 = nullptr;
    forms::PictureBox* picHolder = nullptr;
    forms::PictureBox* picHolderInsert = nullptr;
    std::array<forms::PictureBox*, 10> picButton{};
    forms::PictureBox* Image1 = nullptr;
    forms::PictureBox* picFrame = nullptr;
    forms::PictureBox* picMain = nullptr;
    forms::PictureBox* picZoom = nullptr;
    std::array<QImage, 10> picDown, picUp;

    // The places kept as reals (pixels of their containers).
    QPointF LensPlace() const { return lens_; }
    void SetLensPlace(double left, double top);
    QPointF MainPlace() const { return main_; }
    void SetMainPlace(double left, double top);
    QPointF ThumbPlace() const { return thumb_; }
    void SetThumbPlace(double left, double top);
    bool LensVisible() const;
    // The last source rectangle the lens was drawn from.
    QRect LensSource() const { return lensSource_; }

    // Routines the properties, the handlers and the timer share.
    void SetLensSize(int32_t step);
    void DrawLens();
    void ShowViewPicture();
    void LayOut();
    // One tick of the drag timer: the lens kept inside the picture, drawn.
    void TmrZoomTick();

    // ---- Navigation bar and tool panel ----
    bool LensAtLeft = false, LensAtRight = false, LensAtTop = false, LensAtBottom = false;
    void ButtonDown(int index);
    void ButtonUp(int index);
    void UpdatePositionThumb();
    void DrawPositionThumb();
    void ApplyPictureSize();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A borderless pixel-scaled picture box at a place and size in twips.
    static forms::PictureBox* Box(QWidget* parent, int left, int top, int width, int height, bool visible);
    void Initialize();
    void BuildPanel();
    void CentreLens();
    void ApplyBorder();
    void MagnificationChosen();
    void LensSizeChosen();
    void ScrollSpeedChosen();
    void LensToLeft();
    void LensToRight();
    void LensToTop();
    void LensToBottom();
    void LockFrame(bool locked);

    int32_t alignNavBar_ = 0;
    int32_t appearance_ = 0;
    int32_t borderStyle_ = 0;
    int32_t lenzSize_ = 0;
    int16_t mousePointer_ = 0;
    int16_t scrollSpeed_ = 0;
    int16_t overflowX_ = 0, overflowY_ = 0;
    float m_ = 0;
    QImage source_;
    QPointF lens_, main_, thumb_;
    QRect lensSource_;
    QPointF dragFrom_;
    bool thumbDrag_ = false;
    bool choosing_ = false;
};
