#pragma once
// The platform's persistent preferences store: key -> text.

#include <string>
#include <string_view>

namespace tc {

// How much of a stored text its owner can read: nothing at all (or nothing is stored), a part,
// or all of it.
enum class ValueHealth { Unreadable, Partial, Sound };

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    // The stored text, or the empty text when the key is absent.
    virtual std::string GetString(std::string_view key) const = 0;
    // Stored so that later gets, in this run and later runs, return it.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
};

}  // namespace tc
