# Sources that build without <windows.h>; the native build takes them from here too.
set(portable_sources quillan_blend.cpp quillan_frame_color.cpp)
