#ifndef RONDIVALE_APP_GAMEWORDS_H
#define RONDIVALE_APP_GAMEWORDS_H

// Every sentence the game shows, in the order the screens and the script use them.

#include <array>

// The ten lines of the intro story, two per page; an empty line leaves its slot blank.
extern const std::array<const char*, 10> StoryLines;

// The dialogue script, by line number. A line that starts with a name and a colon is spoken by
// that name; a line without one continues the previous speaker within its scene. The hints
// and the scenes in Vevevozarid name nobody.
extern const std::array<const char*, 35> ScriptLines;

// The credits: a role followed by its names.
struct CreditLine {
    const char* text;
    bool role;  // a role is set in bold, a name in the regular face
    int x;      // px
    int y;      // px
};
extern const std::array<CreditLine, 7> CreditLines;

#endif
