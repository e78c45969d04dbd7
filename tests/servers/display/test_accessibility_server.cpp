// The accessibility server interface: its registry of create functions, the singleton rule, the
// no-op server's answers and the script binding.

#include "servers/display/accessibility_server.h"

#include "core/object/callable_method_pointer.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind.h"
#include "core/templates/list.h"
#include "servers/display/accessibility_server_dummy.h"

#include "tests/servers/display/bound_method_description.h"
#include "tests/servers/display/display_test_servers.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int accessibility_registry_created = 0;

AccessibilityServer *accessibility_registry_failing_create(Error &r_error) {
	accessibility_registry_created++;
	r_error = ERR_UNAVAILABLE;
	return nullptr;
}

void accessibility_registry_expect_names(const std::vector<std::string> &p_names) {
	ASSERT_EQ(AccessibilityServer::get_create_function_count(), int32_t(p_names.size()));
	for (size_t i = 0; i < p_names.size(); i++) {
		EXPECT_EQ(std::string(AccessibilityServer::get_create_function_name(int32_t(i))), p_names[i]) << i;
	}
}

// The registry keeps its entries for the life of the process, so this suite runs in a process of its own.
TEST(IsolatedAccessibilityServerRegistry, DummyStaysLastAsTheTableFills) {
	ensure_object_model_ready();
	accessibility_registry_expect_names({ "dummy" });
	{
		ErrorCapture capture;
		Error untouched = ERR_BUG;
		EXPECT_EQ(AccessibilityServer::create(5, untouched), nullptr);
		EXPECT_EQ(untouched, ERR_BUG);
		ASSERT_EQ(capture.count(), 1u);
		EXPECT_EQ(capture.last().function, "create");
		EXPECT_EQ(capture.last().error, "Index p_index = 5 is out of bounds (server_create_count = 1).");
	}
	{
		Error error = FAILED;
		AccessibilityServer *dummy = AccessibilityServer::create(0, error);
		ASSERT_NE(dummy, nullptr);
		EXPECT_EQ(error, OK);
		EXPECT_EQ(AccessibilityServer::get_singleton(), dummy);
		EXPECT_EQ(dummy->get_class(), "AccessibilityServerDummy");
		memdelete(dummy);
		EXPECT_EQ(AccessibilityServer::get_singleton(), nullptr);
	}

	AccessibilityServer::register_create_function("a", accessibility_registry_failing_create);
	AccessibilityServer::register_create_function("b", accessibility_registry_failing_create);
	accessibility_registry_expect_names({ "a", "b", "dummy" });
	Error error = OK;
	EXPECT_EQ(AccessibilityServer::create(1, error), nullptr);
	EXPECT_EQ(error, ERR_UNAVAILABLE);
	EXPECT_EQ(accessibility_registry_created, 1);
	{
		ErrorCapture capture;
		EXPECT_EQ(AccessibilityServer::get_create_function_name(-1), nullptr);
		EXPECT_EQ(AccessibilityServer::get_create_function_name(3), nullptr);
		ASSERT_EQ(capture.count(), 2u);
		EXPECT_EQ(capture.reports()[0].function, "get_create_function_name");
		EXPECT_EQ(capture.reports()[0].error, "Index p_index = -1 is out of bounds (server_create_count = 3).");
		EXPECT_EQ(capture.reports()[1].error, "Index p_index = 3 is out of bounds (server_create_count = 3).");
	}

	// 63 registrations fit beside the dummy; the 64th is refused and changes nothing.
	for (int32_t i = 2; i < 63; i++) {
		AccessibilityServer::register_create_function("filler", accessibility_registry_failing_create);
	}
	EXPECT_EQ(AccessibilityServer::get_create_function_count(), 64);
	ErrorCapture capture;
	AccessibilityServer::register_create_function("one too many", accessibility_registry_failing_create);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "register_create_function");
	EXPECT_EQ(capture.last().error, "Condition \"server_create_count == MAX_SERVERS\" is true.");
	EXPECT_EQ(AccessibilityServer::get_create_function_count(), 64);
	EXPECT_EQ(std::string(AccessibilityServer::get_create_function_name(63)), "dummy");
	EXPECT_EQ(std::string(AccessibilityServer::get_create_function_name(62)), "filler");
	EXPECT_EQ(std::string(AccessibilityServer::get_create_function_name(0)), "a");
}

