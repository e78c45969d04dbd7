#include "core/config/project_settings.h"
#include "core/object/callable_method_pointer.h"
#include "core/object/message_queue.h"
#include "core/object/property_info.h"
#include "core/os/thread.h"
#include "core/string/vformat.h"
#include "core/templates/list.h"
#include "core/variant/dictionary.h"

#include "tests/core/config/project_settings_test_support.h"
#include "tests/core/os/test_os.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string utf8(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

std::vector<std::string> utf8_names(const PackedStringArray &p_names) {
	std::vector<std::string> names;
	for (int64_t i = 0; i < p_names.size(); i++) {
		names.push_back(utf8(p_names[i]));
	}
	return names;
}

// The platform layer as the Windows build answers feature tags: "windows" and "pc".
class SettingsTestOS : public TestOS {
public:
	SettingsTestOS() { internal_features.push_back("pc"); }
	String get_name() const override { return "Windows"; }
};

class ProjectSettingsTest : public testing::Test {
protected:
	SettingsTestOS os;
	ProjectSettingsScope settings;

	// What the store lists after its category entry, up to the object's own "script".
	std::vector<PropertyInfo> listed() const {
		List<PropertyInfo> list;
		settings->get_property_list(&list);
		std::vector<PropertyInfo> entries;
		bool inside = false;
		for (const List<PropertyInfo>::Element *E = list.front(); E != nullptr; E = E->next()) {
			const PropertyInfo &info = E->get();
			if (info.usage == PROPERTY_USAGE_CATEGORY && info.name == "ProjectSettings") {
				inside = true;
			} else if (inside && info.name == "script") {
				break;
			} else if (inside) {
				entries.push_back(info);
			}
		}
		return entries;
	}
	std::vector<std::string> listed_names() const {
		std::vector<std::string> names;
		for (const PropertyInfo &info : listed()) {
			names.push_back(utf8(info.name));
		}
		return names;
	}
	uint32_t listed_usage(const char *p_name) const {
		for (const PropertyInfo &info : listed()) {
			if (info.name == p_name) {
				return info.usage;
			}
		}
		ADD_FAILURE() << "not listed: " << p_name;
		return 0;
	}
};

TEST_F(ProjectSettingsTest, OneStoreAtATime) {
	EXPECT_EQ(ProjectSettings::get_singleton(), settings.get());
	EXPECT_EQ(settings->get_settings_version(), 1u);
	EXPECT_DEATH({ memnew(ProjectSettings); }, "Instantiating a new ProjectSettings singleton is not supported.");
}

TEST_F(ProjectSettingsTest, OnlyRealChangesCountAndAreCollected) {
	settings->set_setting("a/nan", std::nan(""));
	settings->set_setting("a/float", 1.0);
	settings->set_setting("a/name", StringName("x"));
	const uint32_t version = settings->get_settings_version();
	EXPECT_EQ(version, 4u);
	EXPECT_EQ(utf8_names(settings->get_changed_settings()), (std::vector<std::string>{ "a/nan", "a/float", "a/name" }));

	// Equal values, NaN included, change nothing.
	settings->set_setting("a/nan", std::nan(""));
	settings->set_setting("a/float", 1.0);
	settings->set_setting("a/name", StringName("x"));
	EXPECT_EQ(settings->get_settings_version(), version);

	// Another type is a change even when the values compare equal.
	settings->set_setting("a/float", 1);
	EXPECT_EQ(settings->get_setting("a/float").get_type(), Variant::INT);
	settings->set_setting("a/name", String("x"));
	EXPECT_EQ(settings->get_setting("a/name").get_type(), Variant::STRING);
	EXPECT_EQ(settings->get_settings_version(), version + 2);

	// Null under a name that is no setting still counts and is collected.
	settings->set_setting("a/never", Variant());
	EXPECT_EQ(settings->get_settings_version(), version + 3);
	EXPECT_FALSE(settings->has_setting("a/never"));
	EXPECT_EQ(utf8_names(settings->get_changed_settings()),
			(std::vector<std::string>{ "a/nan", "a/float", "a/name", "a/never" }));
	EXPECT_TRUE(settings->check_changed_settings_in_group("a/"));
	EXPECT_FALSE(settings->check_changed_settings_in_group("b/"));

	// A missing setting gives the default without a report.
	ErrorCapture errors;
	EXPECT_EQ(int64_t(settings->get_setting("a/missing", 7)), 7);
	EXPECT_EQ(settings->get_setting("a/missing").get_type(), Variant::NIL);
	EXPECT_TRUE(errors.empty());
}

TEST_F(ProjectSettingsTest, ValuesAreSharedButInitialValuesAreCopies) {
	Array values;
	values.push_back(1);
	settings->set_setting("a/list", values);
	settings->set_initial_value("a/list", values);
	values.push_back(2);
	EXPECT_EQ(Array(settings->get_setting("a/list")).size(), 2) << "the stored array is the caller's";
	EXPECT_EQ(Array(settings->property_get_revert("a/list")).size(), 1) << "the initial value is a copy";
}

