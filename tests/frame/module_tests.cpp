// The frame's module entry forms and its string access, linked into this program directly.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frame_test_resources.h"
#include "host_test.h"
#include "module.h"

// The controls are initialised only while controlsInitialised is 0, hence the reset at the start.
// The handle is cleared between the calls to show that storing it does not depend on that flag.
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

// A process attach succeeds only while moduleInstance is null, and a detach sets it back to null,
// which lets the next attach through. A thread attach is accepted although a handle is held.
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

// All calls share one buffer, so a returned pointer shows the newest text: after the second load,
// first reads "second text". A caller that needs a string for longer must copy it before the next
// call.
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
