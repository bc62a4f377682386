// The HTML and PDF option dialogs: what they show of the text control's
// load-save attributes and what OK writes back.
#include "LexorFixture.h"
#include "docedit/frmHTMLOptions.h"
#include "docedit/frmPDFOptions.h"

#include <gtest/gtest.h>

namespace {

// Drives the two option dialogs through the frame's menu and checks how the text control's
// load-save attributes 8 to 12 reach the dialogs' controls and come back. The dialog tests store
// attributes, open a dialog with Open, act on it inside the modal callback and read the result
// with Attr once it has closed. SetUp opens a new document first, because the tests turn to Text()
// at once. The permission sums are also checked alone, with no window.
class OptionsTest : public LexorTest {
protected:
    void SetUp() override
    {
        LexorTest::SetUp();
        Start();
        FILE_New();
    }
    void FILE_New() { Press("New"); }
    // Opens the dialog from the options menu; the action runs with it open.
    template <class D>
    void Open(const char* item, const std::function<void(D&)>& action)
    {
        // The handler keeps action by reference, so it may run only while Open is still on the
        // stack. It is registered before Choose because the dialog comes up inside that call.
        forms::Script::OnModal([&](QWidget* w) {
            auto* dlg = qobject_cast<D*>(w);
            // A failed ASSERT leaves only this lambda: the action is skipped and the failure
            // recorded, but the test goes on after Open.
            ASSERT_NE(dlg, nullptr);
            action(*dlg);
        });
        Choose(item);
    }
    rt::Variant Attr(int index) const { return Text().LoadSaveAttribute(index); }
};

TEST_F(OptionsTest, HtmlDialogShowsAndWritesTheStylesheetMode)
{
    // Mode 2 belongs to optSaveButDoNotOverwriteExistingFile, one of the modes that use a file
    // name, so the field and its label start enabled.
    Text().SetLoadSaveAttribute(9, rt::Variant(int16_t(2)));
    Text().SetLoadSaveAttribute(8, rt::Variant("style.css"));
    Open<frmHTMLOptions>("mnuOptionsHTML", [](frmHTMLOptions& d) {
        EXPECT_EQ(d.Caption(), "HTML Options");
        EXPECT_TRUE(d.optSaveButDoNotOverwriteExistingFile->Value());
        EXPECT_TRUE(d.txtStylesheetFile->isEnabled());
        EXPECT_TRUE(d.lblStylesheetFile->isEnabled());
        EXPECT_EQ(d.txtStylesheetFile->Text(), "style.css");
        // Inline styles need no file, so the field is disabled; the separate file option enables
        // it again and is stored as mode 3.
        d.optInlineStylesheet->click();
        EXPECT_FALSE(d.txtStylesheetFile->isEnabled());
        EXPECT_FALSE(d.lblStylesheetFile->isEnabled());
        d.optSaveStylesheetInSeperateFile->click();
        EXPECT_TRUE(d.txtStylesheetFile->isEnabled());
        d.txtStylesheetFile->SetText("other.css");
        d.cmdOK->click();
    });
    EXPECT_EQ(Attr(9).toInt(), 3);
    EXPECT_EQ(Attr(8).toString(), "other.css");

    // Cancel writes nothing; a stored mode out of range selects no option,
    // and OK then leaves 9 alone but writes 8.
    Open<frmHTMLOptions>("mnuOptionsHTML", [](frmHTMLOptions& d) {
        d.optNoStylesheet->click();
        d.txtStylesheetFile->SetText("x.css");
        d.cmdCancel->click();
    });
    EXPECT_EQ(Attr(9).toInt(), 3);
    EXPECT_EQ(Attr(8).toString(), "other.css");
    Text().SetLoadSaveAttribute(9, rt::Variant(int16_t(7)));
    Open<frmHTMLOptions>("mnuOptionsHTML", [](frmHTMLOptions& d) {
        for (auto* o : {d.optNoStylesheet, d.optInlineStylesheet, d.optSaveButDoNotOverwriteExistingFile,
                        d.optSaveStylesheetInSeperateFile})
            EXPECT_FALSE(o->Value());
        d.txtStylesheetFile->SetText("");
        d.cmdOK->click();
    });
    EXPECT_EQ(Attr(9).toInt(), 7);
    EXPECT_EQ(Attr(8).toString(), "");
}

TEST(PdfPermissionsTest, SumAndReadingBack)
{
    using namespace lexor;
    EXPECT_EQ(PdfPermissions(PrintHigh, ChangesNone, true, false), 68);
    EXPECT_EQ(PdfPermissions(PrintLow, ChangesAny, false, true), 128 + 41 + 16);
    EXPECT_EQ(PdfPermissions(PrintNone, ChangesFilling, false, false), 2);
    // Reading back is not an exact inverse: ChangesAny needs 1, 8 and 32 together, 1 + 8 falls
    // back to ChangesCommenting, and 32 alone counts as no change allowed.
    const std::pair<int, int> changes[] = {{1 + 8 + 32, ChangesAny}, {1, ChangesCommenting}, {8, ChangesPages},
                                           {2, ChangesFilling}, {1 + 8, ChangesCommenting}, {0, ChangesNone},
                                           {32, ChangesNone}};
    for (auto [bits, entry] : changes) EXPECT_EQ(ChangesEntryOf(bits), entry) << bits;
    // Bit 64 decides before 128, so both together read as high resolution; 4 is not a printing bit
    // and gives PrintNone.
    const std::pair<int, int> printing[] = {{64 + 128, PrintHigh}, {64, PrintHigh}, {128, PrintLow}, {4, PrintNone}};
    for (auto [bits, entry] : printing) EXPECT_EQ(PrintingEntryOf(bits), entry) << bits;
}

TEST_F(OptionsTest, PdfDialogShowsTheStoredPermissions)
{
    // Each row holds the stored sum and the texts the two lists must show. The last one, 150,
    // gives low resolution from 128 and form filling from 2, while 4 and 16 tick the two check
    // boxes.
    const std::tuple<int, QString, QString> cases[] = {
        {1 + 8 + 32, "None", "Any except extracting pages"},
        {64 + 128, "High Resolution", "None"},
        {1, "None", "Commenting, filling in form fields and signing"},
        {8, "None", "Inserting, deleting and rotating pages"},
        {128 + 2 + 4 + 16, "Low Resolution", "Filling in form fields and signing"},
    };
    for (const auto& [bits, printing, changes] : cases) {
        Text().SetLoadSaveAttribute(10, rt::Variant(int16_t(bits)));
        // A stored master password ticks its box and enables the permission lists. Attribute 12 is
        // not set in this test, so the user password's box stays unticked and its field disabled.
        Text().SetLoadSaveAttribute(11, rt::Variant("master"));
        Open<frmPDFOptions>("mnuOptionsPDF", [&](frmPDFOptions& d) {
            EXPECT_EQ(d.cboPrinting->Text(), printing) << bits;
            EXPECT_EQ(d.cboChangesAllowed->Text(), changes) << bits;
            EXPECT_EQ(d.chkAllowContentAccessibility->Value(), (bits & 4) ? 1 : 0);
            EXPECT_EQ(d.chkAllowExtractContents->Value(), (bits & 16) ? 1 : 0);
            EXPECT_EQ(d.chkMasterPassword->Value(), 1);
            EXPECT_EQ(d.txtMasterPassword->Text(), "master");
            EXPECT_TRUE(d.cboPrinting->isEnabled());
            EXPECT_EQ(d.chkUserPassword->Value(), 0);
            EXPECT_FALSE(d.txtUserPassword->isEnabled());
            EXPECT_EQ(d.txtUserPassword->PasswordChar(), QChar(u'*'));
            EXPECT_EQ(d.txtMasterPassword->PasswordChar(), QChar(u'*'));
            d.cmdCancel->click();
        });
    }
}

TEST_F(OptionsTest, PdfDialogWithoutPasswordsWritesTheDisabledControlsSum)
{
    // With no password the permission controls are disabled, yet they still show the stored bits,
    // and OK sums them as they stand: 80 goes in and 80 comes back, not 0.
    Text().SetLoadSaveAttribute(10, rt::Variant(int16_t(64 + 16)));
    Open<frmPDFOptions>("mnuOptionsPDF", [](frmPDFOptions& d) {
        EXPECT_EQ(d.Caption(), "Εξαγωγή σε PDF και ορισμός κωδικών");
        EXPECT_FALSE(d.cboPrinting->isEnabled());
        EXPECT_FALSE(d.cboChangesAllowed->isEnabled());
        EXPECT_FALSE(d.chkAllowExtractContents->isEnabled());
        EXPECT_FALSE(d.txtMasterPassword->isEnabled());
        d.cmdOK->click();
    });
    EXPECT_EQ(Attr(12).toString(), "");
    EXPECT_EQ(Attr(11).toString(), "");
    EXPECT_EQ(Attr(10).toInt(), 64 + 16);
    EXPECT_TRUE(Prompts(forms::Prompt::Message).empty());
}

TEST_F(OptionsTest, PdfDialogWarnsInOrderAndWritesWhenAllIsWell)
{
    const QString noMaster = "The 'Use a password to restrict printing and editing of the document and its security "
                             "settings option' is selected, but the Permissions Password field is empty. Please enter "
                             "a password or deselect the security option.";
    const QString noUser = "The 'Require a password to open the document' option is selected, but the Document Open "
                           "Password field is empty. Please enter a password or deselect the security option.";
    const QString same = "The Document Open and Permissions passwords cannot be the same. Please enter a different "
                         "password in either the Document Open Password field or the Permission Password field.";
    Open<frmPDFOptions>("mnuOptionsPDF", [&](frmPDFOptions& d) {
        d.chkUserPassword->click();
        d.chkMasterPassword->click();
        EXPECT_TRUE(d.cboPrinting->isEnabled());
        // With no message recorded this gives an empty string, so the comparison fails cleanly
        // instead of calling back() on an empty list.
        const auto lastWarning = [&] {
            const auto said = Prompts(forms::Prompt::Message);
            return said.empty() ? QString() : said.back().text;
        };
        // OK stops at the first failed check and leaves the dialog open. Each step below mends
        // only the fault just told, which fixes the order: empty master field, empty user field,
        // equal passwords.
        d.cmdOK->click();
        EXPECT_EQ(lastWarning(), noMaster);
        d.txtMasterPassword->SetText("Same");
        d.cmdOK->click();
        EXPECT_EQ(lastWarning(), noUser);
        d.txtUserPassword->SetText("Same");
        d.cmdOK->click();
        EXPECT_EQ(lastWarning(), same);
        d.txtUserPassword->SetText("same");      // case counts
        // Item 2 is high resolution and item 0 no changes, so with accessibility ticked the sum
        // written is 64 + 4 = 68.
        d.cboPrinting->ChooseItem(2);
        d.cboChangesAllowed->ChooseItem(0);
        d.chkAllowContentAccessibility->click();
        d.cmdOK->click();
    });
    const auto said = Prompts(forms::Prompt::Message);
    // Four presses of OK but three warnings: the last press passed every check and wrote the
    // attributes.
    ASSERT_EQ(said.size(), 3u);
    for (const auto& m : said) {
        EXPECT_EQ(m.title, "Κειμενογράφος");
        EXPECT_EQ(m.style, forms::vbOKOnly | forms::vbExclamation);
    }
    EXPECT_EQ(Attr(12).toString(), "same");
    EXPECT_EQ(Attr(11).toString(), "Same");
    EXPECT_EQ(Attr(10).toInt(), 68);

    // Equal passwords pass with one box unticked.
    Open<frmPDFOptions>("mnuOptionsPDF", [&](frmPDFOptions& d) {
        d.chkMasterPassword->click();              // unticked: its field emptied
        EXPECT_EQ(d.txtMasterPassword->Text(), "");
        d.cmdOK->click();
    });
    // The log is not cleared between the two dialogs, so a count still at 3 means that this OK
    // gave no warning.
    EXPECT_EQ(Prompts(forms::Prompt::Message).size(), 3u);
    EXPECT_EQ(Attr(11).toString(), "");
    EXPECT_EQ(Attr(12).toString(), "same");
}

} // namespace
