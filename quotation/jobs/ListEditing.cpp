/*
 * Carries a row of a bound list through choosing, renaming and deleting, while the messages, the
 * questions and the database writes come in as callbacks. The choice has no variable of its own:
 * Choose writes its key as text into the Tag of Command1(5), and ChosenKey reads it back for
 * ChangeRow and DeleteRow. A click enables only button 5; a double click adds change and delete. A
 * step that fails or is declined ends the operation before the next one runs.
 */
#include "quotation/jobs/ListEditing.h"
#include "platform/runtime/Runtime.h"
#include "quotation/clientbook/ErrorMessage.h"

namespace ListEditing {

int32_t ChosenKey(const forms::ControlArray<forms::CommandButton>& Command1)
{
    // An empty Tag and a Tag that is no number both give 0, so 0 is reserved for no choice, and
    // ChangeRow and DeleteRow stop on it.
    const QString tag = Command1[5]->Tag();
    return tag.isEmpty() ? 0 : tag.toInt();
}

void EnableRowButtons(forms::ControlArray<forms::CommandButton>& Command1, bool on)
{
    for (int i : {1, 2, 5})
        Command1[i]->SetEnabled(on);
}

void ForgetChoice(forms::ControlArray<forms::CommandButton>& Command1, forms::TextBox& description)
{
    description.SetText(QString());
    EnableRowButtons(Command1, false);
    Command1[5]->SetTag(QString());
}

std::optional<Row> Pick(dao::Recordset& rs, const QByteArray& bookmark, int descriptionField)
{
    try {
        // An rt::Error from the move or from either read lands in the same handler, so the caller
        // sees an empty result and no exception.
        rs.SetBookmark(bookmark);
        return Row{int32_t(rs[0].toLong()), rs[descriptionField].toText()};
    } catch (const rt::Error& e) {
        ErrorMessage::Show(e);
        return std::nullopt;
    }
}

void Choose(forms::ControlArray<forms::CommandButton>& Command1, forms::TextBox& description, const Row& row)
{
    Command1[5]->SetTag(QString::number(row.key));
    Command1[5]->SetEnabled(true);
    description.SetText(row.description);
}

bool MayAdd(dao::Recordset& rows, const QString& trimmed, const std::function<void()>& tellEmpty,
            const std::function<void()>& tellExists)
{
    if (trimmed.isEmpty()) {
        tellEmpty();
        return false;
    }
    // NoMatch tells the outcome of this search, so it has to be read before the set is searched
    // again.
    rows.FindFirst(QStringLiteral("Perigrafh"), trimmed);
    if (!rows.NoMatch()) {
        tellExists();
        return false;
    }
    return true;
}

std::optional<Row> ClickRow(const Window& w, const forms::DBList& list, int descriptionField,
                            const std::function<void()>& reload)
{
    // Done before the checks, so that a return without a row leaves buttons 1, 2 and 5 disabled.
    EnableRowButtons(w.Command1, false);
    w.description.SetText(QString());
    if (!w.data.HasRows())
        return std::nullopt;
    const auto row = Pick(*w.data.Recordset(), list.SelectedItem(), descriptionField);
    if (!row) {
        reload();
        return std::nullopt;
    }
    Choose(w.Command1, w.description, *row);
    return row;
}

void DoubleClickRow(const Window& w, const forms::DBList& list)
{
    // The Tag is left alone here: change and delete work on the key that an earlier ClickRow
    // stored.
    if (list.ListIndex() < 0 || !w.data.HasRows())
        return;
    EnableRowButtons(w.Command1, true);
}

void RunButton(int Index, const Buttons& buttons)
{
    switch (Index) {
    case 0: buttons.add(); break;
    case 1: buttons.change(); break;
    case 2: buttons.remove(); break;
    case 5: buttons.next(); break;
    case 3: buttons.close(); break;
    default: break;
    }
}

bool AddRow(const Window& w, const std::function<void()>& tellEmpty, const std::function<void()>& tellExists,
            const std::function<bool(const QString& typed)>& write)
{
    const QString typed = w.description.Text();
    if (!MayAdd(*w.data.Recordset(), rt::Trim(typed), tellEmpty, tellExists) || !write(typed))
        return false;
    w.data.Refresh();
    for (int i : {5, 2, 1})
        w.Command1[i]->SetEnabled(false);
    return true;
}

void ChangeRow(const Window& w, const std::function<void()>& tellEmpty, const std::function<bool()>& agree,
               const std::function<bool(int32_t key, const QString& trimmed)>& write)
{
    const QString trimmed = rt::Trim(w.description.Text());
    if (trimmed.isEmpty()) {
        tellEmpty();
        return;
    }
    if (!agree())
        return;
    const int32_t key = ChosenKey(w.Command1);
    if (key == 0 || !write(key, trimmed))
        return;
    w.data.Refresh();
    w.Command1[5]->SetEnabled(false);
}

void DeleteRow(const Window& w, const std::function<bool(int32_t key)>& refuse, const std::function<bool()>& agree,
               const std::function<bool(int32_t key)>& write, const std::function<void()>& reload)
{
    const int32_t key = ChosenKey(w.Command1);
    // Evaluated from left to right: a refused row is not put to the user as a question, and write
    // runs only after a yes.
    if (key == 0 || refuse(key) || !agree() || !write(key))
        return;
    reload();
}

} // namespace ListEditing
