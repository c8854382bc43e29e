// A file read as an SDL stream through a small buffer of its own (8 blocks of 4 KB). FreeType reads
// a face's tables and glyphs in many small pieces; through SDL's stdio stream each piece is a seek
// and a read of the system (some 4 600 for the menu's first texts), here all but a few dozen come
// from the buffer. Unlike a mapping of the whole file, it holds no more of the file in memory.
#pragma once

#include <SDL_rwops.h>

#include <filesystem>

namespace host {

// The file opened for reading, its stream closing the file when closed; nullptr when it cannot be
// opened as a regular file.
SDL_RWops* openBufferedFile(const std::filesystem::path& file);

}  // namespace host
