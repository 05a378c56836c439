// The scene file that the application shows: where it lives, whether the scene in the window
// differs from it, and the file commands on it (new, open, save, OBJ import and export). Every
// command that fails leaves the scene as it was and says why in one line naming the file.
//
// The caller lets go of the scene's nodes first (create mode ended, the modify panel closed)
// before New and Open, which replace them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/mesh_axes.h"
#include "host.h"
#include "scene/scene_file.h"

class AppDocument {
 public:
  explicit AppDocument(Host& host);  // a new scene, never saved
  AppDocument(const AppDocument&) = delete;
  AppDocument& operator=(const AppDocument&) = delete;

  const std::string& Path() const { return path; }  // empty for a scene never saved
  // The file's name without its folder, or "Untitled".
  std::string Title() const;

  // Whether the scene differs from the file as it was loaded or saved (a new scene: from the
  // empty scene). The selection does not count: picking objects changes no file.
  bool IsModified();

  // Deletes every node; the scene is a new one.
  void New();
  // Loads a scene file in place of the scene. kOk; kNodesRefused with the other nodes loaded and
  // `problem` naming what was left out (the scene then differs from the file); anything else
  // with the scene as it was.
  SceneFileResult Open(const std::string& scenePath, std::string& problem);
  // Saves the scene to the file, which the scene then belongs to. kOk, or the failure with the
  // file as it was.
  SceneFileResult SaveAs(const std::string& scenePath, std::string& problem);

  // Reads an OBJ file into a new editable mesh node named after the file, which alone is then
  // selected, a model whose `up` is Y turned to the host's Z up; or the nodes of a glTF file
  // (.gltf, .glb: scene/scene_gltf.h, always Y up), which alone are then selected, the last one
  // returned. Null, with the scene as it was, when the file does not read.
  HostNode* Import(const std::string& path, std::string& problem, UpAxis up = UpAxis::kZ);
  // Writes the mesh of a node whose object is an editable mesh, in the node's own coordinates,
  // with its vertex colours when it has them and its material IDs as "usemtl" names. False when
  // the node holds no editable mesh or the file cannot be written.
  bool Export(HostNode* node, const std::string& objPath, std::string& problem);
  // Writes every node of the scene as a glTF file (.gltf or .glb by its name), helpers as nodes
  // with their fields. False with the reason when the scene or the file cannot be written.
  bool ExportGltf(const std::string& gltfPath, std::string& problem);

 private:
  HostNode* ImportGltf(const std::string& gltfPath, std::string& problem);
  // The scene as a file would hold it with nothing selected; empty when it cannot be written.
  std::vector<uint8_t> Fingerprint();
  void MarkSaved();

  Host& host;
  std::string path;
  std::vector<uint8_t> savedFingerprint;
  bool savedKnown = false;  // false: the scene is taken as differing from its file
};
