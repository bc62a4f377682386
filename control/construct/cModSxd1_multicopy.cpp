// What the command interpreter asks before and during a transformation: the
// host's Before event that may cancel it, and the grid of a multiple copy.
#include "control/store/cModSxd1.h"

#include "control/common/cKeloDim.h"
#include "control/common/cModEvents.h"

// Returns -1 to go on and 0 when the host cancelled. The first flag equal to 1 decides which event
// is raised, in the same order in which BuildRunning picks its matrix. With no flag on, nothing is
// raised and the answer is -1.
int16_t cModSxd1::BeforeTransformation(int16_t rotateon, int16_t mirroron, int16_t scaleon, int16_t moveon,
                                       float& theta, float& RotX, float& RotY, float& mirX1, float& mirY1,
                                       float& mirX2, float& mirY2, float& ScaleX, float& ScaleY, int16_t TranformOn,
                                       LibMath::Matrix& TransArr)
{
    // Paused events count as consent: the transformation goes on unasked.
    if (const cKeloDim* dim = parts_.KeloDim; dim && dim->PauseRaiseEvents)
        return -1;
    cModEvents* events = parts_.ModEvents;
    if (!events)
        return -1; // no host to ask
    bool cancel = false;
    if (rotateon == 1) {
        events->RaiseEventBeforeRotate(theta, RotX, RotY, cancel);
    } else if (mirroron == 1) {
        events->RaiseEventBeforeMirror(mirX1, mirY1, mirX2, mirY2, cancel);
    } else if (scaleon == 1) {
        events->RaiseEventBeforeScale(ScaleX, ScaleY, RotX, RotY, cancel);
    } else if (moveon == 1) {
        // For a move, ScaleX and ScaleY carry the displacement, not factors.
        events->RaiseEventBeforeMove(ScaleX, ScaleY, cancel);
    } else if (TranformOn == 1) {
        events->RaiseEventBeforeTransform(TransArr, cancel);
    }
    return cancel ? int16_t(0) : int16_t(-1);
}

void cModSxd1::MultiBDxy(float FirstX, float FirstY, float NewX, float NewY, float& MultiBx, float& MultiBy,
                         float& MultiDx, float& MultiDy)
{
    MultiBx = FirstX;
    MultiBy = FirstY;
    MultiDx = NewX - FirstX;
    MultiDy = NewY - FirstY;
    // A step of zero takes the other axis's step, so rows or columns do not fall on each other:
    // points (0,0) and (5,0) give steps 5 and 5. Two equal points leave both at zero.
    if (MultiDx == 0)
        MultiDx = MultiDy;
    if (MultiDy == 0)
        MultiDy = MultiDx;
}

void cModSxd1::MultiFirstNewXY(float& FirstX, float& FirstY, float& NewX, float& NewY, float MultiBx, float MultiBy,
                               float MultiCx, float MultiCy, float MultiDx, float MultiDy)
{
    FirstX = MultiBx;
    FirstY = MultiBy;
    // The counters start at 1, so cell 1 is the base itself; cell 3 with base 2 and step 5 lies at
    // 12.
    NewX = (MultiCx - 1) * MultiDx + MultiBx;
    NewY = (MultiCy - 1) * MultiDy + MultiBy;
}

// Steps along x first, then y. In a 3 by 2 grid (3,1) is followed by (1,2), and after (3,2)
// MultiOn becomes 0.
void cModSxd1::MultiCount(int16_t& MultiOn, float& MultiCx, float& MultiCy, float MultiMx, float MultiMy)
{
    MultiCx += 1;
    if (MultiCx > MultiMx) {
        MultiCx = 1;
        MultiCy += 1;
        if (MultiCy > MultiMy)
            MultiOn = 0;
    }
}
