/*
 * Checks that corvane can be found once the plugins are loaded.
 */
#include <gtest/gtest.h>

#include "host_test.h"

class CorvaneTest : public HostTest {};

TEST_F(CorvaneTest, TheLibraryLoads) {
  LoadBuildPlugins();
  EXPECT_NE(host.plugins.Find("corvane"), nullptr);
}
