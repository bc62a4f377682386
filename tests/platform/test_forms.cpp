// The forms kit driven headless: scripted prompts, modal forms, the
// hourglass guard, Enter as Tab and the text-box styles.
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <stdexcept>
#include <gtest/gtest.h>
#include "tests/support/TestApp.h"

namespace {

using testsupport::App;

// Shows a window and waits until it is the active one, so that focus moves
// as it would on screen.
void ShowActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 2000) QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), w);
}

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        forms::Script::Begin();
    }
    void TearDown() override { forms::Script::End(); }
};

TEST_F(FormsTest, ScriptedPromptsTakeQueuedAnswersOrTheFirstButton)
{
    struct Case { int style; int queued; int expected; };
    const Case cases[] = {
        {forms::vbOKOnly, 0, forms::vbOK},
        {forms::vbYesNo + forms::vbQuestion, 0, forms::vbYes},
        {forms::vbYesNo + forms::vbQuestion, forms::vbNo, forms::vbNo},
        {forms::vbOKCancel, forms::vbCancel, forms::vbCancel},
        {forms::vbAbortRetryIgnore, 0, forms::vbAbort},
    };
    for (const Case& c : cases) {
        forms::Script::Begin();
        if (c.queued) forms::Script::Answer(c.queued);
        EXPECT_EQ(forms::MsgBox(QStringLiteral("Σίγουρα;"), c.style, QStringLiteral("T")), c.expected)
            << c.style;
        ASSERT_EQ(forms::Script::Log().size(), 1u);
        EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Message);
        EXPECT_EQ(forms::Script::Log()[0].style, c.style);
        EXPECT_EQ(forms::Script::Log()[0].text, QStringLiteral("Σίγουρα;"));
        EXPECT_EQ(forms::Script::Pending(), 0);
    }
}

TEST_F(FormsTest, BalloonAndInputsAreLoggedInOrder)
{
    forms::Balloon bal;
    bal.SetManualPosition(693.5, 550);
    forms::Script::Answer(forms::vbNo);
    forms::Script::Type(QStringLiteral("Νέο όνομα"));
    forms::Script::Type(QStringLiteral("/tmp/a.mdb"));

    EXPECT_EQ(bal.MsgBalloon(QStringLiteral("Διαγραφή;"), 36, QStringLiteral("Προσοχή")), 7);
    EXPECT_EQ(bal.MsgBalloon(QStringLiteral("Έτοιμο"), 64, QStringLiteral("Προσοχή")), 1);
    EXPECT_EQ(forms::InputBox(QStringLiteral("Όνομα")), QStringLiteral("Νέο όνομα"));
    EXPECT_EQ(forms::GetOpenFileName(nullptr, QStringLiteral("Άνοιγμα"), QStringLiteral("/tmp"),
                                     QStringLiteral("Βάσεις (*.mdb)|*.mdb")),
              QStringLiteral("/tmp/a.mdb"));
    EXPECT_EQ(bal.InputBalloon(QStringLiteral("Ποσό"), QStringLiteral("Προσοχή"), QStringLiteral("1")),
              QString());   // nothing queued: an empty text

    const auto& log = forms::Script::Log();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].kind, forms::Prompt::Balloon);
    EXPECT_EQ(log[0].style, 36);
    EXPECT_EQ(log[0].title, QStringLiteral("Προσοχή"));
    EXPECT_EQ(log[0].position, QPointF(693.5, 550));
    EXPECT_EQ(log[2].kind, forms::Prompt::Input);
    EXPECT_EQ(log[3].kind, forms::Prompt::OpenFile);
    EXPECT_EQ(log[4].kind, forms::Prompt::BalloonInput);
    EXPECT_EQ(forms::Script::Pending(), 0);
}

// A dialog in the program's manner: its OK button stores the answer and
// hides the form; the opener reads it after the modal show.
class AskForm : public forms::Form {
public:
    AskForm()
    {
        Text1 = new forms::TextBox(this);
        Command1 = new forms::CommandButton(QStringLiteral("OK"), this);
        Command1->Click = [this] {
            forms::Hourglass busy;
            if (!busy) return;
            answer = Text1->Text();
            Hide();
        };
    }
    forms::TextBox* Text1;
    forms::CommandButton* Command1;
    QString answer;
    int loads = 0;
protected:
    void Form_Load() override { ++loads; }
};

