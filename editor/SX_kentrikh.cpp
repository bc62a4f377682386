/*
 * Builds the drawing window from one table of control rows and holds its set-up and tear-down. The
 * table joins the menu rows, a fixed list and rows generated on grids; the constructor hands it to
 * Build, fetches the controls by name, gives them starting values, then creates the drawing
 * control with its two rulers and connects the handlers. The flag built_ holds resizing back until
 * that is done. The destructor hides the window, removes the event sink and then terminates the
 * control. Small helpers turn pixel sizes into twips and take the menu bar off the vertical ones.
 */
#include "editor/SX_kentrikh.h"
#include "editor/KeloRuler.h"
#include "editor/SX_AntigrafhEikonvn.h"
#include "control/libkelo/KeloLibrary.h"
#include "control/shell/cKelo.h"
#include "control/shell/cKelo_events.h"
#include "platform/forms/CheckEdit.h"
#include "platform/forms/ColourBox.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MenuItem.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Slider.h"
#include "platform/forms/SpinEdit.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TabControl.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QLocale>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QTabBar>

namespace ruzadu {

namespace {

using forms::Kind;

// Sizes are in twips: at 15 twips a pixel, 15360 by 11520 is 1024 by 768 pixels.
const forms::FormDef SxKentrikhWindow = {.caption = "Δημιουργία διαγράμματος", .width = 15360, .height = 11520,
    .controlBox = false, .minButton = false, .maxButton = false, .keyPreview = true,
    .font = {.name = "Arial", .size = 11.25}};

// The side panel's font: the panels are narrow.
constexpr forms::FontDef SidePanelFont = {.name = "Arial", .size = 8.25};

// Each row is found again by its name and index, so both must agree with the Bind calls and the
// indexes used in the constructor. A place is measured from the row's container. A row that sits
// directly on a tab control names its page with .tab; one inside a frame goes with the frame. Some
// index gaps are filled by the generated rows, others stay open: Spin1 has no element 1.
const forms::ControlDef SxKentrikhFixed[] = {
    // The side panel: settings above, drawing tools below.
    {.kind = Kind::TabControl, .name = "Tab1", .index = 0, .rect = {11280, 0, 3900, 4350},
     .caption = "Πλέγμα|Στοίχιση|Pref|Γραμμές|Ρύθμιση", .font = SidePanelFont},
    {.kind = Kind::TabControl, .name = "Tab1", .index = 1, .rect = {11280, 4400, 3900, 6300},
     .caption = "Σχέδιο|Σύμβολα|Σύμβολα|Χρήστη|Ανοιγμα", .font = SidePanelFont},

    // "Πλέγμα"
    {.kind = Kind::Frame, .name = "Frame1", .index = 0, .container = "Tab1(0)", .rect = {60, 60, 3600, 2400}, .tab = 0},
    {.kind = Kind::Label, .name = "Label2", .index = 0, .container = "Frame1(0)", .rect = {120, 240, 2600, 300},
     .caption = "Διαστάσεις πλέγματος"},
    {.kind = Kind::Slider, .name = "slider1", .index = 0, .container = "Frame1(0)", .rect = {120, 600, 2600, 360}},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "Frame1(0)", .rect = {2800, 630, 700, 300}},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 0, .container = "Frame1(0)", .rect = {120, 1080, 1600, 300},
     .caption = "Ορατό"},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 1, .container = "Frame1(0)", .rect = {120, 1440, 1600, 300},
     .caption = "Στο πλέγμα"},
    {.kind = Kind::Label, .name = "Label2", .index = 1, .container = "Frame1(0)", .rect = {1780, 1440, 500, 300},
     .caption = "X Y "},
    {.kind = Kind::SpinEdit, .name = "Spin1", .index = 6, .container = "Frame1(0)", .rect = {2350, 1410, 1000, 330}},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 14, .container = "Frame1(0)", .rect = {120, 1860, 3400, 300},
     .caption = "Κάθετες και οριζόντιες"},
    {.kind = Kind::CheckEdit, .name = "Option5", .index = 0, .container = "Tab1(0)", .rect = {180, 2550, 3400, 300},
     .caption = "Να επιλέγονται  οι εικόνες", .tab = 0},

    // "Στοίχιση"
    {.kind = Kind::Frame, .name = "Frame1", .index = 11, .container = "Tab1(0)", .rect = {60, 60, 3600, 2900},
     .caption = "Τρόπος στοίχησης", .tab = 1},
    {.kind = Kind::OptionButton, .name = "option2", .index = 0, .container = "Frame1(11)", .rect = {120, 300, 1600, 300},
     .caption = "Πάνω"},
    {.kind = Kind::OptionButton, .name = "option2", .index = 1, .container = "Frame1(11)", .rect = {120, 660, 1600, 300},
     .caption = "Κάτω"},
    {.kind = Kind::OptionButton, .name = "option2", .index = 2, .container = "Frame1(11)", .rect = {120, 1020, 1600, 300},
     .caption = "Αριστερά"},
    {.kind = Kind::OptionButton, .name = "option2", .index = 3, .container = "Frame1(11)", .rect = {1800, 300, 1600, 300},
     .caption = "Δεξιά"},
    {.kind = Kind::OptionButton, .name = "option2", .index = 4, .container = "Frame1(11)", .rect = {1800, 660, 1600, 300},
     .caption = "Σε στήλη"},
    {.kind = Kind::OptionButton, .name = "option2", .index = 5, .container = "Frame1(11)", .rect = {1800, 1020, 1600, 300},
     .caption = "Σε ευθεία"},
    {.kind = Kind::CommandButton, .name = "Command2", .index = 0, .container = "Frame1(11)",
     .rect = {120, 1500, 1800, 420}, .caption = "Στοίχισε "},

    // "Pref"
    {.kind = Kind::Frame, .name = "Frame1", .index = 1, .container = "Tab1(0)", .rect = {60, 60, 3600, 1300},
     .caption = "Σημείο αγκίστρωσης", .tab = 2},
    {.kind = Kind::Label, .name = "Label2", .index = 2, .container = "Frame1(1)", .rect = {120, 390, 900, 300},
     .caption = "X ,Y= "},
    {.kind = Kind::SpinEdit, .name = "Spin1", .index = 3, .container = "Frame1(1)", .rect = {1100, 360, 1000, 330},
     .toolTip = "Βήμα στο πλέγμα"},
    {.kind = Kind::Label, .name = "Label2", .index = 3, .container = "Frame1(1)", .rect = {2200, 390, 900, 300},
     .caption = "/ 25"},
    {.kind = Kind::Label, .name = "Label2", .index = 4, .container = "Frame1(1)", .rect = {120, 810, 900, 300},
     .caption = "Βήμα Χ,Υ"},
    {.kind = Kind::SpinEdit, .name = "Spin1", .index = 4, .container = "Frame1(1)", .rect = {1100, 780, 1000, 330},
     .toolTip = "Βήμα μετακίνησης αντικειμένων"},
    {.kind = Kind::Label, .name = "Label2", .index = 5, .container = "Frame1(1)", .rect = {2200, 810, 900, 300},
     .caption = "/ 100"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 2, .container = "Tab1(0)", .rect = {60, 1450, 3600, 1250},
     .caption = "Zoom ", .tab = 2},
    {.kind = Kind::SpinEdit, .name = "Spin1", .index = 0, .container = "Frame1(2)", .rect = {120, 390, 1200, 330}},
    {.kind = Kind::Slider, .name = "Slider2", .container = "Frame1(2)", .rect = {1400, 375, 2100, 360},
     .toolTip = "Αλλαγή της μεγένθησης"},
    {.kind = Kind::CheckEdit, .name = "Option3", .index = 1, .container = "Frame1(2)", .rect = {120, 780, 3400, 300},
     .caption = "Να φαίνεται το πάχος", .toolTip = "Οι γραμμές να εμφανίζονται με το πάχος τους"},

    // "Γραμμές"
    {.kind = Kind::Frame, .name = "Frame1", .index = 3, .container = "Tab1(0)", .rect = {60, 60, 3600, 800}, .tab = 3},
    {.kind = Kind::SpinEdit, .name = "Spin1", .index = 2, .container = "Frame1(3)", .rect = {120, 300, 1000, 330}},
    {.kind = Kind::Label, .name = "Label2", .index = 6, .container = "Frame1(3)", .rect = {1250, 330, 2200, 300},
     .caption = "Πάχος γραμμής"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 4, .container = "Tab1(0)", .rect = {60, 950, 3600, 1500},
     .caption = "Χρώμα γραμμής - σύμβολο", .tab = 3},

    // "Ρύθμιση"
    {.kind = Kind::Label, .name = "Label2", .index = 7, .container = "Tab1(0)", .rect = {120, 150, 2300, 300},
     .caption = "Πάχος Pixel οθόνης", .tab = 4},
    {.kind = Kind::TextBox, .name = "Text2", .index = 0, .container = "Tab1(0)", .rect = {2500, 120, 900, 330},
     .maxLength = 4, .toolTip = "Ορίζετε το πάχος της κουκίδας της οθόνης", .alignment = forms::Alignment::Right,
     .tab = 4},
    {.kind = Kind::Label, .name = "Label2", .index = 8, .container = "Tab1(0)", .rect = {120, 570, 2300, 300},
     .caption = "Πάχος Pixel εκτυπωτή", .tab = 4},
    {.kind = Kind::TextBox, .name = "Text2", .index = 1, .container = "Tab1(0)", .rect = {2500, 540, 900, 330},
     .maxLength = 4, .toolTip = "Ορίζετε το πάχος της κουκίδας του εκτυπωτή", .alignment = forms::Alignment::Right,
     .tab = 4},
    {.kind = Kind::Frame, .name = "Frame1", .index = 5, .container = "Tab1(0)", .rect = {60, 1000, 3600, 1150},
     .caption = "Οι άκρες των γραμμών ", .tab = 4},
    {.kind = Kind::CheckEdit, .name = "option4", .index = 1, .container = "Frame1(5)", .rect = {120, 360, 2400, 300},
     .caption = "Στρογγυλές"},
    {.kind = Kind::CheckEdit, .name = "option4", .index = 0, .container = "Frame1(5)", .rect = {120, 720, 2400, 300},
     .caption = "Ευθείες"},

    // "Σχέδιο"
    {.kind = Kind::Frame, .name = "Frame1", .index = 6, .container = "Tab1(1)", .rect = {60, 60, 3600, 3300}, .tab = 0},
    // Drawn in the button face's colour: only its access key Alt+1 counts.
    {.kind = Kind::Label, .name = "Label3", .container = "Frame1(6)", .rect = {120, 15, 300, 220}, .caption = "&1"},
    {.kind = Kind::Frame, .name = "Frame1", .index = 7, .container = "Tab1(1)", .rect = {60, 3450, 3600, 1700},
     .caption = "Κείμενο (25 χαρακτήρες)", .tab = 0},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1(7)", .rect = {120, 360, 3350, 330},
     .maxLength = 25, .selectOnFocus = 25},
    {.kind = Kind::SpinEdit, .name = "Spin2", .index = 9, .container = "Frame1(7)", .rect = {120, 810, 1000, 330},
     .toolTip = "Γωνία περιστροφής"},
    {.kind = Kind::SpinEdit, .name = "Spin2", .index = 10, .container = "Frame1(7)", .rect = {1200, 810, 1000, 330},
     .toolTip = "Υψος γραμμάτων"},
    {.kind = Kind::PictureBox, .name = "Panel2", .index = 9, .container = "Frame1(7)", .rect = {2350, 840, 500, 270}},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 12, .container = "Frame1(7)", .rect = {120, 1260, 1500, 300},
     .caption = "Μαύρο χρώμα"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .container = "Frame1(7)", .rect = {1700, 1220, 1150, 380},
     .caption = "Γράψε το"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 4, .container = "Frame1(7)", .rect = {2950, 1220, 500, 380},
     .pictures = ":/forms/rotate90.png"},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 15, .container = "Tab1(1)", .rect = {180, 5250, 2400, 300},
     .caption = "Κόψιμο γραμμής", .tab = 0},

    // "Σύμβολα": the keys' characteristics below the first 30 keys.
    {.kind = Kind::Frame, .name = "Frame1", .index = 8, .container = "Tab1(1)", .rect = {60, 2500, 3600, 1950},
     .caption = "Χαρακτηρστικά", .tab = 1},
    {.kind = Kind::SpinEdit, .name = "Spin1", .index = 5, .container = "Frame1(8)", .rect = {120, 330, 1000, 330}},
    {.kind = Kind::Label, .name = "Label2", .index = 9, .container = "Frame1(8)", .rect = {1250, 360, 2200, 300},
     .caption = "Υψος συμβόλου"},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 2, .container = "Frame1(8)", .rect = {120, 750, 3350, 300},
     .caption = "Να συνεχίσω με  το ίδιο"},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 13, .container = "Frame1(8)", .rect = {120, 1110, 3350, 300},
     .caption = "Μαύρο χρώμα"},

    // "Χρήστη"
    {.kind = Kind::ListBox, .name = "List1", .container = "Tab1(1)", .rect = {60, 60, 3600, 4200}, .tab = 3},
    {.kind = Kind::CommandButton, .name = "Command3", .index = 0, .container = "Tab1(1)", .rect = {60, 4350, 1750, 420},
     .caption = "Σχεδίασε το ", .tab = 3},
    {.kind = Kind::CommandButton, .name = "Command3", .index = 1, .container = "Tab1(1)", .rect = {1900, 4350, 1750, 420},
     .caption = "Διαγραφή ", .tab = 3},

    // "Ανοιγμα"
    {.kind = Kind::Frame, .name = "Frame1", .index = 10, .container = "Tab1(1)", .rect = {60, 60, 3600, 2900},
     .caption = "Πόρτα", .tab = 4},
    {.kind = Kind::Frame, .name = "Frame1", .index = 9, .container = "Frame1(10)", .rect = {60, 300, 3480, 1700},
     .caption = "Διεύθυνση"},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 16, .container = "Frame1(9)", .rect = {120, 330, 1600, 300},
     .caption = "Αριστερή", .toolTip = "Διεύθυνση του ανοίγματος"},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 17, .container = "Frame1(9)", .rect = {1800, 330, 1600, 300},
     .caption = "Δεξιά", .toolTip = "Διεύθυνση του ανοίγματος"},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 18, .container = "Frame1(9)", .rect = {120, 690, 1600, 300},
     .caption = "Πάνω", .toolTip = "Διεύθυνση του ανοίγματος"},
    {.kind = Kind::CheckEdit, .name = "Option1", .index = 19, .container = "Frame1(9)", .rect = {1800, 690, 1600, 300},
     .caption = "Κάτω", .toolTip = "Διεύθυνση του ανοίγματος"},
    {.kind = Kind::SpinEdit, .name = "Spin2", .index = 11, .container = "Frame1(9)", .rect = {120, 1140, 1000, 330},
     .toolTip = "Επιλέγετε το πάχος με το οποίο θα σχεδιαστεί το άνοιγμα"},
    {.kind = Kind::Label, .name = "Label2", .index = 10, .container = "Frame1(9)", .rect = {1250, 1170, 2100, 300},
     .caption = "Πάχος γραμμής"},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 5, .container = "Frame1(10)", .rect = {120, 2200, 2400, 420},
     .caption = "Φτιάξε πόρτα ", .toolTip = "Σχεδίασε το άνοιγμα"},
    {.kind = Kind::CommandButton, .name = "Command4", .container = "Tab1(1)", .rect = {120, 3100, 1500, 420},
     .caption = "Toxow ", .visible = false, .tab = 4},

    {.kind = Kind::StatusBar, .name = "StatusBar1", .rect = {0, 11000, 15000, 375}, .caption = "|||"},
    {.kind = Kind::Label, .name = "Data1", .rect = {0, 0, 15, 15}, .visible = false},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
    {.kind = Kind::CommonDialog, .name = "CommonDialog1"},
};

