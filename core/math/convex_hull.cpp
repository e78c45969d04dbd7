#include "core/math/convex_hull.h"

#include "core/math/convex_hull_internal.h"
#include "core/reporting/error_macros.h"
#include "core/templates/a_hash_map.h"

namespace {

// The grid that exact arithmetic relies on needs finite points and a finite box.
bool has_finite_bounds(const Vector3 *p_points, int32_t p_count) {
	Vector3 min;
	Vector3 max;
	for (int32_t i = 0; i < p_count; i++) {
		if (!p_points[i].is_finite()) {
			return false;
		}
		min = i == 0 ? p_points[i] : min.min(p_points[i]);
		max = i == 0 ? p_points[i] : max.max(p_points[i]);
	}
	return p_count == 0 || (max - min).is_finite();
}

// Vertices in breadth-first order of discovery: the index of a vertex, appending it when new.
int32_t output_index_of(ConvexHullInternal::Vertex *p_vertex, LocalVector<ConvexHullInternal::Vertex *> &r_visited) {
	if (p_vertex->mark < 0) {
		p_vertex->mark = int32_t(r_visited.size());
		r_visited.push_back(p_vertex);
	}
	return p_vertex->mark;
}

} // namespace

real_t ConvexHullBuilder::build(const Vector3 *p_points, int32_t p_count, real_t p_shrink, real_t p_shrink_clamp) {
	vertices.clear();
	edges.clear();
	faces.clear();
	if (p_count <= 0) {
		return 0;
	}
	FAIL_COND_V_MSG(!has_finite_bounds(p_points, p_count), 0, "Convex hull points must be finite and span a finite box.");

	ConvexHullInternal hull;
	hull.build(p_points, p_count);

	real_t shift = 0;
	if (p_shrink > 0) {
		shift = hull.shrink(p_shrink, p_shrink_clamp);
		if (shift < 0) {
			return shift;
		}
	}

	LocalVector<ConvexHullInternal::Vertex *> visited;
	if (hull.start_vertex) {
		output_index_of(hull.start_vertex, visited);
	}
	for (uint32_t copied = 0; copied < visited.size(); copied++) {
		ConvexHullInternal::Vertex *v = visited[copied];
		vertices.push_back(hull.to_world_point(v));
		ConvexHullInternal::Edge *first = v->edges;
		if (first == nullptr) {
			continue;
		}
		int32_t first_copy = -1;
		int32_t prev_copy = -1;
		ConvexHullInternal::Edge *e = first;
		do {
			if (e->mark < 0) {
				const int32_t s = int32_t(edges.size());
				edges.push_back(HullEdge());
				edges.push_back(HullEdge());
				e->mark = s;
				e->reverse->mark = s + 1;
				edges[s].reverse_offset = 1;
				edges[s + 1].reverse_offset = -1;
				edges[s].target_vertex = output_index_of(e->target, visited);
				edges[s + 1].target_vertex = int32_t(copied);
			}
			if (prev_copy >= 0) {
				edges[e->mark].next_offset = prev_copy - e->mark;
			} else {
				first_copy = e->mark;
			}
			prev_copy = e->mark;
			e = e->next;
		} while (e != first);
		edges[first_copy].next_offset = prev_copy - first_copy;
	}

	for (uint32_t i = 0; i < visited.size(); i++) {
		ConvexHullInternal::Edge *first = visited[i]->edges;
		if (first == nullptr) {
			continue;
		}
		ConvexHullInternal::Edge *e = first;
		do {
			if (e->mark >= 0) {
				faces.push_back(e->mark);
				ConvexHullInternal::Edge *f = e;
				do {
					f->mark = -1;
					f = f->reverse->prev;
				} while (f != e);
			}
			e = e->next;
		} while (e != first);
	}
	return shift;
}

Error ConvexHullBuilder::convex_hull(const Vector<Vector3> &p_points, Geometry3D::PolyhedronData &r_mesh) {
	r_mesh = Geometry3D::PolyhedronData();
	if (p_points.is_empty()) {
		return FAILED;
	}
	FAIL_COND_V_MSG(p_points.size() > INT32_MAX, FAILED, "Too many points for a convex hull.");
	FAIL_COND_V_MSG(!has_finite_bounds(p_points.ptr(), int32_t(p_points.size())), FAILED,
			"Convex hull points must be finite and span a finite box.");

	ConvexHullBuilder builder;
	builder.build(p_points.ptr(), int32_t(p_points.size()), -1, -1);
	r_mesh.vertices = builder.vertices;

	const uint32_t half_edge_count = builder.edges.size();
	const HullEdge *half_edges = builder.edges.ptr();
	LocalVector<int32_t> edge_faces;
	edge_faces.resize(half_edge_count);
	for (uint32_t i = 0; i < half_edge_count; i++) {
		edge_faces[i] = -1;
	}
	for (uint32_t i = 0; i < builder.faces.size(); i++) {
		const HullEdge *start = &half_edges[builder.faces[i]];
		const HullEdge *e = start;
		do {
			edge_faces[uint32_t(e - half_edges)] = int32_t(i);
			e = e->next_around_face();
		} while (e != start);
	}

	r_mesh.edges.resize(half_edge_count / 2);
	AHashMap<uint64_t, int32_t> edge_map(half_edge_count * 4);
	uint32_t edges_copied = 0;
	for (uint32_t i = 0; i < half_edge_count; i++) {
		CONTINUE_COND(edge_faces[i] == -1);
		const int32_t a = half_edges[i].source_vertex();
		const int32_t b = half_edges[i].target_vertex;
		if (a < b) {
			BREAK_COND(edges_copied >= (uint32_t)r_mesh.edges.size());
			Geometry3D::PolyhedronEdge &edge = r_mesh.edges[edges_copied];
			edge.first_vertex = a;
			edge.second_vertex = b;
			edge.first_face = edge_faces[i];
			edge.second_face = -1;
			edge_map.insert((uint64_t(uint32_t(a)) << 32) | uint32_t(b), int32_t(edges_copied));
			edges_copied++;
		} else {
			int32_t *found = edge_map.getptr((uint64_t(uint32_t(b)) << 32) | uint32_t(a));
			if (found == nullptr) {
				REPORT_ERROR("Invalid edge");
				continue;
			}
			r_mesh.edges[uint32_t(*found)].second_face = edge_faces[i];
		}
	}
	if (edges_copied != r_mesh.edges.size()) {
		REPORT_ERROR("Invalid edge count.");
	}

	r_mesh.faces.resize(builder.faces.size());
	for (uint32_t i = 0; i < builder.faces.size(); i++) {
		Geometry3D::PolyhedronFace &face = r_mesh.faces[i];
		const HullEdge *start = &half_edges[builder.faces[i]];
		const HullEdge *e = start;
		do {
			face.indices.push_back(e->target_vertex);
			e = e->next_around_face();
		} while (e != start);

		if (face.indices.size() < 3) {
			REPORT_WARNING("Too few vertices per face.");
			continue;
		}
		// The builder runs its faces the other way round: mirror all but the first index.
		const uint32_t count = face.indices.size();
		for (uint32_t j = 1; j < 1 + (count - 1) / 2; j++) {
			const int32_t swap = face.indices[j];
			face.indices[j] = face.indices[count - j];
			face.indices[count - j] = swap;
		}
		face.plane = Plane(r_mesh.vertices[face.indices[0]], r_mesh.vertices[face.indices[1]],
				r_mesh.vertices[face.indices[2]]);
	}
	return OK;
}
