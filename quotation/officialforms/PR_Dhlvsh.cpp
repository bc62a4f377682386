/*
 * Edits the installer's declaration of the open job, which lives in one database row and three
 * grids, and saves and prints it. A table of control definitions builds four tabs; their events
 * feed one chain, in which lighting counts and equipment powers give section sums, then the total,
 * then the installed-power box. Form_Load opens the recordset that loading and saving share until
 * Form_Unload closes it. A save checks text lengths first, then writes row and grids in one
 * transaction, and printing needs a save that succeeded. The hourglass, loading_ and enterInGrid_
 * keep handlers from answering changes that the code itself makes.
 */
#include "quotation/officialforms/PR_Dhlvsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/db/TavloraState.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/Ektypvsh_dhlvshs.h"
#include "quotation/officialforms/GridEnter.h"
#include "quotation/officialforms/InstallerDeclaration.h"

using forms::Kind;
namespace decl = InstallerDeclaration;

namespace {

// With no control box, the user leaves through the two return buttons, which can ask about unsaved
// changes first. keyPreview lets Form_KeyPress see Enter before the focused control does. In the
// control table below, handlers and the column tables of decl go by the index of a control, not by
// its place on screen: Text1(2) stands after Text1(8), and Label1(20) to Label1(25) hold the
// licence values beside their captions.
const forms::FormDef PR_DhlvshWindow = {.caption = "Υπεύθυνη δήλωση Αδειούχου εγκαταστάτη", .width = 9585, .height = 10065,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false, .maxButton = false,
    .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 11.25}, .backColor = 0xAFE6FA};

