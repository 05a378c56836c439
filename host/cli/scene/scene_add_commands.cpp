// plughost scene add-dummy and plughost scene import: one new node in a scene file (or the nodes of
// a glTF file, scene_gltf_commands.cpp).
//
// add-dummy makes a DummyHelper through fennock's class descriptor, as create mode would, and
// sets the fields given on it through its own Load, from chunks laid out as its Save writes them;
// the fields not given keep the class defaults. The node is named as the host names new nodes
// ("Dummy01", "Dummy02", ...) unless --name gives one. This is a scripting door for tests and
// demos; artists create helpers by mouse.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"
#include "fennock/dummy_helper_ids.h"
#include "files/file_names.h"
#include "formats/gltf_file.h"
#include "formats/mesh_axes.h"
#include "formats/obj_file.h"
#include "scene/chunk_io.h"
#include "scene/scene_objects.h"

namespace {
const char* const kAddDummy = "add-dummy";
const char* const kImport = "import";

// The fields that add-dummy sets, as the chunks the helper's Load reads.
struct DummyFields {
  SceneChunkWriter chunks;
  bool hasPosition = false;
  Point3 position;
  std::string name;

  template <class Field>
  void Put(uint16_t id, const Field& value) {
    chunks.BeginChunk(id);
    chunks.Write(&value, sizeof(value));
    chunks.EndChunk();
  }
};

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseDummyOptions(const Arguments& arguments, std::string& scenePath,
                              DummyFields& fields) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    const std::string value = hasValue ? arguments[i + 1] : "";
    float numbers[3];
    if (argument == "--at") {
      if (!hasValue || !ParseFloats(value, 3, numbers)) return "--at takes X,Y,Z";
      fields.hasPosition = true;
      fields.position = Point3(numbers[0], numbers[1], numbers[2]);
      i++;
    } else if (argument == "--size" || argument == "--axis") {
      if (!hasValue || !ParseFloat(value, numbers[0]) || numbers[0] < 0.0f)
        return argument + " takes a length of 0 or more";
      fields.Put(argument == "--size" ? kDummyChunkEdgeLength : kDummyChunkAxisLength, numbers[0]);
      i++;
    } else if (argument == "--color") {
      if (!hasValue || !ParseFloats(value, 3, numbers)) return "--color takes R,G,B";
      for (float component : numbers)
        if (component < 0.0f || component > 1.0f)
          return "--color takes R,G,B with each value from 0 to 1";
      fields.Put(kDummyChunkObjectColor, Point3(numbers[0], numbers[1], numbers[2]));
      i++;
    } else if (argument == "--name") {
      if (!hasValue || value.empty()) return "--name needs a node name";
      fields.name = value;
      i++;
    } else if (argument == "--sphere") {
      fields.Put(kDummyChunkObjectType, kDummyObjectTypeSphere);
    } else if (argument == "--no-box") {
      fields.Put(kDummyChunkShowBoundingObject, (int)0);
    } else if (argument == "--no-tripod") {
      fields.Put(kDummyChunkShowAxisTripod, (int)0);
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 1)
    return "needs one SCENE (plughost scene add-dummy SCENE [--at X,Y,Z] [--size S] [--sphere] "
           "[--color R,G,B] [--no-box] [--no-tripod] [--axis L] [--name NAME])";
  scenePath = paths[0];
  return CheckEditPaths(scenePath, {{}, {}, ""});
}

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseImportOptions(const Arguments& arguments, std::string& scenePath,
                               std::string& meshPath, std::string& name, UpAxis& up) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    if (argument == "--name") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return "--name needs a node name";
      name = arguments[++i];
    } else if (argument == "--up") {
      if (i + 1 >= arguments.size() || !ParseUpAxis(arguments[i + 1], up))
        return "--up takes y (the model's tool keeps Y up) or z";
      i++;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 2)
    return "needs SCENE and MESH.obj, IN.gltf or IN.glb (plughost scene import SCENE "
           "MESH.obj|IN.gltf|IN.glb [--name NAME] [--up y|z])";
  scenePath = paths[0];
  meshPath = paths[1];
  return CheckEditPaths(scenePath, {{meshPath}, {}, ""});
}

