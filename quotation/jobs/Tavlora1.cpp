#include "quotation/jobs/Tavlora1.h"
#include "quotation/TavloraState.h"

namespace {
using forms::Kind;
const forms::ControlDef Controls[] = {
    {.kind = Kind::CommandButton, .name = "Command1", .index = 1, .rect = {300, 300, 2460, 600},
     .caption = "&Μεταβολή εργασιών  ", .toolTip = "Μεταβολή του πίνακα εργασιών", .enabled = false},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .rect = {2900, 300, 2900, 600},
     .caption = "Αντιγραφή από προϋπολογισμό",
     .toolTip = "Αντιγραφή στοιχείων από το προϋπολογισμό στην επιμέτρηση", .enabled = false, .visible = false},
};
} // namespace

Tavlora1::Tavlora1(QWidget* parent) : StandInForm("Επεξεργασία ταβολοράς", parent, Controls, 1200)
{
    Bind(Command1, "Command1");
}

void Tavlora1::Form_Load()
{
    LoadedMode = EditorMode;
    switch (EditorMode) {
    case 1: SetCaption(QStringLiteral("Επεξεργασία επιμέτρησης")); break;
    case 2: SetCaption(QStringLiteral("Επεξεργασία προϋπολογισμού")); break;
    default: SetCaption(QStringLiteral("Επεξεργασία ταβολοράς")); break;
    }
}
