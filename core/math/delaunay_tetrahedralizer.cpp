#include "core/math/delaunay_tetrahedralizer.h"

#include "core/math/aabb.h"
#include "core/math/fixed_128.h"
#include "core/math/math_funcs.h"
#include "core/templates/a_hash_map.h"
#include "core/templates/local_vector.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells per axis of the acceleration grid.
constexpr int32_t DELAUNAY_3D_GRID_SIZE = 16;
// The grid is kept at five levels: the 16³ cells, then blocks of 2³, 4³, 8³ and all 16³ cells. A
// simplex whose cells span many blocks of a level goes one level up, so that it has at most two
// blocks per axis there; a cell's list is the merge of the lists of the five blocks holding it.
constexpr int32_t DELAUNAY_3D_LEVEL_COUNT = 5;
constexpr uint32_t DELAUNAY_3D_LEVEL_OFFSETS[DELAUNAY_3D_LEVEL_COUNT + 1] = { 0, 4096, 4096 + 512, 4096 + 512 + 64,
	4096 + 512 + 64 + 8, 4096 + 512 + 64 + 8 + 1 };
// Grid positions per axis of the snapped points.
constexpr int32_t DELAUNAY_3D_QUANTUM = 65536;
constexpr uint32_t DELAUNAY_3D_NONE = UINT32_MAX;

// Truncated toward zero, then clamped to 0..p_max; NaN (a zero size times an infinite proportion)
// gives 0 and infinities the nearer end.
int32_t delaunay_3d_truncate_clamped(float p_value, int32_t p_max) {
	if (!(p_value > 0)) {
		return 0;
	}
	if (!(p_value < float(p_max))) {
		return p_max;
	}
	return Math::float_to_int<int32_t>(p_value);
}

// One registration of a simplex in a block's list, with copies of what the walk through a cell
// reads, so that passing over a simplex does not touch it.
struct DelaunayGridEntry {
	uint64_t sequence = 0; // The simplex's creation order.
	uint32_t simplex = DELAUNAY_3D_NONE;
	// The cells the simplex is registered for: from[axis] to to[axis], both included.
	int8_t cells_from[3] = { 0, 0, 0 };
	int8_t cells_to[3] = { 0, 0, 0 };

	bool covers_cell(const int32_t p_cell[3]) const {
		return p_cell[0] >= cells_from[0] && p_cell[0] <= cells_to[0] && p_cell[1] >= cells_from[1] &&
				p_cell[1] <= cells_to[1] && p_cell[2] >= cells_from[2] && p_cell[2] <= cells_to[2];
	}
};

// A block's list of simplices in registration order. Removed simplices stay behind as dead entries
// until the list is compacted, which keeps the order of the others; a plain array walks fast.
struct DelaunayGridBlock {
	LocalVector<DelaunayGridEntry> entries;
	uint32_t dead = 0;
	bool compaction_due = false;
};

// A tetrahedron of the working triangulation, with its circumsphere, its places in the grid and its
// place in the list of live simplices.
struct DelaunaySimplex {
	uint32_t points[4] = { 0, 0, 0, 0 };
	Fixed128 circum_center_x;
	Fixed128 circum_center_y;
	Fixed128 circum_center_z;
	Fixed128 circum_r2;
	LocalVector<uint32_t> grid_blocks; // The blocks whose lists hold it.
	uint32_t live_previous = DELAUNAY_3D_NONE;
	uint32_t live_next = DELAUNAY_3D_NONE;
	// Creation order; every cell's list is in this order, since simplices join lists only when made.
	uint64_t sequence = 0;
};

// A face of a removed simplex, its indices ascending. `bad` marks a face that two removed simplices
// share: it lies inside the cavity and gets no new simplex.
struct DelaunayFace {
	uint32_t points[3] = { 0, 0, 0 };
	bool bad = false;

	uint32_t hash() const {
		uint32_t h = hash_fmix32(points[0]);
		h = hash_fmix32(h ^ points[1] * 0x9e3779b9u);
		return hash_fmix32(h ^ points[2] * 0x85ebca6bu);
	}
	bool operator==(const DelaunayFace &p_other) const {
		return points[0] == p_other.points[0] && points[1] == p_other.points[1] && points[2] == p_other.points[2];
	}
};

