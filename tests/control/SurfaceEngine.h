// Engines for the view's tests whose device primitives go to a recording
// surface: one that holds its surface, and one the test points at a surface
// of its own.
#pragma once

#include "RecordingSurface.h"
#include "TestInstance.h"

struct RecordingEngine : FakeEngine {
    RecordingSurface surface;
    KeloSurface& Surface() override { return surface; }
};

struct SurfaceEngine : FakeEngine {
    KeloSurface* surface = nullptr;
    KeloSurface& Surface() override { return *surface; }
};
