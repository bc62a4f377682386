/*
 * Edits how images are stored and exported and, where the control permits it, the distances
 * between an image and the text. Form_Load tests the two groups separately, fills their fields and
 * disables a group that cannot be set; cmdOK_Click repeats the tests before writing. Distances
 * pass through the dialog length functions in lexor::TX, while resolution and JPEG quality are
 * whole numbers in which 0 stands for the default. The export format is a one-based position in
 * the list that SplitFormatList makes from the control's filter text. TX must be set before the
 * form loads.
 */
#include "docedit/frmImageDlg.h"
#include "docedit/EscapeCancels.h"
#include "docedit/LexorState.h"
#include "docedit/TX.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/OptionButton.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/UpDown.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace {

// The measurement labels have no caption here because Form_Load fills in the unit. Labels 0 to 3
// of both arrays belong to left, top, right and bottom. The frame frm3D exists with index 1 alone,
// which is why the code addresses frm3D[1].
const forms::ControlDef frmImageDlgControls[] = {
    {.kind = forms::Kind::Frame, .name = "frameOptions", .rect = {120, 120, 4455, 1455}, .caption = "Επιλογές"},
    {.kind = forms::Kind::OptionButton, .name = "optEmbed", .container = "frameOptions", .rect = {180, 270, 4095, 285}, .caption = "Συγχώνευση φωτο στο κέιμενο"},
    {.kind = forms::Kind::OptionButton, .name = "optSaveToFile", .container = "frameOptions", .rect = {180, 600, 4095, 285}, .caption = "Αποθήκευση σε αρχείο"},
    {.kind = forms::Kind::Label, .name = "lblSaveImageAs", .container = "frameOptions", .rect = {420, 990, 1455, 255}, .caption = "Αποθήκευση ώς::"},
    {.kind = forms::Kind::ComboBox, .name = "cboFileFormats", .container = "frameOptions", .rect = {1920, 960, 2355, 315}},
    {.kind = forms::Kind::Frame, .name = "frameImageResolution", .rect = {120, 1680, 2175, 1335}, .caption = "Ανάλυση εικόνας"},
    {.kind = forms::Kind::OptionButton, .name = "optImageResolutionDefault", .container = "frameImageResolution", .rect = {180, 270, 1815, 285}, .caption = "Ως έχει"},
    {.kind = forms::Kind::OptionButton, .name = "optImageResolutionChangeTo", .container = "frameImageResolution", .rect = {180, 600, 1815, 285}, .caption = "Αλλαγή σε"},
    {.kind = forms::Kind::TextBox, .name = "txtMaxResolution", .container = "frameImageResolution", .rect = {420, 930, 915, 315}},
    {.kind = forms::Kind::Label, .name = "lblImageResolutionDpi", .container = "frameImageResolution", .rect = {1440, 960, 495, 255}, .caption = "dpi"},
    {.kind = forms::Kind::Frame, .name = "frameJPEGCompressionQuality", .rect = {2400, 1680, 2175, 1335}, .caption = "Συμπ'ιεση &JPEG"},
    {.kind = forms::Kind::OptionButton, .name = "optJPEGCompressionDefault", .container = "frameJPEGCompressionQuality", .rect = {180, 270, 1815, 285}, .caption = "Κανονικό"},
    {.kind = forms::Kind::OptionButton, .name = "optJPEGCompressionChangeTo", .container = "frameJPEGCompressionQuality", .rect = {180, 600, 1815, 285}, .caption = "Αλλαγή σε"},
    {.kind = forms::Kind::TextBox, .name = "txtJPEGCompressionQuality", .container = "frameJPEGCompressionQuality", .rect = {420, 930, 735, 315}, .caption = "20"},
    {.kind = forms::Kind::UpDown, .name = "updnJPEGCompressionQuality", .container = "frameJPEGCompressionQuality", .rect = {1155, 930, 255, 315}},
    {.kind = forms::Kind::Frame, .name = "frm3D", .index = 1, .rect = {4695, 120, 2535, 1935}, .caption = "Απόσταση από το κείμενο"},
    {.kind = forms::Kind::Label, .name = "lblBorder", .index = 0, .container = "frm3D(1)", .rect = {180, 330, 855, 255}, .caption = "Αριστερά:"},
    {.kind = forms::Kind::TextBox, .name = "txtLeftBorder", .container = "frm3D(1)", .rect = {1080, 300, 855, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 0, .container = "frm3D(1)", .rect = {1995, 330, 480, 255}},
    {.kind = forms::Kind::Label, .name = "lblBorder", .index = 1, .container = "frm3D(1)", .rect = {180, 750, 855, 255}, .caption = "Πάνω:"},
    {.kind = forms::Kind::TextBox, .name = "txtTopBorder", .container = "frm3D(1)", .rect = {1080, 720, 855, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 1, .container = "frm3D(1)", .rect = {1995, 750, 480, 255}},
    {.kind = forms::Kind::Label, .name = "lblBorder", .index = 2, .container = "frm3D(1)", .rect = {180, 1170, 855, 255}, .caption = "Δεξιά:"},
    {.kind = forms::Kind::TextBox, .name = "txtRightBorder", .container = "frm3D(1)", .rect = {1080, 1140, 855, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 2, .container = "frm3D(1)", .rect = {1995, 1170, 480, 255}},
    {.kind = forms::Kind::Label, .name = "lblBorder", .index = 3, .container = "frm3D(1)", .rect = {180, 1590, 855, 255}, .caption = "Κάτω:"},
    {.kind = forms::Kind::TextBox, .name = "txtBottomBorder", .container = "frm3D(1)", .rect = {1080, 1560, 855, 315}},
    {.kind = forms::Kind::Label, .name = "lblMeasurement", .index = 3, .container = "frm3D(1)", .rect = {1995, 1590, 480, 255}},
    {.kind = forms::Kind::CommandButton, .name = "cmdOK", .rect = {4695, 2160, 1215, 375}, .caption = "Ok"},
    {.kind = forms::Kind::CommandButton, .name = "cmdCancel", .rect = {6015, 2160, 1215, 375}, .caption = "Ακυρο"},
};

} // namespace

// Cuts at every second bar, since an entry is a description and a pattern with a bar between them.
// "A|*.a|B|*.b" gives "A|*.a" and "B|*.b". A last piece without a partner is kept as it is, a
// single closing bar adds no entry, and an empty text gives an empty list. The order matters,
// because the export format is a position in this list.
QStringList SplitFormatList(const QString& formats)
{
    QStringList entries;
    QString rest = formats;
    for (;;) {
        const qsizetype p = rest.indexOf(u'|');
        const qsizetype q = p < 0 ? -1 : rest.indexOf(u'|', p + 1);
        if (q < 0) {
            if (!rest.isEmpty()) entries << rest;
            return entries;
        }
        entries << rest.left(q);
        rest = rest.mid(q + 1);
    }
}

// The search is case-sensitive and looks at the whole entry, pattern included: "JPEG|*.jpg"
// matches, "Jpeg|*.jpg" does not. The result is a zero-based list index, or -1 when nothing
// matches.
int FirstJpegEntry(const QStringList& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].contains(QLatin1String("JPEG"))) return i;
    return -1;
}

