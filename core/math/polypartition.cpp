#include "core/math/polypartition.h"

#include "core/os/memory.h"
#include "core/templates/local_vector.h"

// PartitionPolygon

void PartitionPolygon::copy_from(const PartitionPolygon &p_other) {
	init(p_other.point_count);
	for (int32_t i = 0; i < point_count; i++) {
		points[i] = p_other.points[i];
	}
	hole = p_other.hole;
}

void PartitionPolygon::init(int32_t p_point_count) {
	clear();
	if (p_point_count <= 0) {
		return;
	}
	points = memnew_arr(Vector2, size_t(p_point_count));
	if (points != nullptr) {
		point_count = p_point_count;
	}
}

void PartitionPolygon::clear() {
	memdelete_arr(points);
	points = nullptr;
	point_count = 0;
	hole = false;
}

void PartitionPolygon::make_triangle(const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) {
	init(3);
	if (point_count == 3) {
		points[0] = p_a;
		points[1] = p_b;
		points[2] = p_c;
	}
}

double PartitionPolygon::shoelace_sum() const {
	double sum = 0.0;
	for (int32_t i = 0; i < point_count; i++) {
		const Vector2 &a = points[i];
		const Vector2 &b = points[i + 1 == point_count ? 0 : i + 1];
		sum += double(a.x * b.y - a.y * b.x);
	}
	return sum;
}

PolygonOrientation PartitionPolygon::get_orientation() const {
	const double sum = shoelace_sum();
	if (sum > 0.0) {
		return ORIENTATION_CCW;
	}
	if (sum < 0.0) {
		return ORIENTATION_CW;
	}
	return ORIENTATION_NONE;
}

void PartitionPolygon::set_orientation(PolygonOrientation p_orientation) {
	const double sum = shoelace_sum();
	if (point_count <= 1 || sum == 0.0) {
		return;
	}
	const PolygonOrientation current = sum > 0.0 ? ORIENTATION_CCW : ORIENTATION_CW;
	if (current != p_orientation) {
		invert();
	}
}

void PartitionPolygon::invert() {
	for (int32_t i = 0, j = point_count - 1; i < j; i++, j--) {
		const Vector2 swap = points[i];
		points[i] = points[j];
		points[j] = swap;
	}
}

PartitionPolygon::PartitionPolygon(const PartitionPolygon &p_other) {
	copy_from(p_other);
}

PartitionPolygon &PartitionPolygon::operator=(const PartitionPolygon &p_other) {
	if (this != &p_other) {
		copy_from(p_other);
	}
	return *this;
}

PartitionPolygon::~PartitionPolygon() {
	memdelete_arr(points);
}

// Predicates

bool PolygonPartitioner::is_convex(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3) {
	return (p_p3.y - p_p1.y) * (p_p2.x - p_p1.x) > (p_p3.x - p_p1.x) * (p_p2.y - p_p1.y);
}

bool PolygonPartitioner::is_reflex(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3) {
	return (p_p3.y - p_p1.y) * (p_p2.x - p_p1.x) < (p_p3.x - p_p1.x) * (p_p2.y - p_p1.y);
}

bool PolygonPartitioner::is_inside(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3, const Vector2 &p_p) {
	return !is_convex(p_p1, p_p, p_p2) && !is_convex(p_p2, p_p, p_p3) && !is_convex(p_p3, p_p, p_p1);
}

bool PolygonPartitioner::in_cone(const Vector2 &p_p1, const Vector2 &p_p2, const Vector2 &p_p3, const Vector2 &p_p) {
	if (is_convex(p_p1, p_p2, p_p3)) {
		return is_convex(p_p1, p_p2, p_p) && is_convex(p_p2, p_p3, p_p);
	}
	return is_convex(p_p1, p_p2, p_p) || is_convex(p_p2, p_p3, p_p);
}

bool PolygonPartitioner::in_cone(const ChainVertex *p_vertex, const Vector2 &p_p) {
	return in_cone(p_vertex->prev->position, p_vertex->position, p_vertex->next->position, p_p);
}

