/*
 * Shows and edits the print corrections of a job, held in one row of uesh_ektypvshs in JobDb. The
 * constructor builds the controls from two tables and hooks the handlers; Form_Load opens the row
 * into Row and fills the boxes. Leaving a box tidies its text and copies it to related boxes. Each
 * button stores the row through StoreRow, leaves its answer word in ParamText and hides the form,
 * and Form_Unload closes Row. Row is therefore open between load and unload, which the buttons
 * rely on. The print window given as print_ gets its page menu named from the same row.
 */
#include "quotation/officialforms/Pr_dioruosh_ektypvshs.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/officialforms/Ektypvsh_dhlvshs.h"
#include "quotation/officialforms/PrintCorrection.h"

using forms::Kind;
using PrintCorrection::Box;

namespace {

// There is no control box, so the dialog is left through its buttons. keyPreview lets
// Form_KeyPress see Enter whichever control has the focus. Colours carry red in the low byte, as
// the 0x0000FF of the red drawn sizes shows, so 0xAFE6FA is a pale yellow.
const forms::FormDef Pr_dioruosh_ektypvshsWindow = {.caption = "Διόρθωση θέσης εκτύπωσης", .width = 13080, .height = 8115,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// The index of a box is also the number in its column: Text1(5) is t1_5. Text1 and Text2 go in
// pairs, even for across and odd for down, so row k owns boxes 2k and 2k+1; Text1 18 to 21 shift
// the two pages of the declaration. Text3 differs: the panel's zoom is box 8, and row k from 1 on
// has box k-1. The checks dEdit1(1) and dEdit1(2) belong to SSFrame1(2) and lie over the captions
// of the two inner frames, whose leading blanks leave room for them.
const forms::ControlDef Pr_dioruosh_ektypvshsControls[] = {
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 0, .rect = {90, 90, 4245, 5955}, .caption = "Διόρθωση εκτύπωσης σχεδίου"},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "SSFrame1(0)", .rect = {315, 390, 3800, 300}, .caption = " Διαστάσεις σε εκατοστά"},
    {.kind = Kind::Label, .name = "Label1", .index = 9, .container = "SSFrame1(0)", .rect = {315, 720, 3800, 300}, .caption = "Από αριστερά και κάτω"},
    {.kind = Kind::Label, .name = "Label1", .index = 21, .container = "SSFrame1(0)", .rect = {180, 1180, 1750, 300}, .caption = "Πίνακα "},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "SSFrame1(0)", .rect = {1980, 1140, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .container = "SSFrame1(0)", .rect = {3060, 1140, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .container = "SSFrame1(0)", .rect = {180, 1630, 1750, 300}, .caption = "Κάτοψης Χ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 2, .container = "SSFrame1(0)", .rect = {1980, 1590, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 3, .container = "SSFrame1(0)", .rect = {3060, 1590, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 2, .container = "SSFrame1(0)", .rect = {180, 2080, 1750, 300}, .caption = "Κάτοψης Χ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 4, .container = "SSFrame1(0)", .rect = {1980, 2040, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 5, .container = "SSFrame1(0)", .rect = {3060, 2040, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 3, .container = "SSFrame1(0)", .rect = {180, 2530, 1750, 300}, .caption = "Κάτοψης Χ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 6, .container = "SSFrame1(0)", .rect = {1980, 2490, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 7, .container = "SSFrame1(0)", .rect = {3060, 2490, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 4, .container = "SSFrame1(0)", .rect = {180, 2980, 1750, 300}, .caption = "Κάτοψης Χ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 8, .container = "SSFrame1(0)", .rect = {1980, 2940, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 9, .container = "SSFrame1(0)", .rect = {3060, 2940, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 5, .container = "SSFrame1(0)", .rect = {180, 3430, 1750, 300}, .caption = "Κάτοψης Χ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 10, .container = "SSFrame1(0)", .rect = {1980, 3390, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 11, .container = "SSFrame1(0)", .rect = {3060, 3390, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 6, .container = "SSFrame1(0)", .rect = {180, 3880, 1750, 300}, .caption = "Κάτοψης Χ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 12, .container = "SSFrame1(0)", .rect = {1980, 3840, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 13, .container = "SSFrame1(0)", .rect = {3060, 3840, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 7, .container = "SSFrame1(0)", .rect = {180, 4330, 1750, 300}, .caption = "Κάτοψης Χ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 14, .container = "SSFrame1(0)", .rect = {1980, 4290, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 15, .container = "SSFrame1(0)", .rect = {3060, 4290, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 8, .container = "SSFrame1(0)", .rect = {180, 4780, 1750, 300}, .caption = "Κάτοψης Χ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 16, .container = "SSFrame1(0)", .rect = {1980, 4740, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 17, .container = "SSFrame1(0)", .rect = {3060, 4740, 1000, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::CheckBox, .name = "Check1", .index = 0, .container = "SSFrame1(0)", .rect = {180, 5400, 3900, 375}, .caption = "Εκτύπωση σε μιλιμετρέ χαρτί", .font = {.bold = true}},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 2, .rect = {4410, 90, 8565, 5955}, .caption = "Τρόπος εκτύπωσης"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "SSFrame1(2)", .rect = {180, 360, 5010, 5460}, .caption = "     Σταθερές διαστάσεις ", .font = {.bold = true}},
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 1, .container = "SSFrame1(2)", .rect = {270, 315, 300, 300}},
    {.kind = Kind::Label, .name = "Label5", .index = 9, .container = "Frame1(0)", .rect = {135, 330, 4700, 300}, .caption = "Διαστάσεις Οριζόντια  και κάθετα σε  mm"},
    {.kind = Kind::Label, .name = "Label5", .index = 0, .container = "Frame1(0)", .rect = {135, 760, 1500, 300}, .caption = "Πίνακας "},
    {.kind = Kind::Label, .name = "Label2", .index = 0, .container = "Frame1(0)", .rect = {1680, 760, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 0, .container = "Frame1(0)", .rect = {2430, 720, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 1, .container = "Frame1(0)", .rect = {3285, 760, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 1, .container = "Frame1(0)", .rect = {4140, 720, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 1, .container = "Frame1(0)", .rect = {135, 1275, 1500, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::Label, .name = "Label2", .index = 2, .container = "Frame1(0)", .rect = {1680, 1275, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 2, .container = "Frame1(0)", .rect = {2430, 1235, 645, 375}, .maxLength = 4, .toolTip = "Δώστε την τιμή για το πλάτος του σχεδίου (σε χισλιοστά)", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 3, .container = "Frame1(0)", .rect = {3285, 1275, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 3, .container = "Frame1(0)", .rect = {4140, 1235, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 2, .container = "Frame1(0)", .rect = {135, 1790, 1500, 300}, .caption = "Β χώρος"},
    {.kind = Kind::Label, .name = "Label2", .index = 4, .container = "Frame1(0)", .rect = {1680, 1790, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 4, .container = "Frame1(0)", .rect = {2430, 1750, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 5, .container = "Frame1(0)", .rect = {3285, 1790, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 5, .container = "Frame1(0)", .rect = {4140, 1750, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 3, .container = "Frame1(0)", .rect = {135, 2305, 1500, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::Label, .name = "Label2", .index = 6, .container = "Frame1(0)", .rect = {1680, 2305, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 6, .container = "Frame1(0)", .rect = {2430, 2265, 645, 375}, .maxLength = 4, .toolTip = "Δώστε την τιμή για το πλάτος του σχεδίου (σε χισλιοστά)", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 7, .container = "Frame1(0)", .rect = {3285, 2305, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 7, .container = "Frame1(0)", .rect = {4140, 2265, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 4, .container = "Frame1(0)", .rect = {135, 2820, 1500, 300}, .caption = "Β χώρος"},
    {.kind = Kind::Label, .name = "Label2", .index = 8, .container = "Frame1(0)", .rect = {1680, 2820, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 8, .container = "Frame1(0)", .rect = {2430, 2780, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 9, .container = "Frame1(0)", .rect = {3285, 2820, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 9, .container = "Frame1(0)", .rect = {4140, 2780, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 5, .container = "Frame1(0)", .rect = {135, 3335, 1500, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::Label, .name = "Label2", .index = 10, .container = "Frame1(0)", .rect = {1680, 3335, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 10, .container = "Frame1(0)", .rect = {2430, 3295, 645, 375}, .maxLength = 4, .toolTip = "Δώστε την τιμή για το πλάτος του σχεδίου (σε χισλιοστά)", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 11, .container = "Frame1(0)", .rect = {3285, 3335, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 11, .container = "Frame1(0)", .rect = {4140, 3295, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 6, .container = "Frame1(0)", .rect = {135, 3850, 1500, 300}, .caption = "Β χώρος"},
    {.kind = Kind::Label, .name = "Label2", .index = 12, .container = "Frame1(0)", .rect = {1680, 3850, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 12, .container = "Frame1(0)", .rect = {2430, 3810, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 13, .container = "Frame1(0)", .rect = {3285, 3850, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 13, .container = "Frame1(0)", .rect = {4140, 3810, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 7, .container = "Frame1(0)", .rect = {135, 4365, 1500, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::Label, .name = "Label2", .index = 14, .container = "Frame1(0)", .rect = {1680, 4365, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 14, .container = "Frame1(0)", .rect = {2430, 4325, 645, 375}, .maxLength = 4, .toolTip = "Δώστε την τιμή για το πλάτος του σχεδίου (σε χισλιοστά)", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 15, .container = "Frame1(0)", .rect = {3285, 4365, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 15, .container = "Frame1(0)", .rect = {4140, 4325, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 8, .container = "Frame1(0)", .rect = {135, 4880, 1500, 300}, .caption = "Β χώρος"},
    {.kind = Kind::Label, .name = "Label2", .index = 16, .container = "Frame1(0)", .rect = {1680, 4880, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 16, .container = "Frame1(0)", .rect = {2430, 4840, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 17, .container = "Frame1(0)", .rect = {3285, 4880, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 17, .container = "Frame1(0)", .rect = {4140, 4840, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "SSFrame1(2)", .rect = {5535, 360, 2715, 4695}, .caption = "     Μεγέθυνση %", .font = {.bold = true}},
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 2, .container = "SSFrame1(2)", .rect = {5625, 315, 300, 300}},
    {.kind = Kind::Label, .name = "Label4", .index = 0, .container = "Frame1(1)", .rect = {135, 490, 1600, 300}, .caption = "Πίνακας"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 8, .container = "Frame1(1)", .rect = {1800, 450, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = false, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 1, .container = "Frame1(1)", .rect = {135, 955, 1600, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 0, .container = "Frame1(1)", .rect = {1800, 915, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 2, .container = "Frame1(1)", .rect = {135, 1422, 1600, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 1, .container = "Frame1(1)", .rect = {1800, 1382, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 3, .container = "Frame1(1)", .rect = {135, 1889, 1600, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 2, .container = "Frame1(1)", .rect = {1800, 1849, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 4, .container = "Frame1(1)", .rect = {135, 2356, 1600, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 3, .container = "Frame1(1)", .rect = {1800, 2316, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 5, .container = "Frame1(1)", .rect = {135, 2824, 1600, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 4, .container = "Frame1(1)", .rect = {1800, 2784, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 6, .container = "Frame1(1)", .rect = {135, 3291, 1600, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 5, .container = "Frame1(1)", .rect = {1800, 3251, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 7, .container = "Frame1(1)", .rect = {135, 3758, 1600, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 6, .container = "Frame1(1)", .rect = {1800, 3718, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 8, .container = "Frame1(1)", .rect = {135, 4225, 1600, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::TextBox, .name = "Text3", .index = 7, .container = "Frame1(1)", .rect = {1800, 4185, 645, 375}, .maxLength = 4, .toolTip = "Αναλογική μεγέθυνση σε πλάτος και ύψος", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 0, .container = "SSFrame1(2)", .rect = {5265, 5310, 3100, 375}, .caption = "Επιλογή από το πρόγραμμα"},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 1, .rect = {90, 6120, 12885, 1905}, .caption = " Χαρτί εκτύπωσης Υπεύθυνης Δήλωσης  "},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 0, .container = "SSFrame1(1)", .rect = {180, 360, 3600, 375}, .caption = "Σε λευκό χαρτί", .font = {.name = "Arial", .size = 12}},
    {.kind = Kind::OptionButton, .name = "Option1", .index = 1, .container = "SSFrame1(1)", .rect = {180, 780, 3600, 375}, .caption = "Προτυπωμένη αίτηση", .font = {.name = "Arial", .size = 12}},
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 3, .container = "SSFrame1(1)", .rect = {180, 1260, 4050, 375}, .caption = "Να εκτυπωθεί και το μονογραμμικό"},
    {.kind = Kind::Line, .name = "Line1", .index = 0, .container = "SSFrame1(1)", .rect = {4320, 240, 0, 1560}},
    {.kind = Kind::Line, .name = "Line1", .index = 1, .container = "SSFrame1(1)", .rect = {10575, 240, 0, 1560}},
    {.kind = Kind::Label, .name = "Label3", .index = 0, .container = "SSFrame1(1)", .rect = {4440, 780, 1950, 300}, .caption = "Πρώτη σελίδα  Χ"},
    {.kind = Kind::Label, .name = "Label3", .index = 1, .container = "SSFrame1(1)", .rect = {7110, 780, 640, 300}, .caption = "και Υ"},
    {.kind = Kind::Label, .name = "Label3", .index = 2, .container = "SSFrame1(1)", .rect = {8460, 450, 400, 300}, .caption = "mm"},
    {.kind = Kind::Label, .name = "Label3", .index = 3, .container = "SSFrame1(1)", .rect = {4440, 1215, 1950, 300}, .caption = "Πίσω σελίδα"},
    {.kind = Kind::Label, .name = "Label3", .index = 4, .container = "SSFrame1(1)", .rect = {7110, 1215, 640, 300}, .caption = "και Υ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 18, .container = "SSFrame1(1)", .rect = {6435, 735, 645, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 19, .container = "SSFrame1(1)", .rect = {7785, 735, 645, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 20, .container = "SSFrame1(1)", .rect = {6435, 1170, 645, 375}, .maxLength = 4, .toolTip = "Μετατόπιση δεξιότερα την εκτύπωση 720 =0,5cm", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text1", .index = 21, .container = "SSFrame1(1)", .rect = {7785, 1170, 645, 375}, .maxLength = 4, .toolTip = "Μετατόπισe προς τα κάτω την εκτύπωση την εκτύπωση 720 =0,5cm", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSFrame1(1)", .rect = {8730, 1035, 1170, 570}, .caption = "Δοκιμή", .toolTip = "Εκτύπωσε το δικιμαστικό σταυρό πάνω στο έντυπο"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSFrame1(1)", .rect = {11340, 315, 1170, 570}, .caption = "ΟΚ"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSFrame1(1)", .rect = {11340, 990, 1170, 570}, .caption = "Ακυρο", .toolTip = "Ακύρωση της εκτύπωσης"},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

// Indexed by the Index of Command1, so the order must follow the buttons: 0 is ΟΚ, 1 the trial
// print and 2 the cancel.
const char* const Answers[3] = {"kanoniko", "dokimh", "out"};

// Builds the name of a numbered column: Column("t1_", 3) is "t1_3" and Column("onoma_diamer_",
// 200) is "onoma_diamer_200".
QString Column(const char* prefix, int i) { return QString::fromLatin1(prefix) + QString::number(i); }

} // namespace

// Prepares the controls and their handlers but reads nothing from the database; the boxes stay
// unfilled until Form_Load. The print window is just remembered here and may be null, which
// NamePageMenu allows for.
Pr_dioruosh_ektypvshs::Pr_dioruosh_ektypvshs(Ektypvsh_dhlvshs* print, QWidget* parent)
    : forms::Form(parent), print_(print)
{
    // The controls come from the two tables above, so Build has to run before the Binds, and the
    // Binds before the loops and handlers below that reach controls through the arrays.
    Build(Pr_dioruosh_ektypvshsWindow, Pr_dioruosh_ektypvshsControls);
    // The string is the name used in the control table; a control renamed there has to be renamed
    // here too, or its array no longer matches it.
    Bind(Text1, "Text1");
    Bind(Text2, "Text2");
    Bind(Text3, "Text3");
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(Label4, "Label4");
    Bind(Label5, "Label5");
    Bind(Check1, "Check1");
    Bind(Option1, "Option1");
    Bind(dEdit1, "dEdit1");
    Bind(Command1, "Command1");
    Bind(SSFrame1, "SSFrame1");
    Bind(Frame1, "Frame1");
    Bind(bal1, "bal1");
    // The size modes: exactly one of fit, fixed size and zoom.
    for (int i = 0; i <= 2; ++i) dEdit1[i]->SetGroupIndex(1);
    // The drawn sizes are red.
    for (int i = 0; i < PrintCorrection::SizeBoxes; ++i) forms::SetForeColour(Label2[i], 0x0000FF);
    // The handlers get the index within the array, which is how one method serves all boxes of a
    // kind. Text1 alone has a key filter, since its shifts may carry decimals, while Text2 and
    // Text3 are stored as whole numbers.
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
    Text2.OnLostFocus([this](int Index) { Text2_LostFocus(Index); });
    Text3.OnLostFocus([this](int Index) { Text3_LostFocus(Index); });
    Text1.OnKeyPress([this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); });
}

// Points the dialog at another print window. A dialog that is already loaded names the new
// window's menu at once; otherwise the naming waits for Form_Load, because until then the labels
// still hold the captions of the control table and not the names of the job.
void Pr_dioruosh_ektypvshs::SetPrintWindow(Ektypvsh_dhlvshs* print)
{
    print_ = print;
    if (IsLoaded()) NamePageMenu();
}

// Gives the page entries of the print window their captions. The entries are numbered in tens: 10
// and 20 are the two pages of the application, 30 to 100 the eight plans. The plan names are read
// from Label1, so Form_Load must have set those labels first.
void Pr_dioruosh_ektypvshs::NamePageMenu()
{
    // Without a print window there is no menu to name, and the dialog works on without it.
    if (!print_) return;
    print_->sel[10]->SetCaption(QStringLiteral("1η σελ. αίτησης"));
    print_->sel[20]->SetCaption(QStringLiteral("2η σελ. αίτησης"));
    // Row k goes to entry 20 + 10k: the ground floor, k = 1, to entry 30, and the last apartment,
    // k = 8, to entry 100.
    for (int k = 1; k <= 8; ++k) print_->sel[20 + 10 * k]->SetCaption(Label1[k]->Caption());
}

// Opens the row and copies it into the controls. The names must be on the labels before
// NamePageMenu runs, as it takes them from there. Row stays open afterwards, because StoreRow
// edits this same recordset.
void Pr_dioruosh_ektypvshs::Form_Load()
{
    // 91 is the Visual Basic runtime error for an object that is not set; it is raised here,
    // before anything is read, when no job database is open.
    if (!JobDb) throw rt::Error(91);
    // The fields are read below without a test for an empty recordset, so the table must have its
    // row before it is opened.
    PrintCorrection::EnsureRow(*JobDb);
    // A dynaset can be edited, which StoreRow needs later.
    Row = JobDb->OpenRecordset(QStringLiteral("select * from uesh_ektypvshs"), dao::dbOpenDynaset);
    dao::Recordset& r = *Row;
    // The t1_ columns hold hundredths as 16-bit whole numbers, so ShownOffset has to undo what
    // CheckOffset does on the way back: a typed 1,5 is stored as 150.
    for (int i = 0; i < PrintCorrection::OffsetBoxes; ++i)
        Text1[i]->SetText(PrintCorrection::ShownOffset(r[Column("t1_", i)]));
    // Text2 and Label2 run side by side: t2_ is the size wanted in print, which the user may
    // change, and L2_ the size as drawn, which is shown for comparison and not written by
    // StoreRow.
    for (int i = 0; i < PrintCorrection::SizeBoxes; ++i) {
        Text2[i]->SetText(PrintCorrection::ShownWhole(r[Column("t2_", i)]));
        Label2[i]->SetCaption(PrintCorrection::ShownWhole(r[Column("L2_", i)]));
    }
    // The zoom percentages; here box 8 is the panel and boxes 0 to 7 the plans, unlike the offsets
    // and sizes, where the panel comes first.
    for (int i = 0; i < PrintCorrection::ZoomBoxes; ++i)
        Text3[i]->SetText(PrintCorrection::ShownWhole(r[Column("t3_", i)]));
    // The rows' names: the ground floor's and the apartments' (layers 200 to
    // 206 of the drawing editor's plan), here and in the print's page menu.
    const QString ground = r[QStringLiteral("isogeio")].toText();
    // Index 1 is the ground floor's row in all three label arrays. Index 0 is not touched: in
    // Label5 and Label4 it is the panel's caption, in Label1 the note about the units.
    Label1[1]->SetCaption(ground);
    Label5[1]->SetCaption(ground);
    Label4[1]->SetCaption(ground);
    // The names are stored by layer number and the labels count from 2, hence the 198: layer 200
    // goes to label 2 and layer 206 to label 8, right after the ground floor at 1.
    for (int k = 200; k <= 206; ++k) {
        const QString name = r[Column("onoma_diamer_", k)].toText();
        Label1[k - 198]->SetCaption(name);
        Label5[k - 198]->SetCaption(name);
        Label4[k - 198]->SetCaption(name);
    }
    // Runs only now, since the captions it copies to the print window were set just above.
    NamePageMenu();
    // A column counts as off only when its text is exactly "0"; any other text, an empty one
    // included, counts as on. A row whose flag was never filled with a 0 therefore shows the
    // option as chosen.
    auto flag = [&](const char* column) { return r[QString::fromLatin1(column)].toText() == QLatin1String("0") ? 0 : 1; };
    Check1[0]->SetValue(flag("melimetre"));
    // One column stands for the pair: plain paper when it is on, the preprinted form when it is
    // off. StoreRow looks at the first button alone for the same reason.
    if (flag("leyko_xarti")) Option1[0]->SetValue(true);
    else Option1[1]->SetValue(true);
    // This check, for printing the one-line diagram too, shares the array with the size modes but
    // not their group, so it is set independently of them.
    dEdit1[3]->SetValue(flag("monogramiko"));
    // The three size modes have a column each: dedit1_1 is the fixed sizes, dedit1_2 the zoom and
    // dedit1_0 the choice made by the program. They share group 1, so a change to how one is
    // loaded or stored has to consider the other two.
    dEdit1[1]->SetValue(flag("dedit1_1"));
    dEdit1[2]->SetValue(flag("dedit1_2"));
    dEdit1[0]->SetValue(flag("dedit1_0"));
}

// Closes the recordset that Form_Load opened. Cancel is left as it came, so this method does not
// hold up the unload. Nothing is saved here; what was typed is stored by the buttons before they
// hide the form.
void Pr_dioruosh_ektypvshs::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Row is null when the load stopped before opening it, for example for want of a job database.
    if (Row) Row->Close();
    // Dropping the pointer releases the closed recordset, and another load opens a new one.
    Row.reset();
}

// Makes Enter move on to the next control as Tab does. The move takes the focus from the box, so
// its LostFocus handler runs and tidies and copies the value just as when the user presses Tab.
void Pr_dioruosh_ektypvshs::Form_KeyPress(int& KeyAscii)
{
    // 13 is Enter. It is cleared before the Tab is sent, so that the control does not handle the
    // Enter as well.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        // 9 is the key code of Tab.
        SendKey::SendKeyInput(9, true);
    }
}

// Digits and backspace (8) pass unchanged, as does 128. A typed point turns into a comma here, so
// 1.5 goes into the box as 1,5, and a letter becomes a comma as well; what the result is worth as
// a number is settled later by CheckOffset.
void Pr_dioruosh_ektypvshs::Text1_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    // Any other character is the decimal comma; the digits-only boxes of
    // the page shifts refuse it.
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 8 && KeyAscii != 128) KeyAscii = ',';
}

// Brings an offset box to a number that can be stored and returns the value for its column, the
// hundredfold of the text in 16 bits. It changes the box as it goes. Text1_LostFocus calls it for
// that effect and ignores the result, while StoreRow calls it again for every offset box and
// writes the result, so a box that was never left is checked too.
int16_t Pr_dioruosh_ektypvshs::CheckOffset(int index)
{
    forms::TextBox* box = Text1[index];
    // A text that is not a number counts as 0, and the box is changed to say so. This comes before
    // OffsetValue, which then has a number to work on.
    if (!rt::IsNumeric(box->Text())) box->SetText(QStringLiteral("0"));
    const PrintCorrection::Hundredfold v = PrintCorrection::OffsetValue(box->Text());
    // The highest 16-bit value is 32767, so offsets run up to 327,67. The box takes four
    // characters, so a typed 400 fits in it, but its hundredfold, 40000, does not fit in the
    // column and is brought down to 32767.
    if (v.clamped) {
        // A hundredfold beyond the column's 16 bits is stored as the nearest
        // value it can hold, and the box says so.
        box->SetText(v.text);
        // The balloon tells the user why the number in the box has changed. StoreRow comes through
        // here as well, so it may also appear on a button click.
        kentriko::ShowBalloon(this, box, box->parentWidget(), *bal1[0], 500, 600, PrintCorrection::OutOfRange);
    }
    // The value comes from the conversion above and not from the text of the box, so it is already
    // within the column's range.
    return v.stored;
}

// Repeats the text of the box just left in the boxes that CopyTargets names for its kind and
// index. TakesCopy decides from what a target holds at the moment whether it is overwritten, so
// the others keep their values. The copy is plain text, set without a check of the target; callers
// tidy the source box first.
void Pr_dioruosh_ektypvshs::CopyDown(forms::ControlArray<forms::TextBox>& boxes, int kind, int index)
{
    // Read once before the loop, so all the targets get the same text.
    const QString text = boxes[index]->Text();
    // The kind arrives as a plain int and is turned back into Box here; the callers pass Offset,
    // Size or Zoom to match the array they hand over, and a mismatch would pick the targets of
    // another kind.
    for (int target : PrintCorrection::CopyTargets(Box(kind), index))
        if (PrintCorrection::TakesCopy(boxes[target]->Text())) boxes[target]->SetText(text);
}

// Checks the offset and then spreads it. Nothing is stored yet; the row is written when a button
// is pressed.
void Pr_dioruosh_ektypvshs::Text1_LostFocus(int Index)
{
    // The hourglass lasts until the handler returns. When the object tests false the handler
    // leaves at once, and the box is neither checked nor copied; StoreRow still checks it before
    // writing.
    forms::Hourglass busy;
    if (!busy) return;
    // Goes before the copy, so that the targets receive the corrected text: a box holding 400 is
    // first brought within range and only then copied.
    CheckOffset(Index);
    CopyDown(Text1, int(Box::Offset), Index);
}

// Sizes are whole numbers and have no range check here as the offsets do. A blank box becomes 0,
// and the result is offered to the related size boxes; a text that is not a number is dealt with
// by StoreRow.
void Pr_dioruosh_ektypvshs::Text2_LostFocus(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    // Done before the copy, so a box left blank hands on 0 and not an empty text.
    if (rt::Trim(Text2[Index]->Text()).isEmpty()) Text2[Index]->SetText(QStringLiteral("0"));
    CopyDown(Text2, int(Box::Size), Index);
}

// The same steps as for the sizes, with the zoom boxes and their own copy targets. The panel's
// box, index 8, is not limited to digits in the control table, so it can hold other text until
// StoreRow replaces it with 0.
void Pr_dioruosh_ektypvshs::Text3_LostFocus(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    if (rt::Trim(Text3[Index]->Text()).isEmpty()) Text3[Index]->SetText(QStringLiteral("0"));
    CopyDown(Text3, int(Box::Zoom), Index);
}

// All three buttons store the row first, the cancel included, so what was typed is kept for the
// next time even when nothing is printed. The button's answer then goes into ParamText. If storing
// fails, ΟΚ and the trial print leave the dialog open, with ParamText unchanged.
void Pr_dioruosh_ektypvshs::Command1_Click(int Index)
{
    // Relies on the recordset opened by Form_Load, so the buttons work only while the form is
    // loaded.
    dao::Recordset& r = *Row;
    try {
        // StoreRow lets its errors through, from the opening of the edit to the final update, and
        // they are dealt with in one place here.
        StoreRow(r);
    } catch (const rt::Error& e) {
        // The row stays as it was. A print waits with what was typed; a
        // cancel still leaves, since the dialog has no other way out and a
        // row that cannot be stored would keep it up for good.
        r.DropPending();
        // Shown after the pending edit is dropped, so no half-filled edit stays open on the
        // recordset while the user reads the message.
        ErrorMessage::Show(e);
        // 2 is the cancel button; it alone goes on to the answer and the hiding after an error.
        if (Index != 2) return;
    }
    // Set before Hide, so that the answer is in place by the time the dialog disappears and the
    // code that showed it goes on.
    ParamText = QString::fromLatin1(Answers[Index]);
    // The form is hidden, not unloaded: its controls and Row remain until Form_Unload runs.
    Hide();
}

// Copies the controls into the row as one edit. The values go to the recordset's pending edit, and
// Update at the end writes them together, so an error halfway leaves the stored row as it was once
// the caller has dropped the edit. The column names and the order of the indexes mirror Form_Load;
// a column added to one needs its counterpart in the other, unless it is only shown.
void Pr_dioruosh_ektypvshs::StoreRow(dao::Recordset& r)
{
    // DAO accepts new field values only after Edit has opened the current record for change.
    r.Edit();
    // Only the dialog's own columns: the drawn sizes and the names belong to
    // the drawing editor, which may have written them meanwhile.
    for (int i = 0; i < PrintCorrection::OffsetBoxes; ++i) r.Fields(Column("t1_", i)).SetValue(CheckOffset(i));
    // The drawn sizes in Label2 share this index but are left out, as they are only shown.
    for (int i = 0; i < PrintCorrection::SizeBoxes; ++i) {
        // Leaving the box replaces only a blank text, so other text that is no number is caught
        // here. The box is changed too, and after a failed save the user sees the 0 that was to be
        // stored.
        if (!rt::IsNumeric(Text2[i]->Text())) Text2[i]->SetText(QStringLiteral("0"));
        r.Fields(Column("t2_", i)).SetValue(PrintCorrection::WholeValue(Text2[i]->Text()));
    }
    // Written by index like the sizes, so the panel's zoom ends up in t3_8, where Form_Load looks
    // for it.
    for (int i = 0; i < PrintCorrection::ZoomBoxes; ++i) {
        // This test matters most for box 8, which accepts more than digits.
        if (!rt::IsNumeric(Text3[i]->Text())) Text3[i]->SetText(QStringLiteral("0"));
        r.Fields(Column("t3_", i)).SetValue(PrintCorrection::WholeValue(Text3[i]->Text()));
    }
    // The check's own value is stored; Form_Load reads back "0" as off and other values as on.
    r.Fields(QStringLiteral("melimetre")).SetValue(Check1[0]->Value());
    // The option button's value is turned into 1 or 0, because the load compares the column's text
    // with "0". The second button needs no column: a 0 here means the preprinted form.
    r.Fields(QStringLiteral("leyko_xarti")).SetValue(Option1[0]->Value() ? 1 : 0);
    // The order of these four does not matter, as they are separate columns of the same pending
    // edit; what matters is that each index meets the column it is loaded from, 3 being the
    // one-line diagram and 0 to 2 the size modes.
    r.Fields(QStringLiteral("monogramiko")).SetValue(dEdit1[3]->Value());
    r.Fields(QStringLiteral("dedit1_1")).SetValue(dEdit1[1]->Value());
    r.Fields(QStringLiteral("dedit1_2")).SetValue(dEdit1[2]->Value());
    r.Fields(QStringLiteral("dedit1_0")).SetValue(dEdit1[0]->Value());
    // Until this line the table is unchanged. An error raised here goes to Command1_Click like the
    // ones before it, which drops the edit and shows the message.
    r.Update();
}
