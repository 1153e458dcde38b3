#include "gui/Text.h"

Text::Text(int x, int y, const std::string& text, TTF_Font* font, SDL_Color color)
    : Object(x, y), text(text), font(font), color(color) {
    render();
}

// The dialogue lines share one handle of the regular font instead of opening one each; it is
// closed with the last line that uses it.
static std::shared_ptr<TTF_Font> dialogueFont() {
    static std::weak_ptr<TTF_Font> shared;
    std::shared_ptr<TTF_Font> font = shared.lock();
    if (!font && TTF_WasInit()) {
        TTF_Font* opened = TTF_OpenFont(Text::DialogueFont, Text::DialoguePoints);
        if (opened) {
            font = std::shared_ptr<TTF_Font>(opened, TTF_CloseFont);
            shared = font;
        }
    }
    return font;
}

Text::Text(int x, int y, const std::string& text) : Object(x, y), text(text) {
    ownFont = dialogueFont();
    font = ownFont.get();
    render();
}

void Text::render() {
    // A font that failed to open never reaches SDL_ttf: the text measures 0 x 0 and draws nothing.
    if (!font) {
        surface.reset();
        width = 0;
        height = 0;
        return;
    }
    // The replaced surface is freed once no copy draws it any more. SDL_ttf refuses an empty
    // line, so it is not asked.
    surface = text.empty() ? SurfaceRef()
                           : adoptSurface(TTF_RenderText_Blended(font, text.c_str(), color));
    int w = 0;
    int h = 0;
    if (TTF_SizeText(font, text.c_str(), &w, &h) != 0) {
        w = 0;
        h = 0;
    }
    width = w;
    height = h;
}

void Text::setColor(SDL_Color newColor) {
    color = newColor;
    render();
}

void Text::draw() const { blitToScreen(surface.get(), nullptr, x, y); }
