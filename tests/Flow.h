#ifndef RONDIVALE_TESTS_FLOW_H
#define RONDIVALE_TESTS_FLOW_H

// Helpers for the tests that drive the screens and the dialogue script: audio banks whose
// effects can be told apart while they play, a working folder of the test's own for save.sav,
// and the real App stepped frame by frame on the virtual clock.

#include "app/App.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace test {

// Replaces both audio banks with silent WAV files made for the test: ten effects of distinct
// lengths (so that a playing channel tells which number was started) and six short tracks.
void useProbeAudio();
// Numbers of the effects playing now, in channel order.
std::vector<int> effectsPlaying();
// Stops every effect, so that the next check sees only what was started after it.
void stopEffects();

// Runs the test in a fresh folder where "res" leads to the project's resources; save.sav is
// written there, not in the project. The previous folder is restored at the end of the scope.
class OwnWorkingDir {
public:
    explicit OwnWorkingDir(const std::string& name);
    ~OwnWorkingDir();
    OwnWorkingDir(const OwnWorkingDir&) = delete;
    OwnWorkingDir& operator=(const OwnWorkingDir&) = delete;
    const std::string& path() const { return dir; }

private:
    std::string previous;
    std::string dir;
};

// The game as the program builds it (every resource, then the probe audio), on the virtual
// clock from 0 ms, starting on the splash screen.
class RunningGame {
public:
    RunningGame();
    // One frame 33 ms after the last, with exactly these keys held.
    void frame(std::initializer_list<int> held = {});
    // One frame at the given time of the virtual clock (not before the last frame).
    void frameAt(Uint32 ms, std::initializer_list<int> held = {});
    // Holds a key for one frame and lets it go in the next: one release edge.
    void tap(int key);
    App app;
};

}  // namespace test

#endif
