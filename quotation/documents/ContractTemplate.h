#pragma once
// The contract template symfvnitiko.txt, which the offer, budget and
// measurement print before their appendix: the program carries a Greek one
// with the merge's placeholders and places it in the data folder on its
// first start, as the user's to edit. A template already there, whatever
// the case of its name, is never replaced.
#include <QByteArray>
#include <QString>

namespace ContractTemplate {

// The template as the program carries it: code page 1253, CR LF lines.
QByteArray DeliveredBytes();
// Writes the delivered template into the folder when the folder has none;
// the file is made whole under a name of its own and then linked into
// place, so that a failure or a template made meanwhile is never
// overwritten. Throws rt::Error (the file-system object's errors).
void EnsureInFolder(const QString& folder);

} // namespace ContractTemplate
