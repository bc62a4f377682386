#pragma once
// What the print windows of the official forms share beyond the print
// window: the hidden picture box Picture1 that each blank form is loaded
// into before it is drawn, the font the windows are designed with (Arial
// 11.25, black), and the two steps every layout repeats: a blank form drawn
// into its box and a value placed at its position.
#include "quotation/officialforms/PrintPreviewWindow.h"
#include "platform/forms/PictureBox.h"
#include "quotation/officialforms/FittedValues.h"
#include <vector>

class OfficialFormWindow : public PrintPreviewWindow {
    Q_OBJECT
public:
    OfficialFormWindow(bool printThroughDialog, QWidget* parent);

    forms::PictureBox* Picture1 = nullptr;
    // The document's text colour (0x00BBGGRR).
    long TextColour() const { return Tg->TextColor(); }

    // The user's power-utility area and office (registry values PerioxhDEH
    // and PraktoreioDEH), with their defaults when they were never given.
    static QString AreaSetting();
    static QString OfficeSetting();

protected:
    // Loads the program folder's image (its name found without regard to
    // letter case) into Picture1; false when it is missing or no picture,
    // and Picture1 is then empty: a page never gets an earlier picture.
    bool LoadBlankForm(const QString& image);
    // Loads the image and draws it into the box; a missing one leaves the
    // page without a background and the layout goes on. The page's values
    // then stay inside the box's right edge.
    void DrawBlankForm(const QString& image, print::Length left, print::Length top, print::Length width,
                       print::Length height);
    // The page's values stay inside the right edge of a blank form drawn
    // from this left edge and this wide (DrawBlankForm sets it itself).
    void KeepInsideForm(print::Length left, print::Length width);
    // Sets the position and puts the text there in the current font and
    // colour; an empty text puts nothing. The values of a page wait until
    // SettleValues, which sets them all so that none leaves the paper or
    // overprints another (FittedValues).
    void Place(const QString& text, print::Length x, print::Length y);
    // The same at the current position.
    void PlaceHere(const QString& text);
    // Prints the waiting values, inside the paper's edge or the blank
    // form's box; a layout calls it before anything that follows them on
    // the page, a new page and the end of the document. The font, colour
    // and position stay as they were.
    void SettleValues();

private:
    std::vector<FittedValues::Value> waiting_;
    double frameRight_ = 0;                // twips; the blank form's right edge on this page, 0 none
};
