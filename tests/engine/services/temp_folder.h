/*
 * The constructor makes a uniquely named folder, path() and operator/ give full names inside it,
 * and the destructor deletes the whole tree.
 */
#pragma once
// A fresh folder under the test temp folder, removed with everything in it afterwards.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "tidecatch-XXXXXX";
        // mkdtemp writes the unique name over the X's in place, so it needs the string's own
        // writable buffer.
        const char* made = ::mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr) << "cannot create a temp folder from " << pattern;
        path_ = made ? made : "";
    }
    ~TempFolder() {
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};
