// The palette's colour editors, the alignment, the deletion and renaming
// of user symbols, and the side keys with their binding dialog.
#include "editor/EditorSettings.h"
#include "editor/Sx_DiasyndeshPlhktroy.h"
#include "platform/forms/ColourBox.h"
#include "platform/forms/Controls.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/PictureBox.h"
#include "quotation/clientbook/dialogs/FR_Metenomasia.h"
#include "tests/editor/RuzaduFixture.h"

#include <QFileInfo>
#include <QTest>
#include <QRegularExpression>

namespace ruzadutest {
namespace {

namespace ES = ruzadu::EditorSettings;
namespace KC = ruzadu::KeloCalls;

// Fixture for the palette tests. Its helpers turn the window's list, the balloons shown and the
// stored key settings into plain strings, so that a test compares whole vectors and a stray entry
// fails it too.
class RuzaduPaletteTest : public RuzaduTest {
protected:
    // Leaves the window owned by the fixture's window member: a test that resets that pointer must
    // stop using the reference returned here.
    ruzadu::SX_kentrikh& Start() { return StartCleared("2"); }
    // The name is read as UTF-8, so that Greek and Cyrillic literals reach the file system whole.
    // It must carry stamp and extension, as in "00012345_lamp.blk".
    QString Block(const char* name) const { return EditorFile(QStringLiteral("block/") + QString::fromUtf8(name)); }
    // Balloon texts in the order they were logged, so that back() is the latest. Calling back() on
    // an empty result is undefined; check that there is one first when no balloon is certain.
    std::vector<QString> BalloonTexts() const
    {
        std::vector<QString> out;
        for (const forms::Prompt& p : Prompts(forms::Prompt::Balloon)) out.push_back(p.text);
        return out;
    }
    std::vector<QString> Listed(ruzadu::SX_kentrikh& w) const
    {
        std::vector<QString> out;
        for (int i = 0; i < w.List1->ListCount(); ++i) out.push_back(w.List1->List(i));
        return out;
    }
    // Reads a side key's setting, with "-" as the default. A result of "-" therefore means the key
    // was not written, while an empty string is a stored, cleared binding.
    QString Keys(const QString& key) const
    {
        return ES::ReadProgram(QStringLiteral("EidikaPlhktra"), key, QStringLiteral("-"));
    }
};

TEST_F(RuzaduPaletteTest, APaletteColourChangeRepaintsTheFirstSwatchOfItsIndex)
{
    auto& w = Start();
    // Two swatches carry index 4. Number 3 gets the marker colour 77, which it must still have
    // afterwards, because the repaint stops at the first swatch whose tag matches.
    w.Panel2Tag[0] = QStringLiteral("4");
    w.Panel2Tag[3] = QStringLiteral("4");
    w.Panel2[3]->SetBackColor(77);
    // Makes index 4 the text colour as well; swatch 9 is expected to take the new colour below
    // although it was given no tag here.
    ruzadu::State().TextColorIndex = 4;
    w.Color2[4]->SetColor(0x123456);
    // The recorder writes numbers in decimal: 0x123456 is 1193046.
    EXPECT_TRUE(rec.Called("SetPalColor 4 1193046"));
    EXPECT_TRUE(rec.Called("SavePalette " + EditorFile(QStringLiteral("myPalette.pal")).toStdString()));
    EXPECT_EQ(w.Panel2[0]->BackColor(), 0x123456);
    EXPECT_EQ(w.Panel2[3]->BackColor(), 77);
    EXPECT_EQ(w.Panel2[9]->BackColor(), 0x123456);
    EXPECT_EQ(ruzadu::State().CurrentPenColor, 4);
    // Empties the log, so that the next check sees nothing but what editor 0 causes.
    rec.Clear();
    w.Color2[0]->SetColor(0x00ff00);
    EXPECT_TRUE(rec.calls.empty());
    // The whole log is compared: a click on editor 6 sends the pen index 6 first and then command
    // 31, and nothing else.
    w.Color2_Click(6);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"SetKeloProperty 5 6", "Command 31"}));
}

TEST_F(RuzaduPaletteTest, TheFirstColourEditorStaysBlackWhateverTheUserPicks)
{
    auto& w = Start();
    const QString file = EditorFile(QStringLiteral("myPalette.pal"));
    // Removed first, so that the file's absence at the end shows that no palette was saved during
    // the click.
    QFile::remove(file);
    // Queued before the click, because the click opens the colour choice and needs its answer
    // ready. 65280 is 0x00ff00, a colour plainly different from the black expected.
    forms::Script::Type(QStringLiteral("65280"));
    QTest::mouseClick(w.Color2[0], Qt::LeftButton);
    EXPECT_EQ(w.Color2[0]->Color(), 0);
    EXPECT_TRUE(rec.Starting("SetPalColor").empty());
    EXPECT_FALSE(QFile::exists(file));
    // The click chose black as the pen colour.
    EXPECT_EQ(ruzadu::State().CurrentPenColor, 0);
    EXPECT_TRUE(rec.Called("SetKeloProperty 5 0"));
}

