// The instance registry: the number of the control instance that is current
// and, per engine role, one array of objects indexed by instance number
// (klIndex). Engine objects copy the current number when they are made and
// reach their siblings through these arrays. Entry 0 is never used.
//
// The registry is per thread, as every host makes its controls on its one
// interface thread. The arrays hold references only: one KeloInstance
// (control/instance) owns the objects of a control and registers them here
// under its number, and clears its slots when it ends. Code that holds the
// instance passes its objects by reference; the arrays are the adapter for
// the routines called with a klIndex.
#pragma once

#include "control/common/LibMath.h"

#include <cstdint>
#include <vector>

class cDirect;
class cGeomLib;
class cMemStream;
class cModEvents;
class cKeloProp;
class cKeloDim;
class cHandle;
class KeloEngine;
class cMouse;
class cXmem;
class SxdCommandCalls;
class cModSxd;
class cModSxd1;
class cModSxd2;
class cModSxd3;
class cModLb1;
class cKeloNav;
class cGraphics;
class cBmpScreen;
class cKlMarkRegion;
class KeloInstance;

namespace prgGlobals {

// Number of instances numbered so far in this thread (also the last number
// given out); only grows.
inline thread_local int32_t InstanceCount = 0;
// klIndex of the instance that was made current last; 0 before the first.
inline thread_local int32_t CurrentIndex = 0;

// The 24 arrays of the engine roles, in their declared order. An entry
// refers to an object that the instance's control owns (and holds itself);
// the registry only shares the reference and never deletes it. While an
// instance lives, its entries are the objects its control holds; when it
// ends, they are set to no object for good.
inline thread_local std::vector<cGeomLib*> oGeomLib;          // 1
inline thread_local std::vector<cMouse*> oMouse;              // 2
// The drawing API layer; an empty entry: the instance has no engine
// objects yet.
inline thread_local std::vector<cKeloNav*> oKeloNav;          // 3
inline thread_local std::vector<cHandle*> oHandle;            // 4
inline thread_local std::vector<cKeloProp*> oKeloProp;        // 5
inline thread_local std::vector<cKeloDim*> oKeloDim;          // 6
inline thread_local std::vector<cDirect*> oDirect;            // 7
inline thread_local std::vector<cMemStream*> oBlocksMem;      // 8
inline thread_local std::vector<cMemStream*> oCoordinatesMem; // 9
inline thread_local std::vector<cMemStream*> oWMFMem;         // 10
inline thread_local std::vector<cMemStream*> oBMPMem;         // 11
inline thread_local std::vector<cMemStream*> oRedrawMem;      // 12
// The command support (cModKelo) as the store sees it.
inline thread_local std::vector<SxdCommandCalls*> oModKelo;   // 13
inline thread_local std::vector<cModLb1*> oModLb1;            // 14
inline thread_local std::vector<cModSxd*> oModSxd;            // 15
inline thread_local std::vector<cModEvents*> oModEvents;      // 16
inline thread_local std::vector<cModSxd1*> oModSxd1;          // 17
inline thread_local std::vector<cModSxd2*> oModSxd2;          // 18
inline thread_local std::vector<cModSxd3*> oModSxd3;          // 19
inline thread_local std::vector<cXmem*> oXmem;                // 20
// The rendering layer of each instance: the back buffer, the selection
// grips, the screen painter on the control's window DC and the device
// painter for printers, metafiles and outside DCs.
inline thread_local std::vector<cBmpScreen*> oBmpScreen;      // 21
inline thread_local std::vector<cKlMarkRegion*> oKlMarkRegion; // 22
inline thread_local std::vector<cGraphics*> oGraphics;        // 23
inline thread_local std::vector<cGraphics*> oPrintGraphics;   // 24

// Beside the 24, what the adapter for the routines called with a klIndex
// needs: the instance object of each number, what the foundation's objects
// ask of the instance's drawing engine, the conversion settings and the
// CtrlEnterFocus flag of each instance.
inline thread_local std::vector<KeloInstance*> oInstance;
inline thread_local std::vector<KeloEngine*> oEngine;
// The conversion settings (locale id, MBF mode) of each instance: kept per
// instance so that one control's drawing never changes what another writes.
inline thread_local std::vector<LibMath::Settings*> oSettings;
// The CtrlEnterFocus flag of each instance's command-support object (True
// once the control has had the focus); the object stores the address of
// its public variable here, the mouse wrapper reads it.
inline thread_local std::vector<bool*> oCtrlEnterFocus;

// InstanceCount + 1, and every array grown to it.
void AddInstance();
// Grows each array to entries 0..n, keeping what it holds.
void ResizeRegistry(int32_t n);
// Sets entry i of every array to no object; an array it cannot reach is
// skipped and the others are still cleared.
void ClearInstanceSlots(int32_t& i);

// The entry of an array at an instance number; nullptr outside the array.
template <class T> T* EntryOf(const std::vector<T*>& array, int32_t klIndex)
{
    return klIndex > 0 && static_cast<size_t>(klIndex) < array.size() ? array[static_cast<size_t>(klIndex)] : nullptr;
}

// The instance registered under a number; error 91 (object not set) when
// there is none.
KeloInstance& InstanceOf(int32_t klIndex);

// Raises error 91: a routine needs an object the instance does not have.
[[noreturn]] void NoObject();

// The entry of an array at an instance number; error 91 when the instance
// has none there (where a missing object is a fault, not a default).
template <class T> T& Need(const std::vector<T*>& array, int32_t klIndex)
{
    T* p = EntryOf(array, klIndex);
    if (!p)
        NoObject();
    return *p;
}

// The settings of an instance; the defaults (locale 1033, no MBF) when the
// instance stored none.
const LibMath::Settings& SettingsOf(int32_t klIndex);

// An instance number as the engine classes take it: their own, or the
// current one while theirs is still 0.
inline int32_t IndexOrCurrent(int32_t& klIndex)
{
    if (klIndex == 0)
        klIndex = CurrentIndex;
    return klIndex;
}

} // namespace prgGlobals
