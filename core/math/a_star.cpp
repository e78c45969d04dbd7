#include "core/math/a_star.h"

#include "core/math/a_star_open_list.h"
#include "core/object/class_db.h"
#include "core/object/method_bind_typed.h"
#include "core/reporting/error_macros.h"
#include "core/string/vformat.h"
#include "core/templates/hashfuncs.h"

namespace {

// Squared distances at or beyond this never make a point or position the closest.
constexpr real_t CLOSEST_START_DISTANCE_SQUARED = 1e20f;

// The point map counts in 32 bits.
constexpr int64_t MAX_RESERVE_COUNT = UINT32_MAX;

// Ids stay non-negative: counting past the largest id starts again at 0.
int64_t next_id(int64_t p_id) {
	return int64_t((uint64_t(p_id) + 1) & uint64_t(INT64_MAX));
}

// From `p_begin` to `p_last` along the predecessors, `p_begin` first.
template <class R, class F>
Vector<R> collect_path(AStar3D::Point *p_begin, AStar3D::Point *p_last, F p_value_of) {
	int64_t count = 1;
	for (AStar3D::Point *p = p_last; p != p_begin; p = p->prev_point) {
		count++;
	}
	Vector<R> path;
	path.resize(count);
	R *w = path.ptrw();
	AStar3D::Point *p = p_last;
	for (int64_t i = count - 1; i >= 0; i--) {
		w[i] = p_value_of(p);
		p = p->prev_point;
	}
	return path;
}

int64_t id_of(const AStar3D::Point *p_point) {
	return p_point->id;
}

// The binds of methods that are constant in code but registered as not constant for scripts.
template <class M>
void bind_method_not_const(const char *p_name, M p_method) {
	MethodBind *bind = create_method_bind(p_method);
	bind->set_const(false);
	ClassDB::bind_methodfi(METHOD_FLAGS_DEFAULT, bind, false, p_name, nullptr, 0);
}

void add_cost_virtual_methods(const StringName &p_class) {
	typedef OVVirtualSignature<real_t(int64_t, int64_t)> CostSignature;
	ClassDB::add_virtual_method(p_class, CostSignature::describe("_estimate_cost"));
	ClassDB::add_virtual_method(p_class, CostSignature::describe("_compute_cost"));
	ClassDB::add_virtual_method(p_class, OVVirtualSignature<bool(int64_t, int64_t)>::describe("_filter_neighbor"));
}

} // namespace

// Segments.

AStar3D::Segment::Segment(int64_t p_from, int64_t p_to) {
	if (p_from < p_to) {
		key[0] = p_from;
		key[1] = p_to;
		direction = DIRECTION_FORWARD;
	} else {
		key[0] = p_to;
		key[1] = p_from;
		direction = DIRECTION_BACKWARD;
	}
}

uint32_t AStar3D::Segment::hash() const {
	const uint64_t first = hash_one_uint64(uint64_t(key[0]));
	const uint64_t second = hash_one_uint64(uint64_t(key[1]));
	return hash_one_uint64((first << 32) | second);
}

// Points.

AStar3D::~AStar3D() {
	clear();
}

int64_t AStar3D::get_available_point_id() const {
	if (!points.has(last_free_id)) {
		return last_free_id;
	}
	int64_t id = last_free_id;
	while (points.has(id)) {
		id = next_id(id);
	}
	last_free_id = id;
	return id;
}

void AStar3D::add_point(int64_t p_id, const Vector3 &p_position, real_t p_weight_scale) {
	FAIL_COND_MSG(p_id < 0, vformat("Can't add a point with negative id: %d.", p_id));
	FAIL_COND_MSG(p_weight_scale < 0.0, vformat("Can't add a point with weight scale less than 0.0: %f.", p_weight_scale));

	Point **point_entry = points.getptr(p_id);
	if (point_entry != nullptr) {
		(*point_entry)->position = p_position;
		(*point_entry)->weight_scale = p_weight_scale;
		return;
	}
	Point *point = memnew(Point);
	point->id = p_id;
	point->position = p_position;
	point->weight_scale = p_weight_scale;
	point->enabled = true;
	points.insert(p_id, point);
}

