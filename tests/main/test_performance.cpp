// The performance monitors: built-in figures read at the moment of the question, the frame times
// the frame iteration pushes, and the custom monitors scripts register.

#include "main/performance.h"

#include "core/config/engine.h"
#include "core/object/class_db.h"
#include "core/object/method_bind.h"
#include "core/object/method_bind_typed.h"
#include "core/object/message_queue.h"
#include "core/object/object_db.h"
#include "core/os/main_loop.h"
#include "servers/navigation_2d/navigation_server_2d.h"
#include "servers/navigation_3d/navigation_server_3d.h"

#include "tests/core/object/object_test_access.h"
#include "tests/core/os/test_os.h"
#include "tests/support/bound_method_call.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Navigation servers whose counters the test sets, one value per process-info number.
class CountingNavigationServer2D : public NavigationServer2D {
public:
	int32_t counts[10] = {};
	int32_t get_process_info(ProcessInfo p_info) const override { return counts[p_info]; }
};

class CountingNavigationServer3D : public NavigationServer3D {
public:
	int32_t counts[10] = {};
	int32_t get_process_info(ProcessInfo p_info) const override { return counts[p_info]; }
};

// A script-side target for custom monitors.
class PerformanceProbe : public Object {
	OVCLASS(PerformanceProbe, Object);

public:
	Performance *performance = nullptr;

	String label(const String &p_prefix, int64_t p_value) { return p_prefix + String::num_int64(p_value); }
	Array echo(const Array &p_values) { return p_values; }
	// Removes the monitor it is evaluated for, then answers.
	int64_t remove_self(const StringName &p_id) {
		performance->remove_custom_monitor(p_id);
		return 7;
	}

protected:
	static void _bind_methods() {
		ClassDB::bind_method("label", &PerformanceProbe::label);
		ClassDB::bind_method("echo", &PerformanceProbe::echo);
		ClassDB::bind_method("remove_self", &PerformanceProbe::remove_self);
	}
};

std::string performance_text(const String &p_text) {
	return p_text.to_utf8_bytes().get_data();
}

std::vector<std::string> performance_names(const Array &p_names) {
	std::vector<std::string> names;
	for (int64_t i = 0; i < p_names.size(); i++) {
		names.push_back(performance_text(String(StringName(p_names[i]))));
	}
	return names;
}

class PerformanceTest : public testing::Test {
protected:
	TestOS os;
	Performance performance;
	PerformanceProbe probe;

	static void SetUpTestSuite() {
		ensure_object_model_ready();
		ClassDB::register_class<Performance>();
		ClassDB::register_class<PerformanceProbe>();
	}

	void SetUp() override {
		os.ticks_usec = 5000;
		probe.performance = &performance;
	}

	double monitor(int p_monitor) const { return performance.get_monitor(Performance::Monitor(p_monitor)); }
};

TEST_F(PerformanceTest, OutOfTableAndUncountedMonitorsReadZeroSilently) {
	ErrorCapture errors;
	EXPECT_EQ(monitor(Performance::OBJECT_ORPHAN_NODE_COUNT), 0.0);
	EXPECT_EQ(monitor(Performance::MONITOR_MAX), 0.0);
	EXPECT_EQ(monitor(-1), 0.0);
	EXPECT_EQ(monitor(1000), 0.0);
	EXPECT_EQ(monitor(std::numeric_limits<int32_t>::min()), 0.0);
	EXPECT_EQ(monitor(Performance::MEMORY_STATIC), 0.0);
	EXPECT_EQ(monitor(Performance::MEMORY_STATIC_MAX), 0.0);
	EXPECT_TRUE(errors.empty());
}

TEST_F(PerformanceTest, AbsentServersReadZero) {
	// Before stage two makes the servers (and without an engine object) every server figure is 0.
	ErrorCapture errors;
	for (int value = Performance::RENDER_TOTAL_OBJECTS_IN_FRAME; value < Performance::MONITOR_MAX; value++) {
		EXPECT_EQ(monitor(value), 0.0) << value;
	}
	if (Engine::get_singleton() == nullptr) {
		EXPECT_EQ(monitor(Performance::TIME_FPS), 0.0);
	}
	EXPECT_TRUE(errors.empty());
}

