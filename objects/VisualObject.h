#ifndef RONDIVALE_OBJECTS_VISUALOBJECT_H
#define RONDIVALE_OBJECTS_VISUALOBJECT_H

#include "gui/Image.h"
#include "objects/Object.h"

// A position with a picture that may be a strip of animation frames side by side. The frame
// width is also the width of the object's box.
class VisualObject : public Object {
public:
    VisualObject() = default;
    VisualObject(int x, int y, const Image& image, int frameWidth);
    VisualObject(int x, int y, const Image& image);

    Image getImage() const { return image; }
    const Image& imageRef() const { return image; }
    // Changes the picture only; the frame and frame width stay.
    void setImage(const Image& newImage) { image = newImage; }
    int getFrameWidth() const { return frameWidth; }
    // Widths of zero or less are ignored.
    void setFrameWidth(int w);
    // One frame further along the strip per call, wrapping; an incomplete last frame is never shown.
    void animate();
    // Draws the current frame at its level position shifted by the camera.
    void draw() const;
    // Whether draw would put any pixel inside a view of the given size: visible, and the
    // current frame's place on the screen (as draw computes it) meets the view.
    bool showsIn(const SDL_Rect& view) const;
    // Draws the whole picture at the object's position taken as screen pixels (menus).
    void drawOnScreen() const;
    // Lets go of this object's share of its current picture (the level does so on unload).
    void freeImage() { image.free(); }

    int frame = 0;
    bool animated = false;
    bool visible = false;
    int depth = 0;

protected:
    // Where draw puts the current frame: the part of the picture and the screen position, in
    // SDL's 16-bit rectangle coordinates.
    void screenPlace(const SDL_Rect& view, SDL_Rect& part, int& screenX, int& screenY) const;

    Image image;
    int frameWidth = 0;
};

#endif