Vector2 PolygonPartitioner::normalize(const Vector2 &p_v) {
	const float length_squared = p_v.x * p_v.x + p_v.y * p_v.y;
	if (length_squared == 0.0f) {
		return Vector2();
	}
	const float length = Math::sqrt(length_squared);
	return Vector2(p_v.x / length, p_v.y / length);
}

double PolygonPartitioner::distance(const Vector2 &p_a, const Vector2 &p_b) {
	const double dx = double(p_b.x - p_a.x);
	const double dy = double(p_b.y - p_a.y);
	return Math::sqrt(dx * dx + dy * dy);
}

int32_t PolygonPartitioner::segments_intersect(const Vector2 &p_p11, const Vector2 &p_p12, const Vector2 &p_p21, const Vector2 &p_p22) {
	if (p_p11 == p_p21 || p_p11 == p_p22 || p_p12 == p_p21 || p_p12 == p_p22) {
		return 0;
	}
	const Vector2 u(p_p12.y - p_p11.y, p_p11.x - p_p12.x);
	const Vector2 t(p_p22.y - p_p21.y, p_p21.x - p_p22.x);
	const float d21 = (p_p21 - p_p11).dot(u);
	const float d22 = (p_p22 - p_p11).dot(u);
	const float d11 = (p_p11 - p_p21).dot(t);
	const float d12 = (p_p12 - p_p21).dot(t);
	if (double(d11) * double(d12) > 0.0 || double(d21) * double(d22) > 0.0) {
		return 0;
	}
	return 1;
}

void PolygonPartitioner::update_vertex(ChainVertex *p_vertex, const ChainVertex *p_vertices, int32_t p_count) {
	const Vector2 &prev = p_vertex->prev->position;
	const Vector2 &here = p_vertex->position;
	const Vector2 &next = p_vertex->next->position;

	p_vertex->convex = is_convex(prev, here, next);
	const Vector2 a = normalize(prev - here);
	const Vector2 b = normalize(next - here);
	p_vertex->cosine = double(a.x * b.x + a.y * b.y);

	if (!p_vertex->convex) {
		p_vertex->ear = false;
		return;
	}
	p_vertex->ear = true;
	for (int32_t i = 0; i < p_count; i++) {
		const Vector2 &point = p_vertices[i].position;
		if (point == here || point == prev || point == next) {
			continue;
		}
		if (is_inside(prev, here, next, point)) {
			p_vertex->ear = false;
			break;
		}
	}
}

void PolygonPartitioner::update_reflexity(ChainVertex *p_vertex) {
	p_vertex->convex = !is_reflex(p_vertex->prev->position, p_vertex->position, p_vertex->next->position);
}

// Hole bridging