TEST_F(PerformanceTest, NodeCountIsZeroWithoutASceneTree) {
	EXPECT_EQ(monitor(Performance::OBJECT_NODE_COUNT), 0.0);
	MainLoop other_loop;
	os.set_main_loop(&other_loop);
	EXPECT_EQ(monitor(Performance::OBJECT_NODE_COUNT), 0.0);
	os.set_main_loop(nullptr);
}

TEST_F(PerformanceTest, ObjectCountFollowsTheObjectDatabase) {
	const double before = monitor(Performance::OBJECT_COUNT);
	EXPECT_EQ(before, double(ObjectDB::get_object_count()));
	{
		Object extra;
		EXPECT_EQ(monitor(Performance::OBJECT_COUNT), before + 1);
	}
	EXPECT_EQ(monitor(Performance::OBJECT_COUNT), before);
}

TEST_F(PerformanceTest, MessageBufferPeakIsTheCallingThreadsQueue) {
	CallQueue own_queue;
	MessageQueue::set_thread_queue_override(&own_queue);
	EXPECT_EQ(monitor(Performance::MEMORY_MESSAGE_BUFFER_MAX), 0.0);
	own_queue.push_callablep(Callable(&probe, "echo"), nullptr, 0);
	EXPECT_EQ(monitor(Performance::MEMORY_MESSAGE_BUFFER_MAX), double(CallQueue::PAGE_SIZE_BYTES));
	own_queue.clear();
	EXPECT_EQ(monitor(Performance::MEMORY_MESSAGE_BUFFER_MAX), double(CallQueue::PAGE_SIZE_BYTES));
	MessageQueue::set_thread_queue_override(nullptr);
}

TEST_F(PerformanceTest, NavigationMonitorsSumTheTwoServers) {
	CountingNavigationServer2D navigation_2d;
	CountingNavigationServer3D navigation_3d;
	for (int info = 0; info < 10; info++) {
		navigation_2d.counts[info] = 3 * info + 1;
		navigation_3d.counts[info] = 100 * info + 5;
	}
	// The sum wraps in 32 bits, as the counters' own type does.
	navigation_2d.counts[NavigationServer2D::INFO_EDGE_COUNT] = std::numeric_limits<int32_t>::max();
	navigation_3d.counts[NavigationServer3D::INFO_EDGE_COUNT] = 1;
	navigation_2d.counts[NavigationServer2D::INFO_OBSTACLE_COUNT] = -4;

	for (int info = 0; info < 10; info++) {
		const double part_2d = monitor(Performance::NAVIGATION_2D_ACTIVE_MAPS + info);
		const double part_3d = monitor(Performance::NAVIGATION_3D_ACTIVE_MAPS + info);
		EXPECT_EQ(part_2d, double(navigation_2d.counts[info])) << info;
		EXPECT_EQ(part_3d, double(navigation_3d.counts[info])) << info;
		if (info != NavigationServer2D::INFO_EDGE_COUNT) {
			EXPECT_EQ(monitor(Performance::NAVIGATION_ACTIVE_MAPS + info), part_2d + part_3d) << info;
		}
	}
	EXPECT_EQ(monitor(Performance::NAVIGATION_EDGE_COUNT), double(std::numeric_limits<int32_t>::min()));
	EXPECT_EQ(monitor(Performance::NAVIGATION_OBSTACLE_COUNT), 901.0);
}

TEST_F(PerformanceTest, OneNavigationServerAloneCountsForTheSum) {
	CountingNavigationServer3D navigation_3d;
	navigation_3d.counts[NavigationServer3D::INFO_AGENT_COUNT] = 12;
	EXPECT_EQ(monitor(Performance::NAVIGATION_AGENT_COUNT), 12.0);
	EXPECT_EQ(monitor(Performance::NAVIGATION_2D_AGENT_COUNT), 0.0);
}