int accessibility_dummy_updates = 0;

void accessibility_dummy_count_update() {
	accessibility_dummy_updates++;
}

class AccessibilityServerTest : public testing::Test {
protected:
	MessageQueue queue;
	AccessibilityServerDummy *dummy = nullptr;

	void SetUp() override {
		ensure_display_types_registered();
		accessibility_dummy_updates = 0;
		dummy = memnew(AccessibilityServerDummy);
	}
	void TearDown() override {
		if (dummy != nullptr) {
			memdelete(dummy);
		}
	}
};

TEST_F(AccessibilityServerTest, TheDummyAcceptsEverythingAndKeepsNothing) {
	EXPECT_EQ(AccessibilityServer::get_singleton(), dummy);
	EXPECT_FALSE(dummy->is_supported());
	int window_handle = 0;
	EXPECT_TRUE(dummy->window_create(0, &window_handle));
	const RID element = dummy->create_element(0, AccessibilityServer::ROLE_BUTTON);
	EXPECT_FALSE(element.is_valid());
	EXPECT_FALSE(static_cast<AccessibilityServer *>(dummy)
						 ->create_sub_element(RID::from_uint64(3), AccessibilityServer::ROLE_PANEL)
						 .is_valid());
	EXPECT_FALSE(static_cast<AccessibilityServer *>(dummy)
						 ->create_sub_text_edit_elements(RID::from_uint64(3), RID::from_uint64(4), 10.0f)
						 .is_valid());
	EXPECT_FALSE(dummy->get_window_root(0).is_valid());

	ErrorCapture capture;
	for (const RID &rid : { RID(), RID::from_uint64(1), RID::from_uint64(UINT64_MAX) }) {
		EXPECT_FALSE(dummy->has_element(rid));
		dummy->element_set_meta(rid, "kept?");
		EXPECT_EQ(dummy->element_get_meta(rid).get_type(), Variant::NIL);
		dummy->update_set_name(rid, "name");
		dummy->free_element(rid);
	}
	dummy->update_if_active(callable_mp_static(&accessibility_dummy_count_update));
	call_bound(dummy, "AccessibilityServer", "_update_if_active",
			{ callable_mp_static(&accessibility_dummy_count_update) });
	queue.flush();
	EXPECT_EQ(accessibility_dummy_updates, 0) << "no update pass ever runs";
	EXPECT_TRUE(capture.empty());

	memdelete(dummy);
	dummy = nullptr;
	EXPECT_EQ(AccessibilityServer::get_singleton(), nullptr);
}