// The working state of one call.
class DelaunayTetrahedralization {
	const Vector3 *points = nullptr; // Snapped, with the four root vertices after the input.
	Vector3 proportions;

	LocalVector<DelaunaySimplex> simplices;
	LocalVector<uint32_t> free_simplices;
	uint32_t live_first = DELAUNAY_3D_NONE;
	uint32_t live_last = DELAUNAY_3D_NONE;
	uint64_t next_sequence = 0;

	LocalVector<DelaunayGridBlock> blocks;
	LocalVector<uint32_t> blocks_to_compact;
	LocalVector<uint8_t> alive; // By creation order.

	LocalVector<DelaunayFace> faces;
	AHashMap<DelaunayFace, uint32_t> face_index;

	int32_t cell_coordinate(float p_scaled) const {
		return delaunay_3d_truncate_clamped(p_scaled * float(DELAUNAY_3D_GRID_SIZE), DELAUNAY_3D_GRID_SIZE - 1);
	}
	void cell_of(const Vector3 &p_point, int32_t r_cell[3]) const {
		const Vector3 scaled = p_point * proportions;
		r_cell[0] = cell_coordinate(scaled.x);
		r_cell[1] = cell_coordinate(scaled.y);
		r_cell[2] = cell_coordinate(scaled.z);
	}
	// The list of the block at p_level holding the block coordinates.
	static uint32_t block_index(int32_t p_level, int32_t p_x, int32_t p_y, int32_t p_z) {
		const int32_t size = DELAUNAY_3D_GRID_SIZE >> p_level;
		return DELAUNAY_3D_LEVEL_OFFSETS[p_level] + uint32_t((p_x * size + p_y) * size + p_z);
	}

	void compute_circumsphere(DelaunaySimplex &r_simplex) const;
	// p_point holds the point's three coordinates in fixed point.
	static bool contains(const DelaunaySimplex &p_simplex, const Fixed128 p_point[3]);
	uint32_t create_simplex(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d);
	void register_in_block(uint32_t p_simplex, uint32_t p_block, const int32_t p_from[3], const int32_t p_to[3]);
	void register_in_grid(uint32_t p_simplex, const int32_t p_from[3], const int32_t p_to[3]);
	void register_by_circumsphere(uint32_t p_simplex);
	void destroy_simplex(uint32_t p_simplex);
	void compact_blocks();
	void add_face(uint32_t p_a, uint32_t p_b, uint32_t p_c);

public:
	DelaunayTetrahedralization(const Vector3 *p_points, const Vector3 &p_proportions) :
			points(p_points), proportions(p_proportions) {
		blocks.resize(DELAUNAY_3D_LEVEL_OFFSETS[DELAUNAY_3D_LEVEL_COUNT]);
	}

	void start(uint32_t p_root);
	void insert(uint32_t p_point);
	// The live simplices in list order.
	template <class F>
	void for_each_live(F p_function) const {
		for (uint32_t s = live_first; s != DELAUNAY_3D_NONE; s = simplices[s].live_next) {
			p_function(simplices[s]);
		}
	}
};

Fixed128 delaunay_3d_fixed(float p_value) {
	return Fixed128(double(p_value));
}

