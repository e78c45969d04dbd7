// Monotone partition and triangulation of the polygon partition module: a sweep from top to bottom
// cuts outlines with holes into y-monotone pieces, and a stack walk triangulates each piece.

#include "core/math/polypartition.h"

#include "core/templates/local_vector.h"
#include "core/templates/rb_set.h"
#include "core/templates/sort_array.h"

namespace {

enum VertexKind : int32_t {
	VERTEX_REGULAR = 0,
	VERTEX_START = 1,
	VERTEX_END = 2,
	VERTEX_SPLIT = 3,
	VERTEX_MERGE = 4,
};

struct SweepVertex {
	Vector2 position;
	int32_t prev = 0;
	int32_t next = 0;
};

// An edge crossing the sweep line with the interior on its right.
struct SweepEdge {
	// The vertex the edge starts at. add_diagonal re-points it at a copy while the edge is in the
	// set; it takes no part in the order.
	mutable int32_t index = 0;
	Vector2 p1;
	Vector2 p2;
	// Insertion number: orders edges the geometry cannot tell apart, such as two horizontal edges at
	// one height, so that each keeps an element of its own. The query edge uses −1 and so comes
	// before every edge it is level with.
	int32_t serial = -1;
};

void monotone_append_triangle(PartitionPolygonList &r_list, const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) {
	PartitionPolygon triangle;
	triangle.make_triangle(p_a, p_b, p_c);
	r_list.push_back(triangle);
}

bool is_below(const Vector2 &p_p1, const Vector2 &p_p2) {
	return p_p1.y < p_p2.y || (p_p1.y == p_p2.y && p_p1.x < p_p2.x);
}

// Whether p_e lies left of p_o on the sweep line.
bool is_left_of(const SweepEdge &p_e, const SweepEdge &p_o) {
	if (p_o.p1.y == p_o.p2.y) {
		if (p_e.p1.y == p_e.p2.y) {
			return p_e.p1.y < p_o.p1.y;
		}
		return PolygonPartitioner::is_convex(p_e.p1, p_e.p2, p_o.p1);
	}
	if (p_e.p1.y == p_e.p2.y) {
		return !PolygonPartitioner::is_convex(p_o.p1, p_o.p2, p_e.p1);
	}
	if (p_e.p1.y < p_o.p1.y) {
		return !PolygonPartitioner::is_convex(p_o.p1, p_o.p2, p_e.p1);
	}
	return PolygonPartitioner::is_convex(p_e.p1, p_e.p2, p_o.p1);
}

struct SweepEdgeOrder {
	bool operator()(const SweepEdge &p_a, const SweepEdge &p_b) const {
		if (is_left_of(p_a, p_b)) {
			return true;
		}
		if (is_left_of(p_b, p_a)) {
			return false;
		}
		return p_a.serial < p_b.serial;
	}
};

typedef RBSet<SweepEdge, SweepEdgeOrder> SweepEdgeSet;

// Top to bottom, right to left at equal height.
struct SweepOrder {
	const SweepVertex *vertices = nullptr;
	bool operator()(int32_t p_a, int32_t p_b) const {
		const Vector2 &a = vertices[p_a].position;
		const Vector2 &b = vertices[p_b].position;
		return a.y > b.y || (a.y == b.y && a.x > b.x);
	}
};

// The state of one sweep over all input polygons.
class MonotoneSweep {
	LocalVector<SweepVertex> vertices;
	LocalVector<VertexKind> kinds;
	LocalVector<int32_t> anchors;
	// Per vertex, the slot of the edge stored for it, or −1. Vertex copies share a slot, so erasing an
	// edge through one of them empties the slot for all.
	LocalVector<int32_t> handles;
	LocalVector<SweepEdgeSet::Element *> slots;
	SweepEdgeSet edges;
	int32_t input_count = 0;
	int32_t count = 0;

	bool is_merge_anchor(int32_t p_vertex) const {
		const int32_t anchor = anchors[uint32_t(p_vertex)];
		return anchor >= 0 && kinds[uint32_t(anchor)] == VERTEX_MERGE;
	}

