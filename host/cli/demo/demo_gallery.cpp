#include "cli/demo/demo_gallery.h"

#include <cstdio>
#include <vector>

#include "cli/command_rules.h"
#include "cli/demo/demo_application.h"
#include "cli/demo/demo_view_samples.h"
#include "cli/scene/scene_support.h"
#include "cli/scene/scene_view_support.h"
#include "dravick/resource.h"
#include "drive/screenshot.h"
#include "drive/ui_input.h"
#include "formats/image_file.h"
#include "formats/obj_file.h"
#include "host.h"
#include "scene/scene_objects.h"
#include "viewport/viewport_navigation.h"

namespace {
const int kQuillanFrames = 4;  // as the samples ran it
const int kStripScale = 3;     // the frames are small: each pixel shows as 3 x 3
const int kStripGap = 12;      // pixels of white between two frames

// The pieces' wire colours, one per material ID in turn.
const Point3 kPieceColors[] = {Point3(1.0f, 0.55f, 0.1f),  Point3(0.3f, 0.85f, 0.3f),
                               Point3(0.35f, 0.55f, 1.0f), Point3(0.95f, 0.3f, 0.85f),
                               Point3(1.0f, 0.9f, 0.2f),   Point3(0.3f, 0.9f, 0.9f)};

// dravick's "Split Objects" on the surface that the view samples wrote, as a user runs it, and
// the pieces in the Perspective view, each in its own colour.
bool DravickSplitPicture(const std::string& folder) {
  ObjMesh surface;
  std::string problem;
  if (!ReadObjFile(folder + "\\surface.obj", surface, problem)) {
    CommandFailure("demo", kExitUsage, problem);
    return false;
  }
  Host host;
  host.LoadPlugins();
  TriObject* mesh = NewEditableMesh(surface.mesh);
  if (!mesh) return false;
  host.scene.Select(host.scene.AddNode(mesh, "Surface"));
  if (!host.OpenUtility("dravick") || !host.UtilityPage()) return false;
  ClickControl(host.UtilityPage(), IDC_SPLIT_OBJECTS);
  host.CloseUtility();
  std::vector<HostNode*> pieces = host.scene.Nodes();
  printf("dravick \"Split Objects\" on Surface: %d pieces\n", (int)pieces.size());
  if (pieces.size() < 2) return false;
  for (size_t i = 0; i < pieces.size(); i++)
    pieces[i]->SetWireColor(kPieceColors[i % (sizeof(kPieceColors) / sizeof(kPieceColors[0]))]);
  HostViewport view(host.scene, ViewKind::Persp, 800, 600);
  ZoomExtents(view, host.scene, host.scene.time);
  view.Redraw(host.scene.time);
  std::string picture = folder + "\\dravick_split.png";
  if (SaveSceneFileFor("demo", host, folder + "\\dravick_split.scene") != 0) return false;
  if (WriteCanvasPng(view.Picture(), picture, problem)) return Wrote(true, picture);
  CommandFailure("demo", kExitUsage, problem);
  return false;
}

// The frames that the quillan sample wrote, in a row on white.
bool QuillanStrip(const std::string& folder) {
  std::vector<Image16> frames(kQuillanFrames);
  std::string problem;
  int width = 0, height = 0;
  for (int i = 0; i < kQuillanFrames; i++) {
    std::string path = folder + "\\quillan_frame_" + std::to_string(i) + ".png";
    if (!ReadPng16(path, frames[i], problem)) {
      CommandFailure("demo", kExitUsage, problem);
      return false;
    }
    width += frames[i].width * kStripScale + (i > 0 ? kStripGap : 0);
    if (frames[i].height * kStripScale > height) height = frames[i].height * kStripScale;
  }
  std::vector<unsigned char> rgb((size_t)width * height * 3, 255);
  int left = 0;
  for (const Image16& frame : frames) {
    for (int y = 0; y < frame.height * kStripScale; y++)
      for (int x = 0; x < frame.width * kStripScale; x++)
        for (int c = 0; c < 3; c++) {
          size_t from = ((size_t)(y / kStripScale) * frame.width + x / kStripScale) * 4 + c;
          rgb[((size_t)y * width + left + x) * 3 + c] = (unsigned char)(frame.rgba[from] >> 8);
        }
    left += frame.width * kStripScale + kStripGap;
  }
  std::string picture = folder + "\\quillan_frames.png";
  return Wrote(WritePng8(picture, width, height, 3, rgb.data()), picture);
}

}  // namespace

bool RunGalleryPictures(const std::string& folder) {
  bool complete = DravickSplitPicture(folder);
  complete = QuillanStrip(folder) && complete;
  return ApplicationPicture(folder) && complete;
}
