#pragma once
// Wall-clock limits in tests guard against a blow-up (exponential matching,
// a wait that never ends), not speed: speed is measured in bench/. The
// sanitizer build runs several times slower, so there the limits are not
// checked.
namespace testsupport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool WallClockLimits = false;
#else
inline constexpr bool WallClockLimits = true;
#endif

} // namespace testsupport
