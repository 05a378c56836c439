// The sub-commands of plughost scene. Each takes the arguments after its name and returns the
// exit code, as the commands of commands.h do.
#pragma once

#include <string>

#include "cli/commands.h"

int RunSceneAddDummy(const Arguments& arguments);
int RunSceneCreateDummy(const Arguments& arguments);
int RunSceneImport(const Arguments& arguments);
// The nodes of a .gltf or .glb file into the scene file; RunSceneImport hands such a file on.
int RunSceneImportGltf(const std::string& scenePath, const std::string& gltfPath);
int RunSceneExport(const Arguments& arguments);
int RunSceneCopy(const Arguments& arguments);
int RunSceneDump(const Arguments& arguments);
// The commands that look at a scene through a viewport and leave the file as it is.
int RunSceneRender(const Arguments& arguments);
int RunScenePick(const Arguments& arguments);
int RunSceneSnap(const Arguments& arguments);
int RunSceneBounds(const Arguments& arguments);
