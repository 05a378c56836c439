// The OBJ reader on text in memory: what it takes, what it refuses and where, and the triangle
// count it gives for a text too large to read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "formats/obj_reader.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
ObjReadResult Read(const std::string& text, ObjMeshArrays& mesh, ObjReadFailure& failure) {
  return ReadObjText(text.data(), text.size(), mesh, failure);
}

const char kTriangle[] = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
}  // namespace

TEST(ObjReader, TakesTheLinesOfExportersAndSkipsTheRest) {
  // CRLF ends, tabs, comments, normals, groups, extra vertex numbers (colours), corners of every
  // form, a quad fanned from its first corner, a usemtl name with spaces, and no newline at the
  // end.
  const std::string text =
      "# exported\r\nmtllib scene.mtl\r\no box\r\n"
      "v 0 0 0 1 0 0\r\n\tv  1.5 -2 3e2\r\nv 0 1 0 # corner\r\nv 1 1 0\r\n"
      "vn 0 0 1\r\nvt 0.25\r\nvt 0.5 0.75\r\nvt 1 1 1\r\ns off\r\ng side\r\n"
      "usemtl  dark wood \r\n"
      "f 1/1/1 2/2/1 3/3/1 4/1/1\r\n"
      "usemtl metal\r\n"
      "f -1//1 -2//1 -3//1 # last three\r\n"
      "usemtl dark wood\r\n"
      "f 1/ 2/3 3/1";
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  ASSERT_EQ(Read(text, mesh, failure), ObjReadResult::kOk) << failure.line;
  EXPECT_THAT(mesh.positions, ElementsAre(0, 0, 0, 1.5f, -2, 300, 0, 1, 0, 1, 1, 0));
  EXPECT_THAT(mesh.corners, ElementsAre(0, 1, 2, 0, 2, 3, 3, 2, 1, 0, 1, 2));
  EXPECT_THAT(mesh.materialIds, ElementsAre(0, 0, 1, 0));
  EXPECT_THAT(mesh.materialNames, ElementsAre("dark wood", "metal"));
  EXPECT_FALSE(mesh.textured) << "two faces name no texture vertex at some corner";
  EXPECT_TRUE(mesh.textureCoords.empty());
  EXPECT_TRUE(mesh.textureCorners.empty());
}

TEST(ObjReader, ALeadingByteOrderMarkIsNoPartOfTheFirstLine) {
  const std::string text = std::string(kTriangle) + "f 1 2 3\n";
  ObjMeshArrays plain, marked;
  ObjReadFailure failure;
  ASSERT_EQ(Read(text, plain, failure), ObjReadResult::kOk);
  ASSERT_EQ(Read("\xEF\xBB\xBF" + text, marked, failure), ObjReadResult::kOk) << failure.text;
  EXPECT_EQ(marked.positions, plain.positions);
  EXPECT_EQ(marked.corners, plain.corners);
  // Only at the very start: elsewhere the bytes are a line the reader does not know.
  EXPECT_NE(Read(" \xEF\xBB\xBF" + text, marked, failure), ObjReadResult::kOk);
}

TEST(ObjReader, KeepsTextureCornersWhenEveryCornerHasOne) {
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  ASSERT_EQ(Read(std::string(kTriangle) + "v 1 1 0\nvt 0.25\nvt 0.5 0.75\nvt 1 1 1\n"
                                          "f 1/3 2/2 3/1 4/1\nf 4/-1 3/-2 2/-3\n",
                 mesh, failure),
            ObjReadResult::kOk);
  ASSERT_TRUE(mesh.textured);
  EXPECT_THAT(mesh.textureCoords, ElementsAre(0.25f, 0, 0, 0.5f, 0.75f, 0, 1, 1, 1));
  EXPECT_THAT(mesh.textureCorners, ElementsAre(2, 1, 0, 2, 0, 0, 2, 1, 0));
}