namespace {

bool has_hole(const PartitionPolygonList &p_list) {
	for (const PartitionPolygonList::Element *e = p_list.front(); e; e = e->next()) {
		if (e->get().is_hole()) {
			return true;
		}
	}
	return false;
}

void append_all(const PartitionPolygonList &p_from, PartitionPolygonList &r_to) {
	for (const PartitionPolygonList::Element *e = p_from.front(); e; e = e->next()) {
		r_to.push_back(e->get());
	}
}

// The hole vertex with the greatest x, the first one at equal x.
PartitionPolygonList::Element *find_rightmost_hole_point(PartitionPolygonList &p_list, int32_t &r_index) {
	PartitionPolygonList::Element *best = nullptr;
	for (PartitionPolygonList::Element *e = p_list.front(); e; e = e->next()) {
		const PartitionPolygon &poly = e->get();
		if (!poly.is_hole()) {
			continue;
		}
		for (int32_t i = 0; i < poly.get_point_count(); i++) {
			if (best == nullptr || poly[i].x > best->get()[r_index].x) {
				best = e;
				r_index = i;
			}
		}
	}
	return best;
}

bool crosses_any_outline(const PartitionPolygonList &p_list, const Vector2 &p_from, const Vector2 &p_to) {
	for (const PartitionPolygonList::Element *e = p_list.front(); e; e = e->next()) {
		const PartitionPolygon &poly = e->get();
		if (poly.is_hole()) {
			continue;
		}
		const int32_t count = poly.get_point_count();
		for (int32_t i = 0; i < count; i++) {
			const Vector2 &e0 = poly[i];
			const Vector2 &e1 = poly[i + 1 == count ? 0 : i + 1];
			if (PolygonPartitioner::segments_intersect(p_from, p_to, e0, e1)) {
				return true;
			}
		}
	}
	return false;
}

// The outline point the bridge from the hole point p_hole_point goes to; null when there is none.
PartitionPolygonList::Element *find_bridge_end(PartitionPolygonList &p_list, const Vector2 &p_hole_point, int32_t &r_index) {
	PartitionPolygonList::Element *best = nullptr;
	Vector2 best_point;
	for (PartitionPolygonList::Element *e = p_list.front(); e; e = e->next()) {
		const PartitionPolygon &poly = e->get();
		if (poly.is_hole()) {
			continue;
		}
		const int32_t count = poly.get_point_count();
		for (int32_t i = 0; i < count; i++) {
			const Vector2 &point = poly[i];
			if (!(point.x > p_hole_point.x)) {
				continue;
			}
			const Vector2 &prev = poly[i == 0 ? count - 1 : i - 1];
			const Vector2 &next = poly[i + 1 == count ? 0 : i + 1];
			if (!PolygonPartitioner::in_cone(prev, point, next, p_hole_point)) {
				continue;
			}
			if (best != nullptr) {
				const Vector2 best_direction = PolygonPartitioner::normalize(best_point - p_hole_point);
				const Vector2 direction = PolygonPartitioner::normalize(point - p_hole_point);
				if (best_direction.x > direction.x) {
					continue;
				}
			}
			if (crosses_any_outline(p_list, p_hole_point, point)) {
				continue;
			}
			best = e;
			best_point = point;
			r_index = i;
		}
	}
	return best;
}

// The outline with the hole spliced in at the bridge: both bridge ends appear twice.
PartitionPolygon make_bridged(const PartitionPolygon &p_outline, int32_t p_outline_index, const PartitionPolygon &p_hole, int32_t p_hole_index) {
	const int32_t outline_count = p_outline.get_point_count();
	const int32_t hole_count = p_hole.get_point_count();
	PartitionPolygon bridged;
	bridged.init(outline_count + hole_count + 2);
	if (bridged.get_point_count() != outline_count + hole_count + 2) {
		return bridged;
	}
	int32_t k = 0;
	for (int32_t i = 0; i <= p_outline_index; i++) {
		bridged[k++] = p_outline[i];
	}
	for (int32_t i = 0; i <= hole_count; i++) {
		bridged[k++] = p_hole[(p_hole_index + i) % hole_count];
	}
	for (int32_t i = p_outline_index; i < outline_count; i++) {
		bridged[k++] = p_outline[i];
	}
	return bridged;
}

} // namespace

int32_t PolygonPartitioner::bridge_holes(const PartitionPolygonList &p_in, PartitionPolygonList &r_out) {
	if (!has_hole(p_in)) {
		append_all(p_in, r_out);
		return 1;
	}

	// A hole without points has no vertex to bridge from; it is dropped.
	PartitionPolygonList work;
	for (const PartitionPolygonList::Element *e = p_in.front(); e; e = e->next()) {
		if (!(e->get().is_hole() && e->get().get_point_count() == 0)) {
			work.push_back(e->get());
		}
	}

	while (true) {
		int32_t hole_index = 0;
		PartitionPolygonList::Element *hole = find_rightmost_hole_point(work, hole_index);
		if (hole == nullptr) {
			break;
		}
		const Vector2 hole_point = hole->get()[hole_index];
		int32_t outline_index = 0;
		PartitionPolygonList::Element *outline = find_bridge_end(work, hole_point, outline_index);
		if (outline == nullptr) {
			return 0;
		}
		PartitionPolygon bridged = make_bridged(outline->get(), outline_index, hole->get(), hole_index);
		work.erase(hole);
		work.erase(outline);
		work.push_back(bridged);
	}

	append_all(work, r_out);
	return 1;
}

