/*
 * Finds members of a dispatch table by id and kind, or by name through the id, and runs their
 * bodies. Every route ends in Call, which checks the argument count, fills up the optional
 * arguments and turns exceptions into failure codes. Apart from that, a connection point keeps a
 * list of event sinks under cookies and passes each fired event to them in turn.
 */
#include "platform/com/Dispatch.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cctype>

namespace com {
namespace {

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Runs one member's body. With minArgs 1 and maxArgs 3, a call with one argument grows the vector
// to three, and Args reports indexes 1 and 2 as missing. After a failure the arguments still hold
// whatever the body wrote before it threw.
HResult Call(const Member& m, std::vector<rt::Variant>& args, rt::Variant& result)
{
    const size_t given = args.size();
    if (given < static_cast<size_t>(m.minArgs) || given > static_cast<size_t>(m.maxArgs))
        return {kBadParamCount, "Invalid number of parameters: " + m.name};
    args.resize(static_cast<size_t>(m.maxArgs));
    HResult hr;
    try {
        Args a(args, given);
        result = rt::Variant();
        m.body(a, result);
    } catch (const MemberFailure& f) {
        hr = f.hr;
    } catch (const rt::Error& e) {
        // Error 13 is given the dispatch code for a type mismatch and the member's name; other
        // numbers keep their own description.
        hr = e.Number() == 13 ? HResult{kTypeMismatch, "Type mismatch: " + m.name}
                              : RuntimeFailure(e.Number(), e.Description().toStdString());
    } catch (const std::exception& e) {
        hr = {kUnexpected, e.what()};
    }
    args.resize(given); // the caller's own arguments, written back
    return hr;
}

} // namespace

void DispatchTable::Put(Member member)
{
    // The kind is compared too, because a property's get and let share an id and must not replace
    // each other.
    for (Member& m : members_)
        if (m.dispId == member.dispId && m.kind == member.kind) {
            m = std::move(member);
            return;
        }
    members_.push_back(std::move(member));
}

const Member* DispatchTable::Find(int32_t dispId, MemberKind kind) const
{
    for (const Member& m : members_)
        if (m.dispId == dispId && m.kind == kind)
            return &m;
    return nullptr;
}

HResult DispatchTable::GetIDOfName(const std::string& name, int32_t& dispId) const
{
    for (const Member& m : members_)
        if (SameName(m.name, name)) {
            dispId = m.dispId;
            return {};
        }
    return {kMemberNotFound, "Unknown name: " + name};
}

HResult DispatchTable::Invoke(int32_t dispId, MemberKind kind, std::vector<rt::Variant>& args, rt::Variant& result)
{
    const Member* m = Find(dispId, kind);
    if (!m)
        return {kMemberNotFound, "Member not found: " + std::to_string(dispId)};
    return Call(*m, args, result);
}

HResult DispatchTable::InvokeByName(const std::string& name, MemberKind kind, std::vector<rt::Variant>& args,
                                    rt::Variant& result)
{
    int32_t id = 0;
    HResult hr = GetIDOfName(name, id);
    if (!hr.Ok())
        return hr;
    return Invoke(id, kind, args, result);
}

HResult DispatchTable::Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result)
{
    if (const Member* m = Find(dispId, MemberKind::Method))
        return Call(*m, args, result);
    const Member* get = Find(dispId, MemberKind::Get);
    const Member* let = Find(dispId, MemberKind::Let);
    // The extra argument is the new value. If the get takes at most one index, two arguments
    // choose the let and one chooses the get; a property without a get always goes to its let.
    if (let && (!get || args.size() == static_cast<size_t>(get->maxArgs) + 1))
        return Call(*let, args, result);
    if (get)
        return Call(*get, args, result);
    return {kMemberNotFound, "Member not found: " + std::to_string(dispId)};
}

int32_t ConnectionPoint::Advise(EventSink* sink)
{
    if (!sink)
        return 0;
    // A sink already connected gets its first cookie back, so a single Unadvise disconnects it.
    for (const auto& s : sinks_)
        if (s.second == sink)
            return s.first;
    sinks_.emplace_back(next_, sink);
    return next_++;
}

void ConnectionPoint::Unadvise(int32_t cookie)
{
    std::erase_if(sinks_, [cookie](const auto& s) { return s.first == cookie; });
}

void ConnectionPoint::Fire(int32_t dispId, std::vector<rt::Variant>& args)
{
    // A sink may disconnect itself while it handles the event.
    const auto sinks = sinks_;
    // The loop runs over a copy, so sinks may connect or disconnect during an event. Checking the
    // live list skips a sink that an earlier one has disconnected; one connected meanwhile waits
    // for the next event. All share the same args, so later sinks see what earlier ones wrote.
    for (const auto& s : sinks)
        if (std::any_of(sinks_.begin(), sinks_.end(), [&](const auto& t) { return t.first == s.first; }))
            s.second->Event(dispId, args);
}

} // namespace com
