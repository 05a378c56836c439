# The five plug-ins, named once for everything that builds or drives them: the main build and the
# native build (native/CMakeLists.txt) both include this file. Each name is a folder of its own
# sources, a folder of its tests under tests/ and the target of its library.
set(VORNAK_PLUGINS corvane dravick quillan brisvel fennock)
