#pragma once
// A control with the public members, the real store and walk, and an
// interpreter that answers the item queries through the walk's attribute
// and property jobs, records the commands it takes and runs a test's hook
// on each; the status, the object-snap mode and the rewrite of item
// properties are the test's.
#include "PublicControl.h"

#include "control/common/KeloAttributes_t.h"
#include "control/common/KeloEngine.h"
#include "control/common/cDirect.h"
#include "control/common/cHandle.h"
#include "control/common/cKeloDim.h"
#include "control/store/cModSxd.h"
#include "control/store/cModSxd1.h"

#include <functional>
#include <string>
#include <vector>

struct QueryInterpreter : RecordingInterpreter {
    QueryInterpreter(cKelo& control) : RecordingInterpreter(control.klIndex()), k(control) {}
    cKelo& k;
    KeloStatus_t status;
    int32_t osnap = 0;
    std::function<void(int16_t)> onCommand;
    // The rewrite of one item's properties; the handles it gives out are
    // the new ones.
    std::function<bool(const Handles&, const DataLists&)> onRewrite;
    // The ContinueUndo setting each rewrite saw, the handle and geometry
    // (padded) it was given.
    std::vector<int16_t> rewriteJoins;
    std::vector<std::pair<int32_t, std::vector<float>>> rewrites;

    cModSxd& Store() { return k.Instance()->Store(); }
    bool GetSxdAttributes(const Handles& handles, rt::OneBased<KeloAttributes_t>& attributes) override
    {
        std::vector<KeloAttributes_t> out;
        if (!Store().GetSxdAttributes(handles.Padded(), out))
            return false;
        attributes = rt::OneBased<KeloAttributes_t>::FromPadded(out);
        return true;
    }
    bool GetSxdProperties(const Handles& handles, rt::OneBased<int32_t>& types, PropertyLists& properties,
                          DataLists& data) override
    {
        std::vector<int32_t> t;
        std::vector<std::vector<std::string>> p;
        std::vector<std::vector<float>> d;
        if (!Store().GetSxdProperties(handles.Padded(), t, p, d))
            return false;
        types = rt::OneBased<int32_t>::FromPadded(t);
        properties.ReDimPreserve(handles.UBound());
        data.ReDimPreserve(handles.UBound());
        for (int32_t i = 1; i <= handles.UBound() && static_cast<size_t>(i) < d.size(); ++i) {
            properties[i] = rt::OneBased<std::string>::FromPadded(p[static_cast<size_t>(i)]);
            data[i] = rt::OneBased<float>::FromPadded(d[static_cast<size_t>(i)]);
        }
        return true;
    }
    // The walk's property job rewrites the items as new records, unless
    // the test's rewrite answers instead.
    bool SetSxdProperties(const Handles& handles, const rt::OneBased<int32_t>& types,
                          const PropertyLists& properties, const DataLists& data) override
    {
        rewriteJoins.push_back(k.Nav()->ContinueUndo());
        rewrites.emplace_back(handles.empty() ? 0 : handles[1], data.empty() ? std::vector<float>() : data[1].Padded());
        if (onRewrite)
            return onRewrite(handles, data);
        cModSxd& s = Store();
        s.InHandles = handles.Padded();
        s.iType = types.Padded();
        s.vProperies.assign(1, {});
        s.vData.assign(1, {});
        for (int32_t i = 1; i <= handles.UBound(); ++i) {
            s.vProperies.push_back(properties[i].Padded());
            s.vData.push_back(data[i].Padded());
        }
        cKeloDim& dim = k.Instance()->Dim();
        dim.SetProperty = true;
        s.ShowObjects(0);
        dim.SetProperty = false;
        s.InHandles.clear();
        return true;
    }
    // Runs when the status is read (a redraw reads it before it draws).
    std::function<void()> statusHook;
    // The moves handed over, as "dx dy", taken as the interpreter takes
    // them.
    std::vector<std::string> moves;
    void SetMoveData(float x, float y) override
    {
        moves.push_back(rt::SingleText(x).toStdString() + " " + rt::SingleText(y).toStdString());
    }
    // The block names and insertion points handed over.
    std::vector<std::string> blockNames, points;
    void SetBlockName(const std::string& name) override { blockNames.push_back(name); }
    void SetCordXY(float x, float y) override
    {
        points.push_back(QString::number(x).toStdString() + " " + QString::number(y).toStdString());
    }
    void GetKeloStatus(KeloStatus_t& s) override
    {
        s = status;
        if (statusHook)
            statusHook();
    }
    void SetKeloStatus(const KeloStatus_t& s) override { status = s; }
    int32_t GetOSnapStatus() override { return osnap; }
    void KeloAction(int16_t& type) override
    {
        const size_t before = Taken.size();
        RecordingInterpreter::KeloAction(type);
        if (onCommand)
            for (size_t i = before; i < Taken.size(); ++i)
                onCommand(Taken[i]);
    }
    bool Took(int16_t command) const { return std::count(Taken.begin(), Taken.end(), command) != 0; }
};

struct QueryControl {
    PublicControl c;
    QueryInterpreter q{c.k};
    cKelo& k = c.k;
    const cKeloNav::Props none;

    QueryControl()
    {
        c.k.Nav()->Interpreter(&q);
        c.Open();
        // The interpreter's load names the drawing (a new one, which keeps
        // item properties); the walk takes a store without a name for no
        // drawing.
        c.Dim().sKeloFile = "plan";
        c.k.Instance()->Store().OpenSxdFiles();
        c.k.Instance()->Store().LOADsxdFile("plan");
    }
    ~QueryControl() { c.k.Nav()->Interpreter(&c.rec); }
    QueryControl(const QueryControl&) = delete;
    QueryControl& operator=(const QueryControl&) = delete;

    cKeloNav& Nav() { return *k.Nav(); }
    int32_t LastHandle() { return k.LastHandle(); }
    KeloInstance& In() { return *k.Instance(); }
    int32_t Line(float x1, float y1, float x2, float y2, int16_t colour = 1)
    {
        return Nav().Add_Line(x1, y1, 0, x2, y2, 0, colour, 1, 0, 0, none);
    }
    int32_t Text(const std::string& text, float x = 0, float y = 0)
    {
        LibMath::Matrix m(3, 3);
        LibMath::MatIdentity(m);
        return Nav().Add_Text(text, x, y, 0, 1, 1, 0, m, 0, 1, 1, 0, 0, none);
    }
    // The geometry of an item (from 1), empty when it cannot be read.
    std::vector<float> Geometry(int32_t h)
    {
        cKelo::LongArr handles{0, h}, types;
        cKelo::VariantArr props, data;
        std::vector<float> g;
        if (k.GetProperties(handles, types, props, data) && data.size() > 1)
            for (const rt::Variant& v : data[1].arrayItems())
                g.push_back(v.toSingle());
        return g;
    }
    // The newest undo entry's depth.
    int32_t UndoDepth()
    {
        int16_t op = 4;
        std::string entry;
        In().Store1().UndoBuffer(op, entry);
        return entry.empty() ? 0 : op;
    }
};
