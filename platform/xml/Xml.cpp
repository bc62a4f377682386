#include "platform/xml/Xml.h"

#include "platform/runtime/Runtime.h"
#include "platform/win32/SaveFile.h"

#include <pugixml.hpp>

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iconv.h>

namespace xml {

const char* const kControlComment = "Created by KELO.OCX (Tavlora, https://tavlora.example/kelo)";

namespace {

constexpr unsigned kXmlParseFlags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration |
                                    pugi::parse_comments | pugi::parse_pi;

pugi::xml_node Wrap(pugi::xml_node_struct* n) { return pugi::xml_node(n); }
pugi::xml_node_struct* Raw(const pugi::xml_node& n) { return n.internal_object(); }

bool SameEncoding(std::string_view a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsUtf8Name(std::string_view e) { return e.empty() || SameEncoding(e, "UTF-8") || SameEncoding(e, "UTF8"); }

// The value of a pseudo-attribute ("encoding='X'") in a declaration's data.
std::string PseudoAttribute(std::string_view data, std::string_view name)
{
    size_t at = 0;
    while ((at = data.find(name, at)) != std::string_view::npos) {
        size_t p = at + name.size();
        const bool starts = at == 0 || data[at - 1] == ' ' || data[at - 1] == '\t' || data[at - 1] == '\r' ||
                            data[at - 1] == '\n';
        while (p < data.size() && (data[p] == ' ' || data[p] == '\t'))
            ++p;
        if (starts && p < data.size() && data[p] == '=') {
            ++p;
            while (p < data.size() && (data[p] == ' ' || data[p] == '\t'))
                ++p;
            if (p < data.size() && (data[p] == '\'' || data[p] == '"')) {
                const size_t end = data.find(data[p], p + 1);
                if (end != std::string_view::npos)
                    return std::string(data.substr(p + 1, end - p - 1));
            }
        }
        at += name.size();
    }
    return {};
}

// One UTF-8 character at the start of s: its code point and length (a bad
// byte counts as one character of its own value).
std::pair<char32_t, size_t> XmlDecodeOne(std::string_view s)
{
    const auto b = static_cast<unsigned char>(s[0]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (n > s.size())
        n = 1;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t i = 1; i < n; ++i)
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return {c, n};
}

class XmlIconv {
public:
    XmlIconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~XmlIconv()
    {
        if (ok())
            iconv_close(cd_);
    }
    XmlIconv(const XmlIconv&) = delete;
    XmlIconv& operator=(const XmlIconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Text through a converter, appended to out. A character the target cannot
// hold becomes a character reference written in the target itself when
// references is set, else the conversion fails.
bool XmlConvert(iconv_t cd, std::string_view in, bool references, std::string& out)
{
    char buffer[4096];
    const auto pass = [&](char** src, size_t* left) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, src, left, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        return r != static_cast<size_t>(-1);
    };
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        if (pass(&src, &left) || errno == E2BIG)
            continue;
        if (!references || (errno != EILSEQ && errno != EINVAL))
            return false;
        const auto [c, n] = XmlDecodeOne(std::string_view(src, left));
        std::string ref = "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
        char* rs = ref.data();
        size_t rl = ref.size();
        if (!pass(&rs, &rl))
            return false;
        src += n;
        left -= n;
    }
    // The closing bytes of a converter with a shift state.
    pass(nullptr, nullptr);
    return true;
}

// UTF-8 text into an encoding, a character the encoding lacks as a
// character reference; False when iconv does not know the encoding.
bool XmlEncode(std::string_view utf8, const std::string& encoding, std::string& out)
{
    XmlIconv cv(encoding, "UTF-8");
    std::string result;
    if (!cv.ok() || !XmlConvert(cv.get(), utf8, true, result))
        return false;
    out = std::move(result);
    return true;
}

// Bytes of an encoding into UTF-8; False for an unknown encoding or bytes
// that are not text of it.
bool XmlDecode(std::string_view bytes, const std::string& encoding, std::string& out)
{
    XmlIconv cv("UTF-8", encoding);
    std::string result;
    if (!cv.ok() || !XmlConvert(cv.get(), bytes, false, result))
        return false;
    out = std::move(result);
    return true;
}

// The encoding a file's declaration names, read from its first bytes
// (every encoding a declaration can name writes them as ASCII).
std::string DeclaredEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    const size_t end = bytes.find("?>");
    if (end == std::string_view::npos)
        return {};
    return PseudoAttribute(bytes.substr(5, end - 5), "encoding");
}

template <class T> std::string ShortestText(T v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v < 0 ? "-INF" : "INF";
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return std::string(buffer, r.ptr);
}

struct XmlStringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// The texts below n in document order, walked without recursion: an element
// nested many thousand levels deep must not take the stack.
void JoinTexts(const pugi::xml_node& n, std::string& out)
{
    pugi::xml_node c = n.first_child();
    while (c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            out += c.value();
        } else if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (!c.next_sibling()) {
            c = c.parent();
            if (!c || c == n)
                return;
        }
        c = c.next_sibling();
    }
}

// The data of a declaration as XML allows it: the version, then an
// encoding name and the standalone flag when given. A name spliced in with
// a quote, a blank or the declaration's end would make a file no reader
// takes.
bool XmlWellFormedDeclaration(const std::string& data)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*version\s*=\s*(['"])1\.[0-9]+\1(\s+encoding\s*=\s*(['"])[A-Za-z][A-Za-z0-9._-]*\3)?)"
        R"((\s+standalone\s*=\s*(['"])(yes|no)\5)?\s*$)"));
    return form.match(QString::fromStdString(data)).hasMatch();
}