TEST_F(ProjectSettingsTest, ObjectLevelNamesNeverReachTheStore) {
	settings->set_setting("metadata/tag", 5);
	EXPECT_FALSE(settings->has_setting("metadata/tag"));
	EXPECT_EQ(int64_t(settings->get_meta("tag")), 5);
}

TEST_F(ProjectSettingsTest, OrdersAndFlags) {
	settings->set_setting("z/first", 1);
	settings->set_setting("z/second", 2);
	EXPECT_EQ(settings->get_order("z/first"), 65536);
	EXPECT_EQ(settings->get_order("z/second"), 65537);
	EXPECT_FALSE(settings->is_builtin_setting("z/first"));

	settings->set_builtin_order("z/second");
	settings->set_builtin_order("z/first");
	EXPECT_EQ(settings->get_order("z/second"), 0);
	EXPECT_EQ(settings->get_order("z/first"), 1);
	settings->set_builtin_order("z/second");
	EXPECT_EQ(settings->get_order("z/second"), 0) << "a built-in order stays";
	EXPECT_TRUE(settings->is_builtin_setting("z/first"));
	settings->set_order("z/first", 70000);
	EXPECT_EQ(settings->get_order("z/first"), 70000);

	settings->set_ignore_value_in_docs("z/first", true);
	EXPECT_FALSE(settings->get_ignore_value_in_docs("z/first")) << "the flag is not recorded";
}

TEST_F(ProjectSettingsTest, MetadataOfAMissingSettingIsReported) {
	const std::string message = "Request for nonexistent project setting: 'no/such'.";
	const std::string condition = "Condition \"!props.has(p_name)\" is true.";
	struct Case {
		const char *function;
		std::function<void()> call;
		const char *returning;
	};
	int32_t order = 0;
	bool builtin = false;
	bool ignored = true;
	const Case cases[] = {
		{ "set_initial_value", [&] { settings->set_initial_value("no/such", 1); }, "" },
		{ "set_restart_if_changed", [&] { settings->set_restart_if_changed("no/such", true); }, "" },
		{ "set_as_basic", [&] { settings->set_as_basic("no/such", true); }, "" },
		{ "set_as_internal", [&] { settings->set_as_internal("no/such", true); }, "" },
		{ "set_ignore_value_in_docs", [&] { settings->set_ignore_value_in_docs("no/such", true); }, "" },
		{ "get_ignore_value_in_docs", [&] { ignored = settings->get_ignore_value_in_docs("no/such"); }, " Returning: false" },
		{ "get_order", [&] { order = settings->get_order("no/such"); }, " Returning: -1" },
		{ "set_order", [&] { settings->set_order("no/such", 3); }, "" },
		{ "set_builtin_order", [&] { settings->set_builtin_order("no/such"); }, "" },
		{ "is_builtin_setting", [&] { builtin = settings->is_builtin_setting("no/such"); }, " Returning: true" },
		{ "clear", [&] { settings->clear("no/such"); }, "" },
	};
	const uint32_t version = settings->get_settings_version();
	for (const Case &c : cases) {
		SCOPED_TRACE(c.function);
		ErrorCapture errors;
		c.call();
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, c.function);
		EXPECT_EQ(errors.last().error, condition + c.returning);
		EXPECT_EQ(errors.last().message, message);
	}
	EXPECT_EQ(order, -1);
	EXPECT_TRUE(builtin);
	EXPECT_FALSE(ignored);
	EXPECT_FALSE(settings->has_setting("no/such"));
	EXPECT_EQ(settings->get_settings_version(), version);
}

TEST_F(ProjectSettingsTest, ClearAnnouncesWithoutANewVersion) {
	settings->set_setting("c/x", 1);
	const uint32_t version = settings->get_settings_version();
	settings->clear("c/x");
	EXPECT_FALSE(settings->has_setting("c/x"));
	EXPECT_EQ(settings->get_settings_version(), version);
	EXPECT_EQ(utf8_names(settings->get_changed_settings()), std::vector<std::string>{ "c/x" });
}

