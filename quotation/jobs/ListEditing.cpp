#include "quotation/jobs/ListEditing.h"
#include "quotation/clientbook/ErrorMessage.h"

namespace ListEditing {

int32_t ChosenKey(const forms::ControlArray<forms::CommandButton>& Command1)
{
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
    rows.FindFirst(QStringLiteral("Perigrafh"), trimmed);
    if (!rows.NoMatch()) {
        tellExists();
        return false;
    }
    return true;
}

} // namespace ListEditing
