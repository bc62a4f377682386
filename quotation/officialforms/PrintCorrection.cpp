#include "quotation/officialforms/PrintCorrection.h"
#include "platform/runtime/Runtime.h"
#include <algorithm>
#include <cmath>

namespace PrintCorrection {

void EnsureRow(dao::Database& jobDb)
{
    dao::RecordsetPtr rs = jobDb.OpenRecordset(QStringLiteral("select * from uesh_ektypvshs"), dao::dbOpenDynaset);
    if (!rs->IsEOF()) {
        rs->Close();
        return;
    }
    rs->AddNew();
    for (int i = 0; i < OffsetBoxes; ++i) rs->Fields(QStringLiteral("t1_%1").arg(i)).SetValue(0);
    // The shifts of the pre-printed form's pages, in hundredths of a millimetre.
    const int shifts[4] = {1600, 15000, 1100, 8800};
    for (int i = 0; i < 4; ++i) rs->Fields(QStringLiteral("t1_%1").arg(18 + i)).SetValue(shifts[i]);
    for (int i = 0; i < SizeBoxes; ++i) {
        rs->Fields(QStringLiteral("t2_%1").arg(i)).SetValue(0);
        rs->Fields(QStringLiteral("L2_%1").arg(i)).SetValue(0);
    }
    for (int i = 0; i < ZoomBoxes; ++i) rs->Fields(QStringLiteral("t3_%1").arg(i)).SetValue(0);
    rs->Fields(QStringLiteral("melimetre")).SetValue(0);
    rs->Fields(QStringLiteral("leyko_xarti")).SetValue(1);
    rs->Fields(QStringLiteral("monogramiko")).SetValue(1);
    rs->Fields(QStringLiteral("dedit1_1")).SetValue(1);
    rs->Fields(QStringLiteral("dedit1_2")).SetValue(0);
    rs->Fields(QStringLiteral("dedit1_0")).SetValue(0);
    rs->Fields(QStringLiteral("isogeio")).SetValue(QStringLiteral("Ισόγειο"));
    for (int k = 0; k < 7; ++k)
        rs->Fields(QStringLiteral("onoma_diamer_%1").arg(200 + k)).SetValue(QStringLiteral("Διαμέρισμα %1").arg(k + 1));
    rs->Update();
    rs->Close();
}

namespace {
// A stored value as a number; one that is none (a row another program
// wrote, a damaged file) counts as 0, as a box that holds no number does.
double PrintCorrectionStored(const rt::Variant& stored)
{
    try {
        return stored.toDouble();
    } catch (const rt::Error&) {
        return 0;
    }
}
} // namespace

QString ShownOffset(const rt::Variant& stored)
{
    if (stored.isNull() || stored.isEmpty()) return QString();
    // Hundredths show as stored (a typed 1,25, the drawing editor's 0,05):
    // shown in tenths, an untouched box would store another value at the
    // next print.
    return rt::Format(PrintCorrectionStored(stored) / 100, QStringLiteral("####0.0#"));
}

QString ShownWhole(const rt::Variant& stored)
{
    if (stored.isNull() || stored.isEmpty()) return rt::Format(stored, QStringLiteral("####0"));
    return rt::Format(PrintCorrectionStored(stored), QStringLiteral("####0"));
}

namespace {
double NumberOr0(const QString& s) { return rt::IsNumeric(s) ? rt::CDbl(s) : 0.0; }
} // namespace

Hundredfold OffsetValue(const QString& text)
{
    Hundredfold out;
    // The box's number in single precision, as the form read it.
    const double v = rt::RoundHalfEven(double(float(NumberOr0(text)) * 100.0f));
    if (v > 32767) {
        out = {32767, true, QStringLiteral("327,67")};
    } else if (v < -32768) {
        out = {-32768, true, QStringLiteral("-327,68")};
    } else {
        out.stored = int16_t(v);
    }
    return out;
}

int16_t WholeValue(const QString& text)
{
    const double v = rt::RoundHalfEven(NumberOr0(text));
    return int16_t(std::clamp(v, -32768.0, 32767.0));
}

bool TakesCopy(const QString& text) { return rt::RoundHalfEven(NumberOr0(text)) == 0; }

std::vector<int> CopyTargets(Box kind, int index)
{
    std::vector<int> out;
    if (kind == Box::Zoom) {
        if (index == 0)
            for (int i = 1; i <= 7; ++i) out.push_back(i);
        return out;
    }
    if (index == 2 || index == 3)
        for (int i = index + 2; i <= 17; i += 2) out.push_back(i);
    return out;
}

} // namespace PrintCorrection