TEST_F(ProjectSettingsTest, DefiningAGlobalSetting) {
	// A value loaded from the project wins over the default, and a variant for this platform over both.
	settings->set_setting("app/loaded", 10);
	EXPECT_EQ(int64_t(define_global_setting("app/loaded", 3, true, true, true, false)), 10);
	EXPECT_EQ(int64_t(settings->property_get_revert("app/loaded")), 3);
	EXPECT_TRUE(settings->is_builtin_setting("app/loaded"));
	EXPECT_EQ(settings->get_order("app/loaded"), 0);
	EXPECT_EQ(listed_usage("app/loaded"),
			uint32_t(PROPERTY_USAGE_DEFAULT | PROPERTY_USAGE_EDITOR_BASIC_SETTING | PROPERTY_USAGE_RESTART_IF_CHANGED));

	settings->set_setting("app/tagged.pc", "pc value");
	EXPECT_EQ(utf8(define_global_setting("app/tagged", "default", false, false, false, true)), "pc value");
	EXPECT_EQ(utf8(settings->get_setting("app/tagged")), "default");
	EXPECT_EQ(listed_usage("app/tagged"), uint32_t(PROPERTY_USAGE_STORAGE | PROPERTY_USAGE_INTERNAL));

	EXPECT_EQ(int64_t(define_global_setting("app/new", 4, false, false, false, false)), 4);
	EXPECT_EQ(settings->get_order("app/new"), 2);

	const PropertyInfo info(Variant::INT, "app/ranged", PROPERTY_HINT_RANGE, "0,8");
	EXPECT_EQ(int64_t(define_global_setting_with_info(info, 2, false, false, false, false)), 2);
	EXPECT_EQ(utf8(settings->get_custom_property_info().getptr("app/ranged")->hint_string), "0,8");
}

TEST(ProjectSettingsAbsentTest, DefiningWithoutAStoreAnswersTheDefault) {
	ASSERT_EQ(ProjectSettings::get_singleton(), nullptr);
	EXPECT_EQ(int64_t(define_global_setting("x/y", 9, false, false, false, false)), 9);
	EXPECT_EQ(int64_t(define_global_setting_with_info(PropertyInfo(Variant::INT, "x/y"), 9, false, false, false, false)), 9);
}

// Feature-tag overrides.

TEST_F(ProjectSettingsTest, OverridesForThisPlatformApply) {
	const StringName driver("rendering/rendering_device/driver");
	settings->set_setting("rendering/rendering_device/driver", "vulkan");
	settings->set_setting("rendering/rendering_device/driver.windows", "d3d12");
	EXPECT_EQ(utf8(settings->get_setting_with_override(driver)), "d3d12");
	EXPECT_EQ(utf8(settings->get_setting("rendering/rendering_device/driver")), "vulkan") << "the raw value";
	settings->set_setting("rendering/rendering_device/driver.windows", Variant());
	EXPECT_EQ(utf8(settings->get_setting_with_override(driver)), "vulkan");

	// Both tags apply here: the one stored first wins.
	settings->set_setting("b/order", 0);
	settings->set_setting("b/order.pc", 1);
	settings->set_setting("b/order.windows", 2);
	EXPECT_EQ(int64_t(settings->get_setting_with_override("b/order")), 1);

	// Either tag of a two-tag name selects it; tags are trimmed.
	settings->set_setting("b/two", 0);
	settings->set_setting("b/two.mobile.pc", 5);
	settings->set_setting("b/spaced", 0);
	settings->set_setting("b/spaced. windows ", 6);
	EXPECT_EQ(int64_t(settings->get_setting_with_override("b/two")), 5);
	EXPECT_EQ(int64_t(settings->get_setting_with_override("b/spaced")), 6);

	// Tags this system lacks, capitals and empty tags never apply here.
	settings->set_setting("b/other", 0);
	settings->set_setting("b/other.mobile", 1);
	settings->set_setting("b/other.Windows", 2);
	settings->set_setting("b/other..", 3);
	EXPECT_EQ(int64_t(settings->get_setting_with_override("b/other")), 0);

	// Storing one override several times gives the same answer.
	settings->set_setting("b/again.pc", 1);
	settings->set_setting("b/again.pc", 2);
	settings->set_setting("b/again.pc", 3);
	EXPECT_EQ(int64_t(settings->get_setting_with_override("b/again")), 3);
}

TEST_F(ProjectSettingsTest, ReadersOfAMissingBaseWarn) {
	settings->set_setting("m/base.mobile", 4);
	ErrorCapture errors;
	EXPECT_EQ(settings->get_setting_with_override("m/base").get_type(), Variant::NIL);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Property not found: 'm/base'.");
	EXPECT_EQ(errors.last().function, "get_setting_with_override");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);

	PackedStringArray features;
	features.push_back("mobile");
	EXPECT_EQ(int64_t(settings->get_setting_with_override_and_custom_features("m/base", features)), 4);
	errors.clear();
	EXPECT_EQ(settings->get_setting_with_override_and_custom_features("m/base", PackedStringArray()).get_type(),
			Variant::NIL);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Property not found: m/base");
	EXPECT_EQ(errors.last().function, "get_setting_with_override_and_custom_features");
	EXPECT_EQ(errors.last().kind, ERROR_TYPE_WARNING);
	EXPECT_FALSE(settings->has_setting("m/base")) << "reading creates nothing";
}

