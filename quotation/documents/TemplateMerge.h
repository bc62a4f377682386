#pragma once
// The template merge of the contract, the introduction and the epilogue,
// without the window: reading the contract template, filling the @name@
// placeholders with the job's data and VAT amounts, and cutting a text at
// its "#" marks into plain parts and #expression# parts.
#include "platform/runtime/Variant.h"
#include <QString>
#include <QStringList>

namespace dao { class Recordset; }

namespace TemplateMerge {

// The money format of every amount a merge writes. A Single (a stored
// amount, a VAT worked out in single precision) is shown from its digits,
// as every form shows one: 2,675, held as 2,67499995..., shows 2,68.
QString Money(double v);
QString Money(float v);

// The contract template's text: code page 1253; a line ends at CR, CR LF
// or LF, and every line, the last included, is followed by CR LF.
QString TemplateText(const QByteArray& bytes);
// The same, read from the file (rt::Error 53 when it cannot be read).
QString ReadTemplate(const QString& path);

// A contract term as the placeholders print it: as stored unless it is
// blank (or Null), then a line of 70 "-".
QString TermText(const rt::Variant& term);

// What the placeholders are filled from: the job's row (the joined record
// of the job's identity and the installer's data; null or at its end when
// there is none), the editor's mode, the two VAT rates and the terms held
// for "@pinakes@" and "@diakoptes@". With `rtf` the text filled is rich
// text: the values go in as text of it, so that a "\", a brace or a line
// break typed on the job sheet formats nothing.
struct Job {
    const dao::Recordset* row = nullptr;
    int mode = 0;
    float vatBorder = 0;
    float vatOther = 0;
    QString oros3;
    QString oros4;
    bool rtf = false;
};

// Whether a text is rich text, as the print layout takes it.
bool IsRichText(const QString& text);

// Replaces the placeholders in order, each in the text the steps before it
// left. A placeholder whose value cannot be made (no row, a Null field, an
// amount that is no number) stays as typed.
QString FillPlaceholders(const QString& text, const Job& job);

// The text cut at its "#" marks: the parts at even places are plain text,
// those at odd places the expressions between a pair. The marks are paired
// in order over the whole text, so a text with an odd number of them has
// an even number of parts (the last "#" pairs with nothing).
QStringList SplitAtMarks(const QString& text);

// An expression as the user writes it (decimal comma, "." grouping
// thousands, ";" between arguments) in the spreadsheet's notation.
QString SpreadsheetFormula(const QString& expression);

} // namespace TemplateMerge