Vector3 AStar3D::get_point_position(int64_t p_id) const {
	Point *const *point_entry = points.getptr(p_id);
	FAIL_COND_V_MSG(!point_entry, Vector3(),
			vformat("Can't get point's position. Point with id: %d doesn't exist.", p_id));
	return (*point_entry)->position;
}

void AStar3D::set_point_position(int64_t p_id, const Vector3 &p_position) {
	Point **point_entry = points.getptr(p_id);
	FAIL_COND_MSG(!point_entry, vformat("Can't set point's position. Point with id: %d doesn't exist.", p_id));
	(*point_entry)->position = p_position;
}

real_t AStar3D::get_point_weight_scale(int64_t p_id) const {
	Point *const *point_entry = points.getptr(p_id);
	FAIL_COND_V_MSG(!point_entry, 0,
			vformat("Can't get point's weight scale. Point with id: %d doesn't exist.", p_id));
	return (*point_entry)->weight_scale;
}

void AStar3D::set_point_weight_scale(int64_t p_id, real_t p_weight_scale) {
	Point **point_entry = points.getptr(p_id);
	FAIL_COND_MSG(!point_entry, vformat("Can't set point's weight scale. Point with id: %d doesn't exist.", p_id));
	FAIL_COND_MSG(p_weight_scale < 0.0, vformat("Can't set point's weight scale less than 0.0: %f.", p_weight_scale));
	(*point_entry)->weight_scale = p_weight_scale;
}

void AStar3D::remove_point(int64_t p_id) {
	Point **point_entry = points.getptr(p_id);
	FAIL_COND_MSG(!point_entry, vformat("Can't remove point. Point with id: %d doesn't exist.", p_id));
	Point *point = *point_entry;

	for (const KeyValue<int64_t, Point *> &entry : point->neighbors) {
		segments.erase(Segment(p_id, entry.key));
		entry.value->neighbors.erase(p_id);
		entry.value->unlinked_neighbors.erase(p_id);
	}
	for (const KeyValue<int64_t, Point *> &entry : point->unlinked_neighbors) {
		segments.erase(Segment(p_id, entry.key));
		entry.value->neighbors.erase(p_id);
		entry.value->unlinked_neighbors.erase(p_id);
	}
	memdelete(point);
	points.erase(p_id);
	last_free_id = p_id;
}

bool AStar3D::has_point(int64_t p_id) const {
	return points.has(p_id);
}

Vector<int64_t> AStar3D::get_point_connections(int64_t p_id) const {
	Point *const *p_entry = points.getptr(p_id);
	FAIL_COND_V_MSG(!p_entry, Vector<int64_t>(),
			vformat("Can't get point's connections. Point with id: %d doesn't exist.", p_id));
	Vector<int64_t> ids;
	for (const KeyValue<int64_t, Point *> &entry : (*p_entry)->neighbors) {
		ids.push_back(entry.key);
	}
	return ids;
}

Vector<int64_t> AStar3D::get_point_ids() const {
	Vector<int64_t> ids;
	ids.resize(points.size());
	int64_t *w = ids.ptrw();
	int64_t i = 0;
	for (const KeyValue<int64_t, Point *> &entry : points) {
		w[i++] = entry.key;
	}
	return ids;
}

void AStar3D::set_point_disabled(int64_t p_id, bool p_disabled) {
	Point **p_entry = points.getptr(p_id);
	FAIL_COND_MSG(!p_entry, vformat("Can't set if point is disabled. Point with id: %d doesn't exist.", p_id));
	(*p_entry)->enabled = !p_disabled;
}

bool AStar3D::is_point_disabled(int64_t p_id) const {
	Point *const *p_entry = points.getptr(p_id);
	FAIL_COND_V_MSG(!p_entry, false, vformat("Can't get if point is disabled. Point with id: %d doesn't exist.", p_id));
	return !(*p_entry)->enabled;
}