TEST_F(ProjectSettingsTest, CustomFeatureListsMatchLowerCaseTags) {
	settings->set_setting("c/name", "base");
	settings->set_setting("c/name.Windows", "capital tag");
	PackedStringArray lower;
	lower.push_back("windows");
	PackedStringArray upper;
	upper.push_back("Windows");
	EXPECT_EQ(utf8(settings->get_setting_with_override("c/name")), "base");
	EXPECT_EQ(utf8(settings->get_setting_with_override_and_custom_features("c/name", lower)), "capital tag");
	EXPECT_EQ(utf8(settings->get_setting_with_override_and_custom_features("c/name", upper)), "base");
}

TEST_F(ProjectSettingsTest, ProjectFeaturesAreSplitAsWrittenAndNotStored) {
	settings->set_setting("f/value", "base");
	settings->set_setting("f/value.demo", "demo");
	settings->set_setting("f/value. spaced", "spaced");
	const uint32_t version = settings->get_settings_version();
	settings->set_setting("_custom_features", "demo, spaced,,last");
	EXPECT_EQ(settings->get_settings_version(), version + 1);
	EXPECT_FALSE(settings->has_setting("_custom_features"));
	EXPECT_TRUE(settings->has_custom_feature("demo"));
	EXPECT_TRUE(settings->has_custom_feature(" spaced")) << "items keep their spaces";
	EXPECT_FALSE(settings->has_custom_feature("spaced"));
	EXPECT_TRUE(settings->has_custom_feature(""));
	EXPECT_TRUE(settings->has_custom_feature("last"));
	EXPECT_TRUE(os.has_feature("demo")) << "the feature query asks the store last";
	EXPECT_EQ(utf8(settings->get_setting_with_override("f/value")), "demo");

	// Null removes nothing.
	settings->set_setting("_custom_features", Variant());
	EXPECT_TRUE(settings->has_custom_feature("demo"));
}

// Listing and reverting.

TEST_F(ProjectSettingsTest, ListedUsagesFollowTheFlags) {
	settings->add_hidden_prefix("input/");
	settings->set_setting("input/ui_accept", Dictionary());
	settings->set_setting("u/plain", 1);
	settings->set_setting("u/internal", 1);
	settings->set_as_internal("u/internal", true);
	settings->set_setting("u/basic_internal", 1);
	settings->set_as_internal("u/basic_internal", true);
	settings->set_as_basic("u/basic_internal", true);
	EXPECT_EQ(listed_usage("u/plain"), 6u);
	EXPECT_EQ(listed_usage("input/ui_accept"), 2u);
	EXPECT_EQ(listed_usage("u/internal"), 2u | 8u);
	EXPECT_EQ(listed_usage("u/basic_internal"), 2u | 8u | 134217728u);

	ErrorCapture errors;
	settings->add_hidden_prefix("input/");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"hidden_prefixes.has(p_prefix)\" is true.");
	EXPECT_EQ(errors.last().message, "Hidden prefix 'input/' already exists.");
}

TEST_F(ProjectSettingsTest, ListIsSortedByOrderThenNameWithOverridesAfterTheirBase) {
	settings->set_setting("s/b", 1);
	settings->set_setting("s/a", 1);
	settings->set_setting("s/c", 1);
	settings->set_order("s/b", 3);
	settings->set_order("s/a", 3);
	settings->set_order("s/c", 2);
	settings->set_setting("rendering/rendering_device/driver.windows", "d3d12");
	settings->set_setting("rendering/rendering_device/driver", "vulkan");
	settings->set_setting("s/c.pc", 1);
	settings->set_setting("s/c.pc.mobile", 2); // Its base is itself an override: not listed.
	settings->set_setting("orphan.mobile", 1); // No base: listed in its own place.

	List<PropertyInfo> full;
	settings->get_property_list(&full);
	bool category_found = false;
	for (const List<PropertyInfo>::Element *E = full.front(); E != nullptr; E = E->next()) {
		const PropertyInfo &info = E->get();
		if (info.name == "ProjectSettings") {
			category_found = true;
			EXPECT_EQ(info.type, Variant::NIL);
			EXPECT_EQ(info.usage, uint32_t(PROPERTY_USAGE_CATEGORY));
		}
	}
	EXPECT_TRUE(category_found);

	// The override stored before its base still follows it.
	EXPECT_EQ(listed_names(), (std::vector<std::string>{ "s/c", "s/c.pc", "s/a", "s/b",
									  "rendering/rendering_device/driver",
									  "rendering/rendering_device/driver.windows", "orphan.mobile" }));
}

