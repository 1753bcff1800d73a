// A reserve of memory kept from the start of a run. When an allocation fails, the reserve is
// given up and the failure raised as std::bad_alloc: what the failure needs (the exception
// itself, the report, closing the files and giving the terminal back) has memory again.
#pragma once

namespace zelto {

void keepMemoryReserve();

}  // namespace zelto
