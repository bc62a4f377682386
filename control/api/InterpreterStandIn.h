// The stand-in of the command interpreter until it is built: each step
// takes the pending command number (cModKelo::GetActionID) and records
// it; the Exit command (35) answers -1, as the interpreter does. No action
// is ever in progress, and there is nothing to erase or cancel. The
// parameters of the direct item edits are refused (Api_StandIns.cpp), so
// an edit that would move nothing answers failure. The settings refresh
// reads the store into values it drops; snap and grid are kept as the
// interpreter keeps them.
#pragma once

#include "control/common/KeloInterpreter.h"

#include <cstdint>
#include <vector>

class InterpreterStandIn : public KeloInterpreter {
public:
    explicit InterpreterStandIn(int32_t klIndex) : klIndex_(klIndex) {}

    void KeloAction(int16_t& iActionType) override;
    // The start-up run alone; an answer of -1 ends the engine.
    void StartKelo() override;
    bool fActionInProgress() override { return false; }
    void EraseArrays() override {}
    void CancelMultiOn() override {}
    void SetMoveData(float xDist, float yDist) override;
    void SetRotateData(float RotX, float RotY, float theta) override;
    void SetMirrorData(float mirX1, float mirY1, float mirX2, float mirY2) override;
    void SetScaleData(float sclx1, float scly1, float sclx2, float scly2) override;
    void SetTransformArray(const LibMath::Matrix& matrix) override;
    void SetCordXY(float x, float y) override;
    void SetBlockName(const std::string& name) override;
    void RefreshProprerties() override;
    void SetSnap(int16_t SnapOn, float stepX, float stepY) override;
    void SetGrid(int16_t GridOn, float stepX, float stepY) override;
    bool GetSnap(float& stepX, float& stepY) override;
    int16_t GetPolyLnOn() override;
    // The control's report that the view scrolled, taken once: the
    // interpreter reads it so too.
    bool GetScrollChange() override;

    // The command numbers taken, in order.
    std::vector<int16_t> Taken;

private:
    int32_t klIndex_ = 0;
    // The interpreter's snap and grid as SetSnap and SetGrid leave them
    // (switches 1 on, 0 off).
    int16_t snapOn_ = 0, gridOn_ = 0;
    float gridMdx_ = 0, gridMdy_ = 0, gridDx_ = 0, gridDy_ = 0;
};
