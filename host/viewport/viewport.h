// A viewport of the host: one view of the scene at a size and a zoom, with its graphics window
// and its picture. It draws every node, picks nodes, finds the snap point the objects offer and
// measures nodes' boxes, for the view panel's windows and for the command line alike.
#pragma once

#include <functional>
#include <vector>

#include "hostsdk/viewport.h"
#include "scene/scene.h"
#include "viewport/graphics_window.h"

// The pick tolerance the host uses for the objects it picks itself (editable meshes).
const int kHostPickTolerance = 4;

struct ViewportSnapSettings {
  bool gridSnap = false;
  float gridSpacing = 10.0f;  // world units; a spacing that is not positive snaps to nothing
  bool objectSnap = false;
  int strength = 8;  // pixels around the cursor where an object's snap point counts
};

// What a pick asks for: the region type and its screen points as MakeHitRegion takes them (a
// point; two corners; a centre and a point on the circle).
struct PickArea {
  int type = POINT_RGN;  // POINT_RGN, RECT_RGN or CIRCLE_RGN
  bool crossing = true;  // for an area: whatever touches it; false (a window): wholly inside
  IPoint2 points[2];
};

struct NodeBoxes {
  Box3 world;
  Box3 local;
};

class HostViewport : public ViewExp {
 public:
  // A view of `scene`. A size the picture cannot have (a side outside 1..PixelCanvas::kMaxSide,
  // or no memory) gives a viewport of 1 x 1 pixel, and a zoom that is not positive and finite a
  // zoom of 1: callers that take sizes from outside check them first (or read Projection()).
  HostViewport(Scene& scene, ViewKind kind, int width, int height, float zoom = 1.0f);
  HostViewport(const HostViewport&) = delete;
  HostViewport& operator=(const HostViewport&) = delete;

  // A new size (1..PixelCanvas::kMaxSide a side) or zoom (positive and finite); false, with the
  // viewport as it was, otherwise. The picture is drawn anew at the next Redraw.
  bool SetSize(int width, int height);
  bool SetZoom(float zoom);
  // The world point the view's centre shows (finite); false, with the viewport as it was,
  // otherwise. The size and the zoom stay.
  bool SetTarget(const Point3& target);
  const ViewProjection& Projection() const { return graphics.View(); }
  HostGraphicsWindow& Graphics() { return graphics; }
  const PixelCanvas& Picture() const { return graphics.Canvas(); }

  GraphicsWindow* getGW() override { return &graphics; }
  float GetScreenScaleFactor(const Point3 worldPoint) override;
  Point3 SnapPoint(const IPoint2& in, IPoint2& out, Matrix3* plane2d, DWORD flags) override;
  void SnapPreview(const IPoint2& in, IPoint2& out, Matrix3* plane2d, DWORD flags) override;

  // Draws the scene as it stands at time t: the background, every node in scene order, then the
  // view's name in the top-left corner. An object that converts to a triangle mesh shows the
  // wires of that mesh in the selection colour when its node is selected, else in the frozen
  // colour when frozen, else in its vertex colours where it has them, else in the node's wire
  // colour. Every other object draws itself (Display), the graphics window set as
  // HostGraphicsWindow::ResetState says, with the node's wire colour.
  void Redraw(TimeValue t);

  // The nodes that a pick hits, in scene order; frozen nodes are never hit. A point or a crossing
  // area asks each object's HitTest (a mesh is tested by its wires, within kHostPickTolerance
  // pixels). A window area first keeps only the nodes whose world box, projected, lies wholly
  // inside the area, and then asks their HitTest (a mesh then counts as hit).
  std::vector<HostNode*> Pick(TimeValue t, const PickArea& area);

  // The best snap point that the objects of the scene (frozen ones aside) offer within
  // `strength` pixels of `cursor`: each object's Snap is asked with a record of vertex priority 1
  // on the construction plane and `flags` (SNAP_IN_PLANE). False, with `snap` holding the record
  // as asked, when none offered one.
  bool SnapToObjects(TimeValue t, const IPoint2& cursor, int strength, DWORD flags, SnapInfo& snap);

  // A node's world and local boxes as its object gives them (a mesh: its vertices' box, in the
  // world through the node's object transform). With zoomExtents the object is told that the
  // host zooms to it (EXT_DISP_ZOOM_EXT) while it is asked, and told so no longer afterwards.
  NodeBoxes Boxes(TimeValue t, HostNode* node, bool zoomExtents);

  ViewportSnapSettings snapSettings;
  // Called after the picture changed outside Redraw (a snap preview), so that a window repaints.
  std::function<void()> pictureChanged;

 private:
  void DrawNode(TimeValue t, HostNode* node);
  bool HitsNode(TimeValue t, HostNode* node, const PickArea& area);
  bool WorldBoxInside(TimeValue t, HostNode* node, const PickArea& area);

  Scene& scene;
  HostGraphicsWindow graphics;
};

// Makes what a pick hit the selection, as a click or a drag in a viewport does: a point pick
// selects the node drawn last (on top) of those hit, an area pick every node hit; a pick that
// hits nothing clears the selection.
void SelectPicked(Scene& scene, const std::vector<HostNode*>& hits, bool pointPick);
