#include "Support.h"
#include "app/App.h"
#include "app/Resources.h"
#include "objects/Entrance.h"
#include "objects/Orbo.h"
#include "world/MapFile.h"
#include "world/ObjectFactory.h"
#include "world/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

constexpr int ExitFrames = 5;   // frames the hero gets to touch the exit it stands on
constexpr int PlayFrames = 30;  // frames played in the second map
// Frames from the hero's death to the rebuilt map, with a few to spare.
constexpr int DeathFrames = Orbo::DeathWait / App::FramePeriod + 5;

// A copy of the resource tree as this process's working directory, so that files can be taken
// away without touching the project's.
class CopiedResources {
public:
    CopiedResources() {
        char buffer[4096];
        previous = getcwd(buffer, sizeof buffer) ? buffer : ".";
        dir = test::scratchDir("damaged-resources");
        fs::remove_all(dir + "/res");
        fs::copy(previous + "/res", dir + "/res", fs::copy_options::recursive);
        std::remove((dir + "/" + SaveFileName).c_str());
        if (chdir(dir.c_str()) != 0) std::perror("chdir");
    }
    ~CopiedResources() {
        if (chdir(previous.c_str()) != 0) std::perror("chdir");
    }

    // The game's files in one folder of res/ (not below it), as paths the game would use.
    std::vector<std::string> filesIn(const std::string& folder) const {
        static const std::set<std::string> kinds = {".png", ".bmp", ".ttf", ".ogg", ".wav",
                                                    ".map"};
        std::vector<std::string> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file() && kinds.count(entry.path().extension().string()))
                files.push_back(entry.path().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    std::string previous;
    std::string dir;
};

enum class Damage { Missing, Truncated };

// Takes a file away, or cuts it off halfway as an interrupted copy would, for the lifetime of
// the object.
class Damaged {
public:
    Damaged(const std::string& path, Damage damage) : path(path), damage(damage) {
        if (damage == Damage::Missing) {
            if (std::rename(path.c_str(), (path + ".away").c_str()) != 0) std::perror(path.c_str());
        } else {
            original = test::readFile(path);
            test::writeFile(path, original.substr(0, original.size() / 2));
        }
    }
    ~Damaged() {
        if (damage == Damage::Missing) {
            std::rename((path + ".away").c_str(), path.c_str());
        } else {
            test::writeFile(path, original);
        }
    }
    Damaged(const Damaged&) = delete;
    Damaged& operator=(const Damaged&) = delete;

private:
    std::string path;
    Damage damage;
    std::string original;
};

struct Entry {
    int map;
    long times;
};

// The game from its start-up: the logos skipped, "New", the five story pages, into map 0; then
// the hero is put on an exit and a map change happens, the next map is played a while, and the
// hero dies there and the map is rebuilt. Notes the map entries made, in order.
class Session {
public:
    std::vector<Entry> entries;

    void play(App& app) {
        Clock::useVirtual(0);
        game.state = Splash;
        game.running = true;
        autosave = true;
        test::releaseAllKeys();
        app.createResources();
        entries.clear();
        seen = level.getEntryCount();

        const int script[] = {SDLK_RETURN, SDLK_RETURN, SDLK_RETURN, SDLK_RETURN, SDLK_SPACE,
                              SDLK_SPACE,  SDLK_SPACE,  SDLK_SPACE,  SDLK_SPACE};
        for (int key : script) {
            for (int i = 0; i < 3; ++i) frame(app, {key});
            for (int i = 0; i < 3; ++i) frame(app, {});
        }
        ASSERT_EQ(game.state, Play);
        ASSERT_EQ(level.getCurrentMap(), 0);

        // On the exit the hero leaves through it within a frame or two. Without a hero, an
        // exit or a picture to give them a size, the change is made as an exit makes it.
        Orbo* hero = level.getPlayer();
        const Entrance* exit = nullptr;
        for (const GameObject* object : level.getObjects()) {
            if (!exit) exit = dynamic_cast<const Entrance*>(object);
        }
        if (hero && exit) {
            hero->x = exit->x;
            hero->y = exit->y;
        }
        for (int i = 0; i < ExitFrames && level.getCurrentMap() == 0; ++i) frame(app, {});
        if (level.getCurrentMap() == 0) {
            level.nextMap();
            note();
        }
        ASSERT_EQ(level.getCurrentMap(), 1);
        for (int i = 0; i < PlayFrames; ++i) frame(app, {SDLK_RIGHT});

        if (Orbo* hero = level.getPlayer()) {
            const long before = level.getEntryCount();
            hero->kill(true, true);
            for (int i = 0; i < DeathFrames && level.getEntryCount() == before; ++i)
                frame(app, {});
            EXPECT_GT(level.getEntryCount(), before) << "the map was not rebuilt after a death";
        }
        test::releaseAllKeys();
    }

private:
    void frame(App& app, std::initializer_list<int> held) {
        test::releaseAllKeys();
        for (int key : held) test::setKey(key, true);
        Clock::advance(App::FramePeriod);
        ASSERT_TRUE(app.frame());
        note();
    }
    void note() {
        const long now = level.getEntryCount();
        if (now != seen) entries.push_back({level.getCurrentMap(), now - seen});
        seen = now;
    }

