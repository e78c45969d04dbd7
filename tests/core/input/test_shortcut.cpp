// Shortcut resources: their shared event array, matching, texts and comparison of event arrays.

#include "core/input/shortcut.h"

#include "core/input/input_event.h"
#include "core/object/callable_method_pointer.h"
#include "core/variant/array.h"

#include "tests/core/input/input_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

class ShortcutTest : public testing::Test {
protected:
	void SetUp() override { ensure_input_classes_registered(); }
};

TEST_F(ShortcutTest, NewShortcutMatchesOnlyItsOwnShortcutEvent) {
	Ref<Shortcut> shortcut = input_test_new<Shortcut>();
	EXPECT_EQ(input_test_text(shortcut->get_as_text()), "None");
	EXPECT_FALSE(shortcut->has_valid_event());
	EXPECT_FALSE(shortcut->matches_event(InputEventKey::create_reference(KEY_A)));
	EXPECT_FALSE(shortcut->matches_event(Ref<InputEvent>()));

	Ref<InputEventShortcut> own = input_test_new<InputEventShortcut>();
	own->set_shortcut(shortcut);
	EXPECT_TRUE(shortcut->matches_event(own));
	Ref<InputEventShortcut> foreign = input_test_new<InputEventShortcut>();
	foreign->set_shortcut(input_test_new<Shortcut>());
	EXPECT_FALSE(shortcut->matches_event(foreign));

	// A shortcut event carrying another shortcut falls through to the elements.
	Array events;
	events.push_back(InputEventKey::create_reference(KEY_A));
	events.push_back(Shortcut::create_for_action("ui_accept")->get_events()[0]);
	shortcut->set_events(events);
	EXPECT_FALSE(shortcut->matches_event(foreign));
	own->set_shortcut(Ref<Shortcut>());
}

TEST_F(ShortcutTest, ElementsThatAreNoEventsArePassedOver) {
	Ref<Shortcut> shortcut = input_test_new<Shortcut>();
	Ref<InputEventKey> ctrl_s = InputEventKey::create_reference(KEY_MASK_CTRL | KEY_S);
	Array events;
	events.push_back(Variant());
	events.push_back(Variant(int64_t(3)));
	events.push_back(ctrl_s);
	shortcut->set_events(events);
	EXPECT_TRUE(shortcut->has_valid_event());
	EXPECT_EQ(input_test_text(shortcut->get_as_text()), "Ctrl+S");

	Ref<InputEventKey> pressed = InputEventKey::create_reference(KEY_MASK_CTRL | KEY_S);
	pressed->set_pressed(true);
	EXPECT_TRUE(shortcut->matches_event(pressed));
	pressed->set_shift_pressed(true); // Matching is exact.
	EXPECT_FALSE(shortcut->matches_event(pressed));
}

TEST_F(ShortcutTest, ShortcutEventsAreRefusedAsElements) {
	Ref<Shortcut> shortcut = input_test_new<Shortcut>();
	Array first;
	first.push_back(InputEventKey::create_reference(KEY_Q));
	shortcut->set_events(first);

	InputSignalCounter changed;
	shortcut->connect("changed", callable_mp(&changed, &InputSignalCounter::bump));
	Array bad;
	bad.push_back(InputEventKey::create_reference(KEY_W));
	bad.push_back(input_test_new<InputEventShortcut>());
	ErrorCapture capture;
	shortcut->set_events(bad);
	ASSERT_EQ(capture.count(), 1u);
	EXPECT_EQ(capture.last().function, "set_events");
	EXPECT_EQ(capture.last().error, "Condition \"ies.is_valid()\" is true.");
	EXPECT_EQ(capture.last().message, "Cannot set a shortcut event to an instance of InputEventShortcut.");
	EXPECT_EQ(changed.count, 0);
	EXPECT_EQ(input_test_text(shortcut->get_as_text()), "Q");
}

TEST_F(ShortcutTest, TheEventArrayIsShared) {
	Ref<Shortcut> shortcut = input_test_new<Shortcut>();
	InputSignalCounter changed;
	shortcut->connect("changed", callable_mp(&changed, &InputSignalCounter::bump));
	Array events;
	shortcut->set_events(events);
	EXPECT_EQ(changed.count, 1);

	Ref<InputEventKey> later = InputEventKey::create_reference(KEY_R);
	events.push_back(later);
	EXPECT_TRUE(shortcut->matches_event(later));
	EXPECT_EQ(changed.count, 1);

	// Refilling from a list empties the caller's array first.
	List<Ref<InputEvent>> list;
	list.push_back(Ref<InputEvent>());
	list.push_back(InputEventKey::create_reference(KEY_T));
	shortcut->set_events_from_list(list);
	EXPECT_EQ(events.size(), 2);
	EXPECT_EQ(input_test_text(shortcut->get_as_text()), "T");
	EXPECT_EQ(changed.count, 1);
}

TEST_F(ShortcutTest, ActionShortcutsHoldOneActionEvent) {
	const Ref<Shortcut> shortcut = Shortcut::create_for_action("ui_filedialog_refresh");
	const Array events = shortcut->get_events();
	ASSERT_EQ(events.size(), 1);
	const Ref<InputEventAction> action = events[0];
	ASSERT_TRUE(action.is_valid());
	EXPECT_EQ(action->get_action(), StringName("ui_filedialog_refresh"));
	EXPECT_EQ(action->get_strength(), 1.0f);
	EXPECT_EQ(shortcut->get_as_text(), action->as_text());
}

TEST_F(ShortcutTest, EventArraysCompareElementByElement) {
	EXPECT_TRUE(Shortcut::are_event_arrays_equal(Array(), Array()));

	Array one;
	one.push_back(InputEventKey::create_reference(KEY_A));
	Array two;
	two.push_back(InputEventKey::create_reference(KEY_A));
	two.push_back(InputEventKey::create_reference(KEY_B));
	EXPECT_FALSE(Shortcut::are_event_arrays_equal(one, two));

	Array same;
	same.push_back(InputEventKey::create_reference(KEY_A));
	EXPECT_TRUE(Shortcut::are_event_arrays_equal(one, same));
	Array different;
	different.push_back(InputEventKey::create_reference(KEY_MASK_SHIFT | KEY_A));
	EXPECT_FALSE(Shortcut::are_event_arrays_equal(one, different));

	// An element that is no event matches nothing, not even another such element.
	Array nulls;
	nulls.push_back(Variant());
	EXPECT_FALSE(Shortcut::are_event_arrays_equal(nulls, nulls));
	EXPECT_FALSE(Shortcut::are_event_arrays_equal(nulls, one));
	EXPECT_FALSE(Shortcut::are_event_arrays_equal(one, nulls));
}
