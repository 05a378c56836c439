// A host's scene as glTF nodes and back (formats/gltf_file.h holds the files): editable meshes
// (and objects that convert to one) as meshes, DummyHelpers as nodes whose extras hold their six
// stored fields by name, made again through fennock's class when read.
#pragma once

#include <string>
#include <vector>

#include "formats/gltf_file.h"
#include "scene/scene.h"
#include "scene/scene_object_classes.h"

enum class GltfHelpers {
  kEmpties,  // a helper is a node without a mesh
  kLines,    // and also gets a LINES mesh of what its display draws
};

// The glTF scene of the scene's nodes, in node order, each with its object transform; `classes`
// save the helpers' fields. Meshes that a conversion made for the export are kept in
// `converted` while `gltf` points to them. False with the node and the reason when a helper's
// fields cannot be had.
bool GltfOfScene(Scene& scene, const SceneObjectClasses& classes, GltfHelpers helpers,
                 GltfScene& gltf, std::vector<OwnedObject>& converted, std::string& problem);

// The line segments (pairs of points) that a DummyHelper of these fields draws: its box or
// sphere when shown, and its tripod's arrows at their own length when shown.
std::vector<Point3> DummyHelperLines(const std::vector<GltfObjectField>& fields);

// Adds the glTF scene's nodes to the scene: meshes as editable meshes, DummyHelpers through
// fennock's class as `classes` make it, from their fields (a field left out keeps the class
// default). Nodes
// without a name get the host's next name. Nodes of a class the host does not know are skipped
// with a note. False with the reason when an object cannot be made (the nodes made before stay,
// for the caller to drop by not saving).
bool AddGltfNodes(Scene& scene, const SceneObjectClasses& classes, const GltfScene& gltf,
                  std::vector<HostNode*>& added, std::vector<std::string>& notes,
                  std::string& problem);
