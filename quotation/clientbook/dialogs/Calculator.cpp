/*
 * A pocket calculator in two layers. CalculatorKeys holds the arithmetic as a small state machine:
 * the text on show, the kind of the last input, the number of operands and the pending operator
 * decide what a key does. The form turns clicks and keystrokes into calls on it, passing each
 * through Run, which then copies the text to the display. Calculation goes strictly from left to
 * right: an operator first completes the one pending before it.
 */
#include "quotation/clientbook/dialogs/Calculator.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/Procs.h"

#include <QKeyEvent>
#include <cfloat>
#include <cmath>

// --- the keys -----------------------------------------------------------------

QString CalculatorKeys::DivideByZeroText() { return QStringLiteral("Δεν διαιρέσω με 0"); }
QString CalculatorKeys::TooLargeText() { return QStringLiteral("Ο αριθμός είναι πολύ μεγάλος"); }

// Leaves ReadOut, Accumulator and Operand alone. An old Accumulator does no harm, since the first
// operand that converts replaces it. The blank operator matches none of the real ones.
void CalculatorKeys::Reset()
{
    DecimalEntry = false;
    OperandCount = 0;
    LastInputKind = QStringLiteral("NONE");
    PendingOperator = QStringLiteral(" ");
}

void CalculatorKeys::Digit(int d)
{
    // Any input other than a digit or the decimal key has ended the previous number, so a new one
    // starts from a bare comma.
    if (LastInputKind != QLatin1String("NUMS")) {
        ReadOut = QStringLiteral(",");
        DecimalEntry = false;
    }
    const QString digit = QString::number(d);
    // While the whole part is typed the text ends in a comma and digits go in before it: ","
    // becomes "5,", then "53,". After the decimal key they are appended: "53,2".
    if (DecimalEntry)
        ReadOut += digit;
    else
        ReadOut = ReadOut.left(ReadOut.indexOf(u',')) + digit + u',';
    // LastInputKind still tells of the key before this one, so the sign is added just once, with
    // the first digit: "5," becomes "-5,".
    if (LastInputKind == QLatin1String("NEG"))
        ReadOut.prepend(u'-');
    LastInputKind = QStringLiteral("NUMS");
}

// A number being typed already contains its comma, so only the mode changes; pressing the key
// again has no effect.
void CalculatorKeys::Decimal()
{
    if (LastInputKind == QLatin1String("NEG"))
        ReadOut = QStringLiteral("-0,");
    else if (LastInputKind != QLatin1String("NUMS"))
        ReadOut = QStringLiteral("0,");
    DecimalEntry = true;
    LastInputKind = QStringLiteral("NUMS");
}

void CalculatorKeys::Clear()
{
    ReadOut = QStringLiteral("0.");
    Accumulator = 0;
    Operand = 0;
    Reset();
}

// Drops only the number being typed. Accumulator, operand count and pending operator stay, and
// since "CE" is not "NUMS" the next digit starts afresh: 5 + 3 CE 4 = gives 9.
void CalculatorKeys::ClearEntry()
{
    ReadOut = QStringLiteral("0.");
    DecimalEntry = false;
    LastInputKind = QStringLiteral("CE");
}

bool CalculatorKeys::ToDouble(const QString& text, double& out)
{
    // "0." is the start text and stands for zero; "53," is a number being
    // typed. Digits typed past the range of any number (a key held down)
    // are no number: the user is told, as for a Single's range.
    if (!rt::IsNumeric(text)) {
        if (Message)
            Message(TooLargeText());
        return false;
    }
    out = rt::CDbl(text);
    return true;
}

// On failure out is untouched, so the callers keep their previous value.
bool CalculatorKeys::ToSingle(const QString& text, float& out)
{
    double v = 0;
    if (!ToDouble(text, v))
        return false;
    // Tested before narrowing, because converting a double beyond the float range is undefined.
    if (std::fabs(v) > double(FLT_MAX)) {
        if (Message)
            Message(TooLargeText());
        return false;
    }
    out = float(v);
    return true;
}

