#ifndef RONDIVALE_WORLD_SAVEFILE_H
#define RONDIVALE_WORLD_SAVEFILE_H

#include <string>

// The saved game is the index of the map reached, in decimal, in "save.sav" in the working
// directory. In the browser it is in /saves, the folder the page keeps in the browser's own
// storage (the working directory there holds the game's files, which are not to be stored).
#ifdef __EMSCRIPTEN__
constexpr const char* SaveFileName = "/saves/save.sav";
#else
constexpr const char* SaveFileName = "save.sav";
#endif

// Writes the current map's index. The file is written beside the old one and renamed into
// place, so a crash while saving never leaves a damaged save; a failure is silent.
void saveGame();
// With saving off (a player's map played on its own) saveGame writes nothing: the saved game
// stays the one of the player's journey. On at start.
void setSaving(bool on);
// Enters the saved map, when the file opens; an index that is no map is ignored. True when a
// map was entered.
bool loadGame();
// True for a regular file that opens for reading; a directory, a device or a pipe is no save.
bool fileExists(const std::string& path);
// Reads an integer from the start of the text like a formatted stream read: leading white
// space, an optional sign, digits. Text that does not begin with a number (or a number beyond
// the int range) gives -1, which no map has.
int toInt(const std::string& text);

#endif
