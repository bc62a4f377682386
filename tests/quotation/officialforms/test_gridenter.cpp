// Enter in the grids of the official data-entry forms: after an edit the
// next key lands in the next cell, the focus never leaves the grid, and the
// boxes above the grid keep their texts.
#include "quotation/db/TavloraState.h"
#include "quotation/jobs/NeoErgo.h"
#include "quotation/officialforms/Aithsh.h"
#include "quotation/officialforms/FR_dhlvshDES.h"
#include "quotation/officialforms/PR_Dhlvsh.h"
#include "quotation/officialforms/analysh_mhxanhmatvn.h"
#include "tests/quotation/officialforms/OfficialFormsFixture.h"
#include <functional>
#include <memory>

namespace {

class GridEnterTest : public testsupport::OfficialFormsTest {
protected:
    void TearDown() override
    {
        forms_.clear();
        sheet_.reset();
        OfficialFormsTest::TearDown();
    }
    template <class F, class... A> F& Keep(A&&... args)
    {
        auto f = std::make_unique<F>(std::forward<A>(args)...);
        F& ref = *f;
        f->Load();
        forms_.push_back(std::move(f));
        return ref;
    }
    // Each case opens its form and gives the grid, the cell typed into, the
    // cell Enter leads to and the boxes whose texts must stay.
    struct Opened {
        forms::Form* form;
        forms::FlexGrid* grid;
        int row, col, nextRow, nextCol;
        std::vector<forms::TextBox*> boxes;
    };
    Opened Memo()
    {
        auto& f = Keep<FR_dhlvshDES>(nullptr);
        std::vector<forms::TextBox*> boxes;
        for (int i = 0; i <= 8; ++i) boxes.push_back(f.Text1[i]);
        return {&f, f.G1[0], 3, 1, 3, 2, boxes};
    }
    Opened Declaration()
    {
        sheet_ = std::make_unique<NeoErgo>();
        auto& f = Keep<PR_Dhlvsh>(sheet_.get());
        f.SSTab1->SetTab(2);
        return {&f, f.G1[0], 4, 3, 4, 4, {f.Text1[0], f.Text1[1], f.Text1[8]}};
    }
    Opened Machines()
    {
        ParamText = QStringLiteral("b");
        auto& a = Keep<Aithsh>();
        auto& f = Keep<analysh_mhxanhmatvn>(&a);
        return {&f, f.G1[0], 2, 1, 2, 2, {}};
    }
    Opened PowerGrid()
    {
        ParamText = QStringLiteral("a");
        auto& f = Keep<Aithsh>();
        return {&f, f.G1[0], 1, 1, 1, 2, {f.Text1[0], f.Text1[1]}};
    }
    static bool InGrid(const forms::FlexGrid* grid)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == grid || grid->isAncestorOf(focus));
    }
    static void Enter()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }

    std::unique_ptr<NeoErgo> sheet_;
    std::vector<std::unique_ptr<forms::Form>> forms_;
};

TEST_F(GridEnterTest, AfterAnEditAndEnterTheNextKeyLandsInTheNextCell)
{
    const struct {
        const char* name;
        std::function<Opened()> open;
    } cases[] = {{"memo", [this] { return Memo(); }},
                 {"declaration", [this] { return Declaration(); }},
                 {"machine analysis", [this] { return Machines(); }},
                 {"power grid", [this] { return PowerGrid(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Opened o = c.open();
        ShowActive(o.form);
        for (forms::TextBox* box : o.boxes) box->SetText(QStringLiteral("ΚΕΙΜΕΝΟ"));
        o.grid->setFocus();
        // What leaving the box with the focus sends (the application's
        // consumer box tabs on past two boxes) goes before the typing.
        QApplication::processEvents();
        o.grid->ClickCell(o.row, o.col);
        Keys(QStringLiteral("5"));
        Enter();
        EXPECT_TRUE(InGrid(o.grid));
        Keys(QStringLiteral("9"));
        Enter();
        EXPECT_EQ(o.grid->TextMatrix(o.row, o.col), QStringLiteral("5"));
        EXPECT_EQ(o.grid->TextMatrix(o.nextRow, o.nextCol), QStringLiteral("9"));
        // Enter on the grid itself moves on and stays in the grid too.
        Enter();
        Enter();
        EXPECT_TRUE(InGrid(o.grid));
        for (forms::TextBox* box : o.boxes) EXPECT_EQ(box->Text(), QStringLiteral("ΚΕΙΜΕΝΟ"));
        o.form->hide();
    }
}

TEST_F(GridEnterTest, MemoColumnZeroIsNarrowAndNotEdited)
{
    const Opened o = Memo();
    EXPECT_LE(o.grid->ColWidth(0), 200);
    ShowActive(o.form);
    o.grid->setFocus();
    o.grid->ClickCell(2, 0);
    Keys(QStringLiteral("7"));
    QApplication::processEvents();
    EXPECT_EQ(o.grid->TextMatrix(2, 0), QString());
    EXPECT_TRUE(InGrid(o.grid));
}

} // namespace
