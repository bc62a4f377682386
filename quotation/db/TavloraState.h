#pragma once
// The program's module state: what its forms pass to one another (the job
// they work on, the logged user's rights, the open connections, the VAT
// rates of the database last upgraded, the grid settings). It lives in one
// object, so that a test starts from a clean state with one Reset(); the
// names the forms use are references into it.
#include "platform/dao/Dao.h"
#include <QString>
#include <cstdint>

// The seven rights copied at login; False until a login fills them.
struct UserRights {
    bool NaBlepeiTimes = false;
    bool NaBlepeiThBashToyPelath = false;
    bool NaBlepeiThKentrikh = false;
    bool NaEktypvnei = false;
    bool naBlepeiStoixeiaProsvpikoy = false;
    bool NablepeiOikonomika = false;
    bool NaBlepeiProsvpikaStoixeia = false;
};

struct TavloraState {
    // The database, relative to the program folder, that the job forms open:
    // "tavlora.mdb", a job file name, or empty.
    QString CurrentFile;
    // Pelatologio.aa of the client shown in the main window, 0 for none.
    int32_t CurrentClientKey = 0;
    // Quotation editor mode: 0 offer, 1 measurement, 2 budget.
    int16_t EditorMode = 0;
    UserRights LoggedUserRights;

    // The client book, open for the whole run, and the current job database
    // with the scratch recordsets opened on it.
    dao::DatabasePtr ClientBookDb;
    dao::DatabasePtr JobDb;
    dao::RecordsetPtr SharedRecordset;
    dao::RecordsetPtr MemoRecordset;

    // The category and the subcategory that the quotation editor and the
    // price-list forms work on.
    int32_t CurrentCategoryKey[2] = {0, 0};

    // VAT rates of the database last upgraded.
    float VatRateBorder = 0;
    float VatRateOther = 0;

    // Scratch text and a parameter of some dialogs.
    QString ParamText;

    // What the forms show: the grid settings, reloaded from the settings
    // file by the job sheet, and the document the official-form print draws.
    bool GridWordWrap = false;
    bool GridAutoHeight = false;
    int32_t GridColourDescription = 0;
    int32_t GridColourSelected = 0;
    int32_t GridColourMismatch = 0;
    float ReportSelector = 0;

    // Back to the state of a fresh start: recordsets and connections
    // released, every value at its default.
    void Reset();
};

// The one state of the program.
TavloraState& State();

inline QString& CurrentFile = State().CurrentFile;
inline int32_t& CurrentClientKey = State().CurrentClientKey;
inline int16_t& EditorMode = State().EditorMode;
inline UserRights& LoggedUserRights = State().LoggedUserRights;
inline dao::DatabasePtr& ClientBookDb = State().ClientBookDb;
inline dao::DatabasePtr& JobDb = State().JobDb;
inline dao::RecordsetPtr& SharedRecordset = State().SharedRecordset;
inline dao::RecordsetPtr& MemoRecordset = State().MemoRecordset;
inline int32_t (&CurrentCategoryKey)[2] = State().CurrentCategoryKey;
inline int32_t& CurrentSubcategoryKey = State().CurrentCategoryKey[1];
inline float& VatRateBorder = State().VatRateBorder;
inline float& VatRateOther = State().VatRateOther;
inline QString& ParamText = State().ParamText;
inline bool& GridWordWrap = State().GridWordWrap;
inline bool& GridAutoHeight = State().GridAutoHeight;
inline int32_t& GridColourDescription = State().GridColourDescription;
inline int32_t& GridColourSelected = State().GridColourSelected;
inline int32_t& GridColourMismatch = State().GridColourMismatch;
inline float& ReportSelector = State().ReportSelector;