void AStar3D::set_neighbor_filter_enabled(bool p_enabled) {
	neighbor_filter_enabled = p_enabled;
}

bool AStar3D::is_neighbor_filter_enabled() const {
	return neighbor_filter_enabled;
}

// Connections.

void AStar3D::connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	FAIL_COND_MSG(p_id == p_with_id, vformat("Can't connect point with id: %d to itself.", p_id));
	Point **a_entry = points.getptr(p_id);
	FAIL_COND_MSG(!a_entry, vformat("Can't connect points. Point with id: %d doesn't exist.", p_id));
	Point **b_entry = points.getptr(p_with_id);
	FAIL_COND_MSG(!b_entry, vformat("Can't connect points. Point with id: %d doesn't exist.", p_with_id));
	Point *a = *a_entry;
	Point *b = *b_entry;

	a->neighbors.insert(b->id, b);
	if (p_bidirectional) {
		b->neighbors.insert(a->id, a);
	} else {
		b->unlinked_neighbors.insert(a->id, a);
	}

	Segment segment(p_id, p_with_id);
	if (p_bidirectional) {
		segment.direction = DIRECTION_BOTH;
	}
	HashSet<Segment>::Iterator stored = segments.find(segment);
	if (stored) {
		segment.direction |= (*stored).direction;
		if (segment.direction == DIRECTION_BOTH) {
			a->unlinked_neighbors.erase(b->id);
			b->unlinked_neighbors.erase(a->id);
		}
		segments.erase(segment);
	}
	segments.insert(segment);
}

void AStar3D::disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	Point **a_entry = points.getptr(p_id);
	FAIL_COND_MSG(!a_entry, vformat("Can't disconnect points. Point with id: %d doesn't exist.", p_id));
	Point **b_entry = points.getptr(p_with_id);
	FAIL_COND_MSG(!b_entry, vformat("Can't disconnect points. Point with id: %d doesn't exist.", p_with_id));
	Point *a = *a_entry;
	Point *b = *b_entry;

	Segment segment(p_id, p_with_id);
	const uint8_t removed = p_bidirectional ? uint8_t(DIRECTION_BOTH) : segment.direction;
	HashSet<Segment>::Iterator stored = segments.find(segment);
	if (!stored) {
		return;
	}
	const uint8_t stored_direction = (*stored).direction;
	segment.direction = stored_direction & ~removed;

	a->neighbors.erase(b->id);
	if (p_bidirectional) {
		b->neighbors.erase(a->id);
		if (stored_direction != DIRECTION_BOTH) {
			a->unlinked_neighbors.erase(b->id);
			b->unlinked_neighbors.erase(a->id);
		}
	} else if (segment.direction == DIRECTION_NONE) {
		b->unlinked_neighbors.erase(a->id);
	} else {
		a->unlinked_neighbors.insert(b->id, b);
	}

	segments.erase(segment);
	if (segment.direction != DIRECTION_NONE) {
		segments.insert(segment);
	}
}

bool AStar3D::are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional) const {
	const Segment segment(p_id, p_with_id);
	const HashSet<Segment>::Iterator stored = segments.find(segment);
	if (!stored) {
		return false;
	}
	return p_bidirectional || ((*stored).direction & segment.direction) == segment.direction;
}

// Capacity.

int64_t AStar3D::get_point_count() const {
	return points.size();
}

int64_t AStar3D::get_point_capacity() const {
	return points.get_capacity();
}

void AStar3D::reserve_space(int64_t p_num_nodes) {
	FAIL_COND_MSG(p_num_nodes <= 0, vformat("New capacity must be greater than 0, new was: %d.", p_num_nodes));
	// A larger request is refused rather than cut down to 32 bits.
	FAIL_COND_MSG(p_num_nodes > MAX_RESERVE_COUNT,
			vformat("New capacity must not exceed %d, new was: %d.", MAX_RESERVE_COUNT, p_num_nodes));
	points.reserve(uint32_t(p_num_nodes));
}

