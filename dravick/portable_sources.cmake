# Sources that build without <windows.h>; the native build takes them from here too.
set(portable_sources dravick_split_plan.cpp)
