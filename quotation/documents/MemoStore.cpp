/*
 * Finds, reads and writes the memo row of one subcategory in a recordset the caller owns. Load and
 * Store both look the row up by key first, which moves the set's current row. StoreOrReport wraps
 * Store for callers that need a yes or no.
 */
#include "quotation/documents/MemoStore.h"
#include "quotation/clientbook/ErrorMessage.h"
#include "quotation/clientbook/LockRetry.h"

namespace MemoStore {

namespace {

bool FindRow(dao::Recordset& memos, int32_t subcategoryKey)
{
    // EOF and BOF together mean an empty set, which is answered before any search.
    if (memos.IsEOF() && memos.IsBOF())
        return false;
    memos.FindFirst(QStringLiteral("aa_ypokathgorias"), rt::Variant(subcategoryKey));
    return !memos.NoMatch();
}

} // namespace

Memos Load(dao::Recordset& memos, int32_t subcategoryKey)
{
    if (!FindRow(memos, subcategoryKey))
        return {};
    return {memos[QStringLiteral("memo")].toText(), memos[QStringLiteral("memo_proyp")].toText()};
}

void Store(dao::Recordset& memos, int32_t subcategoryKey, const Memos& texts)
{
    const bool found = FindRow(memos, subcategoryKey);
    try {
        // Only a new row needs its key written, since a found one was matched by it.
        if (found) {
            LockRetry::Run([&memos] { memos.Edit(); });
        } else {
            memos.AddNew();
            memos.Fields(QStringLiteral("aa_ypokathgorias")) = rt::Variant(subcategoryKey);
        }
        memos.Fields(QStringLiteral("memo")) = rt::Variant(texts.offer);
        memos.Fields(QStringLiteral("memo_proyp")) = rt::Variant(texts.budget);
        LockRetry::Run([&memos] { memos.Update(); });
    } catch (const rt::Error&) {
        // The half-made edit or new row is dropped before the error goes on, so the set isn't left
        // in the middle of an edit.
        memos.DropPending();
        throw;
    }
    // A row added here is seen by the next search of the set.
    if (!found)
        memos.Requery();
}

bool StoreOrReport(dao::Recordset& memos, int32_t subcategoryKey, const Memos& texts)
{
    try {
        Store(memos, subcategoryKey, texts);
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return false;
    }
    return true;
}

const QString& OfMode(const Memos& texts, int editorMode)
{
    // The reference points into texts, so the caller must keep that object alive.
    return editorMode == 0 ? texts.offer : texts.budget;
}

} // namespace MemoStore
