// What the five built libraries answer through their exports and descriptors, and how each
// initialises the controls when it is loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "host_test.h"
#include "hostsdk/image_filter.h"

using ::testing::ElementsAre;

namespace {
// The answers one library must give. The description comes from its LibDescription export, the
// other texts and the IDs from its class descriptor; classIdA and classIdB together make one
// Class_ID.
struct ExpectedLibrary {
  const char* stem;
  PluginKind kind;
  const char* description;
  const char* className;
  const char* category;
  SClass_ID superclass;
  ULONG classIdA, classIdB;
};

const ExpectedLibrary kLibraries[] = {
    {"corvane", PluginKind::Utility, "Select Vertices between 2 Matl IDs", "Vornak Corvane",
     "Vornak Utility", 0x1020, 0x5392753E, 0x6A0D7C6E},
    {"dravick", PluginKind::Utility, "Vornak Dravick", "Vornak Dravick", "Vornak Utility", 0x1020,
     0x6BA691E4, 0xD625BFC4},
    {"quillan", PluginKind::ImageFilter, "Quillan Filter", "Quillan", "Image Filter", 0x0E00,
     0x79B06F39, 0x59853019},
    {"brisvel", PluginKind::Utility, "Brisvel 1.0", "Brisvel 1.0", "Vornak Utility", 0x1020,
     0xBBAA8A64, 0x0B1BD225},
    {"fennock", PluginKind::HelperObject, "Vornak Helper objects", "DummyHelper", "Vornak Helpers",
     0x50, 0x3B6B1D39, 0x74C03244},
};
}  // namespace

class LibraryTest : public HostTest {
 protected:
  void SetUp() override { LoadBuildPlugins(); }
  // Uses the result of Find unchecked, so the stem must be that of a library that SetUp has
  // loaded.
  ClassDesc* Descriptor(const char* stem) { return host.plugins.Find(stem)->classDesc; }
};

TEST_F(LibraryTest, EveryLibraryAnswersItsExportsAndDescriptor) {
  // The count is checked first because the loop only looks up the stems it knows, and a sixth
  // library would go unnoticed there.
  ASSERT_EQ(host.plugins.Loaded().size(), 5u);
  for (const ExpectedLibrary& expected : kLibraries) {
    SCOPED_TRACE(expected.stem);
    const LoadedPlugin* plugin = host.plugins.Find(expected.stem);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->kind, expected.kind);
    EXPECT_STREQ(plugin->LibDescription(), expected.description);
    EXPECT_EQ(plugin->LibNumberClasses(), 1);
    // The same number that dravick prints in decimal in the next test: 0x0BB8 is 3000 and 0x0700
    // is 1792, and 3000 * 65536 + 1792 = 196609792.
    EXPECT_EQ(plugin->LibVersion(), 0x0BB80700u);
    ClassDesc* desc = plugin->LibClassDesc(0);
    EXPECT_EQ(desc, plugin->classDesc) << "the same descriptor on every call";
    // With one class, index 0 is the only valid one; the indices just above and just below it must
    // both give null.
    EXPECT_EQ(plugin->LibClassDesc(1), nullptr);
    EXPECT_EQ(plugin->LibClassDesc(-1), nullptr);
    EXPECT_EQ(desc->IsPublic(), 1);
    // Each text is compared before the next one is asked for, because a later call may overwrite
    // it, as TextsShareTheLibrarysOneBuffer shows.
    EXPECT_STREQ(std::string(desc->ClassName()).c_str(), expected.className);
    EXPECT_STREQ(std::string(desc->Category()).c_str(), expected.category);
    EXPECT_EQ(desc->SuperClassID(), expected.superclass);
    EXPECT_TRUE(desc->ClassID() == Class_ID(expected.classIdA, expected.classIdB));
    EXPECT_EQ(desc->BeginCreate(&host.ip), 0);
    EXPECT_EQ(desc->EndCreate(&host.ip), 0);
    EXPECT_EQ(desc->OkToCreate(&host.ip), TRUE);
    EXPECT_EQ(desc->HasClassParams(), FALSE);
  }
}

