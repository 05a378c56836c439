// plughost brisvel PRESS... [--panel L,T,R,B] [--editor TITLE]... [--no-listener] [--json FILE]
//                  [--screenshot FILE.png]
//
// Opens the host's script windows (the Listener unless --no-listener, one Editor window per
// --editor, in the order given), places the view panel at L,T,R,B on the screen when asked,
// opens brisvel's rollup and clicks its buttons in order as a user would. After each press it
// reports the screen rectangle of every script window; the report goes to stdout and, with
// --json, to FILE. --screenshot photographs the whole screen after the last press.
#include <windows.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "brisvel/resource.h"
#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/commands.h"
#include "drive/screenshot.h"
#include "drive/ui_input.h"
#include "host.h"

namespace {
const char* const kBrisvel = "brisvel";

// The buttons of brisvel's panel by their label, in the panel's order.
struct BrisvelButtonLabel {
  const char* label;
  int listenerButton;
  int editorButton;
};

const BrisvelButtonLabel kButtonLabels[] = {
    {"TLeft", IDC_LISTENER_TLEFT, IDC_EDITOR_TLEFT},
    {"Top", IDC_LISTENER_TOP, IDC_EDITOR_TOP},
    {"TRight", IDC_LISTENER_TRIGHT, IDC_EDITOR_TRIGHT},
    {"Left", IDC_LISTENER_LEFT, IDC_EDITOR_LEFT},
    {"MAX", IDC_LISTENER_MAX, IDC_EDITOR_MAX},
    {"Right", IDC_LISTENER_RIGHT, IDC_EDITOR_RIGHT},
    {"BLeft", IDC_LISTENER_BLEFT, IDC_EDITOR_BLEFT},
    {"Bottom", IDC_LISTENER_BOTTOM, IDC_EDITOR_BOTTOM},
    {"BRight", IDC_LISTENER_BRIGHT, IDC_EDITOR_BRIGHT},
};

const char kUsage[] =
    "usage: plughost brisvel PRESS... [--panel L,T,R,B] [--editor TITLE]... [--no-listener] "
    "[--json FILE] [--screenshot FILE.png]";

struct BrisvelOptions {
  std::vector<int> presses;  // button ids, in order
  bool placePanel = false;
  RECT panel = {};
  std::vector<std::string> editorTitles;
  bool listener = true;
  std::string jsonPath;        // empty: no JSON file
  std::string screenshotPath;  // empty: no picture
};

std::string Lowercase(std::string text) {
  for (char& c : text) c = (char)tolower((unsigned char)c);
  return text;
}

// A button id of the panel, or listener:LABEL / editor:LABEL (the group in any case, the label
// exactly as the panel shows it). False for anything else.
bool ParsePress(const std::string& text, int& buttonId) {
  long long number = 0;
  if (ParseInt(text, 0, 0xFFFF, number)) {
    for (const BrisvelButtonLabel& button : kButtonLabels) {
      if (number == button.listenerButton || number == button.editorButton) {
        buttonId = (int)number;
        return true;
      }
    }
    return false;
  }
  size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::string group = Lowercase(text.substr(0, colon));
  std::string label = text.substr(colon + 1);
  if (group != "listener" && group != "editor") return false;
  for (const BrisvelButtonLabel& button : kButtonLabels) {
    if (label != button.label) continue;
    buttonId = group == "listener" ? button.listenerButton : button.editorButton;
    return true;
  }
  return false;
}

// "L,T,R,B": four whole numbers with left < right and top < bottom.
bool ParseRect(const std::string& text, RECT& rect) {
  long long values[4];
  size_t start = 0;
  for (int i = 0; i < 4; i++) {
    size_t comma = text.find(',', start);
    bool last = i == 3;
    if (last != (comma == std::string::npos)) return false;
    std::string part = text.substr(start, last ? std::string::npos : comma - start);
    if (!ParseInt(part, INT_MIN, INT_MAX, values[i])) return false;
    start = comma + 1;
  }
  if (values[0] >= values[2] || values[1] >= values[3]) return false;
  rect = {(LONG)values[0], (LONG)values[1], (LONG)values[2], (LONG)values[3]};
  return true;
}

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseOptions(const Arguments& arguments, BrisvelOptions& options) {
  for (size_t i = 0; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    bool hasValue = i + 1 < arguments.size();
    if (argument == "--panel") {
      if (!hasValue) return "--panel needs a rectangle L,T,R,B";
      if (!ParseRect(arguments[++i], options.panel))
        return "--panel takes L,T,R,B: four whole numbers with L < R and T < B, not " +
               arguments[i];
      options.placePanel = true;
    } else if (argument == "--editor") {
      if (!hasValue) return "--editor needs a window title";
      options.editorTitles.push_back(arguments[++i]);
    } else if (argument == "--no-listener") {
      options.listener = false;
    } else if (argument == "--json") {
      if (!hasValue) return "--json needs a file";
      options.jsonPath = arguments[++i];
    } else if (argument == "--screenshot") {
      if (!hasValue) return "--screenshot needs a file";
      options.screenshotPath = arguments[++i];
    } else if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
      return "unknown option " + argument;
    } else {
      int buttonId = 0;
      if (!ParsePress(argument, buttonId))
        return "unknown press " + argument +
               " (a button id, or listener:LABEL or editor:LABEL with a label of the panel)";
      options.presses.push_back(buttonId);
    }
  }
  if (options.presses.empty()) return std::string("nothing to press; ") + kUsage;
  std::vector<std::string> outputs;
  if (!options.screenshotPath.empty()) outputs.push_back(options.screenshotPath);
  return CheckCommandPaths({{}, outputs, options.jsonPath});
}