// Entry n captions the line kind at Option1(n + 3), so the order ties each caption to its option,
// colour panel and spin.
const char* const LineKindCaptions[] = {"Τοίχος", "Θερμ/νο",   "Κουζίνα", "Φωτισμός", "Πρίζες",
                                        "Μουσική", "Υπολ/στές", "Ασθενή",  "Ισχυρά"};

// The rows the side panel repeats: the line kinds, the palette editors and
// the symbol keys, laid out on their grids.
std::vector<forms::ControlDef> SxKentrikhTable()
{
    // The menu rows come first, then the fixed rows, then the generated ones; each generated row
    // thus follows the frame or tab control that it names as its container.
    std::vector<forms::ControlDef> t = SX_kentrikh::MenuRows();
    t.insert(t.end(), std::begin(SxKentrikhFixed), std::end(SxKentrikhFixed));
    // One line kind takes index n in Panel2 and Spin2 but n + 3 in Option1, because the fixed rows
    // already use Option1 0 to 2. For n = 8 these are Option1(11), Panel2(8) and Spin2(8), and the
    // fixed rows go on at Option1(12), Panel2(9) and Spin2(9).
    for (int n = 0; n <= 8; ++n) {
        // Rows are 330 twips apart: the last one starts at 2880 and ends at 3180, within the
        // frame's 3300.
        const int top = 240 + n * 330;
        t.push_back({.kind = Kind::CheckEdit, .name = "Option1", .index = n + 3, .container = "Frame1(6)",
                     .rect = {120, top, 1900, 300}, .caption = LineKindCaptions[n],
                     .toolTip = "Με το ALT+1 επιλέγετε ξανά τη γραμμή"});
        t.push_back({.kind = Kind::PictureBox, .name = "Panel2", .index = n, .container = "Frame1(6)",
                     .rect = {2100, top + 15, 500, 270}});
        t.push_back({.kind = Kind::SpinEdit, .name = "Spin2", .index = n, .container = "Frame1(6)",
                     .rect = {2700, top, 800, 300}});
    }
    // Two rows of six boxes: i = 7 falls in column 1 of row 1, at 690, 840. The tooltip on box 0
    // tells the user that its colour stays black.
    for (int i = 0; i <= 11; ++i)
        t.push_back({.kind = Kind::ColourBox, .name = "Color2", .index = i, .container = "Frame1(4)",
                     .rect = {120 + (i % 6) * 570, 360 + (i / 6) * 480, 500, 400},
                     .toolTip = i == 0 ? "Αυτό το χρώμα είνα πάντα ΜΑΥΡΟ" : nullptr});
    // Thirty keys on the first "Σύμβολα" tab, thirty-five on the second,
    // six a row; the eight side keys below them, two a row.
    for (int i = 0; i <= 64; ++i) {
        // k starts again at 0 on the second page, so key 37 has k = 7 and lies in column 1 of row
        // 1, at 640, 530, while its index stays 37.
        const int k = i < 30 ? i : i - 30;
        // The grids decide where the controls below them may start. Thirty keys make five rows
        // that end at 2390, above the frame at 2500; thirty-five make six rows that end at 2860,
        // above the rotation buttons at 2950. One more row on either page would overlap them.
        t.push_back({.kind = Kind::CommandButton, .name = "SSPanel1", .index = i, .container = "Tab1(1)",
                     .rect = {60 + (k % 6) * 580, 60 + (k / 6) * 470, 560, 450}, .tab = i < 30 ? 1 : 2});
    }
    // The rotation buttons: a quarter, half and three-quarter turn.
    const char* const turns[] = {":/forms/rotate90.png", ":/forms/rotate180.png", ":/forms/rotate270.png"};
    // Each turn has a button on both symbol pages, i on the first and 6 + i on the second, so a
    // quarter turn is Command1(0) and Command1(6). The fixed rows hold Command1 3, 4 and 5 in
    // between.
    for (int i = 0; i <= 2; ++i) {
        // No .tab is needed, as Frame1(8) is itself on page 1; the twins below sit on the tab
        // control and name page 2.
        t.push_back({.kind = Kind::CommandButton, .name = "Command1", .index = i, .container = "Frame1(8)",
                     .rect = {120 + i * 620, 1470, 560, 400}, .pictures = turns[i]});
        t.push_back({.kind = Kind::CommandButton, .name = "Command1", .index = 6 + i, .container = "Tab1(1)",
                     .rect = {60 + i * 620, 2950, 560, 420}, .pictures = turns[i], .tab = 2});
    }
    // Two columns and four rows: n = 7 lies at 1840, 4890 and ends at 5340, within the tab
    // control's 6300.
    for (int n = 0; n <= 7; ++n)
        t.push_back({.kind = Kind::CommandButton, .name = "SSPanel2", .index = n, .container = "Tab1(1)",
                     .rect = {60 + (n % 2) * 1780, 3450 + (n / 2) * 480, 1720, 450}, .caption = "Κενό", .tab = 2});
    return t;
}

