// Optimal convex partition of the polygon partition module: the fewest convex pieces that diagonals
// between the polygon's own vertices can make, by dynamic programming over vertex ranges.

#include "core/math/polypartition.h"

#include "core/templates/local_vector.h"
#include "core/templates/sort_array.h"

namespace {

// One cell of the table: the sub-polygon from vertex i to vertex j closed by the diagonal i–j.
struct ConvexPartitionState {
	bool visible = false;
	// The fewest diagonals found so far for the sub-polygon; UNKNOWN_WEIGHT while none is known.
	int32_t weight = 0;
	// Where the optimal pieces next to the diagonal reach on either side: `first` grows and `second`
	// shrinks from front to back.
	List<IndexPair> pairs;
};

constexpr int32_t UNKNOWN_WEIGHT = 2147483647;

class ConvexPartitionTable {
	LocalVector<ChainVertex> vertices;
	LocalVector<ConvexPartitionState> states;
	int32_t n = 0;

	const Vector2 &point(int32_t p_index) const { return vertices[uint32_t(p_index)].position; }
	bool is_convex_vertex(int32_t p_index) const { return vertices[uint32_t(p_index)].convex; }

	void update_state(int32_t p_a, int32_t p_b, int32_t p_weight, int32_t p_i, int32_t p_j);
	void extend_type_a(int32_t p_i, int32_t p_j, int32_t p_k);
	void extend_type_b(int32_t p_i, int32_t p_j, int32_t p_k);

public:
	ConvexPartitionState &state(int32_t p_i, int32_t p_j) { return states[uint32_t(p_i * n + p_j)]; }