void AStar3D::clear() {
	last_free_id = 0;
	for (KeyValue<int64_t, Point *> &entry : points) {
		memdelete(entry.value);
	}
	segments.clear();
	points.clear();
	last_closest_point = nullptr;
}

// Closest queries.

int64_t AStar3D::get_closest_point(const Vector3 &p_point, bool p_include_disabled) const {
	int64_t closest_id = -1;
	real_t closest_distance = CLOSEST_START_DISTANCE_SQUARED;
	for (const KeyValue<int64_t, Point *> &entry : points) {
		if (!p_include_disabled && !entry.value->enabled) {
			continue;
		}
		const real_t distance = p_point.distance_squared_to(entry.value->position);
		if (distance < closest_distance || (distance == closest_distance && entry.key <= closest_id)) {
			closest_distance = distance;
			closest_id = entry.key;
		}
	}
	return closest_id;
}

Vector3 AStar3D::get_closest_position_in_segment(const Vector3 &p_point) const {
	real_t closest_distance = CLOSEST_START_DISTANCE_SQUARED;
	Vector3 closest_point;
	for (const Segment &segment : segments) {
		const Point *from = points.get(segment.key[0]);
		const Point *to = points.get(segment.key[1]);
		if (!(from->enabled && to->enabled)) {
			continue;
		}
		const Vector3 n = to->position - from->position;
		const real_t l = n.length_squared();
		Vector3 candidate = from->position;
		if (l >= 1e-20f) {
			const real_t t = (p_point - from->position).dot(n) / l;
			if (t >= 1) {
				candidate = to->position;
			} else if (t > 0) {
				candidate = from->position + n * t;
			}
		}
		const real_t distance = p_point.distance_squared_to(candidate);
		if (distance < closest_distance) {
			closest_distance = distance;
			closest_point = candidate;
		}
	}
	return closest_point;
}

// Search.

template <class O>
bool AStar3D::_search_for(O &p_owner, Point *p_begin_point, Point *p_end_point, bool p_allow_partial_path) {
	last_closest_point = nullptr;
	pass++;

	if (!p_begin_point->enabled) {
		return false;
	}
	if (p_begin_point == p_end_point) {
		return true;
	}
	if (!p_end_point->enabled && !p_allow_partial_path) {
		return false;
	}

	p_begin_point->g_score = 0;
	p_begin_point->f_score = p_owner._estimate_cost(p_begin_point->id, p_end_point->id);
	p_begin_point->abs_g_score = 0;
	p_begin_point->abs_f_score = p_owner._estimate_cost(p_begin_point->id, p_end_point->id);

	AStarOpenList<Point> open_list;
	open_list.push(p_begin_point);

	while (!open_list.is_empty()) {
		Point *p = open_list.top();
		if (last_closest_point == nullptr || last_closest_point->abs_f_score > p->abs_f_score ||
				(last_closest_point->abs_f_score == p->abs_f_score && last_closest_point->abs_g_score > p->abs_g_score)) {
			last_closest_point = p;
		}
		if (p == p_end_point) {
			return true;
		}
		open_list.pop();
		p->closed_pass = pass;

		for (const KeyValue<int64_t, Point *> &entry : p->neighbors) {
			Point *e = entry.value;
			if (!e->enabled || e->closed_pass == pass) {
				continue;
			}
			if (neighbor_filter_enabled && p_owner._filter_neighbor(p->id, e->id)) {
				continue;
			}
			const real_t tentative_g_score = p->g_score + p_owner._compute_cost(p->id, e->id) * e->weight_scale;

			bool newly_opened = false;
			if (e->open_pass != pass) {
				e->open_pass = pass;
				newly_opened = true;
			} else if (tentative_g_score >= e->g_score) {
				continue;
			}

			e->prev_point = p;
			e->g_score = tentative_g_score;
			e->f_score = e->g_score + p_owner._estimate_cost(e->id, p_end_point->id);
			e->abs_g_score = tentative_g_score;
			e->abs_f_score = e->f_score - e->g_score;

			if (newly_opened) {
				open_list.push(e);
			} else {
				open_list.improve(e);
			}
		}
	}
	return false;
}

