# Sources that build without <windows.h>; the native build takes them from here too. None yet:
# every file of the helper works on the SDK's objects, drawing and rollup, which use the system's
# window and rectangle types.
set(portable_sources)