// A document has one root element, and besides it only the declaration,
// instructions, comments and blanks.
bool XmlOneRoot(const pugi::xml_document& doc)
{
    int elements = 0;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
        switch (c.type()) {
        case pugi::node_element: ++elements; break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            for (const char* p = c.value(); *p; ++p)
                if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
                    return false;
            break;
        default: break;
        }
    }
    return elements == 1;
}

// UTF-8 as the standard has it: no stray or missing continuation bytes,
// no overlong forms, no surrogates, nothing above U+10FFFF.
bool XmlValidUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        size_t more = 0;
        char32_t cp = 0, least = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, cp = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, cp = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (static_cast<size_t>(end - p) <= more)
            return false;
        for (size_t i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (p[i] & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

} // namespace

// ---- Node ------------------------------------------------------------------------------
bool Node::IsElement() const { return Wrap(node_).type() == pugi::node_element; }
bool Node::IsComment() const { return Wrap(node_).type() == pugi::node_comment; }
bool Node::IsText() const
{
    const auto t = Wrap(node_).type();
    return t == pugi::node_pcdata || t == pugi::node_cdata;
}
bool Node::IsProcessingInstruction() const
{
    const auto t = Wrap(node_).type();
    return t == pugi::node_pi || t == pugi::node_declaration;
}

std::string Node::Name() const { return Wrap(node_).name(); }

std::string Node::Text() const
{
    const pugi::xml_node n = Wrap(node_);
    switch (n.type()) {
    case pugi::node_element: {
        std::string out;
        JoinTexts(n, out);
        return out;
    }
    // The data of an instruction starts at the blank after its target.
    case pugi::node_pi: return *n.value() ? std::string(" ") + n.value() : std::string();
    case pugi::node_declaration: {
        std::string out;
        for (const pugi::xml_attribute& a : n.attributes())
            out += std::string(" ") + a.name() + "='" + a.value() + "'";
        return out;
    }
    case pugi::node_comment:
    case pugi::node_pcdata:
    case pugi::node_cdata: return n.value();
    default: return {};
    }
}

void Node::Text(std::string_view utf8)
{
    pugi::xml_node n = Wrap(node_);
    if (n.type() != pugi::node_element)
        throw rt::Error(5);
    while (pugi::xml_node c = n.first_child())
        n.remove_child(c);
    if (!utf8.empty())
        n.append_child(pugi::node_pcdata).set_value(std::string(utf8).c_str());
}

void Node::TypedValue(const rt::Variant& value) { Text(TextOf(value)); }

void Node::SetAttribute(std::string_view name, std::string_view utf8)
{
    pugi::xml_node n = Wrap(node_);
    if (n.type() != pugi::node_element)
        throw rt::Error(5);
    const std::string key(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    if (!a)
        a = n.append_attribute(key.c_str());
    a.set_value(std::string(utf8).c_str());
}

void Node::SetTypedAttribute(std::string_view name, const rt::Variant& value) { SetAttribute(name, TextOf(value)); }

std::optional<std::string> Node::Attribute(std::string_view name) const
{
    const pugi::xml_attribute a = Wrap(node_).attribute(std::string(name).c_str());
    if (!a)
        return std::nullopt;
    return std::string(a.value());
}

std::vector<std::pair<std::string, std::string>> Node::Attributes() const
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const pugi::xml_attribute& a : Wrap(node_).attributes())
        out.emplace_back(a.name(), a.value());
    return out;
}

