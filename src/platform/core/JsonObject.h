#pragma once
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace hw {

// The key-to-value table of our JSON objects: one sorted list instead of a tree node per
// key, so that a level's thousands of small objects cost two allocations each, not one per
// key, to build and to free. Keys come out in the same order as from std::map, so dumps,
// comparisons and the order in which a loader visits keys (and reports errors) are the
// same. Unlike std::map, inserting a key moves the others: a reference into an object
// lasts only until the next key is added to it.
template <class Key, class T, class IgnoredLess = std::less<>,
          class IgnoredAllocator = std::allocator<std::pair<const Key, T>>>
class JsonObject {
public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = std::pair<Key, T>;
    using key_compare = std::less<>;
    using List = std::vector<value_type>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;
    using size_type = typename List::size_type;
    using difference_type = typename List::difference_type;

    JsonObject() = default;
    template <class It>
    JsonObject(It first, It last) {
        insert(first, last);
    }
    JsonObject(std::initializer_list<value_type> init) { insert(init.begin(), init.end()); }
    // Takes `items` sorted by key with no key twice, as the document reader makes them.
    static JsonObject FromSorted(List&& items) {
        JsonObject o;
        o.items_ = std::move(items);
        return o;
    }

    iterator begin() noexcept { return items_.begin(); }
    iterator end() noexcept { return items_.end(); }
    const_iterator begin() const noexcept { return items_.begin(); }
    const_iterator end() const noexcept { return items_.end(); }
    const_iterator cbegin() const noexcept { return items_.cbegin(); }
    const_iterator cend() const noexcept { return items_.cend(); }
    size_type size() const noexcept { return items_.size(); }
    size_type max_size() const noexcept { return items_.max_size(); }
    bool empty() const noexcept { return items_.empty(); }
    void clear() noexcept { items_.clear(); }

    template <class K>
    iterator find(const K& key) {
        auto it = LowerBound(key);
        return it != items_.end() && !Less(key, it->first) ? it : items_.end();
    }
    template <class K>
    const_iterator find(const K& key) const {
        return const_cast<JsonObject&>(*this).find(key);
    }
    template <class K>
    size_type count(const K& key) const {
        return find(key) == end() ? 0 : 1;
    }

    template <class K, class V>
    std::pair<iterator, bool> emplace(K&& key, V&& value) {
        auto it = LowerBound(key);
        if (it != items_.end() && !Less(key, it->first)) return {it, false};
        return {items_.emplace(it, std::forward<K>(key), std::forward<V>(value)), true};
    }
    std::pair<iterator, bool> insert(const value_type& item) {
        return emplace(item.first, item.second);
    }
    std::pair<iterator, bool> insert(value_type&& item) {
        return emplace(std::move(item.first), std::move(item.second));
    }
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) emplace(first->first, first->second);
    }

    template <class K>
    T& operator[](K&& key) {
        return emplace(std::forward<K>(key), T()).first->second;
    }
    template <class K>
    T& at(const K& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("key not found");
        return it->second;
    }
    template <class K>
    const T& at(const K& key) const {
        return const_cast<JsonObject&>(*this).at(key);
    }

    iterator erase(const_iterator pos) { return items_.erase(pos); }
    iterator erase(const_iterator first, const_iterator last) { return items_.erase(first, last); }
    template <class K, class = std::enable_if_t<!std::is_convertible_v<K, const_iterator>>>
    size_type erase(const K& key) {
        auto it = find(key);
        if (it == end()) return 0;
        items_.erase(it);
        return 1;
    }

    friend bool operator==(const JsonObject& a, const JsonObject& b) {
        return a.items_ == b.items_;
    }
    friend bool operator<(const JsonObject& a, const JsonObject& b) { return a.items_ < b.items_; }

private:
    template <class A, class B>
    static bool Less(const A& a, const B& b) {
        return std::less<>{}(a, b);
    }
    template <class K>
    iterator LowerBound(const K& key) {
        return std::lower_bound(
            items_.begin(), items_.end(), key,
            [](const value_type& item, const K& k) { return Less(item.first, k); });
    }

    List items_;
};

}  // namespace hw
