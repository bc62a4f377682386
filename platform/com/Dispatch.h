// Late-bound members of a class as one declarative table: {name, dispatch
// id, kind, argument counts, body}. Calls by id and by name, the failure
// codes of automation and a walk over every member all come from it; a
// property's get and let share one id. Arguments are by reference: what a
// body writes into them is what the caller reads afterwards. Nothing
// throws out of the table.
#pragma once

#include "platform/com/Com.h"

#include <functional>
#include <string>
#include <vector>

namespace com {

constexpr int32_t kTypeMismatch = static_cast<int32_t>(0x80020005);

enum class MemberKind { Method, Get, Let };

// The arguments a body receives: always the member's full count, the
// optional ones the caller left out marked missing (and Empty).
class Args {
public:
    Args(std::vector<rt::Variant>& values, size_t given) : values_(values), given_(given) {}
    size_t Given() const { return given_; }
    bool Missing(size_t i) const { return i >= given_; }
    rt::Variant& operator[](size_t i) { return values_.at(i); }
    const rt::Variant& operator[](size_t i) const { return values_.at(i); }

private:
    std::vector<rt::Variant>& values_;
    size_t given_;
};

// A body raises rt::Error on a fault: error 13 becomes 0x80020005, any
// other the runtime's failure code. A let receives the new value last.
using Thunk = std::function<void(Args& args, rt::Variant& result)>;

// A member's own failure code, raised by its body to reach the caller as it
// stands (a run-time error of the work the member ran, as against an
// argument the table could not take).
struct MemberFailure {
    HResult hr;
};

struct Member {
    std::string name;
    int32_t dispId = 0;
    MemberKind kind = MemberKind::Method;
    int minArgs = 0;
    int maxArgs = 0;
    Thunk body;
};

class DispatchTable : public Object {
public:
    DispatchTable() = default;
    explicit DispatchTable(std::vector<Member> members) : members_(std::move(members)) {}
    void Add(Member member) { members_.push_back(std::move(member)); }
    // Adds the member, or replaces the one of the same dispatch id and kind
    // (a higher layer's member in place of a stand-in); the replaced one
    // keeps its place in the table.
    void Put(Member member);
    const std::vector<Member>& Members() const { return members_; }

    // The id of a member by name, letter case ignored; 0x80020003 when
    // there is none.
    HResult GetIDOfName(const std::string& name, int32_t& dispId) const;
    HResult Invoke(int32_t dispId, MemberKind kind, std::vector<rt::Variant>& args, rt::Variant& result);
    HResult InvokeByName(const std::string& name, MemberKind kind, std::vector<rt::Variant>& args,
                         rt::Variant& result);
    // Without a kind: the method of that id; for a property the let when
    // the arguments are one more than the get takes, else the get.
    HResult Invoke(int32_t dispId, std::vector<rt::Variant>& args, rt::Variant& result) override;

private:
    const Member* Find(int32_t dispId, MemberKind kind) const;
    std::vector<Member> members_;
};

// A host's receiver of an object's events, by dispatch id, the arguments by
// reference (what it writes flows back to the raiser).
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Event(int32_t dispId, std::vector<rt::Variant>& args) = 0;
};

// The sinks connected to one event interface of an object; events reach
// them in the order they were connected, synchronously.
class ConnectionPoint {
public:
    explicit ConnectionPoint(std::string iid) : iid_(std::move(iid)) {}
    const std::string& Iid() const { return iid_; }
    // A cookie above 0 to disconnect with; the same sink twice is one sink.
    int32_t Advise(EventSink* sink);
    void Unadvise(int32_t cookie);
    bool Connected() const { return !sinks_.empty(); }
    void Fire(int32_t dispId, std::vector<rt::Variant>& args);

private:
    std::string iid_;
    int32_t next_ = 1;
    std::vector<std::pair<int32_t, EventSink*>> sinks_;
};

} // namespace com
