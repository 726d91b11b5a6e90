#pragma once
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace hw {

// Mesa keeps a few small blocks per context and per shader program until the process
// ends, in frames that cannot be unwound for a suppression. Blocks allocated while one of
// these lives are not counted as leaks; use it only around driver calls that allocate so.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() {
        __lsan_disable();
    }
    ~DriverAllocations() {
        __lsan_enable();
    }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
#else
    DriverAllocations() {}  // user-provided, so a scoped one is not an unused variable
#endif
};

}  // namespace hw