    long seen = 0;
};

// How many times the run loaded a picture: once for each use among the start-up pictures, and
// for every map entered, as often as the objects of its cells load it (each object loads its
// pictures afresh). What an object of a code loads is seen by making one while the picture is
// unreadable; a square draws its picture at random, so only a map without squares is counted.
long loadsOf(const std::string& picture, const std::vector<Entry>& entries, bool& countable) {
    long loads = 0;
    for (const char* path : Resources::PicturePaths) loads += picture == path;
    for (const char* path : Resources::BackdropPaths) loads += picture == path;
    std::map<int, long> perCode;
    countable = true;
    for (const Entry& entry : entries) {
        const MapFile map = MapFile::read(level.getMapPath(entry.map));
        for (int code : map.codes) {
            if (code == SquareCode) countable = false;
            if (code < 1 || code > LastObjectCode) continue;
            if (!perCode.count(code)) {
                CaptureStdout();
                createObject(code, 0, 0);
                const std::string out = GetCapturedStdout();
                perCode[code] = std::count(out.begin(), out.end(), '\n');
            }
            loads += perCode[code] * entry.times;
        }
    }
    return loads;
}

// Every picture, font, sound, music track and map file of one folder of res/ taken away in
// turn, or cut off halfway: the game starts, runs to map 0 through its screens, changes to the
// next map and rebuilds it after a death without a crash, and the only output is one line for
// each load of the picture (a PNG cut off halfway does not load either).
class DamagedResources : public ::testing::TestWithParam<std::tuple<Damage, const char*>> {};

TEST_P(DamagedResources, StartAndPlayIntoTheNextMap) {
    const Damage damage = std::get<0>(GetParam());
    const std::string folder = std::get<1>(GetParam());
    CopiedResources copy;
    const std::vector<std::string> files = copy.filesIn(folder);
    ASSERT_FALSE(files.empty()) << folder;
    for (const std::string& file : files) {
        SCOPED_TRACE(file + (damage == Damage::Missing ? " missing" : " cut off halfway"));
        Session session;
        std::string out;
        {
            Damaged damaged(file, damage);
            App app;
            CaptureStdout();
            const bool started = app.startup();
            if (started) session.play(app);
            out = GetCapturedStdout();
            ASSERT_TRUE(started) << app.errorMessage();
            if (HasFatalFailure()) return;
            EXPECT_EQ(test::readFile(SaveFileName), "1") << "no autosave on the map change";
            std::remove(SaveFileName);

            if (fs::path(file).extension() == ".png") {
                std::istringstream lines(out);
                std::string line;
                const std::string prefix = "Failed to load " + file + " because ";
                long count = 0;
                while (std::getline(lines, line)) {
                    ++count;
                    EXPECT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
                    EXPECT_GT(line.size(), prefix.size()) << "no reason given: " << line;
                }
                EXPECT_TRUE(out.empty() || out.back() == '\n') << out;
                bool countable = true;
                const long loads = loadsOf(file, session.entries, countable);
                if (countable) {
                    EXPECT_EQ(count, loads) << out;
                }
            } else {
                EXPECT_EQ(out, "");
            }
            app.shutdown();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachFolder, DamagedResources,
    ::testing::Combine(
        ::testing::Values(Damage::Missing, Damage::Truncated),
        ::testing::Values("res/backgrounds", "res/foregrounds", "res/logos", "res/icons",
                          "res/fonts", "res/sounds", "res/music", "res/maps",
                          "res/sprites/characters", "res/sprites/enemies", "res/sprites/gui",
                          "res/sprites/misc", "res/sprites/objects", "res/sprites/terrain")),
    [](const ::testing::TestParamInfo<std::tuple<Damage, const char*>>& info) {
        std::string name = std::string(std::get<1>(info.param)).substr(4);
        std::replace(name.begin(), name.end(), '/', '_');
        return (std::get<0>(info.param) == Damage::Missing ? "missing_" : "truncated_") + name;
    });

}  // namespace