TEST(ObjReader, RefusesWithTheLineAndTheTextAtFault) {
  struct Row {
    std::string text;
    ObjReadResult result;
    size_t line;
    const char* message;
  };
  const std::string triangle = kTriangle;
  const Row rows[] = {
      // Indices
      {triangle + "f 1 2 4294967297\n", ObjReadResult::kIndexTooLarge, 4,
       "line 4: the face names vertex 4294967297, which does not fit a mesh index"},
      {triangle + "f 1 2 2147483648\n", ObjReadResult::kIndexTooLarge, 4, "vertex 2147483648,"},
      {triangle + "f 1 2 -2147483648\n", ObjReadResult::kIndexTooLarge, 4, "vertex -2147483648,"},
      {triangle + "f 1 2 99999999999999999999999\n", ObjReadResult::kIndexTooLarge, 4,
       "vertex 99999999999999999999999,"},
      {triangle + "f 1 2 0\n", ObjReadResult::kZeroIndex, 4,
       "the face names vertex 0; indices count from 1"},
      {triangle + "f 1 2 -0\n", ObjReadResult::kZeroIndex, 4, "vertex -0;"},
      {triangle + "f 1 2 4\n", ObjReadResult::kIndexPastEnd, 4,
       "the face names vertex 4, but only 3 vertices come before it"},
      {triangle + "f 1 2 -4\n", ObjReadResult::kIndexPastEnd, 4, "vertex -4, but only 3"},
      {"f 1 2 3\n" + triangle, ObjReadResult::kIndexPastEnd, 1,
       "vertex 1, but no vertex comes before it"},
      {triangle + "vt 0 0\nf 1/1 2/2 3/1\n", ObjReadResult::kIndexPastEnd, 5,
       "the face names texture vertex 2, but only 1 texture vertex comes before it"},
      {triangle + "vt 0 0\nf 1/1 2/0 3/1\n", ObjReadResult::kZeroIndex, 5, "texture vertex 0;"},
      {triangle + "f 1 2 3x\n", ObjReadResult::kBadCorner, 4,
       "the face corner 3x is not v, v/vt, v//vn or v/vt/vn"},
      {triangle + "f 1 2 3/a\n", ObjReadResult::kBadCorner, 4, "corner 3/a is"},
      {triangle + "f 1 2 3//n\n", ObjReadResult::kBadCorner, 4, "corner 3//n is"},
      {triangle + "f 1 2 +3\n", ObjReadResult::kBadCorner, 4, "corner +3 is"},
      {triangle + "f 1 2\n", ObjReadResult::kShortFace, 4, "the face has fewer than three corners"},
      {triangle + "f\n", ObjReadResult::kShortFace, 4, "fewer than three corners"},
      // Coordinates
      {"v 1 nan 3\n", ObjReadResult::kNotFinite, 1, "line 1: the coordinate nan is not a finite"},
      {"\n\nv -inf 0 0\n", ObjReadResult::kNotFinite, 3, "coordinate -inf is not a finite"},
      {"v 0 0 Infinity\n", ObjReadResult::kNotFinite, 1, "coordinate Infinity is not"},
      {"v 1e39 0 0\n", ObjReadResult::kNotFinite, 1, "coordinate 1e39 is not a finite float"},
      {"v -3.5e38 0 0\n", ObjReadResult::kNotFinite, 1, "coordinate -3.5e38 is not"},
      {"vt 0 nan\n", ObjReadResult::kNotFinite, 1, "coordinate nan is not"},
      {"v 1.5x 2 3\n", ObjReadResult::kNotANumber, 1, "the coordinate 1.5x is not a number"},
      {"v 1 2 0x10\n", ObjReadResult::kNotANumber, 1, "coordinate 0x10 is not a number"},
      {"v 1,5 2 3\n", ObjReadResult::kNotANumber, 1, "coordinate 1,5 is not a number"},
      {"v 1 2\n", ObjReadResult::kMissingCoordinate, 1, "a vertex needs three coordinates"},
      {"v 1 2 # z\n", ObjReadResult::kMissingCoordinate, 1, "a vertex needs three"},
      {"vt\n", ObjReadResult::kMissingCoordinate, 1, "a texture vertex needs a coordinate"},
      // Line counts run on across CRLF ends and skipped lines.
      {"# a\r\n\r\ng x\r\n" + triangle + "f 1 2 5\r\n", ObjReadResult::kIndexPastEnd, 7, "line 7:"},
      // No faces at all
      {"", ObjReadResult::kNoFaces, 0, "no faces in in.obj"},
      {triangle, ObjReadResult::kNoFaces, 0, "no faces in in.obj"},
      {"# only a comment", ObjReadResult::kNoFaces, 0, "no faces in in.obj"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    ObjMeshArrays mesh;
    ObjReadFailure failure;
    EXPECT_EQ(Read(row.text, mesh, failure), row.result);
    EXPECT_EQ(failure.line, row.line);
    std::string message = DescribeObjReadFailure(row.result, failure, "in.obj");
    EXPECT_THAT(message, HasSubstr(row.message));
    if (row.line > 0) {
      EXPECT_THAT(message, HasSubstr("in.obj: line "));
    }
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_TRUE(mesh.positions.empty() && mesh.corners.empty()) << "a refused text gives no mesh";
  }
}

TEST(ObjReader, ShortensALongTextInTheMessage) {
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  const std::string digits(100, '7');
  ASSERT_EQ(Read(std::string(kTriangle) + "f 1 2 " + digits + "\n", mesh, failure),
            ObjReadResult::kIndexTooLarge);
  EXPECT_EQ(failure.text, digits.substr(0, 40) + "...");
}

TEST(ObjReader, BinaryGarbageHasNoFaces) {
  // This seed puts "f" and a blank at the start of a line.
  std::mt19937 random(17);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = (char)(random() & 0xFF);
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  EXPECT_EQ(Read(garbage, mesh, failure), ObjReadResult::kNoFaces);
  EXPECT_EQ(failure.line, 0u);
  EXPECT_EQ(Read(std::string("v 1 2 3\nf 1 1\n\0", 15), mesh, failure), ObjReadResult::kNoFaces);
  EXPECT_EQ(Read(std::string("v 1 2 3\nf 1 1\n"), mesh, failure), ObjReadResult::kShortFace);
}

TEST(ObjReader, GivesAtMost65536MaterialIds) {
  std::string text = kTriangle;
  for (int i = 0; i < 65536; i++) text += "usemtl m" + std::to_string(i) + "\nf 1 2 3\n";
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  ASSERT_EQ(Read(text, mesh, failure), ObjReadResult::kOk);
  EXPECT_EQ(mesh.materialNames.size(), 65536u);
  EXPECT_EQ(mesh.materialIds.back(), 65535);
  text += "usemtl one too many\nf 1 2 3\n";
  EXPECT_EQ(Read(text, mesh, failure), ObjReadResult::kTooManyMaterials);
  EXPECT_EQ(failure.line, 3u + 2 * 65536 + 2);
}

TEST(ObjReader, ANameGetsItsIdAtItsFirstFace) {
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  // "unused" has no face, so "red" gets ID 1 after the nameless faces.
  ASSERT_EQ(
      Read(std::string(kTriangle) + "f 1 2 3\nusemtl unused\nusemtl red\nf 1 2 3\n", mesh, failure),
      ObjReadResult::kOk);
  EXPECT_THAT(mesh.materialNames, ElementsAre("", "red"));
  EXPECT_THAT(mesh.materialIds, ElementsAre(0, 1));
}

TEST(ObjReader, TextureVerticesAfterAnUntexturedFaceAreNotKept) {
  // The texture is dropped at the plain face; the texture vertices after it are still counted
  // for the indices that name them, but have nowhere to go.
  const std::string text =
      std::string(kTriangle) + "vt 0 0\nf 1/1 2/1 3/1\nf 1 2 3\nvt 1 1\nvt 0 1\nf 1/3 2/2 3/1\n";
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  ASSERT_EQ(Read(text, mesh, failure), ObjReadResult::kOk) << failure.line;
  EXPECT_FALSE(mesh.textured);
  EXPECT_TRUE(mesh.textureCoords.empty());
  EXPECT_TRUE(mesh.textureCorners.empty());
  EXPECT_THAT(mesh.corners, ElementsAre(0, 1, 2, 0, 1, 2, 0, 1, 2));
  EXPECT_EQ(Read(std::string(kTriangle) + "f 1 2 3\nf 1/2 2/1 3/1\nvt 0 0\n", mesh, failure),
            ObjReadResult::kIndexPastEnd)
      << "a texture index is checked after the texture is dropped too";
}

// The arrays are sized from the count before the text is read into them, so the count must take
// every line the reader takes, in every form the reader accepts.
TEST(CountObjText, CountsWhatTheReaderReads) {
  const std::string texts[] = {
      std::string(kTriangle) + "f 1 2 3",
      "\tv 0 0 0 1 1 1\r\nv 1 0 0\r\n v 0 1 0\r\nvt 0\r\nvt 1 1\r\nvn 0 0 1\r\n"
      "f 1/1/1 2/2/1 3/1/1\r\n\tf\t-1/-1  -2/-2\t-3/-1 # back\r\n",
      std::string(kTriangle) +
          "v 1 1 0\nf 1 2 3 4 3 2 1#seven corners\nfo 1 2 3\nvx 1\n"
          "vt\t0.5\n# f 1 2 3\nusemtl f\nf 1//1 2//1 3//1\n",
      // a lone CR is a blank: one vertex line with a word after it, one face of six corners
      "v 0 0 0\nv 1 0 0\rv 0 1 0\nv 1 1 1\nf 1 2 3\r\r3 2 1\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ObjMeshArrays mesh;
    ObjReadFailure failure;
    ASSERT_EQ(Read(text, mesh, failure), ObjReadResult::kOk) << failure.line;
    ObjTextCounts counts = CountObjText(text.data(), text.size());
    EXPECT_EQ(counts.vertices, mesh.VertexCount());
    EXPECT_EQ(counts.triangles, mesh.TriangleCount());
    size_t textureVertices = 0;
    for (size_t i = 0; i < text.size(); i++)
      if (text.compare(i, 3, "vt ") == 0 || text.compare(i, 3, "vt\t") == 0) textureVertices++;
    EXPECT_EQ(counts.textureVertices, textureVertices);
  }
}

// The count takes its bytes sixteen at a time: faces of every length, with corners and blanks
// falling on every place of a block, and comments after them.
TEST(CountObjText, CountsLongFacesWhereverTheirBlocksFall) {
  const char* const blanks[] = {" ", "\t", "  ", " \r ", "                 "};
  const char* const corners[] = {"1", "-2", "40", "3//1", "12/", "-40//-1", "123456789"};
  std::mt19937 random(26);
  std::string text;
  for (int i = 0; i < 40; i++) text += "v 0 0 0\n";
  text += "v 1 1 1\n";
  size_t triangles = 0;
  for (int face = 0; face < 300; face++) {
    const size_t cornerCount = 3 + random() % 30;
    text += "f";
    for (size_t c = 0; c < cornerCount; c++) {
      text += blanks[random() % 5];
      std::string corner = corners[random() % 7];
      if (corner == "123456789") corner = std::to_string(1 + random() % 41);
      text += corner;
    }
    if (random() % 3 == 0) text += blanks[random() % 5];
    if (random() % 4 == 0) text += "# 1 2 3 4 5 6 7 8";
    text += random() % 2 ? "\n" : "\r\n";
    triangles += cornerCount - 2;
  }
  text += "f 1 2 3 4 5 6 7 8 9 10";  // no newline: the text ends inside a block
  triangles += 8;
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  ASSERT_EQ(Read(text, mesh, failure), ObjReadResult::kOk) << failure.line << " " << failure.text;
  EXPECT_EQ(mesh.TriangleCount(), triangles);
  EXPECT_EQ(CountObjText(text.data(), text.size()).triangles, triangles);
  // Texts that end anywhere in the last faces, beside the counter that goes a byte at a time.
  for (size_t cut = text.size() - 300; cut < text.size(); cut++) {
    ObjTriangleCounter counter;
    counter.Add(text.data(), cut);
    EXPECT_EQ(CountObjText(text.data(), cut).triangles, counter.Count()) << "cut at " << cut;
  }
}

TEST(ObjTriangleCounter, CountsTheSameWhereverTheTextIsCut) {
  const std::string text =
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
      "f 1 2 3\n  f 1/1 2/2 3/3 4/4 # a quad\nfoo 1 2 3\nf 1 2\nf\nf 4 3 2 1 1";
  const uint64_t expected = 1 + 2 + 0 + 0 + 3;
  for (size_t cut = 0; cut <= text.size(); cut++) {
    ObjTriangleCounter counter;
    counter.Add(text.data(), cut);
    counter.Add(text.data() + cut, text.size() - cut);
    EXPECT_EQ(counter.Count(), expected) << "cut at " << cut;
  }
  ObjReadFailure failure;
  failure.faceCount = 11500000;
  EXPECT_EQ(DescribeObjReadFailure(ObjReadResult::kTooLarge, failure, "big.obj"),
            "big.obj: too large for memory (11500000 faces)");
}
