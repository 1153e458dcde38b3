# The Windows program: the game's icon in the executable, a window program (no console), and
# the GCC runtime linked in so that the only DLLs it needs are SDL's and Windows' own.
target_sources(rondivale PRIVATE ${CMAKE_SOURCE_DIR}/packaging/windows/rondivale.rc)
set_target_properties(rondivale PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(rondivale PRIVATE -static-libgcc -static-libstdc++)
# The game includes <SDL/SDL.h>: the folder above SDL's own, a default one on Linux but not in
# the libraries' prefix.
get_filename_component(SDL_PARENT_INCLUDE_DIR ${SDL_INCLUDE_DIR} DIRECTORY)
target_include_directories(rondivale_game PUBLIC ${SDL_PARENT_INCLUDE_DIR})