TEST_F(FormsTest, ModalFormIsDrivenThroughItsOwnButtons)
{
    AskForm f;
    forms::Script::OnModal([](QWidget* w) {
        auto* form = static_cast<AskForm*>(w);
        EXPECT_TRUE(form->IsLoaded());
        EXPECT_TRUE(form->isVisible());
        form->Text1->TypeText(QStringLiteral("abc"));
        form->Command1->click();
    });
    f.ShowModal();
    EXPECT_EQ(f.answer, QStringLiteral("abc"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.loads, 1);
    ASSERT_EQ(forms::Script::Log().size(), 1u);
    EXPECT_EQ(forms::Script::Log()[0].kind, forms::Prompt::Modal);
    EXPECT_EQ(forms::Script::Log()[0].form, &f);

    // Without a queued action the form is hidden at once; it stays loaded.
    f.ShowModal();
    EXPECT_EQ(f.loads, 1);
    EXPECT_TRUE(f.Unload());
    f.ShowModal();
    EXPECT_EQ(f.loads, 2);
}

// A form whose load fails: a database or file error leaves Load as a
// LoadError with the same number and text (also one out of a form it
// opened), any other failure as it was; the form is never shown.
class FailingLoadForm : public forms::Form {
public:
    std::function<void()> fail;
protected:
    void Form_Load() override { fail(); }
};

TEST_F(FormsTest, ADatabaseErrorInALoadLeavesAsALoadError)
{
    const struct {
        const char* name;
        std::function<void()> fail;
        bool loadError;
    } cases[] = {
        {"engine error", [] { throw rt::Error(3265, QStringLiteral("Item not found in this collection.")); }, true},
        {"inner form", [] {
             FailingLoadForm inner;
             inner.fail = [] { throw rt::Error(3265, QStringLiteral("Item not found in this collection.")); };
             inner.Load();
         }, true},
        {"other failure", [] { throw std::logic_error("bad"); }, false},
    };
    for (const auto& c : cases) {
        FailingLoadForm f;
        f.fail = c.fail;
        forms::Script::ClearLog();
        try {
            f.ShowModal();
            ADD_FAILURE() << c.name;
        } catch (const forms::LoadError& e) {
            EXPECT_TRUE(c.loadError) << c.name;
            EXPECT_EQ(e.Number(), 3265) << c.name;
            EXPECT_EQ(e.Description(), QStringLiteral("Item not found in this collection.")) << c.name;
        } catch (const std::logic_error&) {
            EXPECT_FALSE(c.loadError) << c.name;
        }
        EXPECT_TRUE(forms::Script::Log().empty()) << c.name;
        EXPECT_FALSE(f.isVisible()) << c.name;
    }
}

// A form whose load failed was never loaded: the next Show runs its load
// again, rather than showing a form half filled.
TEST_F(FormsTest, AFormWhoseLoadFailedIsLoadedAgainWhenShownAgain)
{
    FailingLoadForm f;
    int loads = 0;
    f.fail = [&] {
        if (++loads == 1) throw rt::Error(3078, QStringLiteral("The table cannot be found."));
    };
    EXPECT_THROW(f.Show(), forms::LoadError);
    EXPECT_FALSE(f.isVisible());
    f.Show();
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(f.isVisible());
    f.Unload();
}

TEST_F(FormsTest, HourglassRefusesReentryButNotAModalFormsHandlers)
{
    int runs = 0;
    std::function<void()> handler = [&] {
        forms::Hourglass busy;
        if (!busy) return;
        ++runs;
        EXPECT_TRUE(forms::IsHourglass());
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        handler();   // a second click while busy returns at once
    };
    handler();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(forms::IsHourglass());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The handler of a form opened modally by a busy handler still runs.
    AskForm f;
    forms::Script::OnModal([](QWidget* w) { static_cast<AskForm*>(w)->Command1->click(); });
    {
        forms::Hourglass busy;
        ASSERT_TRUE(busy);
        f.Text1->SetText(QStringLiteral("x"));
        f.ShowModal();
        EXPECT_TRUE(forms::IsHourglass());
    }
    EXPECT_EQ(f.answer, QStringLiteral("x"));
    EXPECT_FALSE(forms::IsHourglass());
}

class EnterForm : public forms::Form {
public:
    EnterForm()
    {
        for (int i = 0; i < 3; ++i) {
            Text1.Load(i, new forms::TextBox(this));
            Text1[i]->move(0, 30 * i);
        }
        SetEnterMovesNext(true);
    }
    forms::ControlArray<forms::TextBox> Text1;
    int keys = 0;
protected:
    void Form_KeyPress(int& KeyAscii) override
    {
        ++keys;
        if (KeyAscii == '#') KeyAscii = 0;   // the form refuses a character before any box sees it
        if (KeyAscii == '.') KeyAscii = ',';
    }
};

TEST_F(FormsTest, EnterIsSwallowedAndMovesToTheNextControl)
{
    EnterForm f;
    ShowActive(&f);
    int enters = 0;
    f.Text1[0]->KeyPress = [&](int& k) { enters += k == 13; };
    f.Text1[0]->setFocus();
    f.Text1[0]->TypeText(QStringLiteral("1#2.\r"));
    EXPECT_EQ(f.Text1[0]->Text(), QStringLiteral("12,"));
    EXPECT_EQ(enters, 0);   // the box never sees the Enter
    EXPECT_EQ(f.keys, 5);
    EXPECT_EQ(QApplication::focusWidget(), f.Text1[1]);
    f.Text1[1]->TypeText(QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), f.Text1[2]);
    EXPECT_EQ(f.Text1[1]->Text(), QString());
}