void DelaunayTetrahedralization::compute_circumsphere(DelaunaySimplex &r_simplex) const {
	const Vector3 &k = points[r_simplex.points[0]];
	const Vector3 &l = points[r_simplex.points[1]];
	const Vector3 &m = points[r_simplex.points[2]];
	const Vector3 &n = points[r_simplex.points[3]];
	const Fixed128 k_x = delaunay_3d_fixed(k.x);
	const Fixed128 k_y = delaunay_3d_fixed(k.y);
	const Fixed128 k_z = delaunay_3d_fixed(k.z);

	const Fixed128 r1_x = delaunay_3d_fixed(l.x) - k_x;
	const Fixed128 r1_y = delaunay_3d_fixed(l.y) - k_y;
	const Fixed128 r1_z = delaunay_3d_fixed(l.z) - k_z;
	const Fixed128 r2_x = delaunay_3d_fixed(m.x) - k_x;
	const Fixed128 r2_y = delaunay_3d_fixed(m.y) - k_y;
	const Fixed128 r2_z = delaunay_3d_fixed(m.z) - k_z;
	const Fixed128 r3_x = delaunay_3d_fixed(n.x) - k_x;
	const Fixed128 r3_y = delaunay_3d_fixed(n.y) - k_y;
	const Fixed128 r3_z = delaunay_3d_fixed(n.z) - k_z;

	const Fixed128 s1 = r1_x * r1_x + r1_y * r1_y + r1_z * r1_z;
	const Fixed128 s2 = r2_x * r2_x + r2_y * r2_y + r2_z * r2_z;
	const Fixed128 s3 = r3_x * r3_x + r3_y * r3_y + r3_z * r3_z;

	// The minors shared by the determinant and the centre.
	const Fixed128 yz_23 = r2_y * r3_z - r3_y * r2_z;
	const Fixed128 yz_13 = r1_y * r3_z - r3_y * r1_z;
	const Fixed128 yz_12 = r1_y * r2_z - r2_y * r1_z;
	const Fixed128 xz_23 = r2_x * r3_z - r3_x * r2_z;
	const Fixed128 xz_13 = r1_x * r3_z - r3_x * r1_z;
	const Fixed128 xz_12 = r1_x * r2_z - r2_x * r1_z;
	const Fixed128 xy_23 = r2_x * r3_y - r3_x * r2_y;
	const Fixed128 xy_13 = r1_x * r3_y - r3_x * r1_y;
	const Fixed128 xy_12 = r1_x * r2_y - r2_x * r1_y;

	const Fixed128 determinant = r1_x * yz_23 - r2_x * yz_13 + r3_x * yz_12;
	const Fixed128 volume = determinant / Fixed128::from_int(6);
	// A flat simplex has no volume: the division saturates and the sphere becomes huge.
	const Fixed128 f = Fixed128::from_int(1) / (volume * Fixed128::from_int(12));

	r_simplex.circum_center_x = k_x + f * (yz_23 * s1 - yz_13 * s2 + yz_12 * s3);
	r_simplex.circum_center_y = k_y + f * (-(xz_23 * s1) + xz_13 * s2 - xz_12 * s3);
	r_simplex.circum_center_z = k_z + f * (xy_23 * s1 - xy_13 * s2 + xy_12 * s3);

	const Fixed128 d_x = r_simplex.circum_center_x - k_x;
	const Fixed128 d_y = r_simplex.circum_center_y - k_y;
	const Fixed128 d_z = r_simplex.circum_center_z - k_z;
	r_simplex.circum_r2 = d_x * d_x + d_y * d_y + d_z * d_z;
}

bool DelaunayTetrahedralization::contains(const DelaunaySimplex &p_simplex, const Fixed128 p_point[3]) {
	const Fixed128 d_x = p_simplex.circum_center_x - p_point[0];
	const Fixed128 d_y = p_simplex.circum_center_y - p_point[1];
	const Fixed128 d_z = p_simplex.circum_center_z - p_point[2];
	static const Fixed128 margin(1e-10);
	return d_x * d_x + d_y * d_y + d_z * d_z < p_simplex.circum_r2 - margin;
}

uint32_t DelaunayTetrahedralization::create_simplex(uint32_t p_a, uint32_t p_b, uint32_t p_c, uint32_t p_d) {
	uint32_t index = 0;
	if (!free_simplices.is_empty()) {
		index = free_simplices[free_simplices.size() - 1];
		free_simplices.resize(free_simplices.size() - 1);
	} else {
		index = simplices.size();
		simplices.resize(index + 1);
	}
	DelaunaySimplex &simplex = simplices[index];
	simplex.points[0] = p_a;
	simplex.points[1] = p_b;
	simplex.points[2] = p_c;
	simplex.points[3] = p_d;
	simplex.grid_blocks.clear();
	simplex.sequence = next_sequence++;
	alive.push_back(1);
	compute_circumsphere(simplex);

	simplex.live_previous = live_last;
	simplex.live_next = DELAUNAY_3D_NONE;
	if (live_last != DELAUNAY_3D_NONE) {
		simplices[live_last].live_next = index;
	} else {
		live_first = index;
	}
	live_last = index;
	return index;
}

