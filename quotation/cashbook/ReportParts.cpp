/*
 * Turns stored settings and record values into what the report windows show. Nothing is kept
 * between calls: the settings are read from their section each time, and a text that cannot be
 * converted leaves the value already in place. The rows of a table all end in the same AddTable
 * call with one format and header, and differ only in the shades passed and in whether bold is on
 * around the call.
 */
#include "quotation/cashbook/ReportParts.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ExtraControls.h"
#include "platform/print/LayoutControl.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/kentriko.h"
#include "quotation/clientbook/PrintPreviewWindow.h"

namespace ReportParts {

void FillList(forms::ListBox& list, const std::vector<PersonnelBook::Entry>& entries)
{
    list.Clear();
    int n = 0;
    for (const PersonnelBook::Entry& e : entries) {
        list.AddItem(e.text);
        // The key goes to the position just appended, so this relies on the list keeping the order
        // of adding.
        list.SetItemData(n++, e.key);
    }
    list.SetListIndex(-1);
}

std::vector<int32_t> TickedJobs(const forms::CheckListBox& jobs)
{
    std::vector<int32_t> keys;
    for (int i = 0; i < jobs.ListCount(); ++i)
        if (jobs.Selected(i))
            keys.push_back(int32_t(jobs.ItemData(i)));
    return keys;
}

long ReadColour(const QString& key, long def, long current)
{
    const QString text = kentriko::ReadIni(QStringLiteral("Tavlora"), key, QString::number(def));
    // Read as the program reads any whole number: "&H00FF00" is a colour too.
    try {
        return rt::Variant(text).toLong();
    } catch (const rt::Error&) {
        return current;
    }
}

void ReadOption(forms::CheckBox& box, const QString& key)
{
    const QString text = kentriko::ReadIni(QStringLiteral("Tavlora"), key, QStringLiteral("0"));
    // "True" and "False" are truth values as much as "-1", "1" and "0".
    try {
        box.SetValue(rt::Variant(text).toBool() ? 1 : 0);
    } catch (const rt::Error&) {
        // Left as it was.
    }
}

PrintWindowKind ReportWindowKind()
{
    PrintWindowKind k;
    k.printThroughDialog = true;
    k.pageFooter = true;
    return k;
}

void ApplyTableStyle(PrintPreviewWindow& window, bool noBorders, bool monochrome, const QString& headerKey,
                     const QString& alternateKey)
{
    window.Tg->SetTableBorder(noBorders ? 0 : 7);
    if (monochrome) {
        // Returns before the keys are read, so the header gets whatever alternate shade the window
        // holds now.
        window.HeaderShade = window.AltShade;
        return;
    }
    // Each shade is its own fallback: a bad text under one key does not stop the other from being
    // taken.
    window.HeaderShade = ReadColour(headerKey, 65235, window.HeaderShade);
    window.AltShade = ReadColour(alternateKey, 65435, window.AltShade);
}

void Table::Open(long headerShade, int columns) const
{
    tg.AddTable(format, header, QStringList(columns, QString()), headerShade);
}

void Table::Row(const QStringList& cells, long bodyShade) const
{
    tg.AddTable(format, header, cells, 0, bodyShade, true);
}

void Table::TotalRow(const QStringList& cells, long headerShade) const
{
    // Bold is a state of the layout, not of the call. Left on, it would carry over to the next
    // rows; it ends off even if the caller had it on.
    tg.SetFontBold(true);
    tg.AddTable(format, header, cells, headerShade, 0, true);
    tg.SetFontBold(false);
}

void Table::BoldRow(const QStringList& cells, long bodyShade) const
{
    tg.SetFontBold(true);
    tg.AddTable(format, header, cells, 0, bodyShade, true);
    tg.SetFontBold(false);
}

QString Money(double amount) { return rt::Format(amount, QStringLiteral("###,###,###,##0.00")); }

// Without this overload a float would be promoted silently to the double one.
QString Money(float amount) { return rt::Format(amount, QStringLiteral("###,###,###,##0.00")); }

QString Money(const rt::Variant& amount) { return rt::Format(amount, QStringLiteral("###,###,###,##0.00")); }

QString DateText(const rt::Variant& date) { return rt::Format(date, QStringLiteral("DD/MM/YYYY")); }

QString SettledMark(bool settled) { return settled ? QStringLiteral("N") : QStringLiteral("O"); }

bool IsTrue(const rt::Variant& v) { return !v.isNull() && !v.isEmpty() && v.toBool(); }

int ReportNumber(const QString& item)
{
    bool ok = false;
    // "012 x" gives 12; an empty text or one starting with letters gives 0.
    const int n = item.left(3).toInt(&ok);
    return ok ? n : 0;
}

} // namespace ReportParts
