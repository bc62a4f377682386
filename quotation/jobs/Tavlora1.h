#pragma once
// The quotation editor: the works of one subcategory of the job's price list
// in the mode the job sheet chose (EditorMode: 0 offer, 1 measurement,
// 2 budget), with the category tree, the works grid, the cost frame and the
// subcategory's memo. Its arithmetic and database work are the plain
// QuotationRows, QuotationTotals and CopyBudgetToMeasurement beside it.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/RichTextBox.h"
#include "platform/forms/TreeView.h"
#include "quotation/jobs/QuotationTotals.h"
#include <QSet>
#include <cstdint>

class Tavlora1 : public forms::Form {
    Q_OBJECT
public:
    explicit Tavlora1(QWidget* parent = nullptr);

    forms::Frame* SSPanel1 = nullptr;
    forms::ControlArray<forms::Frame> SSFrame1;     // 0 the tree and its two buttons
    forms::TreeView* T1 = nullptr;
    // 0 return, 1 works table, 2 print, 3 copy of the budget.
    forms::ControlArray<forms::CommandButton> Command1;
    forms::Frame* Frame1 = nullptr;                 // the listed subcategory
    forms::ControlArray<forms::FlexGrid> G1;        // 0 the works
    forms::Label* Label3 = nullptr;                 // the offer's key help
    forms::Frame* Frame2 = nullptr;                 // the cost frame
    forms::ControlArray<forms::CheckBox> Check1;    // 0 price and discount editable, 1 grid locked
    forms::ControlArray<forms::TextBox> Text2;      // extra discount %, amount, cost, profit %
    forms::ControlArray<forms::Label> Label2;       // the computed sums
    forms::ControlArray<forms::Label> Label1;       // the cost frame's captions
    forms::ControlArray<forms::Line> Line1;
    forms::RichTextBox* Text1 = nullptr;            // the subcategory's memo
    forms::ControlArray<forms::Balloon> bal1;

    // The mode the load read; fixed until the unload.
    int16_t LoadedMode = -1;
    int32_t SubcategoryKey = 0;                     // the listed subcategory, 0 for none
    bool TotalsArmed = false;                       // the cost boxes react to their edits
    float SumTotal = 0;
    float SumDiscount = 0;
    dao::RecordsetPtr BudgetQuantities;             // measurement: the budget's quantities
    QString Command1Tag;                            // Command1(1)'s tag: the listed subcategory's key

    void SetUpMode();
    void FillTree();
    void RefreshTreeMarks();
    void ListSubcategory();
    void FillWorksGrid(int16_t mode);
    void SetUpGridColumns();
    // Writes the listed rows back; an error is thrown with the grid untouched.
    void WriteBackRows();
    void WriteBackOfferRows();
    void UpdateCategoryTotals();
    // Shows the job's sums (kathgories summed over all rows).
    void ShowGrandTotals(const QuotationTotals::Sums& s);
    void RecalculateCost(int Index);
    void CopyBudgetToMeasurement();

    void Command1_Click(int Index);
    void T1_Click();
    void G1_AfterEdit(int Index, int Row, int Col);
    void G1_KeyDown(int Index, int& KeyCode, int Shift);
    void G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel);
    void G1_KeyPressEdit(int Index, int Row, int Col, int& KeyAscii);
    void G1_AfterUserResize(int Index, int Row, int Col);
    void G1_RowColChange(int Index);
    void Text1_Click();
    void Text1_LostFocus();
    void Text2_KeyPress(int Index, int& KeyAscii);
    void Text2_LostFocus(int Index);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    bool HasWorks() const;                          // the grid lists at least one work
    void LoadMemo();
    void AfterEditOffer(int row, int col);
    void AfterEditQuantities(int row);
    void PaintOfferRow(int row);
    void ApplyCostVisibility();
    void Balloon(QWidget* control, QWidget* container, int dx, int dy, const QString& text);
    QString Cell(int row, int col) const;
    forms::Node* FindNode(const QString& key);      // null when the tree has no such node
    QSet<QString> nodeKeys_;                        // the keys of the tree's nodes
};