bool AStar3D::_search(Point *p_begin_point, Point *p_end_point, bool p_allow_partial_path) {
	return _search_for(*this, p_begin_point, p_end_point, p_allow_partial_path);
}

AStar3D::Point *AStar3D::_path_end(Point *p_end_point, bool p_found, bool p_allow_partial_path) const {
	if (p_found) {
		return p_end_point;
	}
	return p_allow_partial_path ? last_closest_point : nullptr;
}

bool AStar3D::_filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id) {
	bool filtered = false;
	return _ov_call__filter_neighbor(filtered, p_from_id, p_neighbor_id) && filtered;
}

real_t AStar3D::_estimate_cost(int64_t p_from_id, int64_t p_end_id) {
	real_t cost = 0;
	if (_ov_call__estimate_cost(cost, p_from_id, p_end_id)) {
		return cost;
	}
	Point **from_entry = points.getptr(p_from_id);
	FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_from_id));
	Point **end_entry = points.getptr(p_end_id);
	FAIL_COND_V_MSG(!end_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_end_id));
	return (*from_entry)->position.distance_to((*end_entry)->position);
}

real_t AStar3D::_compute_cost(int64_t p_from_id, int64_t p_to_id) {
	real_t cost = 0;
	if (_ov_call__compute_cost(cost, p_from_id, p_to_id)) {
		return cost;
	}
	Point **from_entry = points.getptr(p_from_id);
	FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_from_id));
	Point **to_entry = points.getptr(p_to_id);
	FAIL_COND_V_MSG(!to_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_to_id));
	return (*from_entry)->position.distance_to((*to_entry)->position);
}

// Paths.

Vector<Vector3> AStar3D::get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	Point **a_entry = points.getptr(p_from_id);
	FAIL_COND_V_MSG(!a_entry, Vector<Vector3>(), vformat("Can't get point path. Point with id: %d doesn't exist.", p_from_id));
	Point **b_entry = points.getptr(p_to_id);
	FAIL_COND_V_MSG(!b_entry, Vector<Vector3>(), vformat("Can't get point path. Point with id: %d doesn't exist.", p_to_id));

	const bool found = _search(*a_entry, *b_entry, p_allow_partial_path);
	Point *last = _path_end(*b_entry, found, p_allow_partial_path);
	if (last == nullptr) {
		return Vector<Vector3>();
	}
	return collect_path<Vector3>(*a_entry, last, [](const Point *p_point) { return p_point->position; });
}

Vector<int64_t> AStar3D::get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	Point **a_entry = points.getptr(p_from_id);
	FAIL_COND_V_MSG(!a_entry, Vector<int64_t>(), vformat("Can't get id path. Point with id: %d doesn't exist.", p_from_id));
	Point **b_entry = points.getptr(p_to_id);
	FAIL_COND_V_MSG(!b_entry, Vector<int64_t>(), vformat("Can't get id path. Point with id: %d doesn't exist.", p_to_id));

	const bool found = _search(*a_entry, *b_entry, p_allow_partial_path);
	Point *last = _path_end(*b_entry, found, p_allow_partial_path);
	if (last == nullptr) {
		return Vector<int64_t>();
	}
	return collect_path<int64_t>(*a_entry, last, &id_of);
}

Vector<int64_t> AStar3D::_get_id_path_bind_compat(int64_t p_from_id, int64_t p_to_id) {
	return get_id_path(p_from_id, p_to_id, false);
}

Vector<Vector3> AStar3D::_get_point_path_bind_compat(int64_t p_from_id, int64_t p_to_id) {
	return get_point_path(p_from_id, p_to_id, false);
}

// AStar2D: the graph's operations with planar positions.

int64_t AStar2D::get_available_point_id() const {
	return graph.get_available_point_id();
}

void AStar2D::add_point(int64_t p_id, const Vector2 &p_position, real_t p_weight_scale) {
	graph.add_point(p_id, Vector3(p_position.x, p_position.y, 0), p_weight_scale);
}

