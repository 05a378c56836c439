// What the tests of the rollup and of creation by mouse share: fennock's helpers edited in the
// host's command panel, and the rollup's controls read and driven as a user drives them.
#pragma once

#include <string>

#include "fennock/dummy_helper.h"
#include "fennock_fixture.h"

// The calls of notify and redraw, as the host records them: the object tells its dependents
// that its shape changed, then the viewports are redrawn at the current time.
extern const char* const kNotifyChange;
extern const char* const kRedrawViews;

// The 32-bit float product that the creation callback makes of a drag of `distance` units.
float EdgeOfDrag(float distance);

class DummyRollupTest : public FennockTest {
 protected:
  // The rollup still open is closed, as the command panel would: the class keeps its rollup in
  // statics of fennock.dlo, which outlive the test's host.
  void TearDown() override;

  // The helper's BeginEditParams as the modify panel calls it; the rollup page, or null.
  HWND Open(Object* helper);
  // The helper's EndEditParams with these flags.
  void Close(Object* helper, ULONG flags);
  // The page titled "Dummy Helper", or null.
  HWND Rollup() const;

  // What the rollup's controls show.
  bool Checked(int checkBoxId) const;
  float SpinnerValue(int spinnerId) const;
  int ShapeShown() const;  // the combo box's selected item
  // Clicks the colour swatch and picks red, green and blue (0..255) in its picker, as a user
  // does. The picker's title, or "" when none showed.
  std::string PickColor(int red, int green, int blue);

  static DummyHelper& Helper(Object* object) { return *static_cast<DummyHelper*>(object); }

  Object* editing = nullptr;   // the helper whose rollup may still be up
  HWND pickerOwner = nullptr;  // of the last picker PickColor answered
};
