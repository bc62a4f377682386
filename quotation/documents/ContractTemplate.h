#pragma once
// The contract template symfvnitiko.txt, which the offer, budget and
// measurement print before their appendix: the program carries a Greek one
// with the merge's placeholders and places it in the data folder on its
// first start, as the user's to edit. Beside it goes the contract document
// symfvnitiko.rtf that the print menu's "Ιδιωτικό συμφωνητικό" opens in the
// document editor: the same contract with dotted blanks, the user's to fill
// and keep. A file already there, whatever the case of its name, is never
// replaced.
#include <QByteArray>
#include <QString>

namespace ContractTemplate {

// The template as the program carries it: code page 1253, CR LF lines.
QByteArray DeliveredBytes();
// The blank contract document: the delivered template's text, each
// placeholder a dotted blank, as RTF in Courier New 12 on A4.
QByteArray BlankContractBytes();
// Writes the delivered template and the blank contract into the folder,
// each when the folder has none; a file is made whole under a name of its
// own and then linked into place, so that a failure or a file made
// meanwhile is never overwritten. Throws rt::Error (the file-system object's errors).
void EnsureInFolder(const QString& folder);

} // namespace ContractTemplate