TEST_F(ProjectSettingsTest, OverrideItemsTakeTheirOwnOrTheBaseDescription) {
	settings->set_setting("d/size", 1);
	settings->set_setting("d/size.pc", 2);
	settings->set_setting("d/size.mobile", 3);
	settings->set_custom_property_info(PropertyInfo(Variant::INT, "d/size", PROPERTY_HINT_RANGE, "0,10"));
	settings->set_custom_property_info(PropertyInfo(Variant::INT, "d/size.mobile", PROPERTY_HINT_RANGE, "0,4"));
	// Overrides of one base follow it; among themselves they come in no particular order.
	const std::vector<PropertyInfo> entries = listed();
	ASSERT_EQ(entries.size(), 3u);
	EXPECT_EQ(utf8(entries[0].name), "d/size");
	EXPECT_EQ(utf8(entries[0].hint_string), "0,10");
	for (size_t i = 1; i < entries.size(); i++) {
		const bool own = entries[i].name == "d/size.mobile";
		EXPECT_EQ(utf8(entries[i].hint_string), own ? "0,4" : "0,10") << utf8(entries[i].name);
		EXPECT_EQ(entries[i].usage, 6u);
	}
	EXPECT_NE(entries[1].name, entries[2].name);

	ErrorCapture errors;
	settings->set_custom_property_info(PropertyInfo(Variant::INT, "d/none"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!props.has(prop_name)\" is true.");
	EXPECT_FALSE(settings->get_custom_property_info().has("d/none"));
}

TEST_F(ProjectSettingsTest, Reverting) {
	settings->set_setting("r/user", 5);
	EXPECT_TRUE(settings->property_can_revert("r/user"));
	EXPECT_EQ(settings->property_get_revert("r/user").get_type(), Variant::NIL);
	define_global_setting("r/engine", 7, false, false, false, false);
	settings->set_setting("r/engine", 8);
	EXPECT_EQ(int64_t(settings->property_get_revert("r/engine")), 7);
	settings->set_setting("editor_overrides/r", 1);
	EXPECT_FALSE(settings->property_can_revert("editor_overrides/r"));
	EXPECT_FALSE(settings->property_can_revert("r/missing"));
}

TEST_F(ProjectSettingsTest, AddPropertyInfoChecksItsDictionary) {
	settings->set_setting("p/value", 1);
	struct Case {
		const char *keys; // "n" name, "t" type, "u" usage.
		int64_t type;
		const char *function;
		const char *error;
		const char *message;
		ErrorKind kind;
	};
	const Case cases[] = {
		{ "t", 2, "add_property_info", "Condition \"!p_info.has(\"name\")\" is true.",
				"Property info is missing \"name\" field.", ERROR_TYPE_ERROR },
		{ "n", 2, "add_property_info", "Condition \"!p_info.has(\"type\")\" is true.",
				"Property info is missing \"type\" field.", ERROR_TYPE_ERROR },
		{ "ntu", 2, "add_property_info", "\"usage\" is not supported in add_property_info().", "", ERROR_TYPE_WARNING },
		{ "nt", 39, "add_property_info", "Index pinfo.type = 39 is out of bounds (Variant::VARIANT_MAX = 39).", "",
				ERROR_TYPE_ERROR },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.keys);
		SCOPED_TRACE(c.type);
		Dictionary info;
		const std::string keys = c.keys;
		if (keys.find('n') != std::string::npos) {
			info["name"] = "p/value";
		}
		if (keys.find('t') != std::string::npos) {
			info["type"] = c.type;
		}
		if (keys.find('u') != std::string::npos) {
			info["usage"] = 0;
		}
		ErrorCapture errors;
		settings->add_property_info(info);
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().function, c.function);
		EXPECT_EQ(errors.last().error, c.error);
		EXPECT_EQ(errors.last().message, c.message);
		EXPECT_EQ(errors.last().kind, c.kind);
	}
	// The usage warning did not stop the description being recorded, with the default usage.
	const PropertyInfo *recorded = settings->get_custom_property_info().getptr("p/value");
	ASSERT_NE(recorded, nullptr);
	EXPECT_EQ(recorded->type, Variant::INT);
	EXPECT_EQ(recorded->usage, uint32_t(PROPERTY_USAGE_DEFAULT));

	Dictionary full;
	full["name"] = "p/value";
	full["type"] = int64_t(Variant::STRING);
	full["hint"] = int64_t(PROPERTY_HINT_FILE);
	full["hint_string"] = "*.png";
	settings->add_property_info(full);
	recorded = settings->get_custom_property_info().getptr("p/value");
	EXPECT_EQ(recorded->type, Variant::STRING);
	EXPECT_EQ(recorded->hint, PROPERTY_HINT_FILE);
	EXPECT_EQ(utf8(recorded->hint_string), "*.png");

	Dictionary missing;
	missing["name"] = "p/none";
	missing["type"] = 1;
	ErrorCapture errors;
	settings->add_property_info(missing);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!props.has(pinfo.name)\" is true.");
}

// Change notices.

