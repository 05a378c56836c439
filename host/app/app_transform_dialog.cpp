/*
 * Runs a modal dialog of nine number boxes on state that AskTransformTypeIn keeps on its stack.
 * TypeInProc fills the boxes from the first node and remembers their texts. On OK, Apply parses
 * the boxes whose text differs and then rebuilds each node's transform. No node is touched until
 * all changed boxes have parsed, so a refused entry leaves no half-applied change.
 */
#include "app/app_transform_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scene/transform_parts.h"
#include "windows/host_resources.h"

namespace {
// The order matters: PartOf finds the part and the axis from the index alone, three boxes to a
// part.
const int kBoxIds[9] = {
    IDC_HOST_TRANSFORM_POSITION_X, IDC_HOST_TRANSFORM_POSITION_Y, IDC_HOST_TRANSFORM_POSITION_Z,
    IDC_HOST_TRANSFORM_ROTATION_X, IDC_HOST_TRANSFORM_ROTATION_Y, IDC_HOST_TRANSFORM_ROTATION_Z,
    IDC_HOST_TRANSFORM_SCALE_X,    IDC_HOST_TRANSFORM_SCALE_Y,    IDC_HOST_TRANSFORM_SCALE_Z,
};

// Box 5 is the z of the rotation: it lies in the second group of three, and 5 % 3 is 2. The result
// is a reference, used both to read and to set.
float& PartOf(TransformParts& parts, int box) {
  Point3& row = box < 3 ? parts.position : (box < 6 ? parts.rotationDegrees : parts.scale);
  return row[box % 3];
}

std::string NumberText(float value) {
  char text[32];
  // "%g" keeps six significant digits, so 1234.5678 shows as 1234.57. That is why Apply must not
  // read an untouched box back: it would round the node's value.
  snprintf(text, sizeof(text), "%g", value == 0 ? 0.0f : value);  // no "-0"
  return text;
}

bool ReadNumber(const std::string& text, float& value) {
  char* end = nullptr;
  double read = strtod(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) end++;
  // strtod also accepts "inf" and "nan", hence the finite test. The 1e30 limit keeps the cast to
  // float within range.
  if (text.empty() || !end || *end != '\0' || !std::isfinite(read) || std::fabs(read) > 1e30)
    return false;
  value = (float)read;
  return true;
}

struct TypeIn {
  const std::vector<HostNode*>* nodes;
  TimeValue t;
  std::string shown[9];
  bool changed = false;
};

std::string BoxText(HWND dialog, int id) {
  char text[64] = "";
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return text;
}

// Sets what the user changed on every node; false, with a note, when a changed box is no number.
bool Apply(HWND dialog, TypeIn& typeIn) {
  // A value is set only where the box was edited, so check the flag before reading it.
  float values[9];
  bool edited[9];
  for (int box = 0; box < 9; box++) {
    std::string text = BoxText(dialog, kBoxIds[box]);
    // The comparison is of text, not value: "1.0" typed over "1" counts as an edit.
    edited[box] = text != typeIn.shown[box];
    if (edited[box] && !ReadNumber(text, values[box])) {
      SetDlgItemTextA(dialog, IDC_HOST_TRANSFORM_NOTE, ("Not a number: \"" + text + "\"").c_str());
      SetFocus(GetDlgItem(dialog, kBoxIds[box]));
      return false;
    }
  }
  for (HostNode* node : *typeIn.nodes) {
    // Each node is split into its own parts, so typing 10 for x moves them all to x = 10 while
    // each keeps its own y and z.
    TransformParts parts = DecomposeTransform(node->GetNodeTM(typeIn.t, nullptr));
    for (int box = 0; box < 9; box++)
      if (edited[box]) PartOf(parts, box) = values[box];
    node->PlaceNodeTM(ComposeTransform(parts));
  }
  for (bool box : edited) typeIn.changed = typeIn.changed || box;
  return true;
}

INT_PTR CALLBACK TypeInProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_INITDIALOG has stored the pointer.
  TypeIn* typeIn = reinterpret_cast<TypeIn*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      typeIn = reinterpret_cast<TypeIn*>(lParam);
      TransformParts parts =
          DecomposeTransform(typeIn->nodes->front()->GetNodeTM(typeIn->t, nullptr));
      for (int box = 0; box < 9; box++) {
        typeIn->shown[box] = NumberText(PartOf(parts, box));
        SetDlgItemTextA(dialog, kBoxIds[box], typeIn->shown[box].c_str());
      }
      if (typeIn->nodes->size() > 1)
        SetDlgItemTextA(dialog, IDC_HOST_TRANSFORM_NOTE,
                        (std::to_string(typeIn->nodes->size()) +
                         " objects: the boxes changed set every one of them")
                            .c_str());
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // When Apply refuses a box the dialog stays open with the texts as typed.
          if (typeIn && Apply(dialog, *typeIn)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}
}  // namespace

bool AskTransformTypeIn(HWND owner, const std::vector<HostNode*>& nodes, TimeValue t) {
  // WM_INITDIALOG takes the front node, so the list must not be empty.
  if (nodes.empty()) return false;
  TypeIn typeIn;
  typeIn.nodes = &nodes;
  typeIn.t = t;
  // The call returns only once the dialog has ended, so pointers to these locals stay valid
  // throughout. A dialog that cannot be made gives a result other than IDOK and so counts as no
  // change.
  INT_PTR answer = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HOST_TRANSFORM),
                                   owner, TypeInProc, reinterpret_cast<LPARAM>(&typeIn));
  return answer == IDOK && typeIn.changed;
}
