#pragma once
// Memory that Recast's and Detour's own free functions release.
#include <algorithm>
#include <cstddef>

#include "RecastAlloc.h"

namespace hw {

// unique_ptr deleter calling Recast's or Detour's own free function.
template <auto Free>
struct NavFreer {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};

// `count` uninitialised T from Recast's allocator, for the arrays of a Recast struct our own
// passes fill (its free function releases them); never fewer than one, so that an empty
// array is not mistaken for running out of memory.
template <class T>
T* NavRecastArray(size_t count) {
    return static_cast<T*>(rcAlloc(sizeof(T) * std::max<size_t>(count, 1), RC_ALLOC_PERM));
}

}  // namespace hw