std::vector<std::vector<std::string>> settings_test_emissions;
int settings_test_handler_writes = 0;

void settings_test_noop() {}

void settings_test_on_changed() {
	ProjectSettings *settings = ProjectSettings::get_singleton();
	settings_test_emissions.push_back(utf8_names(settings->get_changed_settings()));
	if (settings_test_handler_writes > 0) {
		settings_test_handler_writes--;
		settings->set_setting("n/from_handler", settings_test_handler_writes);
	}
}

class ProjectSettingsNoticeTest : public ProjectSettingsTest {
protected:
	MessageQueue queue;

	void SetUp() override {
		settings_test_emissions.clear();
		settings_test_handler_writes = 0;
		settings->connect("settings_changed", callable_mp_static(&settings_test_on_changed));
	}
	// A queue that has never held a message has no page yet.
	void use_queue() {
		queue.push_callablep(callable_mp_static(&settings_test_noop), nullptr, 0);
		queue.flush();
	}
	// Announces what was collected so far (the queue's own setting among it) and forgets it.
	void start_announcing() {
		use_queue();
		settings->set_setting("n/ready", 1);
		queue.flush();
		settings_test_emissions.clear();
	}
};

TEST_F(ProjectSettingsNoticeTest, ChangesBeforeTheQueueIsInUseAreCollected) {
	settings->set_setting("n/early", 1);
	EXPECT_FALSE(queue.has_messages());
	use_queue();
	settings->set_setting("n/late", 1);
	queue.flush();
	// The main queue defined its own setting when it was made, before it was in use.
	EXPECT_EQ(settings_test_emissions, (std::vector<std::vector<std::string>>{
												 { "memory/limits/message_queue/max_size_mb", "n/early", "n/late" } }));
	EXPECT_TRUE(settings->get_changed_settings().is_empty());
}

TEST_F(ProjectSettingsNoticeTest, ChangesAreCoalescedPerFlush) {
	start_announcing();
	settings->set_setting("n/b", 1);
	settings->set_setting("n/a", 1);
	settings->set_setting("n/b", 2);
	queue.flush();
	EXPECT_EQ(settings_test_emissions, (std::vector<std::vector<std::string>>{ { "n/b", "n/a" } }));
	EXPECT_TRUE(settings->get_changed_settings().is_empty());

	// A direct call with nothing pending emits nothing.
	settings->emit_settings_changed();
	EXPECT_EQ(settings_test_emissions.size(), 1u);

	// Clearing announces too, without a new version.
	const uint32_t version = settings->get_settings_version();
	settings->clear("n/a");
	queue.flush();
	EXPECT_EQ(settings_test_emissions.back(), std::vector<std::string>{ "n/a" });
	EXPECT_EQ(settings->get_settings_version(), version);
}

TEST_F(ProjectSettingsNoticeTest, AChangeInsideAHandlerIsAnnouncedNext) {
	start_announcing();
	settings_test_handler_writes = 1;
	settings->set_setting("n/a", 1);
	queue.flush();
	EXPECT_EQ(settings_test_emissions,
			(std::vector<std::vector<std::string>>{ { "n/a" }, { "n/from_handler" } }));
	EXPECT_TRUE(settings->get_changed_settings().is_empty());
}

TEST_F(ProjectSettingsTest, TheMessageQueueLimitComesFromTheSettings) {
	// The main queue defines its setting when it is made.
	{
		MessageQueue defaults;
		EXPECT_EQ(int64_t(settings->property_get_revert("memory/limits/message_queue/max_size_mb")), 32);
		EXPECT_TRUE(settings->is_builtin_setting("memory/limits/message_queue/max_size_mb"));
		EXPECT_EQ(utf8(settings->get_custom_property_info().getptr("memory/limits/message_queue/max_size_mb")->hint_string),
				"1,512,1,or_greater");
	}

	// A project value replaces the default: one megabyte is 256 pages, and a message of 100 values
	// takes a page of its own. Values below one megabyte count as one.
	const int64_t sizes[] = { 1, 0, -5 };
	for (const int64_t size : sizes) {
		SCOPED_TRACE(size);
		settings->set_setting("memory/limits/message_queue/max_size_mb", size);
		MessageQueue queue;
		std::vector<Variant> values(100, Variant(1));
		std::vector<const Variant *> pointers;
		for (const Variant &value : values) {
			pointers.push_back(&value);
		}
		int accepted = 0;
		ErrorCapture quiet;
		for (int i = 0; i < 300; i++) {
			if (queue.push_callablep(callable_mp_static(&settings_test_noop), pointers.data(), 100) == OK) {
				accepted++;
			}
		}
		EXPECT_EQ(accepted, 256);
		queue.clear();
	}
}

// Cached reads.