	SweepEdgeSet::Element *edge_of(int32_t p_vertex) {
		const int32_t slot = handles[uint32_t(p_vertex)];
		return slot < 0 ? nullptr : slots[uint32_t(slot)];
	}

	bool insert_edge(int32_t p_vertex) {
		SweepEdge edge;
		edge.index = p_vertex;
		edge.p1 = vertices[uint32_t(p_vertex)].position;
		edge.p2 = vertices[uint32_t(vertices[uint32_t(p_vertex)].next)].position;
		edge.serial = int32_t(slots.size());
		const int32_t size_before = edges.size();
		SweepEdgeSet::Element *element = edges.insert(edge);
		if (edges.size() == size_before) {
			return false;
		}
		handles[uint32_t(p_vertex)] = edge.serial;
		slots.push_back(element);
		return true;
	}

	void remove_edge(int32_t p_vertex) {
		const int32_t slot = handles[uint32_t(p_vertex)];
		edges.erase(slots[uint32_t(slot)]);
		slots[uint32_t(slot)] = nullptr;
		handles[uint32_t(p_vertex)] = -1;
	}

	// The greatest edge of the set before the level edge through the vertex.
	SweepEdgeSet::Element *edge_left_of(int32_t p_vertex) {
		SweepEdge query;
		query.p1 = vertices[uint32_t(p_vertex)].position;
		query.p2 = query.p1;
		query.serial = -1;
		SweepEdgeSet::Element *probe = edges.insert(query);
		SweepEdgeSet::Element *left = probe->prev();
		edges.erase(probe);
		return left;
	}

