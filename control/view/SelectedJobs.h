// The walk's jobs on selected records (SxdWalk_selected.cpp) and their
// export step (SxdWalk_export.cpp): what the two files share.
#pragma once

#include "control/view/SxdWalk.h"

#include <functional>
#include <string_view>

// Runs a call of a job; an rt::Error is counted as the walk's and the job
// goes on with its next step.
void JobStep(SxdWalk& w, const std::function<void()>& f);

// The export jobs on a selected segment, in the order DXF, SWF, SVG; False
// when none is on. exit tells the walk where to go on.
bool ExportSelected(SxdWalk& w, WalkExit& exit);
// After the last segment of a polyline that went to a writer: the writer
// writes what it collected.
void ExportRecordEnd(SxdWalk& w);
// Whether a property text "xlink:href..." may open a link: its target is
// http, https, mailto, a relative path or a "#" fragment.
bool LinkTargetAllowed(std::string_view property);
