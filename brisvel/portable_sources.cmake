# Sources that build without <windows.h>; the native build takes them from here too.
set(portable_sources brisvel_tiles.cpp)