Vector2 AStar2D::get_point_position(int64_t p_id) const {
	const Vector3 position = graph.get_point_position(p_id);
	return Vector2(position.x, position.y);
}

void AStar2D::set_point_position(int64_t p_id, const Vector2 &p_position) {
	graph.set_point_position(p_id, Vector3(p_position.x, p_position.y, 0));
}

real_t AStar2D::get_point_weight_scale(int64_t p_id) const {
	return graph.get_point_weight_scale(p_id);
}

void AStar2D::set_point_weight_scale(int64_t p_id, real_t p_weight_scale) {
	graph.set_point_weight_scale(p_id, p_weight_scale);
}

void AStar2D::remove_point(int64_t p_id) {
	graph.remove_point(p_id);
}

bool AStar2D::has_point(int64_t p_id) const {
	return graph.has_point(p_id);
}

Vector<int64_t> AStar2D::get_point_connections(int64_t p_id) const {
	return graph.get_point_connections(p_id);
}

Vector<int64_t> AStar2D::get_point_ids() const {
	return graph.get_point_ids();
}

void AStar2D::set_point_disabled(int64_t p_id, bool p_disabled) {
	graph.set_point_disabled(p_id, p_disabled);
}

bool AStar2D::is_point_disabled(int64_t p_id) const {
	return graph.is_point_disabled(p_id);
}

void AStar2D::set_neighbor_filter_enabled(bool p_enabled) {
	graph.set_neighbor_filter_enabled(p_enabled);
}

bool AStar2D::is_neighbor_filter_enabled() const {
	return graph.is_neighbor_filter_enabled();
}

void AStar2D::connect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	graph.connect_points(p_id, p_with_id, p_bidirectional);
}

void AStar2D::disconnect_points(int64_t p_id, int64_t p_with_id, bool p_bidirectional) {
	graph.disconnect_points(p_id, p_with_id, p_bidirectional);
}

bool AStar2D::are_points_connected(int64_t p_id, int64_t p_with_id, bool p_bidirectional) const {
	return graph.are_points_connected(p_id, p_with_id, p_bidirectional);
}

int64_t AStar2D::get_point_count() const {
	return graph.get_point_count();
}

int64_t AStar2D::get_point_capacity() const {
	return graph.get_point_capacity();
}

void AStar2D::reserve_space(int64_t p_num_nodes) {
	graph.reserve_space(p_num_nodes);
}

void AStar2D::clear() {
	graph.clear();
}

int64_t AStar2D::get_closest_point(const Vector2 &p_point, bool p_include_disabled) const {
	return graph.get_closest_point(Vector3(p_point.x, p_point.y, 0), p_include_disabled);
}

Vector2 AStar2D::get_closest_position_in_segment(const Vector2 &p_point) const {
	const Vector3 position = graph.get_closest_position_in_segment(Vector3(p_point.x, p_point.y, 0));
	return Vector2(position.x, position.y);
}

bool AStar2D::_filter_neighbor(int64_t p_from_id, int64_t p_neighbor_id) {
	bool filtered = false;
	return _ov_call__filter_neighbor(filtered, p_from_id, p_neighbor_id) && filtered;
}

real_t AStar2D::_estimate_cost(int64_t p_from_id, int64_t p_end_id) {
	real_t cost = 0;
	if (_ov_call__estimate_cost(cost, p_from_id, p_end_id)) {
		return cost;
	}
	AStar3D::Point **from_entry = graph.points.getptr(p_from_id);
	FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::Point **end_entry = graph.points.getptr(p_end_id);
	FAIL_COND_V_MSG(!end_entry, 0, vformat("Can't estimate cost. Point with id: %d doesn't exist.", p_end_id));
	return (*from_entry)->position.distance_to((*end_entry)->position);
}

