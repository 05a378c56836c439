# Sources that build without <windows.h>; the native build takes them from here too.
set(portable_sources corvane_border_pass.cpp)