TEST_F(PerformanceTest, NamesAndKindsOfTheTable) {
	EXPECT_EQ(performance.get_monitor_name(Performance::TIME_FPS), "time/fps");
	EXPECT_EQ(performance.get_monitor_name(Performance::AUDIO_OUTPUT_LATENCY), "audio/driver/output_latency");
	EXPECT_EQ(performance.get_monitor_name(Performance::RENDER_VIDEO_MEM_USED), "video/video_mem");
	EXPECT_EQ(performance.get_monitor_name(Performance::NAVIGATION_3D_OBSTACLE_COUNT), "navigation_3d/obstacles");

	const std::vector<int> time = { 1, 2, 3, 23 };
	const std::vector<int> memory = { 4, 5, 6, 14, 15, 16 };
	for (int value = 0; value < Performance::MONITOR_MAX; value++) {
		Performance::MonitorType expected = Performance::MONITOR_TYPE_QUANTITY;
		if (std::find(time.begin(), time.end(), value) != time.end()) {
			expected = Performance::MONITOR_TYPE_TIME;
		} else if (std::find(memory.begin(), memory.end(), value) != memory.end()) {
			expected = Performance::MONITOR_TYPE_MEMORY;
		}
		EXPECT_EQ(performance.get_monitor_type(Performance::Monitor(value)), expected) << value;
		EXPECT_FALSE(performance.get_monitor_name(Performance::Monitor(value)).is_empty()) << value;
	}
}

TEST_F(PerformanceTest, NamesAndKindsOutsideTheTableReportAnIndexError) {
	ErrorCapture errors;
	EXPECT_EQ(performance.get_monitor_name(Performance::MONITOR_MAX), "");
	EXPECT_TRUE(errors.has_error("Index p_monitor = 59 is out of bounds (MONITOR_MAX = 59).", "get_monitor_name"));
	EXPECT_EQ(performance.get_monitor_type(Performance::MONITOR_MAX), Performance::MONITOR_TYPE_QUANTITY);
	EXPECT_TRUE(errors.has_error("Index p_monitor = 59 is out of bounds (MONITOR_MAX = 59).", "get_monitor_type"));
	EXPECT_EQ(performance.get_monitor_name(Performance::Monitor(-1)), "");
	EXPECT_TRUE(errors.has_error("Index p_monitor = -1 is out of bounds (MONITOR_MAX = 59).", "get_monitor_name"));
	EXPECT_EQ(errors.count(), 3u);
}

TEST_F(PerformanceTest, TimeMonitorsHoldWhatTheFrameIterationPushes) {
	Engine engine;
	EXPECT_EQ(monitor(Performance::TIME_FPS), 1.0);
	EXPECT_EQ(monitor(Performance::TIME_PROCESS), 0.0);
	EXPECT_EQ(monitor(Performance::TIME_PHYSICS_PROCESS), 0.0);
	EXPECT_EQ(monitor(Performance::TIME_NAVIGATION_PROCESS), 0.0);

	performance.set_process_time(0.004);
	performance.set_physics_process_time(0.002);
	performance.set_navigation_process_time(0.001);
	engine.set_frames_per_second(59);
	EXPECT_EQ(monitor(Performance::TIME_FPS), 59.0);
	EXPECT_EQ(monitor(Performance::TIME_PROCESS), 0.004);
	EXPECT_EQ(monitor(Performance::TIME_PHYSICS_PROCESS), 0.002);
	EXPECT_EQ(monitor(Performance::TIME_NAVIGATION_PROCESS), 0.001);
}

TEST_F(PerformanceTest, TheNewestInstanceIsTheSingleton) {
	EXPECT_EQ(Performance::get_singleton(), &performance);
	Performance newer;
	EXPECT_EQ(Performance::get_singleton(), &newer);
}

