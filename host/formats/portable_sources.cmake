# Sources that build without <windows.h>; the native build takes them from here too.
set(portable_sources obj_numbers.cpp obj_reader.cpp obj_writer.cpp pam_codec.cpp png_decoder.cpp
                     png_encoder.cpp)