Node Node::FirstChild(std::string_view name) const
{
    return Node(Raw(Wrap(node_).child(std::string(name).c_str())));
}

std::vector<Node> Node::Children() const
{
    std::vector<Node> out;
    for (pugi::xml_node c = Wrap(node_).first_child(); c; c = c.next_sibling())
        out.push_back(Node(Raw(c)));
    return out;
}

Node Node::AppendElement(std::string_view name)
{
    pugi::xml_node n = Wrap(node_);
    if (n.type() != pugi::node_element)
        throw rt::Error(5);
    return Node(Raw(n.append_child(std::string(name).c_str())));
}

Node Node::AppendChild(const Node& child)
{
    pugi::xml_node n = Wrap(node_);
    const pugi::xml_node c = Wrap(child.node_);
    if (n.type() != pugi::node_element || !c || c.root() != n.root())
        throw rt::Error(5);
    const pugi::xml_node moved = n.append_move(c);
    if (!moved)
        throw rt::Error(5);
    return Node(Raw(moved));
}

Node Node::Parent() const
{
    const pugi::xml_node p = Wrap(node_).parent();
    // The root's parent is the document node, which is no node here.
    if (!p || p.type() == pugi::node_document)
        return Node();
    return Node(Raw(p));
}

Node Node::SelectSingleNode(std::string_view xpath) const
{
    const pugi::xml_node n = Wrap(node_);
    if (!n)
        return Node();
    try {
        const pugi::xpath_query query(std::string(xpath).c_str());
        if (!query)
            throw rt::Error(5);
        return Node(Raw(query.evaluate_node(n).node()));
    } catch (const pugi::xpath_exception&) {
        throw rt::Error(5);
    }
}

std::vector<Node> Node::SelectNodes(std::string_view xpath) const
{
    std::vector<Node> out;
    const pugi::xml_node n = Wrap(node_);
    if (!n)
        return out;
    try {
        const pugi::xpath_query query(std::string(xpath).c_str());
        if (!query)
            throw rt::Error(5);
        pugi::xpath_node_set set = query.evaluate_node_set(n);
        set.sort();
        for (const pugi::xpath_node& x : set)
            if (x.node())
                out.push_back(Node(Raw(x.node())));
    } catch (const pugi::xpath_exception&) {
        throw rt::Error(5);
    }
    return out;
}

// ---- Typed values ---------------------------------------------------------------------
std::string TextOf(const rt::Variant& value)
{
    using T = rt::Variant::Type;
    switch (value.type()) {
    case T::Empty: return {};
    case T::Boolean: return value.rawInteger() != 0 ? "True" : "False";
    case T::Integer: return std::to_string(value.rawInteger());
    case T::Single: return ShortestText(static_cast<float>(value.rawDouble()));
    case T::Double:
    case T::Currency: return ShortestText(value.rawDouble());
    case T::String: return value.rawString().toStdString();
    case T::Array: {
        std::string out;
        for (const rt::Variant& item : value.arrayItems()) {
            if (!out.empty())
                out += ' ';
            out += TextOf(item);
        }
        return out;
    }
    case T::Null:
    case T::Date:
    case T::Bytes:
    case T::Record:
    case T::Object: break;
    }
    throw rt::Error(13);
}

// ---- Document -------------------------------------------------------------------------
Document::Document() : doc_(std::make_unique<pugi::xml_document>()) {}
Document::~Document() = default;

