/*
 * Gives each test an empty temporary content root and afterwards restores the earlier one, which
 * other tests in the process share.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Resources/Resources.h"

namespace SceneTests {

// A content folder of the test's own: the files a test writes are the only content there is.
class ContentRootFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "parcel-scenes-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        previous = Engine::Resources::contentRoot();
        Engine::Resources::SetContentRoot(root);
    }
    void TearDown() override {
        Engine::Resources::SetContentRoot(previous);
        // With an error code, a failed removal does not throw.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Put(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        // The temporary stream closes at the end of this statement, so a following load sees the
        // whole text.
        std::ofstream(root / path, std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path root;
    std::filesystem::path previous;
};

}  // namespace SceneTests
