/*
 * Lets the user change the two VAT rates stored in the TAYTOTHTA row with aa=1 of tavlora.mdb.
 * Form_Load opens the database and a dynaset on that row, and both stay open while the rates are
 * edited. Leaving a box checks and reformats its text; the save button checks both boxes again,
 * writes them in one update, closes the database and hides the form. CloseRates serves a failed
 * load, a save and the unload, and a null RatesRecordset is the sign that there is nothing to
 * edit.
 */
#include "quotation/clientbook/FR_FPA.h"
#include "platform/runtime/Runtime.h"
#include "platform/win32/Win32.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"
#include "quotation/clientbook/SendKey.h"
#include "quotation/clientbook/kentriko.h"

#include <QStyle>

namespace {

using forms::Kind;

const forms::FormDef FR_FPAWindow = {.caption = "Αλλαγή ΦΠΑ", .width = 4800, .height = 2700,
    .borderStyle = forms::BorderStyle::FixedSingle, .minButton = false, .maxButton = false,
    .showInTaskbar = false, .keyPreview = true, .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 10}, .backColor = 0xAFE6FA};

const forms::ControlDef FR_FPAControls[] = {
    {.kind = Kind::Frame, .name = "Frame1", .rect = {120, 60, 3240, 1860}},
    {.kind = Kind::Label, .name = "Label1", .index = 0, .container = "Frame1", .rect = {120, 400, 1500, 360},
     .caption = "ΦΠΑ νήσων", .toolTip = "ΦΠΑ σε περιοχές με μειωμένο  ΦΠΑ"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 0, .container = "Frame1", .rect = {1740, 360, 1260, 400},
     .maxLength = 5, .toolTip = "ΦΠΑ σε περιοχές με μειωμένο  ΦΠΑ", .selectOnFocus = 5,
     .alignment = forms::Alignment::Right},
    {.kind = Kind::Label, .name = "Label1", .index = 1, .container = "Frame1", .rect = {120, 1060, 1500, 360},
     .caption = "ΦΠΑ λοιπά", .toolTip = "ΦΠΑ σε λοιπες περιοχές"},
    {.kind = Kind::TextBox, .name = "Text1", .index = 1, .container = "Frame1", .rect = {1740, 1020, 1260, 400},
     .maxLength = 5, .toolTip = "ΦΠΑ σε λοιπες περιοχές", .selectOnFocus = 5,
     .alignment = forms::Alignment::Right},
    {.kind = Kind::CommandButton, .name = "Command1", .index = 3, .rect = {3600, 1260, 780, 660},
     .picture = QStyle::SP_DialogSaveButton, .pictureSize = 32},
    {.kind = Kind::Balloon, .name = "Bal1", .index = 0},
};

// These three arrays and Text1 share one index: 0 is fpa13 and 1 is fpa19. A change of order in
// one must be made in all of them.
const QString MissingText[2] = {QStringLiteral("Δεν έχετε δώσει το ΦΠΑ για παραμεθώριες περιοχές"),
                                QStringLiteral("Δεν έχετε δώσει το ΦΠΑ για λοιπες περιοχές")};
const QString DefaultRate[2] = {QStringLiteral("15"), QStringLiteral("21")};
const char* const RateFields[2] = {"fpa13", "fpa19"};

} // namespace

bool FR_FPA::IsRate(const QString& text)
{
    // CDbl raises an error on text that is not a number, so the numeric test must come first. Both
    // limits are included: 0 and 100 are accepted.
    if (!rt::IsNumeric(text))
        return false;
    const double v = rt::CDbl(text);
    return v >= 0 && v <= 100;
}

QString FR_FPA::RateText(double rate) { return rt::Format(rate, QStringLiteral("#0.00")); }

float FR_FPA::StoredRate(const QString& text)
{
    // Rounding is done by way of text, so the stored value has the two decimals the box shows:
    // 6,127 becomes "06,13" and is stored as 6.13. Format and CSng must agree on the decimal sign
    // for this to work.
    return rt::CSng(rt::Format(rt::CDbl(text), QStringLiteral("00.00")));
}

FR_FPA::FR_FPA(QWidget* parent) : forms::Form(parent)
{
    Build(FR_FPAWindow, FR_FPAControls);
    Bind(Frame1, "Frame1");
    Bind(Label1, "Label1");
    Bind(Text1, "Text1");
    Bind(Command1, "Command1");
    Bind(Bal1, "Bal1");
    Command1.OnClick([this](int Index) { Command1_Click(Index); });
    Text1.OnLostFocus([this](int Index) { Text1_LostFocus(Index); });
}