// The side panel's tab strips: each holds its five tabs side by side on the
// panel's narrow width, with less room around each caption than the
// platform's style gives, so that no tab hides behind scroll arrows.
class SidePanelTabStyle : public QProxyStyle {
public:
    // Qt asks for many sizes through this one method; all but the tab's horizontal space must go
    // on to the base style, or the strips would lose their normal measures.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace) return 8;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

SX_kentrikh::SX_kentrikh(QWidget* parent) : forms::Form(parent)
{
    const std::vector<forms::ControlDef> table = SxKentrikhTable();
    // Build makes the controls from the table, and the Bind calls after it attach the members to
    // them by name, so a bound member is not to be used above its Bind.
    Build(SxKentrikhWindow, table);
    Bind(Tab1, "Tab1");
    for (auto& [i, panel] : Tab1) {
        // Each tab bar gets a style of its own. QWidget::setStyle does not take ownership, so the
        // parent set below is what deletes the style with its bar.
        auto* style = new SidePanelTabStyle;
        style->setParent(panel->tabBar());
        panel->tabBar()->setStyle(style);
    }
    Bind(StatusBar1, "StatusBar1");
    Bind(Bal1, "Bal1");
    Bind(Data1, "Data1");
    Bind(CommonDialog1, "CommonDialog1");
    Bind(SSPanel1, "SSPanel1");
    Bind(SSPanel2, "SSPanel2");
    Bind(Command1, "Command1");
    Bind(Command3, "Command3");
    Bind(Command4, "Command4");
    Bind(Spin1, "Spin1");
    Bind(Spin2, "Spin2");
    Bind(Text1, "Text1");
    Bind(Text2, "Text2");
    Bind(Option1, "Option1");
    Bind(option4, "option4");
    Bind(Panel2, "Panel2");
    Bind(Color2, "Color2");
    Bind(slider1, "slider1");
    Bind(Slider2, "Slider2");
    Bind(Label1, "Label1");
    Bind(Label3, "Label3");
    Bind(option2, "option2");
    Bind(Command2, "Command2");
    Bind(Option3, "Option3");
    Bind(Option5, "Option5");
    Bind(Menu_File, "Menu_File");
    Bind(Menu_New, "Menu_New");
    Bind(Menu_Open, "Menu_Open");
    Bind(Menu_Save_As, "Menu_Save_As");
    Bind(Menu_Save, "Menu_Save");
    Bind(List1, "List1");
    Bind(menu_exit, "menu_exit");
    Bind(Menu_Edit, "Menu_Edit");
    Bind(Menu_Undo, "Menu_Undo");
    Bind(Menu_Redo, "Menu_Redo");
    Bind(Menu_Select, "Menu_Select");
    Bind(Menu_Select_Add, "Menu_Select_Add");
    Bind(Menu_Osnap, "Menu_Osnap");
    Bind(Menu_Endpoint, "Menu_Endpoint");
    Bind(Menu_Midpoint, "Menu_Midpoint");
    Bind(Menu_Nearest, "Menu_Nearest");
    Bind(Menu_Options, "Menu_Options");
    Bind(Menu_Ortho, "Menu_Ortho");
    Bind(Menu_Grid, "Menu_Grid");
    Bind(Menu_Snap, "Menu_Snap");
    Bind(menu_Epipeda, "menu_Epipeda");
    Bind(mez, "mez");

    // The grid step's value in red.
    forms::SetForeColour(Label1[0], 0x0000FF);
    // The line ends: one box at a time; so the door's directions, the left one first.
    for (auto& [i, box] : option4) box->SetGroupIndex(1);
    for (int i = 16; i <= 19; ++i) Option1[i]->SetGroupIndex(2);
    // Ticked at the start: visible grid, snapping to it, going on with the same symbol, the two
    // black-colour boxes, vertical and horizontal, and the left direction. The drawing control
    // does not exist yet, so this sets up the panel and not the drawing.
    for (int i : {0, 1, 2, 12, 13, 14, 16}) Option1[i]->SetValue(1);
    Option3[1]->SetValue(1);
    Option5[0]->SetValue(1);
    // The spins' ranges and first values.
    struct SpinRange {
        // A pointer to the array lets one table serve both Spin1 and Spin2; from and to are both
        // included, so 0, 0 means one spin.
        forms::ControlArray<forms::SpinEdit>* spins;
        int from, to;
        double min, max, first;
    };
    // Spin1 has no element 1, so its ranges jump from 0 to 2; a range across the gap would ask for
    // a missing spin. Spin2 is covered without a gap from 0 to 11. A spin added to the fixed rows
    // needs an entry here, or it keeps the limits and decimals it was created with.
    const SpinRange ranges[] = {{&Spin1, 0, 0, 1, 300, 30}, {&Spin1, 2, 2, 1, 99, 1},  {&Spin1, 3, 4, 1, 100, 10},
                                {&Spin1, 5, 5, 1, 25, 8},   {&Spin1, 6, 6, 1, 99, 8},  {&Spin2, 0, 0, 1, 50, 1},
                                {&Spin2, 1, 8, 1, 9, 1},    {&Spin2, 9, 9, 0, 360, 300}, {&Spin2, 10, 10, 3, 99, 99},
                                {&Spin2, 11, 11, 1, 10, 1}};
    for (const SpinRange& r : ranges)
        for (int i = r.from; i <= r.to; ++i) {
            forms::SpinEdit* spin = (*r.spins)[i];
            // Every spin of the panel holds a whole number but the zoom's,
            // which keeps the window the control fitted, written and typed
            // with the decimal comma whatever the machine's locale.
            if (spin != Spin1[0]) spin->setDecimals(0);
            else spin->setLocale(QLocale(QLocale::Greek, QLocale::Greece));
            // The range is set before the value, so that a first value such as 300 for the angle
            // in Spin2(9) meets its own limits, 0 to 360, and not those the spin was created with.
            spin->SetMin(r.min);
            spin->SetMax(r.max);
            spin->SetValue(r.first);
        }
    Spin2[9]->SetIncrement(2);
    // The same 1 to 300 as the zoom spin, Spin1(0), beside which this slider stands.
    Slider2->SetMin(1);
    Slider2->SetMax(300);

    // The drawing control and its rulers lie on the window itself.
    KeloLibrary::InstallLayers();
    // Created after Build and InstallLayers. The window is passed as the parent, and the
    // destructor terminates the control without deleting it.
    cKelo1 = new cKelo(this);
    cKelo1->setObjectName(QStringLiteral("cKelo1"));
    // A control sited on a window takes its starting properties from its
    // container; without them the drawing's paper is black, palette entry 0
    // (the black of walls and of a new pen) turns white to stay visible, and
    // the snapshots print it white on white.
    cKelo1->InitProperties();
    cKeloRuler1 = new KeloRuler(Qt::Horizontal, this);
    cKeloRuler1->setObjectName(QStringLiteral("cKeloRuler1"));
    cKeloRuler2 = new KeloRuler(Qt::Vertical, this);
    cKeloRuler2->setObjectName(QStringLiteral("cKeloRuler2"));
    // Kelo borrows the object behind cKelo1 and owns nothing, so it must not be used once cKelo1
    // is gone.
    Kelo = &cKelo1->Dispatch();

    // The control's events the window handles.
    ConnectEvents();
    // The cookie names this registration; the destructor needs it to take the same sink off again.
    sinkCookie_ = cKelo1->Events().Sinks().Advise(&Sink);

    // Handlers are hooked from here on, after the first values are in place and the drawing
    // control exists, so setting the starting values above does not run them.
    menu_exit.OnClick([this](int Index) { menu_exit_Click(Index); });
    ConnectMenus();
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Command3.OnClick([this](int Index) { Command3_Click(Index); });
    Command4->Click = [this] { Command4_Click(); };
    List1->DblClick = [this] { List1_DblClick(); };
    ConnectPanel();
    // QCoreApplication::exit tells the event loop to stop and then returns, so the code that calls
    // EndProgram still runs on to its own end.
    EndProgram = [] { QCoreApplication::exit(0); };
    // Set last: a resize that arrives during construction would otherwise reach Form_Resize before
    // the control, the rulers and the handlers are ready.
    built_ = true;
}

SX_kentrikh::~SX_kentrikh()
{
    // Hidden while whole: a panel box that holds the focus of the active
    // window loses it here, and its handler reads the panel's members,
    // which are gone by the time the base class would hide the window.
    hide();
    // Taken off before Terminate, so that the sink is not called for anything the control does
    // while it shuts down.
    cKelo1->Events().Sinks().Unadvise(sinkCookie_);
    cKelo1->Terminate();
}

int SX_kentrikh::MenuTwips() const
{
    // The size hint does not depend on the bar having been laid out yet; without a bar the result
    // is 0. A hint of 22 pixels at 15 twips a pixel gives 330.
    return MenuBar() ? MenuBar()->sizeHint().height() * forms::TwipsPerPixel : 0;
}

int SX_kentrikh::ScaleWidth() const { return width() * forms::TwipsPerPixel; }

// The height left below the menu bar. With 330 twips of menu, 700 pixels give 10500 - 330 = 10170,
// and a window 10 pixels high gives -180, which std::max turns into 0.
int SX_kentrikh::ScaleHeight() const { return std::max(0, height() * forms::TwipsPerPixel - MenuTwips()); }

// Brings a widget's top into the same measure as ScaleHeight, with 0 just below the menu bar: with
// 330 twips of menu, 930 becomes 600. A widget above that line gives a negative number, which is
// not cut off.
int SX_kentrikh::ClientTop(const QWidget* w) const { return forms::TwipsTop(w) - MenuTwips(); }

void SX_kentrikh::resizeEvent(QResizeEvent* e)
{
    // The base form handles the event first, so its own resize work is done before Form_Resize
    // runs.
    forms::Form::resizeEvent(e);
    if (built_) forms::Dispatch("SX_kentrikh.Resize", [this] { Form_Resize(); });
}

} // namespace ruzadu
