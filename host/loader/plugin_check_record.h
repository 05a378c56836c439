// The record a plug-in check process writes back to the loader, and what the loader makes of it.
//
// The check process (plughost.exe check-plugin PATH, see plugin_check_process.h) writes one line
// before each call into the library and one verdict at the end, on its standard output:
//   "@step NAME"       it is about to call NAME (steps come in the order of PluginStep)
//   "@ok"              the library passed every check
//   "@refused REASON"  the library failed a check; REASON is printable ASCII
//   "@crash 0xCODE"    an exception nobody handled ended the process in the last step
//   "@abort"           the C run time's abort() ended it in the last step
// The loader reads that output as outside input: a line it does not know, a step out of order,
// anything after the verdict or an overlong record makes the answer unreadable, and the library
// is refused. Builds without <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What the check calls in a library, in order. kStart is the time before the first call.
enum class PluginStep {
  kStart,
  kDllMain,  // loading: static constructors and DllMain
  kLibVersion,
  kLibClassDesc,
  kSuperClassID,
  kLibNumberClasses,
  kLibDescription,
  kClassName,
  kCategory,
  kClassID,
  kUnload,  // DllMain and static destructors at FreeLibrary
};
const int kPluginStepCount = (int)PluginStep::kUnload + 1;

// The name used in records and in refusals: "DllMain", "LibClassDesc", "ClassDesc::ClassName",
// "DllMain at unload".
const char* PluginStepName(PluginStep step);

// A record's lines, each with its '\n'.
std::string CheckStepLine(PluginStep step);
std::string CheckOkLine();
std::string CheckRefusedLine(const std::string& problem);  // non-printable bytes become '?'
// The two lines written when the process is ending badly, built without the heap: the crash
// line fills `line`, which holds kCheckCrashLineSize bytes, and returns its length.
const size_t kCheckCrashLineSize = 24;
size_t FormatCheckCrashLine(uint32_t exceptionCode, char* line);
extern const char kCheckAbortLine[];

// The longest record and refusal reason the loader accepts.
const size_t kMaxCheckRecordBytes = 16 * 1024;
const size_t kMaxCheckReasonLength = 400;
// A reason the loader accepts: 1 to kMaxCheckReasonLength printable ASCII characters.
bool IsCheckReason(const std::string& text);

enum class CheckVerdict { kNone, kOk, kRefused, kCrashed, kAborted, kUnreadable };

struct CheckTranscript {
  PluginStep lastStep = PluginStep::kStart;
  CheckVerdict verdict = CheckVerdict::kNone;
  std::string problem;         // kRefused: the check's reason
  uint32_t exceptionCode = 0;  // kCrashed
};

// Reads the record as far as it goes; a last line without its '\n' (a process ended while it
// wrote) is left out.
CheckTranscript ParseCheckRecord(const std::string& record);

// How the check process ended.
struct CheckEnding {
  bool timedOut = false;  // it was stopped after `timeoutMs` in its last step
  unsigned timeoutMs = 0;
  uint32_t exitCode = 0;          // when it was not stopped
  bool printedTerminate = false;  // "terminate called" on its error output: a C++ throw escaped
};

enum class PluginCheckResult {
  kOk,
  kRefused,
  kNotChecked,  // the check process failed before it reached the library: nothing was learnt
};

struct PluginCheckOutcome {
  PluginCheckResult result = PluginCheckResult::kNotChecked;
  std::string
      problem;  // for kRefused and kNotChecked: "crashed in LibClassDesc (access violation)"
  // Whether the outcome may be kept for the next start. A timeout is not kept: it may come from
  // a busy machine as much as from the library.
  bool keep = false;
};

// The loader's judgement of a check from its record and its ending.
PluginCheckOutcome JudgeCheck(const CheckTranscript& transcript, const CheckEnding& ending);

// "5 s", "500 ms".
std::string DurationText(unsigned milliseconds);
