#pragma once
// The program's module globals shared by its forms: what the job forms work
// on, the logged user's rights, the open connections and the VAT rates of
// the database last upgraded.
#include "platform/dao/Dao.h"
#include <QString>
#include <cstdint>

// The database, relative to the program folder, that the job forms open:
// "tavlora.mdb", a job file name, or empty.
extern QString CurrentFile;
// Pelatologio.aa of the client shown in the main window, 0 for none.
extern int32_t CurrentClientKey;
// Quotation editor mode: 0 offer, 1 measurement, 2 budget.
extern int16_t EditorMode;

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
extern UserRights LoggedUserRights;

// The client book, open for the whole run, and the current job database.
extern dao::DatabasePtr ClientBookDb;
extern dao::DatabasePtr JobDb;
extern dao::RecordsetPtr SharedRecordset;
extern dao::RecordsetPtr MemoRecordset;

// The category and the subcategory that the quotation editor and the
// price-list forms work on.
extern int32_t CurrentCategoryKey[2];
inline int32_t& CurrentSubcategoryKey = CurrentCategoryKey[1];

// Grid settings, reloaded from the settings file by the job sheet.
extern bool GridWordWrap;
extern bool GridAutoHeight;
extern int32_t GridColourDescription;
extern int32_t GridColourSelected;
extern int32_t GridColourMismatch;

// Scratch text and a parameter of some dialogs.
extern QString ParamText;
// The document that the official-form print draws.
extern float ReportSelector;

// VAT rates of the database last upgraded.
extern float VatRateBorder;
extern float VatRateOther;
