// lexor's dialogs on a small document: page set-up, table, paragraph
// frames, pictures, header and footer, About; their controls pressed.
#include "LexorFixture.h"
#include "docedit/FILE.h"
#include "docedit/ShowWithText.h"
#include "docedit/frmAboutDlg.h"
#include "docedit/frmFramesDlg.h"
#include "docedit/frmHeaderProperties.h"
#include "docedit/frmImageDlg.h"
#include "docedit/frmPageDlg.h"
#include "docedit/frmTableDlg.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/UpDown.h"

#include <QImage>
#include <QTest>

namespace {

// Drives lexor's dialogs as a user would: each test prepares the document, opens a dialog, presses
// its controls from a callback while it is showing, and then reads the text control to see what
// was written. Open goes through a menu item and Show calls the dialog with the active text
// control; both end in Expect, which sets the callback and proves that it ran. The text control is
// the state shared between steps, so later openings in a test build on what earlier ones stored.
// Start comes before the text is touched. Some helper functions behind the dialogs are also called
// directly for their limits and rounding.
class LexorDialogTest : public LexorTest {
protected:
    // Runs show; the dialog of kind D it shows runs act, loaded.
    template <class D> void Expect(const std::function<void(D&)>& act, const std::function<void()>& show)
    {
        bool shown = false;
        // The callback has to be set before show() runs, since act can only work on the dialog
        // while it is open. It holds shown and act by reference, so it must not run after Expect
        // has returned.
        forms::Script::OnModal([&](QWidget* w) {
            auto* d = dynamic_cast<D*>(w);
            // An ASSERT inside a lambda leaves only the lambda. With the wrong kind of dialog,
            // shown therefore stays false and the check after show() fails as well.
            ASSERT_NE(d, nullptr);
            shown = true;
            act(*d);
        });
        show();
        // The checks of a test sit inside act, so without this one a dialog that never opened
        // would let the test pass with nothing checked.
        EXPECT_TRUE(shown);
    }
    // Chooses the menu item.
    template <class D> void Open(const char* item, const std::function<void(D&)>& act)
    {
        Expect<D>(act, [&] { Choose(item); });
    }
    // The dialog shown with the active text control, as its callers do.
    template <class D> void Show(const std::function<void(D&)>& act)
    {
        Expect<D>(act, [&] { ShowWithText<D>(&Text()); });
    }
    // A picture of 20 x 10 pixels selected in the text.
    void SelectPicture()
    {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(Path("p.png")));
        Text().ObjectInsertAsChar(0, rt::Variant(Path("p.png")), -1, 100, 100, 0, 0);
        // The picture counts as one character and the caret stands behind it after the insertion.
        // One step back and a length of 1 select exactly the picture.
        Text().SetSelStart(Text().SelStart() - 1);
        Text().SetSelLength(1);
        // Confirms that the selection really is a picture with distances. A failure here ends only
        // this helper, not the test that called it.
        ASSERT_EQ(Text().ImageDistancesSettable(), 1);
    }
};

// --- page set-up ---------------------------------------------------------------