// A result that overflows is reported and the Accumulator keeps its last value, which Operator
// then shows.
void CalculatorKeys::Take(float result)
{
    if (std::isfinite(result))
        Accumulator = result;
    else if (Message)
        Message(TooLargeText());
}

// Takes "+", "-", "X", "/" or "=". Traced for 5 + 3 =: "+" counts the first operand, puts 5 in
// Accumulator and becomes pending; "=" counts the second, applies the pending "+" and shows 8.
void CalculatorKeys::Operator(const QString& c)
{
    // The lone minus that starts a negative operand is no number yet.
    if (ReadOut == QLatin1String("-"))
        return;
    const QString kept = ReadOut;
    // Only a typed number counts as an operand. A second operator in a row therefore just replaces
    // the first: 5 + X 3 = gives 15.
    if (LastInputKind == QLatin1String("NUMS"))
        ++OperandCount;
    switch (OperandCount) {
    // No operand yet: a minus is the sign of the first number, and a second minus is not added.
    case 0:
        if (c == QLatin1String("-") && LastInputKind != QLatin1String("NEG")) {
            ReadOut.prepend(u'-');
            LastInputKind = QStringLiteral("NEG");
        }
        break;
    case 1: {
        float v = 0;
        if (ToSingle(ReadOut, v))
            Accumulator = v;
        // A minus right after an operator starts a negative second operand.
        if (c == QLatin1String("-") && LastInputKind != QLatin1String("NUMS")
            && PendingOperator != QLatin1String("=")) {
            ReadOut = QStringLiteral("-");
            LastInputKind = QStringLiteral("NEG");
        }
        break;
    }
    default: {
        float v = 0;
        if (ToSingle(kept, v)) {
            Operand = v;
            // Accumulator is the left operand, Operand the right. A pending "=" means a new number
            // was typed after a result, so that number takes the result's place.
            if (PendingOperator == QLatin1String("+"))
                Take(Operand + Accumulator);
            else if (PendingOperator == QLatin1String("-"))
                Take(Accumulator - Operand);
            else if (PendingOperator == QLatin1String("X") || PendingOperator == QLatin1String("%"))
                Take(Operand * Accumulator);
            else if (PendingOperator == QLatin1String("/")) {
                // Division by zero is reported and leaves Accumulator unchanged, so the dividend
                // is shown again.
                if (Operand != 0)
                    Take(Accumulator / Operand);
                else if (Message)
                    Message(DivideByZeroText());
            } else if (PendingOperator == QLatin1String("="))
                Accumulator = Operand;
        }
        ReadOut = rt::SingleText(Accumulator);
        // The result counts as the first operand of whatever follows.
        OperandCount = 1;
        break;
    }
    }
    // After a sign the pending operator must survive: in 5 X - 3 = the minus leaves "X" pending,
    // and the result is -15.
    if (LastInputKind != QLatin1String("NEG")) {
        LastInputKind = QStringLiteral("OPS");
        PendingOperator = c;
    }
}

// Divides the number on show by 100 and multiplies it into the first operand, "%" taking the place
// of the pending operator: 200 X 10 % gives 20. With no first operand, 50 % simply becomes a half.
// The operand is counted here, and the kind is set to something other than "NUMS" so that Operator
// does not count it again.
void CalculatorKeys::Percent()
{
    if (ReadOut == QLatin1String("-"))
        return;
    double v = 0;
    if (!ToDouble(ReadOut, v))
        return;
    ReadOut = rt::DoubleText(v / 100);
    LastInputKind = QStringLiteral("Ops");
    PendingOperator = QStringLiteral("%");
    ++OperandCount;
    DecimalEntry = true;
    Operator(QStringLiteral("="));
}

