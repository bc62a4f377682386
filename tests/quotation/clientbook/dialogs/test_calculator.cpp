// The calculator: its keys as a plain class, and the same key sequences
// pressed on the form by keyboard and by mouse.
#include "platform/forms/Forms.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/dialogs/Calculator.h"
#include "tests/support/ProgramFolder.h"

#include <QTest>
#include <memory>

namespace {

// One row of the table that both halves of the file share: the CalculatorKeys test presses the
// captions directly, the mouse test clicks the matching buttons, and the keyboard test types them,
// leaving out rows with a percent sign. A null message means that no message at all may appear.
struct Case {
    const char* keys;          // captions of the keys, blank-separated
    const char* display;
    const char* message = nullptr;   // the one message the keys give
};

const QString DivideByZero = QStringLiteral("Δεν διαιρέσω με 0");
// Compared with the first message of the 400-digit test; the table rows repeat the text as a plain
// literal because Case holds char pointers.
const QString TooLarge = QStringLiteral("Ο αριθμός είναι πολύ μεγάλος");

// Operators work strictly from left to right: 2 + 3 X 4 is (2 + 3) X 4 = 20. Percent takes the
// entry as hundredths of the accumulator whichever operator is pending, so 200 + 5 % gives 10, not
// 210. A minus right after an operator starts a negative operand: 5 + - 3 is 5 + (-3) = 2. The key
// for decimals is a dot, but the display shows a comma, and a whole number still being typed keeps
// it at its end, as in "-5,".
const Case Cases[] = {
    {"", "0."},
    {"2 + 3 X 4 =", "20"},
    {"2 0 0 X 5 %", "10"},
    {"2 0 0 + 5 %", "10"},
    {"5 %", "0,05"},
    {"5 + 3 CE 4 =", "9"},
    {"7 / 0 =", "7", "Δεν διαιρέσω με 0"},
    {"1 2 . 5 .", "12,5"},
    {". 5", "0,5"},
    {"- . 5", "-0,5"},
    {"- 5", "-5,"},
    {"5 + - 3 =", "2"},
    {"1 / 3 =", "0,3333333"},
    {"8 - 3 = - 1 =", "4"},
    {"2 + 3 = 7 X 2 =", "14"},
    {"5 + 3 C", "0."},
    {"5 + 3 C 2 X 3 =", "6"},
    // An operator or the percent key on the lone minus does nothing.
    {"5 + - + 3 =", "2"},
    {"5 + - % 3 =", "2"},
    // Beyond the range of a Single, typed or computed: the accumulator stays.
    {"1 + 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 =", "1",
     "Ο αριθμός είναι πολύ μεγάλος"},
    {"2 X 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 X 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 =", "2E+20",
     "Ο αριθμός είναι πολύ μεγάλος"},
};

QStringList Keys(const Case& c)
{
    // Skipping empty parts makes the empty key string a list of no keys, so the first row checks
    // the display before anything is pressed.
    return QString::fromUtf8(c.keys).split(u' ', Qt::SkipEmptyParts);
}

TEST(CalculatorKeysTest, SequencesGiveTheirDisplay)
{
    for (const Case& c : Cases) {
        // A new object for each row, so no accumulator or pending operator reaches the next one.
        CalculatorKeys keys;
        QStringList messages;
        keys.Message = [&](const QString& text) { messages << text; };
        // Press returns false for a caption it does not know; the assertion then ends the whole
        // test, since the rest of the sequence would mean something else.
        for (const QString& k : Keys(c))
            ASSERT_TRUE(keys.Press(k)) << c.keys << " / " << k.toStdString();
        EXPECT_EQ(keys.ReadOut, QString::fromUtf8(c.display)) << c.keys;
        // The whole list is compared, so a repeated message fails the row just as a missing or
        // unexpected one does.
        EXPECT_EQ(messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.keys;
    }
}

// A key held down types more digits than any number has: the operator and
// the percent key tell the user and keep the accumulator, with no error.
TEST(CalculatorKeysTest, DigitsBeyondAnyNumberAreRefusedWithAMessage)
{
    // Each ending follows "1 +" and the long entry. With "=" or "%" the accumulator must stay 1.
    // With "+", "2", "=" the result is 1 + 2 = 3, which shows that the refused digits are dropped
    // and do not join the next operand.
    const std::pair<QStringList, float> endings[] = {{{"="}, 1.0f}, {{"%"}, 1.0f}, {{"+", "2", "="}, 3.0f}};
    for (const auto& [ending, accumulator] : endings) {
        CalculatorKeys keys;
        QStringList messages;
        keys.Message = [&](const QString& text) { messages << text; };
        for (const char* k : {"1", "+"})
            keys.Press(QString::fromLatin1(k));
        // 400 nines are about 1E+400, beyond a double too (about 1.8E+308). The 40 nines in the
        // table only pass the limit of a Single, so this reaches a failure that those rows do not.
        for (int i = 0; i < 400; ++i)
            keys.Press(QStringLiteral("9"));
        for (const QString& k : ending)
            ASSERT_NO_THROW(keys.Press(k)) << ending.join(u' ').toStdString();
        EXPECT_EQ(keys.Accumulator, accumulator) << ending.join(u' ').toStdString();
        // value(0) gives an empty string when no message came, so that case fails the comparison
        // instead of reading past the end of the list.
        EXPECT_EQ(messages.value(0), TooLarge) << ending.join(u' ').toStdString();
    }
}

TEST(CalculatorKeysTest, ClearEntryKeepsThePendingOperationAndClearResetsAll)
{
    CalculatorKeys keys;
    // CE drops only the 3: the 5 stays in the accumulator and the plus stays pending, so another
    // operand could follow.
    for (const char* k : {"5", "+", "3", "CE"})
        keys.Press(QString::fromLatin1(k));
    EXPECT_EQ(keys.Accumulator, 5.0f);
    EXPECT_EQ(keys.PendingOperator, QStringLiteral("+"));
    EXPECT_EQ(keys.LastInputKind, QStringLiteral("CE"));
    keys.Press(QStringLiteral("C"));
    EXPECT_EQ(keys.Accumulator, 0.0f);
    EXPECT_EQ(keys.OperandCount, 0);
    // No pending operator is stored as one blank, not as an empty string.
    EXPECT_EQ(keys.PendingOperator, QStringLiteral(" "));
    EXPECT_EQ(keys.LastInputKind, QStringLiteral("NONE"));
    EXPECT_FALSE(keys.Press(QStringLiteral("E")));
}

class CalculatorFormTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        f = std::make_unique<Calculator>();
        f->Show();
    }
    void TearDown() override
    {
        // The form goes first, while what the base SetUp prepared still stands.
        f.reset();
        ProgramFolderTest::TearDown();
    }
    // Gives the texts of the logged prompts and, on the way, checks the kind, style and title of
    // each. A prompt of another kind therefore fails any test that calls this, even if its text is
    // right.
    QStringList Messages() const
    {
        QStringList out;
        for (const forms::Prompt& p : forms::Script::Log()) {
            EXPECT_EQ(p.kind, forms::Prompt::Message);
            EXPECT_EQ(p.style, forms::vbExclamation);
            EXPECT_EQ(p.title, QStringLiteral("Calculator"));
            out << p.text;
        }
        return out;
    }
    forms::CommandButton* KeyOf(const QString& k) const
    {
        if (k.size() == 1 && k[0].isDigit())
            return f->Number[k[0].digitValue()];
        // The order of this list is the index into the form's Operator array: "/" is 0, "+" is 1,
        // "X" is 2, "-" is 3 and "=" is 4.
        static const QStringList operators = {"/", "+", "X", "-", "="};
        if (operators.contains(k))
            return f->Operator[int(operators.indexOf(k))];
        if (k == QLatin1String("."))
            return f->Decimal1[10];
        if (k == QLatin1String("C"))
            return f->Cancel[0];
        if (k == QLatin1String("CE"))
            return f->CancelEntry[1];
        // Whatever is left counts as the percent key, so a new caption in Cases needs its own
        // branch above.
        return f->Percent;
    }
    std::unique_ptr<Calculator> f;
};