TEST_F(FormsTest, TextBoxStylesApplyToTypedAndPastedText)
{
    struct Case { bool digits; bool upper; int maxLength; QString typed; QString pasted; QString expected; };
    const Case cases[] = {
        {true, false, 0, QStringLiteral("1a2β3 4"), QStringLiteral("56"), QStringLiteral("123456")},
        {true, false, 0, QStringLiteral("12"), QStringLiteral("3x"), QStringLiteral("12")},   // paste refused whole
        {false, true, 0, QStringLiteral("abc άλφα ς"), QStringLiteral("ωμέγα"), QStringLiteral("ABC ΆΛΦΑ ΣΩΜΈΓΑ")},
        {false, false, 4, QStringLiteral("abcdef"), QString(), QStringLiteral("abcd")},
        {false, false, 4, QStringLiteral("ab"), QStringLiteral("cdef"), QStringLiteral("abcd")},
    };
    for (const Case& c : cases) {
        forms::TextBox box;
        if (c.digits) box.SetNumericOnly();
        if (c.upper) box.SetUpperCase();
        box.SetMaxLength(c.maxLength);
        box.TypeText(c.typed);
        box.PasteText(c.pasted);
        EXPECT_EQ(box.Text(), c.expected) << c.typed.toStdString();
    }
    // The program may put a longer text in than the user may type.
    forms::TextBox box;
    box.SetMaxLength(2);
    box.SetText(QStringLiteral("12345"));
    EXPECT_EQ(box.Text(), QStringLiteral("12345"));
}

// The paste of the box's right-button menu passes the same checks as typed
// text: a digits-only box refuses "3x" whole, a key hook replaces as typed.
TEST_F(FormsTest, TheMenusPasteChecksAsTypedTextDoes)
{
    struct Case { bool digits; QString pasted; QString expected; };
    const Case cases[] = {
        {true, QStringLiteral("3x"), QStringLiteral("12")},
        {false, QStringLiteral("3.5"), QStringLiteral("123,5")},
    };
    for (const Case& c : cases) {
        forms::TextBox box;
        if (c.digits) box.SetNumericOnly();
        else box.KeyPress = [](int& KeyAscii) { if (KeyAscii == '.') KeyAscii = ','; };
        box.show();
        box.TypeText(QStringLiteral("12"));
        QApplication::clipboard()->setText(c.pasted);
        QContextMenuEvent menuAt(QContextMenuEvent::Mouse, box.rect().center(), box.mapToGlobal(box.rect().center()));
        QApplication::sendEvent(&box, &menuAt);
        QMenu* shown = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) shown = menu;
        ASSERT_NE(shown, nullptr);
        QAction* paste = forms::PasteEntryOf(shown);
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        shown->close();
        EXPECT_EQ(box.Text(), c.expected) << c.pasted.toStdString();
    }
}

