// Whether this build runs under AddressSanitizer, which reserves terabytes of address space
// and so cannot run a program under an address-space limit (RLIMIT_AS).
#pragma once

namespace zelto::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

inline constexpr const char* kNoAddressLimitUnderSanitizer =
    "AddressSanitizer cannot run under an address-space limit; the optimised build runs this test";

}  // namespace zelto::testing