// Every operation but the window hooks and the activation handshake, in slot order, written from the
// interface's table.
const char *const accessibility_binding_expected[] = {
	"is_supported() -> bool const",
	"create_element(int, AccessibilityServer.AccessibilityRole) -> RID",
	"create_sub_element(RID, AccessibilityServer.AccessibilityRole, int=-1) -> RID",
	"create_sub_text_edit_elements(RID, RID, float, int=-1, bool=false) -> RID",
	"has_element(RID) -> bool const",
	"free_element(RID)",
	"element_set_meta(RID, Variant)",
	"element_get_meta(RID) -> Variant const",
	"_update_if_active(Callable)",
	"get_window_root(int) -> RID const",
	"update_set_focus(RID)",
	"set_window_rect(int, Rect2, Rect2)",
	"set_window_focused(int, bool)",
	"update_set_role(RID, AccessibilityServer.AccessibilityRole)",
	"update_set_name(RID, String)",
	"update_set_braille_label(RID, String)",
	"update_set_braille_role_description(RID, String)",
	"update_set_extra_info(RID, String)",
	"update_set_description(RID, String)",
	"update_set_value(RID, String)",
	"update_set_tooltip(RID, String)",
	"update_set_bounds(RID, Rect2)",
	"update_set_transform(RID, Transform2D)",
	"update_add_child(RID, RID)",
	"update_add_related_controls(RID, RID)",
	"update_add_related_details(RID, RID)",
	"update_add_related_described_by(RID, RID)",
	"update_add_related_flow_to(RID, RID)",
	"update_add_related_labeled_by(RID, RID)",
	"update_add_related_radio_group(RID, RID)",
	"update_set_active_descendant(RID, RID)",
	"update_set_next_on_line(RID, RID)",
	"update_set_previous_on_line(RID, RID)",
	"update_set_member_of(RID, RID)",
	"update_set_in_page_link_target(RID, RID)",
	"update_set_error_message(RID, RID)",
	"update_set_live(RID, AccessibilityServer.AccessibilityLiveMode)",
	"update_add_action(RID, AccessibilityServer.AccessibilityAction, Callable)",
	"update_add_custom_action(RID, int, String)",
	"update_set_table_row_count(RID, int)",
	"update_set_table_column_count(RID, int)",
	"update_set_table_row_index(RID, int)",
	"update_set_table_column_index(RID, int)",
	"update_set_table_cell_position(RID, int, int)",
	"update_set_table_cell_span(RID, int, int)",
	"update_set_list_item_count(RID, int)",
	"update_set_list_item_index(RID, int)",
	"update_set_list_item_level(RID, int)",
	"update_set_list_item_selected(RID, bool)",
	"update_set_list_item_expanded(RID, bool)",
	"update_set_popup_type(RID, AccessibilityServer.AccessibilityPopupType)",
	"update_set_checked(RID, bool)",
	"update_set_num_value(RID, float)",
	"update_set_num_range(RID, float, float)",
	"update_set_num_step(RID, float)",
	"update_set_num_jump(RID, float)",
	"update_set_scroll_x(RID, float)",
	"update_set_scroll_x_range(RID, float, float)",
	"update_set_scroll_y(RID, float)",
	"update_set_scroll_y_range(RID, float, float)",
	"update_set_text_decorations(RID, bool, bool, bool, Color=Color(0, 0, 0, 1))",
	"update_set_text_align(RID, HorizontalAlignment)",
	"update_set_text_selection(RID, RID, int, RID, int)",
	"update_set_flag(RID, AccessibilityServer.AccessibilityFlags, bool)",
	"update_set_classname(RID, String)",
	"update_set_placeholder(RID, String)",
	"update_set_language(RID, String)",
	"update_set_text_orientation(RID, bool)",
	"update_set_list_orientation(RID, bool)",
	"update_set_shortcut(RID, String)",
	"update_set_url(RID, String)",
	"update_set_role_description(RID, String)",
	"update_set_state_description(RID, String)",
	"update_set_color_value(RID, Color)",
	"update_set_background_color(RID, Color)",
	"update_set_foreground_color(RID, Color)",
};

