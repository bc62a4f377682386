/*
 * Keeps one process-wide list of creatable classes and makes objects from it. Register fills the
 * list, directly or through RegisterC when LoadServer runs a library's entry; Create looks a name
 * up and calls the factory it finds. One mutex guards the list, and failures come back as a number
 * with a text.
 */
#include "platform/com/Com.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace com {
namespace {

struct Entry {
    std::string progId;
    std::string clsid; // upper case
    Factory factory = nullptr;
};

// Not recursive: Register and Create take it themselves, so neither may be called while it is
// held.
std::mutex g_lock;
std::vector<Entry>& Classes()
{
    static std::vector<Entry> classes;
    return classes;
}

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool IsClsid(const std::string& s)
{
    // 36 characters and two braces; the dash positions count the opening brace, so the groups are
    // 8-4-4-4-12 digits.
    if (s.size() != 38 || s.front() != '{' || s.back() != '}')
        return false;
    for (size_t i = 1; i < 37; ++i) {
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    }
    return true;
}

// Matches the plain Registrar pointer, so only the number gets back to the library; null names
// become empty and are refused.
int32_t RegisterC(const char* progId, const char* clsid, Factory factory)
{
    return Register(progId ? progId : "", clsid ? clsid : "", factory).number;
}

} // namespace

HResult RuntimeFailure(int n, const std::string& description)
{
    // Only the low 16 bits of n are kept: error 13 gives 0x800A000D.
    return {static_cast<int32_t>(0x800A0000u | static_cast<uint32_t>(n & 0xFFFF)), description};
}

HResult Register(const std::string& progId, const std::string& clsid, Factory factory)
{
    if (progId.empty() || progId.find('.') == std::string::npos || !IsClsid(clsid) || !factory)
        return {kInvalidArgument, "Invalid class registration: " + progId + " " + clsid};
    const std::string id = Upper(clsid);
    std::lock_guard<std::mutex> guard(g_lock);
    auto& classes = Classes();
    // A match on either identifier is enough, so one registration can displace two earlier
    // entries.
    std::erase_if(classes, [&](const Entry& e) { return e.clsid == id || Upper(e.progId) == Upper(progId); });
    classes.push_back({progId, id, factory});
    return {};
}

HResult Create(const std::string& name, std::unique_ptr<Object>& object)
{
    object.reset();
    Factory factory = nullptr;
    {
        // The lock ends with this block, before the factory runs, so a factory may itself call
        // Register or Create.
        const std::string key = Upper(name);
        std::lock_guard<std::mutex> guard(g_lock);
        for (const Entry& e : Classes())
            if (e.clsid == key || Upper(e.progId) == key)
                factory = e.factory;
    }
    if (!factory)
        return {kClassNotRegistered, "Class not registered: " + name};
    Object* made = factory();
    if (!made)
        return {kUnexpected, "The class factory made no object: " + name};
    object.reset(made);
    return {};
}

HResult LoadServer(const std::string& path)
{
    if (path.empty())
        return {kInvalidArgument, "No server library named"};
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return {kModuleNotFound, std::string("Cannot load ") + path + ": " + (why ? why : "unknown reason")};
    }
    auto entry = reinterpret_cast<RegisterServerEntry>(dlsym(handle, kRegisterServerEntry));
    if (!entry)
        return {kModuleNotFound, path + " has no " + kRegisterServerEntry + " entry"};
    const int32_t rc = entry(&RegisterC);
    if (rc != 0)
        return {rc, path + ": its classes could not be registered"};
    return {};
}

} // namespace com