TEST_F(CalculatorFormTest, SequencesByMouse)
{
    for (const Case& c : Cases) {
        // One form serves all rows: C brings it back to the start, and only then is the log
        // cleared, so each row sees its own messages.
        f->Cancel[0]->click();
        forms::Script::ClearLog();
        for (const QString& k : Keys(c))
            QTest::mouseClick(KeyOf(k), Qt::LeftButton);
        EXPECT_EQ(f->ReadOut->Caption(), QString::fromUtf8(c.display)) << c.keys;
        EXPECT_EQ(Messages(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.keys;
    }
}

TEST_F(CalculatorFormTest, SequencesByKeyboard)
{
    for (const Case& c : Cases) {
        if (QString::fromUtf8(c.keys).contains(u'%'))
            continue;                      // the percent sign has no key
        // The keys go to several different buttons in this test, because a typed character must
        // work whichever button receives it.
        QTest::keyClick(f->Number[1], 'c');
        forms::Script::ClearLog();
        for (const QString& k : Keys(c)) {
            // Enter stands for "=", the asterisk for "X", and small c and e for C and CE; the
            // other captions are typed as they are.
            if (k == QLatin1String("="))
                QTest::keyClick(f->Number[5], Qt::Key_Return);
            else if (k == QLatin1String("X"))
                QTest::keyClick(f->Number[5], '*');
            else if (k == QLatin1String("C"))
                QTest::keyClick(f->Number[2], 'c');
            else if (k == QLatin1String("CE"))
                QTest::keyClick(f->Operator[1], 'e');
            else
                QTest::keyClick(f->Number[5], k.toLatin1().at(0));
        }
        EXPECT_EQ(f->ReadOut->Caption(), QString::fromUtf8(c.display)) << c.keys;
        EXPECT_EQ(Messages(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList()) << c.keys;
    }
}

TEST_F(CalculatorFormTest, OtherKeysOfTheKeyboard)
{
    struct KeyCase {
        std::function<void()> press;
        const char* display;
    };
    auto type = [&](const char* s) { QTest::keyClicks(f->Number[5], QString::fromLatin1(s)); };
    // Delete acts as C, not as CE: after 5+3, Delete and 2= the display is "2,", while CE would
    // have kept the 5 and given 7. A typed comma is taken as the decimal key, like the dot.
    const KeyCase cases[] = {
        {[&] { type("12,5"); }, "12,5"},
        {[&] { type("53"); QTest::keyClick(f->Number[5], Qt::Key_Delete); }, "0."},
        {[&] { type("5+3"); QTest::keyClick(f->Number[5], Qt::Key_Delete); type("2="); }, "2,"},
        // Capital C and E, the percent sign and other keys do nothing.
        {[&] { type("53CE%a "); }, "53,"},
    };
    for (const KeyCase& c : cases) {
        f->Cancel[0]->click();
        c.press();
        EXPECT_EQ(f->ReadOut->Caption(), QString::fromUtf8(c.display)) << c.display;
    }
    // Space and Enter never press the key that has the focus.
    f->Cancel[0]->click();
    f->Number[7]->SetFocus();
    // Had the space pressed the focused button, the display would read "7,".
    QTest::keyClick(f->Number[7], Qt::Key_Space);
    EXPECT_EQ(f->ReadOut->Caption(), QStringLiteral("0."));
}

TEST_F(CalculatorFormTest, AKeyShowsPressedWhileTheButtonIsHeld)
{
    // The digit is entered on release: while the button is down the display still reads "0.".
    QTest::mousePress(f->Number[9], Qt::LeftButton);
    EXPECT_TRUE(f->Number[9]->isDown());
    EXPECT_EQ(f->ReadOut->Caption(), QStringLiteral("0."));
    QTest::mouseRelease(f->Number[9], Qt::LeftButton);
    EXPECT_FALSE(f->Number[9]->isDown());
    EXPECT_EQ(f->ReadOut->Caption(), QStringLiteral("9,"));
}

// The opener's side: it shows the calculator modally and reads the display.
TEST(CalculatorOpenerTest, EscAndTheSwitchReturnTheDisplay)
{
    // There is no fixture here, so the test calls App and Begin itself and must reach End at the
    // bottom.
    testsupport::App();
    forms::Script::Begin();
    struct OpenCase {
        std::function<void(Calculator*)> action;
        const char* read;
    };
    // Closing does not finish a sum: after 12+3 and Esc the opener reads "3,", the entry on
    // display. With Return first the sum is worked out and it reads "15".
    const OpenCase cases[] = {
        {[](Calculator* c) { QTest::keyClick(c, Qt::Key_Escape); }, "0."},
        {[](Calculator* c) { QTest::keyClicks(c, "12+3"); QTest::keyClick(c, Qt::Key_Escape); }, "3,"},
        {[](Calculator* c) { QTest::keyClicks(c, "12+3"); QTest::keyClick(c, Qt::Key_Return);
                             QTest::mouseClick(c->dxCheckEdit1, Qt::LeftButton); }, "15"},
    };
    for (const OpenCase& oc : cases) {
        Calculator c;
        bool hidden = false;
        // The handler must be in place before ShowModal, which runs it as the user's side. It
        // notes whether the form is hidden right after the action, so the hiding is known to come
        // from the action itself.
        forms::Script::OnModal([&](QWidget* w) {
            auto* calc = static_cast<Calculator*>(w);
            EXPECT_EQ(calc->dxCheckEdit1->Value(), 1);
            EXPECT_EQ(calc->ReadOut->Caption(), QStringLiteral("0."));
            oc.action(calc);
            hidden = calc->isHidden();
        });
        forms::ShowModal(&c);
        EXPECT_TRUE(hidden) << oc.read;
        // Read before Unload, as an opener does, because the display is the only answer the form
        // gives.
        EXPECT_EQ(c.ReadOut->Caption(), QString::fromUtf8(oc.read));
        c.Unload();
    }
    forms::Script::End();
}

} // namespace
