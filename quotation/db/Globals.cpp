/*
 * Gives the shared globals their storage and neutral starting values: the plain ones are zero,
 * false or empty, and nothing is opened or loaded here.
 */
#include "quotation/db/Globals.h"

QString CurrentFile;
int32_t CurrentClientKey = 0;
int16_t EditorMode = 0;
UserRights LoggedUserRights;
dao::DatabasePtr ClientBookDb;
dao::DatabasePtr JobDb;
dao::RecordsetPtr SharedRecordset;
dao::RecordsetPtr MemoRecordset;
int32_t CurrentCategoryKey[2] = {0, 0};
bool GridWordWrap = false;
bool GridAutoHeight = false;
int32_t GridColourDescription = 0;
int32_t GridColourSelected = 0;
int32_t GridColourMismatch = 0;
QString ParamText;
float ReportSelector = 0;
float VatRateBorder = 0;
float VatRateOther = 0;