TEST_F(LexorDialogTest, PageSetUpShowsA4AndWritesTheFieldsBack)
{
    Start();
    Open<frmPageDlg>("mnuFilePageSetup", [](frmPageDlg& d) {
        EXPECT_EQ(d.Caption(), "Ορισμός σελίδας");
        EXPECT_EQ(d.txtPaperWidth->Text(), "21,00");
        // Lengths are shown at 567 twips to the centimetre: a height of 16837 is 29,695 and
        // appears as 29,69, and a margin of 1440 appears as 2,54.
        EXPECT_EQ(d.txtPaperHeight->Text(), "29,69");
        EXPECT_EQ(d.txtLeftMargin->Text(), "2,54");
        EXPECT_EQ(d.cboPaperSize->ListIndex(), 0);
        EXPECT_EQ(d.cboPaperSize->ListCount(), 6);
        EXPECT_EQ(d.cboPaperSize->List(5), "User Defined");
        for (int i = 0; i < 6; ++i) EXPECT_EQ(d.lblMeasurement[i]->Caption(), "cm");
        EXPECT_TRUE(d.btnOK->Enabled());
        d.btnOK->click();
    });
    // OK writes what the fields say, not the twips they were filled from. 21,00 x 567 gives 11907
    // although the page had 11906, and 29,69 x 567 gives 16834 instead of 16837.
    EXPECT_EQ(Text().PageWidth(), 11907);
    EXPECT_EQ(Text().PageHeight(), 16834);
    EXPECT_EQ(Text().PageMarginL(), 1440);
    EXPECT_EQ(Text().PageMarginB(), 1440);

    // PageWrites is called here without a dialog, so the unit is set in the shared state first.
    // With unit 2 the text "1" becomes 567 twips and "4" becomes 2268.
    lexor::State().MeasurementUnit = 2;
    const auto writes = PageWrites("1", "2", "3", "4", "21,00", "29,69");
    // The order of the writes is checked along with their values: the first four numbers come
    // before the paper's width and height, which go to 12 and 13.
    const int order[] = {22, 23, 24, 25, 12, 13};
    const int twips[] = {567, 1134, 1701, 2268, 11907, 16834};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(writes[size_t(i)].first, order[i]);
        EXPECT_EQ(writes[size_t(i)].second, twips[i]);
    }
}

TEST_F(LexorDialogTest, PaperEntriesAndTypedSizesMatchEachOther)
{
    Start();
    Open<frmPageDlg>("mnuFilePageSetup", [](frmPageDlg& d) {
        d.cboPaperSize->ChooseItem(1);
        EXPECT_EQ(d.txtPaperWidth->Text(), "14,85");
        EXPECT_EQ(d.txtPaperHeight->Text(), "21,00");

        // These sizes are near Letter but not equal to it: 21,6 cm is 12247 twips against 12240,
        // and 27,95 cm is 15848 against 15840. Both differences are below 10 twips, so the paper
        // is recognised.
        d.txtPaperWidth->SetText("21,6");
        d.txtPaperHeight->SetText("27,95");
        // The typed size is compared with the list when a field loses the focus. On a match both
        // fields take the paper's own size, so 21,6 turns into 21,59.
        d.txtPaperHeight->LostFocus();
        EXPECT_EQ(d.cboPaperSize->Text(), "Letter");
        EXPECT_EQ(d.txtPaperWidth->Text(), "21,59");
        EXPECT_EQ(d.txtPaperHeight->Text(), "27,94");

        // A4 on its side is no paper of the list; the fields stay.
        d.txtPaperWidth->SetText("29,69");
        d.txtPaperHeight->SetText("21,00");
        d.txtPaperWidth->LostFocus();
        EXPECT_EQ(d.cboPaperSize->Text(), "User Defined");
        EXPECT_EQ(d.txtPaperWidth->Text(), "29,69");
        // Entry 5 has no size of its own, so choosing it leaves the fields as they are, unlike
        // entry 1 above.
        d.cboPaperSize->ChooseItem(5);
        EXPECT_EQ(d.txtPaperHeight->Text(), "21,00");
        d.btnCancel->click();
    });
    // Cancel writes nothing.
    EXPECT_EQ(Text().PageWidth(), 11906);
    EXPECT_EQ(Text().PageHeight(), 16837);

    // Each side may differ by up to 9 twips in either direction. At 10 the size belongs to no
    // paper and the result is 5, the user-defined entry.
    EXPECT_EQ(PaperSizeIndex(11906 + 9, 16837 - 9), 0);
    EXPECT_EQ(PaperSizeIndex(11906 + 10, 16837), 5);
    // Cut to 16 bits, 77776 would be 12240 again and would match a paper of 12240 x 20160.
    EXPECT_EQ(PaperSizeIndex(12240 + 65536, 20160), 5);   // no 16-bit wrap
}