// Ear clipping

namespace {

// The ring of a polygon's points, each entry linked to its neighbours.
void build_ring(const PartitionPolygon &p_polygon, LocalVector<ChainVertex> &r_vertices) {
	const int32_t count = p_polygon.get_point_count();
	r_vertices.resize(uint32_t(count));
	ChainVertex *vertices = r_vertices.ptr();
	for (int32_t i = 0; i < count; i++) {
		vertices[i].active = true;
		vertices[i].position = p_polygon[i];
		vertices[i].prev = &vertices[i == 0 ? count - 1 : i - 1];
		vertices[i].next = &vertices[i + 1 == count ? 0 : i + 1];
	}
}

// The active ear with the greatest cosine, the first in index order at equal values.
ChainVertex *choose_ear(ChainVertex *p_vertices, int32_t p_count) {
	ChainVertex *ear = nullptr;
	for (int32_t i = 0; i < p_count; i++) {
		ChainVertex *v = &p_vertices[i];
		if (!v->active || !v->ear) {
			continue;
		}
		if (ear == nullptr || v->cosine > ear->cosine) {
			ear = v;
		}
	}
	return ear;
}

void append_triangle(PartitionPolygonList &r_list, const Vector2 &p_a, const Vector2 &p_b, const Vector2 &p_c) {
	PartitionPolygon triangle;
	triangle.make_triangle(p_a, p_b, p_c);
	r_list.push_back(triangle);
}

} // namespace

int32_t PolygonPartitioner::triangulate_ear_clipping(const PartitionPolygon &p_polygon, PartitionPolygonList &r_triangles) {
	const int32_t count = p_polygon.get_point_count();
	if (count < 3) {
		return 0;
	}
	if (count == 3) {
		r_triangles.push_back(p_polygon);
		return 1;
	}

	LocalVector<ChainVertex> ring;
	build_ring(p_polygon, ring);
	ChainVertex *vertices = ring.ptr();
	for (int32_t i = 0; i < count; i++) {
		update_vertex(&vertices[i], vertices, count);
	}

	for (int32_t round = 0; round < count - 3; round++) {
		ChainVertex *ear = choose_ear(vertices, count);
		if (ear == nullptr) {
			return 0;
		}
		append_triangle(r_triangles, ear->prev->position, ear->position, ear->next->position);
		ear->active = false;
		ear->prev->next = ear->next;
		ear->next->prev = ear->prev;
		if (round == count - 4) {
			break;
		}
		update_vertex(ear->prev, vertices, count);
		update_vertex(ear->next, vertices, count);
	}

	for (int32_t i = 0; i < count; i++) {
		if (vertices[i].active) {
			append_triangle(r_triangles, vertices[i].prev->position, vertices[i].position, vertices[i].next->position);
			break;
		}
	}
	return 1;
}

int32_t PolygonPartitioner::triangulate_ear_clipping(const PartitionPolygonList &p_in, PartitionPolygonList &r_triangles) {
	PartitionPolygonList outlines;
	if (!bridge_holes(p_in, outlines)) {
		return 0;
	}
	for (const PartitionPolygonList::Element *e = outlines.front(); e; e = e->next()) {
		if (!triangulate_ear_clipping(e->get(), r_triangles)) {
			return 0;
		}
	}
	return 1;
}

// Minimum-length triangulation

