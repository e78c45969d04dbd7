#include "core/math/dynamic_bvh.h"
#include "core/math/geometry_3d.h"

#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <random>
#include <vector>

// Culling work per frame: moving instances (update) and box and plane-set queries over 10,000
// instances, against the same operations on Bullet's dynamic tree in the same process. Each
// iteration walks a ring of prepared inputs.

namespace {

constexpr int INSTANCE_COUNT = 10000;
constexpr size_t RING = 1024;

struct Scene {
	std::vector<AABB> boxes;
	std::vector<AABB> moved; // One move per ring slot i, of instance (i · 7919) mod INSTANCE_COUNT.
	std::vector<AABB> queries;
	std::vector<Vector<Plane>> frusta;
};

const Scene &scene() {
	static const Scene made = [] {
		Scene s;
		std::mt19937 engine(99);
		std::uniform_real_distribution<float> position(-500.0f, 500.0f);
		std::uniform_real_distribution<float> extent(0.5f, 4.0f);
		std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
		for (int i = 0; i < INSTANCE_COUNT; i++) {
			s.boxes.push_back(AABB(Vector3(position(engine), position(engine) * 0.1f, position(engine)), Vector3(extent(engine), extent(engine), extent(engine))));
		}
		for (size_t i = 0; i < RING; i++) {
			const AABB &box = s.boxes[(i * 7919) % INSTANCE_COUNT];
			s.moved.push_back(AABB(box.position + Vector3(jitter(engine), jitter(engine), jitter(engine)), box.size));
			const Vector3 center(position(engine), 0, position(engine));
			s.queries.push_back(AABB(center - Vector3(40, 40, 40), Vector3(80, 80, 80)));
			Vector<Plane> planes = Geometry3D::build_box_planes(Vector3(60, 30, 60));
			for (int64_t p = 0; p < planes.size(); p++) {
				planes.write[p].d += planes[p].normal.dot(center);
			}
			s.frusta.push_back(planes);
		}
		return s;
	}();
	return made;
}

btDbvtVolume to_bullet(const AABB &p_box) {
	const Vector3 end = p_box.position + p_box.size;
	return btDbvtVolume::FromMM(btVector3(p_box.position.x, p_box.position.y, p_box.position.z), btVector3(end.x, end.y, end.z));
}

struct Counter {
	int64_t count = 0;
	bool operator()(void *) {
		count++;
		return false;
	}
};

struct BulletCounter : btDbvt::ICollide {
	int64_t count = 0;
	void Process(const btDbvtNode *) override { count++; }
};

struct OurTree {
	DynamicBVH tree;
	std::vector<DynamicBVH::ID> ids;
	OurTree() {
		for (int i = 0; i < INSTANCE_COUNT; i++) {
			ids.push_back(tree.insert(scene().boxes[size_t(i)], reinterpret_cast<void *>(intptr_t(i + 1))));
		}
		tree.refine_incremental(-1);
	}
};

struct BulletTree {
	btDbvt tree;
	std::vector<btDbvtNode *> leaves;
	BulletTree() {
		for (int i = 0; i < INSTANCE_COUNT; i++) {
			leaves.push_back(tree.insert(to_bullet(scene().boxes[size_t(i)]), reinterpret_cast<void *>(intptr_t(i + 1))));
		}
		tree.optimizeIncremental(-1);
	}
	~BulletTree() { tree.clear(); }
};

void BM_DynamicBVH_Update(benchmark::State &p_state) {
	OurTree ours;
	size_t slot = 0;
	for (auto _ : p_state) {
		const size_t index = ((slot % RING) * 7919) % INSTANCE_COUNT;
		const AABB &box = (slot / RING) % 2 ? scene().boxes[index] : scene().moved[slot % RING];
		benchmark::DoNotOptimize(ours.tree.update(ours.ids[index], box));
		slot = (slot + 1) % (2 * RING);
	}
}
BENCHMARK(BM_DynamicBVH_Update);

void BM_btDbvt_Update(benchmark::State &p_state) {
	BulletTree bullet;
	size_t slot = 0;
	for (auto _ : p_state) {
		const size_t index = ((slot % RING) * 7919) % INSTANCE_COUNT;
		const AABB &box = (slot / RING) % 2 ? scene().boxes[index] : scene().moved[slot % RING];
		btDbvtVolume volume = to_bullet(box);
		bullet.tree.update(bullet.leaves[index], volume);
		slot = (slot + 1) % (2 * RING);
	}
}
BENCHMARK(BM_btDbvt_Update);

void BM_DynamicBVH_QueryAABB(benchmark::State &p_state) {
	OurTree ours;
	size_t slot = 0;
	for (auto _ : p_state) {
		Counter counter;
		ours.tree.query_aabb(scene().queries[slot], counter);
		benchmark::DoNotOptimize(counter.count);
		slot = (slot + 1) % RING;
	}
}
BENCHMARK(BM_DynamicBVH_QueryAABB);

void BM_btDbvt_QueryAABB(benchmark::State &p_state) {
	BulletTree bullet;
	size_t slot = 0;
	for (auto _ : p_state) {
		BulletCounter counter;
		bullet.tree.collideTV(bullet.tree.m_root, to_bullet(scene().queries[slot]), counter);
		benchmark::DoNotOptimize(counter.count);
		slot = (slot + 1) % RING;
	}
}
BENCHMARK(BM_btDbvt_QueryAABB);

void BM_DynamicBVH_QueryConvex(benchmark::State &p_state) {
	OurTree ours;
	std::vector<Vector<Vector3>> corners;
	for (size_t i = 0; i < RING; i++) {
		corners.push_back(Geometry3D::compute_convex_mesh_points(scene().frusta[i].ptr(), int32_t(scene().frusta[i].size())));
	}
	size_t slot = 0;
	for (auto _ : p_state) {
		Counter counter;
		const Vector<Plane> &planes = scene().frusta[slot];
		ours.tree.query_convex(planes.ptr(), int32_t(planes.size()), corners[slot].ptr(), int32_t(corners[slot].size()), counter);
		benchmark::DoNotOptimize(counter.count);
		slot = (slot + 1) % RING;
	}
}
BENCHMARK(BM_DynamicBVH_QueryConvex);

void BM_btDbvt_QueryConvex(benchmark::State &p_state) {
	BulletTree bullet;
	std::vector<std::vector<btVector3>> normals(RING);
	std::vector<std::vector<btScalar>> offsets(RING);
	for (size_t i = 0; i < RING; i++) {
		const Vector<Plane> &planes = scene().frusta[i];
		for (int64_t p = 0; p < planes.size(); p++) {
			// Bullet keeps the side where normal · x + offset >= 0.
			normals[i].push_back(btVector3(-planes[p].normal.x, -planes[p].normal.y, -planes[p].normal.z));
			offsets[i].push_back(planes[p].d);
		}
	}
	size_t slot = 0;
	for (auto _ : p_state) {
		BulletCounter counter;
		btDbvt::collideKDOP(bullet.tree.m_root, normals[slot].data(), offsets[slot].data(), int(normals[slot].size()), counter);
		benchmark::DoNotOptimize(counter.count);
		slot = (slot + 1) % RING;
	}
}
BENCHMARK(BM_btDbvt_QueryConvex);

void BM_DynamicBVH_InsertRemove(benchmark::State &p_state) {
	OurTree ours;
	size_t slot = 0;
	for (auto _ : p_state) {
		const DynamicBVH::ID id = ours.tree.insert(scene().moved[slot], nullptr);
		ours.tree.remove(id);
		slot = (slot + 1) % RING;
	}
}
BENCHMARK(BM_DynamicBVH_InsertRemove);

void BM_btDbvt_InsertRemove(benchmark::State &p_state) {
	BulletTree bullet;
	size_t slot = 0;
	for (auto _ : p_state) {
		btDbvtNode *leaf = bullet.tree.insert(to_bullet(scene().moved[slot]), nullptr);
		bullet.tree.remove(leaf);
		slot = (slot + 1) % RING;
	}
}
BENCHMARK(BM_btDbvt_InsertRemove);

} // namespace
