/*
 * Captures plot reading at two depths for tests to compare. PltRecorder stands in as the receiver
 * and keeps what the scan reports. PltRecordingImport sits inside the full import: its overrides
 * note each item, then pass it on to PltImport, which returns the handle. PltInstance ties this
 * together by writing the given bytes to a temporary file, running the import with its own public
 * members as arguments, and giving access to the noted items and the store's explode range. Tests
 * change those members before calling Import.
 */
#pragma once
// The plot-file reader over one control instance with the real record store
// and drawing API layer: every line and text it writes is recorded on its
// way (arguments and the text settings during the call), then written. The
// scan alone reports into PltRecorder.
#include "../ItemsInstance.h"

#include "control/common/cKeloProp.h"
#include "control/exchange/hpgl/PltImport.h"
#include "control/store/cModSxd.h"

#include <QDir>

#include <fstream>
#include <string>
#include <vector>

// What the scan reported.
struct PltRecorder : PltReceiver {
    struct Line {
        // Placement and plotter unit are already applied here: with unit 0.025 and no placement,
        // "PD40,0;" arrives as (0, 0) to (1, 0).
        float x1, y1, x2, y2;
        int16_t pen;
    };
    struct Label {
        std::string text;
        float x, y, h, angle;
        int16_t pen;
    };
    std::vector<Line> lines;
    std::vector<Label> labels;
    int beeps = 0;
    void WritePLTLine(float x1, float y1, float x2, float y2, int16_t pen) override
    {
        lines.push_back({x1, y1, x2, y2, pen});
    }
    void WritePLTLabel(const std::string& text, float x, float y, float h, float angle, int16_t pen) override
    {
        labels.push_back({text, x, y, h, angle, pen});
    }
    void PLTBeep() override { ++beeps; }
};

// One item the import handed to the instance.
struct PltItem {
    std::string kind; // line, text
    // A text fills only x1, y1 and z1; its second point stays 0.
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    int16_t colour = 0, width = 0, style = 0, layer = 0;
    std::vector<std::string> props;
    std::string text;
    float sx = 0, sy = 0;
    int16_t flag = 0, font = 0;
    LibMath::Matrix m;
    KeloBool bold = 0, italic = 0, underline = 0, strike = 0;
    int32_t charset = 0;
    int32_t handle = 0;
    std::string explodeBefore; // the explode range as the item came
};

class PltRecordingImport : public PltImport {
public:
    std::vector<PltItem> items;
    int beeps = 0;

protected:
    int32_t AddPLTLine(float x1, float y1, float z1, float x2, float y2, float z2, int16_t iClr, int16_t iWidth,
                       int16_t iStyle, int16_t iLayer, const std::vector<std::string>& props) override
    {
        PltItem it;
        it.kind = "line";
        it.x1 = x1, it.y1 = y1, it.z1 = z1, it.x2 = x2, it.y2 = y2, it.z2 = z2;
        it.colour = iClr, it.width = iWidth, it.style = iStyle, it.layer = iLayer, it.props = props;
        // Read before the item is forwarded, so it shows the range without this item.
        it.explodeBefore = NeedPart(Parts().ModSxd).GetExplodeStr();
        items.push_back(it);
        // The handle goes into the stored copy, since the item was pushed before the base call
        // could return one.
        return items.back().handle =
                   PltImport::AddPLTLine(x1, y1, z1, x2, y2, z2, iClr, iWidth, iStyle, iLayer, props);
    }
    int32_t AddPLTText(const std::string& sText, float x, float y, float z, float scalX, float scalY, int16_t iTrns,
                       const LibMath::Matrix& transform, int16_t TStyle, int16_t iClr, int16_t iWidth, int16_t iStyle,
                       int16_t iLayer, const std::vector<std::string>& props) override
    {
        PltItem it;
        it.kind = "text";
        it.text = sText;
        it.x1 = x, it.y1 = y, it.z1 = z, it.sx = scalX, it.sy = scalY, it.flag = iTrns, it.m = transform;
        it.font = TStyle, it.colour = iClr, it.width = iWidth, it.style = iStyle, it.layer = iLayer;
        it.props = props;
        // The font settings are not among the arguments, so they have to be read from the property
        // object while the call is running.
        cKeloProp& p = NeedPart(Parts().KeloProp);
        it.bold = p.FontBold(), it.italic = p.FontItalic(), it.underline = p.FontUnderline();
        it.strike = p.FontStrikethrough(), it.charset = p.FontCharset();
        it.explodeBefore = NeedPart(Parts().ModSxd).GetExplodeStr();
        items.push_back(it);
        return items.back().handle = PltImport::AddPLTText(sText, x, y, z, scalX, scalY, iTrns, transform, TStyle,
                                                           iClr, iWidth, iStyle, iLayer, props);
    }
    void PLTBeep() override { ++beeps; }
};

struct PltInstance : ItemsInstance {
    PltRecordingImport reader;
    std::vector<std::string> props{"", "k=v"};
    int16_t layer = 0;
    float x0 = 0, y0 = 0, z0 = 0, scale = 1, angle = 0;
    // 1 draws lines; 0 draws none but still measures the pages; other values such as 2 or -1 do
    // neither.
    int16_t penonoff = 1;
    float smallx = 0, bigx = 0, smally = 0, bigy = 0;

    std::string Write(const std::string& bytes)
    {
        const std::string file = QDir(dir.path()).filePath("in.plt").toStdString();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the import opens the path. Binary mode keeps line ends as given.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    bool Import(const std::string& bytes)
    {
        // Only the items start afresh; beeps and the extents carry over from one import to the
        // next.
        reader.items.clear();
        return reader.ImportPLTFile(Write(bytes), k, layer, props, x0, y0, z0, scale, angle, penonoff, smallx, bigx,
                                    smally, bigy);
    }
    const std::vector<PltItem>& Items() const { return reader.items; }
    std::string Explode() { return in.Store().GetExplodeStr(); }
};
