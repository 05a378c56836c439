/*
 * Shows, picks, snaps to and measures the nodes of a scene through one graphics window. Each of
 * these evaluates a node's object at the given time, and drawing, picking and measuring then
 * branch: an object that converts to a triangle mesh is handled here, another is asked through its
 * own methods. Drawing, hit testing and snapping share the window's state, so they reset it for
 * each node before using it. Changes of size, zoom or target replace the whole projection and
 * leave the picture to the next Redraw.
 */
#include "viewport/viewport.h"

#include <cmath>

#include "viewport/mesh_display.h"

namespace {
const int kLabelMargin = 4;          // pixels from the viewport's top-left corner to its name
const int kSnapPreviewHalfSize = 3;  // the plus sign of a snap preview
const float kScreenScaleFactorPerPixel = 400.0f;

// The triangle mesh a node's object shows in the viewports: the object itself when it is the
// host's triangle-mesh object, else a conversion that this holds until it goes; none for an
// object that does not convert.
class ShownMesh {
 public:
  // Each early return leaves mesh null, so callers must test get() before using it.
  ShownMesh(Object* object, TimeValue t) {
    if (!object || !object->CanConvertToType(triObjectClassID)) return;
    Object* converted = object->ConvertToType(t, triObjectClassID);
    if (!converted) return;
    mesh = static_cast<TriObject*>(converted);
    // A conversion that returns another object made a temporary one, which the destructor deletes;
    // the node's own object must never be deleted here.
    temporary = converted != object;
  }
  ~ShownMesh() {
    if (temporary) mesh->DeleteThis();
  }
  // A copy would delete the same temporary mesh a second time.
  ShownMesh(const ShownMesh&) = delete;
  ShownMesh& operator=(const ShownMesh&) = delete;
  TriObject* get() const { return mesh; }

 private:
  TriObject* mesh = nullptr;
  bool temporary = false;
};

Object* ShownObject(HostNode* node, TimeValue t) {
  Object* object = node->GetObjectRef();
  return object ? object->Eval(t).obj : nullptr;
}

int Rounded(double value) { return NearestPixel(value); }

// Halves go up: with a spacing of 10, 14.9 gives 10, 15 gives 20 and -15 gives -10. The spacing
// must not be zero, which SnapPoint checks before calling.
double SnapToSpacing(double value, double spacing) {
  return std::floor(value / spacing + 0.5) * spacing;
}
}  // namespace

HostViewport::HostViewport(Scene& hostScene, ViewKind kind, int width, int height, float zoom)
    : scene(hostScene) {
  // SetView can refuse a size; the second call then gives the window a view of the same kind and
  // zoom at 1 x 1.
  if (!graphics.SetView(ViewProjection(kind, width, height, zoom)))
    graphics.SetView(ViewProjection(kind, 1, 1, zoom));
}

bool HostViewport::SetSize(int width, int height) {
  // Checked here because ViewProjection silently turns a side below 1 into 1, so a bad size would
  // otherwise be taken as a valid one.
  if (width < 1 || height < 1 || width > PixelCanvas::kMaxSide || height > PixelCanvas::kMaxSide)
    return false;
  const ViewProjection& view = Projection();
  return graphics.SetView(ViewProjection(view.Kind(), width, height, view.Zoom(), view.Target()));
}

bool HostViewport::SetZoom(float zoom) {
  // ViewProjection would replace an unusable zoom with 1 instead of reporting it.
  if (!IsUsableZoom(zoom)) return false;
  const ViewProjection& view = Projection();
  return graphics.SetView(
      ViewProjection(view.Kind(), view.Width(), view.Height(), zoom, view.Target()));
}

bool HostViewport::SetTarget(const Point3& target) {
  if (!IsFinitePoint(target)) return false;
  const ViewProjection& view = Projection();
  return graphics.SetView(
      ViewProjection(view.Kind(), view.Width(), view.Height(), view.Zoom(), target));
}

// Proportional to the world units a pixel covers at the point: a parallel view at zoom 0.5 gives
// 200 everywhere, while in perspective the factor grows with depth.
float HostViewport::GetScreenScaleFactor(const Point3 worldPoint) {
  return kScreenScaleFactorPerPixel * Projection().PixelSize(worldPoint);
}