// Accepts plain digits from 0 to 32767, with blanks around them: " 150 " gives 150, while "32768",
// "-5", "1,5" and an empty text give -1. The callers take -1 as "do not write", which keeps it
// apart from 0, the default setting.
int StoredWholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    // With at most five characters the number cannot exceed 99999, so toInt cannot overflow.
    // Leading zeros count towards the length: "00150" passes and "000150" is refused.
    if (t.isEmpty() || t.size() > 5) return -1;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return -1;
    const int v = t.toInt();
    return v <= 32767 ? v : -1;
}

frmImageDlg::frmImageDlg(QWidget* parent) : forms::Form(parent)
{
    const forms::FormDef window = {.caption = "Ιδιότητες φωτο", .width = 7470, .height = 3540,
                                   .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false,
                                   .maxButton = false, .showInTaskbar = false,
                                   .startUpPosition = forms::StartUpPosition::CenterWorkArea};
    Build(window, frmImageDlgControls);
    Bind(frameOptions, "frameOptions");
    Bind(frameImageResolution, "frameImageResolution");
    Bind(frameJPEGCompressionQuality, "frameJPEGCompressionQuality");
    Bind(optEmbed, "optEmbed");
    Bind(optSaveToFile, "optSaveToFile");
    Bind(lblSaveImageAs, "lblSaveImageAs");
    Bind(cboFileFormats, "cboFileFormats");
    Bind(optImageResolutionDefault, "optImageResolutionDefault");
    Bind(optImageResolutionChangeTo, "optImageResolutionChangeTo");
    Bind(txtMaxResolution, "txtMaxResolution");
    Bind(lblImageResolutionDpi, "lblImageResolutionDpi");
    Bind(optJPEGCompressionDefault, "optJPEGCompressionDefault");
    Bind(optJPEGCompressionChangeTo, "optJPEGCompressionChangeTo");
    Bind(txtJPEGCompressionQuality, "txtJPEGCompressionQuality");
    Bind(updnJPEGCompressionQuality, "updnJPEGCompressionQuality");
    Bind(frm3D, "frm3D");
    Bind(txtLeftBorder, "txtLeftBorder");
    Bind(txtTopBorder, "txtTopBorder");
    Bind(txtRightBorder, "txtRightBorder");
    Bind(txtBottomBorder, "txtBottomBorder");
    Bind(lblBorder, "lblBorder");
    Bind(lblMeasurement, "lblMeasurement");
    Bind(cmdOK, "cmdOK");
    Bind(cmdCancel, "cmdCancel");
    cmdOK->setDefault(true);
    // The arrows step the quality field over JPEG's range.
    updnJPEGCompressionQuality->SetMin(1);
    updnJPEGCompressionQuality->SetMax(100);
    // Links the arrows to the quality field; Form_Load sets the stored quality through the arrows
    // and not through the text box.
    updnJPEGCompressionQuality->SetBuddy(txtJPEGCompressionQuality);
    optJPEGCompressionChangeTo->Click = [this] { optJPEGCompressionChangeTo_Click(); };
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdCancel->Click = [this] { Hide(); };
}

