#include "platform/forms/FontSetUp.h"
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The reading thread; joined by whoever waits first, or at the end of the
// process when no form ever waited (a start that ended before its window).
struct FontSetUpThread {
    std::mutex lock;
    std::thread thread;
    bool begun = false;
    ~FontSetUpThread() { Join(); }
    void Join()
    {
        std::lock_guard guard(lock);
        if (thread.joinable()) thread.join();
    }
};

FontSetUpThread& FontSetUpState()
{
    static FontSetUpThread state;
    return state;
}

} // namespace

namespace forms {

void BeginFontSetUp()
{
    FontSetUpThread& s = FontSetUpState();
    std::lock_guard guard(s.lock);
    if (s.begun) return;
    s.begun = true;
    // The toolkit's own font database calls FcInit again when it is first
    // filled: that call then finds the set-up made and returns at once.
    // Where no thread can be started, that call makes the set-up, as it
    // always did.
    try {
        s.thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    }
}

void AwaitFontSetUp() { FontSetUpState().Join(); }

} // namespace forms
