#ifndef RONDIVALE_GUI_TEXT_H
#define RONDIVALE_GUI_TEXT_H

#include "gui/Image.h"
#include "objects/Object.h"

#include <SDL/SDL_ttf.h>

#include <memory>
#include <string>

// One line of Latin-1 text, rendered once (and again on a colour change) and blitted at its
// screen position. Copies share the rendered surface and the font.
class Text : public Object {
public:
    Text() = default;
    Text(int x, int y, const std::string& text, TTF_Font* font, SDL_Color color);
    // Uses the game's regular 12-point font, in black (the dialogue lines).
    Text(int x, int y, const std::string& text);

    void render();
    void setColor(SDL_Color newColor);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    const std::string& getText() const { return text; }
    SDL_Color getColor() const { return color; }
    SDL_Surface* getSurface() const { return surface.get(); }
    void draw() const;

    static constexpr const char* DialogueFont = "res/fonts/verdana.ttf";
    static constexpr int DialoguePoints = 12;

private:
    int width = 0;
    int height = 0;
    std::string text;
    SurfaceRef surface;
    TTF_Font* font = nullptr;
    // Keeps the shared dialogue font open while any text made with it lives.
    std::shared_ptr<TTF_Font> ownFont;
    SDL_Color color = {0, 0, 0, 0};
};

#endif
