#pragma once

#include "core/object/object.h"
#include "core/string/string_name.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"
#include "core/variant/callable.h"
#include "core/variant/typed_array.h"
#include "core/variant/variant.h"

#include <cstdint>

// The engine's table of performance monitors, reached by scripts and the remote profiler as the
// singleton "Performance". A built-in monitor is read from its owner at the moment it is asked for;
// the three frame times are pushed in by the frame iteration once a second. Scripts add custom
// monitors: a callable with stored arguments, evaluated on demand. Used on the main thread; no lock.
class Performance : public Object {
	OVCLASS(Performance, Object);

public:
	// The built-in monitors. The numbers are part of the profiler's protocol. Scripts may pass any
	// 32-bit number, so the type is fixed: numbers outside the table stay what they are.
	enum Monitor : int32_t {
		TIME_FPS,
		TIME_PROCESS,
		TIME_PHYSICS_PROCESS,
		TIME_NAVIGATION_PROCESS,
		MEMORY_STATIC,
		MEMORY_STATIC_MAX,
		MEMORY_MESSAGE_BUFFER_MAX,
		OBJECT_COUNT,
		OBJECT_RESOURCE_COUNT,
		OBJECT_NODE_COUNT,
		OBJECT_ORPHAN_NODE_COUNT,
		RENDER_TOTAL_OBJECTS_IN_FRAME,
		RENDER_TOTAL_PRIMITIVES_IN_FRAME,
		RENDER_TOTAL_DRAW_CALLS_IN_FRAME,
		RENDER_VIDEO_MEM_USED,
		RENDER_TEXTURE_MEM_USED,
		RENDER_BUFFER_MEM_USED,
		PHYSICS_2D_ACTIVE_OBJECTS,
		PHYSICS_2D_COLLISION_PAIRS,
		PHYSICS_2D_ISLAND_COUNT,
		PHYSICS_3D_ACTIVE_OBJECTS,
		PHYSICS_3D_COLLISION_PAIRS,
		PHYSICS_3D_ISLAND_COUNT,
		AUDIO_OUTPUT_LATENCY,
		NAVIGATION_ACTIVE_MAPS,
		NAVIGATION_REGION_COUNT,
		NAVIGATION_AGENT_COUNT,
		NAVIGATION_LINK_COUNT,
		NAVIGATION_POLYGON_COUNT,
		NAVIGATION_EDGE_COUNT,
		NAVIGATION_EDGE_MERGE_COUNT,
		NAVIGATION_EDGE_CONNECTION_COUNT,
		NAVIGATION_EDGE_FREE_COUNT,
		NAVIGATION_OBSTACLE_COUNT,
		PIPELINE_COMPILATIONS_CANVAS,
		PIPELINE_COMPILATIONS_MESH,
		PIPELINE_COMPILATIONS_SURFACE,
		PIPELINE_COMPILATIONS_DRAW,
		PIPELINE_COMPILATIONS_SPECIALIZATION,
		NAVIGATION_2D_ACTIVE_MAPS,
		NAVIGATION_2D_REGION_COUNT,
		NAVIGATION_2D_AGENT_COUNT,
		NAVIGATION_2D_LINK_COUNT,
		NAVIGATION_2D_POLYGON_COUNT,
		NAVIGATION_2D_EDGE_COUNT,
		NAVIGATION_2D_EDGE_MERGE_COUNT,
		NAVIGATION_2D_EDGE_CONNECTION_COUNT,
		NAVIGATION_2D_EDGE_FREE_COUNT,
		NAVIGATION_2D_OBSTACLE_COUNT,
		NAVIGATION_3D_ACTIVE_MAPS,
		NAVIGATION_3D_REGION_COUNT,
		NAVIGATION_3D_AGENT_COUNT,
		NAVIGATION_3D_LINK_COUNT,
		NAVIGATION_3D_POLYGON_COUNT,
		NAVIGATION_3D_EDGE_COUNT,
		NAVIGATION_3D_EDGE_MERGE_COUNT,
		NAVIGATION_3D_EDGE_CONNECTION_COUNT,
		NAVIGATION_3D_EDGE_FREE_COUNT,
		NAVIGATION_3D_OBSTACLE_COUNT,
		MONITOR_MAX,
	};

	// What a monitor's value measures; the built-in time monitors are in seconds.
	enum MonitorType : int32_t {
		MONITOR_TYPE_QUANTITY,
		MONITOR_TYPE_MEMORY,
		MONITOR_TYPE_TIME,
		MONITOR_TYPE_PERCENTAGE,
	};

private:
	// One script-registered monitor.
	struct CustomMonitor {
		MonitorType type = MONITOR_TYPE_QUANTITY;
		Callable callable;
		Vector<Variant> arguments; // Passed to the callable in this order.

		// The callable's result as it came, or what a failed call left; a failure's text goes to
		// `r_error_text`, which stays untouched when the call went through.
		Variant call(String &r_error_text) const;
	};

	static inline Performance *singleton = nullptr;

	double process_time = 0.0; // Seconds.
	double physics_process_time = 0.0; // Seconds.
	double navigation_process_time = 0.0; // Seconds.
	HashMap<StringName, CustomMonitor> custom_monitors; // Oldest first.
	uint64_t monitor_modification_time = 0; // OS ticks (µs) of the last add or remove that went through.

	// The older script form, without the type.
	void _add_custom_monitor_bind_compat(const StringName &p_id, const Callable &p_callable, const Array &p_arguments);

protected:
	static void _bind_methods();
	static void _bind_compatibility_methods();

public:
	// The newest instance.
	static Performance *get_singleton() { return singleton; }

	Performance();

	// 0.0 without a report for the orphan-node count and any number outside the table.
	double get_monitor(Monitor p_monitor) const;
	String get_monitor_name(Monitor p_monitor) const;
	MonitorType get_monitor_type(Monitor p_monitor) const;

	void set_process_time(double p_seconds) { process_time = p_seconds; }
	void set_physics_process_time(double p_seconds) { physics_process_time = p_seconds; }
	void set_navigation_process_time(double p_seconds) { navigation_process_time = p_seconds; }

	// Refused, with a report, when the id is taken; any callable is accepted, a null one included.
	void add_custom_monitor(const StringName &p_id, const Callable &p_callable, const Array &p_arguments = Array(),
			MonitorType p_type = MONITOR_TYPE_QUANTITY);
	void remove_custom_monitor(const StringName &p_id);
	bool has_custom_monitor(const StringName &p_id) const;
	// Nil, with a report, for an unknown id.
	Variant get_custom_monitor(const StringName &p_id);
	uint64_t get_monitor_modification_time() const { return monitor_modification_time; }
	// Both oldest first: position i of the two lists describes one monitor.
	TypedArray<StringName> get_custom_monitor_names() const;
	PackedInt32Array get_custom_monitor_types() const;
};