TEST_F(PerformanceTest, NothingRegisteredAtFirst) {
	const Array names = performance.get_custom_monitor_names();
	EXPECT_TRUE(names.is_empty());
	EXPECT_EQ(names.get_typed_builtin(), Variant::STRING_NAME);
	EXPECT_TRUE(performance.get_custom_monitor_types().is_empty());
	EXPECT_FALSE(performance.has_custom_monitor("a"));
	EXPECT_EQ(performance.get_monitor_modification_time(), 0u);
}

TEST_F(PerformanceTest, ListsFollowInsertionOrderWithTypesAlongside) {
	performance.add_custom_monitor("a", Callable(), Array(), Performance::MONITOR_TYPE_MEMORY);
	performance.add_custom_monitor("b", Callable(), Array(), Performance::MONITOR_TYPE_TIME);
	performance.add_custom_monitor("c", Callable(), Array(), Performance::MONITOR_TYPE_PERCENTAGE);
	performance.remove_custom_monitor("b");
	performance.add_custom_monitor("b", Callable(), Array(), Performance::MONITOR_TYPE_QUANTITY);

	EXPECT_EQ(performance_names(performance.get_custom_monitor_names()), (std::vector<std::string>{ "a", "c", "b" }));
	const PackedInt32Array types = performance.get_custom_monitor_types();
	ASSERT_EQ(types.size(), 3);
	EXPECT_EQ(types[0], Performance::MONITOR_TYPE_MEMORY);
	EXPECT_EQ(types[1], Performance::MONITOR_TYPE_PERCENTAGE);
	EXPECT_EQ(types[2], Performance::MONITOR_TYPE_QUANTITY);
	EXPECT_TRUE(performance.has_custom_monitor("b"));
}

TEST_F(PerformanceTest, ModificationTimeMovesOnlyOnSuccessfulChanges) {
	const Callable first(&probe, "label");
	Array first_arguments;
	first_arguments.push_back("n=");
	first_arguments.push_back(int64_t(1));
	performance.add_custom_monitor("x", first, first_arguments, Performance::MONITOR_TYPE_MEMORY);
	EXPECT_EQ(performance.get_monitor_modification_time(), 5000u);

	os.ticks_usec = 6000;
	{
		ErrorCapture errors;
		performance.add_custom_monitor("x", Callable(&probe, "echo"), Array(), Performance::MONITOR_TYPE_TIME);
		EXPECT_TRUE(errors.has_error("Condition \"has_custom_monitor(p_id)\" is true.", "add_custom_monitor"));
		EXPECT_EQ(errors.last().message, "Custom monitor with id 'x' already exists.");
		performance.remove_custom_monitor("y");
		EXPECT_EQ(errors.last().message, "Custom monitor with id 'y' doesn't exist.");
		EXPECT_EQ(errors.last().function, "remove_custom_monitor");
		EXPECT_EQ(performance.get_custom_monitor("y"), Variant());
		EXPECT_EQ(errors.last().message, "Custom monitor with id 'y' doesn't exist.");
		EXPECT_EQ(errors.last().function, "get_custom_monitor");
		EXPECT_EQ(errors.count(), 3u);
	}
	EXPECT_EQ(performance.get_monitor_modification_time(), 5000u);
	// The first registration stands: its callable, arguments and type.
	EXPECT_EQ(performance.get_custom_monitor("x"), Variant("n=1"));
	EXPECT_EQ(performance.get_custom_monitor_types()[0], Performance::MONITOR_TYPE_MEMORY);
	EXPECT_EQ(performance.get_monitor_modification_time(), 5000u);

	performance.remove_custom_monitor("x");
	EXPECT_EQ(performance.get_monitor_modification_time(), 6000u);
	performance.add_custom_monitor("x", first);
	EXPECT_EQ(performance.get_monitor_modification_time(), 6000u); // Two changes in one microsecond.
}