real_t AStar2D::_compute_cost(int64_t p_from_id, int64_t p_to_id) {
	real_t cost = 0;
	if (_ov_call__compute_cost(cost, p_from_id, p_to_id)) {
		return cost;
	}
	AStar3D::Point **from_entry = graph.points.getptr(p_from_id);
	FAIL_COND_V_MSG(!from_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::Point **to_entry = graph.points.getptr(p_to_id);
	FAIL_COND_V_MSG(!to_entry, 0, vformat("Can't compute cost. Point with id: %d doesn't exist.", p_to_id));
	return (*from_entry)->position.distance_to((*to_entry)->position);
}

Vector<Vector2> AStar2D::get_point_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	AStar3D::Point **a_entry = graph.points.getptr(p_from_id);
	FAIL_COND_V_MSG(!a_entry, Vector<Vector2>(), vformat("Can't get point path. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::Point **b_entry = graph.points.getptr(p_to_id);
	FAIL_COND_V_MSG(!b_entry, Vector<Vector2>(), vformat("Can't get point path. Point with id: %d doesn't exist.", p_to_id));

	const bool found = graph._search_for(*this, *a_entry, *b_entry, p_allow_partial_path);
	AStar3D::Point *last = graph._path_end(*b_entry, found, p_allow_partial_path);
	if (last == nullptr) {
		return Vector<Vector2>();
	}
	return collect_path<Vector2>(*a_entry, last,
			[](const AStar3D::Point *p_point) { return Vector2(p_point->position.x, p_point->position.y); });
}

Vector<int64_t> AStar2D::get_id_path(int64_t p_from_id, int64_t p_to_id, bool p_allow_partial_path) {
	AStar3D::Point **a_entry = graph.points.getptr(p_from_id);
	FAIL_COND_V_MSG(!a_entry, Vector<int64_t>(), vformat("Can't get id path. Point with id: %d doesn't exist.", p_from_id));
	AStar3D::Point **to_entry = graph.points.getptr(p_to_id);
	FAIL_COND_V_MSG(!to_entry, Vector<int64_t>(), vformat("Can't get id path. Point with id: %d doesn't exist.", p_to_id));

	const bool found = graph._search_for(*this, *a_entry, *to_entry, p_allow_partial_path);
	AStar3D::Point *last = graph._path_end(*to_entry, found, p_allow_partial_path);
	if (last == nullptr) {
		return Vector<int64_t>();
	}
	return collect_path<int64_t>(*a_entry, last, &id_of);
}

Vector<int64_t> AStar2D::_get_id_path_bind_compat(int64_t p_from_id, int64_t p_to_id) {
	return get_id_path(p_from_id, p_to_id, false);
}

Vector<Vector2> AStar2D::_get_point_path_bind_compat(int64_t p_from_id, int64_t p_to_id) {
	return get_point_path(p_from_id, p_to_id, false);
}

// Registration.

void AStar3D::_bind_methods() {
	ClassDB::bind_method("get_available_point_id", &AStar3D::get_available_point_id);
	ClassDB::bind_method("add_point", &AStar3D::add_point, 1.0);
	ClassDB::bind_method("get_point_position", &AStar3D::get_point_position);
	ClassDB::bind_method("set_point_position", &AStar3D::set_point_position);
	ClassDB::bind_method("get_point_weight_scale", &AStar3D::get_point_weight_scale);
	ClassDB::bind_method("set_point_weight_scale", &AStar3D::set_point_weight_scale);
	ClassDB::bind_method("remove_point", &AStar3D::remove_point);
	ClassDB::bind_method("has_point", &AStar3D::has_point);
	bind_method_not_const("get_point_connections", &AStar3D::get_point_connections);
	bind_method_not_const("get_point_ids", &AStar3D::get_point_ids);

	ClassDB::bind_method("set_point_disabled", &AStar3D::set_point_disabled, true);
	ClassDB::bind_method("is_point_disabled", &AStar3D::is_point_disabled);

	ClassDB::bind_method("set_neighbor_filter_enabled", &AStar3D::set_neighbor_filter_enabled);
	ClassDB::bind_method("is_neighbor_filter_enabled", &AStar3D::is_neighbor_filter_enabled);

	ClassDB::bind_method("connect_points", &AStar3D::connect_points, true);
	ClassDB::bind_method("disconnect_points", &AStar3D::disconnect_points, true);
	ClassDB::bind_method("are_points_connected", &AStar3D::are_points_connected, true);

	ClassDB::bind_method("get_point_count", &AStar3D::get_point_count);
	ClassDB::bind_method("get_point_capacity", &AStar3D::get_point_capacity);
	ClassDB::bind_method("reserve_space", &AStar3D::reserve_space);
	ClassDB::bind_method("clear", &AStar3D::clear);

	ClassDB::bind_method("get_closest_point", &AStar3D::get_closest_point, false);
	ClassDB::bind_method("get_closest_position_in_segment", &AStar3D::get_closest_position_in_segment);

	ClassDB::bind_method("get_point_path", &AStar3D::get_point_path, false);
	ClassDB::bind_method("get_id_path", &AStar3D::get_id_path, false);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::BOOL, "neighbor_filter_enabled"),
			"set_neighbor_filter_enabled", "is_neighbor_filter_enabled");

	add_cost_virtual_methods(get_class_static());
}

