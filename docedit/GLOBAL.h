#pragma once
// The module GLOBAL of lexor: the commands on the frame's active document,
// a new document, the toolbar's refresh, the frame's bars and the layout
// of a document window.
class frmMDIChild;
namespace forms { class TextEditor; }

namespace lexor::GLOBAL {

// The active document window's text control; null when there is none.
forms::TextEditor* ActiveText();
frmMDIChild* ActiveWindow();

void EditCut();
void EditCopy();
void EditPaste();
void EditDelete();
void EditFindReplace(int kind);             // 1 find, 2 replace
void EditSelectAll();
// The colour dialog on the selection's text colour (1) or background (2).
void ChooseTextColor(int kind);

// An empty document window "Untitled", shown.
frmMDIChild* NewDocument();
void UpdateToolbar();
bool IsDocumentActive();
void ShowPageSetup(forms::TextEditor& tx);
void ToggleToolbar();
void ToggleButtonBar();
void ToggleStatusBar();
void ToggleRuler(frmMDIChild& window);
void ArrangeDocumentWindow(frmMDIChild& window);

} // namespace lexor::GLOBAL
