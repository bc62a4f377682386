#pragma once
// The two memos of a subcategory (memoYpokathgorias: Memo for the offer,
// Memo_proyp for the budget and the measurement), as RTF texts, read from
// and stored through the quotation editor's memo recordset ("select memo,
// memo_proyp ,aa_ypokathgorias from memoypokathgorias where
// aa_ypokathgorias=" and the key). The memo form's handlers call these.
#include "platform/dao/Dao.h"
#include <QString>
#include <cstdint>

namespace MemoStore {

struct Memos {
    QString offer;     // Memo
    QString budget;    // Memo_proyp
};

// The memos of the subcategory's row; empty texts for Null and when the set
// holds no row of it.
Memos Load(dao::Recordset& memos, int32_t subcategoryKey);

// Stores both memos in the subcategory's row, adding the row (with its key)
// when the set has none; a lock is tried again. rt::Error when the row
// cannot be stored: it is then as it was.
void Store(dao::Recordset& memos, int32_t subcategoryKey, const Memos& texts);

// Store, with a failure shown by ErrorMessage; false then, and the memo
// form stays open with its boxes as they are.
bool StoreOrReport(dao::Recordset& memos, int32_t subcategoryKey, const Memos& texts);

// The memo the quotation editor shows in its mode: the offer's in mode 0,
// the budget's in 1 (measurement) and 2 (budget).
const QString& OfMode(const Memos& texts, int editorMode);

} // namespace MemoStore
