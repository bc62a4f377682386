#include "quotation/documents/Katametrhsh.h"
#include "platform/runtime/Runtime.h"
#include "quotation/TavloraState.h"
#include "quotation/jobs/Tavlora1.h"

namespace {
using forms::Kind;
const forms::ControlDef Controls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .rect = {120, 120, 5800, 3300}},
    {.kind = Kind::FlexGrid, .name = "G1", .index = 0, .container = "Frame1", .rect = {120, 300, 5560, 2850}},
};
} // namespace

Katametrhsh::Katametrhsh(QWidget* parent) : StandInForm("Ανάλυση εργασίας", parent, Controls, 3600)
{
    Bind(Frame1, "Frame1");
    Bind(G1, "G1");
}

void Katametrhsh::Form_Load()
{
    forms::FlexGrid* g = G1[0];
    g->SetFormatString(QStringLiteral("||Περιγραφή|Μέτρηση|Σύνολο"));
    g->SetRows(1);
    g->SetColHidden(0, true);
    g->SetColHidden(1, true);
    g->SetEditable(false);
    auto* editor = qobject_cast<Tavlora1*>(parentWidget());
    if (!editor || !JobDb) return;
    forms::FlexGrid* works = editor->G1[0];
    const int row = works->Row();
    if (row < 1) return;
    Frame1->SetCaption(works->TextMatrix(row, 3));
    const QString table = EditorMode == 1 ? QStringLiteral("katametrhsh") : QStringLiteral("katametrhsh_proyp");
    auto rs = JobDb->OpenRecordset(QStringLiteral("select AA, aa_ergasias, Perigrafh, Metrhsh, Synolo from %1 "
                                                  "where aa_ergasias = ? order by AA").arg(table),
                                   dao::dbOpenSnapshot, {rt::Variant(rt::CLng(works->TextMatrix(row, 0)))});
    double sum = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const int r = g->Rows() == 1 ? 2 : g->Rows();
        g->SetRows(r + 1);
        for (int c = 0; c < 5; ++c) g->SetTextMatrix(r, c, rs->Fields(c).Value().toText());
        const rt::Variant v = rs->Fields(4).Value();
        if (!v.isNull()) sum += v.toDouble();
    }
    rs->Close();
    if (g->Rows() > 1) {
        g->SetTextMatrix(1, 2, QStringLiteral("Σύνολο"));
        g->SetTextMatrix(1, 4, rt::Format(sum, QStringLiteral("###,###,###,##0.00")));
    }
}