FR_FPA::~FR_FPA()
{
    // The focus leaves the boxes as the window goes: no handler of a form
    // being destroyed may run then.
    for (auto& [index, box] : Text1)
        box->LostFocus = nullptr;
}

void FR_FPA::Form_Load()
{
    try {
        RatesDb = dao::OpenDatabase(win32::FindNoCase(win32::AppPath(), QStringLiteral("tavlora.mdb")));
        LockRetry::ShortenWaits(*RatesDb);
        RatesRecordset = RatesDb->OpenRecordset(QStringLiteral("select fpa13, fpa19 from TAYTOTHTA where aa=1"),
                                                dao::dbOpenDynaset);
        // A missing row is raised as an error so that it takes the same path as a file that will
        // not open: everything is closed, the user is told, and Opened() answers false.
        if (RatesRecordset->IsEOF())
            throw dao::Error(dao::errNoCurrentRecord, QString());
    } catch (const rt::Error& e) {
        // Without the base price list's identity row there is nothing to change.
        CloseRates();
        ErrorMessage::Show(e);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const rt::Variant rate = (*RatesRecordset)[QString::fromLatin1(RateFields[i])];
        // A rate that is null in the database shows as an empty box and not as 0,00.
        Text1[i]->SetText(rate.isNull() ? QString() : RateText(rate.toDouble()));
    }
}

void FR_FPA::CloseRates()
{
    // The recordset is closed before the database it belongs to. The tests and resets allow
    // repeated calls, which do happen: a save closes both and the unload then comes here again.
    if (RatesRecordset)
        RatesRecordset->Close();
    if (RatesDb)
        RatesDb->Close();
    RatesRecordset.reset();
    RatesDb.reset();
}

void FR_FPA::Form_Unload(int& Cancel)
{
    (void)Cancel;
    CloseRates();
}

void FR_FPA::Form_KeyPress(int& KeyAscii)
{
    // Enter moves to the next control: the key is swallowed and a Tab is sent in its place. The
    // form sees the key before the box does only because keyPreview is set in the window
    // definition.
    if (KeyAscii == forms::vbKeyReturn) {
        KeyAscii = 0;
        SendKey::SendKeyInput(forms::vbKeyTab, true);
    }
}

void FR_FPA::Text1_LostFocus(int Index)
{
    if (!IsRate(Text1[Index]->Text())) {
        kentriko::ShowBalloon(this, Text1[Index], Frame1, *Bal1[0], 500, 600, MissingText[Index]);
        // Text that is no rate is replaced by the default for that box, 15 or 21. A valid one is
        // only reformatted, so 13 becomes 13,00.
        Text1[Index]->SetText(DefaultRate[Index]);
        return;
    }
    Text1[Index]->SetText(RateText(rt::CDbl(Text1[Index]->Text())));
}

void FR_FPA::Command1_Click(int Index)
{
    forms::Hourglass busy;
    if (!busy || Index != 3 || !RatesRecordset)
        return;
    // Both boxes are checked before the row is opened for editing, so one bad rate keeps the other
    // from being stored too.
    if (!IsRate(Text1[0]->Text()) || !IsRate(Text1[1]->Text())) {
        kentriko::ShowBalloon(this, Text1[0], Frame1, *Bal1[0], 500, 600,
                              QStringLiteral("Δεν έχετε ορίσει σωστα το ΦΠΑ"));
        return;
    }
    try {
        LockRetry::Run([this] {
            // The retry may run this whole block again, so each try begins with its own Edit. A
            // failed try must drop its pending row before the error goes on to LockRetry, or the
            // next Edit would start on top of a half-finished one. One Update carries both rates,
            // so they change together or not at all.
            RatesRecordset->Edit();
            try {
                for (int i = 0; i < 2; ++i)
                    RatesRecordset->Fields(QString::fromLatin1(RateFields[i])) = StoredRate(Text1[i]->Text());
                RatesRecordset->Update();
            } catch (const rt::Error&) {
                RatesRecordset->DropPending();
                throw;
            }
        });
    } catch (const rt::Error& e) {
        // The rates stay as they were stored; the dialog stays for another try.
        ErrorMessage::Show(e);
        return;
    }
    CloseRates();
    Hide();
}
