// The CAD library the importer cAcad reads DWG and DXF drawings through and
// saves DWG with: what its call sites rely on, and nothing of how a library
// does it. No library is installed in the product (Debian has no DWG
// library): Make() stays empty, cAcad then takes DXF files to the control's
// own reader and refuses the rest. Tests plug an in-memory library in.
//
// A database is a handle the library gives when it opens a file (0: none).
// Handles of layers and line types are the library's texts. Every call
// leaves its error code for LastError() (0: none).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct AcadLayerRecord {
    std::string name;
    int16_t colour = 0;
    std::string handle;
    std::string lineTypeHandle;
    int16_t flags1 = 0; // the first flag byte (0: the layer is on)
    int16_t flags4 = 0; // the fourth flag byte (1: the layer is locked)
};

struct AcadBlockRecord {
    std::string name;
    uint8_t flags = 0;
    int32_t id = 0; // the block's identifier within its database
};

class AcadLibrary {
public:
    virtual ~AcadLibrary() = default;

    // Starts the library; its error code (0: ready).
    virtual int32_t Initialize() = 0;
    // The error code of the last call, and the text of a code.
    virtual int32_t LastError() = 0;
    virtual std::string ErrorText(int32_t code) = 0;
    // Raised by the library inside the call that meets a critical error,
    // before that call returns; the receiver then calls
    // AfterCriticalError() once.
    std::function<void(int32_t errorType)> criticalError;
    virtual void AfterCriticalError() = 0;

    // Opens a DWG or DXF file into a database; its handle.
    virtual int32_t OpenFile(const std::string& path) = 0;
    // The eight kind numbers the library assigns to a database's classes
    // (the fifth is the lightweight polyline's).
    virtual std::array<int16_t, 8> ClassKinds(int32_t database) = 0;

    // The layer records in file order: their number (false when the table
    // cannot be read), and one by its place from 0 (false: an error).
    virtual bool LayerCount(int32_t database, int32_t& count) = 0;
    virtual bool LayerAt(int32_t database, int32_t index, AcadLayerRecord& layer) = 0;
    // The block records the same way, and one found by its name (case
    // counts; false when there is none).
    virtual bool BlockCount(int32_t database, int32_t& count) = 0;
    virtual bool BlockAt(int32_t database, int32_t index, AcadBlockRecord& block) = 0;
    virtual bool FindBlock(int32_t database, const std::string& name, AcadBlockRecord& block) = 0;

    // A header point's coordinate (index 0 x, 1 y, 2 z) of a group: 10 the
    // extents minimum, 9 the extents maximum, 11 the insertion base point,
    // 4 and 3 the limits. Written values count once WriteHeader ran.
    virtual double HeaderPoint(int32_t database, int16_t group, int16_t index) = 0;
    virtual void SetHeaderPoint(int32_t database, int16_t group, int16_t index, double value) = 0;
    virtual void WriteHeader(int32_t database) = 0;

    // Saves the database as a DWG file of a version (the control's
    // ACADVersion values, handed over unchanged).
    virtual void SaveAsDwg(int32_t database, const std::string& path, int16_t version) = 0;

    // Makes the library of one cAcad; empty: none installed.
    static std::function<std::unique_ptr<AcadLibrary>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<AcadLibrary>()> make;
        return make;
    }
};
