#include "core/math/geometry_2d_packing.h"
#include "core/math/geometry_2d_polygons.h"
#include "core/math/polypartition.h"
#include "core/math/triangulate.h"

#include <benchmark/benchmark.h>

#include <stb/stb_rect_pack.h>

#include <cmath>
#include <random>
#include <vector>

// Canvas polygons and obstacles are triangulated, tile-map updates clip and merge polygons, and font
// and sprite packing build atlases. Polygons are stars (every other point pulled inwards) of 10 to
// 1000 points, so that ear clipping meets reflex corners. make_atlas runs against stb_rect_pack's
// skyline packer on the same rectangles in the same process.

namespace {

Vector<Vector2> star(int32_t p_points, float p_center_x = 0.0f, float p_center_y = 0.0f) {
	Vector<Vector2> polygon;
	for (int32_t i = 0; i < p_points; i++) {
		const double angle = 2.0 * 3.14159265358979 * i / p_points;
		const float radius = (i % 2) ? 60.0f : 100.0f;
		polygon.push_back(Vector2(p_center_x + radius * float(std::cos(angle)), p_center_y + radius * float(std::sin(angle))));
	}
	return polygon;
}

PartitionPolygon to_partition_polygon(const Vector<Vector2> &p_points) {
	PartitionPolygon polygon;
	polygon.init(int32_t(p_points.size()));
	for (int32_t i = 0; i < polygon.get_point_count(); i++) {
		polygon[i] = p_points[i];
	}
	return polygon;
}

void BM_Triangulate(benchmark::State &p_state) {
	const Vector<Vector2> polygon = star(int32_t(p_state.range(0)));
	for (auto _ : p_state) {
		Vector<int32_t> indices;
		benchmark::DoNotOptimize(Triangulate::triangulate(polygon, indices));
		benchmark::DoNotOptimize(indices.ptr());
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}
BENCHMARK(BM_Triangulate)->Arg(10)->Arg(100)->Arg(1000);

void BM_EarClipping(benchmark::State &p_state) {
	const PartitionPolygon polygon = to_partition_polygon(star(int32_t(p_state.range(0))));
	for (auto _ : p_state) {
		PartitionPolygonList triangles;
		benchmark::DoNotOptimize(PolygonPartitioner::triangulate_ear_clipping(polygon, triangles));
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}
BENCHMARK(BM_EarClipping)->Arg(10)->Arg(100)->Arg(1000);

void BM_PartitionConvex(benchmark::State &p_state) {
	const PartitionPolygon polygon = to_partition_polygon(star(int32_t(p_state.range(0))));
	for (auto _ : p_state) {
		PartitionPolygonList pieces;
		benchmark::DoNotOptimize(PolygonPartitioner::partition_convex(polygon, pieces));
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}
BENCHMARK(BM_PartitionConvex)->Arg(10)->Arg(100)->Arg(1000);

void BM_BooleanOperation(benchmark::State &p_state) {
	const int32_t points = int32_t(p_state.range(0));
	const Geometry2DPolygons::PolyBooleanOperation operation = Geometry2DPolygons::PolyBooleanOperation(p_state.range(1));
	const Vector<Vector2> a = star(points);
	const Vector<Vector2> b = star(points, 50.0f, 20.0f);
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(Geometry2DPolygons::do_boolean_operation(operation, a, b).size());
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * points * 2);
}
BENCHMARK(BM_BooleanOperation)
		->ArgsProduct({ { 10, 100, 1000 }, { Geometry2DPolygons::OPERATION_UNION, Geometry2DPolygons::OPERATION_DIFFERENCE, Geometry2DPolygons::OPERATION_INTERSECTION } });

void BM_OffsetPolygon(benchmark::State &p_state) {
	const Vector<Vector2> polygon = star(int32_t(p_state.range(0)));
	for (auto _ : p_state) {
		benchmark::DoNotOptimize(Geometry2DPolygons::offset_polygon(polygon, 4.0f, Geometry2DPolygons::JOIN_ROUND).size());
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}
BENCHMARK(BM_OffsetPolygon)->Arg(10)->Arg(100)->Arg(1000);

// Glyph- and sprite-sized rectangles.
Vector<Size2i> atlas_rects(int32_t p_count) {
	std::mt19937 engine(5);
	std::uniform_int_distribution<int32_t> side(4, 64);
	Vector<Size2i> rects;
	for (int32_t i = 0; i < p_count; i++) {
		rects.push_back(Size2i(side(engine), side(engine)));
	}
	return rects;
}

void BM_MakeAtlas(benchmark::State &p_state) {
	const Vector<Size2i> rects = atlas_rects(int32_t(p_state.range(0)));
	for (auto _ : p_state) {
		Vector<Point2i> positions;
		Size2i size;
		Geometry2DPacking::make_atlas(rects, positions, size);
		benchmark::DoNotOptimize(size);
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}
BENCHMARK(BM_MakeAtlas)->Arg(10)->Arg(100)->Arg(1000);

// The peer packs the same rectangles once into the square atlas make_atlas would need at most.
void BM_StbRectPack(benchmark::State &p_state) {
	const Vector<Size2i> rects = atlas_rects(int32_t(p_state.range(0)));
	const int32_t width = 4096;
	std::vector<stbrp_node> nodes(width);
	std::vector<stbrp_rect> packed(size_t(rects.size()));
	for (auto _ : p_state) {
		for (int64_t i = 0; i < rects.size(); i++) {
			packed[size_t(i)] = stbrp_rect{ int32_t(i), rects[i].x, rects[i].y, 0, 0, 0 };
		}
		stbrp_context context;
		stbrp_init_target(&context, width, width, nodes.data(), width);
		benchmark::DoNotOptimize(stbrp_pack_rects(&context, packed.data(), int32_t(packed.size())));
	}
	p_state.SetItemsProcessed(int64_t(p_state.iterations()) * p_state.range(0));
}
BENCHMARK(BM_StbRectPack)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
