// The glTF files the tests export, kept for the Khronos validator: the test programs run under
// Wine, where node cannot, so they leave a copy of each file in bin\gltf-exports\PROGRAM and the
// ctest entry gltf_validator (tools/validate-gltf.js) checks every file there once they are done.
#pragma once

#include <string>

// bin\gltf-exports\PROGRAM, PROGRAM the test program's name; emptied on the first call of a run.
std::string GltfExportFolder();
// Keeps the bytes as `name` (a .gltf or .glb name) for the validator.
void KeepForValidator(const std::string& name, const std::string& bytes);
// Keeps a copy of the file as `name`.
void KeepFileForValidator(const std::string& name, const std::string& path);
