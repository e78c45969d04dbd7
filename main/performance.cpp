#include "main/performance.h"

#include "core/config/engine.h"
#include "core/io/resource_cache.h"
#include "core/object/class_db.h"
#include "core/object/message_queue.h"
#include "core/object/method_bind_typed.h"
#include "core/object/object_db.h"
#include "core/os/os.h"
#include "core/reporting/error_macros.h"
#include "servers/navigation_2d/navigation_server_2d.h"
#include "servers/navigation_3d/navigation_server_3d.h"

OV_BIND_ENUM(Performance::Monitor)
OV_BIND_ENUM(Performance::MonitorType)

namespace {

// Display names, in the order of Performance::Monitor.
const char *const PERFORMANCE_MONITOR_NAMES[Performance::MONITOR_MAX] = {
	"time/fps",
	"time/process",
	"time/physics_process",
	"time/navigation_process",
	"memory/static",
	"memory/static_max",
	"memory/msg_buf_max",
	"object/objects",
	"object/resources",
	"object/nodes",
	"object/orphan_nodes",
	"raster/total_objects_drawn",
	"raster/total_primitives_drawn",
	"raster/total_draw_calls",
	"video/video_mem",
	"video/texture_mem",
	"video/buffer_mem",
	"physics_2d/active_objects",
	"physics_2d/collision_pairs",
	"physics_2d/islands",
	"physics_3d/active_objects",
	"physics_3d/collision_pairs",
	"physics_3d/islands",
	"audio/driver/output_latency",
	"navigation/active_maps",
	"navigation/regions",
	"navigation/agents",
	"navigation/links",
	"navigation/polygons",
	"navigation/edges",
	"navigation/edges_merged",
	"navigation/edges_connected",
	"navigation/edges_free",
	"navigation/obstacles",
	"pipeline/compilations_canvas",
	"pipeline/compilations_mesh",
	"pipeline/compilations_surface",
	"pipeline/compilations_draw",
	"pipeline/compilations_specialization",
	"navigation_2d/active_maps",
	"navigation_2d/regions",
	"navigation_2d/agents",
	"navigation_2d/links",
	"navigation_2d/polygons",
	"navigation_2d/edges",
	"navigation_2d/edges_merged",
	"navigation_2d/edges_connected",
	"navigation_2d/edges_free",
	"navigation_2d/obstacles",
	"navigation_3d/active_maps",
	"navigation_3d/regions",
	"navigation_3d/agents",
	"navigation_3d/links",
	"navigation_3d/polygons",
	"navigation_3d/edges",
	"navigation_3d/edges_merged",
	"navigation_3d/edges_connected",
	"navigation_3d/edges_free",
	"navigation_3d/obstacles",
};

// Constant names, in the order of Performance::Monitor; the binding table lists them in this order.
const char *const PERFORMANCE_MONITOR_CONSTANTS[Performance::MONITOR_MAX + 1] = {
	"TIME_FPS",
	"TIME_PROCESS",
	"TIME_PHYSICS_PROCESS",
	"TIME_NAVIGATION_PROCESS",
	"MEMORY_STATIC",
	"MEMORY_STATIC_MAX",
	"MEMORY_MESSAGE_BUFFER_MAX",
	"OBJECT_COUNT",
	"OBJECT_RESOURCE_COUNT",
	"OBJECT_NODE_COUNT",
	"OBJECT_ORPHAN_NODE_COUNT",
	"RENDER_TOTAL_OBJECTS_IN_FRAME",
	"RENDER_TOTAL_PRIMITIVES_IN_FRAME",
	"RENDER_TOTAL_DRAW_CALLS_IN_FRAME",
	"RENDER_VIDEO_MEM_USED",
	"RENDER_TEXTURE_MEM_USED",
	"RENDER_BUFFER_MEM_USED",
	"PHYSICS_2D_ACTIVE_OBJECTS",
	"PHYSICS_2D_COLLISION_PAIRS",
	"PHYSICS_2D_ISLAND_COUNT",
	"PHYSICS_3D_ACTIVE_OBJECTS",
	"PHYSICS_3D_COLLISION_PAIRS",
	"PHYSICS_3D_ISLAND_COUNT",
	"AUDIO_OUTPUT_LATENCY",
	"NAVIGATION_ACTIVE_MAPS",
	"NAVIGATION_REGION_COUNT",
	"NAVIGATION_AGENT_COUNT",
	"NAVIGATION_LINK_COUNT",
	"NAVIGATION_POLYGON_COUNT",
	"NAVIGATION_EDGE_COUNT",
	"NAVIGATION_EDGE_MERGE_COUNT",
	"NAVIGATION_EDGE_CONNECTION_COUNT",
	"NAVIGATION_EDGE_FREE_COUNT",
	"NAVIGATION_OBSTACLE_COUNT",
	"PIPELINE_COMPILATIONS_CANVAS",
	"PIPELINE_COMPILATIONS_MESH",
	"PIPELINE_COMPILATIONS_SURFACE",
	"PIPELINE_COMPILATIONS_DRAW",
	"PIPELINE_COMPILATIONS_SPECIALIZATION",
	"NAVIGATION_2D_ACTIVE_MAPS",
	"NAVIGATION_2D_REGION_COUNT",
	"NAVIGATION_2D_AGENT_COUNT",
	"NAVIGATION_2D_LINK_COUNT",
	"NAVIGATION_2D_POLYGON_COUNT",
	"NAVIGATION_2D_EDGE_COUNT",
	"NAVIGATION_2D_EDGE_MERGE_COUNT",
	"NAVIGATION_2D_EDGE_CONNECTION_COUNT",
	"NAVIGATION_2D_EDGE_FREE_COUNT",
	"NAVIGATION_2D_OBSTACLE_COUNT",
	"NAVIGATION_3D_ACTIVE_MAPS",
	"NAVIGATION_3D_REGION_COUNT",
	"NAVIGATION_3D_AGENT_COUNT",
	"NAVIGATION_3D_LINK_COUNT",
	"NAVIGATION_3D_POLYGON_COUNT",
	"NAVIGATION_3D_EDGE_COUNT",
	"NAVIGATION_3D_EDGE_MERGE_COUNT",
	"NAVIGATION_3D_EDGE_CONNECTION_COUNT",
	"NAVIGATION_3D_EDGE_FREE_COUNT",
	"NAVIGATION_3D_OBSTACLE_COUNT",
	"MONITOR_MAX",
};

// The servers are made in start-up stage two: a monitor read before then, or after shutdown, finds
// no server and answers 0.
int32_t performance_navigation_2d_info(int p_info) {
	const NavigationServer2D *server = NavigationServer2D::get_singleton();
	return server != nullptr ? server->get_process_info(NavigationServer2D::ProcessInfo(p_info)) : 0;
}

int32_t performance_navigation_3d_info(int p_info) {
	const NavigationServer3D *server = NavigationServer3D::get_singleton();
	return server != nullptr ? server->get_process_info(NavigationServer3D::ProcessInfo(p_info)) : 0;
}

// The 2D count first, then the 3D one, added with 32-bit wrap-around.
double performance_navigation_sum(int p_info) {
	const int32_t navigation_2d = performance_navigation_2d_info(p_info);
	const int32_t navigation_3d = performance_navigation_3d_info(p_info);
	return double(int32_t(uint32_t(navigation_2d) + uint32_t(navigation_3d)));
}

double performance_message_buffer_peak() {
	CallQueue *queue = MessageQueue::get_singleton();
	return queue != nullptr ? double(queue->get_allocated_bytes()) : 0.0;
}

} // namespace