void AStar3D::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("get_id_path", &AStar3D::_get_id_path_bind_compat);
	ClassDB::bind_compatibility_method("get_point_path", &AStar3D::_get_point_path_bind_compat);
}

void AStar2D::_bind_methods() {
	ClassDB::bind_method("get_available_point_id", &AStar2D::get_available_point_id);
	ClassDB::bind_method("add_point", &AStar2D::add_point, 1.0);
	ClassDB::bind_method("get_point_position", &AStar2D::get_point_position);
	ClassDB::bind_method("set_point_position", &AStar2D::set_point_position);
	ClassDB::bind_method("get_point_weight_scale", &AStar2D::get_point_weight_scale);
	ClassDB::bind_method("set_point_weight_scale", &AStar2D::set_point_weight_scale);
	ClassDB::bind_method("remove_point", &AStar2D::remove_point);
	ClassDB::bind_method("has_point", &AStar2D::has_point);
	bind_method_not_const("get_point_connections", &AStar2D::get_point_connections);
	bind_method_not_const("get_point_ids", &AStar2D::get_point_ids);

	ClassDB::bind_method("set_point_disabled", &AStar2D::set_point_disabled, true);
	ClassDB::bind_method("is_point_disabled", &AStar2D::is_point_disabled);

	ClassDB::bind_method("set_neighbor_filter_enabled", &AStar2D::set_neighbor_filter_enabled);
	ClassDB::bind_method("is_neighbor_filter_enabled", &AStar2D::is_neighbor_filter_enabled);

	ClassDB::bind_method("connect_points", &AStar2D::connect_points, true);
	ClassDB::bind_method("disconnect_points", &AStar2D::disconnect_points, true);
	ClassDB::bind_method("are_points_connected", &AStar2D::are_points_connected, true);

	ClassDB::bind_method("get_point_count", &AStar2D::get_point_count);
	ClassDB::bind_method("get_point_capacity", &AStar2D::get_point_capacity);
	ClassDB::bind_method("reserve_space", &AStar2D::reserve_space);
	ClassDB::bind_method("clear", &AStar2D::clear);

	ClassDB::bind_method("get_closest_point", &AStar2D::get_closest_point, false);
	ClassDB::bind_method("get_closest_position_in_segment", &AStar2D::get_closest_position_in_segment);

	ClassDB::bind_method("get_point_path", &AStar2D::get_point_path, false);
	ClassDB::bind_method("get_id_path", &AStar2D::get_id_path, false);

	ClassDB::add_property(get_class_static(), PropertyInfo(Variant::BOOL, "neighbor_filter_enabled"),
			"set_neighbor_filter_enabled", "is_neighbor_filter_enabled");

	add_cost_virtual_methods(get_class_static());
}

void AStar2D::_bind_compatibility_methods() {
	ClassDB::bind_compatibility_method("get_id_path", &AStar2D::_get_id_path_bind_compat);
	ClassDB::bind_compatibility_method("get_point_path", &AStar2D::_get_point_path_bind_compat);
}
