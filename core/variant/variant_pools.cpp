#include "core/variant/variant_pools.h"

#include <new>

namespace VariantPools {

PagedAllocator<BucketSmall, true> &small_pool() {
	static PagedAllocator<BucketSmall, true> pool(BLOCKS_PER_PAGE);
	return pool;
}

PagedAllocator<BucketMedium, true> &medium_pool() {
	static PagedAllocator<BucketMedium, true> pool(BLOCKS_PER_PAGE);
	return pool;
}

PagedAllocator<BucketLarge, true> &large_pool() {
	static PagedAllocator<BucketLarge, true> pool(BLOCKS_PER_PAGE);
	return pool;
}

// The bucket unions have trivial members, so a block starts the lifetime of the member it holds
// and ends it when it goes back.

Transform2D *new_transform2d(const Transform2D &p_value) {
	BucketSmall *block = small_pool().alloc();
	return new (&block->_transform2d) Transform2D(p_value);
}

::AABB *new_aabb(const ::AABB &p_value) {
	BucketSmall *block = small_pool().alloc();
	return new (&block->_aabb) ::AABB(p_value);
}

Basis *new_basis(const Basis &p_value) {
	BucketMedium *block = medium_pool().alloc();
	return new (&block->_basis) Basis(p_value);
}

Transform3D *new_transform3d(const Transform3D &p_value) {
	BucketMedium *block = medium_pool().alloc();
	return new (&block->_transform3d) Transform3D(p_value);
}

Projection *new_projection(const Projection &p_value) {
	BucketLarge *block = large_pool().alloc();
	return new (&block->_projection) Projection(p_value);
}

void free_transform2d(Transform2D *p_block) {
	small_pool().free(reinterpret_cast<BucketSmall *>(p_block));
}

void free_aabb(::AABB *p_block) {
	small_pool().free(reinterpret_cast<BucketSmall *>(p_block));
}

void free_basis(Basis *p_block) {
	medium_pool().free(reinterpret_cast<BucketMedium *>(p_block));
}

void free_transform3d(Transform3D *p_block) {
	medium_pool().free(reinterpret_cast<BucketMedium *>(p_block));
}

void free_projection(Projection *p_block) {
	large_pool().free(reinterpret_cast<BucketLarge *>(p_block));
}

} // namespace VariantPools