Variant Performance::CustomMonitor::call(String &r_error_text) const {
	Vector<const Variant *> pointers;
	pointers.resize(arguments.size());
	for (int64_t i = 0; i < arguments.size(); i++) {
		pointers.write[i] = &arguments[i];
	}
	Variant return_value;
	Callable::CallError error;
	callable.callp(pointers.ptrw(), int(pointers.size()), return_value, error);
	if (error.error != Callable::CallError::CALL_OK) {
		r_error_text = Variant::describe_callable_error(callable, pointers.ptrw(), int(pointers.size()), error);
	}
	return return_value;
}

Performance::Performance() {
	singleton = this;
}

double Performance::get_monitor(Monitor p_monitor) const {
	switch (p_monitor) {
		case TIME_FPS: {
			const Engine *engine = Engine::get_singleton();
			return engine != nullptr ? engine->get_frames_per_second() : 0.0;
		}
		case TIME_PROCESS:
			return process_time;
		case TIME_PHYSICS_PROCESS:
			return physics_process_time;
		case TIME_NAVIGATION_PROCESS:
			return navigation_process_time;
		case MEMORY_STATIC:
		case MEMORY_STATIC_MAX: {
			const OS *os = OS::get_singleton();
			if (os == nullptr) {
				return 0.0;
			}
			return double(p_monitor == MEMORY_STATIC ? os->get_static_memory_usage() : os->get_static_memory_peak_usage());
		}
		case MEMORY_MESSAGE_BUFFER_MAX:
			return performance_message_buffer_peak();
		case OBJECT_COUNT:
			return double(int32_t(ObjectDB::get_object_count()));
		case OBJECT_RESOURCE_COUNT:
			return double(ResourceCache::get_cached_resource_count());
		case OBJECT_NODE_COUNT:
			// Nodes are counted by the scene tree, the one main loop that holds them, which does not
			// exist yet: whatever main loop runs (or none) holds no nodes.
			return 0.0;
		case NAVIGATION_ACTIVE_MAPS:
		case NAVIGATION_REGION_COUNT:
		case NAVIGATION_AGENT_COUNT:
		case NAVIGATION_LINK_COUNT:
		case NAVIGATION_POLYGON_COUNT:
		case NAVIGATION_EDGE_COUNT:
		case NAVIGATION_EDGE_MERGE_COUNT:
		case NAVIGATION_EDGE_CONNECTION_COUNT:
		case NAVIGATION_EDGE_FREE_COUNT:
		case NAVIGATION_OBSTACLE_COUNT:
			return performance_navigation_sum(p_monitor - NAVIGATION_ACTIVE_MAPS);
		case NAVIGATION_2D_ACTIVE_MAPS:
		case NAVIGATION_2D_REGION_COUNT:
		case NAVIGATION_2D_AGENT_COUNT:
		case NAVIGATION_2D_LINK_COUNT:
		case NAVIGATION_2D_POLYGON_COUNT:
		case NAVIGATION_2D_EDGE_COUNT:
		case NAVIGATION_2D_EDGE_MERGE_COUNT:
		case NAVIGATION_2D_EDGE_CONNECTION_COUNT:
		case NAVIGATION_2D_EDGE_FREE_COUNT:
		case NAVIGATION_2D_OBSTACLE_COUNT:
			return double(performance_navigation_2d_info(p_monitor - NAVIGATION_2D_ACTIVE_MAPS));
		case NAVIGATION_3D_ACTIVE_MAPS:
		case NAVIGATION_3D_REGION_COUNT:
		case NAVIGATION_3D_AGENT_COUNT:
		case NAVIGATION_3D_LINK_COUNT:
		case NAVIGATION_3D_POLYGON_COUNT:
		case NAVIGATION_3D_EDGE_COUNT:
		case NAVIGATION_3D_EDGE_MERGE_COUNT:
		case NAVIGATION_3D_EDGE_CONNECTION_COUNT:
		case NAVIGATION_3D_EDGE_FREE_COUNT:
		case NAVIGATION_3D_OBSTACLE_COUNT:
			return double(performance_navigation_3d_info(p_monitor - NAVIGATION_3D_ACTIVE_MAPS));
		// The rendering, physics and audio servers do not exist yet: their figures read 0 until they do.
		case RENDER_TOTAL_OBJECTS_IN_FRAME:
		case RENDER_TOTAL_PRIMITIVES_IN_FRAME:
		case RENDER_TOTAL_DRAW_CALLS_IN_FRAME:
		case RENDER_VIDEO_MEM_USED:
		case RENDER_TEXTURE_MEM_USED:
		case RENDER_BUFFER_MEM_USED:
		case PIPELINE_COMPILATIONS_CANVAS:
		case PIPELINE_COMPILATIONS_MESH:
		case PIPELINE_COMPILATIONS_SURFACE:
		case PIPELINE_COMPILATIONS_DRAW:
		case PIPELINE_COMPILATIONS_SPECIALIZATION:
		case PHYSICS_2D_ACTIVE_OBJECTS:
		case PHYSICS_2D_COLLISION_PAIRS:
		case PHYSICS_2D_ISLAND_COUNT:
		case PHYSICS_3D_ACTIVE_OBJECTS:
		case PHYSICS_3D_COLLISION_PAIRS:
		case PHYSICS_3D_ISLAND_COUNT:
		case AUDIO_OUTPUT_LATENCY:
			return 0.0;
		// Orphan nodes are not counted.
		case OBJECT_ORPHAN_NODE_COUNT:
		case MONITOR_MAX:
			break;
	}
	return 0.0;
}

