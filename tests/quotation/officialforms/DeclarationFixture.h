#pragma once
// The installer's declaration on an installed program with one job: the
// form opened as the job sheet opens it (with the sheet's employer), shown
// and active so that its boxes take the focus, and the job's tables read
// back through a connection of the test's own.
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/PR_Dhlvsh.h"
#include "tests/quotation/officialforms/OfficialFormsFixture.h"
#include <memory>

namespace testsupport {

class DeclarationTest : public OfficialFormsTest {
protected:
    void SetUp() override
    {
        OfficialFormsTest::SetUp();
        if (HasFatalFailure()) return;
        sheet = std::make_unique<NeoErgo>();
        sheet->Text1[1]->SetText(Employer);
    }
    void TearDown() override
    {
        form.reset();
        sheet.reset();
        OfficialFormsTest::TearDown();
    }
    // A new opening of the form, loaded and active.
    PR_Dhlvsh& Open()
    {
        form.reset();
        form = std::make_unique<PR_Dhlvsh>(sheet.get());
        form->Load();
        ShowActive(form.get());
        return *form;
    }
    // A control on another tab is used once its tab is on view.
    void ShowTabOf(QWidget* control)
    {
        for (int tab = 0; tab < form->SSTab1->Tabs(); ++tab)
            if (form->SSTab1->Page(tab)->isAncestorOf(control)) form->SSTab1->SetTab(tab);
    }
    void Press(forms::CommandButton* b)
    {
        ShowTabOf(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void TypeAndLeave(QWidget* box, const QString& keys)
    {
        ShowTabOf(box);
        OfficialFormsTest::TypeAndLeave(box, keys);
    }
    static std::vector<forms::Prompt> Prompts(forms::Prompt::Kind kind)
    {
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == kind) out.push_back(p);
        return out;
    }
    // Where a balloon beside a control of the tab control points.
    QPointF Beside(QWidget* control, int dx, int dy) const
    {
        const double x = forms::TwipsLeft(form.get()) + forms::TwipsLeft(form->SSTab1) + forms::TwipsLeft(control) + dx;
        const double y = forms::TwipsTop(form.get()) + forms::TwipsTop(form->SSTab1) + forms::TwipsTop(control) + dy;
        return {x / forms::TwipsPerPixel, y / forms::TwipsPerPixel};
    }
    rt::Variant Stored(const QString& sql)
    {
        dao::RecordsetPtr rs = JobDb->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->IsEOF() ? rt::Variant() : rs->Fields(0).Value();
    }
    long Count(const QString& table) { return Stored(QStringLiteral("select count(*) from ") + table).toLong(); }

    const QString Employer = QStringLiteral("ΚΩΣΤΑΣ ΓΕΩΡΓΙΟΥ");
    std::unique_ptr<NeoErgo> sheet;
    std::unique_ptr<PR_Dhlvsh> form;
};

} // namespace testsupport