Node Document::AppendProcessingInstruction(std::string_view target, std::string_view data)
{
    pugi::xml_node pi = doc_->append_child(pugi::node_pi);
    pi.set_name(std::string(target).c_str());
    // Kept without the blank that separates it from the target: the writer
    // puts that blank back.
    if (!data.empty() && data.front() == ' ')
        data.remove_prefix(1);
    pi.set_value(std::string(data).c_str());
    return Node(Raw(pi));
}

Node Document::AppendComment(std::string_view text)
{
    pugi::xml_node c = doc_->append_child(pugi::node_comment);
    c.set_value(std::string(text).c_str());
    return Node(Raw(c));
}

Node Document::AppendElement(std::string_view name)
{
    return Node(Raw(doc_->append_child(std::string(name).c_str())));
}

std::vector<Node> Document::Children() const
{
    std::vector<Node> out;
    for (pugi::xml_node c = doc_->first_child(); c; c = c.next_sibling())
        out.push_back(Node(Raw(c)));
    return out;
}

Node Document::DocumentElement() const { return Node(Raw(doc_->document_element())); }

std::string Document::Encoding() const
{
    for (const Node& n : Children())
        if (n.IsProcessingInstruction() && n.Name() == "xml")
            return PseudoAttribute(n.Text(), "encoding");
    return {};
}

std::string Document::Xml() const
{
    XmlStringWriter w;
    doc_->save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return w.text;
}

bool Document::SaveBytes(std::string& out) const
{
    for (const Node& n : Children())
        if (n.IsProcessingInstruction() && n.Name() == "xml" && !XmlWellFormedDeclaration(n.Text()))
            return false;
    const std::string encoding = Encoding();
    if (IsUtf8Name(encoding)) {
        out = Xml();
        return true;
    }
    return XmlEncode(Xml(), encoding, out);
}

bool Document::Save(const std::string& path) const
{
    std::string bytes;
    if (!SaveBytes(bytes))
        return false;
    return win32::SaveBytes(path, bytes) == 0;
}

bool Document::LoadBytes(std::string_view bytes)
{
    auto fresh = std::make_unique<pugi::xml_document>();
    std::string text;
    pugi::xml_encoding given = pugi::encoding_utf8;
    const bool bom16 = bytes.size() >= 2 && ((static_cast<unsigned char>(bytes[0]) == 0xFF &&
                                              static_cast<unsigned char>(bytes[1]) == 0xFE) ||
                                             (static_cast<unsigned char>(bytes[0]) == 0xFE &&
                                              static_cast<unsigned char>(bytes[1]) == 0xFF));
    // The encodings of 16-bit units that write no mark (UTF-16LE, UTF-16BE)
    // start with the declaration's "<?" in those units.
    const std::string_view start = bytes.substr(0, 4);
    const bool bare16 = start == std::string_view("<\0?\0", 4) || start == std::string_view("\0<\0?", 4);
    if (bom16 || bare16) {
        // Text in 16-bit units: pugixml reads it by its byte-order mark or
        // its first characters.
        text.assign(bytes);
        given = pugi::encoding_auto;
    } else {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        const std::string encoding = DeclaredEncoding(bytes);
        if (IsUtf8Name(encoding)) {
            // Bytes that are not UTF-8 make no document, as every XML reader
            // has it: taken as they are, a file written in a code page
            // without saying so would give its letters as replacement marks.
            if (!XmlValidUtf8(bytes)) {
                doc_ = std::move(fresh);
                return false;
            }
            text.assign(bytes);
        } else if (!XmlDecode(bytes, encoding, text)) {
            doc_ = std::move(fresh);
            return false;
        }
    }
    const pugi::xml_parse_result r = fresh->load_buffer(text.data(), text.size(), kXmlParseFlags, given);
    if (!r || !XmlOneRoot(*fresh)) {
        doc_ = std::make_unique<pugi::xml_document>();
        return false;
    }
    doc_ = std::move(fresh);
    return true;
}

bool Document::Load(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) {
        doc_ = std::make_unique<pugi::xml_document>();
        return false;
    }
    const QByteArray bytes = f.readAll();
    return LoadBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

} // namespace xml
