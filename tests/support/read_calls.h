// How many times this process asked the host for file data: every read and pread call that
// reaches the C library, counted by the test and benchmark executables that link read_calls.cpp.
// The program itself keeps no count.
#pragma once

#include <cstdint>

namespace zelto::testing {

std::uint64_t hostReadCalls();

}  // namespace zelto::testing
