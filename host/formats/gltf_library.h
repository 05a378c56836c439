// tinygltf as the host builds it: no image decoding or encoding (the host reads no textures) and
// no file access of its own, so that every file it reads goes through the host's checked reads
// (gltf_reader.cpp gives it those callbacks). Included by the glTF files in place of
// tiny_gltf.h itself; gltf_library.cpp holds the implementation.
#pragma once

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
