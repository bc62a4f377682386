#pragma once
// The print hub of the official forms: one document, chosen by the exact
// value of ReportSelector, laid out while the window loads. The main
// window's print menu sets 10 to 160, the data-entry forms of the solemn
// declaration, the memo and the telephone application 1, 2 and 3, and
// hand themselves over, since the filled documents print what their boxes
// show. The blank installer's declaration (10), the millimetre paper (20),
// the blank connection applications of type A (30) and of type B with its
// machines table (40), the blank consumer's authorisation (60) and
// declaration (70), the
// contract in the document editor (100), the one-page forms of the disabled
// entries (110 to 160), and the solemn declaration (1, 50), the memo (2,
// 90) and the telephone application (3, 80), filled and blank, are drawn
// here; any other selector gives an empty preview. Opened from the job sheet's forms it knows the sheet, whose
// blue-ink box colours the filled forms (1 and 3).
#include "platform/sheet/Sheet.h"
#include "quotation/officialforms/OfficialFormWindow.h"

class NeoErgo;
class FR_AithshOTE;
class FR_YpeyuhnhDhlvsh;
class FR_dhlvshDES;

class PR_AithshOTE : public OfficialFormWindow {
    Q_OBJECT
public:
    explicit PR_AithshOTE(QWidget* parent = nullptr, NeoErgo* sheet = nullptr);

    // The formula book the window carries, hidden; no layout uses it.
    sheet::Book sheet1;

    // The ink of the official-form prints: pure blue (0x00BBGGRR) when the
    // open sheet's blue-ink box is ticked (1), black otherwise, greyed too.
    static long InkOf(const NeoErgo* sheet);

    // The data-entry form whose boxes a filled document prints: the solemn
    // declaration (1), the memo (2), the telephone application (3). Without
    // its form a filled document is not drawn.
    const FR_YpeyuhnhDhlvsh* Declaration = nullptr;
    const FR_dhlvshDES* Memo = nullptr;
    const FR_AithshOTE* Application = nullptr;

    // The layouts, each one whole document.
    void DrawSolemnDeclaration();          // 1
    void DrawMemo();                       // 2
    void DrawOteApplication();             // 3
    void DrawBlankSolemnDeclaration();     // 50
    void DrawBlankOteApplication();        // 80
    void DrawBlankMemo();                  // 90
    void DrawBlankInstallerDeclaration();  // 10: two pages
    void DrawMillimetrePaper();            // 20: the full sheet
    void DrawBlankTypeA();                 // 30
    void DrawBlankTypeB();                 // 40: two pages, the machines table empty
    void DrawBlankAuthorisation();         // 60
    void DrawBlankConsumerDeclaration();   // 70
    // 100: the contract in the document editor, waited for; no document.
    void EditContract();
    // 110, 120, 130, 140, 160: one page over the entry's image.
    void DrawDisabledEntry(int selector);

    // After the frame's steps the window hides at once for the contract,
    // which has no document to show.
    void Form_Activate() override;

protected:
    void Form_Load() override;

private:
    // Sets the position and prints the text there as a paragraph.
    void PlaceParagraph(const QString& text, print::Length x, print::Length y);
    // The memo, filled from the form or, without one, blank.
    void DrawMemoPage(const FR_dhlvshDES* form);
    NeoErgo* sheet_;
};
