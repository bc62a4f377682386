#pragma once
// The pages of a text-editor document: the body laid out into the text
// area of each page (form feeds start a new page), the header and footer
// areas at their distances from the page edges (the first-page variants on
// page 1 only), paragraph frame lines, bar tabs and fixed pictures. One
// painter draws page n for the screen, the preview, the printer and PDF.
#include "platform/forms/TextModel.h"

#include <QRect>

#include <memory>
#include <vector>

class QPainter;
class QTextDocument;
class QTextEdit;

namespace forms {

class TextPages {
public:
    explicit TextPages(const rtf::Document& d);
    ~TextPages();
    TextPages(const TextPages&) = delete;
    TextPages& operator=(const TextPages&) = delete;

    int PageCount() const;
    // The text area of a page of the first section in twips of the page.
    // Margins that leave less than 1 cm (567 twips) of it are laid out at
    // 1 cm, so that the page count stays finite.
    QRect BodyRect() const;
    const rtf::Page& Page() const { return doc_.page; }
    // The page setup of page n (from 1): that of its section.
    rtf::Page PageOf(int page) const;
    // Draws page n (from 1) with the painter's unit one twip of the page;
    // a page past the last is drawn blank.
    void Paint(QPainter& painter, int page) const;
    // The header or footer area as it shows on page n, drawn with the
    // painter's unit one twip of the page (the page view draws them so);
    // a page past the last is one of the last section.
    void PaintHeaderFooter(QPainter& painter, int page) const;
    // The plain text of page n, for the status bar and tests.
    QString PageText(int page) const;
    // The page a fixed picture stands on: its own, else its anchor's.
    int PageOfFixed(size_t index) const;

private:
    // A section laid out: its page, text area, body and first page.
    struct Part {
        rtf::Page page;
        QRect bodyRect;
        std::unique_ptr<QTextDocument> body;
        int first = 1;
        int count = 1;
        double PageUnits() const;
    };
    const Part* PartOf(int page) const;
    void PaintArea(QPainter& p, const Part& part, int area, bool top, int page) const;

    rtf::Document doc_;
    TextModel model_;
    std::vector<Part> parts_;
    std::vector<int> fixedPages_;            // the page of each fixed picture
};

// Frame lines, bar tabs and the bullets and numbers of lists, which
// QTextDocument does not draw, around, through and before the paragraphs of
// d that carry them and lie between firstY and lastY (units of the layout).
void PaintFrameLines(QPainter& p, const QTextDocument& d, double firstY, double lastY);
// The same over the visible part of an edit control's text; called from
// its paint event, after QTextEdit has drawn the text.
void PaintVisibleFrameLines(QTextEdit& edit);

// The body of a document laid out on pages of w x h units (1/96 inch):
// a form feed in the text begins a new page.
void BreakPagesAtFormFeeds(QTextDocument& d);

} // namespace forms