void WriteRect(JsonWriter& json, const RECT& rect) {
  json.BeginArray();
  json.Number(rect.left);
  json.Number(rect.top);
  json.Number(rect.right);
  json.Number(rect.bottom);
  json.EndArray();
}

// Where every script window is now, after press `buttonId`.
void WritePress(JsonWriter& json, int buttonId, const ScriptWindows& scriptWindows) {
  json.BeginObject();
  json.Key("button");
  json.Number(buttonId);
  json.Key("listener");
  RECT rect;
  HWND listener = scriptWindows.Listener();
  if (listener && GetWindowRect(listener, &rect)) {
    WriteRect(json, rect);
  } else {
    json.Null();
  }
  json.Key("editors");
  json.BeginArray();
  for (HWND editor : scriptWindows.Editors()) {
    char title[1024] = "";
    GetWindowTextA(editor, title, sizeof(title));
    json.BeginObject();
    json.Key("title");
    json.String(title);
    json.Key("rect");
    if (GetWindowRect(editor, &rect)) {
      WriteRect(json, rect);
    } else {
      json.Null();
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

std::string RectText(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

int Failure(const std::string& problem) { return CommandFailure(kBrisvel, kExitFailed, problem); }
}  // namespace

int RunBrisvelCommand(const Arguments& arguments) {
  BrisvelOptions options;
  std::string problem = ParseOptions(arguments, options);
  if (!problem.empty()) return CommandFailure(kBrisvel, kExitUsage, problem);

  Host host;
  host.LoadPlugins();
  if (!host.plugins.Find("brisvel")) return Failure(PluginNotLoaded(host.plugins, "brisvel.dlu"));
  if (options.placePanel && !host.windows.PlaceViewPanel(options.panel))
    return Failure("the view panel could not be placed at " + RectText(options.panel));
  if (!host.OpenUtility("brisvel") || !host.UtilityPage())
    return Failure("the utility's panel could not be opened");
  HWND page = host.UtilityPage();
  // The panel takes the focus, and the main window with it, before the script windows open, so
  // that they show above the main window on a screenshot.
  PumpMessages();
  if (options.listener && !host.scriptWindows.OpenListener())
    return Failure("the Listener could not be opened");
  for (const std::string& title : options.editorTitles)
    if (!host.scriptWindows.OpenEditor(title))
      return Failure("the Editor window \"" + title + "\" could not be opened");

  RECT viewPanel;
  if (!GetWindowRect(host.windows.ViewPanel(), &viewPanel))
    return Failure("the view panel has no rectangle");
  JsonWriter json;
  json.BeginObject();
  json.Key("viewPanel");
  WriteRect(json, viewPanel);
  json.Key("presses");
  json.BeginArray();
  for (int buttonId : options.presses) {
    if (!GetDlgItem(page, buttonId))
      return Failure("the panel has no button " + std::to_string(buttonId));
    ClickControl(page, buttonId);
    WritePress(json, buttonId, host.scriptWindows);
  }
  json.EndArray();
  json.EndObject();
  printf("%s\n", json.Text().c_str());

  StagedOutputs outputs;
  if (!options.screenshotPath.empty()) {
    std::string temporary = outputs.Add(options.screenshotPath, problem);
    if (temporary.empty()) return CommandFailure(kBrisvel, kExitUsage, problem);
    if (!SaveScreenScreenshot(temporary, problem))
      return CommandFailure(kBrisvel, kExitUsage, outputs.InTermsOfOutputs(problem));
  }
  if (!options.jsonPath.empty() && !outputs.Write(options.jsonPath, json.Text() + "\n", problem))
    return CommandFailure(kBrisvel, kExitUsage, problem);
  return CommitOutputs(kBrisvel, outputs);
}
