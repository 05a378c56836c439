// plughost scene copy SCENE NAME [--name NEWNAME]: copies a node as the host's clone does. The
// node's object is copied through its own Clone; the new node takes the source's transform,
// object offset and material, and is named after the source with the next free number
// ("Dummy01" gives "Dummy02") unless --name gives a name.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"

namespace {
const char* const kCopy = "copy";

// The objects copied here hold no references to map.
class NoReferences : public RemapDir {
 public:
  RefTargetHandle FindMapping(RefTargetHandle) override { return nullptr; }
};

// "Dummy" for "Dummy07"; the whole name when it is all digits.
std::string BaseName(const std::string& name) {
  size_t end = name.find_last_not_of("0123456789");
  return end == std::string::npos ? name : name.substr(0, end + 1);
}
}  // namespace

int RunSceneCopy(const Arguments& arguments) {
  std::vector<std::string> positional;
  std::string newName;
  for (size_t i = 0; i < arguments.size(); i++) {
    if (arguments[i] == "--name") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        return SceneFailure(kCopy, kExitUsage, "--name needs a node name");
      newName = arguments[++i];
    } else if (arguments[i].size() > 1 && arguments[i][0] == '-') {
      return SceneFailure(kCopy, kExitUsage, "unknown option " + arguments[i]);
    } else {
      positional.push_back(arguments[i]);
    }
  }
  if (positional.size() != 2)
    return SceneFailure(kCopy, kExitUsage,
                        "needs SCENE and NAME (plughost scene copy SCENE NAME [--name NEWNAME])");
  const std::string& scenePath = positional[0];
  const std::string& sourceName = positional[1];
  std::string problem = CheckEditPaths(scenePath, {{}, {}, ""});
  if (!problem.empty()) return SceneFailure(kCopy, kExitUsage, problem);

  Host host;
  host.LoadPlugins();
  FileLock lock;  // held until the scene is saved
  int opened = OpenSceneFileToEdit(kCopy, host, scenePath, false, lock);
  if (opened != kExitDone) return opened;
  HostNode* source = host.scene.FindNode(sourceName);
  if (!source)
    return SceneFailure(kCopy, kExitFailed, "no node named " + sourceName + " in " + scenePath);
  int taken = RefuseTakenName(kCopy, host, scenePath, newName);
  if (taken != kExitDone) return taken;
  NoReferences remap;
  Object* original = source->GetObjectRef();
  Object* copy = original ? static_cast<Object*>(original->Clone(remap)) : nullptr;
  if (!copy)
    return SceneFailure(kCopy, kExitFailed, "the object of " + sourceName + " cannot be copied");
  HostNode* node = host.scene.AddNode(
      copy, newName.empty() ? host.scene.NewNodeName(BaseName(sourceName)) : newName);
  node->PlaceNodeTM(source->GetNodeTM(host.scene.time, nullptr));
  node->PlaceObjectOffset(source->GetObjOffsetPos(), source->GetObjOffsetRot(),
                          source->GetObjOffsetScale());
  node->PlaceMaterial(source->GetMtl());
  int saved = SaveSceneFileFor(kCopy, host, scenePath);
  if (saved == kExitDone) printf("%s\n", EscapedName(node->GetName()).c_str());
  return saved;
}
