// lexor's frame, its document window and every dialog, shown by its menu
// item or its caller on a small document, and its print preview: each
// caption, label, button, check box, option, frame caption and fixed grid
// header fits its control in the control's own font, and no two visible
// controls of one container overlap.
#include "LexorFixture.h"
#include "docedit/ShowWithText.h"
#include "docedit/frmAboutDlg.h"
#include "docedit/frmFramesDlg.h"
#include "docedit/frmHTMLOptions.h"
#include "docedit/frmHeaderProperties.h"
#include "docedit/frmImageDlg.h"
#include "docedit/frmPDFOptions.h"
#include "docedit/frmPageDlg.h"
#include "docedit/frmPrintPreview.h"
#include "docedit/frmTableDlg.h"
#include "tests/support/FormLayout.h"

#include <functional>

namespace {

class LexorLayoutTest : public LexorTest {
protected:
    // The faults of the dialog of kind D that show brings up, loaded.
    template <class D> QStringList FaultsOf(const std::function<void()>& show)
    {
        QStringList faults;
        bool shown = false;
        forms::Script::OnModal([&](QWidget* w) {
            auto* d = dynamic_cast<D*>(w);
            if (!d) return;
            shown = true;
            faults = testsupport::formlayout::Faults(*d);
            d->hide();
        });
        show();
        EXPECT_TRUE(shown);
        return faults;
    }
};

TEST_F(LexorLayoutTest, EveryTextFitsItsControlAndNoControlsOverlap)
{
    Start();
    Text().SetSelText("abc");
    struct Entry {
        const char* name;
        std::function<QStringList()> faults;
    };
    const Entry entries[] = {
        {"frmPageDlg", [&] { return FaultsOf<frmPageDlg>([&] { ShowWithText<frmPageDlg>(&Text()); }); }},
        {"frmTableDlg", [&] { return FaultsOf<frmTableDlg>([&] { ShowWithText<frmTableDlg>(&Text()); }); }},
        {"frmFramesDlg", [&] { return FaultsOf<frmFramesDlg>([&] { ShowWithText<frmFramesDlg>(&Text()); }); }},
        {"frmImageDlg", [&] { return FaultsOf<frmImageDlg>([&] { ShowWithText<frmImageDlg>(&Text()); }); }},
        {"frmHeaderProperties",
         [&] { return FaultsOf<frmHeaderProperties>([&] { ShowWithText<frmHeaderProperties>(&Text()); }); }},
        {"frmHTMLOptions", [&] { return FaultsOf<frmHTMLOptions>([&] { Choose("mnuOptionsHTML"); }); }},
        {"frmPDFOptions", [&] { return FaultsOf<frmPDFOptions>([&] { Choose("mnuOptionsPDF"); }); }},
        {"frmAboutDlg", [&] { return FaultsOf<frmAboutDlg>([&] { Choose("mnuHelpAbout"); }); }},
        {"frmPrintPreview", [&] { return FaultsOf<frmPrintPreview>([&] { Press("PrintPreview"); }); }},
    };
    {
        QStringList faults = testsupport::formlayout::Faults(*frame);
        faults << testsupport::formlayout::Faults(*Active());
        EXPECT_TRUE(faults.isEmpty()) << "the frame:\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
    }
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        const QStringList faults = e.faults();
        EXPECT_TRUE(faults.isEmpty()) << e.name << ":\n  " << faults.join(QStringLiteral("\n  ")).toStdString();
        forms::Script::ClearLog();
    }
}

} // namespace