TEST_F(FormsTest, KeyPressHookRefusesOrReplacesCharacters)
{
    forms::TextBox box;
    std::vector<int> seen;
    box.KeyPress = [&](int& k) {
        seen.push_back(k);
        if (k == ',') k = 0;
        if (k == '.') k = ',';
    };
    box.SetNumericOnly();    // styles apply to what the hook lets through
    box.TypeText(QStringLiteral("1,2.3"));
    EXPECT_EQ(box.Text(), QStringLiteral("123"));
    EXPECT_EQ(seen, (std::vector<int>{'1', ',', '2', '.', '3'}));

    forms::TextBox plain;
    plain.KeyPress = [](int& k) { if (k == '.') k = ','; };
    plain.TypeText(QStringLiteral("1.5\r"));
    EXPECT_EQ(plain.Text(), QStringLiteral("1,5"));
}

TEST_F(FormsTest, SelectOnFocusSelectsFromTheFirstCharacter)
{
    EnterForm f;
    f.Text1[1]->SetText(QStringLiteral("abcdef"));
    f.Text1[1]->SetSelectOnFocus(3);
    f.Text1[2]->SetText(QStringLiteral("ab"));
    f.Text1[2]->SetSelectOnFocus(5);
    int got = 0;
    f.Text1[1]->GotFocus = [&] { ++got; };
    ShowActive(&f);
    f.Text1[0]->setFocus();
    f.Text1[0]->TypeText(QStringLiteral("\r"));
    EXPECT_EQ(f.Text1[1]->SelStart(), 0);
    EXPECT_EQ(f.Text1[1]->SelLength(), 3);
    EXPECT_EQ(got, 1);
    f.Text1[1]->TypeText(QStringLiteral("\r"));
    EXPECT_EQ(f.Text1[2]->SelLength(), 2);
    // A text the program put in wider than the box takes is selected whole.
    f.Text1[0]->SetMaxLength(4);
    f.Text1[0]->SetSelectOnFocus(4);
    f.Text1[0]->SetText(QStringLiteral("150,0"));
    f.Text1[0]->setFocus();
    EXPECT_EQ(f.Text1[0]->SelLength(), 5);
}

// A box entered with the mouse keeps what its focus selected, by the style
// or by its GotFocus handler; a box that selects nothing, and a later
// click, place the caret at the pointer.
TEST_F(FormsTest, AClickThatGivesTheFocusKeepsTheFocusSelection)
{
    EnterForm f;
    f.Text1[0]->SetText(QStringLiteral("0,05"));
    f.Text1[0]->SetMaxLength(4);
    f.Text1[0]->SetSelectOnFocus(4);
    f.Text1[1]->SetText(QStringLiteral("1,00"));
    f.Text1[1]->SetMaxLength(4);
    f.Text1[1]->GotFocus = [&f] {
        f.Text1[1]->SetSelStart(0);
        f.Text1[1]->SetSelLength(4);
    };
    f.Text1[2]->SetText(QStringLiteral("abcdef"));
    ShowActive(&f);
    const auto click = [](forms::TextBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    };
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        f.Text1[2]->setFocus();
        click(f.Text1[i]);
        ASSERT_EQ(QApplication::focusWidget(), f.Text1[i]);
        EXPECT_EQ(f.Text1[i]->SelStart(), 0);
        EXPECT_EQ(f.Text1[i]->SelLength(), 4);
        QTest::keyClicks(f.Text1[i], QStringLiteral("2"));
        EXPECT_EQ(f.Text1[i]->Text(), QStringLiteral("2"));
        click(f.Text1[i]);
        EXPECT_EQ(f.Text1[i]->SelLength(), 0);
    }
    click(f.Text1[2]);
    EXPECT_EQ(f.Text1[2]->SelLength(), 0);
    EXPECT_EQ(f.Text1[2]->SelStart(), 0);
}