TEST_F(RuzaduPaletteTest, ThePenColourFrameShowsThePenColourChosenLast)
{
    auto& w = Start();
    // The frame is found by name and index; the caption check below makes sure it is the pen
    // colour's frame before its colour is judged.
    auto* frame = qobject_cast<forms::Frame*>(w.Control(QStringLiteral("Frame1"), 4));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Caption(), QString::fromUtf8("Χρώμα γραμμής - σύμβολο"));
    // Colours as the editors hold them: blue in the high byte.
    w.Color2[6]->SetColor(0x0000ff);
    // Setting the colour alters the palette entry, the click takes it as the pen. 0x0000ff has its
    // low byte full, which is red, hence QColor(255, 0, 0).
    w.Color2_Click(6);
    EXPECT_EQ(frame->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // No click follows: changing a colour also makes it the pen colour. 0x563412 splits into blue
    // 0x56, green 0x34 and red 0x12, so the frame must show QColor(0x12, 0x34, 0x56); three
    // different bytes reveal a swapped order.
    w.Color2[7]->SetColor(0x563412);
    EXPECT_EQ(frame->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
}

TEST_F(RuzaduPaletteTest, ThePaletteFileWrittenGivesTheColoursBackOnTheRealControl)
{
    // The handed-over arguments and the job database are prepared before StartReal, which runs the
    // window with the real drawing control instead of the recorder.
    HandOver("2");
    JobDatabase();
    auto& w = StartReal();
    const QString file = EditorFile(QStringLiteral("myPalette.pal"));
    QFile::remove(file);
    // A change of entry 0 must not write the palette file; the file appears with the change of
    // entry 5.
    w.Color2[0]->SetColor(0x00ff00);
    EXPECT_FALSE(QFile::exists(file));
    w.Color2[5]->SetColor(0x204060);
    ASSERT_TRUE(QFile::exists(file));
    // Entry 5 is overwritten with black in the control, so that 0x204060 read back at the end can
    // come from nowhere but the loaded file.
    EXPECT_TRUE(KC::SetPalColor(*w.Kelo, 5, 0));
    ASSERT_TRUE(KC::LoadPalette(*w.Kelo, file));
    EXPECT_EQ(KC::GetPalColor(*w.Kelo, 5), 0x204060);
}

TEST_F(RuzaduPaletteTest, AlignmentPassesTheHandlesOneToNWithTheChoice)
{
    auto& w = Start();
    // Three selected items and six different bounds, 1 to 6. The calls expected carry 1 2 4 5,
    // that is bounds 0, 1, 3 and 4; the values 3 and 6 must not appear, and a wrong index would
    // show at once.
    rec.selectedCount = 3;
    for (int i = 0; i < 6; ++i) rec.bounds[i] = float(i + 1);
    struct Case {
        int choice;                        // -1: none ticked
        const char* value;
    };
    // The value passed is a bit for the option's index: option 2 gives 1 << 2 = 4, option 5 gives
    // 1 << 5 = 32, and no option gives 0.
    for (const Case& c : {Case{2, "4"}, Case{5, "32"}, Case{-1, "0"}}) {
        SCOPED_TRACE(c.choice);
        rec.Clear();
        // Clears the choice of the round before, which the last case needs, as it ticks nothing
        // itself.
        for (int i = 0; i < 6; ++i) w.option2[i]->SetValue(false);
        if (c.choice >= 0) w.option2[c.choice]->SetValue(true);
        w.Command2[0]->click();
        std::vector<std::string> expected;
        // One call per selected item, with handles counted from 1 and not from 0. With three
        // selected, the handles are 1, 2 and 3, in that order.
        for (int h = 1; h <= 3; ++h) expected.push_back("AlignItem 1 2 4 5 " + std::to_string(h) + " " + c.value);
        EXPECT_EQ(rec.Starting("AlignItem"), expected);
    }
    // With nothing selected the loop over handles has no round, so no call may be sent.
    rec.selectedCount = 0;
    rec.Clear();
    w.Command2[0]->click();
    EXPECT_TRUE(rec.Starting("AlignItem").empty());
}

TEST_F(RuzaduPaletteTest, DeletingAUserSymbolAsksAndKeepsTheEntryWhileTheFileStays)
{
    auto& w = Start();
    WriteFile(Block("00012345_lamp.blk"), "lamp");
    WriteFile(Block("00012346_fan.blk"), "fan");
    w.FillSymbolList();
    ASSERT_EQ(Listed(w).size(), 2u);
    // The list's order is not taken for granted: the row of "lamp" is looked up, here and in the
    // other tests with two symbols.
    const int lamp = Listed(w)[0] == QStringLiteral("lamp") ? 0 : 1;
    w.List1->SetListIndex(lamp);
    // 7 is the message box's No, 6 its Yes. After No, both the file and the entry must remain.
    forms::Script::Answer(7);
    w.Command3[1]->click();
    EXPECT_TRUE(QFile::exists(Block("00012345_lamp.blk")));
    EXPECT_EQ(Listed(w).size(), 2u);

    // A folder that refuses the deletion: the entry stays, the user is told.
    QFile::setPermissions(EditorFile(QStringLiteral("block")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    forms::Script::Answer(6);
    w.Command3[1]->click();
    // Write permission is given back before anything is checked, so that a failed check cannot
    // leave a folder the following steps are unable to write to.
    QFile::setPermissions(EditorFile(QStringLiteral("block")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A privileged user can delete despite the permissions. The file is then gone and there is no
    // refusal to check, so these expectations apply just when the file survived.
    if (QFile::exists(Block("00012345_lamp.blk"))) {
        EXPECT_EQ(Listed(w).size(), 2u);
        EXPECT_EQ(BalloonTexts().back(), QString::fromUtf8("Δεν μπόρεσα να σβήσω το σύμβολο"));
    }

    // Written again, because the attempt above may have deleted it, and the list is refilled to
    // match the folder.
    WriteFile(Block("00012345_lamp.blk"), "lamp");
    w.FillSymbolList();
    w.List1->SetListIndex(Listed(w)[0] == QStringLiteral("lamp") ? 0 : 1);
    // A value other than -1, so that the reset made by the deletion can be seen.
    ruzadu::State().ClickAction = 14;
    forms::Script::Answer(6);
    w.Command3[1]->click();
    EXPECT_FALSE(QFile::exists(Block("00012345_lamp.blk")));
    EXPECT_EQ(Listed(w), std::vector<QString>{QStringLiteral("fan")});
    EXPECT_EQ(ruzadu::State().ClickAction, -1);
    // The stamp of the deleted symbol stays in BlockStamp; it is the file name's part before the
    // underscore.
    EXPECT_EQ(w.BlockStamp, QStringLiteral("00012345"));
}

// A symbol put into the folder by hand with a stamp of nine digits is listed
// and placed: renaming and deleting it, after the user's yes, must act too.
TEST_F(RuzaduPaletteTest, ASymbolWithANineDigitStampIsRenamedAndDeleted)
{
    auto& w = Start();
    WriteFile(Block("123456789_lamp.blk"), "lamp");
    w.FillSymbolList();
    ASSERT_EQ(Listed(w), std::vector<QString>{QStringLiteral("lamp")});
    w.List1->SetListIndex(0);
    // The handler must be in place before the call that opens the dialog, since that call does not
    // return until the dialog is closed. It types the new name and confirms with button 1.
    forms::Script::OnModal([](QWidget* f) {
        auto* box = dynamic_cast<FR_Metenomasia*>(f);
        ASSERT_NE(box, nullptr);
        box->Text1->SetText(QStringLiteral("fan"));
        box->Command1[1]->click();
    });
    // 2 is the right button, the one that opens the renaming.
    w.List1_MouseDown(2);
    EXPECT_FALSE(QFile::exists(Block("123456789_lamp.blk")));
    EXPECT_TRUE(QFile::exists(Block("123456789_fan.blk")));
    // The list shows the new name without a call to FillSymbolList here: the renaming refreshes
    // it. The nine digits before the underscore stay in the file name as they were.
    ASSERT_EQ(Listed(w), std::vector<QString>{QStringLiteral("fan")});
    w.List1->SetListIndex(0);
    forms::Script::Answer(6);
    w.Command3[1]->click();
    EXPECT_FALSE(QFile::exists(Block("123456789_fan.blk")));
    EXPECT_TRUE(Listed(w).empty());
    // All nine digits are kept; cutting the stamp at eight would give "12345678".
    EXPECT_EQ(w.BlockStamp, QStringLiteral("123456789"));
    // Nothing scripted is left over, which shows that both the dialog and the question really came
    // up.
    EXPECT_EQ(forms::Script::Pending(), 0);
}

TEST_F(RuzaduPaletteTest, RenamingAUserSymbolMovesItsFileOnlyOnceTheNewOneIsThere)
{
    auto& w = Start();
    WriteFile(Block("00012345_lamp.blk"), "lamp");
    w.FillSymbolList();
    w.List1->SetListIndex(0);
    struct Case {
        const char* typed;
        const char* file;                  // the symbol's file afterwards
    };
    // The refused names come first, since each of them must leave "00012345_lamp.blk" for the next
    // round; the accepted name, which changes the file, comes last. Refused are an empty name,
    // both slashes and a name with a dot.
    for (const Case& c : {Case{"", "00012345_lamp.blk"}, Case{"a/b", "00012345_lamp.blk"}, Case{"a\\b", "00012345_lamp.blk"},
                          Case{"v1.2", "00012345_lamp.blk"}, Case{"Φωτιστικό", "00012345_Φωτιστικό.blk"}}) {
        SCOPED_TRACE(c.typed);
        forms::Script::OnModal([c](QWidget* f) {
            auto* box = dynamic_cast<FR_Metenomasia*>(f);
            ASSERT_NE(box, nullptr);
            box->Text1->SetText(QString::fromUtf8(c.typed));
            box->Command1[1]->click();
        });
        w.List1_MouseDown(2);
        // Beside the control's option files, which the editor keeps there.
        QStringList files = QDir(EditorFile(QStringLiteral("block"))).entryList(QDir::Files);
        files.removeIf([](const QString& f) { return f.endsWith(QStringLiteral(".OPT")); });
        // The whole folder is compared, so that an old file left beside the new one, or a
        // half-made copy, fails the test.
        EXPECT_EQ(files, QStringList{QString::fromUtf8(c.file)});
        w.List1->SetListIndex(0);
        // mid(9) skips the eight digits of the stamp and the underscore: "00012345_lamp.blk"
        // becomes "lamp.blk", which must equal the listed name with its extension.
        EXPECT_EQ(w.List1->Text() + QStringLiteral(".blk"), QString::fromUtf8(c.file).mid(9));
    }
    EXPECT_EQ(forms::Script::Pending(), 0);
    w.List1_MouseDown(1);                  // the left button renames nothing
    EXPECT_EQ(forms::Script::Pending(), 0);
}

TEST_F(RuzaduPaletteTest, TheRightButtonPressedOnTheListRenamesTheCurrentSymbol)
{
    auto& w = Start();
    WriteFile(Block("00012345_lamp.blk"), "lamp");
    WriteFile(Block("00012346_fan.blk"), "fan");
    w.FillSymbolList();
    w.show();
    // Brings the list's page to the front, so that its rows have real places for the mouse to
    // press.
    w.Tab1[1]->SetTab(3);
    const int lamp = Listed(w)[0] == QStringLiteral("lamp") ? 0 : 1;
    w.List1->SetListIndex(lamp);
    forms::Script::OnModal([](QWidget* f) {
        auto* box = dynamic_cast<FR_Metenomasia*>(f);
        ASSERT_NE(box, nullptr);
        box->Text1->SetText(QString::fromUtf8("Λάμπα"));
        box->Command1[1]->click();
    });
    // Pressed where the user presses it: on a row of the list, here the
    // other one, which the right button does not choose.
    const QPoint row = w.List1->visualItemRect(w.List1->item(1 - lamp)).center();
    // The press goes to the viewport, as that is the widget in which an item view receives the
    // mouse and in whose coordinates visualItemRect answers.
    QTest::mousePress(w.List1->viewport(), Qt::RightButton, {}, row);
    QTest::mouseRelease(w.List1->viewport(), Qt::RightButton, {}, row);
    EXPECT_EQ(forms::Script::Pending(), 0);
    // The row pressed was "fan", yet "lamp" is renamed: the current entry counts, not the one
    // under the pointer.
    EXPECT_TRUE(QFile::exists(Block("00012345_Λάμπα.blk")));
    EXPECT_FALSE(QFile::exists(Block("00012345_lamp.blk")));
    EXPECT_TRUE(QFile::exists(Block("00012346_fan.blk")));
}

TEST_F(RuzaduPaletteTest, ASymbolFileWithACapitalExtensionIsDeletedAndRenamedLikeAnyOther)
{
    auto& w = Start();
    const QDir folder(EditorFile(QStringLiteral("block")));
    struct Case {
        const char* action;
        const char* after;                 // the folder's files afterwards, "" for none
    };
    for (const Case& c : {Case{"delete", ""}, Case{"rename", "00012345_Φως.blk"}}) {
        SCOPED_TRACE(c.action);
        // Empties the folder between the rounds, because the listing is compared whole at the end
        // and the first case expects nothing in it.
        for (const QString& f : folder.entryList(QDir::Files)) QFile::remove(folder.filePath(f));
        WriteFile(Block("00012345_Lamp.BLK"), "lamp");
        w.FillSymbolList();
        // The extension is cut from the listed name although it is in capitals, while the name's
        // own capital L stays.
        ASSERT_EQ(Listed(w), std::vector<QString>{QStringLiteral("Lamp")});
        w.List1->SetListIndex(0);
        if (QByteArray(c.action) == "delete") {
            forms::Script::Answer(6);
            w.Command3[1]->click();
        } else {
            forms::Script::OnModal([](QWidget* f) {
                auto* box = dynamic_cast<FR_Metenomasia*>(f);
                ASSERT_NE(box, nullptr);
                box->Text1->SetText(QString::fromUtf8("Φως"));
                box->Command1[1]->click();
            });
            w.List1_MouseDown(2);
        }
        // The renamed file keeps its stamp and gets the extension in small letters, though its
        // source had capitals. An empty folder joins to an empty string, which matches "".
        EXPECT_EQ(folder.entryList(QDir::Files).join(u',').toStdString(), c.after);
        EXPECT_EQ(Listed(w).size(), *c.after ? 1u : 0u);
    }
}

// A rename the folder cannot carry out is told, and the symbol files stay
// as they were: a name longer than a file name may be, or a symbol whose
// file went away since the list was filled (another symbol of the same
// stamp already bearing the new name keeps its file).
TEST_F(RuzaduPaletteTest, ARenameTheFolderCannotCarryOutIsToldAndKeepsTheFiles)
{
    auto& w = Start();
    const QDir folder(EditorFile(QStringLiteral("block")));
    struct Case {
        const char* name;
        QString typed;
        bool lampGone;                     // the listed symbol's file removed behind the list
        const char* told;
        QStringList after;
    };
    // The long name is 200 letters of two bytes each in UTF-8, 400 bytes, above the 255 that
    // common file systems allow. The second case types the name the other symbol already has. The
    // two failures are told with different balloons.
    const Case cases[] = {
        {"too long", QString(200, QChar(0x03a6)), false, "Το όνομα περιέχει μη επιτρεπτούς χαρακτήρες",
         {QStringLiteral("00012345_fan.blk"), QStringLiteral("00012345_lamp.blk")}},
        {"file gone", QStringLiteral("fan"), true, "Δεν μπορώ να βρώ το σύμβολο στη λίστα",
         {QStringLiteral("00012345_fan.blk")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : folder.entryList(QDir::Files)) QFile::remove(folder.filePath(f));
        // Both files carry the stamp 00012345, so that renaming lamp to "fan" leads exactly to the
        // other symbol's file.
        WriteFile(Block("00012345_lamp.blk"), "lamp");
        WriteFile(Block("00012345_fan.blk"), "fan");
        w.FillSymbolList();
        ASSERT_EQ(Listed(w).size(), 2u);
        w.List1->SetListIndex(Listed(w)[0] == QStringLiteral("lamp") ? 0 : 1);
        // Removed after the list was filled and the entry chosen, so that the list still offers a
        // symbol the folder no longer has.
        if (c.lampGone) QFile::remove(Block("00012345_lamp.blk"));
        // Starts the script and its log afresh, so that the balloon checked below belongs to this
        // round.
        forms::Script::Begin();
        forms::Script::OnModal([&c](QWidget* f) {
            auto* box = dynamic_cast<FR_Metenomasia*>(f);
            ASSERT_NE(box, nullptr);
            box->Text1->SetText(c.typed);
            box->Command1[1]->click();
        });
        w.List1_MouseDown(2);
        QStringList files = folder.entryList(QDir::Files);
        files.removeIf([](const QString& f) { return f.endsWith(QStringLiteral(".OPT")); });
        EXPECT_EQ(files, c.after);
        // Three bytes are the text "fan". Had the other symbol been written over it, the size
        // would be four.
        EXPECT_EQ(QFile(Block("00012345_fan.blk")).size(), 3);
        ASSERT_FALSE(BalloonTexts().empty());
        EXPECT_EQ(BalloonTexts().back(), QString::fromUtf8(c.told));
        EXPECT_EQ(forms::Script::Pending(), 0);
    }
}

TEST_F(RuzaduPaletteTest, TheSideKeysStandTwoToARowInFourRows)
{
    auto& w = Start();
    w.show();
    w.Tab1[1]->SetTab(2);
    // The last row still on the tab's page.
    EXPECT_LE(w.SSPanel2[7]->geometry().bottom(), w.SSPanel2[7]->parentWidget()->height());
    for (int n = 0; n <= 7; ++n) {
        SCOPED_TRACE(n);
        // n - n % 2 is the left key of the row: for key 5 it is 4, and for key 4 it is 4 itself.
        const QRect key = w.SSPanel2[n]->geometry(), first = w.SSPanel2[n - n % 2]->geometry();
        EXPECT_EQ(key.top(), first.top());
        if (n % 2 == 1) {
            EXPECT_GT(key.left(), first.right());
        }
        // Key n - 2 stands right above key n: 5 lies under 3, with the same left edge and no
        // overlap. The first row has none above it.
        if (n >= 2) {
            EXPECT_GT(key.top(), w.SSPanel2[n - 2]->geometry().bottom());
            EXPECT_EQ(key.left(), w.SSPanel2[n - 2]->geometry().left());
        }
    }
}

// A key shown chosen and then not chosen again keeps the letters it had:
// the side keys their tab's small font, the symbol keys their glyph font.
TEST_F(RuzaduPaletteTest, AKeyChosenAndLetGoKeepsItsFont)
{
    auto& w = Start();
    w.show();
    w.Tab1[1]->SetTab(2);
    // Holds pointers to the window's own keys and bevel fields, good as long as the window lives.
    struct Case {
        const char* name;
        forms::CommandButton* key;
        int* bevel;
    };
    const Case cases[] = {{"side key 0", w.SSPanel2[0], &w.SSPanel2BevelOuter[0]},
                          {"side key 7", w.SSPanel2[7], &w.SSPanel2BevelOuter[7]},
                          {"symbol key 45", w.SSPanel1[45], &w.SSPanel1BevelOuter[45]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont before = c.key->font();
        // Chosen and let go twice, so that a font which shrinks or changes a little with each turn
        // is noticed as well.
        for (bool chosen : {true, false, true, false}) {
            ruzadu::SX_kentrikh::ShowKeyChosen(c.key, *c.bevel, chosen);
            // Lets pending style and font events run before the font is read; otherwise a late
            // change would slip past the checks.
            QCoreApplication::processEvents();
            // The bevel field is written through the reference passed in: 2 for a chosen key, 0
            // for one let go.
            EXPECT_EQ(*c.bevel, chosen ? 2 : 0);
            EXPECT_EQ(c.key->font().family().toStdString(), before.family().toStdString());
            EXPECT_EQ(c.key->font().pointSizeF(), before.pointSizeF());
        }
    }
}

TEST_F(RuzaduPaletteTest, ABoundSideKeyArmsItsSymbolAnUnboundOrMissingOneNothing)
{
    auto& w = Start();
    ruzadu::RuzaduState& s = ruzadu::State();
    WriteFile(Block("01091530_lamp.blk"), "lamp block");
    // Tag and caption are set by hand, without the dialog: the tag is the symbol's file name, the
    // caption what the key shows.
    w.SSPanel2[1]->SetTag(QStringLiteral("01091530_lamp.blk"));
    w.SSPanel2[1]->SetCaption(QStringLiteral("Lamp"));
    s.ClickAction = -1;
    w.SSPanel2[1]->click();
    // The click copies the bound file to one named by the stamp alone, "01091530.blk", beside the
    // original. Its content is compared, so an empty copy would not pass.
    QFile copy(Block("01091530.blk"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("lamp block"));
    // 17 is the action armed for placing the symbol. It was set to -1 before the click, so the
    // value must come from the click.
    EXPECT_EQ(s.ClickAction, 17);
    EXPECT_EQ(w.BlockStamp, QStringLiteral("01091530"));
    EXPECT_TRUE(rec.Called("SetKeloProperty 101 " + EditorFile(QStringLiteral("stoxos.cur")).toStdString()));
    EXPECT_EQ(w.SSPanel2BevelOuter[1], 2);

    // A symbol copied in with a capital extension is bound by the dialog as
    // the list shows it, and found as the folder spells it.
    WriteFile(Block("01091531_fan.BLK"), "fan block");
    // The tag says ".blk" while the file on disk ends in ".BLK": on a file system that tells them
    // apart, opening the tag's name directly would fail.
    w.SSPanel2[2]->SetTag(QStringLiteral("01091531_fan.blk"));
    w.SSPanel2[2]->SetCaption(QStringLiteral("Fan"));
    s.ClickAction = -1;
    w.SSPanel2[2]->click();
    QFile fan(Block("01091531.blk"));
    ASSERT_TRUE(fan.open(QIODevice::ReadOnly));
    EXPECT_EQ(fan.readAll(), QByteArray("fan block"));
    EXPECT_EQ(s.ClickAction, 17);

    struct Case {
        const char* tag;
        const char* caption;
        bool balloon;
    };
    // The first two cases point to a file that exists, yet do nothing, because a caption of "Κενό"
    // or none marks the key as unbound. The other three have a caption, but the folder holds no
    // file of that name, and the user is told. The unbound ones come first, while the key's bevel
    // is still 0.
    const Case cases[] = {{"01091530_lamp.blk", "Κενό", false}, {"01091530_lamp.blk", "", false},
                          {"02000000_gone.blk", "Gone", true},  {"lamp.blk", "No stamp", true},
                          {"123456789_x.blk", "Long", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        rec.Clear();
        forms::Script::ClearLog();
        // An action already under way; a click that arms nothing must leave it as it is.
        s.ClickAction = 4;
        w.SSPanel2[3]->SetTag(QString::fromUtf8(c.tag));
        w.SSPanel2[3]->SetCaption(QString::fromUtf8(c.caption));
        w.SSPanel2[3]->click();
        EXPECT_EQ(s.ClickAction, 4);
        // A key with a missing symbol still looks pressed, with bevel 2, although nothing was
        // armed; an unbound key stays flat.
        EXPECT_EQ(w.SSPanel2BevelOuter[3], c.balloon ? 2 : 0);
        EXPECT_EQ(BalloonTexts(), c.balloon ? std::vector<QString>{QString::fromUtf8("Δεν μπορώ να βρώ το σύμβολο στη λίστα")}
                                            : std::vector<QString>{});
    }
}

TEST_F(RuzaduPaletteTest, TheBindingDialogStoresClearsOrRefusesAndSurvivesARestart)
{
    auto& w = Start();
    WriteFile(Block("00012345_lamp.blk"), "lamp");
    w.FillSymbolList();
    w.SSPanel2[5]->SetTag(QStringLiteral("00012345_lamp.blk"));
    w.SSPanel2[5]->SetCaption(QStringLiteral("Old"));
    // Only queues what to do in the dialog. The action runs later, inside the SSPanel2_MouseDown
    // call that opens it, so each use must come before its call.
    const auto dialog = [](std::function<void(ruzadu::Sx_DiasyndeshPlhktroy&)> action) {
        forms::Script::OnModal([action](QWidget* f) {
            auto* d = dynamic_cast<ruzadu::Sx_DiasyndeshPlhktroy*>(f);
            ASSERT_NE(d, nullptr);
            action(*d);
        });
    };
    // "Επιστροφή" changes nothing, whatever was typed.
    dialog([](ruzadu::Sx_DiasyndeshPlhktroy& d) {
        // The dialog opens with the key's present binding: the whole file name of the tag in field
        // 0 and the caption in field 1.
        EXPECT_EQ(d.SideKeyIndex, 5);
        EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("00012345_lamp.blk"));
        EXPECT_EQ(d.Text1[1]->Text(), QStringLiteral("Old"));
        EXPECT_EQ(d.List1[0]->ListCount(), 1);
        d.Text1[1]->SetText(QStringLiteral("New"));
        d.Command1[0]->click();
    });
    w.SSPanel2_MouseDown(5, 2);
    EXPECT_EQ(w.SSPanel2[5]->Caption(), QStringLiteral("Old"));
    // Still the default: the binding was set on the key by hand, and leaving with button 0 wrote
    // nothing to the settings.
    EXPECT_EQ(Keys(QStringLiteral("Plhktro5")), QStringLiteral("-"));

    // Only the caption changed: no symbol chosen in the list.
    dialog([this](ruzadu::Sx_DiasyndeshPlhktroy& d) {
        d.Text1[1]->SetText(QStringLiteral("New"));
        // Button 1 stores, but refuses as long as no entry was chosen in the list, even with a tag
        // shown in field 0. The dialog stays open after the refusal, so button 0 has to close it.
        d.Command1[1]->click();
        EXPECT_EQ(BalloonTexts().back(), QString::fromUtf8("Δεν έχετε επιλέξει το σύμβολο"));
        d.Command1[0]->click();
    });
    w.SSPanel2_MouseDown(5, 2);
    EXPECT_EQ(Keys(QStringLiteral("Plhktro5")), QStringLiteral("-"));

    // A caption with blanks around it, stored and shown as typed.
    dialog([](ruzadu::Sx_DiasyndeshPlhktroy& d) {
        // Choosing an entry puts its listed name, "lamp", in field 0. What is stored is the file
        // name with stamp and extension, as the checks after the call show.
        d.List1[0]->ClickItem(0);
        EXPECT_EQ(d.Text1[0]->Text(), QStringLiteral("lamp"));
        d.Text1[1]->SetText(QStringLiteral("  Lamp  "));
        d.Command1[1]->click();
    });
    w.SSPanel2_MouseDown(5, 2);
    EXPECT_EQ(w.SSPanel2[5]->Caption(), QStringLiteral("  Lamp  "));
    EXPECT_EQ(w.SSPanel2[5]->Tag(), QStringLiteral("00012345_lamp.blk"));
    EXPECT_EQ(Keys(QStringLiteral("Plhktro5")), QStringLiteral("00012345_lamp.blk"));
    // The blanks must survive the settings file too, not just the key's caption in memory.
    EXPECT_EQ(Keys(QStringLiteral("Plhktro5_caption")), QStringLiteral("  Lamp  "));

    // The binding survives a restart.
    window.reset();
    ruzadu::State().Reset();
    win32::ReleaseInstance(QStringLiteral("ruzadu"));
    auto& again = StartRecorded();
    EXPECT_EQ(again.SSPanel2[5]->Tag(), QStringLiteral("00012345_lamp.blk"));
    EXPECT_EQ(again.SSPanel2[5]->Caption(), QStringLiteral("  Lamp  "));

    // Caption cleared: unbound.
    dialog([](ruzadu::Sx_DiasyndeshPlhktroy& d) {
        // An empty caption is enough to unbind, with no entry chosen in the list, unlike the store
        // above.
        d.Text1[1]->SetText(QString());
        d.Command1[1]->click();
    });
    again.SSPanel2_MouseDown(5, 2);
    EXPECT_EQ(again.SSPanel2[5]->Caption(), QString::fromUtf8("Κενό"));
    EXPECT_TRUE(again.SSPanel2[5]->Tag().isEmpty());
    QFile ini(ES::ProgramFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The file's own text is read, to see that the key's line stays with an empty value. Latin-1
    // turns each byte into one character, so Greek bytes elsewhere cannot disturb the search for
    // this ASCII line; both kinds of line end are split.
    EXPECT_TRUE(QString::fromLatin1(ini.readAll()).split(QRegularExpression(QStringLiteral("\r?\n"))).contains(QStringLiteral("Plhktro5=")));
    EXPECT_EQ(Keys(QStringLiteral("Plhktro5_caption")), QString::fromUtf8("Κενό"));
    again.SSPanel2_MouseDown(5, 1);        // the left button opens nothing
    EXPECT_EQ(forms::Script::Pending(), 0);
}

// The settings file holds the symbol's file name in the Greek code page: a
// name with a letter it has not (a Latin é, a Cyrillic one) would come back
// another name, and the key unbound at the next start; so would a name with
// a line break (a file put in by hand), cut at it. A backslash, which
// separates folders there, is no name a key takes. Such a symbol is
// refused when chosen, as a name no file can hold is; a Greek one is bound.
TEST_F(RuzaduPaletteTest, ASymbolTheSettingsFileCannotNameIsNotBound)
{
    // The reference returned is not kept, since each round ends with a new window; the loop
    // fetches the current one from the member.
    Start();
    struct Case {
        const char* file;
        const char* listed;
        bool bound;
    };
    // The Greek code page has the Greek letters and the angle quotes of the first case, but
    // neither é nor Cyrillic. The bound case runs first, so its stored binding has to be cleared
    // before the next round.
    const Case cases[] = {{"00012346_Φωτιστικό «Α».blk", "Φωτιστικό «Α»", true},
                          {"00012347_café.blk", "café", false},
                          {"00012348_Лампа.blk", "Лампа", false},
                          {"00012349_a\nb.blk", "a\nb", false},
                          {"00012350_a\\b.blk", "a\\b", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ruzadu::SX_kentrikh& w = *window;
        const QDir folder(EditorFile(QStringLiteral("block")));
        for (const QString& f : folder.entryList({QStringLiteral("*.blk")}, QDir::Files)) QFile::remove(folder.filePath(f));
        WriteFile(Block(c.file), "symbol");
        w.FillSymbolList();
        ASSERT_EQ(Listed(w), std::vector<QString>{QString::fromUtf8(c.listed)});
        forms::Script::Begin();
        forms::Script::OnModal([this, c](QWidget* f) {
            auto* d = dynamic_cast<ruzadu::Sx_DiasyndeshPlhktroy*>(f);
            ASSERT_NE(d, nullptr);
            d->List1[0]->ClickItem(0);
            // A refused symbol leaves field 0 empty. The balloons are compared at this point,
            // before button 1 is pressed, because storing without a symbol brings a balloon of its
            // own.
            EXPECT_EQ(d->Text1[0]->Text().isEmpty(), !c.bound);
            EXPECT_EQ(BalloonTexts(), c.bound ? std::vector<QString>{}
                                              : std::vector<QString>{QString::fromUtf8(
                                                    "Το όνομα περιέχει μη επιτρεπτούς χαρακτήρες")});
            d->Text1[1]->SetText(QStringLiteral("Key"));
            d->Command1[1]->click();
            // After a refusal the dialog is still open and must be left by button 0; after a
            // successful store it has already closed.
            if (!c.bound) d->Command1[0]->click();
        });
        // Clears in the file and on the key what the round before bound. Without this the restart
        // would show the old binding for a refused symbol.
        ES::WriteProgram(QStringLiteral("EidikaPlhktra"), QStringLiteral("Plhktro6"), QString());
        w.SSPanel2[6]->SetTag(QString());
        w.SSPanel2[6]->SetCaption(QString::fromUtf8("Κενό"));
        w.SSPanel2_MouseDown(6, 2);
        EXPECT_EQ(forms::Script::Pending(), 0);
        // Checked on the running window here and again after the restart below: a name the file
        // garbled would look right now and come back different.
        EXPECT_EQ(w.SSPanel2[6]->Tag(), c.bound ? QString::fromUtf8(c.file) : QString());

        // What the next start shows.
        window.reset();
        ruzadu::State().Reset();
        win32::ReleaseInstance(QStringLiteral("ruzadu"));
        auto& again = StartRecorded();
        EXPECT_EQ(again.SSPanel2[6]->Tag(), c.bound ? QString::fromUtf8(c.file) : QString());
        // A key without a stored binding starts with the caption "Κενό", not with the "Key" typed
        // in the refused dialog.
        EXPECT_EQ(again.SSPanel2[6]->Caption(), c.bound ? QStringLiteral("Key") : QString::fromUtf8("Κενό"));
        rec.Clear();
    }
}

} // namespace
} // namespace ruzadutest
