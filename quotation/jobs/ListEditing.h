#pragma once
// What the categories and the subcategories windows share: both keep a
// list of named rows with a text box, add/change/delete buttons (1 change,
// 2 delete) and button 5, whose Tag holds the key of the row chosen and
// which opens that row's next list.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBList.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Forms.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace ListEditing {

// The chosen row's key (the Tag of button 5); 0 for none.
int32_t ChosenKey(const forms::ControlArray<forms::CommandButton>& Command1);
// Change, delete and the next list: enabled only for a row double-clicked.
void EnableRowButtons(forms::ControlArray<forms::CommandButton>& Command1, bool on);
// The description box emptied and the row buttons off: nothing is chosen.
void ForgetChoice(forms::ControlArray<forms::CommandButton>& Command1, forms::TextBox& description);

// The row a list's selection stands on.
struct Row {
    int32_t key = 0;
    QString description;
};
// Moves the set to the row of `bookmark` and reads its key (field 0) and
// description (field `descriptionField`). A row deleted meanwhile through
// another window is told and answers nothing; the window then reads its
// list again.
std::optional<Row> Pick(dao::Recordset& rs, const QByteArray& bookmark, int descriptionField);
// The row picked becomes the chosen one: its key in button 5's Tag, the
// button enabled, its description in the box.
void Choose(forms::ControlArray<forms::CommandButton>& Command1, forms::TextBox& description, const Row& row);

// Whether a name typed may be added: it is given (else `tellEmpty`) and no
// row of the set has it as its "Perigrafh" yet (else `tellExists`).
bool MayAdd(dao::Recordset& rows, const QString& trimmed, const std::function<void()>& tellEmpty,
            const std::function<void()>& tellExists);

// The controls a window edits its list with: the buttons, the description
// box and the data control whose rows the list shows.
struct Window {
    forms::ControlArray<forms::CommandButton>& Command1;
    forms::TextBox& description;
    forms::DataControl& data;
};

// A click on the list: the row buttons off and the box emptied, then the row
// the list stands on chosen (Pick, Choose). Answers that row; nothing when
// the set has no rows, or when the row went meanwhile, after `reload` has
// read the list again.
std::optional<Row> ClickRow(const Window& w, const forms::DBList& list, int descriptionField,
                            const std::function<void()>& reload);
// A double click on a row of the list: change, delete and the next list on.
void DoubleClickRow(const Window& w, const forms::DBList& list);

// The buttons of both windows: 0 add, 1 change, 2 delete, 5 the next list,
// 3 return.
struct Buttons {
    std::function<void()> add, change, remove, next, close;
};
void RunButton(int Index, const Buttons& buttons);

// A new row named as typed, when MayAdd lets it; `write` adds it (false: not
// written). The list is then read again and nothing is chosen. Answers
// whether the row was added.
bool AddRow(const Window& w, const std::function<void()>& tellEmpty, const std::function<void()>& tellExists,
            const std::function<bool(const QString& typed)>& write);
// The chosen row renamed to the box's text without its outer blanks: an
// empty text goes to `tellEmpty`; `agree` asks the user; `write` renames
// (false: not written). The list is then read again and the next list's
// button is off until a row is chosen again.
void ChangeRow(const Window& w, const std::function<void()>& tellEmpty, const std::function<bool()>& agree,
               const std::function<bool(int32_t key, const QString& trimmed)>& write);
// The chosen row deleted: `refuse` may keep it (and says why), `agree` asks
// the user, `write` deletes (false: not deleted), and `reload` reads the
// list again.
void DeleteRow(const Window& w, const std::function<bool(int32_t key)>& refuse, const std::function<bool()>& agree,
               const std::function<bool(int32_t key)>& write, const std::function<void()>& reload);

} // namespace ListEditing
