/*
 * A test hands group pairs to Import, or a path to ImportFile, and the reader then asks MakeTarget
 * where its items go. The target made there appends one DxfItem for each Add_ call, forwards the
 * call to NavTarget, and completes the item with the handle and record that came of it. The list
 * belongs to the reader, while the target only refers to it, so the items can still be read once
 * the import is over. The free functions build the sections of a file as flat lists of lines,
 * joined with + in file order.
 */
#pragma once
// The DXF reader over one control instance with the real record store and
// item creators: every item the reader hands to the instance is recorded on
// its way (arguments, the settings around the call, the record it made) and
// then written by the drawing API layer. DXF texts of a test are written
// from group pairs.
#include "../ItemsInstance.h"

#include "control/common/cKeloDim.h"
#include "control/common/cKeloProp.h"
#include "control/exchange/dxf/AcadIn.h"
#include "control/exchange/dxf/DxfTarget.h"
#include "control/store/cModSxd.h"

#include <QDir>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One flat record serves every kind. Begin fills the fields common to all and End fills handle and
// lastRec; the rest keep their defaults unless the kind's own override sets them, so check kind
// before trusting r, shapeType or text.
struct DxfItem {
    std::string kind; // point, line, lines, polyline, circle, shape, text
    // Points; for "lines" each segment's start and end in turn.
    std::vector<std::array<float, 3>> pts;
    float r = 0;
    int16_t colour = 0, width = 0, style = 0, layer = 0;
    rt::OneBased<std::string> props;
    KeloFill_t fill;
    int32_t shapeType = -1;
    bool extractOff = false; // during the call
    KeloBool autoRedraw = -1; // during the call
    std::string text;
    float sx = 0, sy = 0;
    int16_t flag = 0, font = 0;
    LibMath::Matrix m;
    KeloBool bold = 0, italic = 0, underline = 0, strike = 0;
    int32_t charset = 0;
    int32_t handle = 0;
    std::string lastRec; // the store's last record after the call
};

// Every override keeps one order: Begin, the kind's own fields, the NavTarget call, End. The call
// stands as End's argument, so it has finished before End looks at the store. If it throws, the
// item stays in the list with handle 0 and an empty lastRec.
class DxfRecordingTarget : public NavTarget {
public:
    DxfRecordingTarget(const KeloParts& parts, std::vector<DxfItem>& items,
                       const std::function<void(const DxfItem&)>& onItem)
        : NavTarget(parts), parts_(parts), items_(items), onItem_(onItem)
    {
    }

