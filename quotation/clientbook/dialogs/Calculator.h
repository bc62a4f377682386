#pragma once
// The four-function calculator the data-entry forms open to work out an
// amount. Its only output is the text of its display, which the opener reads
// when the modal show returns. The key logic is a plain class that the keys,
// the keyboard and the mouse call alike.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include <QString>
#include <cstdint>
#include <functional>

// The calculator's state and keys, without widgets. Operations are applied
// strictly left to right, in single precision; the display is text in the
// Greek number format: "53," while the integer part is typed, "53,25" after
// the decimal key, a result as the general text of a Single.
class CalculatorKeys {
public:
    static QString DivideByZeroText();     // "Δεν διαιρέσω με 0"
    static QString TooLargeText();         // "Ο αριθμός είναι πολύ μεγάλος"

    QString ReadOut = QStringLiteral("0.");
    float Accumulator = 0;
    float Operand = 0;
    bool DecimalEntry = false;
    int16_t OperandCount = 0;
    // "NONE", "NUMS", "OPS", "Ops", "NEG" or "CE"; only "NUMS" and "NEG" are tested.
    QString LastInputKind = QStringLiteral("NONE");
    // " ", the caption of the last operator key, or "%".
    QString PendingOperator = QStringLiteral(" ");

    // The message the user must see (shown with the exclamation icon and the
    // title "Calculator"). Without one, messages go nowhere.
    std::function<void(const QString&)> Message;

    // The flags a load sets; the accumulator and operand stay.
    void Reset();
    void Digit(int d);
    void Decimal();
    void Clear();                          // C
    void ClearEntry();                     // CE
    // c: "/", "+", "X", "-" or "=".
    void Operator(const QString& c);
    void Percent();
    // The key with that caption ("0".."9", ".", "C", "CE", "/", "+", "X",
    // "-", "=", "%"); false for no such key.
    bool Press(const QString& key);

private:
    // The text as a number: false, after telling the user, when it is
    // beyond the range of any number.
    bool ToDouble(const QString& text, double& out);
    // The text as a Single: false, after telling the user, when it lies
    // beyond the range of a Single.
    bool ToSingle(const QString& text, float& out);
    // Takes a computed result unless it lies beyond that range.
    void Take(float result);
};

class Calculator : public forms::Form {
    Q_OBJECT
public:
    explicit Calculator(QWidget* parent = nullptr);

    forms::Label* ReadOut = nullptr;
    forms::ControlArray<forms::CommandButton> Number;      // 0 .. 9
    forms::ControlArray<forms::CommandButton> Decimal1;    // 10
    forms::ControlArray<forms::CommandButton> Cancel;      // 0 "C"
    forms::ControlArray<forms::CommandButton> CancelEntry; // 1 "CE"
    forms::ControlArray<forms::CommandButton> Operator;    // 0 "/", 1 "+", 2 "X", 3 "-", 4 "="
    forms::CommandButton* Percent = nullptr;
    forms::CheckBox* dxCheckEdit1 = nullptr;               // "On - OFF"
    forms::Frame* SSPanel1 = nullptr;                      // "BASE CALC"

    CalculatorKeys Keys;

    void Number_Click(int Index);
    void Decimal1_Click(int Index);
    void Cancel_Click(int Index);
    void CancelEntry_Click(int Index);
    void Operator_Click(int Index);
    void Percent_Click();
    void dxCheckEdit1_Click();

protected:
    void Form_Load() override;
    void Form_KeyPress(int& KeyAscii) override;
    // Delete arrives as a key without a character: it acts as C.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a key with the hourglass guard and shows the display after it.
    void Run(const std::function<void()>& key);
    bool loading_ = false;
};