	bool add_diagonal(int32_t p_a, int32_t p_b);
	void classify(int32_t p_vertex);
	bool visit(int32_t p_vertex);

public:
	bool build(const PartitionPolygonList &p_in);
	bool sweep();
	bool collect_pieces(PartitionPolygonList &r_pieces) const;
};

bool MonotoneSweep::build(const PartitionPolygonList &p_in) {
	int64_t total = 0;
	for (const PartitionPolygonList::Element *e = p_in.front(); e; e = e->next()) {
		const PartitionPolygon &poly = e->get();
		// The sweep order needs comparable coordinates, and every ring at least a triangle.
		if (poly.get_point_count() < 3) {
			return false;
		}
		for (int32_t i = 0; i < poly.get_point_count(); i++) {
			if (!poly[i].is_finite()) {
				return false;
			}
		}
		total += poly.get_point_count();
	}
	// Three entries per input point, all indexed by 32-bit vertex numbers.
	if (total > INT32_MAX / 3) {
		return false;
	}
	input_count = int32_t(total);
	count = input_count;
	const uint32_t capacity = uint32_t(3 * input_count);
	vertices.resize(capacity);
	kinds.resize(capacity);
	anchors.resize(capacity);
	handles.resize(capacity);
	for (uint32_t i = 0; i < capacity; i++) {
		anchors[i] = -1;
		handles[i] = -1;
	}

	int32_t start = 0;
	for (const PartitionPolygonList::Element *e = p_in.front(); e; e = e->next()) {
		const PartitionPolygon &poly = e->get();
		const int32_t points = poly.get_point_count();
		for (int32_t i = 0; i < points; i++) {
			SweepVertex &v = vertices[uint32_t(start + i)];
			v.position = poly[i];
			v.prev = start + (i == 0 ? points - 1 : i - 1);
			v.next = start + (i + 1 == points ? 0 : i + 1);
		}
		start += points;
	}
	return true;
}

void MonotoneSweep::classify(int32_t p_vertex) {
	const SweepVertex &v = vertices[uint32_t(p_vertex)];
	const Vector2 &p = vertices[uint32_t(v.prev)].position;
	const Vector2 &q = vertices[uint32_t(v.next)].position;
	VertexKind kind = VERTEX_REGULAR;
	if (is_below(p, v.position) && is_below(q, v.position)) {
		kind = PolygonPartitioner::is_convex(q, p, v.position) ? VERTEX_START : VERTEX_SPLIT;
	} else if (is_below(v.position, p) && is_below(v.position, q)) {
		kind = PolygonPartitioner::is_convex(q, p, v.position) ? VERTEX_END : VERTEX_MERGE;
	}
	kinds[uint32_t(p_vertex)] = kind;
}

// Splits the ring at a and b into two rings joined by copies of a and b.
bool MonotoneSweep::add_diagonal(int32_t p_a, int32_t p_b) {
	// Simple input never needs more copies than this, nor a diagonal from a vertex to itself.
	if (p_a < 0 || p_a >= count || p_b < 0 || p_b >= count || p_a == p_b || count + 2 > int32_t(vertices.size())) {
		return false;
	}
	const int32_t copy_a = count;
	const int32_t copy_b = count + 1;
	count += 2;
	SweepVertex *v = vertices.ptr();
	v[copy_a].position = v[p_a].position;
	v[copy_b].position = v[p_b].position;

	v[copy_b].next = v[p_b].next;
	v[copy_a].next = v[p_a].next;
	v[v[p_b].next].prev = copy_b;
	v[v[p_a].next].prev = copy_a;
	v[p_a].next = copy_b;
	v[copy_b].prev = p_a;
	v[p_b].next = copy_a;
	v[copy_a].prev = p_b;

	kinds[uint32_t(copy_a)] = kinds[uint32_t(p_a)];
	handles[uint32_t(copy_a)] = handles[uint32_t(p_a)];
	anchors[uint32_t(copy_a)] = anchors[uint32_t(p_a)];
	kinds[uint32_t(copy_b)] = kinds[uint32_t(p_b)];
	handles[uint32_t(copy_b)] = handles[uint32_t(p_b)];
	anchors[uint32_t(copy_b)] = anchors[uint32_t(p_b)];
	if (SweepEdgeSet::Element *edge = edge_of(p_a)) {
		edge->get().index = copy_a;
	}
	if (SweepEdgeSet::Element *edge = edge_of(p_b)) {
		edge->get().index = copy_b;
	}
	return true;
}

bool MonotoneSweep::visit(int32_t p_vertex) {
	const int32_t i = p_vertex;
	const int32_t prev = vertices[uint32_t(i)].prev;
	int32_t k = i;

	switch (kinds[uint32_t(i)]) {
		case VERTEX_START: {
			if (!insert_edge(i)) {
				return false;
			}
			anchors[uint32_t(i)] = i;
		} break;
		case VERTEX_END: {
			if (edge_of(prev) == nullptr) {
				return false;
			}
			if (is_merge_anchor(prev) && !add_diagonal(i, anchors[uint32_t(prev)])) {
				return false;
			}
			remove_edge(prev);
		} break;
		case VERTEX_SPLIT: {
			SweepEdgeSet::Element *left = edge_left_of(i);
			if (left == nullptr) {
				return false;
			}
			const int32_t left_index = left->get().index;
			if (!add_diagonal(i, anchors[uint32_t(left_index)])) {
				return false;
			}
			k = count - 2;
			anchors[uint32_t(left_index)] = i;
			if (!insert_edge(k)) {
				return false;
			}
			anchors[uint32_t(k)] = k;
		} break;
		case VERTEX_MERGE: {
			if (edge_of(prev) == nullptr) {
				return false;
			}
			if (is_merge_anchor(prev)) {
				if (!add_diagonal(i, anchors[uint32_t(prev)])) {
					return false;
				}
				k = count - 2;
			}
			remove_edge(prev);
			SweepEdgeSet::Element *left = edge_left_of(i);
			if (left == nullptr) {
				return false;
			}
			const int32_t left_index = left->get().index;
			if (is_merge_anchor(left_index) && !add_diagonal(k, anchors[uint32_t(left_index)])) {
				return false;
			}
			anchors[uint32_t(left_index)] = k;
		} break;
		case VERTEX_REGULAR: {
			if (is_below(vertices[uint32_t(i)].position, vertices[uint32_t(prev)].position)) {
				// The interior lies to the right.
				if (edge_of(prev) == nullptr) {
					return false;
				}
				if (is_merge_anchor(prev)) {
					if (!add_diagonal(i, anchors[uint32_t(prev)])) {
						return false;
					}
					k = count - 2;
				}
				remove_edge(prev);
				if (!insert_edge(k)) {
					return false;
				}
				anchors[uint32_t(k)] = i;
			} else {
				SweepEdgeSet::Element *left = edge_left_of(i);
				if (left == nullptr) {
					return false;
				}
				const int32_t left_index = left->get().index;
				if (is_merge_anchor(left_index) && !add_diagonal(i, anchors[uint32_t(left_index)])) {
					return false;
				}
				anchors[uint32_t(left_index)] = i;
			}
		} break;
	}
	return true;
}

bool MonotoneSweep::sweep() {
	LocalVector<int32_t> order;
	order.resize(uint32_t(input_count));
	for (int32_t i = 0; i < input_count; i++) {
		order[uint32_t(i)] = i;
	}
	SortArray<int32_t, SweepOrder> sorter{ SweepOrder{ vertices.ptr() } };
	sorter.sort(order.ptr(), input_count);

	for (int32_t i = 0; i < input_count; i++) {
		classify(i);
	}
	for (int32_t i = 0; i < input_count; i++) {
		if (!visit(order[uint32_t(i)])) {
			return false;
		}
	}
	return true;
}

bool MonotoneSweep::collect_pieces(PartitionPolygonList &r_pieces) const {
	LocalVector<bool> used;
	used.resize(uint32_t(count));
	LocalVector<int32_t> ring;
	for (int32_t i = 0; i < count; i++) {
		if (used[uint32_t(i)]) {
			continue;
		}
		ring.clear();
		int32_t v = i;
		do {
			// A ring that runs into a vertex of another ring, or never closes, comes from input the
			// sweep could not cut cleanly.
			if (used[uint32_t(v)] || int32_t(ring.size()) == count) {
				return false;
			}
			used[uint32_t(v)] = true;
			ring.push_back(v);
			v = vertices[uint32_t(v)].next;
		} while (v != i);

		PartitionPolygon piece;
		piece.init(int32_t(ring.size()));
		for (int32_t j = 0; j < piece.get_point_count(); j++) {
			piece[j] = vertices[uint32_t(ring[uint32_t(j)])].position;
		}
		r_pieces.push_back(piece);
	}
	return true;
}

} // namespace

