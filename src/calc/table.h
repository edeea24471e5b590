#pragma once
// Small ordered lookup table: keeps its keys in the order they were listed and
// answers a miss with nullptr, so no lookup can insert or throw inside a pass.
#include <initializer_list>
#include <utility>
#include <vector>

namespace calc {

template <class K, class V>
class Table {
public:
    using value_type = std::pair<K, V>;

    Table() = default;
    Table(std::initializer_list<value_type> items) : items_(items) {}

    const V* find(const K& key) const {
        for (const auto& kv : items_)
            if (kv.first == key) return &kv.second;
        return nullptr;
    }
    // The value at key, or fallback when the table has no such key.
    V value(const K& key, V fallback) const {
        const V* v = find(key);
        return v ? *v : fallback;
    }
    bool contains(const K& key) const { return find(key) != nullptr; }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    void clear() { items_.clear(); }
    void set(const K& key, V v) {
        for (auto& kv : items_)
            if (kv.first == key) {
                kv.second = std::move(v);
                return;
            }
        items_.emplace_back(key, std::move(v));
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const Table&) const = default;

private:
    std::vector<value_type> items_;
};

// Artifact main-stat table: rarity (4, 5) -> piece level (1, 4, 8, 12, 16, 20) -> value.
template <class V>
using MainStatTable = Table<int, Table<int, V>>;

template <class V>
const V* find2(const MainStatTable<V>& t, int rarity, int level) {
    const Table<int, V>* inner = t.find(rarity);
    return inner ? inner->find(level) : nullptr;
}

}  // namespace calc
