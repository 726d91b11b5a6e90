#pragma once
#include <cstddef>
#include <vector>

namespace hw {

// A list of ids for each of `count` keys, all in one pool: adding to a list and handing one
// list over to another's end cost no allocation of their own, where a vector per key costs
// one each time it grows (thousands of small regions a tile).
class NavIdLists {
public:
    explicit NavIdLists(size_t count) : head_(count, -1), tail_(count, -1) {}

    void Add(size_t key, unsigned short id) {
        const int link = static_cast<int>(links_.size());
        links_.push_back({id, -1});
        if (tail_[key] < 0)
            head_[key] = link;
        else
            links_[static_cast<size_t>(tail_[key])].next = link;
        tail_[key] = link;
    }

    // Moves the list of `from` to the end of that of `to`; `from`'s is empty after.
    void MoveTo(size_t from, size_t to) {
        if (head_[from] < 0) return;
        if (tail_[to] < 0)
            head_[to] = head_[from];
        else
            links_[static_cast<size_t>(tail_[to])].next = head_[from];
        tail_[to] = tail_[from];
        head_[from] = tail_[from] = -1;
    }

    template <class Visit>
    void ForEach(size_t key, Visit visit) const {
        for (int link = head_[key]; link >= 0; link = links_[static_cast<size_t>(link)].next)
            visit(links_[static_cast<size_t>(link)].id);
    }

private:
    struct Link {
        unsigned short id;
        int next;
    };
    std::vector<Link> links_;
    std::vector<int> head_, tail_;
};

}  // namespace hw