// The helper's Load takes the fields from the chunks.
bool SetFields(Object* helper, const DummyFields& fields) {
  const std::vector<uint8_t>& bytes = fields.chunks.Bytes();
  SceneChunkReader reader(bytes.data(), bytes.size());
  ChunkLoad load(reader);
  SceneChunkError error;
  return helper->Load(&load) == IO_OK && load.Sound(error);
}
}  // namespace

int RunSceneAddDummy(const Arguments& arguments) {
  std::string scenePath;
  DummyFields fields;
  std::string problem = ParseDummyOptions(arguments, scenePath, fields);
  if (!problem.empty()) return SceneFailure(kAddDummy, kExitUsage, problem);

  Host host;
  host.LoadPlugins();
  FileLock lock;  // held until the scene is saved
  int opened = OpenSceneFileToEdit(kAddDummy, host, scenePath, true, lock);
  if (opened != kExitDone) return opened;
  int taken = RefuseTakenName(kAddDummy, host, scenePath, fields.name);
  if (taken != kExitDone) return taken;
  ClassDesc* desc =
      FindClassDesc(host, HELPER_CLASS_ID, Class_ID(kDummyHelperClassIdA, kDummyHelperClassIdB));
  if (!desc)
    return SceneFailure(kAddDummy, kExitFailed,
                        PluginNotLoaded(host.plugins, "fennock.dlo") + "; it provides DummyHelper");
  Object* helper = static_cast<Object*>(desc->Create(FALSE));
  if (!helper) return SceneFailure(kAddDummy, kExitFailed, "the DummyHelper class made no object");
  if (!SetFields(helper, fields)) {
    helper->DeleteThis();
    return SceneFailure(kAddDummy, kExitFailed, "the DummyHelper did not take the fields given");
  }
  INode* node = host.ip.CreateObjectNode(helper);  // the scene owns the helper from here on
  if (!node) return SceneFailure(kAddDummy, kExitFailed, "the host made no node for the helper");
  if (!fields.name.empty()) node->SetName(fields.name.c_str());
  if (fields.hasPosition) {
    Matrix3 tm;
    tm.SetTrans(fields.position);
    node->SetNodeTM(host.ip.GetTime(), tm);
  }
  int saved = SaveSceneFileFor(kAddDummy, host, scenePath);
  if (saved == kExitDone) printf("%s\n", EscapedName(node->GetName()).c_str());
  return saved;
}

int RunSceneImport(const Arguments& arguments) {
  std::string scenePath, meshPath, name;
  UpAxis up = UpAxis::kZ;
  std::string problem = ParseImportOptions(arguments, scenePath, meshPath, name, up);
  if (!problem.empty()) return SceneFailure(kImport, kExitUsage, problem);
  GltfFormat format;
  if (GltfFormatOfPath(meshPath, format)) {
    if (!name.empty())
      return SceneFailure(kImport, kExitUsage,
                          "--name names the node of an OBJ mesh; a glTF file's nodes keep theirs");
    if (up == UpAxis::kY)
      return SceneFailure(kImport, kExitUsage,
                          "--up turns an OBJ mesh; a glTF file is Y up by its format and is "
                          "always turned to Z up");
    return RunSceneImportGltf(scenePath, meshPath);
  }
  ObjMesh obj;
  if (!ReadObjFile(meshPath, obj, problem)) return SceneFailure(kImport, kExitUsage, problem);
  TurnToZUp(obj.mesh, up);

  Host host;
  host.LoadPlugins();
  FileLock lock;  // held until the scene is saved
  int opened = OpenSceneFileToEdit(kImport, host, scenePath, true, lock);
  if (opened != kExitDone) return opened;
  int taken = RefuseTakenName(kImport, host, scenePath, name);
  if (taken != kExitDone) return taken;
  TriObject* mesh = NewEditableMesh(obj.mesh);
  if (!mesh)
    return SceneFailure(kImport, kExitUsage, DescribeTooLargeMesh(meshPath, obj.mesh.numFaces));
  HostNode* node = host.scene.AddNode(mesh, name.empty() ? FileStem(meshPath) : name);
  int saved = SaveSceneFileFor(kImport, host, scenePath);
  if (saved == kExitDone) printf("%s\n", EscapedName(node->GetName()).c_str());
  return saved;
}
