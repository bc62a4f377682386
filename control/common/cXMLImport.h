// The reader of the control's own XML drawing document: adds the items of
// an XML drawing file to the named drawing at an insertion point, through
// the control oKelo of instance mIndex. The reader comes with the drawing
// walker's XML exchange; until then it adds nothing and answers False.
// Tests put their own object in through Make.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class cKelo;

class cXMLImport {
public:
    virtual ~cXMLImport() = default;

    // Set before the import: the control and its instance number.
    cKelo* oKelo = nullptr;
    int32_t mIndex = 0;

    virtual bool ImportXML(const std::string& /*sFile*/, const std::string& /*sDrawingName*/, float /*x*/,
                           float /*y*/, float /*z*/)
    {
        return false;
    }

    // Makes the reader of one import; empty: this one, which reads nothing.
    static std::function<std::unique_ptr<cXMLImport>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<cXMLImport>()> make;
        return make;
    }
    static std::unique_ptr<cXMLImport> New() { return Make() ? Make()() : std::make_unique<cXMLImport>(); }
};
