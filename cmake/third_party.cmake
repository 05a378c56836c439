# GoogleTest from Debian's sources, built with the cross compiler; Debian's header-only stb_image,
# xxHash, tinygltf and nlohmann's JSON (the folder tinygltf includes it from) through a folder of links,
# so that /usr/include itself never enters the cross build; and zlib as Debian builds it for
# mingw-w64 (libz-mingw-w64-dev), linked statically.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${THIRD_PARTY_INCLUDE})
foreach(header /usr/include/stb/stb_image.h /usr/include/xxhash.h /usr/include/tiny_gltf.h
               /usr/include/nlohmann)
  if(NOT EXISTS ${header})
    message(FATAL_ERROR "${header} is missing: run make deps")
  endif()
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${header} ${THIRD_PARTY_INCLUDE}/${name} SYMBOLIC)
endforeach()
add_library(third_party_headers INTERFACE)
target_include_directories(third_party_headers SYSTEM INTERFACE ${THIRD_PARTY_INCLUDE})

find_path(ZLIB_CROSS_INCLUDE zlib.h)
find_library(ZLIB_CROSS_STATIC NAMES libz.a)
if(NOT ZLIB_CROSS_INCLUDE OR NOT ZLIB_CROSS_STATIC)
  message(FATAL_ERROR "zlib for mingw-w64 is missing: run make deps")
endif()
add_library(zlib_static STATIC IMPORTED)
set_target_properties(zlib_static PROPERTIES IMPORTED_LOCATION ${ZLIB_CROSS_STATIC}
                                             INTERFACE_INCLUDE_DIRECTORIES ${ZLIB_CROSS_INCLUDE})
