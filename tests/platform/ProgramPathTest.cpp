/*
 * Checks that ProgramPath gives the running test program's absolute path; renaming that program
 * breaks the stem check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgramPath.h"

namespace {

TEST(ProgramPath, IsThisProgramsOwnFile) {
    const std::filesystem::path Path = std::filesystem::u8path(ProgramPath());
    EXPECT_TRUE(Path.is_absolute()) << Path;
    EXPECT_EQ(Path.stem().string(), "platform_core_tests");
    EXPECT_TRUE(std::filesystem::exists(Path)) << Path;
}

}  // namespace
