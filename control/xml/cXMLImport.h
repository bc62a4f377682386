// The reader of the control's own XML drawing document: rebuilds the
// tables and the items of one drawing of the document inside a control,
// calling the control's public members by name on its dispatch object,
// as an outside automation client would. It writes no record itself.
#pragma once

#include "control/common/LibMath.h"
#include "control/common/cGeomLib.h"
#include "platform/xml/Xml.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace com {
class DispatchTable;
}

class cXMLImport {
public:
    cXMLImport();
    ~cXMLImport();
    cXMLImport(const cXMLImport&) = delete;
    cXMLImport& operator=(const cXMLImport&) = delete;

    // Set before the import: the control's dispatch object and its
    // instance number.
    com::DispatchTable* oKelo = nullptr;
    int32_t mIndex = 0;

    // Imports the named drawing of the document in the file so that the
    // document's minimum corner lands on (x, y, z); an empty name becomes
    // "MAINDRAWING" (in the caller's variable too), the drawing whose pass
    // also applies the tables. True when a table was handed over, an item
    // made or a nested drawing placed. A file that is not an XML document
    // shows "Error loading XML file." and gives False.
    bool ImportXML(const std::string& sFile, std::string& sDrawingName, float x, float y, float z);

    // Drawings open at once, the main one included: a nested drawing deeper
    // than that is not read.
    static constexpr size_t kMaxNesting = 32;
    // Elements of nested drawings one import reads at most: drawings that
    // name others several times each can ask for more items than any
    // drawing holds from a few bytes of document.
    static constexpr int64_t kMaxNestedElements = 4'000'000;

private:
    struct Pass;
    // One drawing of the loaded document, with the names of the drawings
    // being read around it (a drawing on that path is not read again).
    bool ImportDrawing(const xml::Document& doc, const std::string& upperName, float x, float y, float z);
    void ImportTables(const xml::Node& root, Pass& pass);
    void ImportItem(const xml::Document& doc, const xml::Node& element, Pass& pass);
    void ImportShape(const xml::Document& doc, const xml::Node& element, Pass& pass);
    void ImportBlock(const xml::Document& doc, const xml::Node& element, Pass& pass);
    // The Data of the Image of that name and type; empty when none.
    std::string GetImageData(const xml::Document& doc, const std::string& name, int32_t type);
    // A member of the control by name; the result Empty when the call fails.
    rt::Variant Call(const char* member, std::vector<rt::Variant>& args, bool property = false);

    cGeomLib geometry_;
    std::vector<std::string> reading_;
    // The Drawing elements of the document by their upper-cased name, in
    // document order.
    std::map<std::string, std::vector<xml::Node>> drawings_;
    int64_t nestedElements_ = 0;
};
