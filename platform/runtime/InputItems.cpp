// Write # and Input # over memory: the runtime's delimited items.
#include "platform/runtime/InputItems.h"

#include "platform/runtime/CodePage.h"

#include <charconv>

namespace rt {

// Uses the shortest digits that read back as the same float, so 0.1f gives "0.1" and 1e10f gives
// "1E+10". The item stays unquoted, and a failed conversion would leave an empty text.
WriteItem::WriteItem(float value)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, ec == std::errc() ? end - buffer : 0);
    text_ = text.replace(u'e', u'E');
}

QByteArray WriteItems(std::initializer_list<WriteItem> items, int codePage)
{
    QByteArray line;
    bool first = true;
    // The comma goes before each item but the first, so no comma is left before the line end. A
    // text ΑΒ, the number 5 and 1.5f give "ΑΒ",5,1.5 and CR LF.
    for (const WriteItem& item : items) {
        if (!first)
            line += ',';
        first = false;
        if (item.Quoted())
            line += '"' + ToAnsi(item.Text(), codePage) + '"';
        else
            line += item.Text().toLatin1();
    }
    line += "\r\n";
    return line;
}

InputItems InputItems::FromBytes(const QByteArray& bytes, int codePage)
{
    return InputItems(FromAnsi(bytes, codePage));
}

// Passes one separator at most, with CR LF counted as one. In "a,,b" the second comma is left
// standing, and the next call of Next returns the empty item between them.
void InputItems::SkipSeparator()
{
    if (pos_ >= text_.size())
        return;
    const QChar c = text_[pos_];
    if (c == u',' || c == u'\n') {
        ++pos_;
    } else if (c == u'\r') {
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == u'\n')
            ++pos_;
    }
}

bool InputItems::Next(QString& item)
{
    item.clear();
    if (AtEnd())
        return false;
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    auto separator = [](QChar c) { return c == u',' || c == u'\r' || c == u'\n'; };
    const qsizetype size = text_.size();
    while (pos_ < size && blank(text_[pos_]))
        ++pos_;
    if (pos_ < size && text_[pos_] == u'"') {
        const qsizetype close = text_.indexOf(u'"', pos_ + 1);
        // An unclosed quote takes the rest of the text, line ends included, and leaves nothing to
        // read.
        if (close < 0) {
            item = text_.mid(pos_ + 1);
            pos_ = size;
            return true;
        }
        item = text_.mid(pos_ + 1, close - pos_ - 1);
        // Whatever stands between the closing quote and the separator is
        // not part of the item.
        pos_ = close + 1;
        while (pos_ < size && !separator(text_[pos_]))
            ++pos_;
        SkipSeparator();
        return true;
    }
    // The separator ends the item and the blanks before it are cut off, yet pos_ moves to `end`,
    // not `last`; otherwise SkipSeparator would meet a blank and stay put.
    qsizetype end = pos_;
    while (end < size && !separator(text_[end]))
        ++end;
    qsizetype last = end;
    while (last > pos_ && blank(text_[last - 1]))
        --last;
    item = text_.mid(pos_, last - pos_);
    pos_ = end;
    SkipSeparator();
    return true;
}

} // namespace rt