// Dispatches by key caption; an unknown text changes nothing and returns false.
bool CalculatorKeys::Press(const QString& key)
{
    if (key.size() == 1 && key[0] >= u'0' && key[0] <= u'9')
        Digit(key[0].unicode() - u'0');
    else if (key == QLatin1String("."))
        Decimal();
    else if (key == QLatin1String("C"))
        Clear();
    else if (key == QLatin1String("CE"))
        ClearEntry();
    else if (key == QLatin1String("%"))
        Percent();
    else if (key == QLatin1String("/") || key == QLatin1String("+") || key == QLatin1String("X")
             || key == QLatin1String("-") || key == QLatin1String("="))
        Operator(key);
    else
        return false;
    return true;
}

// --- the form -----------------------------------------------------------------

namespace {

using forms::Kind;

const forms::FormDef Window = {.caption = "Calculator", .width = 3720, .height = 3900,
    .borderStyle = forms::BorderStyle::FixedDialog, .controlBox = false, .minButton = false,
    .maxButton = false, .showInTaskbar = false, .keyPreview = true,
    .startUpPosition = forms::StartUpPosition::CenterWorkArea,
    .font = {.name = "Arial", .size = 10, .bold = true}};

// Keys are 600 x 480 twips, 660 apart across and 540 down.
#define KEY(array, i, col, row, text) \
    {.kind = Kind::CommandButton, .name = array, .index = i, \
     .rect = {120 + (col) * 660, 1260 + (row) * 540, 600, 480}, .caption = text}

// The captions of the Operator keys are also the codes handed to CalculatorKeys::Operator, and
// Form_KeyPress relies on their indices: 0 "/", 1 "+", 2 "X", 3 "-", 4 "=". Changing either
// changes what a key does. The "0" key spans two columns, 660 + 600 = 1260 twips.
const forms::ControlDef Controls[] = {
    {.kind = Kind::Label, .name = "ReadOut", .rect = {120, 120, 3240, 480}, .caption = "0.",
     .font = {.name = "Arial", .size = 14, .bold = true}, .alignment = forms::Alignment::Right,
     .backColor = 0xFFFFFF},
    {.kind = Kind::Panel, .name = "SSPanel1", .rect = {120, 660, 1920, 480}, .caption = "BASE CALC"},
    {.kind = Kind::CheckBox, .name = "dxCheckEdit1", .rect = {2160, 720, 1200, 360}, .caption = "On - OFF"},
    KEY("Number", 7, 0, 0, "7"), KEY("Number", 8, 1, 0, "8"), KEY("Number", 9, 2, 0, "9"),
    KEY("Cancel", 0, 3, 0, "C"), KEY("CancelEntry", 1, 4, 0, "CE"),
    KEY("Number", 4, 0, 1, "4"), KEY("Number", 5, 1, 1, "5"), KEY("Number", 6, 2, 1, "6"),
    KEY("Operator", 1, 3, 1, "+"), KEY("Operator", 3, 4, 1, "-"),
    KEY("Number", 1, 0, 2, "1"), KEY("Number", 2, 1, 2, "2"), KEY("Number", 3, 2, 2, "3"),
    KEY("Operator", 2, 3, 2, "X"), KEY("Operator", 0, 4, 2, "/"),
    {.kind = Kind::CommandButton, .name = "Number", .index = 0, .rect = {120, 1260 + 3 * 540, 1260, 480},
     .caption = "0"},
    KEY("Decimal1", 10, 2, 3, "."), KEY("Operator", 4, 3, 3, "="),
    {.kind = Kind::CommandButton, .name = "Percent", .rect = {120 + 4 * 660, 1260 + 3 * 540, 600, 480},
     .caption = "%"},
};
#undef KEY

} // namespace

