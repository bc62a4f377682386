#pragma once
// What the categories and the subcategories windows share: both keep a
// list of named rows with a text box, add/change/delete buttons (1 change,
// 2 delete) and button 5, whose Tag holds the key of the row chosen and
// which opens that row's next list.
#include "platform/dao/Dao.h"
#include "platform/forms/Controls.h"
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

} // namespace ListEditing
