#include "Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;

// The folder is the test's own and starts empty; asked again it is the same one, files and all.
// (That it is gone after the test is checked from outside, by Tests.LeaveNothingInTheirTemporaryFolder.)
TEST(Scratch, AFolderIsTheTestsOwnAndTheSameForItsName) {
    const std::string dir = test::scratchDir("own");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_NE(dir.find("rondivale-test-" + std::to_string(getpid()) + "/own"), std::string::npos)
        << dir;
    test::writeFile(dir + "/kept.txt", "x");
    EXPECT_EQ(test::scratchDir("own"), dir);
    EXPECT_EQ(test::readFile(dir + "/kept.txt"), "x");
    EXPECT_NE(test::scratchDir("other"), dir);
}

// A folder that cannot be made is an error naming it and why, never a folder somewhere else.
TEST(Scratch, AFolderThatCannotBeMadeThrowsTheReason) {
    const std::string dir = test::scratchDir("blocked");
    test::writeFile(dir + "/file", "not a folder");
    for (const std::string& folder : {dir + "/file", dir + "/file/below"}) {
        try {
            test::makeFolder(folder);
            ADD_FAILURE() << "made " << folder;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("cannot make the scratch folder " + folder + ": "),
                      std::string::npos) << message;
            EXPECT_NE(message.find("ot a directory"), std::string::npos) << message;
        }
    }
}

}  // namespace