TEST_F(ProjectSettingsTest, CachedSettingsReadAgainOnlyAfterAChange) {
	settings->set_setting("k/rate", 30);
	CachedSetting<int32_t> rate("k/rate");
	EXPECT_EQ(rate.get(), 30);
	settings->set_setting("k/rate.pc", 60);
	EXPECT_EQ(rate.get(), 60) << "the override applies";
	settings->set_setting("k/other", 1);
	EXPECT_EQ(rate.get(), 60);

	// Readers on other threads see a consistent value while the main thread stores.
	struct ReaderState {
		std::atomic<bool> bad_value{ false };
		std::atomic<bool> stop{ false };
	} state;
	Thread reader;
	reader.start(
			[](void *p_data) {
				ReaderState *reader_state = static_cast<ReaderState *>(p_data);
				CachedSetting<int32_t> shared_rate("k/rate");
				while (!reader_state->stop.load()) {
					const int32_t value = shared_rate.get();
					if (value < 60 || value > 1060) {
						reader_state->bad_value.store(true);
					}
				}
			},
			&state);
	for (int i = 0; i <= 1000; i++) {
		settings->set_setting("k/rate.pc", 60 + i);
	}
	state.stop.store(true);
	reader.wait_to_finish();
	EXPECT_FALSE(state.bad_value.load());
	EXPECT_EQ(rate.get(), 1060);
}

TEST_F(ProjectSettingsTest, ReadersOnOtherThreadsMeetStoresSafely) {
	settings->set_setting("t/base", 0);
	struct ReaderState {
		ProjectSettings *settings = nullptr;
		std::atomic<bool> stop{ false };
		std::atomic<int> bad_reads{ 0 };
	} state;
	state.settings = settings.get();
	auto read_loop = [](void *p_data) {
		ReaderState *reader_state = static_cast<ReaderState *>(p_data);
		while (!reader_state->stop.load()) {
			const Variant value = reader_state->settings->get_setting_with_override("t/base");
			if (value.get_type() != Variant::INT) {
				reader_state->bad_reads++;
			}
			(void)reader_state->settings->get_changed_settings();
			(void)reader_state->settings->has_setting("t/name_100");
		}
	};
	Thread first;
	Thread second;
	first.start(read_loop, &state);
	second.start(read_loop, &state);
	// New names grow the tables the readers walk.
	for (int i = 0; i < 2000; i++) {
		settings->set_setting(vformat("t/name_%d", i), i);
		settings->set_setting(vformat("t/base.tag%d", i), i);
	}
	state.stop.store(true);
	first.wait_to_finish();
	second.wait_to_finish();
	EXPECT_EQ(state.bad_reads.load(), 0);
}

// Autoloads and global groups.

std::vector<std::string> autoload_names(const ProjectSettings &p_settings) {
	std::vector<std::string> names;
	for (const KeyValue<StringName, ProjectSettings::AutoloadInfo> &entry : p_settings.get_autoload_list()) {
		names.push_back(utf8(entry.key));
	}
	return names;
}

TEST_F(ProjectSettingsTest, AutoloadsMirrorTheirSettings) {
	settings->set_setting("autoload/Player", "*res://player.tscn");
	settings->set_setting("autoload/Music", "res://music.ov");
	settings->set_setting("autoload/Hud", "*res://ui//hud.tscn");
	const ProjectSettings::AutoloadInfo player = settings->get_autoload("Player");
	EXPECT_EQ(utf8(player.name), "Player");
	EXPECT_EQ(utf8(player.path), "res://player.tscn");
	EXPECT_TRUE(player.is_singleton);
	EXPECT_FALSE(settings->get_autoload("Music").is_singleton);
	EXPECT_EQ(utf8(settings->get_autoload("Hud").path), "res://ui/hud.tscn");

	settings->set_setting("autoload/A/B", "res://a.ov");
	EXPECT_TRUE(settings->has_autoload("A"));
	settings->set_setting("autoload/Num", 12);
	EXPECT_EQ(utf8(settings->get_autoload("Num").path), "12") << "values become text";
}

TEST_F(ProjectSettingsTest, AutoloadOrderAndPrepending) {
	settings->set_setting("autoload/A", "res://a.ov");
	settings->set_setting("autoload/B", "res://b.ov");
	settings->set_setting("autoload_prepend/P", "res://p.ov");
	settings->set_setting("autoload_prepend/Q", "res://q.ov");
	EXPECT_EQ(autoload_names(*settings), (std::vector<std::string>{ "Q", "P", "A", "B" }));

	settings->set_setting("autoload/A", "*res://a2.ov");
	EXPECT_EQ(autoload_names(*settings), (std::vector<std::string>{ "Q", "P", "A", "B" }));
	EXPECT_EQ(utf8(settings->get_autoload("A").path), "res://a2.ov");
	settings->set_setting("autoload_prepend/A", "res://a3.ov");
	EXPECT_EQ(autoload_names(*settings), (std::vector<std::string>{ "A", "Q", "P", "B" }));

	// Every way of removing the setting drops the record.
	settings->set_setting("autoload/B", Variant());
	settings->set_setting("autoload_prepend/Q", Variant());
	settings->clear("autoload_prepend/P");
	EXPECT_EQ(autoload_names(*settings), std::vector<std::string>{ "A" });
	EXPECT_TRUE(settings->has_setting("autoload/A"));
}

