// The resources of the five built libraries, read back from the files: dialog templates, string
// tables, logo bitmaps and file versions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host.h"
#include "pe_imports.h"
#include "resource_reader.h"

namespace {
// The kind of a control, as its style says it.
enum Kind { LEFT, CENTER, RIGHT, BITMAP, PUSH, DEFPUSH, AUTOCHECK, GROUP, DROPLIST, CUSTOM };

// One control as the template must hold it. Positions and sizes are in dialog units, not pixels.
// The id is -1 for labels, group boxes and pictures that share no ID of their own. For a BITMAP
// the text is "#" and the number of the bitmap resource, so "#119" in fennock.dlo is the bitmap
// 119 that LogoBitmapsHaveTheirSizesAndDepths measures.
struct ExpectedControl {
  int id;
  const char* className;
  const char* text;
  int x, y, width, height;
  Kind kind;
};

// One dialog template with its controls in template order. The order matters, because the test
// compares the two lists index by index, and Windows also creates the controls and moves the focus
// in that order.
struct ExpectedDialog {
  const char* file;
  int id;
  int width, height;
  const char* caption;  // "" for a page without caption
  bool child;           // a rollup page; otherwise a modal popup with caption and system menu
  std::vector<ExpectedControl> controls;
};

// Sorts a control by class name first and by the type bits of its style second, since the same low
// bits mean different things for a STATIC and a BUTTON. Class names are compared in upper case. A
// STATIC or BUTTON type that is not listed leaves its switch and reaches the last line, which
// returns -1; no expected row holds that value, so the comparison fails instead of passing under a
// wrong kind.
Kind KindOf(const DialogControl& control) {
  if (control.className == "STATIC") {
    switch (control.style & SS_TYPEMASK) {
      case SS_LEFT: return LEFT;
      case SS_CENTER: return CENTER;
      case SS_RIGHT: return RIGHT;
      case SS_BITMAP: return BITMAP;
    }
  }
  if (control.className == "BUTTON") {
    switch (control.style & BS_TYPEMASK) {
      case BS_PUSHBUTTON: return PUSH;
      case BS_DEFPUSHBUTTON: return DEFPUSH;
      case BS_AUTOCHECKBOX: return AUTOCHECK;
      case BS_GROUPBOX: return GROUP;
    }
  }
  // The two lowest bits hold the combo box type: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
  // CBS_DROPDOWNLIST 3. Both bits must therefore be compared; testing for a single one would also
  // accept another type.
  if (control.className == "COMBOBOX" && (control.style & 3) == CBS_DROPDOWNLIST) return DROPLIST;
  // For these classes the name alone decides, and their style bits are not looked at.
  if (control.className == "CUSTEDIT" || control.className == "SPINNERCONTROL" ||
      control.className == "COLORSWATCH")
    return CUSTOM;
  return (Kind)-1;
}

std::string PluginPath(const char* file) { return DefaultPluginFolder() + "\\" + file; }

// One text in one control, with a line break after "Notes:"; the adjacent literals are joined
// without any separator, so the space at the end of each piece counts.
const char* const kNotes =
    "Notes:\nAll previously selected vertices get deselected. Objects must be of editable mesh "
    "type.";
// The run of spaces before "Split Objects" is part of the text in the template and is compared
// character by character.
const char* const kDravickHeading =
    "Split Objects by Material ID\nSelect Objects with multiple material IDs and press     "
    "\"Split Objects\"";

// One row for each dialog; quillan.flt has two, the about box 101 and the setup dialog 102. A
// control that is moved, added or removed in a template needs the same change here at the same
// place in the list.
const std::vector<ExpectedDialog> kDialogs = {
    {"corvane.dlu",
     101,
     108,
     186,
     "",
     true,
     {{-1, "STATIC", "Select Vertices between different material IDs in the current selection set.",
       7, 7, 94, 23, CENTER},
      {-1, "STATIC", "Select IDs in range:", 10, 40, 63, 8, LEFT},
      {1490, "CUSTEDIT", "", 10, 50, 23, 10, CUSTOM},
      {1496, "SPINNERCONTROL", "", 35, 50, 7, 10, CUSTOM},
      {-1, "STATIC", "and", 45, 50, 15, 10, LEFT},
      {1491, "CUSTEDIT", "", 65, 50, 23, 10, CUSTOM},
      {1497, "SPINNERCONTROL", "", 90, 50, 7, 10, CUSTOM},
      {1002, "BUTTON", "Select", 15, 65, 70, 15, PUSH},
      {-1, "STATIC", kNotes, 10, 90, 85, 40, LEFT},
      {-1, "STATIC", "#101", 5, 135, 94, 34, BITMAP},
      {1001, "STATIC", "Version", 5, 170, 65, 10, LEFT}}},
    {"dravick.dlu",
     101,
     108,
     151,
     "",
     true,
     {{-1, "STATIC", kDravickHeading, 7, 7, 94, 33, CENTER},
      {1002, "BUTTON", "Split Objects", 20, 45, 70, 15, PUSH},
      {1004, "BUTTON", "Keep original objects", 15, 65, 80, 10, AUTOCHECK},
      {-1, "STATIC", "WARNING: There is no UNDO for this operation", 5, 80, 100, 20, CENTER},
      {-1, "STATIC", "#101", 5, 100, 94, 34, BITMAP},
      {1003, "STATIC", "Version", 5, 135, 95, 10, LEFT}}},
    {"quillan.flt",
     101,
     183,
     102,
     "About Quillan Filter",
     false,
     {{5, "STATIC", "#102", 5, 5, 172, 44, BITMAP},
      {-1, "STATIC", "Quillan Filter, Version 0.2", 0, 55, 184, 10, CENTER},
      {-1, "STATIC", "Made by Vornak for the Video Post queue", 0, 66, 184, 11, CENTER},
      {IDOK, "BUTTON", "OK", 69, 82, 50, 14, DEFPUSH}}},
    {"quillan.flt",
     102,
     166,
     95,
     "Select a Quillan",
     false,
     {{-1, "STATIC", "Start Color:", 24, 17, 38, 8, RIGHT},
      {1029, "COLORSWATCH", "", 69, 10, 67, 20, CUSTOM},
      {-1, "STATIC", "End Color:", 24, 42, 38, 8, RIGHT},
      {1030, "COLORSWATCH", "", 69, 36, 67, 20, CUSTOM},
      {IDOK, "BUTTON", "OK", 29, 70, 50, 14, DEFPUSH},
      {IDCANCEL, "BUTTON", "Cancel", 86, 70, 50, 14, PUSH}}},
    {"brisvel.dlu",
     101,
     108,
     204,
     "",
     true,
     {{-1, "BUTTON", "Listener", 7, 3, 94, 65, GROUP},
      {1002, "BUTTON", "TLeft", 13, 17, 27, 14, PUSH},
      {1003, "BUTTON", "Top", 41, 17, 26, 14, PUSH},
      {1004, "BUTTON", "TRight", 67, 17, 27, 14, PUSH},
      {1014, "BUTTON", "Left", 13, 32, 27, 14, PUSH},
      {1015, "BUTTON", "MAX", 41, 32, 26, 14, PUSH},
      {1016, "BUTTON", "Right", 67, 32, 27, 14, PUSH},
      {1017, "BUTTON", "BLeft", 13, 47, 27, 14, PUSH},
      {1018, "BUTTON", "Bottom", 41, 47, 26, 14, PUSH},
      {1019, "BUTTON", "BRight", 67, 47, 27, 14, PUSH},
      {-1, "BUTTON", "Editor", 7, 75, 94, 65, GROUP},
      {1020, "BUTTON", "TLeft", 13, 88, 27, 14, PUSH},
      {1021, "BUTTON", "Top", 41, 88, 26, 14, PUSH},
      {1022, "BUTTON", "TRight", 67, 88, 27, 14, PUSH},
      {1023, "BUTTON", "Left", 13, 103, 27, 14, PUSH},
      {1024, "BUTTON", "MAX", 41, 103, 26, 14, PUSH},
      {1025, "BUTTON", "Right", 67, 103, 27, 14, PUSH},
      {1026, "BUTTON", "BLeft", 13, 118, 27, 14, PUSH},
      {1027, "BUTTON", "Bottom", 41, 118, 26, 14, PUSH},
      {1028, "BUTTON", "BRight", 67, 118, 27, 14, PUSH},
      {-1, "STATIC", "Vornak plug-ins", 8, 145, 91, 8, CENTER},
      {-1, "STATIC", "#106", 7, 156, 94, 34, BITMAP},
      {-1, "STATIC", "Script windows on tiles", 9, 193, 91, 8, CENTER}}},
    {"fennock.dlo",
     111,
     108,
     176,
     "",
     true,
     {{1046, "BUTTON", "Show Bounding Object", 10, 105, 90, 10, AUTOCHECK},
      {1013, "CUSTEDIT", "", 55, 55, 39, 10, CUSTOM},
      {-1, "STATIC", "Edge Length:", 5, 55, 45, 8, LEFT},
      {1031, "SPINNERCONTROL", "", 95, 55, 7, 10, CUSTOM},
      {1057, "COLORSWATCH", "", 60, 90, 20, 11, CUSTOM},
      {-1, "STATIC", "Object Color:", 10, 90, 45, 10, LEFT},
      {-1, "STATIC", "Select Object:", 5, 20, 95, 10, LEFT},
      {1058, "COMBOBOX", "", 5, 31, 90, 65, DROPLIST},
      {-1, "STATIC", "Create a dummy object.", 5, 5, 95, 10, CENTER},
      {-1, "STATIC", "#119", 5, 130, 94, 34, BITMAP},
      {1061, "BUTTON", "Show Axis Tripod", 10, 116, 90, 10, AUTOCHECK},
      {1014, "CUSTEDIT", "", 55, 70, 39, 10, CUSTOM},
      {-1, "STATIC", "Axis Length:", 5, 70, 45, 8, LEFT},
      {1032, "SPINNERCONTROL", "", 95, 70, 7, 10, CUSTOM},
      {1062, "STATIC", "Version", 5, 165, 95, 10, CENTER}}},
};

// Controls the templates mark as tab stops.
const std::map<std::string, std::vector<int>> kTabStops = {
    {"fennock.dlo", {1046, 1013, 1057, 1058, 1061, 1014}}};
}  // namespace

