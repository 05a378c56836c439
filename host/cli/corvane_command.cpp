// plughost corvane
#include "commands.h"

int RunCorvaneCommand(const Arguments&) {
  // FIXME: not written yet.
  return UsageError("corvane: not available yet");
}