TEST_F(FormsTest, ListAndCheckBoxRaiseClick)
{
    forms::ListBox list;
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    list.AddItem(QStringLiteral("α"));
    list.AddItem(QStringLiteral("β"));
    list.SetItemData(1, 42);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    list.SetListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.ItemData(list.ListIndex()), 42);
    EXPECT_EQ(list.List(1), QStringLiteral("β"));
    list.SetListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 1);

    forms::CheckBox check;
    int ticks = 0;
    check.Click = [&] { ++ticks; };
    check.SetValue(1);
    check.SetValue(1);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(check.Value(), 1);
}

TEST_F(FormsTest, LabelShowsItsAccessKeyUnderlined)
{
    struct Case { const char* caption; const char* shown; };
    const Case cases[] = {{"&2.Εργο", "2.Εργο"}, {"Α&&Β", "Α&Β"}, {"<b>Όνομα</b>", "<b>Όνομα</b>"}, {"τέλος&", "τέλος&"}};
    for (const Case& c : cases) {
        forms::Label l(QString::fromUtf8(c.caption));
        EXPECT_EQ(l.Caption(), QString::fromUtf8(c.caption));
        QTextDocument doc;
        if (l.textFormat() == Qt::RichText) doc.setHtml(l.text());
        else doc.setPlainText(l.text());
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.shown)) << c.caption;
    }
    forms::Label l(QStringLiteral("&Όνομα"));
    EXPECT_TRUE(l.text().contains(QStringLiteral("<u>Ό</u>")));
}

TEST_F(FormsTest, TwipsGeometryAndCentring)
{
    forms::Form f;
    f.Move(1500, 3000);
    f.Resize(4500, 3000);
    EXPECT_EQ(f.Left(), 1500);
    EXPECT_EQ(f.Top(), 3000);
    EXPECT_EQ(f.Width(), 4500);
    EXPECT_EQ(f.Height(), 3000);

    struct Case { QRect area; int w, h; QPoint expected; };
    const Case cases[] = {
        {QRect(0, 0, 800, 600), 6000, 4500, QPoint(3000, 2250)},
        {QRect(40, 0, 760, 600), 6000, 4500, QPoint(600 + 2700, 2250)},   // task bar on the left
        {QRect(40, 10, 761, 601), 6000, 4500, QPoint(600 + 2707, 150 + 2257)},   // odd: 5415/2, 4515/2
        {QRect(0, 0, 100, 100), 1515, 1515, QPoint(-7, -7)},   // larger: -15/2 toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(forms::CenteredTwips(c.area, c.w, c.h), c.expected) << c.area.left();
}

// Without a script the prompts are real windows; a timer presses the button
// with the given caption in whatever modal window is up.
void PressLater(const QString& caption, std::function<void(QWidget*)> inspect = {})
{
    QTimer::singleShot(0, [caption, inspect] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        if (inspect) inspect(w);
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == caption) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << caption.toStdString();
    });
}