TEST_F(LexorDialogTest, OkIsOnExactlyWhileTheFieldsMakeAPage)
{
    Start();
    struct Case {
        const char* field;
        const char* text;
        bool ok;
    };
    // The pairs sit on either side of a limit. A height of 57,79 cm is 32767 twips and passes,
    // 57,80 is 32773 and fails; a width of 28,89 is 16381 and 28,90 is 16386. A margin may be as
    // large as the paper side but not 0, empty or without a number.
    const Case cases[] = {
        {"width", "28,89", true}, {"width", "28,90", false}, {"left", "0", false},
        {"left", "abc", false},   {"left", "21,00", true},   {"top", "", false},
        {"bottom", "29,69", true}, {"height", "57,79", true}, {"height", "57,80", false},
    };
    for (const Case& c : cases) {
        // The dialog is opened anew and cancelled for each case, so one bad field is tested
        // against an otherwise unchanged page.
        Open<frmPageDlg>("mnuFilePageSetup", [&](frmPageDlg& d) {
            // Any name not listed here selects the bottom margin, so a case for another field
            // needs its own branch.
            forms::TextBox* box = QString(c.field) == "width"    ? d.txtPaperWidth
                                  : QString(c.field) == "height" ? d.txtPaperHeight
                                  : QString(c.field) == "left"   ? d.txtLeftMargin
                                  : QString(c.field) == "top"    ? d.txtTopMargin
                                                                 : d.txtBottomMargin;
            box->SetText(c.text);
            EXPECT_EQ(d.btnOK->Enabled(), c.ok) << c.field << " " << c.text;
            d.btnCancel->click();
        });
    }
}

// --- table ---------------------------------------------------------------------

TEST_F(LexorDialogTest, TheTableDialogInsertsTheChosenSize)
{
    Start();
    Open<frmTableDlg>("mnuTableInsertTable", [](frmTableDlg& d) {
        EXPECT_EQ(d.Caption(), "Ιδιότητες πίνακα");
        EXPECT_EQ(d.cboRows->ListCount(), 100);
        EXPECT_EQ(d.cboColumns->ListCount(), 12);
        EXPECT_EQ(d.cboRows->Text(), "2");
        d.btnOK->click();
    });
    EXPECT_EQ(Text().TableRows(1), 2);
    EXPECT_EQ(Text().TableColumns(1), 2);

    // A position far past the end stands for the end of the text. The next table then follows the
    // first one instead of landing in its cells, and is counted as table 2.
    Text().SetSelStart(1 << 20);   // after the table
    Open<frmTableDlg>("mnuTableInsertTable", [](frmTableDlg& d) {
        // Typed text need not be in the list: "2,6" rounds to 3 rows, and 500 columns are brought
        // down to 12, the length of the column list.
        d.cboRows->SetText("2,6");
        d.cboColumns->SetText("500");
        d.btnOK->click();
    });
    EXPECT_EQ(Text().TableRows(2), 3);
    EXPECT_EQ(Text().TableColumns(2), 12);

    Text().SetSelStart(1 << 20);
    Open<frmTableDlg>("mnuTableInsertTable", [](frmTableDlg& d) {
        d.cboRows->SetText("0");
        d.btnCancel->click();
    });
    // A table number that does not exist reports 0 rows, which shows that Cancel inserted nothing.
    EXPECT_EQ(Text().TableRows(3), 0);

    // The result stays between 1 and the given greatest count. Text without a number and negative
    // numbers give 1, a number followed by words counts by its number, and one too long for an
    // integer gives 100 instead of overflowing.
    const std::pair<const char*, int> counts[] = {{"0", 1}, {"500", 100}, {"2,6", 3}, {" 2.5", 2}, {"abc", 1},
                                                  {"-4", 1}, {"7 γραμμές", 7}, {"99999999999999999999", 100}};
    for (const auto& [text, rows] : counts) EXPECT_EQ(TableCount(text, 100), rows) << text;
}

// --- paragraph frames ------------------------------------------------------------

