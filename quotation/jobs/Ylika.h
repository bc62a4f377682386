#pragma once
// The materials delivered to a job: the job's price list above (a double
// click on a work adds a material, stored at once) and the materials below,
// edited in the grid and saved by key. The arithmetic, checks and database
// work are in Materials.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TreeView.h"
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class Ylika : public forms::Form {
    Q_OBJECT
public:
    explicit Ylika(QWidget* parent = nullptr);

    forms::ControlArray<forms::Frame> Frame1;          // 0 all, 1 the works, 2 the materials
    forms::ControlArray<forms::Frame> SSFrame1;        // 0 the tree
    forms::TreeView* T1 = nullptr;
    forms::ControlArray<forms::FlexGrid> G1;           // 0 the works, 1 the materials
    forms::ControlArray<forms::CommandButton> Command1;// 0 leave, 1 print, 2 delete, 3 calculator
    forms::ControlArray<forms::CheckBox> Check1;       // 0 sort, 1 sums, 2 date filter
    forms::ControlArray<forms::TextBox> Text1;         // 0 the filter's date
    forms::ControlArray<forms::Label> Label1;          // 0 the calculator's result
    forms::ControlArray<forms::Balloon> bal1;

    dao::DatabasePtr MaterialsDb;
    bool MaterialsChanged = false;
    int SortByCategory = 1;
    int ShowSums = 1;
    int32_t SelectedSubcategoryKey = 0;

    void SetUpMaterialsGrid();
    void LoadMaterials();
    void ShowMaterialSums();
    bool CheckMaterialRows();
    bool SaveMaterials(int mode);
    void DeleteMaterialRow();
    void FillPriceListTree();
    void SetUpWorksGrid();
    void LoadWorks();

    void Command1_Click(int Index);
    void Check1_Click(int Index);
    void T1_Click();
    void G1_DblClick(int Index);
    void G1_Click(int Index);
    void G1_BeforeEdit(int Index, int Row, int Col, bool& Cancel);
    void G1_KeyPressEdit(int Index, int Row, int Col, int& KeyAscii);
    void G1_AfterEdit(int Index, int Row, int Col);
    void G1_AfterUserResize(int Index);
    void Text1_LostFocus(int Index);
    void Text1_KeyPress(int Index, int& KeyAscii);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    std::vector<QStringList> MaterialRows() const;
    void AddMaterial();
    void ShowCellFault(int row, int col, const QString& text, int dx, int dy);
    QString CategoryName(int32_t key);
    bool Try(const std::function<void()>& step);
    bool restoring_ = false;
};
