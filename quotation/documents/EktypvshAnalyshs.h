#pragma once
// The print window of one work's measurement breakdown: the work's
// description (the caption of the opener's frame), an empty line, then the
// opener's grid as shown, landscape. The opener sets Grid and Frame before
// its modal show.
#include "platform/forms/FlexGrid.h"
#include "quotation/clientbook/PrintPreviewWindow.h"

class EktypvshAnalyshs : public PrintPreviewWindow {
    Q_OBJECT
public:
    explicit EktypvshAnalyshs(QWidget* parent = nullptr);
    forms::FlexGrid* Grid = nullptr;       // the breakdown window's G1(0)
    forms::Frame* Frame = nullptr;         // its Frame1(0), captioned with the work
protected:
    void Form_Load() override;
};
