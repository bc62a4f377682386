#pragma once
// The materials delivered to a job. Until it is built it opens its own
// connection to the job (the program folder and CurrentFile), lays out its
// two grids with the prices hidden from a user who may not see them, and
// says that the rest is not available yet.
#include "platform/dao/Dao.h"
#include "platform/forms/FlexGrid.h"
#include "quotation/clientbook/StandInForm.h"
#include <cstdint>

class Ylika : public StandInForm {
    Q_OBJECT
public:
    explicit Ylika(QWidget* parent = nullptr);
    // 0 the materials list, 1 the job's materials.
    forms::ControlArray<forms::FlexGrid> G1;
    dao::DatabasePtr Db;               // the form's own connection to the job
    int16_t LoadedMode = -1;           // EditorMode as the load found it
    // Lays the grids out, hiding the price columns from a user without the
    // right to see prices.
    void LayOutGrids();
protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};