    int32_t Add_Point(float x, float y, float z, int16_t iClr, int16_t iWidth, int16_t iPointStyle, int16_t iLayer,
                      const Props& sProperties) override
    {
        DxfItem& it = Begin("point", iClr, iWidth, iPointStyle, iLayer, sProperties);
        it.pts.push_back({x, y, z});
        return End(NavTarget::Add_Point(x, y, z, iClr, iWidth, iPointStyle, iLayer, sProperties));
    }
    int32_t Add_Line(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr, int16_t iWidth,
                     int16_t iStyle, int16_t iLayer, const Props& sProperties) override
    {
        DxfItem& it = Begin("line", iClr, iWidth, iStyle, iLayer, sProperties);
        it.pts = {{x1, y1, z1}, {x2, y2, z2}};
        return End(NavTarget::Add_Line(x1, y1, z1, x2, y2, z2, iClr, iWidth, iStyle, iLayer, sProperties));
    }
    int32_t Add_BlockLines(const Floats& x1, const Floats& y1, const Floats& z1, const Floats& x2, const Floats& y2,
                           const Floats& z2, int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer,
                           const Props& sProperties) override
    {
        DxfItem& it = Begin("lines", iClr, iWidth, iStyle, iLayer, sProperties);
        // The arrays count from 1, and the bound of x1 serves all six. Segment i ends up at pts[2i
        // - 2] and pts[2i - 1], so two segments give four points.
        for (int32_t i = 1; i <= x1.UBound(); ++i) {
            it.pts.push_back({x1[i], y1[i], z1[i]});
            it.pts.push_back({x2[i], y2[i], z2[i]});
        }
        return End(NavTarget::Add_BlockLines(x1, y1, z1, x2, y2, z2, iClr, iWidth, iStyle, iLayer, sProperties));
    }
    int32_t Add_PolyLine(const Floats& x, const Floats& y, const Floats& z, int16_t iClr, int16_t iWidth,
                         int16_t iStyle, int16_t iLayer, const Props& sProperties) override
    {
        DxfItem& it = Begin("polyline", iClr, iWidth, iStyle, iLayer, sProperties);
        for (int32_t i = 1; i <= x.UBound(); ++i)
            it.pts.push_back({x[i], y[i], z[i]});
        return End(NavTarget::Add_PolyLine(x, y, z, iClr, iWidth, iStyle, iLayer, sProperties));
    }
    int32_t Add_Circle(float xc, float yc, float zc, float r, int16_t iClr, int16_t iWidth, int16_t iStyle,
                       int16_t iLayer, const Props& sProperties) override
    {
        DxfItem& it = Begin("circle", iClr, iWidth, iStyle, iLayer, sProperties);
        it.pts.push_back({xc, yc, zc});
        it.r = r;
        return End(NavTarget::Add_Circle(xc, yc, zc, r, iClr, iWidth, iStyle, iLayer, sProperties));
    }
    int32_t Add_Shape(const Floats& x, const Floats& y, const Floats& z, KeloFill_t& fill, const Props& sProperties,
                      int16_t iClr, int16_t iWidth, int16_t iStyle, int16_t iLayer, int32_t ShapeType) override
    {
        DxfItem& it = Begin("shape", iClr, iWidth, iStyle, iLayer, sProperties);
        for (int32_t i = 1; i <= x.UBound(); ++i)
            it.pts.push_back({x[i], y[i], z[i]});
        // Copied before the call below, which takes fill by non-const reference and could change
        // it.
        it.fill = fill;
        it.shapeType = ShapeType;
        return End(NavTarget::Add_Shape(x, y, z, fill, sProperties, iClr, iWidth, iStyle, iLayer, ShapeType));
    }
    int32_t Add_Text(const std::string& sText, float x, float y, float z, float scalX, float scalY, int16_t iTrns,
                     const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr, int16_t iWidth, int16_t iStyle,
                     int16_t iLayer, const Props& sProperties) override
    {
        DxfItem& it = Begin("text", iClr, iWidth, iStyle, iLayer, sProperties);
        it.pts.push_back({x, y, z});
        it.text = sText;
        it.sx = scalX;
        it.sy = scalY;
        it.flag = iTrns;
        it.m = transform;
        it.font = TStyle;
        // The font's settings are no arguments of this call, so they are read from the properties
        // here, before the instance writes the text.
        cKeloProp& p = Prop();
        it.bold = p.FontBold();
        it.italic = p.FontItalic();
        it.underline = p.FontUnderline();
        it.strike = p.FontStrikethrough();
        it.charset = p.FontCharset();
        return End(NavTarget::Add_Text(sText, x, y, z, scalX, scalY, iTrns, transform, TStyle, iClr, iWidth, iStyle,
                                       iLayer, sProperties));
    }

private:
    // The reference returned points into the vector, and the next push_back may move it, so an
    // override uses it only until its own End.
    DxfItem& Begin(const char* kind, int16_t colour, int16_t width, int16_t style, int16_t layer, const Props& props)
    {
        DxfItem it;
        it.kind = kind;
        it.colour = colour;
        it.width = width;
        it.style = style;
        it.layer = layer;
        it.props = props;
        it.extractOff = Dim().ExtractOff;
        it.autoRedraw = Prop().AutoRedraw();
        items_.push_back(std::move(it));
        // The hook runs before the override adds its own fields: it sees kind, colour, layer,
        // props and the two settings, but no points or text yet.
        if (onItem_)
            onItem_(items_.back());
        return items_.back();
    }
    // Completes the last item in the list, which relies on nothing else being appended between
    // Begin and here.
    int32_t End(int32_t handle)
    {
        items_.back().handle = handle;
        items_.back().lastRec = NeedPart(parts_.ModSxd).GetLastRecStr();
        return handle;
    }
    KeloParts parts_;
    std::vector<DxfItem>& items_;
    // A reference to the reader's member, so a hook set later is still seen. The constructor needs
    // a std::function that outlives the target; a lambda passed directly would become a temporary
    // and leave this dangling.
    const std::function<void(const DxfItem&)>& onItem_;
};

// The reader with the recording target in place of the instance's own.
class DxfRecordingReader : public AcadIn {
public:
    std::vector<DxfItem> items;
    // Runs as each item reaches the target, before the instance writes it.
    std::function<void(const DxfItem&)> onItem;

protected:
    // The target refers to this reader's items and onItem, so it must not outlive the reader.
    std::unique_ptr<DxfTarget> MakeTarget(const KeloParts& parts) override
    {
        return std::make_unique<DxfRecordingTarget>(parts, items, onItem);
    }
};

