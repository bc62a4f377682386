// The XML document model the programs hand around: a tree of elements with
// their attributes in the order they were added, texts, comments and
// processing instructions, over pugixml. Only what the programs call:
// nodes, attributes, the first child element by name, texts, typed values
// from an rt::Variant, and saving and loading files and strings.
//
// The "xml" processing instruction is the declaration: a save writes the
// encoding it names (UTF-8 when it names none) through iconv, a character
// the encoding lacks as a character reference; an encoding iconv cannot
// write fails the save and nothing is written. A load decodes by it. Text
// made of blanks only is kept, as any other text.
#pragma once

#include "platform/runtime/Variant.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace xml {

class Document;

// A node of a document; a default one is no node (false). Names and texts
// are UTF-8. A node stays valid while its document lives.
class Node {
public:
    Node() = default;
    explicit operator bool() const { return node_ != nullptr; }
    bool IsElement() const;
    bool IsComment() const;
    bool IsProcessingInstruction() const; // the declaration too
    bool IsText() const;                  // plain text and CDATA sections
    // An element's name, a processing instruction's target.
    std::string Name() const;
    // An element: the texts inside it, at any depth, joined. A comment: its
    // text. A processing instruction: its data.
    std::string Text() const;
    // An element's content replaced by the one text.
    void Text(std::string_view utf8);
    // The text form of a typed value (TextOf) as the element's content.
    void TypedValue(const rt::Variant& value);

    // An element's attributes: a new name goes last, a name present keeps its
    // place and takes the new text.
    void SetAttribute(std::string_view name, std::string_view utf8);
    void SetTypedAttribute(std::string_view name, const rt::Variant& value);
    std::optional<std::string> Attribute(std::string_view name) const;
    std::vector<std::pair<std::string, std::string>> Attributes() const;

    // Child elements: the first of a name (none: a false node), all in order.
    Node FirstChild(std::string_view name) const;
    std::vector<Node> Children() const;
    // A new child element at the end.
    Node AppendElement(std::string_view name);
    // A node of the same document as the last child; a node that is
    // already a child moves to the end. rt::Error 5 for a node of another
    // document, this node itself or one of its ancestors.
    Node AppendChild(const Node& child);
    // The node this one is a child of: an element, or the document (a false
    // node for the root's parent and for a node not in a document).
    Node Parent() const;

    // XPath below this node: the first node the path selects in document
    // order (a false node when none) and all of them in document order.
    // A path XPath cannot read fails with rt::Error 5.
    Node SelectSingleNode(std::string_view xpath) const;
    std::vector<Node> SelectNodes(std::string_view xpath) const;

private:
    friend class Document;
    explicit Node(pugi::xml_node_struct* node) : node_(node) {}
    pugi::xml_node_struct* node_ = nullptr;
};

// The comment the control's documents carry before their root element.
extern const char* const kControlComment;

// The text form a typed value takes in a document: Booleans "True" and
// "False"; whole numbers plain digits with an optional minus; Singles and
// Doubles the shortest text with a full stop that reads back as the same
// real (no exponent, no group separators); a Currency as a Double; texts as
// they are; Empty as no text; an array its elements' forms one blank apart.
// Any other value (Null, a record, an object, bytes, a date) is refused with
// error 13.
std::string TextOf(const rt::Variant& value);

class Document : public rt::Object {
public:
    Document();
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Children of the document itself, appended at its end.
    Node AppendProcessingInstruction(std::string_view target, std::string_view data);
    Node AppendComment(std::string_view text);
    Node AppendElement(std::string_view name);
    std::vector<Node> Children() const;
    // The root element; a false node when there is none.
    Node DocumentElement() const;
    // The encoding the "xml" instruction names; empty when none does.
    std::string Encoding() const;

    // The document as UTF-8 text (no re-encoding).
    std::string Xml() const;
    // The document as the bytes of a file in its encoding; False (out
    // untouched) when the encoding cannot be written.
    bool SaveBytes(std::string& out) const;
    // Written to a new file renamed over the target; False, with the target
    // as it was, when the encoding cannot be written or the file fails.
    bool Save(const std::string& path) const;
    // Replaces the document by the one in the bytes or the file; False, with
    // an empty document, when they are not a well-formed document or their
    // encoding is unknown.
    bool LoadBytes(std::string_view bytes);
    bool Load(const std::string& path);

private:
    std::unique_ptr<pugi::xml_document> doc_;
};

} // namespace xml
