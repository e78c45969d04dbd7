#pragma once

#include "core/math/aabb.h"
#include "core/math/basis.h"
#include "core/math/projection.h"
#include "core/math/transform_2d.h"
#include "core/math/transform_3d.h"
#include "core/templates/paged_allocator.h"

// The blocks that hold the five large math types of Variant values. Each is exactly the size of its
// largest member, so the extension interface and the message queue can rely on it.
namespace VariantPools {

union BucketSmall {
	BucketSmall() {}
	~BucketSmall() {}
	Transform2D _transform2d;
	::AABB _aabb;
};

union BucketMedium {
	BucketMedium() {}
	~BucketMedium() {}
	Basis _basis;
	Transform3D _transform3d;
};

union BucketLarge {
	BucketLarge() {}
	~BucketLarge() {}
	Projection _projection;
};

static_assert(sizeof(BucketSmall) == 24);
static_assert(sizeof(BucketMedium) == 48);
static_assert(sizeof(BucketLarge) == 64);

inline constexpr uint32_t BLOCKS_PER_PAGE = 4096;

// Process-wide, thread-safe pools, created on first use and kept until exit, when blocks still in
// use are reported.
PagedAllocator<BucketSmall, true> &small_pool();
PagedAllocator<BucketMedium, true> &medium_pool();
PagedAllocator<BucketLarge, true> &large_pool();

// A block from the type's pool holding a copy of the value.
Transform2D *new_transform2d(const Transform2D &p_value);
::AABB *new_aabb(const ::AABB &p_value);
Basis *new_basis(const Basis &p_value);
Transform3D *new_transform3d(const Transform3D &p_value);
Projection *new_projection(const Projection &p_value);

// Give the block back to its pool.
void free_transform2d(Transform2D *p_block);
void free_aabb(::AABB *p_block);
void free_basis(Basis *p_block);
void free_transform3d(Transform3D *p_block);
void free_projection(Projection *p_block);

} // namespace VariantPools