// Group pairs as the lines of a DXF file, each line ended by eol.
inline std::string DxfLines(const std::vector<std::string>& lines, const std::string& eol = "\r\n")
{
    // Codes and values alternate, one element a line: {"0", "EOF"} becomes "0\r\nEOF\r\n". An
    // element left out shifts every pair after it.
    std::string s;
    for (const std::string& l : lines)
        s += l + eol;
    return s;
}

// An ENTITIES section of those pairs, and the file's end.
inline std::vector<std::string> DxfEntities(std::vector<std::string> body)
{
    // Ends the file, so it goes last in a sum; a test with sections after the entities writes this
    // one out by hand.
    std::vector<std::string> all{"0", "SECTION", "2", "ENTITIES"};
    all.insert(all.end(), body.begin(), body.end());
    all.insert(all.end(), {"0", "ENDSEC", "0", "EOF"});
    return all;
}

// Both operands are std types, so argument-dependent lookup does not find this global operator;
// another operator+ declared in a nearer namespace would hide it.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string DxfNum(float v)
{
    // Six decimals at most: 1.5 gives "1.500000", then "1.5", while 0.0000001 ends as "0".
    std::string s = std::to_string(v);
    // The decimal point stops the erasing, so 10 goes from "10.000000" to "10." and keeps its own
    // zero; the point is dropped next.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

inline std::vector<std::string> DxfLine(float x1, float y1, float x2, float y2, const std::string& layer = "0")
{
    // No code-0 pair closes the line, so pairs added after it, such as {"62", "256"}, still belong
    // to it.
    return {"0",  "LINE", "8",  layer,      "10", DxfNum(x1), "20", DxfNum(y1),
            "30", "0",    "11", DxfNum(x2), "21", DxfNum(y2), "31", "0"};
}

// A block of those entities, its base point (bx, by).
inline std::vector<std::string> DxfBlock(const std::string& name, float bx, float by, std::vector<std::string> body)
{
    // The base point is what lands on the insertion point: with base x 1, a point at x 0 inserted
    // at x 20 comes out at 19.
    std::vector<std::string> all{"0", "BLOCK", "8",        "0",  "2",        name, "70",
                                 "0", "10",    DxfNum(bx), "20", DxfNum(by), "30", "0"};
    all.insert(all.end(), body.begin(), body.end());
    all.insert(all.end(), {"0", "ENDBLK"});
    return all;
}

inline std::vector<std::string> DxfBlocks(std::vector<std::string> blocks)
{
    // No EOF here, so further sections can follow.
    std::vector<std::string> all{"0", "SECTION", "2", "BLOCKS"};
    all.insert(all.end(), blocks.begin(), blocks.end());
    all.insert(all.end(), {"0", "ENDSEC"});
    return all;
}

inline std::vector<std::string> DxfInsert(const std::string& name, float x, float y, float angle = 0,
                                          std::vector<std::string> extra = {})
{
    std::vector<std::string> all{"0", "INSERT", "8", "0", "2", name, "10", DxfNum(x), "20", DxfNum(y), "30", "0"};
    // Angle 0 writes no group 50 at all; to test an explicit zero, pass {"50", "0"} in extra.
    if (angle != 0)
        all.insert(all.end(), {"50", DxfNum(angle)});
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
}

// Set the option fields before importing; ImportFile passes them on at each call.
struct DxfInstance : ItemsInstance {
    DxfRecordingReader reader;
    cKeloNav::Props props{"k=v"};
    bool noText = false, noBlock = false, noDimension = false;
    // Layer names in brackets, such as "[walls][doors]", matched without regard to case. Empty
    // lets every layer through, and an entity with an empty layer name passes any filter.
    std::string layers;

    std::string Write(const std::string& bytes, const std::string& name = "in.dxf")
    {
        const std::string file = QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString();
        // Binary mode keeps the line ends exactly as given, which the tests of lone "\n" and "\r"
        // need. The stream is a temporary, closed at the end of this statement, so the file is
        // complete before its path is returned. A second write under the same name replaces the
        // first.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    bool ImportFile(const std::string& file, float x = 0, float y = 0, float z = 0)
    {
        // The target only appends, so without this a second import would add to the first one's
        // items. References taken from Items() earlier end here.
        reader.items.clear();
        return reader.ImportDXFFile(file, x, y, z, layers, props, noText, noBlock, noDimension, k);
    }
    bool Import(const std::vector<std::string>& lines, float x = 0, float y = 0, float z = 0)
    {
        return ImportFile(Write(DxfLines(lines)), x, y, z);
    }
    const std::vector<DxfItem>& Items() const { return reader.items; }
};