	void build(const PartitionPolygon &p_polygon);
	void compute_visibility();
	void solve();
	bool check_and_prune();
	bool collect_pieces(PartitionPolygonList &r_parts);
};

void ConvexPartitionTable::build(const PartitionPolygon &p_polygon) {
	n = p_polygon.get_point_count();
	vertices.resize(uint32_t(n));
	ChainVertex *v = vertices.ptr();
	for (int32_t i = 0; i < n; i++) {
		v[i].position = p_polygon[i];
		v[i].active = true;
		v[i].prev = &v[i == 0 ? n - 1 : i - 1];
		v[i].next = &v[i + 1 == n ? 0 : i + 1];
	}
	for (int32_t i = 1; i < n; i++) {
		PolygonPartitioner::update_reflexity(&v[i]);
	}
	states.resize(uint32_t(n * n));
}

void ConvexPartitionTable::compute_visibility() {
	for (int32_t i = 0; i < n - 1; i++) {
		for (int32_t j = i + 1; j < n; j++) {
			ConvexPartitionState &s = state(i, j);
			s.visible = true;
			s.weight = j == i + 1 ? 0 : UNKNOWN_WEIGHT;
			if (j == i + 1) {
				continue;
			}
			if (!PolygonPartitioner::in_cone(&vertices[uint32_t(i)], point(j)) || !PolygonPartitioner::in_cone(&vertices[uint32_t(j)], point(i))) {
				s.visible = false;
				continue;
			}
			for (int32_t k = 0; k < n; k++) {
				if (PolygonPartitioner::segments_intersect(point(i), point(j), point(k), point(k + 1 == n ? 0 : k + 1))) {
					s.visible = false;
					break;
				}
			}
		}
	}
	// The closing edge is made visible before the triangles are seeded, so that a triangle's own
	// closing edge gets its seed too.
	state(0, n - 1).visible = true;
	for (int32_t i = 0; i < n - 2; i++) {
		ConvexPartitionState &s = state(i, i + 2);
		if (s.visible) {
			s.weight = 0;
			s.pairs.push_back(IndexPair{ i + 1, i + 1 });
		}
	}
	// By convention vertex 0 counts as reflex.
	vertices[0].convex = false;
}

void ConvexPartitionTable::update_state(int32_t p_a, int32_t p_b, int32_t p_weight, int32_t p_i, int32_t p_j) {
	ConvexPartitionState &s = state(p_a, p_b);
	if (p_weight > s.weight) {
		return;
	}
	List<IndexPair> &pairs = s.pairs;
	if (p_weight < s.weight) {
		pairs.clear();
		pairs.push_front(IndexPair{ p_i, p_j });
		s.weight = p_weight;
		return;
	}
	if (!pairs.is_empty() && p_i <= pairs.front()->get().first) {
		return;
	}
	while (!pairs.is_empty() && pairs.front()->get().second >= p_j) {
		pairs.erase(pairs.front());
	}
	pairs.push_front(IndexPair{ p_i, p_j });
}

// A state no step has reached yet keeps UNKNOWN_WEIGHT; a sum with it would overflow, so the step
// is skipped.
void ConvexPartitionTable::extend_type_a(int32_t p_i, int32_t p_j, int32_t p_k) {
	const ConvexPartitionState &ij = state(p_i, p_j);
	if (!ij.visible || ij.weight == UNKNOWN_WEIGHT) {
		return;
	}
	int32_t top = p_j;
	int32_t weight = ij.weight;
	if (p_k - p_j > 1) {
		const ConvexPartitionState &jk = state(p_j, p_k);
		if (!jk.visible || jk.weight == UNKNOWN_WEIGHT) {
			return;
		}
		weight += jk.weight + 1;
	}
	if (p_j - p_i > 1) {
		const List<IndexPair>::Element *kept = nullptr;
		for (const List<IndexPair>::Element *e = ij.pairs.back(); e; e = e->prev()) {
			if (PolygonPartitioner::is_reflex(point(e->get().second), point(p_j), point(p_k))) {
				break;
			}
			kept = e;
		}
		if (kept == nullptr || PolygonPartitioner::is_reflex(point(p_k), point(p_i), point(kept->get().first))) {
			weight += 1;
		} else {
			top = kept->get().first;
		}
	}
	update_state(p_i, p_k, weight, top, p_j);
}

void ConvexPartitionTable::extend_type_b(int32_t p_i, int32_t p_j, int32_t p_k) {
	const ConvexPartitionState &jk = state(p_j, p_k);
	if (!jk.visible || jk.weight == UNKNOWN_WEIGHT) {
		return;
	}
	int32_t top = p_j;
	int32_t weight = jk.weight;
	if (p_j - p_i > 1) {
		const ConvexPartitionState &ij = state(p_i, p_j);
		if (!ij.visible || ij.weight == UNKNOWN_WEIGHT) {
			return;
		}
		weight += ij.weight + 1;
	}
	if (p_k - p_j > 1) {
		const List<IndexPair>::Element *front = jk.pairs.front();
		if (front == nullptr || PolygonPartitioner::is_reflex(point(p_i), point(p_j), point(front->get().first))) {
			weight += 1;
		} else {
			const List<IndexPair>::Element *kept = nullptr;
			for (const List<IndexPair>::Element *e = front; e; e = e->next()) {
				if (PolygonPartitioner::is_reflex(point(p_i), point(p_j), point(e->get().first))) {
					break;
				}
				kept = e;
			}
			if (PolygonPartitioner::is_reflex(point(kept->get().second), point(p_k), point(p_i))) {
				weight += 1;
			} else {
				top = kept->get().second;
			}
		}
	}
	update_state(p_i, p_k, weight, p_j, top);
}

void ConvexPartitionTable::solve() {
	for (int32_t gap = 3; gap < n; gap++) {
		for (int32_t i = 0; i < n - gap; i++) {
			const int32_t k = i + gap;
			if (is_convex_vertex(i) || !state(i, k).visible) {
				continue;
			}
			if (!is_convex_vertex(k)) {
				for (int32_t j = i + 1; j < k; j++) {
					extend_type_a(i, j, k);
				}
			} else {
				for (int32_t j = i + 1; j < k - 1; j++) {
					if (!is_convex_vertex(j)) {
						extend_type_a(i, j, k);
					}
				}
				extend_type_a(i, k - 1, k);
			}
		}
		for (int32_t k = gap; k < n; k++) {
			const int32_t i = k - gap;
			if (is_convex_vertex(k) || !is_convex_vertex(i) || !state(i, k).visible) {
				continue;
			}
			extend_type_b(i, i + 1, k);
			for (int32_t j = i + 2; j < k; j++) {
				if (!is_convex_vertex(j)) {
					extend_type_b(i, j, k);
				}
			}
		}
	}
}

// Walks the chosen diagonals from the outer one inwards and keeps, in every state, only the pairs
// that agree with the choice made one level up.
bool ConvexPartitionTable::check_and_prune() {
	LocalVector<IndexPair> stack;
	stack.push_back(IndexPair{ 0, n - 1 });
	while (!stack.is_empty()) {
		const IndexPair diagonal = stack[stack.size() - 1];
		stack.resize(stack.size() - 1);
		const int32_t a = diagonal.first;
		const int32_t b = diagonal.second;
		if (b - a <= 1) {
			continue;
		}
		List<IndexPair> &pairs = state(a, b).pairs;
		if (pairs.is_empty()) {
			return false;
		}
		if (!is_convex_vertex(a)) {
			const IndexPair last = pairs.back()->get();
			const int32_t j = last.second;
			if (j <= a || j >= b) {
				return false;
			}
			stack.push_back(IndexPair{ j, b });
			if (j - a > 1) {
				if (last.first != last.second) {
					List<IndexPair> &inner = state(a, j).pairs;
					while (!inner.is_empty() && inner.back()->get().first != last.first) {
						inner.erase(inner.back());
					}
					if (inner.is_empty()) {
						return false;
					}
				}
				stack.push_back(IndexPair{ a, j });
			}
		} else {
			const IndexPair first = pairs.front()->get();
			const int32_t j = first.first;
			if (j <= a || j >= b) {
				return false;
			}
			stack.push_back(IndexPair{ a, j });
			if (b - j > 1) {
				if (first.first != first.second) {
					List<IndexPair> &inner = state(j, b).pairs;
					while (!inner.is_empty() && inner.front()->get().second != first.second) {
						inner.erase(inner.front());
					}
					if (inner.is_empty()) {
						return false;
					}
				}
				stack.push_back(IndexPair{ j, b });
			}
		}
	}
	return true;
}

bool ConvexPartitionTable::collect_pieces(PartitionPolygonList &r_parts) {
	LocalVector<IndexPair> diagonals;
	diagonals.push_back(IndexPair{ 0, n - 1 });
	LocalVector<IndexPair> inner;
	LocalVector<int32_t> indices;
	SortArray<int32_t> sorter;
	for (uint32_t head = 0; head < diagonals.size(); head++) {
		const IndexPair diagonal = diagonals[head];
		if (diagonal.second - diagonal.first <= 1) {
			continue;
		}
		indices.clear();
		indices.push_back(diagonal.first);
		indices.push_back(diagonal.second);
		inner.clear();
		inner.push_back(diagonal);
		for (uint32_t inner_head = 0; inner_head < inner.size(); inner_head++) {
			const int32_t c = inner[inner_head].first;
			const int32_t d = inner[inner_head].second;
			if (d - c <= 1) {
				continue;
			}
			const List<IndexPair> &pairs = state(c, d).pairs;
			if (pairs.is_empty()) {
				return false;
			}
			int32_t j;
			bool first_real;
			bool second_real;
			if (!is_convex_vertex(c)) {
				const IndexPair last = pairs.back()->get();
				j = last.second;
				first_real = last.first == last.second;
				second_real = true;
			} else {
				const IndexPair first = pairs.front()->get();
				j = first.first;
				first_real = true;
				second_real = first.first == first.second;
			}
			if (j <= c || j >= d) {
				return false;
			}
			(first_real ? diagonals : inner).push_back(IndexPair{ c, j });
			(second_real ? diagonals : inner).push_back(IndexPair{ j, d });
			indices.push_back(j);
		}
		sorter.sort(indices.ptr(), int64_t(indices.size()));
		PartitionPolygon piece;
		piece.init(int32_t(indices.size()));
		for (int32_t i = 0; i < piece.get_point_count(); i++) {
			piece[i] = point(indices[uint32_t(i)]);
		}
		r_parts.push_back(piece);
	}
	return true;
}

} // namespace

int32_t PolygonPartitioner::partition_convex_min(const PartitionPolygon &p_polygon, PartitionPolygonList &r_parts) {
	const int32_t n = p_polygon.get_point_count();
	if (n < 3 || n > MAX_TABLE_POINTS) {
		return 0;
	}
	ConvexPartitionTable table;
	table.build(p_polygon);
	table.compute_visibility();
	table.solve();
	PartitionPolygonList parts;
	if (!table.check_and_prune() || !table.collect_pieces(parts)) {
		return 0;
	}
	for (const PartitionPolygonList::Element *e = parts.front(); e; e = e->next()) {
		r_parts.push_back(e->get());
	}
	return 1;
}