// The tab control's captions are drawn smaller than the form's font, so
// that its four tabs stand in one row across the window; what lies on its
// pages keeps the form's font.
const forms::ControlDef PR_DhlvshControls[] = {
    {.kind = Kind::TabControl, .name = "SSTab1", .rect = {60, 60, 9390, 9400}, .caption = "Στοιχεία δήλωσης|Ανάλυση φωτισμού και ρευματοδοτών|Ανάλυση συσκευών και κινητήρων|Τμήμα Δ, Ε, Ζ",
     .font = {.name = "Arial", .size = 8.25}},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 0, .container = "SSTab1", .rect = {90, 60, 9150, 1260}, .caption = "Στοιχεία ΔΕΗ", .font = {.name = "Arial", .size = 11.25}, .tab = 0},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "SSFrame1(0)", .rect = {120, 400, 1150, 300}, .caption = "Περιοχή "},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "SSFrame1(0)", .rect = {1300, 360, 3000, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .container = "SSFrame1(0)", .rect = {4450, 400, 1300, 300}, .caption = "Πρακτορείο"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .container = "SSFrame1(0)", .rect = {5800, 360, 3200, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label1", .index = 2, .container = "SSFrame1(0)", .rect = {120, 820, 2700, 300}, .caption = "Ημερομηνία υποβολής"},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 0, .container = "SSFrame1(0)", .rect = {2900, 780, 1635, 375}},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 1, .container = "SSTab1", .rect = {90, 1380, 9150, 1660}, .caption = "Στοιχεία Καταναλωτή", .font = {.name = "Arial", .size = 11.25}, .tab = 0},
    {.kind = Kind::Label, .name = "Label1", .index = 3, .container = "SSFrame1(1)", .rect = {120, 400, 3350, 300}, .caption = "Αριθμός καταναλωτή"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 3, .container = "SSFrame1(1)", .rect = {3500, 360, 5500, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label1", .index = 4, .container = "SSFrame1(1)", .rect = {120, 820, 3350, 300}, .caption = "Ονοματεπώνυμο καταναλωτή"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 4, .container = "SSFrame1(1)", .rect = {3500, 780, 5500, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label1", .index = 5, .container = "SSFrame1(1)", .rect = {120, 1240, 3350, 300}, .caption = "Ονοματεπώνυμο Ιδιοκτήτη"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 5, .container = "SSFrame1(1)", .rect = {3500, 1200, 5500, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 2, .container = "SSTab1", .rect = {90, 3100, 9150, 2080}, .caption = "Στοιχεία ακινήτου", .font = {.name = "Arial", .size = 11.25}, .tab = 0},
    {.kind = Kind::Label, .name = "Label1", .index = 6, .container = "SSFrame1(2)", .rect = {120, 400, 1900, 300}, .caption = "Πόλη - Χωριό"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 6, .container = "SSFrame1(2)", .rect = {2050, 360, 2350, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label1", .index = 7, .container = "SSFrame1(2)", .rect = {4500, 400, 2300, 300}, .caption = "Συνοικία"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 7, .container = "SSFrame1(2)", .rect = {6850, 360, 2150, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label1", .index = 8, .container = "SSFrame1(2)", .rect = {120, 820, 1900, 300}, .caption = "Οδός - Αριθμός"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 8, .container = "SSFrame1(2)", .rect = {2050, 780, 2350, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label1", .index = 11, .container = "SSFrame1(2)", .rect = {4500, 820, 2300, 300}, .caption = "Είδος ακινήτου"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 2, .container = "SSFrame1(2)", .rect = {6850, 780, 2150, 375}, .maxLength = 10, .upperCase = true, .selectOnFocus = 10},
    {.kind = Kind::Label, .name = "Label1", .index = 9, .container = "SSFrame1(2)", .rect = {120, 1240, 1900, 300}, .caption = "Οροφος"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 9, .container = "SSFrame1(2)", .rect = {2050, 1200, 2350, 375}, .maxLength = 10, .upperCase = true, .selectOnFocus = 10},
    {.kind = Kind::Label, .name = "Label1", .index = 10, .container = "SSFrame1(2)", .rect = {4500, 1240, 2300, 300}, .caption = "Αρ. Διαμερίσματος"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 10, .container = "SSFrame1(2)", .rect = {6850, 1200, 2150, 375}, .maxLength = 10, .upperCase = true, .selectOnFocus = 10},
    {.kind = Kind::Label, .name = "Label1", .index = 12, .container = "SSFrame1(2)", .rect = {120, 1660, 6550, 300}, .caption = "Κατηγορία χώρου για επανέλεγχο  κατά άθρο  305 ΚΕΗΕ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 11, .container = "SSFrame1(2)", .rect = {6850, 1620, 2150, 375}, .maxLength = 25, .upperCase = true, .selectOnFocus = 25},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 3, .container = "SSTab1", .rect = {90, 5240, 9150, 2780}, .caption = "Στοιχεία εγκαταστάτη", .font = {.name = "Arial", .size = 11.25}, .tab = 0},
    {.kind = Kind::Label, .name = "Label1", .index = 15, .container = "SSFrame1(3)", .rect = {120, 400, 4900, 300}, .caption = "Συνολική  εγκατεστημένη ισχυς εγκ/σης"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 12, .container = "SSFrame1(3)", .rect = {5100, 360, 1500, 375}, .maxLength = 10, .selectOnFocus = 10, .alignment = forms::Alignment::Right},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 11, .container = "SSFrame1(3)", .rect = {120, 800, 8900, 1900}, .caption = "Στοιχεία άδειας"},
    {.kind = Kind::Label, .name = "Label1", .index = 13, .container = "SSFrame1(11)", .rect = {120, 330, 1650, 255}, .caption = "Ειδικότητα"},
    {.kind = Kind::Label, .name = "Label1", .index = 20, .container = "SSFrame1(11)", .rect = {1800, 330, 3600, 255}, .caption = " . . . "},
    {.kind = Kind::Label, .name = "Label1", .index = 14, .container = "SSFrame1(11)", .rect = {120, 585, 1650, 255}, .caption = "Κατηγορία"},
    {.kind = Kind::Label, .name = "Label1", .index = 21, .container = "SSFrame1(11)", .rect = {1800, 585, 3600, 255}, .caption = " . . . "},
    {.kind = Kind::Label, .name = "Label1", .index = 16, .container = "SSFrame1(11)", .rect = {120, 840, 1650, 255}, .caption = "Αριθμός"},
    {.kind = Kind::Label, .name = "Label1", .index = 22, .container = "SSFrame1(11)", .rect = {1800, 840, 3600, 255}, .caption = " . . . "},
    {.kind = Kind::Label, .name = "Label1", .index = 17, .container = "SSFrame1(11)", .rect = {120, 1095, 1650, 255}, .caption = "Χρ. έκδοσης"},
    {.kind = Kind::Label, .name = "Label1", .index = 23, .container = "SSFrame1(11)", .rect = {1800, 1095, 3600, 255}, .caption = " . . . "},
    {.kind = Kind::Label, .name = "Label1", .index = 18, .container = "SSFrame1(11)", .rect = {120, 1350, 1650, 255}, .caption = "Χρ. λήξης"},
    {.kind = Kind::Label, .name = "Label1", .index = 24, .container = "SSFrame1(11)", .rect = {1800, 1350, 3600, 255}, .caption = " . . . "},
    {.kind = Kind::Label, .name = "Label1", .index = 19, .container = "SSFrame1(11)", .rect = {120, 1605, 1650, 255}, .caption = "Δυναμικότητα"},
    {.kind = Kind::Label, .name = "Label1", .index = 25, .container = "SSFrame1(11)", .rect = {1800, 1605, 3600, 255}, .caption = " . . . "},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 12, .container = "SSFrame1(11)", .rect = {5500, 300, 3300, 1500}, .caption = "Χρήση στοιχείων από:"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "SSFrame1(12)", .rect = {120, 360, 1450, 450}, .caption = "Α άδεια "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "SSFrame1(12)", .rect = {1700, 360, 1450, 450}, .caption = "Β άδεια "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 8, .container = "SSFrame1(12)", .rect = {120, 900, 1450, 450}, .caption = "Γ άδεια "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 9, .container = "SSFrame1(12)", .rect = {1700, 900, 1450, 450}, .caption = "Α + Β ", .toolTip = "Γράφει στη αίτηση και τις δύο άδειες Α, Β"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 2, .container = "SSTab1", .rect = {90, 8130, 2100, 480}, .caption = "&Εκτύπωση  ", .font = {.name = "Arial", .size = 11.25}, .toolTip = "Εκτύπωση ", .tab = 0},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 6, .container = "SSTab1", .rect = {3450, 8130, 2400, 480}, .caption = "Φύλαξη στοιχείων", .font = {.name = "Arial", .size = 11.25}, .tab = 0},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .container = "SSTab1", .rect = {7140, 8130, 2100, 480}, .caption = "Επιστροφή  ", .font = {.name = "Arial", .size = 11.25}, .tab = 0},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 10, .container = "SSTab1", .rect = {90, 60, 9150, 1200}, .caption = "Ημερομηνίες Δήλωση - Αίτηση υλικών", .font = {.name = "Arial", .size = 11.25}, .tab = 1},
    {.kind = Kind::Label, .name = "Label2", .index = 0, .container = "SSFrame1(10)", .rect = {120, 380, 2800, 300}, .caption = "Εξουσιοδότησης "},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 1, .container = "SSFrame1(10)", .rect = {120, 720, 1635, 375}},
    {.kind = Kind::Label, .name = "Label2", .index = 1, .container = "SSFrame1(10)", .rect = {3120, 380, 2800, 300}, .caption = "Δήλωση εγκ/τη"},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 2, .container = "SSFrame1(10)", .rect = {3120, 720, 1635, 375}},
    {.kind = Kind::Label, .name = "Label2", .index = 2, .container = "SSFrame1(10)", .rect = {6120, 380, 2800, 300}, .caption = "Αίτηση υλικών"},
    {.kind = Kind::DateEdit, .name = "DEdit1", .index = 3, .container = "SSFrame1(10)", .rect = {6120, 720, 1635, 375}},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 4, .container = "SSTab1", .rect = {90, 1320, 9150, 840}, .caption = "Α' Εργασία που εκτελέστηκε", .font = {.name = "Arial", .size = 11.25}, .tab = 1},
    {.kind = Kind::CheckBox, .name = "SSCheck2", .index = 0, .container = "SSFrame1(4)", .rect = {120, 360, 2800, 375}, .caption = "Νέα εγκατάσταση"},
    {.kind = Kind::CheckBox, .name = "SSCheck2", .index = 1, .container = "SSFrame1(4)", .rect = {3120, 360, 2800, 375}, .caption = "Προσθήκη"},
    {.kind = Kind::CheckBox, .name = "SSCheck2", .index = 2, .container = "SSFrame1(4)", .rect = {6120, 360, 2800, 375}, .caption = "Μεταρρύθμιση"},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 5, .container = "SSTab1", .rect = {90, 2220, 9150, 3600}, .caption = "Β' Ανάλυση φωτισμού και ρευματοδοτών", .font = {.name = "Arial", .size = 11.25}, .tab = 1},
    {.kind = Kind::Label, .name = "Label4", .index = 0, .container = "SSFrame1(5)", .rect = {120, 400, 5000, 300}, .caption = "Φωτιστικά σημεία απλά"},
    {.kind = Kind::TextBox, .name = "Text2", .index = 0, .container = "SSFrame1(5)", .rect = {5150, 360, 650, 375}, .maxLength = 4, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 10, .container = "SSFrame1(5)", .rect = {5850, 400, 1450, 300}, .caption = "Χ 100W     = "},
    {.kind = Kind::Label, .name = "Label3", .index = 0, .container = "SSFrame1(5)", .rect = {7350, 400, 1600, 300}, .caption = "0", .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 1, .container = "SSFrame1(5)", .rect = {120, 800, 5000, 300}, .caption = "Φωτιστικά σημεία πολλαπλά "},
    {.kind = Kind::TextBox, .name = "Text2", .index = 1, .container = "SSFrame1(5)", .rect = {5150, 760, 650, 375}, .maxLength = 4, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 11, .container = "SSFrame1(5)", .rect = {5850, 800, 1450, 300}, .caption = "Χ 200W     = "},
    {.kind = Kind::Label, .name = "Label3", .index = 1, .container = "SSFrame1(5)", .rect = {7350, 800, 1600, 300}, .caption = "0", .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 2, .container = "SSFrame1(5)", .rect = {120, 1200, 8900, 300}, .caption = "Φωτιστικά σημεία ισχύος μεγαλύτερης των 500W"},
    {.kind = Kind::TextBox, .name = "Text2", .index = 2, .container = "SSFrame1(5)", .rect = {3400, 1560, 650, 375}, .maxLength = 4, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 12, .container = "SSFrame1(5)", .rect = {4150, 1600, 300, 300}, .caption = "Χ "},
    {.kind = Kind::TextBox, .name = "Text2", .index = 3, .container = "SSFrame1(5)", .rect = {4500, 1560, 550, 375}, .maxLength = 3, .numericOnly = true, .selectOnFocus = 3, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 13, .container = "SSFrame1(5)", .rect = {5850, 1600, 300, 300}, .caption = "="},
    {.kind = Kind::Label, .name = "Label3", .index = 2, .container = "SSFrame1(5)", .rect = {7350, 1600, 1600, 300}, .caption = "0", .alignment = forms::Alignment::Right},
    {.kind = Kind::TextBox, .name = "Text2", .index = 4, .container = "SSFrame1(5)", .rect = {3400, 1960, 650, 375}, .maxLength = 4, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 14, .container = "SSFrame1(5)", .rect = {4150, 2000, 300, 300}, .caption = "Χ "},
    {.kind = Kind::TextBox, .name = "Text2", .index = 5, .container = "SSFrame1(5)", .rect = {4500, 1960, 550, 375}, .maxLength = 3, .numericOnly = true, .selectOnFocus = 3, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 15, .container = "SSFrame1(5)", .rect = {5850, 2000, 300, 300}, .caption = "="},
    {.kind = Kind::Label, .name = "Label3", .index = 3, .container = "SSFrame1(5)", .rect = {7350, 2000, 1600, 300}, .caption = "0", .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 3, .container = "SSFrame1(5)", .rect = {120, 2400, 5000, 300}, .caption = "Ρευματοδότες (μέχρι 3 σε κύκλωμα 10Α)"},
    {.kind = Kind::TextBox, .name = "Text2", .index = 6, .container = "SSFrame1(5)", .rect = {5150, 2360, 650, 375}, .maxLength = 4, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 16, .container = "SSFrame1(5)", .rect = {5850, 2400, 1450, 300}, .caption = "Χ 200W     = "},
    {.kind = Kind::Label, .name = "Label3", .index = 4, .container = "SSFrame1(5)", .rect = {7350, 2400, 1600, 300}, .caption = "0", .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 4, .container = "SSFrame1(5)", .rect = {120, 2800, 5000, 300}, .caption = "      >>     (περισσότεροι από 3 σε κύκλωμα 10Α)"},
    {.kind = Kind::TextBox, .name = "Text2", .index = 7, .container = "SSFrame1(5)", .rect = {5150, 2760, 650, 375}, .maxLength = 4, .numericOnly = true, .selectOnFocus = 4, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 17, .container = "SSFrame1(5)", .rect = {5850, 2800, 1450, 300}, .caption = "Χ 100W     = "},
    {.kind = Kind::Label, .name = "Label3", .index = 5, .container = "SSFrame1(5)", .rect = {7350, 2800, 1600, 300}, .caption = "0", .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label4", .index = 5, .container = "SSFrame1(5)", .rect = {5850, 3200, 1100, 300}, .caption = "Σύνολο "},
    {.kind = Kind::Label, .name = "Label3", .index = 6, .container = "SSFrame1(5)", .rect = {7000, 3200, 1450, 300}, .caption = "0", .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label3", .index = 7, .container = "SSFrame1(5)", .rect = {8500, 3200, 500, 300}, .caption = "ΚW"},
    {.kind = Kind::Label, .name = "Label5", .index = 0, .container = "SSTab1", .rect = {90, 90, 9150, 300}, .caption = "Σ υ σ κ ε υ έ ς", .font = {.name = "Arial", .size = 11.25}, .alignment = forms::Alignment::Center, .tab = 2},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "SSTab1", .rect = {90, 420, 9150, 3400}, .font = {.name = "Arial", .size = 11.25}, .tab = 2},
    {.kind = Kind::Label, .name = "Label5", .index = 1, .container = "SSTab1", .rect = {5700, 3900, 1200, 300}, .caption = "Σύνολο", .font = {.name = "Arial", .size = 11.25}, .tab = 2},
    {.kind = Kind::Label, .name = "Label8", .index = 0, .container = "SSTab1", .rect = {7000, 3900, 2200, 300}, .caption = "0", .font = {.name = "Arial", .size = 11.25}, .alignment = forms::Alignment::Right, .tab = 2},
    {.kind = Kind::Label, .name = "Label5", .index = 2, .container = "SSTab1", .rect = {90, 4350, 9150, 300}, .caption = "Κ ι ν η τ ή ρ ε ς", .font = {.name = "Arial", .size = 11.25}, .alignment = forms::Alignment::Center, .tab = 2},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 1, .container = "SSTab1", .rect = {90, 4680, 9150, 3400}, .font = {.name = "Arial", .size = 11.25}, .tab = 2},
    {.kind = Kind::Label, .name = "Label5", .index = 3, .container = "SSTab1", .rect = {5700, 8160, 1200, 300}, .caption = "Σύνολο", .font = {.name = "Arial", .size = 11.25}, .tab = 2},
    {.kind = Kind::Label, .name = "Label8", .index = 1, .container = "SSTab1", .rect = {7000, 8160, 2200, 300}, .caption = "0", .font = {.name = "Arial", .size = 11.25}, .alignment = forms::Alignment::Right, .tab = 2},
    {.kind = Kind::Label, .name = "Label6", .index = 0, .container = "SSTab1", .rect = {90, 150, 5800, 300}, .caption = "Δ' ΣΥΝΟΛΙΚΗ ΕΓΚΑΤΕΣΤΗΜΕΝΗ ΙΣΧΥΣ (Β+Γ)", .font = {.name = "Arial", .size = 11.25}, .tab = 3},
    {.kind = Kind::TextBox, .name = "Text3", .index = 0, .container = "SSTab1", .rect = {6000, 110, 1900, 375}, .font = {.name = "Arial", .size = 11.25}, .maxLength = 11, .enabled = false, .alignment = forms::Alignment::Right, .tab = 3},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 6, .container = "SSTab1", .rect = {90, 600, 9150, 1770}, .caption = "Ε' ΗΛΕΚΤΡΟΠΑΡΑΓΩΓΑ ΖΕΥΓΗ", .font = {.name = "Arial", .size = 11.25}, .tab = 3},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 2, .container = "SSFrame1(6)", .rect = {120, 330, 8900, 1400}},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 7, .container = "SSTab1", .rect = {90, 2380, 9150, 5900}, .caption = "Ζ' ΥΠΟΛΟΙΠΑ ΣΤΟΙΧΕΙΑ ΕΓΚΑΤΑΣΤΑΣΗΣ", .font = {.name = "Arial", .size = 11.25}, .tab = 3},
    {.kind = Kind::Label, .name = "Label6", .index = 1, .container = "SSFrame1(7)", .rect = {120, 400, 6900, 300}, .caption = "Γραμμή Γενικού πίνακα  - Μετρητή (πλήθος - διατομή αγωγών)   "},
    {.kind = Kind::TextBox, .name = "Text4", .index = 0, .container = "SSFrame1(7)", .rect = {7100, 360, 1900, 375}, .maxLength = 15, .selectOnFocus = 15, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label6", .index = 2, .container = "SSFrame1(7)", .rect = {120, 820, 3000, 300}, .caption = "Γενικός Πίνακα, Τύπος "},
    {.kind = Kind::TextBox, .name = "Text4", .index = 1, .container = "SSFrame1(7)", .rect = {3200, 780, 5800, 375}, .maxLength = 25, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label6", .index = 3, .container = "SSFrame1(7)", .rect = {120, 1240, 3000, 300}, .caption = "Πίνακας Αρ. 1, Τύπος"},
    {.kind = Kind::TextBox, .name = "Text4", .index = 2, .container = "SSFrame1(7)", .rect = {3200, 1200, 5800, 375}, .maxLength = 25, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label6", .index = 4, .container = "SSFrame1(7)", .rect = {120, 1660, 3000, 300}, .caption = "Πίνακας Αρ. 2, Τύπος"},
    {.kind = Kind::TextBox, .name = "Text4", .index = 3, .container = "SSFrame1(7)", .rect = {3200, 1620, 5800, 375}, .maxLength = 25, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label6", .index = 5, .container = "SSFrame1(7)", .rect = {120, 2080, 3000, 300}, .caption = "Πίνακας Αρ. 3, Τύπος"},
    {.kind = Kind::TextBox, .name = "Text4", .index = 4, .container = "SSFrame1(7)", .rect = {3200, 2040, 5800, 375}, .maxLength = 25, .selectOnFocus = 25},
    {.kind = Kind::Label, .name = "Label6", .index = 6, .container = "SSFrame1(7)", .rect = {120, 2520, 6300, 300}, .caption = "Τοποθετήθηκε τηκτό Γενικής ασφάλειας Γενικού Πίνκακα"},
    {.kind = Kind::TextBox, .name = "Text4", .index = 5, .container = "SSFrame1(7)", .rect = {6500, 2480, 1100, 375}, .maxLength = 10, .selectOnFocus = 10, .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label6", .index = 7, .container = "SSFrame1(7)", .rect = {7700, 2520, 1200, 300}, .caption = "Α   Τ.Τ"},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 8, .container = "SSFrame1(7)", .rect = {120, 3000, 8900, 840}, .caption = "Μέθοδος προστασίας "},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 0, .container = "SSFrame1(8)", .rect = {120, 360, 2800, 375}, .caption = "Ουδετέρωση"},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 1, .container = "SSFrame1(8)", .rect = {3100, 360, 2800, 375}, .caption = "Αμεση γείωση"},
    {.kind = Kind::Frame, .name = "SSFrame1", .index = 9, .container = "SSFrame1(7)", .rect = {120, 3900, 8900, 840}, .caption = "Η γείωση έγινε "},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 2, .container = "SSFrame1(9)", .rect = {120, 360, 2800, 375}, .caption = "Θεμελίωση"},
    {.kind = Kind::CheckBox, .name = "SSCheck1", .index = 3, .container = "SSFrame1(9)", .rect = {3100, 360, 3800, 375}, .caption = "Με ηλεκτρόδιο γειώσεως"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .container = "SSFrame1(7)", .rect = {120, 5000, 2100, 480}, .caption = "&Εκτύπωση  ", .toolTip = "Εκτύπωση "},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 7, .container = "SSFrame1(7)", .rect = {3380, 5000, 2400, 480}, .caption = "Φύλαξη στοιχείων"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 0, .container = "SSFrame1(7)", .rect = {6900, 5000, 2100, 480}, .caption = "Επιστροφή  "},
    {.kind = Kind::Balloon, .name = "bal1", .index = 0},
};

const QString DeclarationSaved = QStringLiteral("H φύλαξη των στοιχείων έγινε");   // a Latin H, as it always was
// Asked by the return buttons while DataChanged is set; answering no keeps the window open.
const QString ChangesLost = QStringLiteral("Οι αλλαγές που έχουν γίνει θα χαθούν.\r\nΝα συνεχίσω;");
// Shown when decl::LicenceTexts gives nothing for kind 4, the two licences together.
const QString LicencesTooLong =
    QStringLiteral("Τα στοιχεία των αδειών Α και Β δεν χωρούν μαζί. Χρησιμοποιήστε την Α ή τη Β άδεια");

// Reads from the row the set stands on, so the caller must have ruled out an empty set first.
QString Field(dao::Recordset& r, const char* column) { return r[QString::fromLatin1(column)].toText(); }

} // namespace

// The sheet may be null: it only supplies the employer's name that Form_Load proposes. The
// constructor builds and wires the window; no job data is read before Form_Load.
PR_Dhlvsh::PR_Dhlvsh(NeoErgo* sheet, QWidget* parent) : forms::Form(parent), sheet_(sheet)
{
    // The controls must exist before the Bind calls, which tie the members to them by the names
    // used in the table.
    Build(PR_DhlvshWindow, PR_DhlvshControls);
    Bind(SSTab1, "SSTab1");
    Bind(SSFrame1, "SSFrame1");
    Bind(Text1, "Text1");
    Bind(Text2, "Text2");
    Bind(Text3, "Text3");
    Bind(Text4, "Text4");
    Bind(Label1, "Label1");
    Bind(Label3, "Label3");
    Bind(Label8, "Label8");
    Bind(DEdit1, "DEdit1");
    Bind(SSCheck1, "SSCheck1");
    Bind(SSCheck2, "SSCheck2");
    Bind(G1, "G1");
    Bind(Command1, "Command1");
    Bind(bal1, "bal1");

    // The flag goes up when a box gets the focus, not when its text changes, so a mere visit is
    // enough to bring up the question on leaving.
    auto entered = [this](int) { DataChanged = true; };
    Text1.OnGotFocus(entered);
    Text2.OnGotFocus(entered);
    Text4.OnGotFocus(entered);
    for (auto& [i, date] : DEdit1)
        date->DateChanged = [this] {
            // A date the load sets is no change of the user's.
            if (loading_) return;
            // A date the user picks counts as a change and moves the focus on, since key 9 is Tab.
            // During a load the test above stops both; otherwise each stored date would send a Tab
            // to whatever control has the focus.
            DataChanged = true;
            SendKey::SendKeyInput(9, true);
        };
    // Leaving one count box recomputes the whole of section B, because its sum and the total
    // depend on the eight boxes together.
    Text2.OnLostFocus([this](int) { ComputeSectionB(); });
    Label3.OnChange([this](int Index) { Label3_Change(Index); });
    // Text3(0) is disabled, so its text changes from code alone. The copy carries the total to the
    // installed-power box on the first tab, over whatever was typed there.
    Text3[0]->Change = [this] { Text1[12]->SetText(Text3[0]->Text()); };
    Text1.OnKeyPress([this](int Index, int& KeyAscii) { Text1_KeyPress(Index, KeyAscii); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    G1.OnBeforeEdit([this](int Index, int Row, int Col, bool& Cancel) { G1_BeforeEdit(Index, Row, Col, Cancel); });
    G1.OnKeyPressEdit([this](int Index, int Row, int Col, int& KeyAscii) { G1_KeyPressEdit(Index, Row, Col, KeyAscii); });
    G1.OnAfterEdit([this](int Index, int Row, int Col) { G1_AfterEdit(Index, Row, Col); });
}

// Works in a fixed order: grids and sums are set up, boxes get their blank or default values, and
// then the stored row, if there is one, is loaded over them. The defaults must come first, or they
// would wipe out what was read.
void PR_Dhlvsh::Form_Load()
{
    {
        // The grid sums change nothing while the form is set up.
        forms::Hourglass busy;
        Label8[0]->SetCaption(QStringLiteral("0"));
        Label8[1]->SetCaption(QStringLiteral("0"));
        decl::SetUpGrid(*G1[0], decl::Devices);
        SumEquipmentPower(0);
        decl::SetUpGrid(*G1[1], decl::Motors);
        SumEquipmentPower(1);
        decl::SetUpGrid(*G1[2], decl::Generators);
        // When this changes the text, the Change handler copies the empty total into Text1(12);
        // the zero for that box is therefore set further down, after this line.
        Text3[0]->SetText(QString());
        SumEquipmentPower(0);
        SumEquipmentPower(1);
    }
    for (auto& [i, box] : Text2) box->SetText(QString());
    for (auto& [i, box] : Text4) box->SetText(QString());
    for (int i = 0; i <= 6; ++i) Label3[i]->SetCaption(QStringLiteral("0"));
    for (auto& [i, box] : SSCheck2) box->SetValue(0);
    for (int i = 0; i <= 11; ++i) Text1[i]->SetText(QString());
    Text1[12]->SetText(QStringLiteral("0"));
    // These six labels show the licence. This text stands for a job without a stored declaration;
    // a stored row with a null column gets other texts in LoadInstallerDeclaration.
    for (int i = 20; i <= 25; ++i) Label1[i]->SetCaption(decl::NoLicence);
    // The employer of the sheet is proposed as both consumer and owner. Set before the row is
    // read, so that stored names replace the proposal.
    const QString employer = sheet_ ? sheet_->Text1[1]->Text() : QString();
    Text1[4]->SetText(employer);
    Text1[5]->SetText(employer);

    // Without a job database the load ends here with an error, before the set is opened.
    // DeclarationRow may then be null, which is why Form_Unload tests it.
    if (!JobDb) throw rt::Error(91);
    // The set stays open as long as the window is loaded, since WriteRow edits the row it stands
    // on. It is a dynaset because it must be written through as well as read. At EOF the table has
    // no declaration yet, and the defaults above remain.
    DeclarationRow = JobDb->OpenRecordset(QStringLiteral("select * from ypeyuhnh_dhlvsh"), dao::dbOpenDynaset);
    if (!DeclarationRow->IsEOF()) {
        // A failed load is reported here and goes no further, so the window still opens, with the
        // boxes filled up to the failure.
        try {
            LoadInstallerDeclaration();
        } catch (const rt::Error& e) {
            ErrorMessage::Show(e);
        }
    }
    // Comes last, so that the freshly loaded declaration counts as unchanged whatever the steps
    // above have set off.
    DataChanged = false;
}

// The return buttons only hide the window, so the set and the entered values last until this
// point. Closing comes before the reset because the set can no longer be reached afterwards.
void PR_Dhlvsh::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (DeclarationRow) DeclarationRow->Close();
    DeclarationRow.reset();
}

// Copies the current row into the controls, then loads the three grids. The set must stand on a
// row; Form_Load checks this before the call.
void PR_Dhlvsh::LoadInstallerDeclaration()
{
    // Raises loading_ for the length of the load and lowers it in the destructor, so also when a
    // read throws. Left raised, it would make the date handler ignore the user's own dates for as
    // long as the window lives.
    struct Loading {
        bool& flag;
        explicit Loading(bool& f) : flag(f) { flag = true; }
        ~Loading() { flag = false; }
    } loading(loading_);
    dao::Recordset& r = *DeclarationRow;
    // The tables in decl pair a control's index with its column, and WriteRow goes through the
    // same ones. A box added to a table is thus both loaded and saved, and its index must exist in
    // the control array.
    for (const auto& b : decl::Text1Columns) Text1[b.index]->SetText(Field(r, b.column));
    for (const auto& b : decl::Text2Columns) Text2[b.index]->SetText(Field(r, b.column));
    for (const auto& b : decl::Text4Columns) Text4[b.index]->SetText(Field(r, b.column));
    // A caption that changes here raises Label3_Change, which puts a numeric value of rows 0 to 5
    // into the shown format, unless an hourglass is on.
    for (const auto& b : decl::Label3Columns) Label3[b.index]->SetCaption(Field(r, b.column));
    // The stored sums are shown as they are: nothing in this method recomputes them from the
    // grids. They are next worked out when a grid cell is edited.
    for (const auto& b : decl::GridSumColumns) Label8[b.index]->SetCaption(Field(r, b.column));
    // After Text1(12), which it then sets to the same; also when the stored
    // total is the text the box already held, which raises no Change.
    Text3[0]->SetText(Field(r, "Synolikh_isxys"));
    Text1[12]->SetText(Text3[0]->Text());
    for (const auto& b : decl::DateColumns) {
        const QString text = Field(r, b.column);
        // Text that is no date clears the box instead of stopping the load with an error.
        DEdit1[b.index]->SetValue(rt::IsDate(text) ? rt::Variant(text) : rt::Variant());
    }
    // A code outside the boxes ticks none; so does one that is no number (a
    // row another program wrote), and the rest of the row still loads, or a
    // save would write the licence and the grids over with blanks.
    auto tick = [](forms::ControlArray<forms::CheckBox>& boxes, const rt::Variant& v) {
        if (v.isNull() || v.isEmpty()) return;
        // Starts outside the boxes. Exists below is the range check, so a code such as 7, which
        // has no box in either array, ticks nothing.
        int i = -1;
        try {
            i = v.toInt();
        } catch (const rt::Error&) {
            return;
        }
        if (boxes.Exists(i)) boxes[i]->SetValue(1);
    };
    // Two columns share the one array: the protection method uses the codes 0 and 1, the earthing
    // 2 and 3, as WriteRow stores them. A stored earthing of 3 therefore ticks SSCheck1(3)
    // directly, with no offset to add.
    tick(SSCheck1, r[QStringLiteral("EidosProstasias")]);
    tick(SSCheck1, r[QStringLiteral("Geivsh")]);
    tick(SSCheck2, r[QStringLiteral("Eidos_ergasias")]);
    for (const auto& b : decl::LicenceColumns) {
        const rt::Variant v = r[QString::fromLatin1(b.column)];
        // Index 20, the speciality, has its own text for a null column; the other licence lines
        // share one.
        const QString dots = b.index == 20 ? decl::NullSpeciality : decl::NullLicence;
        Label1[b.index]->SetCaption(v.isNull() ? dots : v.toText());
    }
    // The grids are read from the job database by their own definitions and not from the current
    // row. Standing last, they are skipped when a read above throws.
    decl::LoadGrid(*JobDb, *G1[0], decl::Devices);
    decl::LoadGrid(*JobDb, *G1[1], decl::Motors);
    decl::LoadGrid(*JobDb, *G1[2], decl::Generators);
}

// Puts the window's values into the one declaration row, adding it when the table is empty. It
// opens no transaction itself: SaveInstallerDeclaration calls it inside one, so that the row and
// the grids are kept or undone together.
void PR_Dhlvsh::WriteRow()
{
    dao::Recordset& r = *DeclarationRow;
    // Remembered because the answer is needed again after Update. In DAO a set does not move to a
    // row it has added; without the bookmark at the end it would still be at EOF, and the next
    // save would add a second declaration.
    const bool added = r.IsEOF();
    if (added) r.AddNew();
    else r.Edit();
    auto set = [&](const char* column, const rt::Variant& v) { r.Fields(QString::fromLatin1(column)).SetValue(v); };
    for (const auto& b : decl::Text1Columns) set(b.column, Text1[b.index]->Text());
    set("Hmeromhnia_ypobolhs", rt::Format(DEdit1[0]->Value(), QStringLiteral("DD/MM/YYYY")));
    // Index 0, the submission date, is left out since it has just been written in a fixed day,
    // month and year format. The other dates are stored as their plain text.
    for (const auto& b : decl::DateColumns)
        if (b.index > 0) set(b.column, DEdit1[b.index]->Value().toText());
    for (const auto& b : decl::Text2Columns) set(b.column, rt::Trim(Text2[b.index]->Text()));
    // Captions are stored as shown, formatting included, which is why Label3_Change runs over them
    // again after a load.
    for (const auto& b : decl::Label3Columns) set(b.column, Label3[b.index]->Caption());
    for (const auto& b : decl::GridSumColumns) set(b.column, Label8[b.index]->Caption());
    set("Synolikh_isxys", rt::Trim(Text3[0]->Text()));
    for (const auto& b : decl::Text4Columns) {
        // A box holding nothing but blanks is emptied on screen too, so that it shows what is
        // stored.
        if (rt::Trim(Text4[b.index]->Text()).isEmpty()) Text4[b.index]->SetText(QString());
        set(b.column, rt::Trim(Text4[b.index]->Text()));
    }
    for (const auto& b : decl::LicenceColumns) set(b.column, Label1[b.index]->Caption());
    // The column holds one code although the boxes can be ticked together, so the lowest ticked
    // index wins: with 1 and 2 both ticked, 1 is stored and the loop ends.
    for (int i = 0; i <= 2; ++i)
        if (SSCheck2[i]->Value()) {
            set("Eidos_ergasias", i);
            break;
        }
    set("EidosProstasias", SSCheck1[0]->Value() ? 0 : 1);
    set("Geivsh", SSCheck1[2]->Value() ? 2 : 3);
    // The two picture names are made anew from CurrentFile at each save, so they follow the job
    // file when its name changes. They differ only in the endings _1.wmf and _2.wmf.
    const QString stem = decl::JobStem(CurrentFile);
    set("OnomaEgkatastashs", stem + QStringLiteral("_1.wmf"));
    set("Onoma_Katochs", stem + QStringLiteral("_2.wmf"));
    // Ends the AddNew or Edit begun above; until then the values are pending and not in the table.
    r.Update();
    // The set stays on the row it added, so that the next save edits it.
    if (added) r.SetBookmark(r.LastModified());
}

// Works in three stages: the length check, the writing inside a transaction, and the clean-up
// after an error. It returns true only once the transaction is committed, and reports its failures
// itself, so callers just test the result before they print or announce the save.
bool PR_Dhlvsh::SaveInstallerDeclaration()
{
    // Refused before anything is written: the stored row stays as it was.
    // The licence values come from the installer's data, whose capacity is
    // wider than the declaration's.
    std::vector<decl::PowerValue> powers = {
        {Text1[12]->Text(), "Egkatesthmenh_isxys", Label1[15]->Caption().simplified()},
        {rt::Trim(Text3[0]->Text()), "Synolikh_isxys", QStringLiteral("Δ' ΣΥΝΟΛΙΚΗ ΕΓΚΑΤΕΣΤΗΜΕΝΗ ΙΣΧΥΣ (Β+Γ)")},
        {Label8[0]->Caption(), "Synolo_Syskeyvn", QStringLiteral("Σύνολο συσκευών")},
        {Label8[1]->Caption(), "Synolo_Kinhthrvn", QStringLiteral("Σύνολο κινητήρων")}};
    // The captions that name the licence values in the message, paired by position with
    // decl::LicenceColumns: value 20 goes with caption 13, 21 with 14, 22 with 16 and so on to 25
    // with 19. Number 15 is left out because it is the caption of the installed power. A change of
    // order or length in LicenceColumns must be made here too.
    static const int LicenceCaptions[6] = {13, 14, 16, 17, 18, 19};
    for (size_t i = 0; i < decl::LicenceColumns.size(); ++i) {
        const decl::BoxColumn& b = decl::LicenceColumns[i];
        powers.push_back({Label1[b.index]->Caption(), b.column, Label1[LicenceCaptions[i]]->Caption().simplified()});
    }
    QString tooLong;
    try {
        // The result is the finished message for the user; an empty one means that the values fit.
        // The set is passed along because the limits belong to its columns.
        tooLong = decl::TooLongPower(*DeclarationRow, powers);
    } catch (const rt::Error& e) {
        // A column the row lacks (a damaged job file): nothing is written.
        ErrorMessage::Show(e);
        return false;
    }
    if (!tooLong.isEmpty()) {
        forms::MsgBox(tooLong, forms::vbExclamation, Caption());
        return false;
    }
    try {
        // The transaction object lives inside the try block. When something below throws, it is
        // destroyed before the handler runs, so the Requery there reads the table as it was before
        // the save.
        dao::Transaction tx(*JobDb);
        WriteRow();
        decl::SaveGrid(*JobDb, *G1[0], decl::Devices);
        decl::SaveGrid(*JobDb, *G1[1], decl::Motors);
        decl::SaveGrid(*JobDb, *G1[2], decl::Generators);
        // Stands after the last write and before the commit: an error raised at this point has to
        // undo the row and the three grids together.
        decl::RunSaveFaultForTests();
        tx.Commit();
        return true;
    } catch (const rt::Error& e) {
        // Nothing was written; the set reads the table again, so that a
        // row added in vain is not edited later.
        DeclarationRow->DropPending();
        // The pending add or edit is dropped first, then the set is read again. If the table was
        // empty before the save, the set is again at EOF, and the next WriteRow adds the row
        // afresh.
        DeclarationRow->Requery();
        ErrorMessage::Show(e);
        return false;
    }
}

// Copies one of the installer's licences into the six labels. Kinds 1, 2 and 3 come from the
// buttons of licences Α, Β and Γ, and 4 from the button that joins Α and Β. The labels change only
// when the complete set of texts has been obtained, so a failure cannot leave a mixture of two
// licences.
void PR_Dhlvsh::ShowLicenceData(int16_t kind)
{
    std::optional<std::array<QString, 6>> texts;
    try {
        texts = decl::LicenceTexts(*JobDb, kind);
    } catch (const rt::Error& e) {
        // The installer's data cannot be read (a damaged job file): the
        // licence stays as it was.
        ErrorMessage::Show(e);
        return;
    }
    // No texts means that the labels keep what they show. Only the joined licences have a message
    // for it, as only there can the two be too long together.
    if (!texts) {
        if (kind == 4)
            kentriko::ShowBalloon(this, Command1[9], SSTab1, *bal1[0], 500, 600, LicencesTooLong);
        return;
    }
    // The order of the texts is the order of the labels: speciality, category, number, issue date,
    // expiry date and capacity.
    for (int i = 0; i < 6; ++i) Label1[20 + i]->SetCaption((*texts)[size_t(i)]);
}

// Takes the device and motor sums from the grids, then works out the total power from them and
// section B. The total is built from the captions, so the two sums must be set before it.
void PR_Dhlvsh::SumEquipmentPower(int16_t grid)
{
    (void)grid;                            // both grids are summed, whichever asked
    // Does nothing while an hourglass is on. This makes the calls in the first block of Form_Load
    // harmless while the grids are still being set up.
    if (forms::IsHourglass()) return;
    Label8[0]->SetCaption(decl::Kilowatts(decl::PowerSum(*G1[0])));
    Label8[1]->SetCaption(decl::Kilowatts(decl::PowerSum(*G1[1])));
    Text3[0]->SetText(decl::TotalPower(Label3[6]->Caption(), Label8[0]->Caption(), Label8[1]->Caption()));
    // Also when the total came out as it was, which raises no Change.
    Text1[12]->SetText(Text3[0]->Text());
}

// Turns the eight count boxes into six row results and their sum, then renews the total. By the
// captions of the rows, 10 simple lighting points at 100W make 1000 and 3 sockets at 200W make
// 600; boxes 2 with 3 and 4 with 5 are pairs, a count and the watts of one point. The equipment
// sums are taken from Label8 as they stand, without reading the grids.
void PR_Dhlvsh::ComputeSectionB()
{
    std::array<QString, 8> counts;
    for (int i = 0; i < 8; ++i) {
        // Empty or non-numeric boxes become zero on screen as well, so leaving the first box fills
        // the other empty ones with 0. The calculation therefore receives eight numeric texts.
        if (!rt::IsNumeric(Text2[i]->Text())) Text2[i]->SetText(QStringLiteral("0"));
        counts[size_t(i)] = Text2[i]->Text();
    }
    const std::array<QString, 7> results = decl::SectionB(counts);
    // Rows 0 to 5 may pass through Label3_Change on the way; the sum, index 6, is shown just as
    // decl::SectionB gives it. The total below reads that caption, so it has to come after this
    // loop.
    for (int i = 0; i < 7; ++i) Label3[i]->SetCaption(results[size_t(i)]);
    Text3[0]->SetText(decl::TotalPower(Label3[6]->Caption(), Label8[0]->Caption(), Label8[1]->Caption()));
    // Also when the total came out as it was, which raises no Change.
    Text1[12]->SetText(Text3[0]->Text());
}

// Puts the power of a lighting or socket row into the shown format, whether it comes from the
// calculation or from the stored row.
void PR_Dhlvsh::Label3_Change(int Index)
{
    // Index 6 is the sum and 7 its unit, neither of which is in watts. The hourglass test also
    // ends the recursion: setting the caption below raises Change again, and that inner call finds
    // the hourglass on and returns.
    if (Index >= 6 || forms::IsHourglass()) return;
    forms::Hourglass busy;
    // Stored values come back in the shown format.
    const QString caption = Label3[Index]->Caption();
    // Text that is no number stays as it is, since CDbl would throw on it.
    if (rt::IsNumeric(caption)) Label3[Index]->SetCaption(decl::Watts(rt::CDbl(caption)));
}

// Filters the keys of the installed-power box alone; the other boxes take what is typed.
void PR_Dhlvsh::Text1_KeyPress(int Index, int& KeyAscii)
{
    if (Index != 12) return;
    // Digits, backspace (8) and code 128 pass; another key becomes a comma, the Greek decimal
    // sign. Typing 12.5 thus gives 12,5, and a letter gives a comma as well.
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 8 && KeyAscii != 128) KeyAscii = ',';
}

// Formats the installed power with grouped thousands and two decimals, then turns to the second
// tab, since the tabs count from 0. The box is the last one to fill in on the first tab, so the
// entry goes on from there. An empty or non-numeric text is left alone, but the tab changes all
// the same.
void PR_Dhlvsh::Text1_LostFocus(int Index)
{
    if (Index != 12) return;
    const QString text = Text1[12]->Text();
    if (rt::IsNumeric(text)) Text1[12]->SetText(rt::Format(rt::CDbl(text), QStringLiteral("###,###,##0.00")));
    SSTab1->SetTab(1);
}

namespace {

// Enter in a grid moves right, and from the last column down.
std::pair<int, int> DeclarationNextCell(const forms::FlexGrid& grid, int row, int col)
{
    // In a grid of 10 rows and 5 columns, counted from 0, (3,1) leads to (3,2) and (3,4) to (4,4):
    // the column stays the last one and does not return to the first. From (9,4) the cell stays
    // where it is.
    if (col < grid.Cols() - 1) return {row, col + 1};
    return {row < grid.Rows() - 1 ? row + 1 : row, col};
}

} // namespace

// Gives Enter its meaning for the whole window. For a cell being edited the work is split: this
// method notes the grid in enterInGrid_, and G1_AfterEdit, which runs while the edit is being
// closed, makes the move.
void PR_Dhlvsh::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13) return;
    // Enter ends a grid cell's edit and moves on in the grid (G1_AfterEdit),
    // on a grid it moves on at once; anywhere else it moves to the next
    // control.
    int index = 0;
    // Finds the grid that has the focus. With the focus elsewhere the index stays 0, and the first
    // grid merely serves as the argument for Handle, which finds the focus outside it.
    for (const auto& [i, grid] : G1)
        if (GridEnter::Of(*grid) != GridEnter::Focus::Outside) index = i;
    const forms::FlexGrid& grid = *G1[index];
    const auto next = [&grid](int row, int col) { return DeclarationNextCell(grid, row, col); };
    // The edit ends inside Handle, whose after-edit then moves on.
    if (GridEnter::Of(grid) == GridEnter::Focus::Editing) enterInGrid_ = index;
    GridEnter::Handle(*G1[index], KeyAscii, next);
    // Cleared here too, for an Enter that brought no after-edit. A mark left behind would make a
    // later edit of that grid, ended in some other way, jump to the next cell.
    enterInGrid_ = -1;
}

