#pragma once
// The module FILE of lexor: documents opened into new windows, saved,
// saved under a new name, exported, a file inserted, printed. Every
// question goes through the frame's common dialog.
#include <QString>

class frmMDIChild;
namespace forms { class TextEditor; class CommonDialog; }

namespace lexor::FILE {

// The format number by the path's last letters: TXM 3, RTF 5, HTML or
// HTM 4, DOC 9, XML 10, CSS 11, PDF 12, anything else 1.
int FormatFromExtension(const QString& path);

// Opens path (asked for when empty; surrounding double quotes removed) in
// a new window; the window, or null when nothing opened.
frmMDIChild* OpenDocument(const QString& path);
frmMDIChild* LoadDocumentWindow(const QString& path, int format);
void SaveDocument();
void SaveDocumentAs();
QString AskSaveAsPath();
QString AskExportPath();
void SaveDocumentTo(const QString& path);
void ExportDocument();
void ExportDocumentTo(const QString& path);
void InsertTextFile();
void PrintDocument(forms::TextEditor& tx, forms::CommonDialog& dialog);

// The 30 bytes in front of a document of format 3: 23, the margins left,
// top, right, bottom, the page height and width (32-bit), a 16-bit 0, all
// little-endian.
QByteArray TxmHeader(const forms::TextEditor& tx);

} // namespace lexor::FILE
