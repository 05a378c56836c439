/*
 * Runs the ID-range panel: spinner changes update lowerId and upperId, and the Select button
 * starts a run over the selected nodes. The spinners count from 1 and the members from 0, so the
 * shift by one happens both when a spinner is filled and when it is read. A run takes the range
 * from the members, not from the controls.
 */
#include "corvane_utility.h"

#include "hostsdk/custom_controls.h"
#include "material_ids.h"
#include "resource.h"

CorvaneUtility corvaneUtility;

static_assert(IDD_CORVANE_PANEL == kRollupDialogId, "the frame opens the page by this id");
static_assert(IDS_ROLLUP_TITLE == kRollupTitleStringId, "the frame titles the page with it");
static_assert(IDS_VERSION_LABEL == kVersionLabelStringId, "the frame labels the page with it");

namespace {
void SetUpSpinner(HWND dialog, int spinnerId, int editId, MtlID id) {
  ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spinnerId));
  if (!spinner) return;
  // Limits come before the value, so that the value is set against the final range; ID 99 shows as
  // 100.
  spinner->SetLimits(1, kMaxMaterialIds, FALSE);
  spinner->SetScale(1.0f);
  spinner->SetValue((int)id + 1, FALSE);
  spinner->LinkToEdit(GetDlgItem(dialog, editId), EDITTYPE_POS_INT);
  ReleaseISpinner(spinner);
}

// The ID a spinner shows, counted from 0 and kept in 16 bits.
MtlID SpinnerId(HWND dialog, int spinnerId) {
  ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, spinnerId));
  // A missing spinner reads as ID 0.
  if (!spinner) return 0;
  MtlID id = (MtlID)(spinner->GetIVal() - 1);
  ReleaseISpinner(spinner);
  return id;
}
}  // namespace

CorvaneUtility::CorvaneUtility() : UtilityPlugin(IDC_VERSION_LABEL) {}

void CorvaneUtility::SetUpSpinners(HWND dialog) {
  SetUpSpinner(dialog, IDC_LOWER_ID_SPINNER, IDC_LOWER_ID_EDIT, lowerId);
  SetUpSpinner(dialog, IDC_UPPER_ID_SPINNER, IDC_UPPER_ID_EDIT, upperId);
}

// The members keep the ordered pair; the spinners go on showing what the user set.
void CorvaneUtility::ReadSpinners(HWND dialog) {
  lowerId = SpinnerId(dialog, IDC_LOWER_ID_SPINNER);
  upperId = SpinnerId(dialog, IDC_UPPER_ID_SPINNER);
  // Spinners at 10 and 4 read as IDs 9 and 3 and are stored as lower 3, upper 9, because the range
  // test finds nothing when its ends are reversed.
  if (upperId < lowerId) {
    MtlID swapped = lowerId;
    lowerId = upperId;
    upperId = swapped;
  }
}

void CorvaneUtility::RunOnSelection() { RunUnderProgress(ProcessSelectedNodes); }

// Static, since a thread routine has no object of its own; the utility arrives through arg.
DWORD WINAPI CorvaneUtility::ProcessSelectedNodes(LPVOID arg) {
  static_cast<CorvaneUtility*>(arg)->ProcessEachSelectedNode();
  return 0;
}

INT_PTR CorvaneUtility::PageMessage(HWND page, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: SetUpSpinners(page); return FALSE;
    case WM_COMMAND:
      if (CommandId(wParam) == IDC_SELECT) RunOnSelection();
      return TRUE;
    case CC_SPINNER_CHANGE: ReadSpinners(page); return TRUE;
    default: return FALSE;
  }
}
