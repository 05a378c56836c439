// plughost demo's index.html: the pictures with what each shows, and links to the other files.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_rules.h"
#include "cli/demo/demo_gallery.h"
#include "cli/demo/demo_view_samples.h"
#include "files/files.h"

namespace {
// Builds the demo's index page in memory and writes it in one go, from two tables of captions and
// a listing of the folder taken at that moment. The listing decides what appears: a caption whose
// file is absent is passed over, and a file without a caption still gets its entry. Pictures come
// first, in the table's order and then by name, and the other files follow as a list of links.
// Since the folder is read only once, at the start, whatever the page should show has to be there
// before WriteDemoPage is called.
struct Caption {
  // Compared with the whole path relative to the demo folder, so a file of the same name in a
  // sub-folder does not take this caption.
  const char* file;
  // Plain text, not HTML: it is escaped when the page is built, so quotes can stand here as they
  // are and a tag would show literally.
  const char* text;
};

// What each picture shows, in the page's order; a picture not listed follows under its name.
const Caption kPictureCaptions[] = {
    {"application.png",
     "plughost gui with a scene of helpers loaded: the MAXScript Listener and an Editor tiled by "
     "brisvel on the lower quarters of the views, in front of it; SmallCube moved in Move mode and "
     "renamed Marker in the Modify tab, and the status bar saying so"},
    {"corvane_rollup.png",
     "corvane's rollup in the Utilities panel: the material ID range and "
     "\"Select\""},
    {"dravick_rollup.png", "dravick's rollup: \"Split Objects\" and \"Keep original objects\""},
    {"brisvel_rollup.png", "brisvel's rollup: nine tiles for the Listener and nine for the Editor"},
    {"quillan_setup.png", "quillan's set-up dialog, with its start and end colours"},
    {"quillan_about.png", "quillan's About dialog"},
    {"corvane_before.png",
     "a surface of four materials in the Perspective view, before corvane's \"Select\""},
    {"corvane_after.png",
     "the same surface after \"Select\": the vertices where two materials meet painted white, "
     "the others black"},
    {"dravick_split.png",
     "the same surface split by dravick's \"Split Objects\": one piece per material, each in a "
     "colour of its own, where its part of the surface was"},
    {"sample.png", "the frame quillan fills: a white square, which is also its mask, on a ramp"},
    {"quillan_frames.png",
     "quillan's four frames side by side: the colour runs from blue towards orange from frame to "
     "frame, and the square, masked, keeps the image"},
    {"quillan_frame_0.png", "quillan's frame 0"},
    {"quillan_frame_1.png", "quillan's frame 1"},
    {"quillan_frame_2.png", "quillan's frame 2"},
    {"quillan_frame_3.png", "quillan's frame 3"},
    {"brisvel_tiles.png",
     "brisvel's tiles on the screen: the Listener on the left half of the viewports, an Editor "
     "on the right half"},
    {"helpers_views.png",
     "helpers in the four views: cubes and spheres of several sizes and colours, GoldSphere "
     "selected (white), BlueCube frozen (grey-blue)"},
    {"creation_drag.png",
     "a DummyHelper created by a drag in the Top viewport, the button still down: the rollup "
     "follows the edge length"},
    {"creation_done.png", "the helper after the release, ready for the next one"},
};

// What the other files are.
const Caption kFileCaptions[] = {
    {"plugins.txt", "the plug-in list, as plughost list prints it"},
    {"sample.obj", "the sample mesh of three materials"},
    {"corvane_sample.obj",
     "corvane's \"Select\" on the sample: the vertex colours as v x y z r g b"},
    {"corvane_sample.json", "what corvane selected in the sample"},
    {"dravick_sample.json", "dravick's pieces of the sample and the scene afterwards"},
    {"brisvel_tiles.json", "where brisvel put the script windows after each press"},
    {"helpers.scene", "a scene file of two helpers"},
    {"helpers_scene.json", "plughost scene dump of helpers.scene"},
    {"helpers_views.scene", "the scene of helpers in the four views and in the application"},
    {"surface.obj", "the surface of four materials"},
    {"corvane_before.scene", "the surface imported into a scene"},
    {"corvane_after.scene", "the surface after corvane's \"Select\""},
    {"dravick_split.scene", "the surface's pieces after dravick's \"Split Objects\""},
    {"helpers.glb",
     "the scene of helpers as glTF, each a node whose extras hold its fields, with its box or "
     "sphere and tripod as lines (plughost scene export --helpers lines)"},
    {"dravick_split.glb", "the surface's pieces as glTF, a node and a mesh each"},
};

// Makes text fit for element content and for attributes in double quotes. Each character of the
// input is looked at once and the result goes to a separate string, so the ampersand of an added
// entity is not escaped again: a<b becomes a&lt;b.
std::string Escaped(const std::string& text) {
  std::string html;
  for (char c : text) {
    switch (c) {
      case '&': html += "&amp;"; break;
      case '<': html += "&lt;"; break;
      case '>': html += "&gt;"; break;
      case '"': html += "&quot;"; break;
      default: html += c;
    }
  }
  return html;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // The size test has to come first: with a shorter text the unsigned subtraction would wrap round
  // and compare would throw for a start past the end.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The files under `folder`, as paths relative to it with forward slashes, sorted.
void CollectFiles(const std::string& folder, const std::string& relative,
                  std::vector<std::string>& files) {
  std::vector<FolderEntry> entries;
  std::string problem;
  // A folder that cannot be listed adds nothing and the reason is dropped; the page is then made
  // from the files that were found.
  if (!ListFolder(folder, entries, problem)) return;
  for (const FolderEntry& entry : entries) {
    // The path on disk grows with a backslash while the relative one grows with a forward slash,
    // because the latter ends up in links. `relative` is therefore either empty or ends in a
    // slash.
    if (entry.isFolder)
      CollectFiles(folder + "\\" + entry.name, relative + entry.name + "/", files);
    else
      files.push_back(relative + entry.name);
  }
  // Nested calls sort the shared list too, but the outermost call sorts last and so settles the
  // order of the whole.
  std::sort(files.begin(), files.end());
}

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// count to keep in step. Gives null when the file has no entry.
template <int count>
const char* CaptionOf(const Caption (&captions)[count], const std::string& file) {
  for (const Caption& caption : captions)
    if (file == caption.file) return caption.text;
  return nullptr;
}

// The caption goes in twice, as the image's alt text and below it. Captions hold double quotes,
// which would end the alt attribute early if they were not escaped.
std::string Figure(const std::string& file, const std::string& caption) {
  return "<figure>\n  <a href=\"" + Escaped(file) + "\"><img src=\"" + Escaped(file) + "\" alt=\"" +
         Escaped(caption) + "\"></a>\n  <figcaption>" + Escaped(caption) + " <code>" +
         Escaped(file) + "</code></figcaption>\n</figure>\n";
}
}  // namespace

bool WriteDemoPage(const std::string& folder) {
  std::vector<std::string> files;
  CollectFiles(folder, "", files);
  std::string page =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<title>Vornak plug-ins: the demo</title>\n<style>\n"
      "body { font-family: sans-serif; margin: 2em; max-width: 90em; }\n"
      "figure { margin: 0 0 2em 0; }\nimg { max-width: 100%; border: 1px solid #888; }\n"
      "figcaption { margin-top: 0.3em; }\n</style>\n</head>\n<body>\n"
      "<h1>Vornak plug-ins: the demo</h1>\n"
      "<p>What <code>make demo</code> wrote: the five plug-ins in the stand-in host, "
      "every picture with what it shows, then the files the commands wrote.</p>\n"
      "<h2>Pictures</h2>\n";
  // Pictures already placed through the caption table, so that the second pass does not show them
  // again.
  std::vector<std::string> shown;
  for (const Caption& caption : kPictureCaptions) {
    if (std::find(files.begin(), files.end(), caption.file) == files.end()) continue;
    page += Figure(caption.file, caption.text);
    shown.push_back(caption.file);
  }
  // The remaining pictures, those in sub-folders included, in sorted order with their relative
  // path as caption.
  for (const std::string& file : files)
    if (EndsWith(file, ".png") && std::find(shown.begin(), shown.end(), file) == shown.end())
      page += Figure(file, file);
  page += "<h2>Files</h2>\n<ul>\n";
  for (const std::string& file : files) {
    // Pictures are on the page already, and an index.html left in the folder from before must not
    // be listed on the page that takes its name.
    if (EndsWith(file, ".png") || file == "index.html") continue;
    const char* caption = CaptionOf(kFileCaptions, file);
    // The prefix is 15 characters long, slash included. For a shorter name compare uses just the
    // characters there are, so it simply does not match.
    if (!caption && file.compare(0, 15, "dravick_pieces/") == 0)
      caption = "a piece of the sample, as plughost dravick wrote it";
    // Without a caption the entry is the link alone; the test also keeps a null pointer from being
    // turned into a std::string.
    page += "  <li><a href=\"" + Escaped(file) + "\"><code>" + Escaped(file) + "</code></a>" +
            (caption ? std::string(": ") + Escaped(caption) : std::string()) + "</li>\n";
  }
  page += "</ul>\n</body>\n</html>\n";
  std::string path = folder + "\\index.html", problem;
  if (!WriteNewFile(path, page.data(), page.size(), problem)) {
    CommandFailure("demo", kExitUsage, problem);
    return false;
  }
  // AsShown puts the output folder in place of the work folder, so the printed path can differ
  // from the one just written to.
  printf("wrote %s\n", AsShown(path).c_str());
  return true;
}