Calculator::Calculator(QWidget* parent) : forms::Form(parent)
{
    Build(Window, Controls);
    Bind(ReadOut, "ReadOut");
    Bind(Number, "Number");
    Bind(Decimal1, "Decimal1");
    Bind(Cancel, "Cancel");
    Bind(CancelEntry, "CancelEntry");
    Bind(Operator, "Operator");
    Bind(Percent, "Percent");
    Bind(dxCheckEdit1, "dxCheckEdit1");
    Bind(SSPanel1, "SSPanel1");
    Number.OnClick([this](int Index) { Number_Click(Index); });
    Decimal1.OnClick([this](int Index) { Decimal1_Click(Index); });
    Cancel.OnClick([this](int Index) { Cancel_Click(Index); });
    CancelEntry.OnClick([this](int Index) { CancelEntry_Click(Index); });
    Operator.OnClick([this](int Index) { Operator_Click(Index); });
    Percent->Click = [this] { Percent_Click(); };
    dxCheckEdit1->Click = [this] { dxCheckEdit1_Click(); };
    // The arithmetic reports errors only through this callback, so it needs no window of its own.
    Keys.Message = [](const QString& text) {
        forms::MsgBox(text, forms::vbExclamation, QStringLiteral("Calculator"));
    };
}

void Calculator::Form_Load()
{
    // The check box closes the form when clicked; the flag keeps ticking it here from doing so.
    loading_ = true;
    dxCheckEdit1->SetValue(1);
    loading_ = false;
    // The text on show survives Reset, so loading the same form again displays its last number.
    Keys.Reset();
    ReadOut->SetCaption(Keys.ReadOut);
}

// The display is refreshed after the key has been worked, error messages included. A key that does
// not get the hourglass is dropped.
void Calculator::Run(const std::function<void()>& key)
{
    forms::Hourglass busy;
    if (!busy)
        return;
    key();
    ReadOut->SetCaption(Keys.ReadOut);
}

void Calculator::Number_Click(int Index)
{
    Run([&] { Keys.Digit(Index); });
}

void Calculator::Decimal1_Click(int Index)
{
    (void)Index;
    Run([&] { Keys.Decimal(); });
}

void Calculator::Cancel_Click(int Index)
{
    (void)Index;
    Run([&] {
        Keys.Clear();
        Procs::CenterForm(this);
    });
}

void Calculator::CancelEntry_Click(int Index)
{
    (void)Index;
    Run([&] { Keys.ClearEntry(); });
}

void Calculator::Operator_Click(int Index)
{
    Run([&] { Keys.Operator(Operator[Index]->Caption()); });
}

void Calculator::Percent_Click()
{
    Run([&] { Keys.Percent(); });
}

// Form_Load leaves the box ticked, so the user's click on it switches the calculator off.
void Calculator::dxCheckEdit1_Click()
{
    if (!loading_)
        Hide();
}

void Calculator::Form_KeyPress(int& KeyAscii)
{
    // Kept before KeyAscii is cleared, as the tests below need it.
    const int key = KeyAscii;
    // Every key is the calculator's: none reaches the key that has the focus.
    KeyAscii = 0;
    // Escape closes the form, but not while a key is still being worked.
    if (key == 27) {
        if (!forms::IsHourglass())
            Hide();
        return;
    }
    // Keystrokes go through the click handlers, so they behave as the buttons do. Enter is "=",
    // and both comma and point are the decimal key.
    switch (key) {
    case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9':
        Number_Click(key - '0');
        break;
    case 13: Operator_Click(4); break;
    case '*': Operator_Click(2); break;
    case '+': Operator_Click(1); break;
    case '-': Operator_Click(3); break;
    case '/': Operator_Click(0); break;
    case ',': case '.': Decimal1_Click(10); break;
    case 'c': Cancel_Click(0); break;
    case 'e': CancelEntry_Click(1); break;
    default: break;
    }
}

// Delete acts as "C"; returning true stops it from reaching the watched control.
bool Calculator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        Cancel_Click(0);
        return true;
    }
    return forms::Form::eventFilter(watched, event);
}
