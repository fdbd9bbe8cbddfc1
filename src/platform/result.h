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
// A call that also hands back a value returns it as it always did and takes the value's place
// by reference, or returns a struct holding a Result and the value.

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

}  // namespace tc
