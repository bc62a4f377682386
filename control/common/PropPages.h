#pragma once
// The drawing control's property pages for a host's designer: PropPagSet,
// the pen of new items (eleven properties of the first selected control,
// reached by name), and PropPagAbout, the control's title, a line of text
// and two links.
#include "platform/forms/PropertyPage.h"
#include <QString>
#include <array>

namespace forms {
class ComboBox;
class Label;
class PictureBox;
class TextBox;
} // namespace forms

class PropPagSet : public forms::PropertyPage {
public:
    explicit PropPagSet(QWidget* parent = nullptr);

    // The eleven properties, in the order of the page's rows.
    static const std::array<const char*, 11>& PropertyNames();

    // The lists Combo1..Combo6 and the text boxes Text1..Text5 (1-based).
    forms::ComboBox* Combo(int n) const { return combos_.at(size_t(n - 1)); }
    forms::TextBox* Text(int n) const { return texts_.at(size_t(n - 1)); }
    forms::PictureBox* Preview() const { return preview_; }
    // Leaving Text1, Text2 or Text3 as the designer validates it.
    void ValidateText(int n);

protected:
    void SelectionChanged() override;
    void ApplyChanges() override;

private:
    // The edit control of a row (0-based): its text and setter.
    QString RowText(size_t row) const;
    void SetRowText(size_t row, const QString& text);
    // The preview takes the palette colour of the index.
    void Recolour(int index);

    std::array<forms::ComboBox*, 6> combos_{};
    std::array<forms::TextBox*, 5> texts_{};
    forms::PictureBox* preview_ = nullptr;
};

class PropPagAbout : public forms::PropertyPage {
public:
    explicit PropPagAbout(QWidget* parent = nullptr);
    static QString WebAddress();
    static QString MailAddress();
    // The clicks on the two link labels.
    void ClickWeb();
    void ClickMail();

private:
    forms::Label* web_ = nullptr;
    forms::Label* mail_ = nullptr;
};