TEST_F(LibraryTest, DravickWritesItsVersionToTheDebugOutput) {
  // Cleared so that only the output of the calls below is counted.
  host.recorder.Clear();
  EXPECT_EQ(host.plugins.Find("dravick")->LibVersion(), 196609792u);
  EXPECT_THAT(Calls({"DebugPrint"}), ElementsAre("DebugPrint(Ver: 196609792\n)"));
  host.plugins.Find("corvane")->LibVersion();
  EXPECT_EQ(host.recorder.Count("DebugPrint"), 1) << "only dravick writes its version";
}

TEST_F(LibraryTest, TextsShareTheLibrarysOneBuffer) {
  ClassDesc* desc = Descriptor("corvane");
  const char* className = desc->ClassName();
  const char* category = desc->Category();
  EXPECT_EQ(className, category) << "strings 3 and then 2 come back in the same buffer";
  // The pointer came from ClassName, but the call to Category has since replaced "Vornak Corvane"
  // with "Vornak Utility". A caller that needs both texts must copy the first before asking for
  // the second.
  EXPECT_STREQ(className, "Vornak Utility");
}

TEST_F(LibraryTest, UtilitiesHandOutTheirOneStaticObject) {
  for (const char* stem : {"corvane", "dravick", "brisvel"}) {
    ClassDesc* desc = Descriptor(stem);
    // The argument makes no difference: FALSE, TRUE and 7 all give the same address. The object
    // belongs to the library, so the test does not delete it.
    void* first = desc->Create(FALSE);
    EXPECT_NE(first, nullptr) << stem;
    EXPECT_EQ(desc->Create(TRUE), first) << stem;
    EXPECT_EQ(desc->Create(7), first) << stem;
  }
}

TEST_F(LibraryTest, FilterAndHelperMakeANewObjectEveryTime) {
  ClassDesc* quillan = Descriptor("quillan");
  ImageFilter* first = static_cast<ImageFilter*>(quillan->Create(FALSE));
  ImageFilter* second = static_cast<ImageFilter*>(quillan->Create(FALSE));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_STREQ(first->Description(), "Quillan");
  // The caller owns what these two descriptors create. Filters go through delete, helpers through
  // DeleteThis.
  delete first;
  delete second;
  ClassDesc* fennock = Descriptor("fennock");
  Object* helper = static_cast<Object*>(fennock->Create(FALSE));
  Object* loaded = static_cast<Object*>(fennock->Create(TRUE));
  ASSERT_NE(helper, nullptr);
  EXPECT_NE(helper, loaded);
  EXPECT_EQ(helper->SuperClassID(), HELPER_CLASS_ID);
  EXPECT_TRUE(helper->ClassID() == Class_ID(0x3B6B1D39, 0x74C03244));
  helper->DeleteThis();
  loaded->DeleteThis();
}

TEST(LibraryLoad, ControlsAreInitialisedOncePerLoadNotPerThread) {
  // Uses its own Host instead of the LibraryTest fixture, so that the plugins are loaded exactly
  // once, inside the test, and the recorded lines all come from that load.
  Host host;
  host.LoadPlugins();
  EXPECT_THAT(host.recorder.Lines({"InitCustomControls"}),
              ElementsAre("InitCustomControls(brisvel.dlu)", "InitCustomControls(corvane.dlu)",
                          "InitCustomControls(dravick.dlu)", "InitCustomControls(fennock.dlo)"))
      << "quillan initialises no controls when it is loaded";
  std::thread other([] {});  // each library's entry point sees the thread start and end
  other.join();
  EXPECT_EQ(host.recorder.Count("InitCustomControls"), 4);
}

TEST(LibraryLoad, TheFilterLoadsAgainAfterItWasUnloaded) {
  // The loader lives for one pass only, so the second pass loads the file through a new loader
  // after the first one has been destroyed.
  for (int load = 0; load < 2; load++) {
    PluginLoader loader;
    EXPECT_TRUE(loader.LoadFile(DefaultPluginFolder() + "\\quillan.flt")) << "load " << load;
  }
}