String Performance::get_monitor_name(Monitor p_monitor) const {
	FAIL_INDEX_V(p_monitor, MONITOR_MAX, String());
	return String(PERFORMANCE_MONITOR_NAMES[p_monitor]);
}

Performance::MonitorType Performance::get_monitor_type(Monitor p_monitor) const {
	FAIL_INDEX_V(p_monitor, MONITOR_MAX, MONITOR_TYPE_QUANTITY);
	switch (p_monitor) {
		case TIME_PROCESS:
		case TIME_PHYSICS_PROCESS:
		case TIME_NAVIGATION_PROCESS:
		case AUDIO_OUTPUT_LATENCY:
			return MONITOR_TYPE_TIME;
		case MEMORY_STATIC:
		case MEMORY_STATIC_MAX:
		case MEMORY_MESSAGE_BUFFER_MAX:
		case RENDER_VIDEO_MEM_USED:
		case RENDER_TEXTURE_MEM_USED:
		case RENDER_BUFFER_MEM_USED:
			return MONITOR_TYPE_MEMORY;
		default:
			return MONITOR_TYPE_QUANTITY;
	}
}

void Performance::add_custom_monitor(const StringName &p_id, const Callable &p_callable, const Array &p_arguments,
		MonitorType p_type) {
	FAIL_COND_MSG(has_custom_monitor(p_id), "Custom monitor with id '" + String(p_id) + "' already exists.");
	CustomMonitor monitor;
	monitor.type = p_type;
	monitor.callable = p_callable;
	monitor.arguments.resize(p_arguments.size());
	for (int64_t i = 0; i < p_arguments.size(); i++) {
		monitor.arguments.write[i] = p_arguments[i];
	}
	custom_monitors.insert(p_id, monitor);
	monitor_modification_time = OS::get_singleton()->get_ticks_usec();
}

