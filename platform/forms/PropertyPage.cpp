/*
 * Keeps a page's selection and changed mark in step with the hooks a derived page overrides.
 */
#include "platform/forms/PropertyPage.h"

namespace forms {

PropertyPage::PropertyPage(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption)
{
    setWindowTitle(caption);
}

void PropertyPage::SetSelectedControls(std::vector<PropertyObject*> controls)
{
    // Stored first, so that SelectionChanged already finds the new selection through
    // FirstSelected.
    selected_ = std::move(controls);
    SelectionChanged();
}

void PropertyPage::Apply()
{
    // If this throws, the changed mark stays set.
    ApplyChanges();
    changed_ = false;
}

} // namespace forms
