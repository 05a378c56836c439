// What the five libraries answer through their exports and descriptors, and the module entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "frame_test_resources.h"
#include "host_test.h"
#include "hostsdk/image_filter.h"
#include "module.h"

using ::testing::ElementsAre;

namespace {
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

class ModuleTest : public HostTest {
 protected:
  void SetUp() override { LoadBuildPlugins(); }
  ClassDesc* Descriptor(const char* stem) { return host.plugins.Find(stem)->classDesc; }
};

TEST_F(ModuleTest, EveryLibraryAnswersItsExportsAndDescriptor) {
  ASSERT_EQ(host.plugins.Loaded().size(), 5u);
  for (const ExpectedLibrary& expected : kLibraries) {
    SCOPED_TRACE(expected.stem);
    const LoadedPlugin* plugin = host.plugins.Find(expected.stem);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->kind, expected.kind);
    EXPECT_STREQ(plugin->LibDescription(), expected.description);
    EXPECT_EQ(plugin->LibNumberClasses(), 1);
    EXPECT_EQ(plugin->LibVersion(), 0x0BB80700u);
    ClassDesc* desc = plugin->LibClassDesc(0);
    EXPECT_EQ(desc, plugin->classDesc) << "the same descriptor on every call";
    EXPECT_EQ(plugin->LibClassDesc(1), nullptr);
    EXPECT_EQ(plugin->LibClassDesc(-1), nullptr);
    EXPECT_EQ(desc->IsPublic(), 1);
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

TEST_F(ModuleTest, DravickWritesItsVersionToTheDebugOutput) {
  host.recorder.Clear();
  EXPECT_EQ(host.plugins.Find("dravick")->LibVersion(), 196609792u);
  EXPECT_THAT(Calls({"DebugPrint"}), ElementsAre("DebugPrint(Ver: 196609792\n)"));
  host.plugins.Find("corvane")->LibVersion();
  EXPECT_EQ(host.recorder.Count("DebugPrint"), 1) << "only dravick writes its version";
}

TEST_F(ModuleTest, TextsShareTheLibrarysOneBuffer) {
  ClassDesc* desc = Descriptor("corvane");
  const char* className = desc->ClassName();
  const char* category = desc->Category();
  EXPECT_EQ(className, category) << "strings 3 and then 2 come back in the same buffer";
  EXPECT_STREQ(className, "Vornak Utility");
}

TEST_F(ModuleTest, UtilitiesHandOutTheirOneStaticObject) {
  for (const char* stem : {"corvane", "dravick", "brisvel"}) {
    ClassDesc* desc = Descriptor(stem);
    void* first = desc->Create(FALSE);
    EXPECT_NE(first, nullptr) << stem;
    EXPECT_EQ(desc->Create(TRUE), first) << stem;
    EXPECT_EQ(desc->Create(7), first) << stem;
  }
}

TEST_F(ModuleTest, FilterAndHelperMakeANewObjectEveryTime) {
  ClassDesc* quillan = Descriptor("quillan");
  ImageFilter* first = static_cast<ImageFilter*>(quillan->Create(FALSE));
  ImageFilter* second = static_cast<ImageFilter*>(quillan->Create(FALSE));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_STREQ(first->Description(), "Quillan");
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

TEST(ModuleEntry, ControlsAreInitialisedOncePerLoadNotPerThread) {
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

TEST(ModuleEntry, TheFilterLoadsAgainAfterItWasUnloaded) {
  for (int load = 0; load < 2; load++) {
    PluginLoader loader;
    EXPECT_TRUE(loader.LoadFile(DefaultPluginFolder() + "\\quillan.flt")) << "load " << load;
  }
}

TEST(ModuleEntry, InitialisingFormKeepsTheHandleEveryTime) {
  HostCallRecorder recorder;
  HINSTANCE self = GetModuleHandleA(nullptr);
  controlsInitialised = 0;
  EXPECT_TRUE(ModuleEntryInitialising(self));
  moduleInstance = nullptr;
  EXPECT_TRUE(ModuleEntryInitialising(self));
  EXPECT_EQ(moduleInstance, self) << "a later call stores the handle again";
  EXPECT_EQ(recorder.Count("InitCustomControls"), 1);
  EXPECT_EQ(controlsInitialised, 1);
}

TEST(ModuleEntry, FilterFormRefusesASecondAttachWhileItHoldsAHandle) {
  HINSTANCE self = GetModuleHandleA(nullptr);
  moduleInstance = nullptr;
  EXPECT_TRUE(ModuleEntryFilter(self, DLL_PROCESS_ATTACH));
  EXPECT_FALSE(ModuleEntryFilter(self, DLL_PROCESS_ATTACH));
  EXPECT_TRUE(ModuleEntryFilter(self, DLL_THREAD_ATTACH));
  EXPECT_TRUE(ModuleEntryFilter(self, DLL_PROCESS_DETACH));
  EXPECT_EQ(moduleInstance, nullptr);
  EXPECT_TRUE(ModuleEntryFilter(self, DLL_PROCESS_ATTACH));
  EXPECT_EQ(moduleInstance, self);
}

TEST(LoadModuleString, ReadsTheLibrarysTableIntoOneBuffer) {
  moduleInstance = nullptr;
  EXPECT_EQ(LoadModuleString(IDS_TEST_SHORT), nullptr) << "no handle yet";
  moduleInstance = GetModuleHandleA(nullptr);
  EXPECT_EQ(LoadModuleString(7), nullptr) << "no such string";
  char* first = LoadModuleString(IDS_TEST_SHORT);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "first text");
  char* second = LoadModuleString(IDS_TEST_OTHER);
  EXPECT_EQ(second, first);
  EXPECT_STREQ(first, "second text");
  EXPECT_EQ(strlen(LoadModuleString(IDS_TEST_LONG)), 255u) << "255 characters and the terminator";
}
