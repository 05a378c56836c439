/*
 * Turns the progress of a plug-in check into lines of text, and turns such text back into a
 * judgement of the library. ParseCheckRecord cuts a record into lines and hands them to ReadLine,
 * which gathers the last step and the verdict in a CheckTranscript. JudgeCheck then sets that
 * transcript beside the way the process ended and picks the result, its wording and whether the
 * outcome may be kept. The writing functions use the same step names and tags that ReadLine looks
 * for.
 */
#include "loader/plugin_check_record.h"

#include <cstdio>
#include <cstring>

namespace {
// Indexed by the value of PluginStep, so the order must follow the enum. A step added there
// without a name here would leave a null pointer, which the comparison in StepNamed cannot take.
const char* const kStepNames[kPluginStepCount] = {
    "start",
    "DllMain",
    "LibVersion",
    "LibClassDesc",
    "ClassDesc::SuperClassID",
    "LibNumberClasses",
    "LibDescription",
    "ClassDesc::ClassName",
    "ClassDesc::Category",
    "ClassDesc::ClassID",
    "DllMain at unload",
};

// The space at the end belongs to the tag: a bare "@step" matches nothing and makes the record
// unreadable.
const char kStepTag[] = "@step ";
const char kRefusedTag[] = "@refused ";
const char kCrashTag[] = "@crash ";
const char kOkLine[] = "@ok";
const char kAbortLine[] = "@abort";

bool IsPrintable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

bool StartsWith(const std::string& text, const char* prefix, std::string& rest) {
  size_t length = strlen(prefix);
  if (text.compare(0, length, prefix) != 0) return false;
  rest = text.substr(length);
  return true;
}

bool StepNamed(const std::string& name, PluginStep& step) {
  for (int i = 0; i < kPluginStepCount; i++) {
    if (name == kStepNames[i]) {
      step = (PluginStep)i;
      return true;
    }
  }
  return false;
}

// Exactly "0x" and eight hex digits.
bool ParseCode(const std::string& text, uint32_t& code) {
  // Eight digits fill 32 bits exactly, so the shifts below lose nothing: "0xC0000005" ends as
  // 3221225477.
  if (text.size() != 10 || text[0] != '0' || text[1] != 'x') return false;
  uint32_t value = 0;
  for (size_t i = 2; i < text.size(); i++) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
    if (digit < 0) return false;
    value = value << 4 | (uint32_t)digit;
  }
  code = value;
  return true;
}

// Reads one line into the transcript; false when the line makes the record unreadable.
bool ReadLine(const std::string& line, CheckTranscript& transcript) {
  if (transcript.verdict != CheckVerdict::kNone) return false;  // nothing follows the verdict
  std::string rest;
  if (StartsWith(line, kStepTag, rest)) {
    PluginStep step;
    // Steps may be left out but not repeated or reversed: LibClassDesc may follow DllMain, but
    // LibVersion may not come after that. The transcript begins at kStart, so a line naming
    // "start" fails too.
    if (!StepNamed(rest, step) || step <= transcript.lastStep) return false;
    transcript.lastStep = step;
    return true;
  }
  if (StartsWith(line, kRefusedTag, rest)) {
    if (!IsCheckReason(rest)) return false;
    transcript.verdict = CheckVerdict::kRefused;
    transcript.problem = rest;
    return true;
  }
  if (StartsWith(line, kCrashTag, rest)) {
    if (!ParseCode(rest, transcript.exceptionCode)) return false;
    transcript.verdict = CheckVerdict::kCrashed;
    return true;
  }
  if (line == kOkLine) {
    transcript.verdict = CheckVerdict::kOk;
    return true;
  }
  if (line == kAbortLine) {
    transcript.verdict = CheckVerdict::kAborted;
    return true;
  }
  return false;
}

std::string ExceptionName(uint32_t code) {
  switch (code) {
    case 0xC0000005: return "access violation";
    case 0xC00000FD: return "stack overflow";
    case 0xC0000094: return "integer division by zero";
    case 0xC000001D: return "illegal instruction";
    case 0xC0000096: return "privileged instruction";
    case 0xC0000409: return "stack buffer overrun";
    case 0x80000003: return "breakpoint";
  }
  char text[32];
  snprintf(text, sizeof(text), "exception 0x%08X", (unsigned)code);
  return text;
}

// Exit codes from 0xC0000000 up are the status of an exception that ended the process.
const uint32_t kFirstErrorStatus = 0xC0000000;

PluginCheckOutcome Outcome(PluginCheckResult result, const std::string& problem, bool keep) {
  PluginCheckOutcome outcome;
  outcome.result = result;
  outcome.problem = problem;
  outcome.keep = keep;
  return outcome;
}
}  // namespace

bool IsCheckReason(const std::string& text) {
  if (text.empty() || text.size() > kMaxCheckReasonLength) return false;
  for (unsigned char c : text)
    if (!IsPrintable(c)) return false;
  return true;
}

const char* PluginStepName(PluginStep step) {
  int index = (int)step;
  return index >= 0 && index < kPluginStepCount ? kStepNames[index] : "";
}

std::string CheckStepLine(PluginStep step) {
  return std::string(kStepTag) + PluginStepName(step) + "\n";
}