TEST(Resources, DialogTemplatesHoldExactlyTheirControls) {
  for (const ExpectedDialog& expected : kDialogs) {
    SCOPED_TRACE(std::string(expected.file) + " dialog " + std::to_string(expected.id));
    // Opened anew for each row, so the two quillan.flt rows read the file independently of each
    // other.
    ResourceFile file(PluginPath(expected.file));
    ASSERT_TRUE(file.IsOpen());
    DialogTemplate dialog;
    ASSERT_TRUE(file.ReadDialog(expected.id, dialog));
    EXPECT_EQ(dialog.width, expected.width);
    EXPECT_EQ(dialog.height, expected.height);
    EXPECT_EQ(dialog.caption, expected.caption);
    // Dialog units are scaled by the font, so another font or size would change every control on
    // screen although the numbers above stayed equal. With this font at 96 dpi, 4 horizontal units
    // are 6 pixels: the logo's 94 units become 141 pixels, the width of its bitmap.
    EXPECT_EQ(dialog.fontName, "MS Sans Serif");
    EXPECT_EQ(dialog.fontPoints, 8);
    if (expected.child) {
      // A page must be a visible child and must have no caption. WS_CAPTION is made of WS_BORDER
      // and WS_DLGFRAME, so a page with either of these two fails as well. Style bits outside the
      // mask are free.
      EXPECT_EQ(dialog.style & (WS_CHILD | WS_VISIBLE | WS_CAPTION),
                (DWORD)(WS_CHILD | WS_VISIBLE));
    } else {
      DWORD modal = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
      // Here all four styles must be present, while further bits are allowed.
      EXPECT_EQ(dialog.style & modal, modal);
    }
    // Stops the test when the counts differ, because the loop below reads dialog.controls with
    // indices taken from the expected list. It also catches extra controls at the end, which that
    // loop would never reach.
    ASSERT_EQ(dialog.controls.size(), expected.controls.size());
    // Looked up by file name alone. Only fennock.dlo has an entry, so for the other files the tab
    // stops are not checked at all.
    auto tabStops = kTabStops.find(expected.file);
    for (size_t i = 0; i < expected.controls.size(); i++) {
      const ExpectedControl& want = expected.controls[i];
      const DialogControl& got = dialog.controls[i];
      SCOPED_TRACE("control " + std::to_string(i) + " \"" + want.text + "\"");
      EXPECT_EQ(got.id, want.id);
      EXPECT_EQ(got.className, want.className);
      EXPECT_EQ(got.text, want.text);
      EXPECT_EQ(got.x, want.x);
      EXPECT_EQ(got.y, want.y);
      EXPECT_EQ(got.width, want.width);
      EXPECT_EQ(got.height, want.height);
      EXPECT_EQ(KindOf(got), want.kind);
      EXPECT_TRUE(got.style & WS_VISIBLE);
      if (tabStops != kTabStops.end()) {
        // Checked in both directions: the six listed fennock controls must have WS_TABSTOP and the
        // other nine must not. Its spinners 1031 and 1032 are among the nine, while the edit
        // fields beside them, 1013 and 1014, are tab stops.
        bool wanted = std::find(tabStops->second.begin(), tabStops->second.end(), want.id) !=
                      tabStops->second.end();
        EXPECT_EQ((got.style & WS_TABSTOP) != 0, wanted);
      }
    }
  }
}

