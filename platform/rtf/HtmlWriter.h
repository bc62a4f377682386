#pragma once
// The document as HTML or XHTML (UTF-8) and its formats as CSS rules, by a
// writer of our own. The formats go into style attributes, a <style>
// element or a stylesheet the page links; pictures go inside the page as
// data or into files beside it.
#include "platform/rtf/Rtf.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace rtf {

enum class StylesheetMode {
    Attributes = 0,                         // style attributes on the elements
    Element = 1,                            // one <style> element in the head
    FileKept = 2,                           // a linked file, not overwritten when it exists
    File = 3                                // a linked file
};

// A picture as it goes into the page: its bytes and their MIME type.
struct HtmlPicture {
    QByteArray data;
    QString mimeType;                       // "image/png", "image/jpeg", "image/bmp"
    QString extension;                      // "png", "jpg", "bmp"
};

struct HtmlOptions {
    bool xhtml = false;
    StylesheetMode stylesheet = StylesheetMode::Attributes;
    QString stylesheetHref;                 // the linked file's name (modes 2 and 3)
    QString title;
    bool picturesInside = true;             // data URLs; false: files beside the page
    QString pictureBaseName;                // files beside: "<base>_1.png", ...
    // Turns a picture into what the page carries (format, resolution,
    // quality are the caller's); an empty result leaves the picture out.
    std::function<HtmlPicture(const Picture&)> picture;
};

struct HtmlOutput {
    QByteArray page;                        // the HTML or XHTML
    QByteArray css;                         // the rules (modes 1 to 3 use them)
    std::vector<std::pair<QString, QByteArray>> pictureFiles;   // name beside the page, bytes
};

HtmlOutput WriteHtml(const Document& document, const HtmlOptions& options);

} // namespace rtf
