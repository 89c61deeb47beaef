/*
 * Checks that a stored override replaces the caller's default and that setting a value does not
 * reach subscribers until NotifyUpdated is called.
 */
#include <gtest/gtest.h>

#include "engine/services/RemoteSettings.h"

using engine::RemoteSettings;

namespace {

TEST(RemoteSettingsTest, DefaultsUnlessOverriddenAndUpdatesOnlyWhenNotified) {
    RemoteSettings& rs = RemoteSettings::Get();
    // Get hands out a shared instance, so overrides left by earlier code must go first.
    rs.ClearOverrides();
    int updates = 0;
    auto sub = rs.onUpdated.Subscribe([&] { ++updates; });

    EXPECT_EQ(rs.GetInt("cohort", 4), 4);
    rs.SetInt("cohort", 2);
    EXPECT_TRUE(rs.HasKey("cohort"));
    EXPECT_EQ(rs.GetInt("cohort", 4), 2);
    EXPECT_EQ(updates, 0);

    rs.NotifyUpdated();
    EXPECT_EQ(updates, 1);
    rs.ClearOverrides();
    EXPECT_EQ(rs.GetInt("cohort", 4), 4);
}

}  // namespace