void DelaunayTetrahedralization::register_in_block(uint32_t p_simplex, uint32_t p_block, const int32_t p_from[3],
		const int32_t p_to[3]) {
	DelaunayGridEntry entry;
	entry.sequence = simplices[p_simplex].sequence;
	entry.simplex = p_simplex;
	for (int axis = 0; axis < 3; axis++) {
		entry.cells_from[axis] = int8_t(p_from[axis]);
		entry.cells_to[axis] = int8_t(p_to[axis]);
	}
	blocks[p_block].entries.push_back(entry);
	simplices[p_simplex].grid_blocks.push_back(p_block);
}

void DelaunayTetrahedralization::register_in_grid(uint32_t p_simplex, const int32_t p_from[3], const int32_t p_to[3]) {
	int32_t level = 0;
	while (level < DELAUNAY_3D_LEVEL_COUNT - 1 &&
			((p_to[0] >> level) - (p_from[0] >> level) > 1 || (p_to[1] >> level) - (p_from[1] >> level) > 1 ||
					(p_to[2] >> level) - (p_from[2] >> level) > 1)) {
		level++;
	}
	for (int32_t x = p_from[0] >> level; x <= p_to[0] >> level; x++) {
		for (int32_t y = p_from[1] >> level; y <= p_to[1] >> level; y++) {
			for (int32_t z = p_from[2] >> level; z <= p_to[2] >> level; z++) {
				register_in_block(p_simplex, block_index(level, x, y, z), p_from, p_to);
			}
		}
	}
}

void DelaunayTetrahedralization::register_by_circumsphere(uint32_t p_simplex) {
	const DelaunaySimplex &simplex = simplices[p_simplex];
	const Vector3 center(float(simplex.circum_center_x.to_double()), float(simplex.circum_center_y.to_double()),
			float(simplex.circum_center_z.to_double()));
	const float radius = float(std::sqrt(simplex.circum_r2.to_double()) + 0.0001);
	const Vector3 extent(radius, radius, radius);
	int32_t from[3];
	int32_t to[3];
	cell_of(center - extent, from);
	cell_of(center + extent, to);
	register_in_grid(p_simplex, from, to);
}

void DelaunayTetrahedralization::destroy_simplex(uint32_t p_simplex) {
	DelaunaySimplex &simplex = simplices[p_simplex];
	alive[simplex.sequence] = 0;
	// Lists are compacted once the walk that removes simplices is over, never during it.
	for (uint32_t block_id : simplex.grid_blocks) {
		DelaunayGridBlock &block = blocks[block_id];
		block.dead++;
		if (!block.compaction_due && block.dead > 16 && block.dead * 2 > block.entries.size()) {
			block.compaction_due = true;
			blocks_to_compact.push_back(block_id);
		}
	}
	simplex.grid_blocks.clear();

	if (simplex.live_previous != DELAUNAY_3D_NONE) {
		simplices[simplex.live_previous].live_next = simplex.live_next;
	} else {
		live_first = simplex.live_next;
	}
	if (simplex.live_next != DELAUNAY_3D_NONE) {
		simplices[simplex.live_next].live_previous = simplex.live_previous;
	} else {
		live_last = simplex.live_previous;
	}
	free_simplices.push_back(p_simplex);
}

void DelaunayTetrahedralization::compact_blocks() {
	for (uint32_t block_id : blocks_to_compact) {
		DelaunayGridBlock &block = blocks[block_id];
		uint32_t kept = 0;
		for (uint32_t i = 0; i < block.entries.size(); i++) {
			if (alive[block.entries[i].sequence]) {
				block.entries[kept++] = block.entries[i];
			}
		}
		block.entries.resize(kept);
		block.dead = 0;
		block.compaction_due = false;
	}
	blocks_to_compact.clear();
}

void DelaunayTetrahedralization::add_face(uint32_t p_a, uint32_t p_b, uint32_t p_c) {
	DelaunayFace face;
	face.points[0] = p_a;
	face.points[1] = p_b;
	face.points[2] = p_c;
	std::sort(face.points, face.points + 3);
	const uint32_t *existing = face_index.getptr(face);
	if (existing != nullptr) {
		faces[*existing].bad = true;
		return;
	}
	face_index.insert(face, faces.size());
	faces.push_back(face);
}

