// A control's persisted properties: typed values under keys, read with a
// default and written against a default, so that a value equal to its
// default is left out. Kept in memory, or in a group of a settings file
// (QSettings) when a host saves its controls there.
#pragma once

#include "platform/runtime/Variant.h"

#include <QString>
#include <QStringList>
#include <map>

class QSettings;

namespace com {

class PropertyBag {
public:
    PropertyBag() = default;
    // Over a group of a settings file that the host owns and keeps alive.
    PropertyBag(QSettings& settings, const QString& group);

    // The stored value with its stored type; the default when the key is
    // missing or its entry cannot be read.
    rt::Variant Read(const QString& key, const rt::Variant& defaultValue) const;
    // Stores value with its own type (2 Integer, 3 Long, 4 Single, 8 String,
    // 11 Boolean; any other raises error 13). A value equal to the default
    // is not stored, and an entry left from before is removed.
    void Write(const QString& key, const rt::Variant& value, const rt::Variant& defaultValue);
    bool Contains(const QString& key) const;
    // The keys in the order they were first written (memory) or sorted (file).
    QStringList Keys() const;

private:
    QSettings* settings_ = nullptr;
    QString group_;
    std::map<QString, rt::Variant> memory_;
    QStringList order_;
};

} // namespace com
