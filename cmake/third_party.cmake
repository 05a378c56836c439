# GoogleTest from Debian's sources, built with the cross compiler, and Debian's header-only
# libraries (stb, tinyobjloader) through a folder of links, so that /usr/include itself never
# enters the cross build.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${THIRD_PARTY_INCLUDE})
foreach(header /usr/include/stb/stb_image.h /usr/include/stb/stb_image_write.h
               /usr/include/tiny_obj_loader.h)
  if(NOT EXISTS ${header})
    message(FATAL_ERROR "${header} is missing: run make deps")
  endif()
  get_filename_component(name ${header} NAME)
  file(CREATE_LINK ${header} ${THIRD_PARTY_INCLUDE}/${name} SYMBOLIC)
endforeach()
add_library(third_party_headers INTERFACE)
target_include_directories(third_party_headers SYSTEM INTERFACE ${THIRD_PARTY_INCLUDE})
