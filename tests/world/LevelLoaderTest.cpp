/*
 * Loads written map files through the shared level and checks what each entry builds: the player
 * and camera target, starting positions, heroless and missing maps that still run, rebuilding on
 * every entry, ignored out-of-range indexes, and nextMap, previousMap, autosave and area music
 * across the eighteen maps. The fixture puts back the shared state it changes.
 */
#include "WorldKit.h"
#include "objects/Boulder.h"
#include "objects/Iceicle.h"
#include "objects/Orbo.h"
#include "world/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr int Cell = 16;      // px
constexpr int MapCount = 18;  // the game's journey

// The objects of exactly this class (not of classes built on it).
template <class T>
std::vector<T*> objectsOf() {
    std::vector<T*> found;
    // Comparing the typeid of the pointee matches only the exact dynamic class, so objects of
    // derived classes are not collected, and the static_cast goes to the class the object really
    // has.
    for (GameObject* object : level.getObjects())
        if (typeid(*object) == typeid(T)) found.push_back(static_cast<T*>(object));
    return found;
}

// The game's eighteen maps, in a scratch working directory; the given ones written.
class LevelLoader : public ::testing::Test {
protected:
    LevelLoader()
        : cwd(std::string("loader-") +
              ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        worldkit::registerMaps(MapCount);
    }
    // Runs before the members are destroyed, so the level is cleared while cwd still exists;
    // autosave is set back because NextMapEntersTheFollowingMapAndSavesWhenAsked turns it off.
    ~LevelLoader() override {
        level.clear();
        autosave = true;
    }
    void write(int index, const std::vector<std::string>& rows) {
        worldkit::writeMap(worldkit::mapPath(index), rows);
    }

    worldkit::ScratchCwd cwd;
};

TEST_F(LevelLoader, TheLastHeroInReadingOrderIsPlayed) {
    // Cells are read top to bottom and left to right; of the two 01 cells, the one at column 2,
    // row 1 comes last, so the player is at (32, 16).
    write(0, {"01 00 00 ", "00 00 01 ", "02 02 02 "});
    level.loadMap(0);
    const std::vector<Orbo*> heroes = objectsOf<Orbo>();
    ASSERT_EQ(heroes.size(), 2u);
    ASSERT_NE(level.getPlayer(), nullptr);
    EXPECT_EQ(level.getPlayer()->x, 2 * Cell);
    EXPECT_EQ(level.getPlayer()->y, Cell);
    EXPECT_EQ(camera.getTarget(), level.getPlayer());
}

// The boulder is placed in row 10 but starts at y 0, while the icicle stays at row 10, y 160;
// twelve rows make a level 192 px tall.
TEST_F(LevelLoader, ABoulderStartsAtTheTopOfItsColumn) {
    std::vector<std::string> rows(12, "00 00 00 ");
    rows[10] = "34 00 21 ";
    write(0, rows);
    level.loadMap(0);
    const std::vector<Boulder*> boulders = objectsOf<Boulder>();
    ASSERT_EQ(boulders.size(), 1u);
    EXPECT_EQ(boulders[0]->x, 2 * Cell);
    EXPECT_EQ(boulders[0]->y, 0);
    // The icicle hangs where it was placed.
    const std::vector<Iceicle*> icicles = objectsOf<Iceicle>();
    ASSERT_EQ(icicles.size(), 1u);
    EXPECT_EQ(icicles[0]->x, 0);
    EXPECT_EQ(icicles[0]->y, 10 * Cell);
    EXPECT_EQ(level.getHeight(), 12 * Cell);
}

// The hero of the map before must not survive into a map that has none.
TEST_F(LevelLoader, AMapWithoutAHeroLeavesNoPlayerAndStillRuns) {
    write(0, {"01 00 00 ", "02 02 02 "});
    write(1, {"22 00 20 36 ", "02 02 02 02 "});
    level.loadMap(0);
    ASSERT_NE(level.getPlayer(), nullptr);
    level.loadMap(1);
    EXPECT_EQ(level.getPlayer(), nullptr);
    EXPECT_EQ(camera.getTarget(), nullptr);
    EXPECT_TRUE(level.isLoaded());
    // Three objects in the first row plus four in the second make seven; the count and the map
    // index are checked again after 30 frames, so no object may be lost and the map may not
    // change.
    EXPECT_EQ(level.getObjects().size(), 7u);
    for (int frame = 0; frame < 30; ++frame) {
        camera.update();
        level.update();
        level.draw();
    }
    EXPECT_EQ(level.getCurrentMap(), 1);
    EXPECT_EQ(level.getObjects().size(), 7u);
}

TEST_F(LevelLoader, AMissingMapFileMakesAnEmptyLevel) {
    write(0, {"01 02 ", "02 02 "});
    level.loadMap(0);
    level.loadMap(1);  // never written
    EXPECT_EQ(level.getCurrentMap(), 1);
    EXPECT_TRUE(level.getObjects().empty());
    EXPECT_TRUE(level.getSolids().empty());
    EXPECT_EQ(level.getPlayer(), nullptr);
    EXPECT_EQ(level.getWidth(), 0);
    EXPECT_EQ(level.getHeight(), 0);
    EXPECT_TRUE(level.isLoaded());
    camera.update();
    level.update();
    level.draw();
}

