#pragma once
// A key -> value table that keeps its entries in first-insertion order.
//
// The save record is written in table order, so a replaced value keeps its place and a new key
// goes to the end. Keys compare exactly (case-sensitive, byte by byte). The store holds about a
// dozen keys, so a linear search is the simplest correct choice.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tc {

template <class V>
class OrderedTable {
  public:
    using Entry = std::pair<std::string, V>;

    // The value under the key, or null; valid until the table is next changed.
    const V* Find(std::string_view key) const {
        for (const Entry& e : entries_) {
            if (e.first == key) {
                return &e.second;
            }
        }
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // Replaces the value in place, or appends a new entry.
    void Set(std::string_view key, V value) {
        for (Entry& e : entries_) {
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        }
        entries_.emplace_back(std::string(key), std::move(value));
    }

    // Appends only when the key is new; false (and no change) when it is already there.
    bool Add(std::string_view key, V value) {
        if (Contains(key)) {
            return false;
        }
        entries_.emplace_back(std::string(key), std::move(value));
        return true;
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

  private:
    std::vector<Entry> entries_;
};

}  // namespace tc