std::string CheckOkLine() { return std::string(kOkLine) + "\n"; }

std::string CheckRefusedLine(const std::string& problem) {
  // Cutting, replacing and the "?" for an empty reason together make a text that IsCheckReason
  // accepts. A line break inside the reason would otherwise end the line early and spoil the
  // record: "a\nb" is written as "a?b".
  std::string printable = problem.substr(0, kMaxCheckReasonLength);
  for (char& c : printable)
    if (!IsPrintable((unsigned char)c)) c = '?';
  if (printable.empty()) printable = "?";
  return kRefusedTag + printable + "\n";
}

size_t FormatCheckCrashLine(uint32_t exceptionCode, char* line) {
  // The text takes 18 characters (7 for the tag, 10 for the code, 1 for the line break) and a
  // terminating zero, which fits the 24 bytes. A result of 0 stands for a failed or cut line.
  int length =
      snprintf(line, kCheckCrashLineSize, "%s0x%08X\n", kCrashTag, (unsigned)exceptionCode);
  return length > 0 && (size_t)length < kCheckCrashLineSize ? (size_t)length : 0;
}

// Must stay equal to kAbortLine plus the line break, or ReadLine would not know it.
const char kCheckAbortLine[] = "@abort\n";

CheckTranscript ParseCheckRecord(const std::string& record) {
  CheckTranscript transcript;
  if (record.size() > kMaxCheckRecordBytes) {
    transcript.verdict = CheckVerdict::kUnreadable;
    return transcript;
  }
  size_t begin = 0;
  // A line counts once its line break is there: from "@step DllMain\n@st" the step DllMain is read
  // and the verdict stays kNone.
  for (size_t end = record.find('\n'); end != std::string::npos;
       begin = end + 1, end = record.find('\n', begin)) {
    std::string line = record.substr(begin, end - begin);
    // Text-mode output on Windows ends lines with "\r\n", so one '\r' is taken off before the line
    // is compared.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!ReadLine(line, transcript)) {
      // Replaces a verdict already read: "@ok" followed by one more line counts as unreadable, not
      // as passed.
      transcript.verdict = CheckVerdict::kUnreadable;
      return transcript;
    }
  }
  return transcript;
}

std::string DurationText(unsigned milliseconds) {
  // 5000 gives "5 s", 1500 gives "1500 ms".
  if (milliseconds % 1000 == 0) return std::to_string(milliseconds / 1000) + " s";
  return std::to_string(milliseconds) + " ms";
}

PluginCheckOutcome JudgeCheck(const CheckTranscript& transcript, const CheckEnding& ending) {
  const std::string step = PluginStepName(transcript.lastStep);
  // A pass, a refusal or an unreadable record settles the matter whatever the ending was. The
  // other verdicts need the last step and the ending to explain them.
  switch (transcript.verdict) {
    case CheckVerdict::kOk: return Outcome(PluginCheckResult::kOk, "", true);
    case CheckVerdict::kRefused:
      return Outcome(PluginCheckResult::kRefused, transcript.problem, true);
    case CheckVerdict::kUnreadable:
      return Outcome(PluginCheckResult::kRefused, "gave an unreadable answer to its check", true);
    case CheckVerdict::kCrashed:
    case CheckVerdict::kAborted:
    case CheckVerdict::kNone: break;
  }
  // A crash or abort recorded before the first step lands here too. It tells nothing about the
  // library, so the outcome is not kept.
  if (transcript.lastStep == PluginStep::kStart) {
    // The check program itself did not get as far as loading the library.
    if (ending.timedOut)
      return Outcome(PluginCheckResult::kNotChecked,
                     "cannot be checked: the check program did not start within " +
                         DurationText(ending.timeoutMs),
                     false);
    return Outcome(PluginCheckResult::kNotChecked,
                   "cannot be checked: the check program ended with exit code " +
                       std::to_string(ending.exitCode) + " before it loaded the library",
                   false);
  }
  // Tested before the abort verdict because std::terminate calls abort() by default: an escaped
  // throw can leave both signs, and the throw says more.
  if (ending.printedTerminate)
    return Outcome(PluginCheckResult::kRefused, "threw a C++ exception in " + step, true);
  if (transcript.verdict == CheckVerdict::kCrashed)
    return Outcome(PluginCheckResult::kRefused,
                   "crashed in " + step + " (" + ExceptionName(transcript.exceptionCode) + ")",
                   true);
  if (transcript.verdict == CheckVerdict::kAborted)
    return Outcome(PluginCheckResult::kRefused, "aborted in " + step, true);
  // Comes before the exit code, which has a meaning only when the process was not stopped.
  if (ending.timedOut)
    return Outcome(PluginCheckResult::kRefused,
                   "did not return from " + step + " within " + DurationText(ending.timeoutMs),
                   false);
  if (ending.exitCode >= kFirstErrorStatus)
    return Outcome(PluginCheckResult::kRefused,
                   "crashed in " + step + " (" + ExceptionName(ending.exitCode) + ")", true);
  // A library that calls exit(0) in DllMain comes out as "ended the process in DllMain (exit code
  // 0)".
  return Outcome(
      PluginCheckResult::kRefused,
      "ended the process in " + step + " (exit code " + std::to_string(ending.exitCode) + ")",
      true);
}
