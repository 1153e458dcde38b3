#ifndef RONDIVALE_APP_GAME_H
#define RONDIVALE_APP_GAME_H

// The screens. The values are the ones stored in Game::state.
enum GameState { Splash = 0, Title = 1, Options = 2, Story = 3, Play = 4, Pause = 5, Credits = 6 };

// Which screen is on, and whether the frame loop goes on. Changing screens is only an
// assignment to `state`: nothing is created or destroyed.
class Game {
public:
    int state = Splash;
    bool running = true;
};

#endif