// Tries the objects first; only when none offers a point does it place the cursor on a plane and,
// if asked, round to the grid there.
Point3 HostViewport::SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d, DWORD flags) {
  IPoint2 cursor = in;  // in and out may be the same point
  if (snapSettings.objectSnap) {
    SnapInfo snap;
    if (SnapToObjects(scene.time, cursor, snapSettings.strength, flags, snap)) {
      out = IPoint2(Rounded(snap.bestScreen.x), Rounded(snap.bestScreen.y));
      return snap.bestWorld;
    }
  }
  const ViewProjection& view = Projection();
  Matrix3 plane = view.ConstructionPlane();
  Point3 world;
  // The caller's plane is used only if the ray through the cursor meets it; seen edge-on, it gives
  // way to the view's construction plane. The variable plane must end up as the one world lies on,
  // because the grid step below works in its coordinates.
  if (plane2d && view.PlanePoint(cursor.x, cursor.y, *plane2d, world))
    plane = *plane2d;
  else
    view.PlanePoint(cursor.x, cursor.y, plane, world);
  if (snapSettings.gridSnap && snapSettings.gridSpacing > 0.0f) {
    // The inverse takes the point into the plane's own axes, where the grid runs along x and y:
    // with a spacing of 10, (14, 26) becomes (10, 30) before going back to the world.
    Point3 inPlane = world * Inverse(plane);
    inPlane.x = (float)SnapToSpacing(inPlane.x, snapSettings.gridSpacing);
    inPlane.y = (float)SnapToSpacing(inPlane.y, snapSettings.gridSpacing);
    // Removes the small height that rounding leaves, so the snapped point stays on the plane.
    inPlane.z = 0.0f;
    world = inPlane * plane;
  }
  // Grid snapping may have moved the point away from the cursor, so its pixel is worked out anew;
  // a point that cannot be projected reports the cursor's pixel.
  ScreenPoint screen;
  if (view.Project(world, screen))
    out = IPoint2(Rounded(screen.x), Rounded(screen.y));
  else
    out = cursor;
  return world;
}

void HostViewport::SnapPreview(const IPoint2& in, IPoint2& out, Matrix3* plane2d, DWORD flags) {
  SnapPoint(in, out, plane2d, flags);
  PixelCanvas& canvas = graphics.Canvas();
  // Must come before the marker is drawn, or the kept pixels would already contain the mark.
  canvas.Keep(out.x, out.y, kSnapPreviewHalfSize);
  canvas.Marker(out.x, out.y, 0.0, PLUS_SIGN_MRKR, PackColor(GetUIColor(UI_COLOR_SNAP_PREVIEW)),
                false);
  // An empty std::function throws when called, and setting this callback is optional.
  if (pictureChanged) pictureChanged();
}

void HostViewport::Redraw(TimeValue t) {
  PixelCanvas& canvas = graphics.Canvas();
  canvas.Clear(PackColor(GetUIColor(UI_COLOR_VIEWPORT_BACKGROUND)));
  for (HostNode* node : scene.Nodes()) DrawNode(t, node);
  // Drawn last and without a depth test, so no node can cover the name.
  canvas.Text(kLabelMargin, kLabelMargin, 0.0, ViewLabel(Projection().Kind()),
              PackColor(GetUIColor(UI_COLOR_VIEWPORT_LABEL)), false);
}

void HostViewport::DrawNode(TimeValue t, HostNode* node) {
  Object* object = ShownObject(node, t);
  if (!object) return;
  // Clears what the previous node left in the window and starts from this node's wire colour,
  // which stays in force when neither colour below is set.
  graphics.ResetState(node->WireColor());
  ShownMesh mesh(object, t);
  if (!mesh.get()) {
    object->Display(t, node, this, 0);
    return;
  }
  bool selected = node->Selected() != 0, frozen = node->IsFrozen() != 0;
  Mesh& wires = mesh.get()->mesh;
  graphics.setTransform(node->GetObjectTM(t, nullptr));
  // A selected mesh with vertex colours keeps them, so that colours painted into the selection
  // show at once; the corners of its box say that it is selected.
  bool colored = !frozen && MeshHasVertexColors(wires);
  // A frozen mesh never counts as coloured, so one that is both selected and frozen takes the
  // selection colour.
  if (selected && !colored)
    graphics.setColor(LINE_COLOR, GetUIColor(UI_COLOR_SELECTION));
  else if (frozen)
    graphics.setColor(LINE_COLOR, GetUIColor(UI_COLOR_FROZEN));
  // The last argument is false in exactly the cases where a colour was set above.
  DrawMeshWires(graphics, wires, !frozen && (colored || !selected));
  if (selected && colored) DrawSelectionCorners(graphics, wires.getBoundingBox());
}

std::vector<HostNode*> HostViewport::Pick(TimeValue t, const PickArea& area) {
  std::vector<HostNode*> hits;
  // A point pick is never a window, even with crossing false.
  bool window = area.type != POINT_RGN && !area.crossing;
  for (HostNode* node : scene.Nodes()) {
    if (node->IsFrozen()) continue;
    if (window && !WorldBoxInside(t, node, area)) continue;
    if (HitsNode(t, node, area)) hits.push_back(node);
  }
  return hits;
}

