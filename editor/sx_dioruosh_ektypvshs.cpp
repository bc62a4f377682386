/*
 * Lets the user correct where and how large a drawing is printed: shifts, fixed sizes or zoom
 * percentages, kept in one row of the job database. A static table describes the window; the
 * constructor builds it and binds the control arrays, Form_Load fills them from the row or from
 * fallbacks, and leaving a box tidies it and copies its text to other boxes. The print mode is
 * stored as soon as it is chosen, the other values only by the print button, which then hides the
 * dialog. The methods share the recordset State().PrintPositionRs, which may be absent.
 */
#include "editor/sx_dioruosh_ektypvshs.h"
#include "editor/RuzaduState.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/officialforms/PrintCorrection.h"

namespace ruzadu {

using forms::Kind;
using PrintCorrection::Box;

namespace {

// There is no control box, so the form's own way out is the print button. keyPreview gives the
// form each key press ahead of the focused box, which Form_KeyPress needs to turn Enter into Tab.
const forms::FormDef sx_dioruosh_ektypvshsWindow = {.caption = "Διόρθωση θέσης εκτύπωσης", .width = 13290, .height = 6690,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}};

// Each container stands before the controls it holds. Rows pair up by index: Label1(n) heads
// Text1(2n) and Text1(2n+1), and Label5(n) heads Label2 and Text2 with the same two indexes, width
// then height. The zoom column is shifted: Label4(0) heads Text3(8), while Label4(n) from 1 on
// heads Text3(n-1). Some indexes are skipped: SSFrame1 has 0 and 2, Command1 only 1. Form_Load
// replaces the captions of the rows from index 1 to 8. The leading blanks in the Frame1 captions
// leave room for the dEdit1 boxes laid over them.
const forms::ControlDef sx_dioruosh_ektypvshsControls[] = {
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 0, .rect = {90, 90, 4245, 5955}, .caption = "Διόρθωση εκτύπωσης σχεδίου"},
    {.kind = Kind::Label, .name = "Label3", .index = 0, .container = "SSFrame1(0)", .rect = {315, 390, 3800, 300}, .caption = "Διαστάσεις σε εκατοστά"},
    {.kind = Kind::Label, .name = "Label3", .index = 1, .container = "SSFrame1(0)", .rect = {315, 720, 3800, 300}, .caption = "Από αριστερά και κάτω"},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "SSFrame1(0)", .rect = {180, 1180, 1750, 300}, .caption = "Πίνακα "},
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
    {.kind = Kind::Label, .name = "Label2", .index = 0, .container = "Frame1(0)", .rect = {1680, 760, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 0, .container = "Frame1(0)", .rect = {2430, 720, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 1, .container = "Frame1(0)", .rect = {3285, 760, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 1, .container = "Frame1(0)", .rect = {4140, 720, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 1, .container = "Frame1(0)", .rect = {135, 1275, 1500, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::Label, .name = "Label2", .index = 2, .container = "Frame1(0)", .rect = {1680, 1275, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 2, .container = "Frame1(0)", .rect = {2430, 1235, 645, 375}, .maxLength = 4, .toolTip = "Δώστε την τιμή για το πλάτος του σχεδίου (σε χισλιοστά)", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 3, .container = "Frame1(0)", .rect = {3285, 1275, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 3, .container = "Frame1(0)", .rect = {4140, 1235, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 2, .container = "Frame1(0)", .rect = {135, 1790, 1500, 300}, .caption = "Β χώρος"},
    {.kind = Kind::Label, .name = "Label2", .index = 4, .container = "Frame1(0)", .rect = {1680, 1790, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 4, .container = "Frame1(0)", .rect = {2430, 1750, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 5, .container = "Frame1(0)", .rect = {3285, 1790, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 5, .container = "Frame1(0)", .rect = {4140, 1750, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 3, .container = "Frame1(0)", .rect = {135, 2305, 1500, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::Label, .name = "Label2", .index = 6, .container = "Frame1(0)", .rect = {1680, 2305, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 6, .container = "Frame1(0)", .rect = {2430, 2265, 645, 375}, .maxLength = 4, .toolTip = "Δώστε την τιμή για το πλάτος του σχεδίου (σε χισλιοστά)", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 7, .container = "Frame1(0)", .rect = {3285, 2305, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 7, .container = "Frame1(0)", .rect = {4140, 2265, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 4, .container = "Frame1(0)", .rect = {135, 2820, 1500, 300}, .caption = "Β χώρος"},
    {.kind = Kind::Label, .name = "Label2", .index = 8, .container = "Frame1(0)", .rect = {1680, 2820, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 8, .container = "Frame1(0)", .rect = {2430, 2780, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 9, .container = "Frame1(0)", .rect = {3285, 2820, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 9, .container = "Frame1(0)", .rect = {4140, 2780, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 5, .container = "Frame1(0)", .rect = {135, 3335, 1500, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::Label, .name = "Label2", .index = 10, .container = "Frame1(0)", .rect = {1680, 3335, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 10, .container = "Frame1(0)", .rect = {2430, 3295, 645, 375}, .maxLength = 4, .toolTip = "Δώστε την τιμή για το πλάτος του σχεδίου (σε χισλιοστά)", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 11, .container = "Frame1(0)", .rect = {3285, 3335, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 11, .container = "Frame1(0)", .rect = {4140, 3295, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 6, .container = "Frame1(0)", .rect = {135, 3850, 1500, 300}, .caption = "Β χώρος"},
    {.kind = Kind::Label, .name = "Label2", .index = 12, .container = "Frame1(0)", .rect = {1680, 3850, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 12, .container = "Frame1(0)", .rect = {2430, 3810, 645, 375}, .maxLength = 4, .toolTip = nullptr, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 13, .container = "Frame1(0)", .rect = {3285, 3850, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 13, .container = "Frame1(0)", .rect = {4140, 3810, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 7, .container = "Frame1(0)", .rect = {135, 4365, 1500, 300}, .caption = "Κάτοψη"},
    {.kind = Kind::Label, .name = "Label2", .index = 14, .container = "Frame1(0)", .rect = {1680, 4365, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 14, .container = "Frame1(0)", .rect = {2430, 4325, 645, 375}, .maxLength = 4, .toolTip = "Δώστε την τιμή για το πλάτος του σχεδίου (σε χισλιοστά)", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label2", .index = 15, .container = "Frame1(0)", .rect = {3285, 4365, 800, 300}, .toolTip = "Το ύψος του σχεδίου σύμφωνα με το σχέδιο", .alignment = forms::Alignment::Center},
    {.kind = Kind::TextBox, .name = "Text2", .index = 15, .container = "Frame1(0)", .rect = {4140, 4325, 645, 375}, .maxLength = 4, .toolTip = "Δώστε το ύψος του σχεδίου σε χιλιοστά", .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label5", .index = 8, .container = "Frame1(0)", .rect = {135, 4880, 1500, 300}, .caption = "Β χώρος"},
    {.kind = Kind::Label, .name = "Label2", .index = 16, .container = "Frame1(0)", .rect = {1680, 4880, 700, 300}, .toolTip = "Το πλάτος του σχεδίο όπως έχει σχεδιαστεί ", .alignment = forms::Alignment::Center},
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
    {.kind = Kind::CheckEdit, .name = "dEdit1", .index = 0, .container = "SSFrame1(2)", .rect = {5400, 5100, 3120, 330}, .caption = "Επιλογή από το πρόγραμμα"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSFrame1(2)", .rect = {6600, 5460, 1650, 420}, .caption = "Εκτύπωσε  "},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

// The columns are numbered like the boxes: "t1_" and 5 give "t1_5". Renumbering a control array
// therefore changes the column each of its boxes is loaded from and stored in.
QString CorrectionColumn(const char* prefix, int i) { return QString::fromLatin1(prefix) + QString::number(i); }

} // namespace

// The order counts: Build makes the controls, Bind fills the arrays from them by name, and after
// that the arrays can be used for groups, colours and handlers. No stored value is read here; that
// waits for Form_Load.
sx_dioruosh_ektypvshs::sx_dioruosh_ektypvshs(QWidget* parent) : forms::Form(parent)
{
    Build(sx_dioruosh_ektypvshsWindow, sx_dioruosh_ektypvshsControls);
    // The names must match those in the table, and an array is then indexed by the table's own
    // index, not by position: the only button is Command1[1], and the right-hand frame is
    // SSFrame1[2].
    Bind(Text1, "Text1");
    Bind(Text2, "Text2");
    Bind(Text3, "Text3");
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(Label4, "Label4");
    Bind(Label5, "Label5");
    Bind(Check1, "Check1");
    Bind(dEdit1, "dEdit1");
    Bind(Command1, "Command1");
    Bind(SSFrame1, "SSFrame1");
    Bind(Frame1, "Frame1");
    Bind(bal1, "bal1");
    // The print modes: exactly one of the program's size, fixed size, zoomed.
    for (int i = 0; i <= 2; ++i) dEdit1[i]->SetGroupIndex(1);
    // The sizes as drawn stand beside the boxes for the wanted sizes and cannot be typed in; a
    // text colour of their own sets them apart.
    for (int i = 0; i < PrintCorrection::SizeBoxes; ++i) forms::SetForeColour(Label2[i], 0x0000FF);
    // One handler serves a whole array: the lambda passes on the index of the control that raised
    // the event, and the method picks the box or the column from it.
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    // Attached before Form_Load sets the stored modes, so those settings can raise this event as
    // well; the loading_ flag is what keeps them from being written.
    dEdit1.OnChange([this](int Index) { dEdit1_Change(Index); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
    Text2.OnLostFocus([this](int Index) { Text2_LostFocus(Index); });
    Text3.OnLostFocus([this](int Index) { Text3_LostFocus(Index); });
    // Only the offsets need a key filter of their own, as they take a decimal comma. The table
    // marks the Text2 boxes numericOnly, and the Text3 boxes too except index 8, whose text is
    // checked when the button is pressed.
    Text1.OnKeyPress([this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); });
}

// Reads one column of the print row for Form_Load and never throws rt::Error: with no recordset,
// or when the read fails, the caller gets its fallback. The fallback stands for nothing else;
// whatever a successful read gives is returned without a check.
rt::Variant sx_dioruosh_ektypvshs::StoredValue(const QString& column, const rt::Variant& fallback)
{
    // A borrowed pointer: the state keeps ownership of the recordset, and it is fetched anew at
    // each call rather than kept in the form.
    dao::Recordset* r = State().PrintPositionRs.get();
    if (!r) return fallback;
    // The try covers a single column, so one that cannot be read costs only its own value and the
    // rest of the form still loads. Exceptions of other types pass on to the caller.
    try {
        return (*r)[column];
    } catch (const rt::Error&) {
        return fallback;
    }
}

// Fills the form from the row in the order of the window: offsets, fixed sizes, zooms, names, then
// the check boxes and the mode. Since each value comes through StoredValue, the dialog opens with
// zeros and default names even when there is no row.
void sx_dioruosh_ektypvshs::Form_Load()
{
    // Setting the stored states below must not store them again: the row
    // comes out of the load as it went in.
    loading_ = true;
    // Clears loading_ on each way out of the load, an exception included. Were the flag left set,
    // dEdit1_Change would ignore the user's later choices and the mode would not be stored any
    // more.
    struct LoadEnd {
        bool& flag;
        ~LoadEnd() { flag = false; }
    } end{loading_};
    // The drawn sizes are not in the row and start at 0. Code that shows real ones has to write
    // them after the load, or this loop overwrites them.
    for (int i = 0; i < PrintCorrection::SizeBoxes; ++i) Label2[i]->SetCaption(QStringLiteral("0"));
    // Only shortens the calls below. It captures nothing, which works because StoredValue is
    // static.
    auto value = [](const QString& column, const rt::Variant& fallback) { return StoredValue(column, fallback); };
    // The row keeps offsets as hundredths in a whole number: a stored 125 becomes 1.25 and is
    // shown with two decimals, a missing one as 0.00. CheckOffset makes the way back. The bound is
    // four less than OffsetBoxes and has to agree with the table, where Text1 ends at index 17.
    for (int i = 0; i < PrintCorrection::OffsetBoxes - 4; ++i)
        Text1[i]->SetText(rt::Format(value(CorrectionColumn("t1_", i), 0).toDouble() / 100, QStringLiteral("###0.00")));
    // Sizes are shown as stored, without the division the offsets need; Command1_Click writes them
    // back through WholeValue.
    for (int i = 0; i < PrintCorrection::SizeBoxes; ++i)
        Text2[i]->SetText(value(CorrectionColumn("t2_", i), 0).toText());
    // Same order as the columns, not as the window: t3_8 goes to the top zoom box, beside
    // Label4(0), and t3_0 to the one below it.
    for (int i = 0; i < PrintCorrection::ZoomBoxes; ++i)
        Text3[i]->SetText(value(CorrectionColumn("t3_", i), 0).toText());
    // The ground floor's name is row 1 in all three columns of the window. Row 0 keeps the caption
    // from the table, since it stands for the panel and has no name in the job.
    const QString ground = value(QStringLiteral("isogeio"), QString::fromUtf8("Ισόγειο")).toText();
    Label1[1]->SetCaption(ground);
    Label5[1]->SetCaption(ground);
    Label4[1]->SetCaption(ground);
    // The hook is optional: when it is not set, the names reach the labels alone. When set, it
    // gets the entry numbers in tens, here 20 for the ground floor and 10 for the single-line
    // diagram.
    if (NamePageEntry) {
        NamePageEntry(20, ground);
        NamePageEntry(10, QString::fromUtf8("Μονογραμμικό"));
    }
    // The seven apartments have their names in the columns onoma_diamer_200 to onoma_diamer_206.
    // One number L yields the default name, the label and the page entry, so the three offsets
    // below belong together.
    for (int L = 200; L <= 206; ++L) {
        // The default counts from 1: L = 200 gives apartment 1 and L = 206 gives apartment 7. It
        // is used when the column cannot be read.
        const QString name =
            value(CorrectionColumn("onoma_diamer_", L), QString::fromUtf8("Διαμέρισμα %1").arg(L - 199)).toText();
        // L - 198 runs from 2 to 8, right after the ground floor's row 1 and up to the last label
        // of each array. A further apartment would need new rows in the table first.
        Label1[L - 198]->SetCaption(name);
        Label5[L - 198]->SetCaption(name);
        Label4[L - 198]->SetCaption(name);
        // Goes on in tens after the ground floor's 20: L = 200 gives 10 * 3 = 30 and L = 206 gives
        // 10 * 9 = 90.
        if (NamePageEntry) NamePageEntry(10 * (L - 197), name);
    }
    // Brings a stored flag to 0 or 1 by its text. Only "0" counts as off, so a database True
    // stored as -1 becomes 1, and so does an empty text; a column that cannot be read falls back
    // to 0.
    auto flag = [&](const char* column) {
        return value(QString::fromLatin1(column), 0).toText() == QLatin1String("0") ? 0 : 1;
    };
    Check1[0]->SetValue(flag("melimetre"));
    // These three share a group, so setting one can clear another and raise changes. loading_ is
    // still set here, and dEdit1_Change lets them pass without touching the row.
    dEdit1[0]->SetValue(flag("dedit1_0"));
    dEdit1[1]->SetValue(flag("dedit1_1"));
    dEdit1[2]->SetValue(flag("dedit1_2"));
}

// Makes Enter walk through the boxes like Tab. Moving on takes the focus from the current box, so
// its LostFocus handler tidies and copies the value just as if Tab had been pressed.
void sx_dioruosh_ektypvshs::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        // The key is cleared before the Tab is sent, so that the Enter itself does not reach the
        // box as well.
        KeyAscii = 0;
        SendKey::SendKeyInput(9, true);
    }
}

// Tells whether there is a row to store in, and tells the user when there is not. It checks only
// that the recordset exists; a row that the database refuses to change shows itself later, as an
// error from the edit or the update. dEdit1_Change makes the same test on its own, without a
// message.
bool sx_dioruosh_ektypvshs::RowWritable()
{
    if (State().PrintPositionRs) return true;
    kentriko::ShowBalloon(this, Command1[1], SSFrame1[2], *bal1[0], 100, 100,
                          QString::fromUtf8("Η βάση της εργασίας δεν είναι διαθέσιμη"));
    return false;
}

// Keeps the offset boxes to digits and a decimal comma by changing the key before it is typed.
// Text set by the program does not come this way, so CheckOffset still has to test the result.
void sx_dioruosh_ektypvshs::Text1_KeyPress(int Index, int& KeyAscii)
{
    (void)Index;
    // Every key outside the list becomes a comma: a point does, which suits the decimal comma, but
    // so do a letter and a minus sign. Backspace, 8, has to pass in order to delete, and 0 has to
    // pass because Form_KeyPress leaves it for a swallowed Enter, which would otherwise type a
    // comma.
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 0 && KeyAscii != 8 && KeyAscii != 128) KeyAscii = ',';
}

// Brings an offset box to a value that can be stored and returns it as hundredths. Text1_LostFocus
// calls it for the corrected text alone, Command1_Click for the number to store, so both apply the
// same limits. It may change the box and show a balloon.
int16_t sx_dioruosh_ektypvshs::CheckOffset(int index)
{
    forms::TextBox* box = Text1[index];
    // Comes before the conversion, so that OffsetValue gets a number; an empty or half-typed box
    // counts as 0.
    if (!rt::IsNumeric(box->Text())) box->SetText(QStringLiteral("0"));
    // The limit is 32767 hundredths, which is 327.67. The box takes four characters, so 328 can be
    // typed; it would be 32800 and comes back clamped.
    const PrintCorrection::Hundredfold v = PrintCorrection::OffsetValue(box->Text());
    if (v.clamped) {
        // A hundredfold beyond the column's 16 bits is kept at the nearest
        // value it can hold, and the box says so.
        box->SetText(v.text);
        kentriko::ShowBalloon(this, box, box->parentWidget(), *bal1[0], 500, 600, PrintCorrection::OutOfRange);
    }
    return v.stored;
}

// Spreads the text of the box just left to the boxes that CopyTargets lists for it. kind is the
// number of a PrintCorrection::Box and has to fit the array passed, since the targets are used as
// indexes into that array.
void sx_dioruosh_ektypvshs::CopyDown(forms::ControlArray<forms::TextBox>& boxes, int kind, int index)
{
    // The source is read once, ahead of the loop, so all targets get the same text.
    const QString text = boxes[index]->Text();
    // TakesCopy looks at what a target holds at the moment and can refuse, so such a box keeps its
    // text. Setting a target's text moves no focus, so one copy does not start another from there.
    for (int target : PrintCorrection::CopyTargets(Box(kind), index))
        if (PrintCorrection::TakesCopy(boxes[target]->Text())) boxes[target]->SetText(text);
}

// Checks first and copies second: the other boxes then get the corrected text and not what was
// typed. The number CheckOffset returns is not needed here, since storing waits for the button.
void sx_dioruosh_ektypvshs::Text1_LostFocus(int Index)
{
    // Lasts until the handler returns. When it tests false, the handler leaves the box unchecked
    // and copies nothing; the button's own checks still run before anything is stored.
    forms::Hourglass busy;
    if (!busy) return;
    CheckOffset(Index);
    CopyDown(Text1, int(Box::Offset), Index);
}

// Works like Text1_LostFocus for the fixed sizes, but without a limit or a balloon: only a blank
// box is put right here.
void sx_dioruosh_ektypvshs::Text2_LostFocus(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    // Blanks alone count as empty too. The 0 is written before the copy, so the text passed on is
    // never blank.
    if (rt::Trim(Text2[Index]->Text()).isEmpty()) Text2[Index]->SetText(QStringLiteral("0"));
    CopyDown(Text2, int(Box::Size), Index);
}

// The same steps for the zoom boxes. Other text that is not a number stays as typed until
// Command1_Click turns it into 0; that concerns the top box, index 8, above all, since it is not
// marked numericOnly.
void sx_dioruosh_ektypvshs::Text3_LostFocus(int Index)
{
    forms::Hourglass busy;
    if (!busy) return;
    if (rt::Trim(Text3[Index]->Text()).isEmpty()) Text3[Index]->SetText(QStringLiteral("0"));
    CopyDown(Text3, int(Box::Zoom), Index);
}

// Stores the print mode at once and on its own. Command1_Click does not write the dedit1_ columns,
// so this is the only place where a choice reaches the row. Without a recordset the choice stays
// on the screen and nothing is said.
void sx_dioruosh_ektypvshs::dEdit1_Change(int Index)
{
    // A choice clears the mode chosen before, whose change comes too: the
    // states are stored once, by the box chosen, and a refusal told once.
    if (loading_ || !State().PrintPositionRs || !dEdit1[Index]->Value()) return;
    dao::Recordset& r = *State().PrintPositionRs;
    try {
        r.Edit();
        // All three flags are written together, so the row does not keep the old mode beside the
        // new one. Going from fixed size to zoom, box 1's change ends at the test above and box
        // 2's change stores the modes as 0, 0 and set. This relies on the group having cleared the
        // old box by then.
        for (int i = 0; i <= 2; ++i) r.Fields(CorrectionColumn("dedit1_", i)).SetValue(dEdit1[i]->Value());
        r.Update();
    } catch (const rt::Error& e) {
        // A row the job database refuses (Tavlora holds it) keeps its mode
        // and no edit is left pending for the button's store; the user is told.
        r.DropPending();
        // The boxes are not set back: the window goes on showing the new choice while the row
        // holds the old one.
        kentriko::ShowBalloon(this, dEdit1[Index], SSFrame1[2], *bal1[0], 100, 100, rt::GreekDescription(e));
    }
}

// Stores the offsets, sizes, zooms and the graph-paper flag in one update, then hides the dialog.
// The steps are to make the boxes numeric, see that there is a row, fill the edit and commit it.
// The mode is not among them, as dEdit1_Change has stored it already.
void sx_dioruosh_ektypvshs::Command1_Click(int Index)
{
    (void)Index;
    // Repeats the check of the LostFocus handlers and goes further, as those for sizes and zooms
    // mend only blank boxes and can leave early. One loop serves both arrays because the table has
    // 18 boxes of each.
    for (int i = 0; i < PrintCorrection::SizeBoxes; ++i) {
        if (!rt::IsNumeric(Text1[i]->Text())) Text1[i]->SetText(QStringLiteral("0"));
        if (!rt::IsNumeric(Text2[i]->Text())) Text2[i]->SetText(QStringLiteral("0"));
    }
    for (int i = 0; i < PrintCorrection::ZoomBoxes; ++i)
        if (!rt::IsNumeric(Text3[i]->Text())) Text3[i]->SetText(QStringLiteral("0"));
    // With no row the dialog still hides after the message. This button is its only one and there
    // is no control box, so staying open would leave the user without a way on. What was typed is
    // not stored.
    if (!RowWritable()) {
        Hide();
        return;
    }
    dao::Recordset& r = *State().PrintPositionRs;
    try {
        // Opens the pending edit that the assignments below fill. An error from here up to the
        // update lands in the same handler, so the row takes all the new values or none.
        r.Edit();
        for (int i = 0; i < PrintCorrection::SizeBoxes; ++i) {
            // CheckOffset gives the hundredths Form_Load divides again: 1,25 is stored as 125. If
            // it has to clamp, the box and the balloon show that, but the store goes on with the
            // clamped value.
            r.Fields(CorrectionColumn("t1_", i)).SetValue(CheckOffset(i));
            // Sizes and zooms go in as whole numbers with no hundredfold, which is why the load
            // shows them undivided.
            r.Fields(CorrectionColumn("t2_", i)).SetValue(PrintCorrection::WholeValue(Text2[i]->Text()));
        }
        for (int i = 0; i < PrintCorrection::ZoomBoxes; ++i)
            r.Fields(CorrectionColumn("t3_", i)).SetValue(PrintCorrection::WholeValue(Text3[i]->Text()));
        r.Fields(QStringLiteral("melimetre")).SetValue(Check1[0]->Value());
        // Nothing is final before this call; until then DropPending can still take back the whole
        // edit.
        r.Update();
    } catch (const rt::Error& e) {
        // The row stays as it was; the dialog stays up with what was typed.
        r.DropPending();
        kentriko::ShowBalloon(this, Command1[1], SSFrame1[2], *bal1[0], 100, 100, rt::GreekDescription(e));
        // Leaves before the Hide below, so the user can press the button again once the row is
        // free.
        return;
    }
    // Reached only after a successful update. The form is hidden and not destroyed here, so its
    // boxes keep their values.
    Hide();
}

} // namespace ruzadu
