#include "quotation/officialforms/Aithsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/TavloraState.h"

namespace {
using forms::Kind;
const forms::ControlDef Controls[] = {
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .rect = {300, 300, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .rect = {300, 630, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 2, .rect = {300, 960, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 3, .rect = {300, 1290, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 4, .rect = {300, 1620, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 5, .rect = {300, 1950, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 6, .rect = {300, 2280, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 7, .rect = {300, 2610, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 8, .rect = {300, 2940, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 9, .rect = {300, 3270, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 10, .rect = {300, 3600, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 11, .rect = {300, 3930, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 12, .rect = {3200, 300, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 13, .rect = {3200, 630, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 14, .rect = {3200, 960, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 15, .rect = {3200, 1290, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 16, .rect = {3200, 1620, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 17, .rect = {3200, 1950, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 18, .rect = {3200, 2280, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 19, .rect = {3200, 2610, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 20, .rect = {3200, 2940, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 21, .rect = {3200, 3270, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 22, .rect = {3200, 3600, 2700, 300}, .maxLength = 50},
    {.kind = Kind::TextBox, .name = "Text1", .index = 23, .rect = {3200, 3930, 2700, 300}, .maxLength = 50},
};
} // namespace

Aithsh::Aithsh(QWidget* parent) : StandInForm("Αίτηση τύπου Α", parent, Controls, 4400)
{
    Bind(Text1, "Text1");
}

void Aithsh::Form_Load()
{
    const bool typeA = ParamText == QStringLiteral("a");
    SetCaption(typeA ? QStringLiteral("Αίτηση τύπου Α") : QStringLiteral("Αίτηση τύπου Β"));
    Table = typeA ? QStringLiteral("typosA") : QStringLiteral("typosB");
    Tag = typeA ? QStringLiteral("a") : QStringLiteral("b");
    for (auto& [i, box] : Text1) box->SetText(QString());
    if (!JobDb) throw rt::Error(91);
    Application = JobDb->OpenRecordset(Table, dao::dbOpenDynaset);
}

void Aithsh::Form_Unload(int& Cancel)
{
    (void)Cancel;
    if (Application) Application->Close();
    Application.reset();
}