// Compares whole tables, so a missing, changed or additional string fails. The numbers do not mean
// the same in every library: the class name that library_tests.cpp expects is string 3 in the
// three utilities, string 1 in quillan and string 10 in fennock, whose string 3 is the similar
// "Dummy Helper" with a space.
TEST(Resources, StringTablesHoldExactlyTheirTexts) {
  const std::map<std::string, std::map<int, std::string>> kTables = {
      {"corvane.dlu",
       {{1, "Select Vertices between 2 Matl IDs"},
        {2, "Vornak Utility"},
        {3, "Vornak Corvane"},
        {4, "Corvane"},
        {5, "V 0.3 - 03.08.1999"}}},
      {"dravick.dlu",
       {{1, "Vornak Dravick"},
        {2, "Vornak Utility"},
        {3, "Vornak Dravick"},
        {4, "Dravick"},
        {5, "V 0.2 - 30.07.1999"}}},
      {"quillan.flt", {{1, "Quillan"}, {2, "Image Filter"}}},
      {"brisvel.dlu",
       {{1, "Brisvel 1.0"}, {2, "Vornak Utility"}, {3, "Brisvel 1.0"}, {4, "Brisvel 1.0"}}},
      {"fennock.dlo",
       {{3, "Dummy Helper"},
        {4, "Dummy"},
        {6, "Dummy Helper Change"},
        {10, "DummyHelper"},
        {16, "Vornak Helper objects"},
        {18, "Vornak Helpers"},
        {19, "V 0.2 - 02.08.1999"}}},
  };
  for (const auto& table : kTables) {
    ResourceFile file(PluginPath(table.first.c_str()));
    EXPECT_EQ(file.Strings(), table.second) << table.first;
  }
}

