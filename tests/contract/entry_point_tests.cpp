// Each built library's own entry point, called as the system calls it when a thread starts or
// ends: the utilities and the helper keep the handle they are given, whatever the reason; the
// filter takes a thread's start and end in its stride.
#include <gtest/gtest.h>

#include "host_test.h"
#include "hostsdk/image_filter.h"

namespace {
typedef BOOL(WINAPI* EntryPoint)(HINSTANCE, DWORD, LPVOID);

EntryPoint EntryOf(HMODULE module) {
  const BYTE* base = reinterpret_cast<const BYTE*>(module);
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const IMAGE_NT_HEADERS32* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  return reinterpret_cast<EntryPoint>(
      reinterpret_cast<void*>(const_cast<BYTE*>(base) + nt->OptionalHeader.AddressOfEntryPoint));
}
}  // namespace

class EntryPointTest : public HostTest {
 protected:
  void SetUp() override { LoadBuildPlugins(); }
  const LoadedPlugin& Plugin(const char* stem) { return *host.plugins.Find(stem); }
};

TEST_F(EntryPointTest, TheInitialisingFormStoresTheHandleOfEveryCall) {
  // corvane, handed brisvel's handle, reads its class name from brisvel's table until it is
  // handed its own again; the controls are not initialised a second time.
  HMODULE corvane = Plugin("corvane").module;
  HMODULE brisvel = Plugin("brisvel").module;
  ClassDesc* desc = Plugin("corvane").classDesc;
  host.recorder.Clear();
  EntryPoint entry = EntryOf(corvane);
  EXPECT_TRUE(entry(brisvel, DLL_THREAD_ATTACH, nullptr));
  EXPECT_STREQ(desc->ClassName(), "Brisvel 1.0");
  EXPECT_TRUE(entry(corvane, DLL_THREAD_DETACH, nullptr));
  EXPECT_STREQ(desc->ClassName(), "Vornak Corvane");
  EXPECT_EQ(host.recorder.Count("InitCustomControls"), 0);

  for (const char* stem : {"dravick", "brisvel", "fennock"}) {
    SCOPED_TRACE(stem);
    const LoadedPlugin& plugin = Plugin(stem);
    std::string own = plugin.classDesc->ClassName();
    EXPECT_TRUE(EntryOf(plugin.module)(corvane, DLL_THREAD_ATTACH, nullptr));
    const char* borrowed = plugin.classDesc->ClassName();
    EXPECT_NE(borrowed ? std::string(borrowed) : std::string("(none)"), own);
    EXPECT_TRUE(EntryOf(plugin.module)(plugin.module, DLL_THREAD_DETACH, nullptr));
    EXPECT_EQ(std::string(plugin.classDesc->ClassName()), own);
  }
}

TEST_F(EntryPointTest, TheFilterFormTakesThreadsAndKeepsItsHandle) {
  const LoadedPlugin& quillan = Plugin("quillan");
  host.recorder.Clear();
  EntryPoint entry = EntryOf(quillan.module);
  EXPECT_TRUE(entry(quillan.module, DLL_THREAD_ATTACH, nullptr));
  EXPECT_TRUE(entry(quillan.module, DLL_THREAD_DETACH, nullptr));
  ImageFilter* filter = static_cast<ImageFilter*>(quillan.classDesc->Create(FALSE));
  ASSERT_NE(filter, nullptr);
  EXPECT_STREQ(filter->Description(), "Quillan") << "the handle is still held";
  delete filter;
  EXPECT_EQ(host.recorder.Count("InitCustomControls"), 0);
}
