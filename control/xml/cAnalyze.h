// The record walker of the drawing: walks the records of one buffer (a page,
// or one record of a block file) and, through block inserts, the records of
// the inserted block files. Each record is decoded once and handed to the
// job of the walk: the counts (actions 3 and 6) and the handle exchange (4)
// work on the record's head; the extents (5), the redraw (2) and the item
// receiver of the XML document (1) get the decoded item.
#pragma once

#include "control/common/KeloAttributes_t.h"
#include "control/common/KeloFill_t.h"
#include "control/common/LibMath.h"
#include "control/view/AnalyzeWalker.h"
#include "platform/xml/Xml.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeloInstance;

// One decoded item, as the extents and the XML document take it. Segment
// and vertex arrays hold their values at 1..n (element 0 unused).
struct AnalyzeItem {
    int16_t kind = 0; // 1 point .. 10 extended polyline
    int32_t handle = 0;
    int32_t zOrder = 0;                 // shapes only
    std::string key;                    // the handle's key text, empty when none
    std::vector<std::string> props;     // property texts at 1..n (ANSI bytes)
    int16_t layer = 0, colour = 0, width = 0, style = 0;
    float elevation = 0, height = 0;
    // Lines and polylines (kinds 2, 3, 8, 10): the segments.
    std::vector<float> x1, y1, z1, x2, y2, z2;
    // Point, block insertion point, ellipse centre, text insertion point.
    float x = 0, y = 0, z = 0;
    // Ellipse radii.
    float aR = 0, bR = 0;
    // The own matrix of a block, an ellipse or a text.
    LibMath::Matrix own;
    std::string blockName;
    // Text.
    KeloText_t text;
    float textHeight = 0;
    // Shape.
    KeloFill_t fill;
    std::vector<float> vx, vy, vz;
    int32_t shapeType = 0;
};

// The writers of the XML document (action 1) take the items through this.
class AnalyzeItemReceiver {
public:
    virtual ~AnalyzeItemReceiver() = default;
    // One item of the current drawing (the main drawing, or a block's).
    virtual void Item(const AnalyzeItem& item) = 0;
    // At a block insert, after its item: True when the block's drawing was
    // begun now (its records follow, then EndBlock); False when it exists
    // already and its records are not handed over again.
    virtual bool BeginBlock(const std::string& name) = 0;
    virtual void EndBlock() = 0;
    // The document of the walk; null while none exists.
    virtual std::shared_ptr<xml::Document> Document() = 0;
};

class cAnalyze;

// The writers of the XML drawing document (action 1): the skeleton with
// the tables, one element per item in the current Drawing element, a
// Drawing element per block name, and the pictures of shape fills.
class cAnalyzeXml : public AnalyzeItemReceiver {
public:
    explicit cAnalyzeXml(cAnalyze& walker);
    // The document with its declaration, comment and root: General, the
    // tables, Images, Fonts and Drawings with an empty "MainDrawing", which
    // becomes the current Drawing element.
    void Skeleton();
    void Item(const AnalyzeItem& item) override;
    bool BeginBlock(const std::string& name) override;
    void EndBlock() override;
    std::shared_ptr<xml::Document> Document() override;

    // & > < ' and the double quote as their entities ("A<B" -> "A&lt;B"),
    // a character below the blank other than tab, line feed and carriage
    // return as its number (Chr(1) -> "&#1;").
    static std::string XMLEscape(std::string_view text);

private:
    bool XMLAddLine(const AnalyzeItem& item);
    bool XMLAddPolyLine(const AnalyzeItem& item);
    bool XMLAddShape(const AnalyzeItem& item);
    bool XMLAddPoint(const AnalyzeItem& item);
    bool XMLAddData(const AnalyzeItem& item);
    bool XMLAddText(const AnalyzeItem& item);
    bool XMLAddBlock(const AnalyzeItem& item);
    bool XMLAddEllipse(const AnalyzeItem& item);
    void XMLAddImage(const std::string& name, int32_t type, const std::vector<uint8_t>& bytes);
    // The picture of a fill added to Images when the store holds it.
    void FillImage(const std::string& name, int32_t type);
    // The element of an item with the common attributes; after the handle
    // comes (first, value) when first is given.
    xml::Node Begin(const char* name, const AnalyzeItem& item, const char* first, const std::string& value,
                    int16_t style);
    // Single attributes, each step on its own.
    void Singles(xml::Node element, std::initializer_list<std::pair<const char*, float>> values);
    void Properties(xml::Node element, const AnalyzeItem& item);
    void Transform(xml::Node element, const LibMath::Matrix& m);
    std::string Utf8(const std::string& bytes) const;
    const LibMath::Settings& Settings() const;
    void Step(const std::function<void()>& step);

    cAnalyze& walker_;
    std::shared_ptr<xml::Document> m_XMLDoc;
    xml::Node m_DrawingNode, m_ImagesNode, drawings_;
    // The Drawing element current before each block being written.
    std::vector<xml::Node> outer_;
};

class cAnalyze : public AnalyzeWalker {
public:
    cAnalyze();
    ~cAnalyze() override;

    bool BeginAnalyze() override;
    bool AnalyzeMemory(std::vector<uint8_t>& page, LibMath::Matrix& matrix) override;
    bool EndAnalyze() override;
    std::shared_ptr<xml::Document> XMLExport() override;

    // Nesting depth of AnalyzeMemory: 0 outside a walk.
    int32_t m_Depth = 0;
    // The receiver of action 1's items (the XML document's writers).
    void ItemReceiver(std::unique_ptr<AnalyzeItemReceiver> receiver);
    // Steps that raised an error and were skipped.
    int32_t WalkErrors = 0;

    // Where a record lies in its buffer, and its head.
    struct Record;

private:
    KeloInstance& Instance();
    friend class cAnalyzeXml;
    // The record at index r (0-based, its length word) of length L.
    void OneRecord(std::vector<uint8_t>& page, size_t r, size_t L, const LibMath::Matrix& matrix, bool transform);
    bool ReadHead(const std::vector<uint8_t>& page, Record& rec);
    void ReadProperties(const std::vector<uint8_t>& page, Record& rec, std::vector<std::string>* texts);
    bool ReadGeometry(const std::vector<uint8_t>& page, Record& rec, AnalyzeItem& item);
    void SwapHandle(std::vector<uint8_t>& page, const Record& rec);
    void Extents(const AnalyzeItem& item);
    void Draw(const AnalyzeItem& item, const Record& rec, const LibMath::Matrix& matrix, bool transform);
    // Block inserts (cAnalyze_blocks.cpp).
    void Block(const AnalyzeItem& item, const LibMath::Matrix& matrix);
    void WalkBlockBytes(const std::vector<uint8_t>& bytes, const LibMath::Matrix& matrix);

    std::unique_ptr<AnalyzeItemReceiver> receiver_;
    std::vector<std::string> expanding_;
    bool extentsStarted_ = false;
    // The defining points of the ellipse or text being decoded (1..3 used)
    // and a text's raw bytes.
    std::array<std::array<float, 4>, 7> defPts_{};
    std::string rawText_; // stream keys of the blocks being walked
};