TEST_F(ProjectSettingsTest, AutoloadAndGroupRefusals) {
	ErrorCapture errors;
	settings->set_setting("autoload/", "res://x.ov");
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "add_autoload");
	EXPECT_EQ(errors.last().error, "Condition \"p_autoload.name == StringName()\" is true.");
	EXPECT_EQ(errors.last().message, "Trying to add autoload with no name.");
	EXPECT_TRUE(settings->has_setting("autoload/")) << "the setting is stored all the same";
	EXPECT_TRUE(settings->get_autoload_list().is_empty());

	errors.clear();
	const ProjectSettings::AutoloadInfo none = settings->get_autoload("Ghost");
	EXPECT_EQ(none.name, StringName());
	EXPECT_TRUE(none.path.is_empty());
	EXPECT_FALSE(none.is_singleton);
	EXPECT_FALSE(settings->has_autoload("Ghost"));
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"!autoloads.has(p_name)\" is true. Returning: AutoloadInfo()");
	EXPECT_EQ(errors.last().message, "Trying to get non-existent autoload.");

	struct Case {
		std::function<void()> call;
		const char *function;
		const char *error;
		const char *message;
	};
	const Case cases[] = {
		{ [&] { settings->remove_autoload("Ghost"); }, "remove_autoload", "Condition \"!autoloads.has(p_autoload)\" is true.",
				"Trying to remove non-existent autoload." },
		{ [&] { settings->set_setting("global_group/", "text"); }, "add_global_group",
				"Condition \"p_name == StringName()\" is true.", "Trying to add global group with no name." },
		{ [&] { settings->remove_global_group("Ghost"); }, "remove_global_group",
				"Condition \"!global_groups.has(p_name)\" is true.", "Trying to remove non-existent global group." },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.function);
		ErrorCapture case_errors;
		c.call();
		ASSERT_EQ(case_errors.count(), 1u);
		EXPECT_EQ(case_errors.last().function, c.function);
		EXPECT_EQ(case_errors.last().error, c.error);
		EXPECT_EQ(case_errors.last().message, c.message);
	}
	EXPECT_TRUE(settings->has_setting("global_group/"));
	EXPECT_TRUE(settings->get_global_groups_list().is_empty());
}

TEST_F(ProjectSettingsTest, GlobalGroupsMirrorTheirSettings) {
	settings->set_setting("global_group/Enemies", "Things that hurt");
	settings->set_setting("global_group/Coins", 3);
	settings->set_setting("global_group/Enemies", "Still hurt");
	ASSERT_EQ(settings->get_global_groups_list().size(), 2u);
	EXPECT_EQ(utf8(*settings->get_global_groups_list().getptr("Enemies")), "Still hurt");
	EXPECT_EQ(utf8(settings->get_global_groups_list().begin()->key), "Enemies") << "a group keeps its place";
	EXPECT_EQ(utf8(*settings->get_global_groups_list().getptr("Coins")), "3");

	settings->set_setting("global_group/Enemies", Variant());
	settings->clear("global_group/Coins");
	EXPECT_TRUE(settings->get_global_groups_list().is_empty());
}

} // namespace

namespace {

// Names and values come from scripts and project files: any text and any type.
TEST_F(ProjectSettingsTest, OddNamesAndValuesAreStoredWithoutHarm) {
	const char *names[] = { "", ".", "..", "a.", ".pc", "a..b", "a. .pc", "autoload_prepend/", "global_group/x/y",
		"autoload/ /", "ä/ü.ß", "x/" };
	const Variant values[] = { Variant(std::nan("")), Variant(Array()), Variant(Dictionary()), Variant(StringName()),
		Variant(-1), Variant(String("*")) };
	ErrorCapture errors;
	for (const char *name : names) {
		for (const Variant &value : values) {
			settings->set_setting(name, value);
			(void)settings->get_setting_with_override(name);
			PackedStringArray features;
			features.push_back("");
			features.push_back("pc");
			(void)settings->get_setting_with_override_and_custom_features(name, features);
		}
	}
	(void)listed();
	for (const char *name : names) {
		settings->set_setting(name, Variant());
		EXPECT_FALSE(settings->has_setting(name)) << name;
	}
	EXPECT_TRUE(settings->get_autoload_list().is_empty());
	EXPECT_TRUE(settings->get_global_groups_list().is_empty());
}

} // namespace
