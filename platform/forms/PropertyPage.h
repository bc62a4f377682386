#pragma once
// A property page: a panel a host may show to edit the properties of the
// objects selected in it. The page knows the objects only through
// PropertyObject (properties by name); it carries a changed mark that the
// host asks about before calling Apply.
#include "platform/runtime/Variant.h"
#include <QString>
#include <QWidget>
#include <vector>

namespace forms {

// Properties reached by name; the object converts a value to the
// property's type.
class PropertyObject {
public:
    virtual ~PropertyObject() = default;
    virtual rt::Variant Property(const QString& name) const = 0;
    virtual void SetProperty(const QString& name, const rt::Variant& value) = 0;
};

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPage(const QString& caption, QWidget* parent = nullptr);
    QString Caption() const { return caption_; }
    bool Changed() const { return changed_; }
    void SetChanged(bool on) { changed_ = on; }
    const std::vector<PropertyObject*>& SelectedControls() const { return selected_; }
    // The host's new selection; the page then shows the first one's values.
    void SetSelectedControls(std::vector<PropertyObject*> controls);
    // Writes the page into the selected controls; the changed mark clears.
    void Apply();

protected:
    virtual void SelectionChanged() {}
    virtual void ApplyChanges() {}
    // The first selected control, nullptr when none.
    PropertyObject* FirstSelected() const { return selected_.empty() ? nullptr : selected_.front(); }

private:
    QString caption_;
    bool changed_ = false;
    std::vector<PropertyObject*> selected_;
};

} // namespace forms