// CR, LF and CR LF each break the line of a label, a balloon and a message
// box: the text the widget shows has two lines, and it is as tall as two.
TEST_F(FormsTest, EveryLineEndBreaksTheLineOfLabelsBalloonsAndMessages)
{
    forms::Script::End();
    // The label among a window's labels that shows the text, and its lines.
    auto lines = [](QWidget* window) {
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->text().startsWith(u'a') && l->text().endsWith(u'b'))
                return l->sizeHint().height() >= 2 * l->fontMetrics().height() ? l->text() : QStringLiteral("<one line>");
        return QStringLiteral("<none>");
    };
    for (const char* text : {"a\rb", "a\nb", "a\r\nb"}) {
        SCOPED_TRACE(QByteArray(text).toPercentEncoding().toStdString());
        forms::Label label(QString::fromLatin1(text));
        EXPECT_EQ(label.Caption(), QString::fromLatin1(text));
        EXPECT_EQ(label.text(), QStringLiteral("a\nb"));
        EXPECT_GE(label.sizeHint().height(), 2 * label.fontMetrics().height());

        QString balloon, message;
        forms::Balloon bal;
        PressLater(QStringLiteral("&Ok"), [&](QWidget* w) { balloon = lines(w); });
        bal.MsgBalloon(QString::fromLatin1(text), 64, QStringLiteral("Προσοχή"));
        EXPECT_EQ(balloon, QStringLiteral("a\nb"));
        PressLater(QStringLiteral("&Ok"), [&](QWidget* w) { message = lines(w); });
        forms::MsgBox(QString::fromLatin1(text));
        EXPECT_EQ(message, QStringLiteral("a\nb"));
    }
}

