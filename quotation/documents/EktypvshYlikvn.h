#pragma once
// The print window of the job's materials: the materials window's grid as
// shown, landscape, with a half-centimetre left and bottom margin. The
// opener sets Grid before its modal show.
#include "platform/forms/FlexGrid.h"
#include "quotation/clientbook/PrintPreviewWindow.h"

class EktypvshYlikvn : public PrintPreviewWindow {
    Q_OBJECT
public:
    explicit EktypvshYlikvn(QWidget* parent = nullptr);
    forms::FlexGrid* Grid = nullptr;       // the materials window's G1(1)
protected:
    void Form_Load() override;
};
