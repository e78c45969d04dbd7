#pragma once

#include <cstdint>

// Stand-in: the 2D navigation server's process counters and its singleton pointer alone, which the
// performance monitors read, until the 2D navigation server exists.
class NavigationServer2D {
	static inline NavigationServer2D *singleton = nullptr;

public:
	// The counters of the last navigation step.
	enum ProcessInfo {
		INFO_ACTIVE_MAPS,
		INFO_REGION_COUNT,
		INFO_AGENT_COUNT,
		INFO_LINK_COUNT,
		INFO_POLYGON_COUNT,
		INFO_EDGE_COUNT,
		INFO_EDGE_MERGE_COUNT,
		INFO_EDGE_CONNECTION_COUNT,
		INFO_EDGE_FREE_COUNT,
		INFO_OBSTACLE_COUNT,
	};

	// The newest server; null before one is made and after it is gone.
	static NavigationServer2D *get_singleton() { return singleton; }

	NavigationServer2D() { singleton = this; }
	virtual ~NavigationServer2D() {
		if (singleton == this) {
			singleton = nullptr;
		}
	}
	NavigationServer2D(const NavigationServer2D &) = delete;
	NavigationServer2D &operator=(const NavigationServer2D &) = delete;

	virtual int32_t get_process_info(ProcessInfo p_info) const = 0;
};