TEST_F(PerformanceTest, ValuesPassThroughWhateverTheirType) {
	ErrorCapture errors;
	Array arguments;
	arguments.push_back("fps ");
	arguments.push_back(int64_t(60));
	performance.add_custom_monitor("text", Callable(&probe, "label"), arguments);
	EXPECT_EQ(performance.get_custom_monitor("text"), Variant("fps 60"));

	Array values;
	values.push_back(1.5);
	Array echo_arguments;
	echo_arguments.push_back(values);
	performance.add_custom_monitor("array", Callable(&probe, "echo"), echo_arguments);
	EXPECT_EQ(Array(performance.get_custom_monitor("array")), values);
	EXPECT_TRUE(errors.empty());
}

TEST_F(PerformanceTest, FailedCallsReportAndReturnNil) {
	ErrorCapture errors;
	performance.add_custom_monitor("x", Callable());
	EXPECT_TRUE(errors.empty());
	EXPECT_EQ(performance.get_custom_monitor("x"), Variant());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "get_custom_monitor");
	EXPECT_EQ(errors.last().error, "Condition \"error\" is true. Returning: return_value");
	EXPECT_EQ(errors.last().message.rfind("Error calling from custom monitor 'x' to callable: ", 0), 0u)
			<< errors.last().message;
	EXPECT_GT(errors.last().message.size(), std::string("Error calling from custom monitor 'x' to callable: ").size());

	// Wrong arguments and a freed target fail the same way.
	performance.add_custom_monitor("few", Callable(&probe, "label"));
	EXPECT_EQ(performance.get_custom_monitor("few"), Variant());
	EXPECT_EQ(errors.last().message.rfind("Error calling from custom monitor 'few' to callable: ", 0), 0u);
	{
		PerformanceProbe gone;
		Array one;
		one.push_back(Array());
		performance.add_custom_monitor("gone", Callable(&gone, "echo"), one);
	}
	EXPECT_EQ(performance.get_custom_monitor("gone"), Variant());
	EXPECT_EQ(errors.last().message.rfind("Error calling from custom monitor 'gone' to callable: ", 0), 0u);
	EXPECT_EQ(errors.count(), 3u);
}

TEST_F(PerformanceTest, AMonitorMayRemoveItselfWhileEvaluated) {
	Array arguments;
	arguments.push_back(StringName("self"));
	performance.add_custom_monitor("self", Callable(&probe, "remove_self"), arguments);
	EXPECT_EQ(performance.get_custom_monitor("self"), Variant(int64_t(7)));
	EXPECT_FALSE(performance.has_custom_monitor("self"));
}

