/*
 * Keeps the attempt being played and, beside it, the fastest run kept so far. checkFile adopts a
 * matching run already on disk as the one to beat. begin resets the attempt and frame appends its
 * keys. finish writes the attempt only when nothing is kept yet or it has strictly fewer play
 * frames than the kept run.
 */
#include "app/RunRecorder.h"

#include <filesystem>
#include <system_error>
#include <utility>

RunRecorder::RunRecorder(std::string file, const RunFile& shape) : path(std::move(file)), attempt(shape) {
    // The shape may carry frames of its own; every attempt starts with none.
    attempt.frames.clear();
}

bool RunRecorder::checkFile(std::string& error) {
    std::error_code failed;
    if (!std::filesystem::exists(path, failed)) return true;
    RunFile old;
    std::string why;
    if (!RunFile::read(path, old, why)) {
        error = path + " exists and is no run this game can add to (" + why +
                "): record into another file";
        return false;
    }
    if (old.wholeGame != attempt.wholeGame || old.fingerprint != attempt.fingerprint) {
        error = path + " holds a run of " + (old.wholeGame ? "the game" : old.mapName) +
                " with other maps: record into another file";
        return false;
    }
    // From here on the run on disk counts as kept, so finish writes only an attempt faster than
    // it.
    best = std::move(old);
    kept = true;
    return true;
}

void RunRecorder::begin(unsigned seed, unsigned before) {
    attempt.seed = seed;
    attempt.before = before;
    attempt.frames.clear();
    playFrames = 0;
    recording = true;
}

void RunRecorder::frame(unsigned keys, bool inPlay) {
    if (!recording) return;
    attempt.frames.push_back(keys);
    if (inPlay) ++playFrames;
}

bool RunRecorder::finish(long frames, int deaths, const std::string& end, std::string& message) {
    if (!recording) return true;
    recording = false;
    attempt.playFrames = frames;
    attempt.deaths = deaths;
    attempt.end = end;
    // The earlier of two equal times stays: it was there first.
    if (kept && best.playFrames <= frames) {
        message = "not kept: " + path + " holds a run as fast or faster (" + best.describe() + ")";
        return true;
    }
    std::string error;
    if (!attempt.write(path, error)) {
        message = "could not keep the run: " + error;
        return false;
    }
    // best takes a copy of the attempt, so clearing attempt.frames at the next begin leaves the
    // kept run whole.
    best = attempt;
    kept = true;
    message = "kept in " + path + ": " + attempt.describe();
    return true;
}
