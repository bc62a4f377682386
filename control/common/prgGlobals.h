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

// The instance object of each number.
inline thread_local std::vector<KeloInstance*> oInstance;

// The arrays of the roles that the foundation's classes reach.
inline thread_local std::vector<cGeomLib*> oGeomLib;
inline thread_local std::vector<cMemStream*> oBlocksMem;
inline thread_local std::vector<cMemStream*> oCoordinatesMem;
inline thread_local std::vector<cMemStream*> oWMFMem;
inline thread_local std::vector<cMemStream*> oBMPMem;
inline thread_local std::vector<cMemStream*> oRedrawMem;
inline thread_local std::vector<cModEvents*> oModEvents;
inline thread_local std::vector<cKeloProp*> oKeloProp;
inline thread_local std::vector<cKeloDim*> oKeloDim;
inline thread_local std::vector<cHandle*> oHandle;
// What the foundation's objects ask of the instance's drawing engine.
inline thread_local std::vector<KeloEngine*> oEngine;
inline thread_local std::vector<cDirect*> oDirect;
inline thread_local std::vector<cMouse*> oMouse;
// The CtrlEnterFocus flag of each instance's command-support object (True
// once the control has had the focus); the object stores the address of
// its public variable here, the mouse wrapper reads it.
inline thread_local std::vector<bool*> oCtrlEnterFocus;
// The conversion settings (locale id, MBF mode) of each instance: kept per
// instance so that one control's drawing never changes what another writes.
inline thread_local std::vector<LibMath::Settings*> oSettings;
// The record store of each instance: its engine parts, command support and
// extended memory.
inline thread_local std::vector<cXmem*> oXmem;
// The command support (cModKelo) as the store sees it.
inline thread_local std::vector<SxdCommandCalls*> oModKelo;
inline thread_local std::vector<cModSxd*> oModSxd;
inline thread_local std::vector<cModSxd1*> oModSxd1;
inline thread_local std::vector<cModSxd2*> oModSxd2;
// The engine's raster primitives (the view registers them).
inline thread_local std::vector<cModSxd3*> oModSxd3;
// The rendering layer of each instance: the screen painter on the control's
// window DC, the device painter for printers, metafiles and outside DCs,
// the back buffer and the selection grips.
inline thread_local std::vector<cGraphics*> oGraphics;
inline thread_local std::vector<cGraphics*> oDevGraphics;
inline thread_local std::vector<cBmpScreen*> oBmpScreen;
inline thread_local std::vector<cKlMarkRegion*> oKlMarkRegion;

// InstanceCount + 1, and every array grown to it.
void AddInstance();
// Grows each array to entries 0..n, keeping what it holds.
void ResizeRegistry(int32_t n);
// Sets entry i of every array to no object.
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
