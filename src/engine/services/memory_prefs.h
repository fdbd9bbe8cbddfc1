#pragma once
// A preferences store that lives in memory only: for tests and runs that must leave no trace.

#include <map>
#include <string>
#include <string_view>

#include "platform/prefs.h"

namespace tc {

class MemoryPrefs final : public PrefsStore {
  public:
    bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    std::string GetString(std::string_view key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }
    void SetString(std::string_view key, std::string_view value) override {
        values_.insert_or_assign(std::string(key), std::string(value));
        ++writes_;
    }

    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
    // How many sets there have been, for tests that check what rewrites the store.
    int writes() const { return writes_; }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    int writes_ = 0;
};

}  // namespace tc