TEST_F(PerformanceTest, BindingTable) {
	List<MethodInfo> methods;
	ClassDB::get_method_list("Performance", &methods, true);
	std::vector<std::string> method_names;
	for (const List<MethodInfo>::Element *e = methods.front(); e; e = e->next()) {
		method_names.push_back(performance_text(e->get().name));
	}
	EXPECT_EQ(method_names, (std::vector<std::string>{ "get_monitor", "add_custom_monitor", "remove_custom_monitor",
									"has_custom_monitor", "get_custom_monitor", "get_monitor_modification_time",
									"get_custom_monitor_names", "get_custom_monitor_types" }));

	MethodBind *get_monitor = ClassDB::get_method("Performance", "get_monitor");
	ASSERT_NE(get_monitor, nullptr);
	EXPECT_TRUE(get_monitor->is_const());
	EXPECT_EQ(get_monitor->get_argument_info(0).class_name, StringName("Performance.Monitor"));
	MethodBind *add = ClassDB::get_method("Performance", "add_custom_monitor");
	ASSERT_NE(add, nullptr);
	ASSERT_EQ(add->get_default_argument_count(), 2);
	EXPECT_EQ(add->get_default_arguments()[0], Variant(Array()));
	EXPECT_EQ(add->get_default_arguments()[1], Variant(int64_t(0)));
	EXPECT_EQ(add->get_argument_info(3).class_name, StringName("Performance.MonitorType"));
	EXPECT_EQ(ClassDB::get_method("Performance", "get_custom_monitor_names")->get_return_info().hint_string,
			"StringName");

	List<String> constants;
	ClassDB::get_integer_constant_list("Performance", &constants, true);
	ASSERT_EQ(constants.size(), 64);
	int index = 0;
	for (const List<String>::Element *e = constants.front(); e; e = e->next(), index++) {
		const StringName name = e->get();
		const bool is_type = index >= 60;
		EXPECT_EQ(ClassDB::get_integer_constant("Performance", name), is_type ? index - 60 : index)
				<< performance_text(name);
		EXPECT_EQ(ClassDB::get_integer_constant_enum("Performance", name),
				StringName(is_type ? "MonitorType" : "Monitor"))
				<< performance_text(name);
	}
	EXPECT_EQ(constants.front()->get(), "TIME_FPS");
	EXPECT_EQ(constants.get(59), "MONITOR_MAX");
	EXPECT_EQ(constants.get(60), "MONITOR_TYPE_QUANTITY");
	EXPECT_EQ(constants.back()->get(), "MONITOR_TYPE_PERCENTAGE");
	EXPECT_EQ(ClassDB::get_integer_constant("Performance", "NAVIGATION_3D_OBSTACLE_COUNT"), 58);
	EXPECT_FALSE(ClassDB::is_enum_bitfield("Performance", "Monitor"));
}

TEST_F(PerformanceTest, TheOlderAddFormRegistersAQuantity) {
	const Vector<uint32_t> hashes = ClassDB::get_method_compatibility_hashes("Performance", "add_custom_monitor");
	ASSERT_EQ(hashes.size(), 1);
	MethodBind *old = ClassDB::get_method_with_compatibility("Performance", "add_custom_monitor", hashes[0]);
	ASSERT_NE(old, nullptr);
	EXPECT_EQ(old->get_argument_count(), 3);
	ASSERT_EQ(old->get_default_argument_count(), 1);
	EXPECT_EQ(old->get_default_arguments()[0], Variant(Array()));

	const Variant id = StringName("old");
	const Variant callable = Callable();
	const Variant *arguments[] = { &id, &callable };
	Callable::CallError error;
	old->call(&performance, arguments, 2, error);
	EXPECT_EQ(error.error, Callable::CallError::CALL_OK);
	ASSERT_TRUE(performance.has_custom_monitor("old"));
	EXPECT_EQ(performance.get_custom_monitor_types()[0], Performance::MONITOR_TYPE_QUANTITY);
}

TEST_F(PerformanceTest, ScriptsReachTheMonitorsThroughTheBindings) {
	ErrorCapture errors;
	Array arguments;
	arguments.push_back("v");
	arguments.push_back(int64_t(2));
	call_bound(&performance, "Performance", "add_custom_monitor",
			{ StringName("s"), Callable(&probe, "label"), arguments, int64_t(2) });
	EXPECT_EQ(call_bound(&performance, "Performance", "get_custom_monitor", { StringName("s") }), Variant("v2"));
	EXPECT_EQ(PackedInt32Array(call_bound(&performance, "Performance", "get_custom_monitor_types", {}))[0], 2);
	EXPECT_EQ(call_bound(&performance, "Performance", "get_monitor", { int64_t(-7) }), Variant(0.0));
	EXPECT_EQ(call_bound(&performance, "Performance", "get_monitor_modification_time", {}), Variant(int64_t(5000)));
	EXPECT_TRUE(errors.empty());

	List<PropertyInfo> properties;
	performance.get_property_list(&properties);
	bool has_category = false;
	for (const List<PropertyInfo>::Element *e = properties.front(); e; e = e->next()) {
		has_category |= e->get().name == "Performance" && (e->get().usage & PROPERTY_USAGE_CATEGORY) != 0;
	}
	EXPECT_TRUE(has_category);
}

} // namespace