TEST_F(LexorDialogTest, FrameBoxesSendTheirPartsOnlyWhenClicked)
{
    Start();
    Text().SetSelText("abc");
    Open<frmFramesDlg>("mnuFormatFrames", [](frmFramesDlg& d) {
        EXPECT_EQ(d.Caption(), "Πλαίσια παραγράφου");
        EXPECT_EQ(d.chkLeft->Value(), 0);
        d.chkLeft->click();
        d.chkDoubleLines->click();
        // ChangedParts gathers one bit for each part clicked: 1 for the left side and 64 for
        // double lines.
        EXPECT_EQ(d.ChangedParts, 1 | 64);
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().FrameStyle(), 1 | 64);

    // Opening and OK without a click: frame value 0 leaves the lines.
    Open<frmFramesDlg>("mnuFormatFrames", [](frmFramesDlg& d) {
        EXPECT_EQ(d.chkLeft->Value(), 1);
        EXPECT_EQ(d.chkDoubleLines->Value(), 1);
        // Filling the boxes from the paragraph must not count as clicking them, or a plain OK
        // would send parts the user never touched.
        EXPECT_EQ(d.ChangedParts, 0);
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().FrameStyle(), 1 | 64);

    Open<frmFramesDlg>("mnuFormatFrames", [](frmFramesDlg& d) {
        // Only the clicked parts are sent, 32 and 4. The left line from before stays, and the
        // style reads 1 | 4 because single lines add no bit of their own to it.
        d.chkDoubleLines->click();   // off: single lines (32)
        d.chkTop->click();
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().FrameStyle(), 1 | 4);

    Open<frmFramesDlg>("mnuFormatFrames", [](frmFramesDlg& d) {
        d.chkLeft->click();          // off: 256
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().FrameStyle(), 4);

    // The first argument holds the parts clicked, the second the parts now ticked. Ticks on parts
    // that were not clicked are ignored, so this gives 0.
    EXPECT_EQ(FrameValue(0, 0xFF), 0);
    EXPECT_EQ(FrameValue(1, 0), 256);
    EXPECT_EQ(FrameValue(1, 1), 1);
    EXPECT_EQ(FrameValue(64, 64), 64);
    EXPECT_EQ(FrameValue(64, 0), 32);
    EXPECT_EQ(FrameValue(128, 0), 0);
    // Taking a side off sends its bit times 256, from 1 as 256 up to 16 as 4096. Double lines off
    // sends 32 and bit 128 off adds nothing, so the total is 7968.
    EXPECT_EQ(FrameValue(0xFF, 0), 256 + 512 + 1024 + 2048 + 4096 + 32);
}

TEST_F(LexorDialogTest, FrameWidthAndDistanceAreReadRoundedAndKeptInRange)
{
    Start();
    Text().SetSelText("abc");
    struct Case {
        int storedWidth;
        const char* shownWidth;
        const char* typedWidth;    // null: left as shown
        int width;
        const char* typedDistance;
        int distance;
    };
    // One point is 20 twips, and the number is rounded to whole points with halves going to the
    // even one: 1,5 and 2,5 both become 2 pt, or 40. Widths are kept from 1 to 12 pt and distances
    // from 0 to 12 pt, so "0 pt" as a width gives 20 and "-1" as a distance gives 0.
    const Case cases[] = {
        {40, "2 pt", nullptr, 40, "3 pt", 60},     {30, "1,5 pt", nullptr, 40, "-1", 0},
        {50, "2,5 pt", nullptr, 40, " 12 pt", 240}, {40, "2 pt", "0 pt", 20, "13", 240},
        {40, "2 pt", "-3", 20, "abc", 0},           {40, "2 pt", "20 pt", 240, "1,5", 40},
    };
    for (const Case& c : cases) {
        // All cases share one paragraph. The width is set again here and the distance is typed
        // each time, so nothing carries over from the case before.
        Text().SetFrameLineWidth(c.storedWidth);
        Open<frmFramesDlg>("mnuFormatFrames", [&](frmFramesDlg& d) {
            EXPECT_EQ(d.cboLineWidth->Text(), c.shownWidth);
            EXPECT_EQ(d.cboLineWidth->ListCount(), 12);
            EXPECT_EQ(d.cboTextDistance->ListCount(), 13);
            EXPECT_EQ(d.cboLineWidth->List(0), " 1 pt");
            if (c.typedWidth) d.cboLineWidth->SetText(c.typedWidth);
            d.cboTextDistance->SetText(c.typedDistance);
            d.cmdOK->click();
        });
        EXPECT_EQ(Text().FrameLineWidth(), c.width) << c.shownWidth;
        EXPECT_EQ(Text().FrameDistance(), c.distance) << c.typedDistance;
    }
}

TEST_F(LexorDialogTest, AMixedSelectionLeavesItsBoxEmptyAndUnwritten)
{
    Start();
    Text().SetSelText("one\r\ntwo");
    Text().SetSelStart(0);
    Text().SetFrameLineWidth(40);
    Text().SetFrameDistance(60);
    // Position 5 lies in the second paragraph, so 80 applies there while the first keeps 40.
    Text().SetSelStart(5);
    Text().SetFrameLineWidth(80);
    Text().SetSelStart(0);
    Text().SetSelLength(-1);
    // -1 reports that the selected paragraphs differ. The rest of the test depends on it, so the
    // selection must reach into both.
    ASSERT_EQ(Text().FrameLineWidth(), -1);
    Open<frmFramesDlg>("mnuFormatFrames", [](frmFramesDlg& d) {
        EXPECT_EQ(d.cboLineWidth->Text(), "");
        EXPECT_EQ(d.cboTextDistance->Text(), "");   // second paragraph has 0
        d.cmdOK->click();
    });
    // Read from the first paragraph alone: an empty box must not be taken as 0 and written over
    // the 40 and 60 stored there.
    Text().SetSelStart(0);
    EXPECT_EQ(Text().FrameLineWidth(), 40);
    EXPECT_EQ(Text().FrameDistance(), 60);
}

// A frame of some sides only, saved and opened again, shows the width and
// distance of its lines, and OK leaves them as they were.
TEST_F(LexorDialogTest, AReopenedFrameShowsTheWidthAndDistanceOfItsLines)
{
    Start();
    Text().SetSelText(QStringLiteral("Προσφορά"));
    Open<frmFramesDlg>("mnuFormatFrames", [](frmFramesDlg& d) {
        d.chkTop->click();
        d.chkBottom->click();
        d.cboLineWidth->SetText("3 pt");
        d.cboTextDistance->SetText("4 pt");
        d.cmdOK->click();
    });
    for (const char* name : {"framed.rtf", "framed.txm"}) {
        SCOPED_TRACE(name);
        lexor::FILE::SaveDocumentTo(Path(name));
        // The opened window becomes the active one, so Text() below is the reopened copy. The
        // second round therefore saves the copy that came from the first file.
        ASSERT_NE(lexor::FILE::OpenDocument(Path(name)), nullptr);
        Text().SetSelStart(2);
        EXPECT_EQ(Text().FrameStyle(), 4 + 8);
        EXPECT_EQ(Text().FrameLineWidth(), 60);
        EXPECT_EQ(Text().FrameDistance(), 80);
        Open<frmFramesDlg>("mnuFormatFrames", [](frmFramesDlg& d) {
            EXPECT_EQ(d.cboLineWidth->Text(), "3 pt");
            EXPECT_EQ(d.cboTextDistance->Text(), "4 pt");
            d.cmdOK->click();
        });
        EXPECT_EQ(Text().FrameLineWidth(), 60);
        EXPECT_EQ(Text().FrameDistance(), 80);
    }
}

// --- pictures ---------------------------------------------------------------------

TEST_F(LexorDialogTest, TheFormatListSplitsIntoPairs)
{
    // Two parts joined by a bar make one entry. A last part without a partner stands alone, and an
    // empty text gives no entries.
    EXPECT_EQ(SplitFormatList("A|a|B|b"), (QStringList{"A|a", "B|b"}));
    EXPECT_EQ(SplitFormatList("A"), (QStringList{"A"}));
    EXPECT_EQ(SplitFormatList("A|a"), (QStringList{"A|a"}));
    EXPECT_EQ(SplitFormatList("A|a|B"), (QStringList{"A|a", "B"}));
    EXPECT_EQ(SplitFormatList(""), QStringList{});
    // The search minds the case: "jpeg" at index 1 is passed over and "JPEG" at 2 is found. -1
    // means there is none.
    EXPECT_EQ(FirstJpegEntry({"PNG|*.png", "jpeg|*.jpg", "JPEG|*.jpg"}), 2);
    EXPECT_EQ(FirstJpegEntry({"A|a"}), -1);
    // Whole numbers up to 32767 are accepted. -1 is the answer for everything refused, which OK
    // uses to leave a stored value alone.
    EXPECT_EQ(StoredWholeNumber("300"), 300);
    EXPECT_EQ(StoredWholeNumber("32768"), -1);
    EXPECT_EQ(StoredWholeNumber("1,5"), -1);
    EXPECT_EQ(StoredWholeNumber("-1"), -1);
    EXPECT_EQ(StoredWholeNumber("abc"), -1);
}

TEST_F(LexorDialogTest, PictureStorageOptionsAreShownAndWritten)
{
    Start();
    Open<frmImageDlg>("mnuFormatImages", [](frmImageDlg& d) {
        EXPECT_EQ(d.Caption(), "Ιδιότητες φωτο");
        EXPECT_EQ(d.cboFileFormats->ListCount(), 3);
        // No entry is chosen because the stored export format is 0. Formats count from 1 and list
        // entries from 0, so entry 1 is written as format 2.
        EXPECT_EQ(d.cboFileFormats->ListIndex(), -1);
        EXPECT_TRUE(d.optEmbed->Value());
        EXPECT_TRUE(d.optImageResolutionDefault->Value());
        EXPECT_TRUE(d.optJPEGCompressionDefault->Value());
        EXPECT_EQ(d.txtJPEGCompressionQuality->Text(), "20");
        // No picture selected: the distances are empty and off.
        EXPECT_EQ(d.txtLeftBorder->Text(), "");
        EXPECT_FALSE(d.txtLeftBorder->Enabled());
        EXPECT_FALSE(d.frm3D[1]->Enabled());
        EXPECT_FALSE(d.lblMeasurement[0]->Enabled());
        EXPECT_EQ(d.lblMeasurement[3]->Caption(), "cm");
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().ImageExportFormat(), 0);
    EXPECT_EQ(Text().ImageSaveMode(), 1);

    Open<frmImageDlg>("mnuFormatImages", [](frmImageDlg& d) {
        d.optSaveToFile->click();
        d.optJPEGCompressionChangeTo->click();
        EXPECT_EQ(d.cboFileFormats->ListIndex(), 1);   // the first entry naming JPEG
        d.updnJPEGCompressionQuality->Up();
        EXPECT_EQ(d.txtJPEGCompressionQuality->Text(), "21");
        d.optImageResolutionChangeTo->click();
        d.txtMaxResolution->SetText("150");
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().ImageSaveMode(), 0);
    EXPECT_EQ(Text().ImageExportFormat(), 2);
    EXPECT_EQ(Text().ImageJpegQuality(), 21);
    EXPECT_EQ(Text().ImageMaxResolution(), 150);

    Text().SetImageJpegQuality(50);
    // Format 3 would be entry 2, but a stored JPEG quality selects the compression option, and
    // that moves the list to the JPEG entry. OK then writes format 2.
    Text().SetImageExportFormat(3);
    Open<frmImageDlg>("mnuFormatImages", [](frmImageDlg& d) {
        EXPECT_TRUE(d.optSaveToFile->Value());
        EXPECT_TRUE(d.optJPEGCompressionChangeTo->Value());
        EXPECT_EQ(d.cboFileFormats->ListIndex(), 1);
        EXPECT_EQ(d.txtJPEGCompressionQuality->Text(), "50");
        EXPECT_EQ(d.txtMaxResolution->Text(), "150");
        d.txtMaxResolution->SetText("abc");       // no whole number: not written
        // 40000 is past 32767 and is refused just as "abc" is, so the quality of 50 stays.
        d.txtJPEGCompressionQuality->SetText("40000");
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().ImageMaxResolution(), 150);
    EXPECT_EQ(Text().ImageJpegQuality(), 50);
    EXPECT_EQ(Text().ImageExportFormat(), 2);

    Open<frmImageDlg>("mnuFormatImages", [](frmImageDlg& d) {
        d.optImageResolutionDefault->click();
        d.optJPEGCompressionDefault->click();
        d.cmdCancel->click();
    });
    EXPECT_EQ(Text().ImageMaxResolution(), 150);
}

TEST_F(LexorDialogTest, ARefusedStorageProbeDisablesAndWritesNoneOfIt)
{
    Start();
    // Values other than the defaults are stored before the text becomes read-only, so a write that
    // slipped through OK would show in the checks at the end.
    Text().SetImageMaxResolution(300);
    Text().SetImageExportFormat(2);
    Text().setReadOnly(true);
    Open<frmImageDlg>("mnuFormatImages", [](frmImageDlg& d) {
        EXPECT_FALSE(d.frameOptions->Enabled());
        // isEnabled() is also false for a widget inside a disabled parent, so these checks hold
        // whether the control or its frame was switched off.
        EXPECT_FALSE(d.optEmbed->isEnabled());
        EXPECT_FALSE(d.cboFileFormats->isEnabled());
        EXPECT_FALSE(d.txtMaxResolution->isEnabled());
        EXPECT_FALSE(d.updnJPEGCompressionQuality->isEnabled());
        EXPECT_FALSE(d.frameJPEGCompressionQuality->Enabled());
        // The values are set by code because click() does nothing on a disabled button. OK itself
        // has to skip them, or the save mode would become 0 and the format 1.
        d.optSaveToFile->SetValue(true);
        d.optImageResolutionDefault->SetValue(true);
        d.cboFileFormats->SetListIndex(0);
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().ImageSaveMode(), 1);
    EXPECT_EQ(Text().ImageMaxResolution(), 300);
    EXPECT_EQ(Text().ImageExportFormat(), 2);
    EXPECT_EQ(Text().ImageJpegQuality(), 0);
}

TEST_F(LexorDialogTest, ASelectedPicturesDistancesAreShownAndWritten)
{
    Start();
    SelectPicture();
    // Distances are numbered left 1, top 2, right 3, bottom 4. The 100 twips at the top are 0,176
    // cm, shown as 0,18.
    Text().SetImageDistance(2, 100);
    Show<frmImageDlg>([](frmImageDlg& d) {
        EXPECT_TRUE(d.txtLeftBorder->Enabled());
        EXPECT_EQ(d.txtLeftBorder->Text(), "0,00");
        EXPECT_EQ(d.txtTopBorder->Text(), "0,18");
        d.txtLeftBorder->SetText("1");
        d.txtTopBorder->SetText("abc");       // no number: not written
        d.txtRightBorder->SetText("99999");   // past 32767 twips: the greatest
        d.txtBottomBorder->SetText("0,5");
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().ImageDistance(1), 567);
    // Exactly 100 shows that the field was not written at all; 0,18 cm read back would have given
    // 102.
    EXPECT_EQ(Text().ImageDistance(2), 100);
    EXPECT_EQ(Text().ImageDistance(3), 28800);  // the control keeps at most 20 inches
    // 0,5 x 567 is 283,5, rounded to 284.
    EXPECT_EQ(Text().ImageDistance(4), 284);
}

// --- header and footer, About ----------------------------------------------------------

TEST_F(LexorDialogTest, HeaderDistancesAreWholeMillimetres)
{
    Start();
    // Position 1 is the header and 4 the footer. A millimetre is 56,7 twips, so 567 shows as 10
    // and 720, which is 12,7 mm, as 13.
    Text().SetHeaderFooterPosition(1, 567);
    Text().SetHeaderFooterPosition(4, 720);
    Choose("mnuViewHeaderFooter");              // the toolbar's button needs an area
    ASSERT_TRUE(Button("HeaderProperties").Enabled());
    Expect<frmHeaderProperties>([](frmHeaderProperties& d) {
        EXPECT_EQ(d.Caption(), "Ιδιότητες κεφαλίδας και υποσέλιδου");
        EXPECT_EQ(d.txtHeader->Text(), "10");
        EXPECT_EQ(d.txtFooter->Text(), "13");
        EXPECT_EQ(d.chkFirstPageDifferent->Value(), 0);
        // Only the display is rounded to whole millimetres. 5,5 is written as 312 twips, and the
        // next opening shows that as 6.
        d.txtFooter->SetText("5,5");
        d.chkFirstPageDifferent->click();
        d.cmdOK->click();
    }, [&] { Press("HeaderProperties"); });
    EXPECT_EQ(Text().HeaderFooterPosition(1), 567);
    EXPECT_EQ(Text().HeaderFooterPosition(4), 312);
    // A different first page adds 2 and 8 to the 1 and 4 of the ordinary header and footer.
    // Unticking the box takes them away again and leaves 5.
    EXPECT_EQ(Text().HeaderFooter(), 15);

    Show<frmHeaderProperties>([](frmHeaderProperties& d) {
        EXPECT_EQ(d.txtFooter->Text(), "6");
        EXPECT_EQ(d.chkFirstPageDifferent->Value(), 1);
        d.chkFirstPageDifferent->click();
        d.txtHeader->SetText("abc");           // no number: the stored distance stays
        // The step starts from the 6 shown, not from the stored 5,5: it goes to 7, written as 397
        // twips.
        d.updownFooter->Up();
        d.cmdOK->click();
    });
    EXPECT_EQ(Text().HeaderFooterPosition(1), 567);
    EXPECT_EQ(Text().HeaderFooterPosition(4), 397);
    EXPECT_EQ(Text().HeaderFooter(), 5);

    Show<frmHeaderProperties>([](frmHeaderProperties& d) {
        d.txtHeader->SetText("20");
        d.cmdCancel->click();
    });
    EXPECT_EQ(Text().HeaderFooterPosition(1), 567);
}

// Escape is each dialog's cancel button: the dialog closes and writes nothing.
TEST_F(LexorDialogTest, EscapeCancelsEachDialog)
{
    Start();
    Text().SetSelText("abc");
    Text().SetHeaderFooterPosition(1, 567);
    // The key goes to a control inside the dialog, as when the user is typing, so it has to get
    // from there to the cancel button.
    const auto escape = [](forms::Form& d, QWidget* field) {
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << d.Caption().toStdString();
    };
    Show<frmPageDlg>([&](frmPageDlg& d) {
        // A value is changed before Escape so that a dialog which wrote its fields on closing
        // would be caught by the checks at the end.
        d.txtPaperWidth->SetText("10");
        escape(d, d.txtPaperWidth);
    });
    Show<frmTableDlg>([&](frmTableDlg& d) { escape(d, d.cboRows); });
    Show<frmFramesDlg>([&](frmFramesDlg& d) {
        d.chkLeft->click();
        escape(d, d.chkLeft);
    });
    Show<frmImageDlg>([&](frmImageDlg& d) { escape(d, d.txtMaxResolution); });
    Show<frmHeaderProperties>([&](frmHeaderProperties& d) {
        d.txtHeader->SetText("20");
        escape(d, d.txtHeader);
    });
    EXPECT_EQ(Text().PageWidth(), 11906);
    EXPECT_EQ(Text().TableAtInputPos(), 0);
    EXPECT_EQ(Text().TableRows(1), 0);
    // Only the left side's bit matters, as that is the box clicked before Escape.
    EXPECT_EQ(Text().FrameStyle() & 1, 0);
    EXPECT_EQ(Text().HeaderFooterPosition(1), 567);
}

TEST_F(LexorDialogTest, TheAboutBoxClosesWithItsButton)
{
    Start();
    Open<frmAboutDlg>("mnuHelpAbout", [](frmAboutDlg& d) {
        EXPECT_FALSE(d.Caption().isEmpty());
        EXPECT_EQ(d.lblAbout.Count(), 2);
        EXPECT_EQ(d.cmdOK->Caption(), "&Ok");
        EXPECT_TRUE(d.cmdOK->isDefault());
        d.cmdOK->click();
        // Checked inside the callback, while the reference to the dialog is still good.
        EXPECT_FALSE(d.isVisible());
    });
}

} // namespace