namespace {

// The lower triangle (i < j) of the diagonal table, stored row by row.
class TriangulationTable {
	LocalVector<TriangulationState> states;

public:
	explicit TriangulationTable(int32_t p_count) { states.resize(uint32_t(int64_t(p_count) * (p_count - 1) / 2)); }
	TriangulationState &at(int32_t p_j, int32_t p_i) { return states.ptr()[int64_t(p_j) * (p_j - 1) / 2 + p_i]; }
};

bool is_diagonal_visible(const Vector2 *p_points, int32_t p_count, int32_t p_i, int32_t p_j) {
	const Vector2 &before_i = p_points[p_i == 0 ? p_count - 1 : p_i - 1];
	const Vector2 &after_j = p_points[p_j + 1 == p_count ? 0 : p_j + 1];
	if (!PolygonPartitioner::in_cone(before_i, p_points[p_i], p_points[p_i + 1], p_points[p_j])) {
		return false;
	}
	if (!PolygonPartitioner::in_cone(p_points[p_j - 1], p_points[p_j], after_j, p_points[p_i])) {
		return false;
	}
	for (int32_t k = 0; k < p_count; k++) {
		const Vector2 &e1 = p_points[k + 1 == p_count ? 0 : k + 1];
		if (PolygonPartitioner::segments_intersect(p_points[p_i], p_points[p_j], p_points[k], e1)) {
			return false;
		}
	}
	return true;
}

} // namespace

int32_t PolygonPartitioner::triangulate_min_length(const PartitionPolygon &p_polygon, PartitionPolygonList &r_triangles) {
	const int32_t n = p_polygon.get_point_count();
	if (n < 3 || n > MAX_TABLE_POINTS) {
		return 0;
	}
	const Vector2 *p = p_polygon.get_points();
	TriangulationTable dp(n);

	for (int32_t i = 0; i < n - 1; i++) {
		for (int32_t j = i + 1; j < n; j++) {
			TriangulationState &state = dp.at(j, i);
			state.visible = true;
			state.weight = 0.0;
			state.best_vertex = -1;
			if (j > i + 1) {
				state.visible = is_diagonal_visible(p, n, i, j);
			}
		}
	}
	TriangulationState &closing = dp.at(n - 1, 0);
	closing.visible = true;
	closing.weight = 0.0;
	closing.best_vertex = -1;

	for (int32_t gap = 2; gap < n; gap++) {
		for (int32_t i = 0; i < n - gap; i++) {
			const int32_t j = i + gap;
			if (!dp.at(j, i).visible) {
				continue;
			}
			int32_t best_vertex = -1;
			double min_weight = 0.0;
			for (int32_t k = i + 1; k < j; k++) {
				if (!dp.at(k, i).visible || !dp.at(j, k).visible) {
					continue;
				}
				const double d1 = k == i + 1 ? 0.0 : distance(p[i], p[k]);
				const double d2 = j == k + 1 ? 0.0 : distance(p[k], p[j]);
				const double weight = dp.at(k, i).weight + dp.at(j, k).weight + d1 + d2;
				if (best_vertex == -1 || weight < min_weight) {
					best_vertex = k;
					min_weight = weight;
				}
			}
			if (best_vertex == -1) {
				return 0;
			}
			dp.at(j, i).best_vertex = best_vertex;
			dp.at(j, i).weight = min_weight;
		}
	}

	LocalVector<IndexPair> queue;
	queue.push_back(IndexPair{ 0, n - 1 });
	for (uint32_t head = 0; head < queue.size(); head++) {
		const IndexPair diagonal = queue[head];
		const int32_t k = dp.at(diagonal.second, diagonal.first).best_vertex;
		if (k == -1) {
			return 0;
		}
		append_triangle(r_triangles, p[diagonal.first], p[k], p[diagonal.second]);
		if (k > diagonal.first + 1) {
			queue.push_back(IndexPair{ diagonal.first, k });
		}
		if (diagonal.second > k + 1) {
			queue.push_back(IndexPair{ k, diagonal.second });
		}
	}
	return 1;
}

// Convex partition by diagonal removal

