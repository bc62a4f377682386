#pragma once
// The runtime's delimited file statements over bytes: a Write # line built
// from items, and the items of Input # read in sequence. Neither needs a
// file, so readers and their tests work on memory.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace rt {

// One item of a Write # line: a text (written in double quotes, as it is),
// a 4-byte real (the shortest text that reads back as the same value, with
// a full stop and an upper-case E exponent) or a whole number (its digits).
class WriteItem {
public:
    WriteItem(const QString& text) : text_(text), quoted_(true) {}
    WriteItem(float value);
    WriteItem(int32_t value) : text_(QString::number(value)) {}

    const QString& Text() const { return text_; }
    bool Quoted() const { return quoted_; }

private:
    QString text_;
    bool quoted_ = false;
};

// One Write # line: the items joined by commas, CR LF at the end, texts in
// the bytes of the code page.
QByteArray WriteItems(std::initializer_list<WriteItem> items, int codePage = 1253);

// The items of a text in the order Input # reads them. Blanks and tabs
// before an item are skipped; an item that starts with a double quote runs
// to the next double quote (the quotes dropped) and ends at the comma or
// line end after it; any other item runs to the first comma or line end,
// trailing blanks dropped. A line end is CR LF, LF or CR.
class InputItems {
public:
    explicit InputItems(QString text) : text_(std::move(text)) {}
    // The bytes of a file in the code page's characters.
    static InputItems FromBytes(const QByteArray& bytes, int codePage = 1253);

    // Whether everything has been read.
    bool AtEnd() const { return pos_ >= text_.size(); }
    // The next item; false with an empty item at the end.
    bool Next(QString& item);
    // The characters not read yet.
    qsizetype Left() const { return text_.size() - pos_; }

private:
    // Moves past a comma or a line end, if one is next.
    void SkipSeparator();

    QString text_;
    qsizetype pos_ = 0;
};

} // namespace rt
