// The instance registry, per thread: the instance counter, the number of the
// instance that is current, and the parts of each instance by number
// (klIndex). Entry 0 is never used.
//
// The engine objects reach each other through their KeloParts, never
// through the registry. The registry is the adapter for the entry points
// called by instance number from outside the object graph (the vertex
// library, the routines called with a klIndex): there a number with no
// instance raises error 91, every time.
//
// The registry is per thread, as every host makes its controls on its one
// interface thread. It holds references only: one KeloInstance
// (control/instance) owns the objects of a control and registers its parts
// under its number once, and clears the entry when it ends.
#pragma once

#include "control/common/KeloParts.h"

#include <cstdint>
#include <vector>

namespace prgGlobals {

// Number of instances numbered so far in this thread (also the last number
// given out); only grows.
inline thread_local int32_t InstanceCount = 0;
// klIndex of the instance that was made current last (the control that had
// the focus); 0 before the first.
inline thread_local int32_t CurrentIndex = 0;

// The parts of each instance number; no entry: no instance.
inline thread_local std::vector<const KeloParts*> oParts;

// InstanceCount + 1, and the table grown to it.
void AddInstance();
// Grows the table to entries 0..n, keeping what it holds.
void ResizeRegistry(int32_t n);
// Registers the parts of an instance under its number (parts.klIndex, a
// number this thread gave out); error 5 for any other number.
void Register(const KeloParts& parts);
// Sets entry i to no instance.
void ClearInstanceSlots(int32_t i);

// The parts of the instance with this number; error 91 when the number has
// no instance (0, a negative number, one never given out, one that ended).
const KeloParts& PartsOf(int32_t klIndex);

// The parts of the instance that is current; null while none is (before the
// first control, after the current one ended).
const KeloParts* CurrentParts();

// The instance registered under a number; error 91 when there is none.
KeloInstance& InstanceOf(int32_t klIndex);

// The conversion settings of an instance; error 91 when the number has no
// instance, the defaults when the instance has no settings of its own.
const LibMath::Settings& SettingsOf(int32_t klIndex);

} // namespace prgGlobals
