#pragma once
// One control instance for the item members of the drawing API: the real
// record store with a new, empty drawing, the engine links with the real
// walk, and a faked interpreter that takes the pending commands, answers
// the item data of the items a test describes and records the parameters
// handed to it.
#include "NavInstance.h"

#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloProp.h"
#include "control/common/KeloAttributes_t.h"
#include "control/store/cModSxd1.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// What the faked interpreter knows of one item.
struct FakeItem {
    int32_t type = 0;
    std::vector<float> data{0}; // from 1
    std::vector<std::string> props{""};
    KeloAttributes_t attr;
};

struct FakeInterpreter : RecordingInterpreter {
    std::map<int32_t, FakeItem> items;
    std::vector<std::string> calls; // the parameter hand-overs, as texts
    KeloStatus_t status;
    bool propertiesOk = true;
    // Handles the SetSxdProperties call made (the handle store gets them).
    std::function<bool(const rt::OneBased<int32_t>&)> setProperties;
    struct Vertex {
        int32_t energty = 0;
        std::string info, sel;
        int16_t rec = 0, atr = 0;
    };
    std::vector<Vertex> vertex;
    std::function<void()> onVertex;

    bool GetSxdProperties(const Handles& handles, rt::OneBased<int32_t>& types, PropertyLists& properties,
                          DataLists& data) override
    {
        if (!propertiesOk)
            return false;
        for (int32_t i = 1; i <= handles.UBound(); ++i) {
            auto it = items.find(handles[i]);
            if (it == items.end())
                continue;
            types[i] = it->second.type;
            properties[i] = rt::OneBased<std::string>::FromPadded(it->second.props);
            data[i] = rt::OneBased<float>::FromPadded(it->second.data);
        }
        return true;
    }
    bool SetSxdProperties(const Handles& handles, const rt::OneBased<int32_t>&, const PropertyLists&,
                          const DataLists&) override
    {
        return setProperties ? setProperties(handles) : false;
    }
    bool GetSxdAttributes(const Handles& handles, rt::OneBased<KeloAttributes_t>& attrs) override
    {
        attrs.ReDimPreserve(handles.UBound());
        for (int32_t i = 1; i <= handles.UBound(); ++i) {
            auto it = items.find(handles[i]);
            if (it == items.end())
                return false;
            attrs[i] = it->second.attr;
            attrs[i].Type_a = it->second.type;
        }
        return !handles.empty();
    }
    void GetKeloStatus(KeloStatus_t& s) override { s = status; }
    void SetKeloStatus(const KeloStatus_t& s) override
    {
        status = s;
        calls.push_back("status");
    }
    void SetMoveData(float x, float y) override { calls.push_back("move " + Num(x) + " " + Num(y)); }
    void SetRotateData(float x, float y, float t) override
    {
        calls.push_back("rotate " + Num(x) + " " + Num(y) + " " + Num(t));
    }
    void SetBlockName(const std::string& name) override { calls.push_back("block " + name); }
    void SetCordXY(float x, float y) override { calls.push_back("xy " + Num(x) + " " + Num(y)); }
    void VertexEnergeia(int32_t energty, const std::string& info, const std::string& sel, int16_t rec, int16_t atr,
                        const rt::OneBased<std::string>&) override
    {
        vertex.push_back({energty, info, sel, rec, atr});
        if (onVertex)
            onVertex();
    }

    static std::string Num(float v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }
};

// The engine links with what the writers hand to the drawing of new items
// recorded: ellipses drawn, the arcs' third points, the texts built.
struct RecordingLinks : KeloLinks {
    RecordingLinks(KeloInstance& in, cKeloNav& nav) : KeloLinks(in, nav), in_(in) {}
    struct Ellipse {
        float xc, yc, xr, yr;
    };
    std::vector<Ellipse> ellipses;
    std::vector<std::pair<float, float>> arcMiddles;
    std::vector<std::string> texts;
    void ShowUnTransfEllipse(float xc, float yc, float xr, float yr, float, float, float, float, int16_t, int16_t,
                             int16_t) override
    {
        ellipses.push_back({xc, yc, xr, yr});
    }
    void MakeArc3Points(int16_t mode, float xc, float yc, float radius, float x1, float y1, float x2, float y2,
                        float xr, float yr, float zr, int16_t resolution, int16_t colour, int16_t width,
                        int16_t style, int16_t layer, std::string& segments) override
    {
        if (mode == -2)
            arcMiddles.emplace_back(xr, yr);
        KeloLinks::MakeArc3Points(mode, xc, yc, radius, x1, y1, x2, y2, xr, yr, zr, resolution, colour, width,
                                  style, layer, segments);
    }
    void MakeWriteText(cAddString& builder, int16_t style, const std::string& text, float x, float y, float z,
                       float xScale, float yScale, float cellWidth, float cellHeight, int16_t transformFlag,
                       const LibMath::Matrix& matrix, const std::vector<std::string>& properties,
                       int16_t drawStyle) override
    {
        texts.push_back(text);
        KeloLinks::MakeWriteText(builder, style, text, x, y, z, xScale, yScale, cellWidth, cellHeight,
                                 transformFlag, matrix, properties, drawStyle);
    }

private:
    KeloInstance& in_;
};

struct ItemsInstance : ApiInstance<cKeloNav, RecordingLinks, FakeInterpreter> {
    const cKeloNav::Props noProps; // no properties

    ItemsInstance()
    {
        // The drawing is named as the control names the one it opens; the
        // walk treats a nameless store as no drawing.
        in.Dim().sKeloFile = "plan";
        in.Store().OpenSxdFiles();
        in.Store().LOADsxdFile("plan");
    }

    int32_t LastHandle() { return in.Handles().Handle(); }
    // The newest undo entry (empty for an empty ring) and the ring's depth.
    std::string NewestUndo(int32_t* depth = nullptr)
    {
        int16_t op = 4;
        std::string entry;
        in.Store1().UndoBuffer(op, entry);
        if (depth)
            *depth = op;
        return entry;
    }
};
