#ifndef RONDIVALE_WORLD_CAMERA_H
#define RONDIVALE_WORLD_CAMERA_H

#include <SDL/SDL.h>

class GameObject;

// The 320x240 view onto the level. It centres its target and stays inside the level; in a
// level smaller than the screen the level sits against the right or bottom edge.
class Camera {
public:
    void setTarget(GameObject* object) { target = object; }
    GameObject* getTarget() const { return target; }
    // Does nothing while there is no target (no map loaded, or a map without a hero).
    void update();
    void reset();
    SDL_Rect getView() const;

    static constexpr int ScreenWidth = 320;   // px
    static constexpr int ScreenHeight = 240;  // px

private:
    GameObject* target = nullptr;
    Sint16 x = 0;
    Sint16 y = 0;
    Uint16 width = ScreenWidth;
    Uint16 height = ScreenHeight;
};

#endif
