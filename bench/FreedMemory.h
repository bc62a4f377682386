#pragma once
// The process's page faults so far, and the C library told to keep the
// memory a case frees for its next round. By default the library decides by
// the sizes it has seen before whether a freed heap goes back to the
// system, and so a round may touch thousands of fresh pages, a page fault
// each (tens of microseconds each on a loaded virtual machine), which then
// decide its time rather than its work.
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

inline long PageFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

inline void KeepFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024); // the largest the library takes
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
}
