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

struct AcadLineTypeRecord {
    std::string handle;
    std::string name;
};

// One entity of a block's list: what every entity tells.
struct AcadEntity {
    int16_t kind = 0; // the library's kind number
    int16_t colour = 0; // 0 by block, 256 by layer
    std::string layerHandle;
    std::string lineTypeHandle;
    int32_t id = 0; // loads the entity's own reader
};

struct AcadPoint {
    double x = 0, y = 0, z = 0;
};

// What a text, attribute definition, attribute or multi-line text tells
// (a multi-line text has no angle; its text carries formatting codes).
struct AcadTextEntity {
    AcadPoint point;
    double height = 0;
    std::string text;
    double angle = 0; // radians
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

    // The line-type records in file order, as the layers.
    virtual bool LineTypeCount(int32_t database, int32_t& count) = 0;
    virtual bool LineTypeAt(int32_t database, int32_t index, AcadLineTypeRecord& lineType) = 0;

    // The entities of a block by its name: their number (false when the
    // list cannot be had), and one by its place from 0 (false: an error).
    virtual bool EntityCount(int32_t database, const std::string& block, int32_t& count) = 0;
    virtual bool EntityAt(int32_t database, const std::string& block, int32_t index, AcadEntity& entity) = 0;

    // The readers of one entity by its identifier; false when it cannot be
    // read. Angles are radians.
    virtual bool ReadLine(int32_t database, int32_t id, AcadPoint& start, AcadPoint& end) = 0;
    virtual bool ReadPoint(int32_t database, int32_t id, AcadPoint& point) = 0;
    virtual bool ReadCircle(int32_t database, int32_t id, AcadPoint& centre, double& radius) = 0;
    virtual bool ReadArc(int32_t database, int32_t id, AcadPoint& centre, double& radius, double& startAngle,
                         double& endAngle) = 0;
    // majorEnd: the end of the major axis, relative to the centre; ratio:
    // the minor axis to the major one.
    virtual bool ReadEllipse(int32_t database, int32_t id, AcadPoint& centre, AcadPoint& majorEnd,
                             double& ratio) = 0;
    virtual bool ReadSolid(int32_t database, int32_t id, std::array<AcadPoint, 4>& corners) = 0;
    virtual bool ReadInsert(int32_t database, int32_t id, AcadPoint& point, std::string& block, double& rotation,
                            double& xScale, double& yScale, double& zScale) = 0;
    virtual bool ReadDimension(int32_t database, int32_t id, AcadPoint& point, std::string& block) = 0;
    virtual bool ReadVertex(int32_t database, int32_t id, int32_t& flags, AcadPoint& point) = 0;
    // A lightweight polyline: its vertex count and flags, then its vertex
    // list value by value (x, y, and per vertex the values its flags add).
    virtual bool ReadLwPolyline(int32_t database, int32_t id, int32_t& count, int32_t& flags) = 0;
    virtual bool OpenLwVertices(int32_t database, int32_t id) = 0;
    virtual double NextLwValue() = 0;
    virtual void CloseLwVertices() = 0;
    // Kinds 7 (text), 15 (attribute definition), 16 (attribute) and 28
    // (multi-line text).
    virtual bool ReadText(int32_t database, int32_t id, int16_t kind, AcadTextEntity& text) = 0;

    // Makes the library of one cAcad; empty: none installed.
    static std::function<std::unique_ptr<AcadLibrary>()>& Make()
    {
        static thread_local std::function<std::unique_ptr<AcadLibrary>()> make;
        return make;
    }
};
