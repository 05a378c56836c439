# add_plugin(NAME EXTENSION SOURCES... ): one plug-in library with its resources and .def file,
# the frame linked in, written to bin/plugins as NAME.EXTENSION.
function(add_plugin name extension)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ${extension}
    RUNTIME_OUTPUT_DIRECTORY ${PLUGIN_OUTPUT_DIRECTORY})
  target_link_libraries(${name} PRIVATE frame hostsdk comctl32 user32 gdi32)
endfunction()