TEST(Resources, LogoBitmapsHaveTheirSizesAndDepths) {
  struct Row {
    const char* file;
    int id, width, height, bitsPerPixel;
  };
  const Row rows[] = {{"corvane.dlu", 101, 141, 56, 8},
                      {"dravick.dlu", 101, 141, 56, 8},
                      {"fennock.dlo", 119, 141, 56, 8},
                      {"brisvel.dlu", 106, 141, 56, 8},
                      {"quillan.flt", 102, 258, 71, 4}};
  for (const Row& row : rows) {
    ResourceFile file(PluginPath(row.file));
    int width = 0, height = 0, bits = 0;
    // A bitmap that cannot be read ends the test, so the zeros set above are never compared as if
    // they were a real format.
    ASSERT_TRUE(file.BitmapFormat(row.id, width, height, bits)) << row.file;
    EXPECT_EQ(width, row.width) << row.file;
    EXPECT_EQ(height, row.height) << row.file;
    EXPECT_EQ(bits, row.bitsPerPixel) << row.file;
  }
  // The format cannot tell these pictures apart, as all four are 141 by 56 with 8 bits per pixel,
  // so the bytes are compared too. Corvane, dravick and fennock must carry the identical logo, and
  // brisvel a different one; a new logo for one of the three has to go into the other two as well.
  std::string shared = ResourceFile(PluginPath("corvane.dlu")).BitmapBytes(101);
  EXPECT_EQ(ResourceFile(PluginPath("dravick.dlu")).BitmapBytes(101), shared);
  EXPECT_EQ(ResourceFile(PluginPath("fennock.dlo")).BitmapBytes(119), shared);
  EXPECT_NE(ResourceFile(PluginPath("brisvel.dlu")).BitmapBytes(106), shared);
}

// The version resource is separate from the version text in the string table and need not follow
// it: fennock says "V 0.2" in string 19 but has file version 2.5.0.0. Changing one does not update
// the other.
TEST(Resources, FileVersions) {
  const std::map<std::string, std::string> kVersions = {{"corvane.dlu", "0.0.0.3"},
                                                        {"dravick.dlu", "0.0.0.2"},
                                                        {"quillan.flt", "0.0.0.2"},
                                                        {"brisvel.dlu", "1.0.0.1"},
                                                        {"fennock.dlo", "2.5.0.0"}};
  for (const auto& version : kVersions)
    EXPECT_EQ(ResourceFile(PluginPath(version.first.c_str())).FileVersion(), version.second)
        << version.first;
}

TEST(Resources, OnlyTheLibrariesThatInitialiseControlsImportComctl32) {
  using ::testing::Contains;
  using ::testing::Not;
  // The names are matched exactly, so this relies on ImportedLibraries giving them in upper case.
  for (const char* file : {"corvane.dlu", "dravick.dlu", "brisvel.dlu", "fennock.dlo"})
    EXPECT_THAT(ImportedLibraries(PluginPath(file)), Contains("COMCTL32.DLL")) << file;
  std::vector<std::string> filterImports = ImportedLibraries(PluginPath("quillan.flt"));
  // Comes before the negative check because an empty list would satisfy Not(Contains(...)) without
  // proving anything.
  EXPECT_THAT(filterImports, Contains("USER32.DLL")) << "the import table was read";
  EXPECT_THAT(filterImports, Not(Contains("COMCTL32.DLL")))
      << "the filter initialises no controls when it is loaded";
}