void DelaunayTetrahedralization::start(uint32_t p_root) {
	const uint32_t root = create_simplex(p_root, p_root + 1, p_root + 2, p_root + 3);
	const int32_t from[3] = { 0, 0, 0 };
	const int32_t to[3] = { DELAUNAY_3D_GRID_SIZE - 1, DELAUNAY_3D_GRID_SIZE - 1, DELAUNAY_3D_GRID_SIZE - 1 };
	register_in_grid(root, from, to);
}

void DelaunayTetrahedralization::insert(uint32_t p_point) {
	const Vector3 &point = points[p_point];
	int32_t cell[3];
	cell_of(point, cell);
	const Fixed128 point_fixed[3] = { delaunay_3d_fixed(point.x), delaunay_3d_fixed(point.y), delaunay_3d_fixed(point.z) };
	// The lists of the blocks holding the cell, merged in creation order, which is the order one list of
	// the cell would hold them in. Coarse blocks also hold simplices that miss this cell: skip those.
	const DelaunayGridEntry *lists[DELAUNAY_3D_LEVEL_COUNT];
	uint32_t counts[DELAUNAY_3D_LEVEL_COUNT];
	uint32_t cursors[DELAUNAY_3D_LEVEL_COUNT];
	uint64_t sequences[DELAUNAY_3D_LEVEL_COUNT];
	for (int32_t level = 0; level < DELAUNAY_3D_LEVEL_COUNT; level++) {
		const DelaunayGridBlock &block = blocks[block_index(level, cell[0] >> level, cell[1] >> level, cell[2] >> level)];
		// Nothing joins a list during the walk, so the arrays stay where they are.
		lists[level] = block.entries.ptr();
		counts[level] = block.entries.size();
		cursors[level] = 0;
		sequences[level] = counts[level] > 0 ? lists[level][0].sequence : UINT64_MAX;
	}
	while (true) {
		int32_t earliest = 0;
		for (int32_t level = 1; level < DELAUNAY_3D_LEVEL_COUNT; level++) {
			if (sequences[level] < sequences[earliest]) {
				earliest = level;
			}
		}
		if (sequences[earliest] == UINT64_MAX) {
			break;
		}
		const DelaunayGridEntry &entry = lists[earliest][cursors[earliest]];
		const uint32_t next = ++cursors[earliest];
		sequences[earliest] = next < counts[earliest] ? lists[earliest][next].sequence : UINT64_MAX;
		if (!alive[entry.sequence] || !entry.covers_cell(cell)) {
			continue;
		}
		const uint32_t s = entry.simplex;
		if (contains(simplices[s], point_fixed)) {
			const uint32_t *p = simplices[s].points;
			add_face(p[0], p[1], p[2]);
			add_face(p[0], p[1], p[3]);
			add_face(p[0], p[2], p[3]);
			add_face(p[1], p[2], p[3]);
			destroy_simplex(s);
		}
	}
	compact_blocks();

	for (const DelaunayFace &face : faces) {
		if (!face.bad) {
			register_by_circumsphere(create_simplex(face.points[0], face.points[1], face.points[2], p_point));
		}
	}
	faces.clear();
	face_index.clear();
}

// Whether one corner lies within 0.001 of the plane of the other three (or three corners are on a
// line, which leaves their plane without a normal).
bool delaunay_3d_is_flat(const Vector3 *p_points, const uint32_t p_indices[4]) {
	for (int k = 0; k < 4; k++) {
		const Vector3 &p = p_points[p_indices[k]];
		const Vector3 &q = p_points[p_indices[(k + 1) % 4]];
		const Vector3 &r = p_points[p_indices[(k + 2) % 4]];
		const Vector3 &s = p_points[p_indices[(k + 3) % 4]];
		const Vector3 normal = (p - r).cross(p - q).normalized();
		const real_t distance = normal.dot(p);
		if (std::abs(double(normal.dot(s)) - double(distance)) < 0.001) {
			return true;
		}
	}
	return false;
}

} // namespace

