# Sources that build without <windows.h>; the native build takes them from here too.
set(portable_sources pe_image_check.cpp plugin_check_cache.cpp plugin_check_record.cpp)
