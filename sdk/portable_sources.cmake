# Sources that build without <windows.h>: the SDK's mesh, bit arrays, strings, tables and call
# records, for the native build too.
set(portable_sources src/allocation.cpp src/bitarray.cpp src/call_record.cpp src/cstr.cpp
                     src/debug.cpp src/geometry.cpp src/mesh.cpp src/table.cpp)