namespace {

bool has_reflex_vertex(const PartitionPolygon &p_polygon) {
	const int32_t count = p_polygon.get_point_count();
	for (int32_t i = 0; i < count; i++) {
		const Vector2 &prev = p_polygon[i == 0 ? count - 1 : i - 1];
		const Vector2 &next = p_polygon[i + 1 == count ? 0 : i + 1];
		if (PolygonPartitioner::is_reflex(prev, p_polygon[i], next)) {
			return true;
		}
	}
	return false;
}

int32_t wrap_index(int32_t p_index, int32_t p_count) {
	return ((p_index % p_count) + p_count) % p_count;
}

// The index in p_polygon of the edge p_from → p_to, or −1.
int32_t find_edge(const PartitionPolygon &p_polygon, const Vector2 &p_from, const Vector2 &p_to) {
	const int32_t count = p_polygon.get_point_count();
	for (int32_t f = 0; f < count; f++) {
		if (p_polygon[f] == p_from && p_polygon[f + 1 == count ? 0 : f + 1] == p_to) {
			return f;
		}
	}
	return -1;
}

// A joined with B across the shared diagonal A[e] – A[e + 1] = B[f + 1] – B[f].
PartitionPolygon merge_across(const PartitionPolygon &p_a, int32_t p_e, const PartitionPolygon &p_b, int32_t p_f) {
	const int32_t count_a = p_a.get_point_count();
	const int32_t count_b = p_b.get_point_count();
	PartitionPolygon merged;
	merged.init(count_a + count_b - 2);
	if (merged.get_point_count() != count_a + count_b - 2) {
		return merged;
	}
	int32_t k = 0;
	for (int32_t i = 1; i < count_a; i++) {
		merged[k++] = p_a[(p_e + i) % count_a];
	}
	for (int32_t i = 1; i < count_b; i++) {
		merged[k++] = p_b[(p_f + i) % count_b];
	}
	return merged;
}

// Removes one diagonal of p_piece whose removal keeps it convex, merging the neighbour across it.
bool merge_one_diagonal(PartitionPolygonList &p_pieces, PartitionPolygonList::Element *p_piece) {
	PartitionPolygon &a = p_piece->get();
	for (int32_t e = 0; e < a.get_point_count(); e++) {
		const int32_t count_a = a.get_point_count();
		const Vector2 d1 = a[e];
		const Vector2 d2 = a[wrap_index(e + 1, count_a)];

		PartitionPolygonList::Element *other = nullptr;
		int32_t f = -1;
		for (PartitionPolygonList::Element *candidate = p_piece->next(); candidate; candidate = candidate->next()) {
			f = find_edge(candidate->get(), d2, d1);
			if (f >= 0) {
				other = candidate;
				break;
			}
		}
		if (other == nullptr) {
			continue;
		}
		const PartitionPolygon &b = other->get();
		const int32_t count_b = b.get_point_count();
		if (!PolygonPartitioner::is_convex(a[wrap_index(e - 1, count_a)], a[e], b[wrap_index(f + 2, count_b)])) {
			continue;
		}
		if (!PolygonPartitioner::is_convex(b[wrap_index(f - 1, count_b)], a[wrap_index(e + 1, count_a)], a[wrap_index(e + 2, count_a)])) {
			continue;
		}
		a = merge_across(a, e, b, f);
		p_pieces.erase(other);
		return true;
	}
	return false;
}

} // namespace

int32_t PolygonPartitioner::partition_convex(const PartitionPolygon &p_polygon, PartitionPolygonList &r_parts) {
	if (p_polygon.get_point_count() < 3) {
		return 0;
	}
	if (!has_reflex_vertex(p_polygon)) {
		r_parts.push_back(p_polygon);
		return 1;
	}

	PartitionPolygonList pieces;
	if (!triangulate_ear_clipping(p_polygon, pieces)) {
		return 0;
	}
	for (PartitionPolygonList::Element *piece = pieces.front(); piece; piece = piece->next()) {
		// Each merge restarts the edge scan of the grown piece.
		while (merge_one_diagonal(pieces, piece)) {
		}
	}
	append_all(pieces, r_parts);
	return 1;
}

int32_t PolygonPartitioner::partition_convex(const PartitionPolygonList &p_in, PartitionPolygonList &r_parts) {
	PartitionPolygonList outlines;
	if (!bridge_holes(p_in, outlines)) {
		return 0;
	}
	for (const PartitionPolygonList::Element *e = outlines.front(); e; e = e->next()) {
		if (!partition_convex(e->get(), r_parts)) {
			return 0;
		}
	}
	return 1;
}
