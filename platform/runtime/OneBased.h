#pragma once
// An array whose elements run from 1 to n, as the runtime's arrays declared
// "(1 To n)" do: LBound is 1, UBound the count, and an element outside is the
// runtime's error 9 ("Subscript out of range"), never a read beside the
// array. Code that still keeps such arrays as vectors with an unused element
// 0 converts with FromPadded / Padded.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace rt {

// Raises rt::Error 9 (defined beside the runtime's other errors).
[[noreturn]] void RaiseSubscriptOutOfRange();

template <class T>
class OneBased {
public:
    OneBased() = default;
    OneBased(std::initializer_list<T> items) : items_(items) {}   // elements 1, 2, ...
    // A vector whose element 0 is unused; elements 1.. are taken.
    static OneBased FromPadded(const std::vector<T>& padded)
    {
        OneBased a;
        if (padded.size() > 1)
            a.items_.assign(padded.begin() + 1, padded.end());
        return a;
    }
    std::vector<T> Padded() const
    {
        std::vector<T> v(1);
        v.insert(v.end(), items_.begin(), items_.end());
        return v;
    }

    int32_t LBound() const { return 1; }
    int32_t UBound() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }

    T& operator[](int32_t i) { return items_[Checked(i)]; }
    const T& operator[](int32_t i) const { return items_[Checked(i)]; }

    // ReDim Preserve: keeps elements 1..min(old, n); new ones are default.
    void ReDimPreserve(int32_t n) { items_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void Add(T item) { items_.push_back(std::move(item)); }   // becomes element UBound()

    // The elements 1..n in order, for range-for.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    bool operator==(const OneBased&) const = default;

private:
    size_t Checked(int32_t i) const
    {
        if (i < 1 || i > UBound())
            RaiseSubscriptOutOfRange();
        return static_cast<size_t>(i - 1);
    }
    std::vector<T> items_;
};

} // namespace rt
