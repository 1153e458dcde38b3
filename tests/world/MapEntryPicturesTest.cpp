#include "Support.h"
#include "WorldKit.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace {

const char* const Grass = "res/sprites/terrain/grass.png";  // code 02
const char* const Dirt = "res/sprites/terrain/dirt.png";    // code 05

// A working folder with a resource tree of its own (only the pictures a test writes) and one
// map, maps/m0.map.
class MapEntryPictures : public ::testing::Test {
protected:
    MapEntryPictures() {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) previous = buffer;
        const std::string dir = test::scratchDir(
            std::string("entry-pictures-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        for (const char* sub : {"/res", "/res/sprites", "/res/sprites/terrain", "/maps"})
            mkdir((dir + sub).c_str(), 0755);
        if (chdir(dir.c_str()) != 0) std::perror("chdir");
        worldkit::registerMaps(1);
        worldkit::writeMap(worldkit::mapPath(0), {"02 02 05 02 05 ", "02 05 02 02 02 "});
    }
    ~MapEntryPictures() override {
        level.clear();
        if (chdir(previous.c_str()) != 0) std::perror("chdir");
    }
    // A solid-colour picture at a path of the game (the file holds a BMP; the loader goes by
    // the contents, not the name).
    static void writePicture(const char* path, Uint32 rgba) {
        std::rename(test::pictureFile(16, 16, rgba).c_str(), path);
    }
    // The distinct surfaces of the level's objects (null for those without a picture).
    static std::set<SDL_Surface*> surfacesOf(int objectsExpected) {
        std::set<SDL_Surface*> surfaces;
        EXPECT_EQ(static_cast<int>(level.getObjects().size()), objectsExpected);
        for (const GameObject* o : level.getObjects()) surfaces.insert(o->imageRef().getSurface());
        return surfaces;
    }
    static Uint32 colourOf(const GameObject& o) {
        SDL_Surface* s = o.imageRef().getSurface();
        SDL_LockSurface(s);
        const Uint32 pixel = *static_cast<const Uint32*>(s->pixels);
        SDL_UnlockSurface(s);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, s->format, &r, &g, &b);
        return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
    }

    std::string previous;
};

// Seven grass and three dirt cells: two surfaces, each shared by its objects; and a picture
// changed on disk between two entries shows its new contents at the second.
TEST_F(MapEntryPictures, OneSurfacePerPictureAndEveryEntryReadsTheFilesAgain) {
    writePicture(Grass, 0x00ff00ff);
    writePicture(Dirt, 0x804000ff);
    level.loadMap(0);
    EXPECT_EQ(surfacesOf(10).size(), 2u);
    EXPECT_EQ(colourOf(*level.getObjects()[0]), 0x00ff00u);

    writePicture(Grass, 0x0000ffff);
    level.reload();
    const std::set<SDL_Surface*> again = surfacesOf(10);
    EXPECT_EQ(again.size(), 2u);
    EXPECT_EQ(again.count(nullptr), 0u);
    int blue = 0;
    for (const GameObject* o : level.getObjects()) blue += colourOf(*o) == 0x0000ffu;
    EXPECT_EQ(blue, 7);
}

// A picture that fails to load is asked for again by every object that uses it, so each one
// reports its own failure, at every entry; the others still share their surface.
TEST_F(MapEntryPictures, EveryFailedLoadIsReportedOnItsOwnLine) {
    writePicture(Dirt, 0x804000ff);
    for (int entry = 0; entry < 2; ++entry) {
        CaptureStdout();
        level.loadMap(0);
        const std::string out = GetCapturedStdout();
        int failures = 0;
        const std::string line = std::string("Failed to load ") + Grass + " because ";
        for (std::size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1))
            ++failures;
        EXPECT_EQ(failures, 7) << "entry " << entry << ":\n" << out;
        const std::set<SDL_Surface*> surfaces = surfacesOf(10);
        EXPECT_EQ(surfaces.size(), 2u);  // the dirt's, and none for the grass
        EXPECT_EQ(surfaces.count(nullptr), 1u);
    }
}

}  // namespace
