/*
 * Stores typed values in one of two places, chosen by the constructor: a map in memory, or a group
 * of a settings file when settings_ is set. In memory the variants are kept as they are, with
 * order_ recording when keys were first written. For the file, Write encodes type and value as one
 * text and Read decodes it, falling back to the default when that fails. Each file access opens
 * the group and closes it again, leaving the settings object at the level it was at.
 */
#include "platform/com/PropertyBag.h"

#include "platform/runtime/Runtime.h"

#include <QSettings>

namespace com {
namespace {

// A settings file keeps text only: the type code travels in front of the
// value ("4:3.1"), numbers with the point whatever the locale.
QString Encode(const rt::Variant& v)
{
    const int32_t code = v.VarType();
    QString text;
    switch (code) {
    case 2:
    case 3: text = QString::number(v.rawInteger()); break;
    // Nine significant digits are enough to bring any float back exactly.
    case 4: text = QString::number(static_cast<double>(static_cast<float>(v.rawDouble())), 'g', 9); break;
    case 8: text = v.rawString(); break;
    case 11: text = v.rawInteger() ? QStringLiteral("-1") : QStringLiteral("0"); break;
    default: throw rt::Error(13);
    }
    return QString::number(code) + QLatin1Char(':') + text;
}

bool Decode(const QString& entry, rt::Variant& out)
{
    // Only the first colon separates, so "8:a:b" gives the text "a:b"; an entry without a code in
    // front is refused.
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    bool ok = false;
    const int code = entry.left(colon).toInt(&ok);
    if (!ok)
        return false;
    const QString text = entry.mid(colon + 1);
    switch (code) {
    case 2: {
        const int n = text.toInt(&ok);
        // A number outside 16 bits is refused before the cast could change it: 40000 under code 2
        // makes Read return the default.
        if (!ok || n < -32768 || n > 32767)
            return false;
        out = rt::Variant(static_cast<int16_t>(n));
        return true;
    }
    case 3: {
        const int n = text.toInt(&ok);
        // Set even when the conversion failed; the caller must go by the returned flag, as Read
        // does.
        out = rt::Variant(n);
        return ok;
    }
    case 4: {
        const float f = text.toFloat(&ok);
        out = rt::Variant(f);
        return ok;
    }
    case 8: out = rt::Variant(text); return true;
    case 11: {
        const int n = text.toInt(&ok);
        out = rt::Variant(n != 0);
        return ok;
    }
    default: return false;
    }
}

void CheckType(const rt::Variant& v)
{
    switch (v.VarType()) {
    case 2:
    case 3:
    case 4:
    case 8:
    case 11: return;
    default: throw rt::Error(13);
    }
}

} // namespace

PropertyBag::PropertyBag(QSettings& settings, const QString& group) : settings_(&settings), group_(group) {}

rt::Variant PropertyBag::Read(const QString& key, const rt::Variant& defaultValue) const
{
    if (!settings_) {
        const auto it = memory_.find(key);
        return it == memory_.end() ? defaultValue : it->second;
    }
    settings_->beginGroup(group_);
    const QVariant raw = settings_->value(key);
    settings_->endGroup();
    rt::Variant v;
    if (!raw.isValid() || !Decode(raw.toString(), v))
        return defaultValue;
    return v;
}

void PropertyBag::Write(const QString& key, const rt::Variant& value, const rt::Variant& defaultValue)
{
    // Checked before anything else, so an unsupported type raises error 13 in memory as well, and
    // even when it equals the default.
    CheckType(value);
    const bool isDefault = value == defaultValue;
    if (!settings_) {
        if (isDefault) {
            memory_.erase(key);
            // The key loses its place as well, so writing it again later puts it at the end.
            order_.removeAll(key);
            return;
        }
        // Must come before the assignment below, which creates the key; an overwritten key keeps
        // its place.
        if (!memory_.count(key))
            order_.append(key);
        memory_[key] = value;
        return;
    }
    settings_->beginGroup(group_);
    if (isDefault)
        settings_->remove(key);
    else
        settings_->setValue(key, Encode(value));
    settings_->endGroup();
}

bool PropertyBag::Contains(const QString& key) const
{
    if (!settings_)
        return memory_.count(key) != 0;
    settings_->beginGroup(group_);
    const bool has = settings_->contains(key);
    settings_->endGroup();
    return has;
}

QStringList PropertyBag::Keys() const
{
    if (!settings_)
        return order_;
    settings_->beginGroup(group_);
    QStringList keys = settings_->childKeys();
    settings_->endGroup();
    // The file's own key order is not relied on; sorting makes the result repeatable.
    keys.sort();
    return keys;
}

} // namespace com