// Nothing of a map's state survives leaving it: entering builds everything anew from the file.
TEST_F(LevelLoader, EnteringAMapReplacesEverythingWithTheFilesObjects) {
    write(0, {"00 01 00 ", "02 02 02 "});
    write(1, {"05 00 ", "05 05 "});
    level.loadMap(0);
    level.getPlayer()->x += 20;
    level.reload();
    EXPECT_EQ(level.getObjects().size(), 4u);
    // One hero and three bottom cells give four objects, three of them solid; the first line's 9
    // characters give 3 columns, 48 px.
    EXPECT_EQ(level.getSolids().size(), 3u);
    ASSERT_NE(level.getPlayer(), nullptr);
    EXPECT_EQ(level.getPlayer()->x, Cell);
    EXPECT_EQ(level.getWidth(), 3 * Cell);

    level.loadMap(1);
    EXPECT_EQ(level.getObjects().size(), 3u);
    EXPECT_EQ(level.getSolids().size(), 3u);
    EXPECT_EQ(level.getWidth(), 2 * Cell);
    EXPECT_EQ(level.getHeight(), 2 * Cell);
}

TEST_F(LevelLoader, AnIndexOutsideTheMapListChangesNothing) {
    worldkit::loadTracks();
    write(4, {"01 02 ", "02 02 "});
    level.loadMap(4);
    const std::vector<GameObject*> before = level.getObjects();
    const int track = music.getCurrent();
    // MapCount is one past the last index and −1 is before the first; both must leave map 4's
    // object pointers, width and track untouched.
    for (int index : {MapCount, -1}) {
        level.loadMap(index);
        EXPECT_EQ(level.getCurrentMap(), 4) << index;
        EXPECT_EQ(level.getObjects(), before) << index;
        EXPECT_EQ(level.getWidth(), 2 * Cell) << index;
        EXPECT_EQ(music.getCurrent(), track) << index;
    }
}

TEST_F(LevelLoader, NextMapEntersTheFollowingMapAndSavesWhenAsked) {
    // The save file holds the entered map's index as text; from the last map, 17, nextMap stays
    // put, writes nothing and keeps the same objects.
    const struct {
        int from;
        bool autosaveOn;
        int expectedMap;
        const char* expectedSave;  // null: no save file
    } cases[] = {
        {4, true, 5, "5"},
        {4, false, 5, nullptr},
        {0, true, 1, "1"},
        {MapCount - 1, true, MapCount - 1, nullptr},
    };
    for (int i = 0; i < MapCount; ++i) write(i, {"01 ", "02 "});
    for (const auto& c : cases) {
        std::remove(SaveFileName);
        autosave = c.autosaveOn;
        level.loadMap(c.from);
        const std::vector<GameObject*> before = level.getObjects();
        level.nextMap();
        EXPECT_EQ(level.getCurrentMap(), c.expectedMap) << "from " << c.from;
        if (c.expectedSave) {
            EXPECT_EQ(test::readFile(SaveFileName), c.expectedSave) << "from " << c.from;
        } else {
            EXPECT_FALSE(fileExists(SaveFileName)) << "from " << c.from;
        }
        if (c.expectedMap == c.from) {
            EXPECT_EQ(level.getObjects(), before);
        }
    }
}

TEST_F(LevelLoader, PreviousMapStopsAtTheFirst) {
    write(0, {"01 "});
    // Map 1 was never written, so this starts from an empty level; the first previousMap enters
    // map 0's single hero, and the second, already at 0, keeps the same objects.
    level.loadMap(1);
    level.previousMap();
    EXPECT_EQ(level.getCurrentMap(), 0);
    EXPECT_EQ(level.getObjects().size(), 1u);
    const std::vector<GameObject*> before = level.getObjects();
    level.previousMap();
    EXPECT_EQ(level.getCurrentMap(), 0);
    EXPECT_EQ(level.getObjects(), before);
}

TEST_F(LevelLoader, EnteringAMapPlaysTheMusicOfItsArea) {
    worldkit::loadTracks();
    // The cases expect maps 0 and 1 to keep Theme or Empty as playing, Cave at maps 2 and 6,
    // Desert at 7 and 12, Mountain at 13 and 16, and Boss at 17.
    const struct {
        int playing;
        int index;
        int expected;
    } cases[] = {
        {Music::Theme, 0, Music::Theme},     {Music::Empty, 0, Music::Empty},
        {Music::Theme, 1, Music::Theme},     {Music::Empty, 1, Music::Empty},
        {Music::Theme, 2, Music::Cave},      {Music::Desert, 6, Music::Cave},
        {Music::Cave, 7, Music::Desert},     {Music::Desert, 12, Music::Desert},
        {Music::Mountain, 12, Music::Desert}, {Music::Desert, 13, Music::Mountain},
        {Music::Theme, 16, Music::Mountain}, {Music::Mountain, 17, Music::Boss},
    };
    for (const auto& c : cases) {
        // A successful play or the track already being current both count, so the starting track
        // is in place whichever way play reports it.
        ASSERT_TRUE(music.play(c.playing) || music.getCurrent() == c.playing)
            << "track " << c.playing << " does not play";
        level.loadMap(c.index);
        EXPECT_EQ(music.getCurrent(), c.expected) << "map " << c.index;
    }
}

TEST_F(LevelLoader, ReloadLeavesTheMusicAlone) {
    worldkit::loadTracks();
    // These are maps whose area track is not Theme, so a reload that switched to the area's music
    // would show.
    for (int index : {2, 13, 17}) {
        level.loadMap(index);
        ASSERT_TRUE(music.play(Music::Theme));
        level.reload();
        EXPECT_EQ(music.getCurrent(), Music::Theme) << "map " << index;
    }
}

}  // namespace