// The standard dialogs speak Greek once the program has installed the
// translations: the file dialog's buttons and labels and the printer
// chooser's, read from the widgets.
TEST_F(FormsTest, StandardDialogsShowGreekTexts)
{
    forms::Script::End();
    forms::InstallGreekTranslations();
    struct Removed {
        ~Removed() { forms::RemoveGreekTranslations(); }
    } removed;
    // The texts of the window's buttons and labels, then Escape.
    QStringList texts;
    auto read = [&texts] {
        QTimer::singleShot(0, [&texts] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            texts.clear();
            texts << w->windowTitle();
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
                if (!b->text().isEmpty()) texts << b->text();
            for (QLabel* l : w->findChildren<QLabel*>())
                if (!l->text().isEmpty()) texts << l->text();
            static_cast<QDialog*>(w)->reject();
        });
    };
    read();
    EXPECT_EQ(forms::GetSaveFileName(nullptr, QStringLiteral("Αποθήκευση"), QDir::tempPath(), QStringLiteral("Κείμενο|*.txt")),
              QString());
    for (const char* greek : {"&Αποθήκευση", "Άκυρο", "Αναζήτηση σε:", "Όνομα &αρχείου:", "Αρχεία τύπου:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(greek))) << greek << " in " << texts.join(u'|').toStdString();
    for (const char* english : {"&Save", "Cancel", "Look in:", "File &name:", "Files of type:"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;

    read();
    forms::PrintChoice choice;
    choice.printers = {QStringLiteral("PDF")};
    choice.printer = QStringLiteral("PDF");
    choice.max = 3;
    EXPECT_FALSE(forms::ChoosePrint(nullptr, choice));
    for (const char* greek : {"Εκτύπωση", "Εντάξει", "Άκυρο", "Εκτυπωτής:", "Αντίτυπα:", "Όλες", "Σελίδες"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(greek))) << greek << " in " << texts.join(u'|').toStdString();

    read();
    EXPECT_EQ(forms::ChoosePrinter(nullptr, {QStringLiteral("PDF")}, QStringLiteral("PDF")), QString());
    for (const char* greek : {"Εκτύπωση", "Εντάξει", "Άκυρο", "Εκτυπωτής:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(greek))) << greek << " in " << texts.join(u'|').toStdString();

    // The colour chooser of the settings and of the drawing's colours.
    read();
    EXPECT_EQ(forms::ChooseColour(nullptr, 0xC0FFC0), -1);
    for (const char* greek : {"Επιλογή χρώματος", "&Βασικά χρώματα", "Προσαρμοσμέ&να χρώματα",
                              "Π&ροσθήκη στα προσαρμοσμένα χρώματα", "&Λήψη χρώματος από την οθόνη", "&Απόχρωση:",
                              "&Κορεσμός:", "&Φωτεινότητα:", "Κόκκ&ινο:", "&Πράσινο:", "&Μπλε:", "Εντάξει", "Άκυρο"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(greek))) << greek << " in " << texts.join(u'|').toStdString();
    for (const char* english : {"Select Color", "&Basic colors", "&Custom colors", "&Red:", "Hu&e:"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
}

TEST_F(FormsTest, RealDialogsShowTheProgramsButtons)
{
    forms::Script::End();
    PressLater(QStringLiteral("&Όχι"));
    EXPECT_EQ(forms::MsgBox(QStringLiteral("Διαγραφή;"), forms::vbYesNo + forms::vbQuestion), forms::vbNo);

    forms::Balloon bal;
    bal.SetProperty(forms::BalloonButtonCaptions, QStringLiteral("&Ok;&Άκυρο;&Abort;&Retry;&Ignore;&Ναι;&Όχι"));
    bal.SetManualPosition(120, 80);
    bool inspected = false;
    PressLater(QStringLiteral("&Ναι"), [&](QWidget* window) {
        inspected = true;
        EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(window->pos(), QPoint(120, 80));
        bool titled = false;
        for (QLabel* l : window->findChildren<QLabel*>()) titled |= l->text() == QStringLiteral("Προσοχή");
        EXPECT_TRUE(titled);
    });
    EXPECT_EQ(bal.MsgBalloon(QStringLiteral("Διαγραφή;"), 36, QStringLiteral("Προσοχή")), forms::vbYes);
    EXPECT_TRUE(inspected);

    AskForm f;
    f.Text1->SetText(QStringLiteral("ok"));
    PressLater(QStringLiteral("OK"));
    f.ShowModal();   // returns once the button has hidden the form
    EXPECT_EQ(f.answer, QStringLiteral("ok"));
    EXPECT_FALSE(f.isVisible());
}

// Escape and the window's close box on a real message box and a real
// balloon, per button set: a box with Cancel answers Cancel, an OK-only box
// answers OK, and a box without Cancel stays up (its close box is off) until
// the user presses one of its buttons.
TEST_F(FormsTest, EscapeAndCloseNeverAnswerForTheUserWithoutACancelButton)
{
    forms::Script::End();
    struct Case {
        int style;
        int dismissed;       // the answer to Escape or close; 0: the box stays up
        const char* press;   // the button pressed when it stays up
        int pressed;
    };
    const Case cases[] = {
        {forms::vbOKOnly, forms::vbOK, nullptr, 0},
        {forms::vbOKCancel, forms::vbCancel, nullptr, 0},
        {forms::vbAbortRetryIgnore, 0, "&Retry", forms::vbRetry},
        {forms::vbYesNoCancel, forms::vbCancel, nullptr, 0},
        {forms::vbYesNo, 0, "&Ναι", forms::vbYes},
        {forms::vbRetryCancel, forms::vbCancel, nullptr, 0},
    };
    enum Way { Escape, Close };
    for (const bool balloon : {false, true})
        for (const Way way : {Escape, Close})
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << (balloon ? "balloon " : "message box ")
                                                  << (way == Escape ? "Escape " : "close ") << c.style);
                bool up = false, closeBox = false;
                QTimer::singleShot(0, [&] {
                    QWidget* w = QApplication::activeModalWidget();
                    ASSERT_NE(w, nullptr);
                    closeBox = w->windowFlags().testFlag(Qt::WindowCloseButtonHint);
                    if (way == Escape)
                        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
                    else
                        w->close();
                    QApplication::processEvents();
                    up = w->isVisible();
                    if (!up) return;
                    for (QPushButton* b : w->findChildren<QPushButton*>())
                        if (c.press && b->text() == QString::fromUtf8(c.press)) {
                            b->click();
                            return;
                        }
                    static_cast<QDialog*>(w)->done(0);   // never left open
                    ADD_FAILURE() << "stayed up without a button to press";
                });
                const int style = c.style + forms::vbQuestion;
                forms::Balloon bal;
                const int answer = balloon ? bal.MsgBalloon(QStringLiteral("Να τις φυλάξω;"), style, QStringLiteral("Προσοχή"))
                                           : forms::MsgBox(QStringLiteral("Να τις φυλάξω;"), style);
                EXPECT_EQ(up, c.dismissed == 0);
                EXPECT_EQ(answer, c.dismissed ? c.dismissed : c.pressed);
                if (!balloon) {
                    EXPECT_EQ(closeBox, c.dismissed != 0);
                }
            }
}

} // namespace