Vector<DelaunayTetrahedralizer::OutputSimplex> DelaunayTetrahedralizer::tetrahedralize(const Vector<Vector3> &p_points) {
	const int64_t point_count = p_points.size();
	// Indices are 32-bit and the four root vertices follow the input.
	if (point_count == 0 || point_count > int64_t(UINT32_MAX) - 4) {
		return Vector<OutputSimplex>();
	}
	const uint32_t n = uint32_t(point_count);
	const Vector3 *input = p_points.ptr();

	AABB bounds(input[0], Vector3());
	for (uint32_t i = 1; i < n; i++) {
		bounds.expand_to(input[i]);
	}
	int axis = 0;
	if (bounds.size.y > bounds.size.x) {
		axis = 1;
	}
	if (bounds.size.z > bounds.size[axis]) {
		axis = 2;
	}
	const real_t extent = bounds.size[axis];
	if (extent == 0) {
		return Vector<OutputSimplex>();
	}
	const Vector3 proportions(extent / bounds.size.x, extent / bounds.size.y, extent / bounds.size.z);

	// Snapped onto the grid; the integer positions find the points that snap together.
	LocalVector<Vector3> points;
	points.resize(n + 4);
	LocalVector<uint64_t> keyed;
	keyed.resize(n);
	for (uint32_t i = 0; i < n; i++) {
		const Vector3 scaled = (input[i] - bounds.position) / extent * float(DELAUNAY_3D_QUANTUM);
		const int32_t x = delaunay_3d_truncate_clamped(scaled.x, DELAUNAY_3D_QUANTUM);
		const int32_t y = delaunay_3d_truncate_clamped(scaled.y, DELAUNAY_3D_QUANTUM);
		const int32_t z = delaunay_3d_truncate_clamped(scaled.z, DELAUNAY_3D_QUANTUM);
		constexpr float STEP = 1.0f / float(DELAUNAY_3D_QUANTUM);
		points[i] = Vector3(float(x) * STEP, float(y) * STEP, float(z) * STEP);
		// 17 bits per coordinate.
		keyed[i] = (uint64_t(x) << 34) | (uint64_t(y) << 17) | uint64_t(z);
	}
	// A point is skipped when a later one snapped onto the same place.
	LocalVector<uint32_t> order;
	order.resize(n);
	for (uint32_t i = 0; i < n; i++) {
		order[i] = i;
	}
	std::sort(order.ptr(), order.ptr() + n, [&keyed](uint32_t p_a, uint32_t p_b) {
		return keyed[p_a] != keyed[p_b] ? keyed[p_a] < keyed[p_b] : p_a < p_b;
	});
	LocalVector<uint8_t> skipped;
	skipped.resize(n);
	for (uint32_t i = 0; i < n; i++) {
		skipped[order[i]] = i + 1 < n && keyed[order[i + 1]] == keyed[order[i]];
	}

	// The centre (0.5, 0.5, 0.5) plus 100·√2 times (0, 1, 0), (0, -1, 1), (1, -1, -1), (-1, -1, -1).
	points[n] = Vector3(0.5f, 141.92136f, 0.5f);
	points[n + 1] = Vector3(0.5f, -140.92136f, 141.92136f);
	points[n + 2] = Vector3(141.92136f, -140.92136f, -140.92136f);
	points[n + 3] = Vector3(-140.92136f, -140.92136f, -140.92136f);

	DelaunayTetrahedralization tetrahedralization(points.ptr(), proportions);
	tetrahedralization.start(n);
	for (uint32_t i = 0; i < n; i++) {
		if (!skipped[i]) {
			tetrahedralization.insert(i);
		}
	}

	LocalVector<OutputSimplex> kept;
	tetrahedralization.for_each_live([&](const DelaunaySimplex &p_simplex) {
		const uint32_t *p = p_simplex.points;
		if (p[0] >= n || p[1] >= n || p[2] >= n || p[3] >= n || delaunay_3d_is_flat(input, p)) {
			return;
		}
		OutputSimplex simplex;
		for (int k = 0; k < 4; k++) {
			simplex.points[k] = p[k];
		}
		kept.push_back(simplex);
	});
	Vector<OutputSimplex> result;
	result.resize(kept.size());
	OutputSimplex *w = result.ptrw();
	for (uint32_t i = 0; i < kept.size(); i++) {
		w[i] = kept[i];
	}
	return result;
}