bool HostViewport::HitsNode(TimeValue t, HostNode* node, const PickArea& area) {
  Object* object = ShownObject(node, t);
  if (!object) return false;
  graphics.ResetState(node->WireColor());
  IPoint2 points[2] = {area.points[0], area.points[1]};
  ShownMesh mesh(object, t);
  if (!mesh.get())
    return object->HitTest(t, node, area.type, area.crossing ? 1 : 0, 0, points, this) != 0;
  // Relies on Pick having run WorldBoxInside first; without that check each mesh would count as
  // hit by a window.
  if (area.type != POINT_RGN && !area.crossing) return true;  // its box lies inside the window
  HitRegion region;
  MakeHitRegion(region, area.type, 1, kHostPickTolerance, points);
  graphics.setTransform(node->GetObjectTM(t, nullptr));
  // Adds pick mode and drops illumination while keeping the other limits; the next ResetState
  // comes before another node is drawn or tested.
  graphics.setRndLimits((graphics.getRndLimits() & ~GW_ILLUM) | GW_PICK);
  graphics.setHitRegion(&region);
  // Must precede the drawing, so that the code read afterwards comes from this mesh alone.
  graphics.clearHitCode();
  DrawMeshWires(graphics, mesh.get()->mesh, false);
  return graphics.checkHitCode() != FALSE;
}

bool HostViewport::WorldBoxInside(TimeValue t, HostNode* node, const PickArea& area) {
  Box3 box = Boxes(t, node, false).world;
  if (box.IsEmpty()) return false;
  HitRegion window;
  IPoint2 points[2] = {area.points[0], area.points[1]};
  MakeHitRegion(window, area.type, 0, 0, points);
  PickRegion inside(window);
  // The bits of corner choose the maximum or minimum of x, y and z: 5 is maximum x, minimum y,
  // maximum z. Rectangles and circles are convex, so testing the eight corners is enough.
  for (int corner = 0; corner < 8; corner++) {
    Point3 p((corner & 1) ? box.pmax.x : box.pmin.x, (corner & 2) ? box.pmax.y : box.pmin.y,
             (corner & 4) ? box.pmax.z : box.pmin.z);
    ScreenPoint screen;
    // A corner on or behind the perspective near plane has no pixel, so the node does not count as
    // inside.
    if (!Projection().Project(p, screen)) return false;
    if (!inside.PointInside(Rounded(screen.x), Rounded(screen.y))) return false;
  }
  return true;
}

bool HostViewport::SnapToObjects(TimeValue t, const IPoint2& cursor, int strength, DWORD flags,
                                 SnapInfo& snap) {
  snap = SnapInfo();
  snap.snapType = SNAP_3D;
  snap.strength = strength;
  snap.vertPriority = 1;
  snap.flags = flags;
  snap.plane = Projection().ConstructionPlane();
  // Remembers the priority of a fresh record. All objects receive the same record, and a priority
  // that differs at the end means that one of them offered a point.
  const int unsnappedPriority = snap.priority;
  IPoint2 point = cursor;
  for (HostNode* node : scene.Nodes()) {
    if (node->IsFrozen()) continue;
    Object* object = ShownObject(node, t);
    if (!object) continue;
    graphics.ResetState(node->WireColor());
    object->Snap(t, node, &snap, &point, this);
  }
  return snap.priority != unsnappedPriority;
}

NodeBoxes HostViewport::Boxes(TimeValue t, HostNode* node, bool zoomExtents) {
  NodeBoxes boxes;
  Object* object = node ? ShownObject(node, t) : nullptr;
  if (!object) return boxes;
  // Holds a converted mesh until the function returns, after its box has been copied out.
  ShownMesh mesh(object, t);
  if (mesh.get()) {
    boxes.local = mesh.get()->mesh.getBoundingBox();
    boxes.world = boxes.local * node->GetObjectTM(t, nullptr);
    return boxes;
  }
  // The two calls bracket the queries; a return added between them would leave the object in its
  // zoom display state.
  if (zoomExtents) object->SetExtendedDisplay(EXT_DISP_ZOOM_EXT);
  object->GetWorldBoundBox(t, node, this, boxes.world);
  object->GetLocalBoundBox(t, node, this, boxes.local);
  if (zoomExtents) object->SetExtendedDisplay(EXT_DISP_NONE);
  return boxes;
}

void SelectPicked(Scene& scene, const std::vector<HostNode*>& hits, bool pointPick) {
  scene.ClearSelection();
  if (hits.empty()) return;
  if (pointPick) {
    // Taking the last entry relies on hits being in scene order, as Pick returns them and Redraw
    // draws them.
    scene.Select(hits.back());
    return;
  }
  for (HostNode* node : hits) scene.Select(node);
}
