#ifndef RONDIVALE_APP_RUNRECORDER_H
#define RONDIVALE_APP_RUNRECORDER_H

#include "world/RunFile.h"

#include <string>

// Records runs into one file (rondivale --record RUN): the keys of every frame of an attempt,
// and, when the attempt reaches its end (the map's exit, or the credits for the whole game),
// the attempt if it is faster than the run the file holds. A run already in the file from an
// earlier game, of the same map, counts as the one to beat; the file is written at once after
// each attempt kept, so a game closed at any time loses no kept run.
class RunRecorder {
public:
    // `shape` gives what every attempt shares: whole game or map, place, name, fingerprint.
    RunRecorder(std::string path, const RunFile& shape);

    // False, with the reason, when the file exists and is not a run of this map (or of this
    // game): a player's map or another map's run is never written over.
    bool checkFile(std::string& error);

    // An attempt starts: the map built afresh (or the frame after "New") with this seed, the
    // keys `before` held in the frame before.
    void begin(unsigned seed, unsigned before);
    // One frame of the attempt with these keys; `inPlay` when it is a frame of play.
    void frame(unsigned keys, bool inPlay);
    // The attempt reached its end in the frame last given. `message` tells whether it was
    // kept. False only when it was to be kept and could not be written.
    bool finish(long playFrames, int deaths, const std::string& end, std::string& message);
    // The attempt is given up (the player left for the title).
    void drop() { recording = false; }

    bool isRecording() const { return recording; }
    long getPlayFrames() const { return playFrames; }
    bool hasKept() const { return kept; }
    const RunFile& getKept() const { return best; }

private:
    std::string path;
    RunFile attempt;
    RunFile best;
    bool recording = false;
    bool kept = false;
    long playFrames = 0;
};

#endif
