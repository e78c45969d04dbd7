#include "core/os/os.h"

#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/os/test_os.h"

#include <gtest/gtest.h>

namespace {

// The OS layer's folders and feature tags as the project's settings decide them.
class OSProjectSettingsTest : public testing::Test {
protected:
	TestOS os;
	ProjectSettingsScope settings;

	void SetUp() override {
		os.user_data_base = "/base";
		os.internal_features = { "pc" };
	}
};

TEST_F(OSProjectSettingsTest, UserDataDirFollowsTheProjectName) {
	EXPECT_EQ(os.get_user_data_dir(), String("/base/orvel/app_userdata/[unnamed project]"));

	settings->set_setting("application/config/name", "My: Game");
	EXPECT_EQ(os.get_user_data_dir(), String("/base/orvel/app_userdata/My- Game"));

	// A variant for this platform applies.
	settings->set_setting("application/config/name.pc", "PC Game");
	EXPECT_EQ(os.get_user_data_dir(), String("/base/orvel/app_userdata/PC Game"));

	settings->set_setting("application/config/use_custom_user_dir", true);
	EXPECT_EQ(os.get_user_data_dir(), String("/base/PC Game")) << "an empty custom name falls back to the name";
	settings->set_setting("application/config/custom_user_dir_name", "Studio\\Game/../x");
	EXPECT_EQ(os.get_user_data_dir(), String("/base/Studio/Game/-/x"));
}

TEST_F(OSProjectSettingsTest, ResourceDirIsTheProjectFolder) {
	EXPECT_EQ(os.get_resource_dir(), String());
	settings->set_resource_path("/games/demo");
	EXPECT_EQ(os.get_resource_dir(), String("/games/demo"));
}

TEST_F(OSProjectSettingsTest, ProjectFeatureTagsAreAskedLast) {
	EXPECT_FALSE(os.has_feature("demo"));
	settings->set_setting("_custom_features", "demo,trial");
	EXPECT_TRUE(os.has_feature("demo"));
	EXPECT_TRUE(os.has_feature("trial"));
	EXPECT_FALSE(os.has_feature("full"));
}

} // namespace