int32_t PolygonPartitioner::partition_monotone(const PartitionPolygonList &p_in, PartitionPolygonList &r_pieces) {
	MonotoneSweep sweep;
	if (!sweep.build(p_in)) {
		return 0;
	}
	PartitionPolygonList pieces;
	if (!sweep.sweep() || !sweep.collect_pieces(pieces)) {
		return 0;
	}
	for (const PartitionPolygonList::Element *e = pieces.front(); e; e = e->next()) {
		r_pieces.push_back(e->get());
	}
	return 1;
}

int32_t PolygonPartitioner::triangulate_monotone_piece(const PartitionPolygon &p_piece, PartitionPolygonList &r_triangles) {
	const int32_t n = p_piece.get_point_count();
	if (n < 3) {
		return 0;
	}
	if (n == 3) {
		r_triangles.push_back(p_piece);
		return 1;
	}
	const Vector2 *p = p_piece.get_points();

	int32_t top = 0;
	int32_t bottom = 0;
	for (int32_t i = 1; i < n; i++) {
		if (is_below(p[i], p[bottom])) {
			bottom = i;
		}
		if (is_below(p[top], p[i])) {
			top = i;
		}
	}

	for (int32_t i = top; i != bottom;) {
		const int32_t next = i + 1 == n ? 0 : i + 1;
		if (!is_below(p[next], p[i])) {
			return 0;
		}
		i = next;
	}
	for (int32_t i = bottom; i != top;) {
		const int32_t next = i + 1 == n ? 0 : i + 1;
		if (!is_below(p[i], p[next])) {
			return 0;
		}
		i = next;
	}

	// Both chains merged from top to bottom; side +1 is the chain of rising indices.
	LocalVector<int32_t> order;
	LocalVector<int32_t> sides;
	order.resize(uint32_t(n));
	sides.resize(uint32_t(n));
	order[0] = top;
	sides[0] = 0;
	int32_t left = top + 1 == n ? 0 : top + 1;
	int32_t right = top == 0 ? n - 1 : top - 1;
	for (int32_t k = 1; k < n - 1; k++) {
		bool take_right;
		if (left == bottom) {
			take_right = true;
		} else if (right == bottom) {
			take_right = false;
		} else {
			take_right = is_below(p[left], p[right]);
		}
		if (take_right) {
			order[uint32_t(k)] = right;
			sides[uint32_t(k)] = -1;
			right = right == 0 ? n - 1 : right - 1;
		} else {
			order[uint32_t(k)] = left;
			sides[uint32_t(k)] = 1;
			left = left + 1 == n ? 0 : left + 1;
		}
	}
	order[uint32_t(n - 1)] = bottom;
	sides[uint32_t(n - 1)] = 0;

	// The stack holds positions in the merged order.
	LocalVector<int32_t> stack;
	stack.push_back(0);
	stack.push_back(1);
	for (int32_t k = 2; k < n - 1; k++) {
		const Vector2 &v = p[order[uint32_t(k)]];
		const int32_t side = sides[uint32_t(k)];
		const int32_t size = int32_t(stack.size());
		if (side != sides[uint32_t(stack[uint32_t(size - 1)])]) {
			for (int32_t j = 0; j < size - 1; j++) {
				const Vector2 &a = p[order[uint32_t(stack[uint32_t(j)])]];
				const Vector2 &b = p[order[uint32_t(stack[uint32_t(j + 1)])]];
				if (side == 1) {
					monotone_append_triangle(r_triangles, b, a, v);
				} else {
					monotone_append_triangle(r_triangles, a, b, v);
				}
			}
			stack.clear();
			stack.push_back(k - 1);
			stack.push_back(k);
			continue;
		}
		int32_t t = size - 1;
		while (t > 0) {
			const Vector2 &below_top = p[order[uint32_t(stack[uint32_t(t - 1)])]];
			const Vector2 &stack_top = p[order[uint32_t(stack[uint32_t(t)])]];
			if (side == 1) {
				if (!PolygonPartitioner::is_convex(v, below_top, stack_top)) {
					break;
				}
				monotone_append_triangle(r_triangles, v, below_top, stack_top);
			} else {
				if (!PolygonPartitioner::is_convex(v, stack_top, below_top)) {
					break;
				}
				monotone_append_triangle(r_triangles, v, stack_top, below_top);
			}
			t--;
		}
		stack.resize(uint32_t(t + 1));
		stack.push_back(k);
	}

	const Vector2 &v = p[order[uint32_t(n - 1)]];
	for (int32_t j = 0; j + 1 < int32_t(stack.size()); j++) {
		const Vector2 &a = p[order[uint32_t(stack[uint32_t(j)])]];
		const Vector2 &b = p[order[uint32_t(stack[uint32_t(j + 1)])]];
		if (sides[uint32_t(stack[uint32_t(j + 1)])] == 1) {
			monotone_append_triangle(r_triangles, a, b, v);
		} else {
			monotone_append_triangle(r_triangles, b, a, v);
		}
	}
	return 1;
}

int32_t PolygonPartitioner::triangulate_monotone(const PartitionPolygonList &p_in, PartitionPolygonList &r_triangles) {
	PartitionPolygonList pieces;
	if (!partition_monotone(p_in, pieces)) {
		return 0;
	}
	for (const PartitionPolygonList::Element *e = pieces.front(); e; e = e->next()) {
		if (!triangulate_monotone_piece(e->get(), r_triangles)) {
			return 0;
		}
	}
	return 1;
}

int32_t PolygonPartitioner::triangulate_monotone(const PartitionPolygon &p_polygon, PartitionPolygonList &r_triangles) {
	PartitionPolygonList single;
	single.push_back(p_polygon);
	return triangulate_monotone(single, r_triangles);
}
