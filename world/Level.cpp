#include "world/Level.h"

#include "app/Globals.h"
#include "objects/Orbo.h"
#include "world/SaveFile.h"

#include "world/RunTime.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <numeric>

namespace {
constexpr int BannerFrames = 120;  // frames the finish stays on screen, 4 s
constexpr int ScreenWidth = 320;   // px
}  // namespace

Level::~Level() { unload(); }

void Level::addMap(const std::string& path, const Background& background) {
    maps.push_back(path);
    backgrounds.push_back(background);
}

void Level::unload() {
    for (GameObject* object : objects) {
        object->freeImage();
        delete object;
    }
    objects.clear();
    solids.clear();
    fixedSolids.clear();
    index.clear();
    indexStale = true;
    // Nothing may use the hero of a map that is gone.
    player = nullptr;
    if (camera.getTarget()) camera.setTarget(nullptr);
    loaded = false;
}

void Level::clear() {
    unload();
    finishBanner = Text();
    bannerFrames = 0;
    maps.clear();
    backgrounds.clear();
    // The player's maps belong to the list of maps: a list made again starts from the game's own.
    contents.clear();
    repeatedMap = -1;
    repeatedName.clear();
}

void Level::update() {
    if (bannerFrames > 0) --bannerFrames;
    if (repeatedMap >= 0 && currentMap == repeatedMap && loaded && !runFinished) ++runFrames;
    // The size and the element are read afresh at every step: an update may have entered
    // another map and deleted the object that ran it.
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->update();
}

void Level::setMapContent(int index, const MapFile& map) {
    if (index < 0) return;
    if (static_cast<int>(contents.size()) <= index) contents.resize(index + 1);
    contents[index] = map;
}

void Level::clearMapContent(int index) {
    if (index >= 0 && index < static_cast<int>(contents.size())) contents[index].reset();
}

void Level::setRepeatedMap(int index, const std::string& name) {
    repeatedMap = index;
    repeatedName = name;
    runFrames = 0;
    runDeaths = 0;
    runFinished = false;
}

bool Level::takeFinishedRun() {
    const bool finished = runFinished;
    runFinished = false;
    return finished;
}

void Level::restartRun() {
    runFinished = false;
    runFrames = 0;
    runDeaths = 0;
    ++entryCount;
    loadCurrent();
}

void Level::finishRun() {
    // Two exit cells touched in the same frame finish one run.
    if (runFinished) return;
    const std::string run = describeRun(runFrames, runDeaths);
    lastFinish = repeatedName + " finished in " + run;
    std::printf("rondivale: %s; playing it again\n", lastFinish.c_str());
    std::fflush(stdout);
    // Told in the dialogue box's place and manner, which the hero's own lines never share
    // with this map: it is played on its own.
    finishBanner = Text(DialogBox::LineX, DialogBox::LineY, "Finished in " + run + ".");
    bannerFrames = BannerFrames;
    // The rest of this frame's objects still update on the finished map, and the restart
    // comes after the frame's update: every run starts on a map built afresh, before any
    // object moved, which is what a recorded run is replayed from.
    runFinished = true;
}

void Level::drawBackground() const {
    if (currentMap >= 0 && currentMap < static_cast<int>(backgrounds.size()))
        backgrounds[currentMap].draw();
}

void Level::draw() const {
    drawBackground();
    if (!culling) {
        for (const GameObject* object : objects) object->draw();
    } else {
        const SDL_Rect view = camera.getView();
        for (const GameObject* object : objects)
            if (object->showsIn(view)) object->draw();
    }
    if (bannerFrames > 0) {
        const Image& box = dialogBox.getBox();
        blitToScreen(box.getSurface(), nullptr, ScreenWidth / 2 - box.getWidth() / 2,
                     DialogBox::Top);
        finishBanner.draw();
    }
}

void Level::addObject(GameObject* object, bool solid, bool fixed) {
    objects.push_back(object);
    if (solid) {
        solids.push_back(object);
        fixedSolids.push_back(fixed ? 1 : 0);
        indexStale = true;
    }
    loaded = true;
}

const SolidIndex& Level::solidIndex() {
    if (indexStale) {
        index.build(solids, fixedSolids, width, height);
        indexStale = false;
    }
    return index;
}

void Level::setPlayer(Orbo* hero) {
    player = hero;
    camera.setTarget(hero);
}

void Level::setSize(int widthPx, int heightPx) {
    width = widthPx;
    height = heightPx;
    indexStale = true;
    if (currentMap >= 0 && currentMap < static_cast<int>(backgrounds.size()))
        backgrounds[currentMap].setTileCounts(width, height);
}

void Level::sortByDepth() {
    // Objects of equal depth keep their reading order, so a map behaves the same however many
    // other objects it holds: which solid pushes first in a collision, and which resident draws
    // its random number first, depend only on where they stand.
    auto deeperFirst = [](const GameObject* a, const GameObject* b) { return a->depth > b->depth; };
    std::stable_sort(objects.begin(), objects.end(), deeperFirst);
    // The solids' flags follow them.
    std::vector<std::size_t> order(solids.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return deeperFirst(solids[a], solids[b]);
    });
    std::vector<GameObject*> sortedSolids;
    std::vector<char> sortedFlags;
    sortedSolids.reserve(order.size());
    sortedFlags.reserve(order.size());
    for (std::size_t i : order) {
        sortedSolids.push_back(solids[i]);
        sortedFlags.push_back(fixedSolids[i]);
    }
    solids.swap(sortedSolids);
    fixedSolids.swap(sortedFlags);
    indexStale = true;
}

void Level::loadMap(int index) {
    if (index < 0 || index >= static_cast<int>(maps.size())) return;
    currentMap = index;
    ++entryCount;
    loadCurrent();
    if (index >= 2 && index <= 6) {
        music.play(Music::Cave);
    } else if (index >= 7 && index <= 12) {
        music.play(Music::Desert);
    } else if (index >= 13 && index <= 16) {
        music.play(Music::Mountain);
    } else if (index == 17) {
        music.play(Music::Boss);
    }
}

void Level::reload() {
    if (currentMap < 0 || currentMap >= static_cast<int>(maps.size())) return;
    // A death after the finish, in the same frame, is no part of the run: the map starts
    // again anyway.
    if (runFinished && currentMap == repeatedMap) return;
    if (currentMap == repeatedMap) ++runDeaths;
    ++deathCount;
    ++entryCount;
    loadCurrent();
}

void Level::nextMap() {
    if (currentMap == repeatedMap) {
        finishRun();
        return;
    }
    if (currentMap >= static_cast<int>(maps.size()) - 1) return;
    loadMap(currentMap + 1);
    if (autosave) saveGame();
}

void Level::previousMap() {
    if (currentMap > 0) loadMap(currentMap - 1);
}