// Finds out whether the image options can be set by assigning the storage setting its own current
// value. An rt::Error from the reading or the writing means no; another kind of exception passes
// through to the caller. Form_Load and cmdOK_Click both ask, so that options shown as disabled are
// not written.
bool frmImageDlg::ImageOptionsAvailable()
{
    try {
        TX->SetImageStorage(TX->ImageStorage());
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

void frmImageDlg::Form_Load()
{
    // The sides are numbered 1 left, 2 top, 3 right and 4 bottom, and cmdOK_Click uses the same
    // numbers. When distances cannot be set, the boxes stay without a value and are disabled with
    // their labels and frame.
    if (TX->ImageDistancesSettable() != 0) {
        txtLeftBorder->SetText(lexor::TX::Twips2DlgString(TX->ImageDistance(1)));
        txtTopBorder->SetText(lexor::TX::Twips2DlgString(TX->ImageDistance(2)));
        txtRightBorder->SetText(lexor::TX::Twips2DlgString(TX->ImageDistance(3)));
        txtBottomBorder->SetText(lexor::TX::Twips2DlgString(TX->ImageDistance(4)));
    } else {
        for (forms::TextBox* box : {txtLeftBorder, txtTopBorder, txtRightBorder, txtBottomBorder}) box->SetEnabled(false);
        for (auto& [i, label] : lblBorder) label->SetEnabled(false);
        for (auto& [i, label] : lblMeasurement) label->SetEnabled(false);
        frm3D[1]->SetEnabled(false);
    }
    if (ImageOptionsAvailable()) {
        // Save mode 0 means a separate file; any other value is shown as embedded. cmdOK_Click
        // writes 0 or 1 accordingly.
        if (TX->ImageSaveMode() == 0) optSaveToFile->SetValue(true);
        else optEmbed->SetValue(true);
    } else {
        for (forms::Frame* f : {frameOptions, frameImageResolution, frameJPEGCompressionQuality}) {
            f->SetEnabled(false);
            // findChildren searches at every depth by default, so this reaches the controls inside
            // the frames without naming them.
            for (QWidget* w : f->findChildren<QWidget*>()) w->setEnabled(false);
        }
    }
    const QString unit = lexor::State().MeasurementUnit == 1 ? QStringLiteral("inch") : QStringLiteral("cm");
    for (auto& [i, label] : lblMeasurement) label->SetCaption(unit);
    // The list has to be filled before an entry can be selected, and the bounds test below relies
    // on its count.
    for (const QString& entry : SplitFormatList(TX->ImageExportFilters())) cboFileFormats->AddItem(entry);
    const int format = TX->ImageExportFormat();
    // The stored format counts from 1 and the list from 0, so format 3 selects index 2. A format
    // of 0 or one past the end of the list selects nothing.
    if (format > 0 && format <= cboFileFormats->ListCount()) cboFileFormats->SetListIndex(format - 1);
    const int resolution = TX->ImageMaxResolution();
    if (resolution > 0) txtMaxResolution->SetText(QString::number(resolution));
    // 0 selects the default button. A positive resolution selects the other button and appears in
    // the field; a negative one selects that button too, but the field gets no number.
    if (resolution == 0) optImageResolutionDefault->SetValue(true);
    else optImageResolutionChangeTo->SetValue(true);
    const int quality = TX->ImageJpegQuality();
    if (quality > 0) updnJPEGCompressionQuality->SetValue(quality);
    // The same rule as for the resolution. This comes after the list is filled, so if setting the
    // button raises its Click, the handler already has entries to search.
    if (quality == 0) optJPEGCompressionDefault->SetValue(true);
    else optJPEGCompressionChangeTo->SetValue(true);
}

// Choosing a JPEG quality also moves the format list to its first JPEG entry, as the quality
// concerns that format. The entries are copied from the box into a string list for FirstJpegEntry;
// when none matches, the selected format stays.
void frmImageDlg::optJPEGCompressionChangeTo_Click()
{
    QStringList entries;
    for (int i = 0; i < cboFileFormats->ListCount(); ++i) entries << cboFileFormats->List(i);
    const int jpeg = FirstJpegEntry(entries);
    if (jpeg >= 0) cboFileFormats->SetListIndex(jpeg);
}

void frmImageDlg::cmdOK_Click()
{
    if (TX->ImageDistancesSettable() != 0) {
        const std::pair<int, forms::TextBox*> sides[] = {
            {1, txtLeftBorder}, {2, txtTopBorder}, {3, txtRightBorder}, {4, txtBottomBorder}};
        // The try block is inside the loop, so a bad text in one box does not keep the other sides
        // from being written. An empty box counts as 0 and is written as such.
        for (const auto& [side, box] : sides) {
            // A distance that is no number is not written; one past the
            // 16-bit range is written as its end.
            try {
                TX->SetImageDistance(side, std::clamp(lexor::TX::DlgString2Twips(box->Text()), -32768, 32767));
            } catch (const rt::Error&) {
            }
        }
    }
    if (ImageOptionsAvailable()) {
        TX->SetImageSaveMode(optSaveToFile->Value() ? 0 : 1);
        // With the default button selected the result is 0 and the typed text is ignored. With the
        // other button "150" gives 150, and a text like "abc" gives -1, so the stored resolution
        // remains. The quality below follows the same pattern.
        const int resolution = optImageResolutionChangeTo->Value() ? StoredWholeNumber(txtMaxResolution->Text()) : 0;
        if (resolution >= 0) TX->SetImageMaxResolution(resolution);
        const int quality = optJPEGCompressionChangeTo->Value() ? StoredWholeNumber(txtJPEGCompressionQuality->Text()) : 0;
        if (quality >= 0) TX->SetImageJpegQuality(quality);
        // Turns the list index back into the one-based format, so index 2 is stored as 3. An index
        // of -1 would give 0, which Form_Load reads as no selection.
        TX->SetImageExportFormat(cboFileFormats->ListIndex() + 1);
    }
    Hide();
}

void frmImageDlg::keyPressEvent(QKeyEvent* e)
{
    // A key that EscapeCancels does not report as handled goes on to the base form, which keeps
    // its normal key handling working.
    if (!lexor::EscapeCancels(e, cmdCancel)) forms::Form::keyPressEvent(e);
}