// Decides whether a cell may be edited and how long its text may be. A move still noted from an
// earlier Enter is dropped, since it does not belong to the edit now starting.
void PR_Dhlvsh::G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel)
{
    (void)Row;
    enterInGrid_ = -1;
    // A length of 0 marks a column that cannot be edited; another value becomes the limit of the
    // editor, so that the text fits when it is saved.
    const int length = decl::EditLength(decl::Grid(Index), Col);
    if (length == 0) Cancel = true;
    else G1[Index]->SetEditMaxLength(length);
}

// Which keys pass depends on the column alone, the same for the three grids. Setting the code to 0
// swallows the key.
void PR_Dhlvsh::G1_KeyPressEdit(int Index, int Row, int Col, int& KeyAscii)
{
    (void)Index;
    (void)Row;
    if (!decl::KeyAllowed(Col, KeyAscii)) KeyAscii = 0;
}

// Brings everything that depends on a cell up to date after an edit: the sums and the total, the
// change flag, the matching motor row, the cell's own text and, after Enter, the current cell.
void PR_Dhlvsh::G1_AfterEdit(int Index, int Row, int Col)
{
    forms::FlexGrid& grid = *G1[Index];
    // One call already sums both grids, as the argument is not used, so the second gives the same
    // result.
    SumEquipmentPower(0);
    SumEquipmentPower(1);
    DataChanged = true;
    // The motors' kind follows the device's of the same row.
    if (Index == 0 && Col == 2) G1[1]->SetTextMatrix(Row, 2, grid.TextMatrix(Row, 2));
    // The sums above were taken from the cell as typed; only now is its text put into the form
    // that its column is shown and saved in.
    grid.SetTextMatrix(Row, Col, decl::AfterEditText(Col, grid.TextMatrix(Row, Col)));
    // True only when Enter ended the edit of this same grid. After Tab or a click the cell the
    // user chose is kept. The mark is cleared before the move, so that one Enter makes one step.
    if (enterInGrid_ == Index) {
        enterInGrid_ = -1;
        const auto [row, col] = DeclarationNextCell(grid, Row, Col);
        grid.SetRow(row);
        grid.SetCol(col);
    }
}

