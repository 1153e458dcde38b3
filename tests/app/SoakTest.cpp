#include "Flow.h"
#include "Support.h"
#include "app/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

constexpr int SettledRound = 100;  // rounds before memory is taken as settled
constexpr long GrowthLimit = 1024;  // kB

// The resident memory of this process, from /proc/self/status (kB; 0 if unknown).
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

// A long session: every round enters the next map of the list (the whole map is rebuilt from
// its file, pictures and all), plays one frame of it and moves the options screen to another
// row (which renders its labels again). Memory must settle: LeakSanitizer finds nothing at the
// end of the sanitizer build's run, and in the normal build the resident size grows by less
// than a megabyte from the 100th round to the last.
// `ctest -L soak` runs it with RONDIVALE_SOAK set to the number of rounds; among the ordinary
// tests it only says so.
TEST(Soak, MapEntriesAndOptionRowsKeepMemorySettled) {
    const char* setting = std::getenv("RONDIVALE_SOAK");
    if (!setting) GTEST_SKIP() << "a long run: ctest -L soak";
    const int rounds = std::atoi(setting);
    ASSERT_GT(rounds, 0) << "RONDIVALE_SOAK=" << setting;

    test::OwnWorkingDir dir("soak");
    test::RunningGame run;
    OptionsMenu* options = run.app.getResources()->getOptionsMenu();
    ASSERT_NE(options, nullptr);
    ASSERT_GT(level.getMapCount(), 0);
    autosave = false;
    game.state = Play;

    const int settled = rounds < SettledRound ? rounds : SettledRound;
    long atSettled = 0;
    for (int round = 1; round <= rounds; ++round) {
        level.loadMap(round % level.getMapCount());
        ASSERT_TRUE(level.isLoaded());
        game.state = Play;
        run.frame();
        options->select(round % options->getRowCount());
        ASSERT_EQ(options->getRow(), round % options->getRowCount());
        if (round == settled) atSettled = residentKilobytes();
    }
    const long atEnd = residentKilobytes();
    const long growth = atEnd - atSettled;
    std::cout << "soak: " << rounds << " map entries and option rows; resident " << atSettled
              << " kB after round " << settled << ", " << atEnd << " kB after round " << rounds
              << " (" << (growth >= 0 ? "+" : "") << growth << " kB)" << std::endl;
    RecordProperty("resident_kb_settled", static_cast<int>(atSettled));
    RecordProperty("resident_kb_end", static_cast<int>(atEnd));

    // AddressSanitizer holds freed blocks back in quarantine, so the resident size says little
    // there; its leak check at the end of the process does that build's part.
    if (!AddressSanitizer) {
        ASSERT_GT(atSettled, 0) << "no VmRSS in /proc/self/status";
        EXPECT_LT(growth, GrowthLimit);
    }
    level.unload();
}

}  // namespace