TEST_F(AccessibilityServerTest, TheBindingLeavesOutTheWindowHooks) {
	EXPECT_TRUE(ClassDB::is_abstract("AccessibilityServer"));
	const std::vector<std::string> described = describe_bound_methods("AccessibilityServer");
	const std::vector<std::string> expected(
			std::begin(accessibility_binding_expected), std::end(accessibility_binding_expected));
	ASSERT_EQ(expected.size(), 76u);
	EXPECT_EQ(described, expected);
	const char *const unbound[] = { "window_create", "window_destroy", "set_window_callbacks",
		"window_activation_completed", "window_deactivation_completed", "update_if_active" };
	for (const char *name : unbound) {
		EXPECT_FALSE(ClassDB::has_method("AccessibilityServer", name)) << name;
	}

	// Enumeration arguments name this class; the defaults are the interface's.
	MethodBind *create_sub = ClassDB::get_method("AccessibilityServer", "create_sub_element");
	ASSERT_NE(create_sub, nullptr);
	EXPECT_EQ(create_sub->get_argument_info(1).class_name, StringName("AccessibilityServer.AccessibilityRole"));
	EXPECT_TRUE(create_sub->get_argument_info(1).usage & PROPERTY_USAGE_CLASS_IS_ENUM);
	EXPECT_EQ(create_sub->get_default_argument(2), Variant(int64_t(-1)));
	EXPECT_EQ(create_sub->get_default_argument(2).get_type(), Variant::INT);

	MethodBind *text_edit = ClassDB::get_method("AccessibilityServer", "create_sub_text_edit_elements");
	ASSERT_NE(text_edit, nullptr);
	EXPECT_EQ(text_edit->get_default_argument_count(), 2);
	EXPECT_EQ(text_edit->get_default_argument(3), Variant(int64_t(-1)));
	EXPECT_EQ(text_edit->get_default_argument(4), Variant(false));
	EXPECT_EQ(text_edit->get_argument_type(2), Variant::FLOAT);

	MethodBind *decorations = ClassDB::get_method("AccessibilityServer", "update_set_text_decorations");
	ASSERT_NE(decorations, nullptr);
	EXPECT_EQ(decorations->get_argument_count(), 5);
	EXPECT_EQ(decorations->get_default_argument_count(), 1);
	EXPECT_EQ(decorations->get_default_argument(4), Variant(Color(0, 0, 0, 1)));

	MethodBind *align = ClassDB::get_method("AccessibilityServer", "update_set_text_align");
	ASSERT_NE(align, nullptr);
	EXPECT_EQ(align->get_argument_info(1).class_name, StringName("HorizontalAlignment"));

	const struct {
		const char *method;
		bool is_const;
		bool returns;
	} kinds[] = { { "is_supported", true, true }, { "has_element", true, true }, { "element_get_meta", true, true },
		{ "get_window_root", true, true }, { "create_element", false, true }, { "free_element", false, false },
		{ "update_set_flag", false, false } };
	for (const auto &kind : kinds) {
		MethodBind *bind = ClassDB::get_method("AccessibilityServer", kind.method);
		ASSERT_NE(bind, nullptr) << kind.method;
		EXPECT_EQ(bind->is_const(), kind.is_const) << kind.method;
		EXPECT_EQ(bind->has_return(), kind.returns) << kind.method;
		EXPECT_EQ(bind->get_instance_class(), StringName("AccessibilityServer")) << kind.method;
	}
}

TEST_F(AccessibilityServerTest, TheSevenEnumerationsArePlainConstants) {
	const struct {
		const char *enumeration;
		int size;
		const char *last;
		int64_t last_value;
	} enums[] = { { "AccessibilityRole", 48, "ROLE_TEXT_RUN", 47 }, { "AccessibilityPopupType", 4, "POPUP_DIALOG", 3 },
		{ "AccessibilityFlags", 10, "FLAG_CLIPS_CHILDREN", 9 }, { "AccessibilityAction", 23, "ACTION_CUSTOM", 22 },
		{ "AccessibilityLiveMode", 3, "LIVE_ASSERTIVE", 2 }, { "AccessibilityScrollUnit", 2, "SCROLL_UNIT_PAGE", 1 },
		{ "AccessibilityScrollHint", 6, "SCROLL_HINT_RIGHT_EDGE", 5 } };
	List<StringName> enum_list;
	ClassDB::get_enum_list("AccessibilityServer", &enum_list, true);
	EXPECT_EQ(enum_list.size(), 7);
	for (const auto &e : enums) {
		List<StringName> constants;
		ClassDB::get_enum_constants("AccessibilityServer", e.enumeration, &constants, true);
		EXPECT_EQ(constants.size(), e.size) << e.enumeration;
		EXPECT_FALSE(ClassDB::is_enum_bitfield("AccessibilityServer", e.enumeration)) << e.enumeration;
		EXPECT_EQ(ClassDB::get_integer_constant("AccessibilityServer", e.last), e.last_value) << e.enumeration;
		EXPECT_EQ(ClassDB::get_integer_constant_enum("AccessibilityServer", e.last, true), StringName(e.enumeration));
	}
	List<String> all;
	ClassDB::get_integer_constant_list("AccessibilityServer", &all, true);
	EXPECT_EQ(all.size(), 96);
	EXPECT_EQ(all.front()->get(), "ROLE_UNKNOWN");
}

} // namespace
