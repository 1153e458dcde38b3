#ifndef RONDIVALE_WORLD_RUNFILE_H
#define RONDIVALE_WORLD_RUNFILE_H

#include "world/MapFile.h"

#include <string>
#include <vector>

// A recorded run (rondivale --record RUN, watched with --replay RUN): everything the game needs
// to play it again to the same frame. The run starts on a map built afresh (the map played on
// its own) or on the frame after the title's "New" (the whole game), with the standard random
// generator seeded with `seed`; every frame is 33 ms of game clock, and its keys are the
// keyboard's and the gamepad's, frame by frame. It is a small text file:
//
//   rondivale-run 1                 the run format; a newer one is refused
//   # mine.map finished in 0:02.64 (80 frames), 0 deaths (Rondivale 1.0.0)
//   map 3 mine.map                  the map's place and its name as played, or: game
//   fingerprint 9c0f6e3a1d2b4c5e    of the map's cells (of all eighteen maps for the game)
//   seed 1804289383
//   before -                        the keys held in the frame before the first
//   time 80 0                       frames of play and deaths, as the finish told them
//   end 5d1f0c2b9a8e7d6c            where every object of the level stood at the end
//   frames 84                       how many frames of keys follow
//   hold RIGHT SPACE 80             the keys, in the key script's hold and wait lines
//   wait 4
class RunFile {
public:
    static constexpr int Format = 1;

    bool wholeGame = false;
    int place = -1;        // the map's place (index among the game's maps), for a map's run
    std::string mapName;   // the file's name as played, for messages
    std::string fingerprint;
    unsigned seed = 0;
    unsigned before = 0;   // a key mask
    long playFrames = 0;   // the run's time in frames of play (pauses and screens not counted)
    int deaths = 0;
    std::string end;       // levelFingerprint at the run's end
    std::vector<unsigned> frames;  // key masks, one per frame

    // "mine.map in 0:02.64 (80 frames), 0 deaths", or "the game in ...".
    std::string describe() const;

    // Written beside the old file under a temporary name and renamed into place, so the file
    // is always a whole run: the new one or the old one. False, with the reason, on failure.
    bool write(const std::string& path, std::string& error) const;
    // False, with "RUN: reason" or "RUN:LINE: reason", for a file that cannot be read, is no
    // run, is damaged or was made by a newer game; `run` is then left as it was.
    static bool read(const std::string& path, RunFile& run, std::string& error);
};

// Sixteen hex digits that change with any cell of the map (FNV-1a over its size and codes).
std::string mapFingerprint(const MapFile& map);
// The same over several maps in order (the whole game's).
std::string mapsFingerprint(const std::vector<MapFile>& maps);
// Sixteen hex digits over the place of every object of the level, in list order: a replay that
// ends in the same frame but anywhere else (a whirlwind turned by another random draw) differs.
class Level;
std::string levelFingerprint(const Level& level);

#endif
