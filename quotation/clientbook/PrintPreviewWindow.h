#pragma once
// The print window every printout of the program is shown in: a window
// filled by one print-layout control under the menu "Εκτυπώσεις", which
// chooses the printer, prints all pages or the page on view, and returns.
// The window's load lays the whole document out; the opener then shows it
// modally and unloads it when "Επιστροφή" hides it. What the windows differ
// in (the control's name and place, how "Εκτύπωση" prints, the page footer,
// the RTF entry) is given to the constructor.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MenuItem.h"
#include "platform/print/LayoutControl.h"
#include <QString>

struct PrintWindowKind {
    const char* engineName = "Tg";         // "TG" in the quotation documents' window
    forms::TwipsRect engineRect = {120, 120, 14475, 10395};
    forms::TwipsRect frameRect = {4260, 60, 975, 75};
    bool printThroughDialog = false;       // "Εκτύπωση": the print dialog (kind 2) or print action 11
    bool pageFooter = true;                // every page ends with "Σελίδα" and its number
    bool rtfEntry = false;                 // "Εκτύπωση σε RTF (αρχείο)"
};

class PrintPreviewWindow : public forms::Form {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(const PrintWindowKind& kind, QWidget* parent = nullptr);

    print::LayoutControl* Tg = nullptr;    // the print-layout control ("TG" or "Tg")
    forms::ControlArray<forms::MenuItem> ektypvshs;
    forms::ControlArray<forms::Balloon> bal1;
    forms::ControlArray<forms::Frame> Frame1;
    forms::Line* Line1 = nullptr;
    // The window's tag text, which the caption begins with (empty in all
    // the program's windows).
    QString Tag;

    // Shades of the report tables (0x00BBGGRR) and their toggle.
    long HeaderShade = 0;
    long AltShade = 0;
    bool ShadeToggle = false;

    // Set-up, run first by every load: paper A4, zoom 100, the shades'
    // presets, the hidden entry 6.
    void Setup();
    // The page reset of the work cards: portrait, page edge off, header
    // setting 13, A4.
    void PageReset();
    // The portrait set-up the grid printouts carry: 1 cm margins, Arial
    // greek 11, A4. Nothing runs it.
    void PortraitSetup();
    // The caption names the printer (or warns that there is none); entries
    // 1 and 2 are enabled only with a printer.
    void RefreshCaption();
    // Activation: centred, normal size, caption.
    virtual void Form_Activate();
    // Resize: the control fills the window, 100 twips in, less 300 across
    // and 900 down; a window too small for it leaves it as it was.
    void Form_Resize();
    // A menu entry by its index.
    void ektypvshs_Click(int Index);

protected:
    // Entry 7; only windows with the RTF entry have it.
    virtual void RtfEntry() {}
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    PrintWindowKind kind_;
    bool activateOnReturn_ = true;         // the next activation raises Activate
};
