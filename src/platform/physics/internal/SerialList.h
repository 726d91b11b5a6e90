#pragma once
// The records of one kind in creation order (their serial numbers), for walks over all of
// them. A removal leaves a hole, closed up once holes are half the list: taking a big level
// apart record by record stays linear.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace hw {

template <class T>
class SerialList {
public:
    void Insert(T* item) {
        const auto at = std::upper_bound(serials_.begin(), serials_.end(), item->serial);
        items_.insert(items_.begin() + (at - serials_.begin()), item);
        serials_.insert(at, item->serial);
    }
    // A record made again for the same component has its serial: holes may share it.
    void Remove(const T* item) {
        auto at = std::lower_bound(serials_.begin(), serials_.end(), item->serial);
        for (; at != serials_.end() && *at == item->serial; ++at) {
            T*& slot = items_[static_cast<size_t>(at - serials_.begin())];
            if (slot != item) continue;
            slot = nullptr;
            if (++holes_ * 2 > items_.size()) CloseHoles();
            return;
        }
    }
    const std::vector<T*>& items() {
        if (holes_ > 0) CloseHoles();
        return items_;
    }
    size_t size() const { return items_.size() - holes_; }

private:
    void CloseHoles() {
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            items_[kept] = items_[i];
            serials_[kept] = serials_[i];
            ++kept;
        }
        items_.resize(kept);
        serials_.resize(kept);
        holes_ = 0;
    }

    std::vector<T*> items_;
    std::vector<uint64_t> serials_;  // the items' serials, holes keeping theirs
    size_t holes_ = 0;
};

}  // namespace hw
