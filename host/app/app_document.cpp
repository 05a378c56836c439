/*
 * Ties the host's scene to one file path and tells whether the two differ by comparing bytes.
 * Fingerprint writes the scene into memory, MarkSaved keeps that result, and IsModified writes the
 * scene again and compares. New, Open and SaveAs move the path and the kept bytes together, while
 * imports and exports leave both alone, so imported nodes count as a change.
 */
#include "app/app_document.h"

#include "files/file_names.h"
#include "formats/gltf_file.h"
#include "formats/obj_file.h"
#include "scene/scene_gltf.h"
#include "scene/scene_objects.h"

namespace {
// The host's editable mesh of a node, or null.
TriObject* EditableMeshOf(HostNode* node) {
  Object* object = node ? node->GetObjectRef() : nullptr;
  // The class ID check is what makes the cast below valid.
  if (!object || object->ClassID() != triObjectClassID) return nullptr;
  return static_cast<TriObject*>(object);
}
}  // namespace

// The scene as it stands at construction becomes the baseline for IsModified.
AppDocument::AppDocument(Host& runningHost) : host(runningHost) { MarkSaved(); }

std::string AppDocument::Title() const { return path.empty() ? "Untitled" : FileNameOf(path); }

// An unknown baseline answers true without writing anything. Otherwise each call writes the whole
// scene to memory, so the cost grows with the scene.
bool AppDocument::IsModified() { return !savedKnown || Fingerprint() != savedFingerprint; }

void AppDocument::New() {
  std::vector<StagedNode> none;
  host.scene.ReplaceNodes(none);
  path.clear();
  MarkSaved();
}

SceneFileResult AppDocument::Open(const std::string& scenePath, std::string& problem) {
  SceneObjectClasses classes(host.plugins);
  SceneFileReport report;
  SceneFileResult result = LoadSceneFile(scenePath, classes, host.scene, report);
  switch (result) {
    case SceneFileResult::kOk:
      path = scenePath;
      // The baseline comes from the loaded scene, not from the file's bytes, so a file that the
      // writer would lay out differently still opens as unmodified.
      MarkSaved();
      break;
    case SceneFileResult::kNodesRefused:
      // Saving over the file would lose the nodes left out: the scene counts as changed.
      path = scenePath;
      savedKnown = false;
      problem = scenePath + ": " + report.problem;
      break;
    // The path and the baseline stay those of the former scene, which is still in place.
    case SceneFileResult::kBroken: problem = scenePath + ": " + report.problem; break;
    default: problem = report.problem; break;  // it names the file
  }
  return result;
}

SceneFileResult AppDocument::SaveAs(const std::string& scenePath, std::string& problem) {
  SceneObjectClasses classes(host.plugins);
  SceneFileResult result = SaveSceneFile(host.scene, classes, scenePath, problem);
  if (result != SceneFileResult::kOk) {
    if (result != SceneFileResult::kUnwritable)
      problem = "cannot save " + scenePath + ": " + problem;
    return result;
  }
  // Reached only after a successful write, so a failed save keeps the old path and baseline.
  path = scenePath;
  MarkSaved();
  return result;
}

// The parameter hides the member of the same name, so an import cannot change which file the scene
// belongs to.
HostNode* AppDocument::Import(const std::string& path, std::string& problem, UpAxis up) {
  GltfFormat format;
  if (GltfFormatOfPath(path, format)) return ImportGltf(path, problem);
  const std::string& objPath = path;
  ObjMesh obj;
  if (!ReadObjFile(objPath, obj, problem)) return nullptr;
  TurnToZUp(obj.mesh, up);
  TriObject* mesh = NewEditableMesh(obj.mesh);
  if (!mesh) {
    problem = DescribeTooLargeMesh(objPath, obj.mesh.numFaces);
    return nullptr;
  }
  // The scene is first touched here, after the last failure exit, so a failed OBJ import has
  // nothing to undo.
  HostNode* node = host.scene.AddNode(mesh, FileStem(objPath));
  host.scene.ClearSelection();
  host.scene.Select(node);
  return node;
}

bool AppDocument::Export(HostNode* node, const std::string& objPath, std::string& problem) {
  TriObject* mesh = EditableMeshOf(node);
  if (!mesh) {
    problem = "only an editable mesh can be exported as OBJ";
    return false;
  }
  ObjWriteOptions options;
  options.vertexColors = true;
  options.writeMaterials = true;
  return WriteObjFile(objPath, mesh->mesh, options, problem);
}

HostNode* AppDocument::ImportGltf(const std::string& gltfPath, std::string& problem) {
  GltfScene gltf;
  if (!ReadGltfFile(gltfPath, gltf, problem)) return nullptr;
  SceneObjectClasses classes(host.plugins);
  std::vector<HostNode*> added;
  std::vector<std::string> notes;  // what was skipped; the nodes taken are what the user sees
  bool taken = AddGltfNodes(host.scene, classes, gltf, added, notes, problem);
  // Success without a single node is turned into a failure, because added.back() below needs at
  // least one element.
  if (taken && added.empty()) {
    taken = false;
    problem = "no mesh or helper the host can take";
  }
  if (!taken) {
    // Nodes added before the failure are taken out again.
    for (HostNode* node : added) node->Delete(host.scene.time, 0);
    problem = gltfPath + ": " + problem;
    return nullptr;
  }
  host.scene.ClearSelection();
  for (HostNode* node : added) host.scene.Select(node);
  return added.back();
}

bool AppDocument::ExportGltf(const std::string& gltfPath, std::string& problem) {
  SceneObjectClasses classes(host.plugins);
  GltfScene gltf;
  std::vector<OwnedObject> converted;
  // The whole scene is converted in memory first, so a failure here returns before the file is
  // touched.
  if (!GltfOfScene(host.scene, classes, GltfHelpers::kEmpties, gltf, converted, problem))
    return false;
  return WriteGltfFile(gltfPath, gltf, problem);
}

std::vector<uint8_t> AppDocument::Fingerprint() {
  // The selection would otherwise be part of the bytes. Keep the code below free of early returns,
  // since the loop at the end has to give the user's selection back.
  std::vector<HostNode*> selected = host.scene.Selection();
  host.scene.ClearSelection();
  SceneObjectClasses classes(host.plugins);
  std::vector<uint8_t> bytes;
  std::string problem;
  // Bytes left by a failed write must not pass for a fingerprint. Empty means unknown to
  // MarkSaved, and it differs from any known baseline in IsModified.
  if (WriteSceneBytes(host.scene, classes, bytes, problem) != SceneFileResult::kOk) bytes.clear();
  for (HostNode* node : selected) host.scene.Select(node);
  return bytes;
}

void AppDocument::MarkSaved() {
  savedFingerprint = Fingerprint();
  // A scene that cannot be written has no fingerprint to compare with.
  savedKnown = !savedFingerprint.empty();
}
