#pragma once
// One reset of everything tests may replace in the layers below them (the
// clock, the registry file, the work area, the program's own folder, the
// desktop's document handler, and what the fixtures of higher layers join:
// the drive places, printers, the program's own hooks), so that a fixture
// starts and ends with TestEnvironment::Reset() instead of a growing list of
// calls. The runtime and platform_win32 are linked by every program using
// it; a fixture header of a higher layer joins its layer's reset with Join.
#include "platform/runtime/Runtime.h"
#include "platform/win32/Services.h"
#include "platform/win32/Win32.h"

#include <QDateTime>
#include <QRect>
#include <vector>

namespace testsupport {

class TestEnvironment {
public:
    // Everything back to the real thing; the program folder stays as set.
    static void Reset()
    {
        rt::SetClockForTests(QDateTime());
        win32::SetRegistryFileForTests(QString());
        win32::SetWorkAreaForTests(QRect());
        win32::SetProgramFolderForTests(QString());
        win32::SetOpenDocumentHandlerForTests({});
        for (void (*reset)() : Joined())
            reset();
    }
    // For an inline variable of a fixture header: its layer's reset runs in
    // every Reset of the test program from then on.
    static bool Join(void (*reset)())
    {
        Joined().push_back(reset);
        return true;
    }

private:
    static std::vector<void (*)()>& Joined()
    {
        static std::vector<void (*)()> resets;
        return resets;
    }
};

} // namespace testsupport
