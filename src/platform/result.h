#pragma once
// The outcome of a call that can fail: on failure one line for the user that says what failed
// and where ("cannot create the data folder /x: Permission denied"); on success nothing.
// [[nodiscard]], so a failure is never dropped by accident:
//
//   tc::Result OpenDataFolder(const AppOptions& options);
//   if (tc::Result opened = OpenDataFolder(options); !opened)
//       return opened;                                   // or: report opened.error
//   return tc::Result::Ok();
//
// A call that also hands back what it made returns a ResultOf<T>: the value, or the same one
// line of why there is none.
//
//   tc::ResultOf<GameObject*> LoadPrefab(std::string_view contentPath);
//   auto prefab = loader.LoadPrefab("prefabs/fish.json");
//   if (!prefab)
//       return prefab.status();          // a Result with the same text
//   Use(prefab.value);

#include <string>
#include <utility>

namespace tc {

struct [[nodiscard]] Result {
    std::string error;  // empty on success

    static Result Ok() { return {}; }
    // A failure always has a text, so it can never pass for a success.
    static Result Failed(std::string why) {
        return {why.empty() ? std::string("failed, for a reason not given") : std::move(why)};
    }
    explicit operator bool() const { return error.empty(); }
};

template <class T>
struct [[nodiscard]] ResultOf {
    T value{};          // what was made; left as T{} on failure
    std::string error;  // empty on success

    static ResultOf Ok(T made) { return {std::move(made), {}}; }
    static ResultOf Failed(std::string why) { return {T{}, Result::Failed(std::move(why)).error}; }
    explicit operator bool() const { return error.empty(); }
    // The failure (or success) alone, for a caller that returns a Result.
    Result status() const { return {error}; }
};

}  // namespace tc
