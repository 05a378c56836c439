/*
 * Checks that dravick can be found once the plugins are loaded.
 */
#include <gtest/gtest.h>

#include "host_test.h"

class DravickTest : public HostTest {};

TEST_F(DravickTest, TheLibraryLoads) {
  LoadBuildPlugins();
  EXPECT_NE(host.plugins.Find("dravick"), nullptr);
}