// Runs the commands of the window. The hourglass covers the command to its end, dialogs included,
// so SumEquipmentPower and Label3_Change do nothing in the meantime.
void PR_Dhlvsh::Command1_Click(int Index)
{
    forms::Hourglass busy;
    // A click goes no further unless its own hourglass took hold.
    if (!busy) return;
    // The main commands have a button on the first tab and one on the last: 4 and 0 return, 2 and
    // 1 print, 6 and 7 save. The buttons 3, 5, 8 and 9 stand in the licence frame.
    switch (Index) {
    case 0:
    case 4:
        // The question comes only when there is something to lose, and no is the one answer that
        // stays; the balloon is tied to the button that was pressed.
        if (DataChanged
            && kentriko::AskBalloon(this, Command1[Index], SSTab1, *bal1[0], 500, 600, ChangesLost) == forms::vbNo)
            return;
        // Hidden, not unloaded: the controls and the open set live on until the window's owner
        // unloads it.
        Hide();
        break;
    case 3: ShowLicenceData(1); break;
    case 5: ShowLicenceData(2); break;
    case 8: ShowLicenceData(3); break;
    case 9: ShowLicenceData(4); break;
    case 1:
    case 2:
        // The declaration is saved before the print window opens, and a refused or failed save
        // prints nothing. The print window is given this form and is modal, so the form outlives
        // it; it is unloaded explicitly before it goes out of scope.
        if (SaveInstallerDeclaration()) {
            Ektypvsh_dhlvshs print(this);
            forms::ShowModal(&print);
            print.Unload();
        }
        break;
    case 6:
    case 7:
        if (SaveInstallerDeclaration()) {
            // Lowered only after a committed save, so after a failed one the return buttons still
            // ask before leaving.
            DataChanged = false;
            kentriko::ShowBalloon(this, Command1[Index], SSTab1, *bal1[0], 500, Index == 6 ? 600 : 5200, DeclarationSaved);
        }
        break;
    default: break;
    }
}