void Performance::_add_custom_monitor_bind_compat(const StringName &p_id, const Callable &p_callable,
		const Array &p_arguments) {
	add_custom_monitor(p_id, p_callable, p_arguments, MONITOR_TYPE_QUANTITY);
}

void Performance::remove_custom_monitor(const StringName &p_id) {
	FAIL_COND_MSG(!has_custom_monitor(p_id), "Custom monitor with id '" + String(p_id) + "' doesn't exist.");
	custom_monitors.erase(p_id);
	monitor_modification_time = OS::get_singleton()->get_ticks_usec();
}

bool Performance::has_custom_monitor(const StringName &p_id) const {
	return custom_monitors.has(p_id);
}

Variant Performance::get_custom_monitor(const StringName &p_id) {
	FAIL_COND_V_MSG(!has_custom_monitor(p_id), Variant(),
			"Custom monitor with id '" + String(p_id) + "' doesn't exist.");
	// A copy: the callable may remove or replace its own monitor while it runs.
	const CustomMonitor monitor = *custom_monitors.getptr(p_id);
	String error_text;
	const Variant return_value = monitor.call(error_text);
	const bool error = !error_text.is_empty();
	FAIL_COND_V_MSG(error, return_value,
			"Error calling from custom monitor '" + String(p_id) + "' to callable: " + error_text);
	return return_value;
}

TypedArray<StringName> Performance::get_custom_monitor_names() const {
	TypedArray<StringName> names;
	names.resize(int64_t(custom_monitors.size()));
	int64_t index = 0;
	for (const KeyValue<StringName, CustomMonitor> &entry : custom_monitors) {
		names[index++] = entry.key;
	}
	return names;
}

PackedInt32Array Performance::get_custom_monitor_types() const {
	PackedInt32Array types;
	types.resize(int64_t(custom_monitors.size()));
	int64_t index = 0;
	for (const KeyValue<StringName, CustomMonitor> &entry : custom_monitors) {
		types.write[index++] = int32_t(entry.value.type);
	}
	return types;
}

void Performance::_bind_methods() {
	ClassDB::bind_method("get_monitor", &Performance::get_monitor);
	ClassDB::bind_method("add_custom_monitor", &Performance::add_custom_monitor, Array(),
			int64_t(MONITOR_TYPE_QUANTITY));
	ClassDB::bind_method("remove_custom_monitor", &Performance::remove_custom_monitor);
	ClassDB::bind_method("has_custom_monitor", &Performance::has_custom_monitor);
	ClassDB::bind_method("get_custom_monitor", &Performance::get_custom_monitor);
	ClassDB::bind_method("get_monitor_modification_time", &Performance::get_monitor_modification_time);
	ClassDB::bind_method("get_custom_monitor_names", &Performance::get_custom_monitor_names);
	ClassDB::bind_method("get_custom_monitor_types", &Performance::get_custom_monitor_types);

	const StringName name = get_class_static();
	for (int monitor = 0; monitor <= MONITOR_MAX; monitor++) {
		ClassDB::bind_integer_constant(name, "Monitor", PERFORMANCE_MONITOR_CONSTANTS[monitor], monitor);
	}
	ClassDB::bind_integer_constant(name, "MonitorType", "MONITOR_TYPE_QUANTITY", MONITOR_TYPE_QUANTITY);
	ClassDB::bind_integer_constant(name, "MonitorType", "MONITOR_TYPE_MEMORY", MONITOR_TYPE_MEMORY);
	ClassDB::bind_integer_constant(name, "MonitorType", "MONITOR_TYPE_TIME", MONITOR_TYPE_TIME);
	ClassDB::bind_integer_constant(name, "MonitorType", "MONITOR_TYPE_PERCENTAGE", MONITOR_TYPE_PERCENTAGE);
}

void Performance::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("add_custom_monitor", &Performance::_add_custom_monitor_bind_compat, Array());
}
