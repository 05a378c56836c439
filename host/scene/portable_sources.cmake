# Sources that build without <windows.h>; the native build takes them from here too.
set(portable_sources scene_chunks.cpp scene_mesh_chunks.cpp)
