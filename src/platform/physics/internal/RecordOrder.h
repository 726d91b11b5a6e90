#pragma once
// The physics records' creation order (their serial numbers): walks over a chosen few go in
// the order a walk over every record would, so results do not depend on how they were found.
#include <algorithm>
#include <vector>

namespace hw {

template <class T>
inline bool BySerial(const T* a, const T* b) {
    return a->serial < b->serial;
}

template <class T>
inline void SortUnique(std::vector<T*>& list) {
    std::sort(list.begin(), list.end(), [](T* a, T* b) { return a->serial < b->serial; });
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

template <class T>
inline void InsertOrdered(std::vector<T*>& list, T* item) {
    list.insert(std::upper_bound(list.begin(), list.end(), item, BySerial<T>), item);
}

}  // namespace hw
