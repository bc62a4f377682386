// What the drawing API layer of an instance asks of its command
// interpreter: one interpreter call, the engine's start, whether an
// interactive action runs, the release of its work arrays and the cancel
// of a running Array input. The interpreter library implements it and
// installs its maker (Make) for the controls of its thread; where none is
// installed the API layer's own stand-in answers (InterpreterStandIn,
// control/api). Tests put a recording fake in its place through
// cKeloNav::Interpreter(KeloInterpreter*).
#pragma once

#include "control/common/LibMath.h"
#include "platform/runtime/OneBased.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct KeloAttributes_t; // control/common/KeloAttributes_t.h
struct KeloStatus_t;     // control/common/KeloEngine.h
struct KeloParts;

class KeloInterpreter {
public:
    virtual ~KeloInterpreter() = default;
    // iActionType: 1 one step of the current action, 2 the pending command
    // number fetched first, 0 the start-up. Writes -1 back when the step ran
    // the Exit command (35); the caller then ends the engine.
    virtual void KeloAction(int16_t& iActionType) = 0;
    // Starts the engine of the instance: by default only the interpreter's
    // start-up run (mode 0); the interpreter makes the work folders first
    // and ends the engine again when the run answers -1.
    virtual void StartKelo()
    {
        int16_t mode = 0;
        KeloAction(mode);
    }
    // The mouse services installed again for the instance's mouse type.
    virtual void Mouseins() {}
    // Esc among the control's pending keys: True asks a long walk to stop.
    virtual bool SeeForCancel() { return false; }
    // True while any interactive action runs.
    virtual bool fActionInProgress() = 0;
    // Releases the interpreter's work arrays.
    virtual void EraseArrays() = 0;
    // Cancels a running Array input.
    virtual void CancelMultiOn() = 0;

    // Makes the interpreter of one instance; empty: none is installed (the
    // API layer's stand-in answers). Per thread, as the controls are.
    using Maker = std::function<std::unique_ptr<KeloInterpreter>(const KeloParts&)>;
    static Maker& Make()
    {
        static thread_local Maker make;
        return make;
    }

    // ---- Item data and parameters of the drawing API's direct edits -------------
    // Until the interpreter builds them: nothing is read or written and the
    // answers are False. Geometry is x, y, z triples. The caller sizes the
    // lists the item data is read into, one element a handle.
    using Handles = rt::OneBased<int32_t>;
    using PropertyLists = rt::OneBased<rt::OneBased<std::string>>;
    using DataLists = rt::OneBased<rt::OneBased<float>>;
    virtual bool GetSxdProperties(const Handles& /*handles*/, rt::OneBased<int32_t>& /*types*/,
                                  PropertyLists& /*properties*/, DataLists& /*data*/)
    {
        return false;
    }
    // Rewrites the items under new handles (the handle store's new-handles list).
    virtual bool SetSxdProperties(const Handles& /*handles*/, const rt::OneBased<int32_t>& /*types*/,
                                  const PropertyLists& /*properties*/, const DataLists& /*data*/)
    {
        return false;
    }
    virtual bool GetSxdAttributes(const Handles& /*handles*/, rt::OneBased<KeloAttributes_t>& /*attributes*/)
    {
        return false;
    }
    virtual void GetKeloStatus(KeloStatus_t& /*status*/) {}
    virtual void SetKeloStatus(const KeloStatus_t& /*status*/) {}
    virtual void SetMoveData(float /*xDist*/, float /*yDist*/) {}
    virtual void SetRotateData(float /*RotX*/, float /*RotY*/, float /*theta*/) {}
    virtual void SetMirrorData(float /*mirX1*/, float /*mirY1*/, float /*mirX2*/, float /*mirY2*/) {}
    virtual void SetScaleData(float /*sclx1*/, float /*scly1*/, float /*sclx2*/, float /*scly2*/) {}
    // Rows and columns 1..3.
    virtual void SetTransformArray(const LibMath::Matrix& /*matrix*/) {}
    virtual void SetCordXY(float /*x*/, float /*y*/) {}
    virtual void SetBlockName(const std::string& /*name*/) {}
    // The object-snap mode (KeloOSnapType): the stored modes 1 to 7 and 9,
    // 8 for mode 1 with the node variant, else 0; 0 until the interpreter
    // keeps modes.
    virtual int32_t GetOSnapStatus() { return 0; }
    // The snap steps; True while snapping to them is on.
    virtual bool GetSnap(float& /*stepX*/, float& /*stepY*/) { return false; }
    // The settings handed to the interpreter: RefreshProprerties reloads its
    // working copies from the settings store (which clears the store's
    // PropertyChange); SetSnap and SetGrid take the switch (a 16-bit
    // Boolean: only True, -1, switches on) and the two steps, and a step of
    // exactly 0 keeps the switch off.
    virtual void RefreshProprerties() {}
    // -1 while a polyline is being drawn, else 0.
    virtual int16_t GetPolyLnOn() { return 0; }
    virtual void SetSnap(int16_t /*SnapOn*/, float /*stepX*/, float /*stepY*/) {}
    virtual void SetGrid(int16_t /*GridOn*/, float /*stepX*/, float /*stepY*/) {}
    virtual bool SetSnapDxy(float /*stepX*/, float /*stepY*/) { return false; }
    virtual void SetStretchBounds(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/) {}
    // One command of the vertex library: the parameter line, the data (records
    // of VertRec bytes), an attribute and the property texts of what it draws.
    virtual void VertexEnergeia(int32_t /*energty*/, const std::string& /*VertInfo*/,
                                const std::string& /*VertexSel*/, int16_t /*VertRec*/, int16_t /*atr*/,
                                const rt::OneBased<std::string>& /*sProperties*/)
    {
    }

    // ---- State the shell and the links read between steps -------------------------
    // Until the interpreter keeps them: nothing is running, nothing is
    // stored, and the handle list of a job is refused.
    // The object-snap state as stored: the intersection flag, the mode (1
    // for the node snap too) and selection by inner window.
    virtual void GetCurrentOsnap(int16_t& intersection, int16_t& mode, int16_t& innerWindow)
    {
        intersection = mode = innerWindow = 0;
    }
    // The pick selection's sub-state (1 from a pick's start until an item is found).
    virtual void GiveSelect(int16_t& value) { value = 0; }
    // 1 while the mouse is inside the drawing window.
    virtual int16_t GetNowIn() { return 0; }
    // The handles the next job walk works on (InHandles); False for none.
    virtual bool SetInHandles(const Handles& /*handles*/) { return false; }
    // The scale factor of the screen parameters.
    virtual void SetSynt(float /*value*/) {}
    virtual float GetSynt() { return 0; }
    // True once after the view scrolled (the flag is taken).
    virtual bool GetScrollChange() { return false; }
    // The drawing extents, the zoom window and the scroll steps (line x, y;
    // page x, y) in drawing units.
    virtual void GetScrollData(float& wdminx, float& wdminy, float& wdmaxx, float& wdmaxy, float& zx1, float& zy1,
                               float& zx2, float& zy2, float& lineX, float& lineY, float& pageX, float& pageY)
    {
        wdminx = wdminy = wdmaxx = wdmaxy = zx1 = zy1 = zx2 = zy2 = lineX = lineY = pageX = pageY = 0;
    }
    // The crosshair taken as not drawn.
    virtual void ResetMousePos() {}
};
