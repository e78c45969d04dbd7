#include "core/templates/cowdata.h"
#include "core/templates/vector.h"

#include "tests/core/templates/container_test_util.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The header words read back from a buffer, as String and the packed arrays read them.
struct Header {
	uint64_t refcount;
	uint64_t capacity;
	int64_t size;
};

template <class T>
Header header_of(const T *p_elements) {
	const uint8_t *base = reinterpret_cast<const uint8_t *>(p_elements);
	Header h;
	memcpy(&h.refcount, base - 32, 8);
	memcpy(&h.capacity, base - 24, 8);
	memcpy(&h.size, base - 16, 8);
	return h;
}

// Counts constructions and destructions, and records the order of destruction.
struct Tracked {
	static inline int64_t live = 0;
	static inline std::string destroyed;
	char tag = '?';

	Tracked() { live++; }
	explicit Tracked(char p_tag) :
			tag(p_tag) { live++; }
	Tracked(const Tracked &p_other) :
			tag(p_other.tag) { live++; }
	Tracked &operator=(const Tracked &) = default;
	~Tracked() {
		live--;
		destroyed += tag;
	}
};

} // namespace

TEST(CowData, HeaderLayoutIsReadBackwardsFromTheElements) {
	CowData<int32_t> data;
	EXPECT_EQ(data.ptr(), nullptr);
	ASSERT_EQ(data.resize(3), OK);
	Header h = header_of(data.ptr());
	EXPECT_EQ(h.refcount, 1u);
	EXPECT_EQ(h.capacity, 3u);
	EXPECT_EQ(h.size, 3);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(data.ptr()) % 16, 0u);

	CowData<int32_t> copy = data;
	EXPECT_EQ(copy.ptr(), data.ptr());
	EXPECT_EQ(header_of(data.ptr()).refcount, 2u);
	{
		CowData<int32_t> third(copy);
		EXPECT_EQ(header_of(data.ptr()).refcount, 3u);
	}
	EXPECT_EQ(header_of(data.ptr()).refcount, 2u);
}

TEST(CowData, PushBackGrowsByHalfAgainFromTwo) {
	Vector<int32_t> v;
	const uint64_t expected[] = { 2, 2, 3, 5, 5, 8, 8, 8, 12, 12, 12, 12, 18 };
	for (int32_t i = 0; i < int32_t(std::size(expected)); i++) {
		ASSERT_EQ(v.push_back(i), OK);
		EXPECT_EQ(v.capacity(), expected[i]) << "after element " << i + 1;
	}
	for (int32_t i = 0; i < v.size(); i++) {
		EXPECT_EQ(v[i], i);
	}
}

TEST(CowData, ShrinksOnlyBelowAQuarterOfCapacity) {
	Vector<int32_t> v;
	ASSERT_EQ(v.resize(100), OK);
	EXPECT_EQ(v.capacity(), 100u);
	ASSERT_EQ(v.resize(30), OK);
	EXPECT_EQ(v.capacity(), 100u);
	ASSERT_EQ(v.resize(20), OK);
	EXPECT_EQ(v.capacity(), 30u);
	EXPECT_EQ(v.size(), 20);

	// remove_at applies the same rule: 26 → 25 keeps 100, 25 → 24 shrinks to 36.
	Vector<int32_t> r;
	ASSERT_EQ(r.resize(100), OK);
	ASSERT_EQ(r.resize(26), OK);
	for (int32_t i = 0; i < 26; i++) {
		r.set(i, i);
	}
	r.remove_at(0);
	EXPECT_EQ(r.capacity(), 100u);
	r.remove_at(0);
	EXPECT_EQ(r.capacity(), 36u);
	ASSERT_EQ(r.size(), 24);
	EXPECT_EQ(r[0], 2);
	EXPECT_EQ(r[23], 25);
}

TEST(CowData, ResizeToZeroFreesAndNegativeSizeIsRefused) {
	ErrorCapture errors;
	Vector<int32_t> v = { 1, 2, 3 };
	EXPECT_EQ(v.resize(-1), ERR_INVALID_PARAMETER);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "resize");
	EXPECT_EQ(errors.last().error, "Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER");
	EXPECT_EQ(v.size(), 3);
	EXPECT_EQ(v[2], 3);

	EXPECT_EQ(v.resize(0), OK);
	EXPECT_EQ(v.ptr(), nullptr);
	EXPECT_EQ(v.size(), 0);
	EXPECT_TRUE(v.is_empty());
	EXPECT_EQ(v.capacity(), 0u);
	EXPECT_EQ(errors.count(), 1u);
}

TEST(CowData, ResizeZeroesPlainElementsUnlessAskedNotTo) {
	Vector<int32_t> v = { 7, 7, 7, 7 };
	ASSERT_EQ(v.resize(2), OK);
	ASSERT_EQ(v.resize(4), OK);
	EXPECT_EQ(v[2], 0);
	EXPECT_EQ(v[3], 0);

	// Within the same capacity the old bytes are still there when nothing writes them.
	v.write[2] = 5;
	v.write[3] = 6;
	ASSERT_EQ(v.resize(2), OK);
	ASSERT_EQ(v.capacity(), 4u);
	ASSERT_EQ(v.resize_uninitialized(4), OK);
	EXPECT_EQ(v[2], 5);
	EXPECT_EQ(v[3], 6);
}

TEST(CowData, ClassElementsAreConstructedAndDestroyedInOrder) {
	Tracked::live = 0;
	Tracked::destroyed.clear();
	{
		Vector<Tracked> v;
		ASSERT_EQ(v.resize(3), OK);
		EXPECT_EQ(Tracked::live, 3);
		v.write[0].tag = 'a';
		v.write[1].tag = 'b';
		v.write[2].tag = 'c';
		Vector<Tracked> shared = v;
		EXPECT_EQ(Tracked::live, 3); // Sharing copies nothing.
		shared.write[1].tag = 'B';
		EXPECT_EQ(Tracked::live, 6);
		EXPECT_EQ(v[1].tag, 'b');
		shared.resize(1);
		EXPECT_EQ(Tracked::destroyed, "Bc");
		Tracked::destroyed.clear();
	}
	EXPECT_EQ(Tracked::live, 0);
	EXPECT_EQ(Tracked::destroyed, "aabc");
}

TEST(CowData, WritingToASharedBufferCopiesItWithTheSameCapacity) {
	Vector<int32_t> a;
	ASSERT_EQ(a.reserve_exact(40), OK);
	for (int32_t i = 0; i < 10; i++) {
		a.push_back(i);
	}
	Vector<int32_t> b = a;
	ASSERT_EQ(a.ptr(), b.ptr());

	b.write[3] = 300;
	EXPECT_NE(a.ptr(), b.ptr());
	EXPECT_EQ(a[3], 3);
	EXPECT_EQ(b[3], 300);
	EXPECT_EQ(b.capacity(), 40u);
	EXPECT_EQ(header_of(a.ptr()).refcount, 1u);
	EXPECT_EQ(header_of(b.ptr()).refcount, 1u);

	// Every other writer gets its own copy too.
	struct Case {
		const char *what;
		void (*write)(Vector<int32_t> &);
	};
	const Case cases[] = {
		{ "set", [](Vector<int32_t> &v) { v.set(0, -1); } },
		{ "ptrw", [](Vector<int32_t> &v) { v.ptrw()[0] = -1; } },
		{ "push_back", [](Vector<int32_t> &v) { v.push_back(-1); } },
		{ "insert", [](Vector<int32_t> &v) { v.insert(4, -1); } },
		{ "remove_at", [](Vector<int32_t> &v) { v.remove_at(4); } },
		{ "resize up", [](Vector<int32_t> &v) { v.resize(12); } },
		{ "resize down", [](Vector<int32_t> &v) { v.resize(5); } },
		{ "reserve", [](Vector<int32_t> &v) { v.reserve(100); } },
		{ "sort", [](Vector<int32_t> &v) { v.sort_custom([](int32_t x, int32_t y) { return x > y; }); } },
	};
	for (const Case &c : cases) {
		Vector<int32_t> writer = a;
		c.write(writer);
		EXPECT_NE(writer.ptr(), a.ptr()) << c.what;
		ASSERT_EQ(a.size(), 10) << c.what;
		for (int32_t i = 0; i < 10; i++) {
			ASSERT_EQ(a[i], i) << c.what;
		}
		EXPECT_EQ(header_of(a.ptr()).refcount, 1u) << c.what;
	}
}

TEST(CowData, InsertAcceptsPositionsUpToTheSize) {
	ErrorCapture errors;
	Vector<int32_t> v = { 1, 2, 3 };
	EXPECT_EQ(v.insert(3, 4), OK); // At the size: appends.
	EXPECT_EQ(v.insert(0, 0), OK);
	EXPECT_EQ(v.insert(2, 15), OK);
	const int32_t expected[] = { 0, 1, 15, 2, 3, 4 };
	ASSERT_EQ(v.size(), 6);
	for (int32_t i = 0; i < 6; i++) {
		EXPECT_EQ(v[i], expected[i]);
	}
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(v.insert(7, 9), ERR_INVALID_PARAMETER);
	EXPECT_EQ(v.insert(-1, 9), ERR_INVALID_PARAMETER);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_EQ(errors.reports()[0].function, "insert");
	EXPECT_EQ(errors.reports()[0].error, "Index p_pos = 7 is out of bounds (new_size = 7).");
	EXPECT_EQ(errors.reports()[1].error, "Index p_pos = -1 is out of bounds (new_size = 7).");
	EXPECT_EQ(v.size(), 6);

	Vector<int32_t> empty;
	EXPECT_EQ(empty.insert(0, 42), OK);
	EXPECT_EQ(empty.capacity(), 2u);
	EXPECT_EQ(empty[0], 42);
}

TEST(CowData, BadIndicesOfSetAndRemoveAreReportedAndIgnored) {
	ErrorCapture errors;
	Vector<int32_t> v = { 1, 2, 3 };
	v.set(3, 9);
	v.set(-1, 9);
	v.remove_at(3);
	ASSERT_EQ(errors.count(), 3u);
	EXPECT_TRUE(errors.has_error("Index p_index = 3 is out of bounds (size() = 3).", "set"));
	EXPECT_TRUE(errors.has_error("Index p_index = -1 is out of bounds (size() = 3).", "set"));
	EXPECT_TRUE(errors.has_error("Index p_index = 3 is out of bounds (prev_size = 3).", "remove_at"));
	EXPECT_EQ(v.size(), 3);
	EXPECT_EQ(v[0], 1);
	EXPECT_EQ(v[2], 3);

	Vector<int32_t> empty;
	empty.remove_at(0);
	EXPECT_TRUE(errors.has_error("Index p_index = 0 is out of bounds (prev_size = 0).", "remove_at"));
}

TEST(CowData, RemovingTheLastElementFreesTheBuffer) {
	Vector<int32_t> v = { 5 };
	v.remove_at(0);
	EXPECT_EQ(v.ptr(), nullptr);
	EXPECT_EQ(v.size(), 0);

	Vector<int32_t> shared = { 5 };
	Vector<int32_t> other = shared;
	shared.remove_at(0);
	EXPECT_EQ(shared.ptr(), nullptr);
	EXPECT_EQ(other.size(), 1);
}

TEST(CowData, ReserveFollowsTheGrowthRuleAndNeverShrinks) {
	ErrorCapture errors;
	Vector<int32_t> v;
	EXPECT_EQ(v.reserve(0), OK);
	EXPECT_EQ(v.ptr(), nullptr);
	EXPECT_EQ(v.reserve(1), OK);
	EXPECT_EQ(v.capacity(), 2u);
	EXPECT_EQ(v.size(), 0);
	EXPECT_EQ(v.reserve(10), OK);
	EXPECT_EQ(v.capacity(), 10u);
	EXPECT_EQ(v.reserve(11), OK);
	EXPECT_EQ(v.capacity(), 15u);
	EXPECT_EQ(v.reserve_exact(16), OK);
	EXPECT_EQ(v.capacity(), 16u);

	// Below the size: nothing changes, and outside verbose mode nothing is said.
	ASSERT_EQ(v.resize(12), OK);
	EXPECT_EQ(v.reserve(3), OK);
	EXPECT_EQ(v.reserve_exact(3), OK);
	EXPECT_EQ(v.capacity(), 16u);
	EXPECT_EQ(v.size(), 12);
	EXPECT_TRUE(errors.empty());

	EXPECT_EQ(v.reserve(-1), ERR_INVALID_PARAMETER);
	EXPECT_EQ(v.reserve_exact(-1), ERR_INVALID_PARAMETER);
	ASSERT_EQ(errors.count(), 2u);
	EXPECT_TRUE(errors.has_error("Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER", "reserve"));
	EXPECT_TRUE(
			errors.has_error("Condition \"p_size < 0\" is true. Returning: ERR_INVALID_PARAMETER", "reserve_exact"));
	EXPECT_EQ(v.capacity(), 16u);
}

TEST(CowData, SliceClampsAndCountsNegativeBoundsFromTheEnd) {
	ErrorCapture errors;
	const Vector<int32_t> v = { 0, 1, 2, 3, 4 };
	struct Case {
		int64_t begin;
		int64_t end;
		std::vector<int32_t> expected;
	};
	const Case cases[] = {
		{ -2, 5, { 3, 4 } },
		{ 0, 5, { 0, 1, 2, 3, 4 } },
		{ 1, 3, { 1, 2 } },
		{ -100, 2, { 0, 1 } },
		{ 3, 100, { 3, 4 } },
		{ -1, -1, {} },
		{ 2, 2, {} },
	};
	for (const Case &c : cases) {
		const Vector<int32_t> s = v.slice(c.begin, c.end);
		ASSERT_EQ(s.size(), int64_t(c.expected.size())) << c.begin << ", " << c.end;
		for (int64_t i = 0; i < s.size(); i++) {
			EXPECT_EQ(s[i], c.expected[i]) << c.begin << ", " << c.end;
		}
	}
	EXPECT_TRUE(errors.empty());

	EXPECT_TRUE(v.slice(3, 1).is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().function, "slice");
	EXPECT_EQ(errors.last().error, "Condition \"begin > end\" is true. Returning: result");
}

TEST(CowData, AppendArrayCopiesTheOtherIntoTheTail) {
	Vector<std::string> v = { "a", "b" };
	const Vector<std::string> other = { "c", "d", "e" };
	v.append_array(other);
	v.append_array(Vector<std::string>());
	v.append_array(v); // Reads its own elements while growing.
	const char *expected[] = { "a", "b", "c", "d", "e", "a", "b", "c", "d", "e" };
	ASSERT_EQ(v.size(), 10);
	for (int64_t i = 0; i < 10; i++) {
		EXPECT_EQ(v[i], expected[i]);
	}
	EXPECT_EQ(other.size(), 3);
}

TEST(CowData, InitialiserListBuildsAnExactBuffer) {
	const Vector<std::string> v = { "one", "two", "three" };
	EXPECT_EQ(v.size(), 3);
	EXPECT_EQ(v.capacity(), 3u);
	EXPECT_EQ(v[2], "three");
	EXPECT_EQ(Vector<int32_t>(std::initializer_list<int32_t>{}).ptr(), nullptr);
}

TEST(CowData, MovingTransfersTheBufferWithoutCounting) {
	Vector<int32_t> a = { 1, 2 };
	const int32_t *buffer = a.ptr();
	Vector<int32_t> b = std::move(a);
	EXPECT_EQ(b.ptr(), buffer);
	EXPECT_EQ(a.ptr(), nullptr); // NOLINT(bugprone-use-after-move): a moved-from vector is empty.
	EXPECT_EQ(header_of(buffer).refcount, 1u);

	Vector<int32_t> c = { 9 };
	c = std::move(b);
	EXPECT_EQ(c.ptr(), buffer);
	EXPECT_EQ(header_of(buffer).refcount, 1u);
}

TEST(CowData, ElementsOfTheVectorItselfCanBeInserted) {
	Vector<std::string> v = { std::string(40, 'x') };
	for (int i = 0; i < 20; i++) {
		ASSERT_EQ(v.push_back(v[0]), OK); // Growth moves the buffer the argument lives in.
	}
	ASSERT_EQ(v.insert(0, v[v.size() - 1]), OK);
	ASSERT_EQ(v.size(), 22);
	for (int64_t i = 0; i < v.size(); i++) {
		EXPECT_EQ(v[i], std::string(40, 'x'));
	}

	Vector<int32_t> ints = { 1, 2 };
	ASSERT_EQ(ints.push_back(ints[1]), OK);
	ASSERT_EQ(ints.push_back(std::move(ints.write[0])), OK);
	EXPECT_EQ(ints[2], 2);
	EXPECT_EQ(ints[3], 1);
}

namespace {

// An element whose only copy of a Vector of its own kind may be the one being assigned from.
struct TreeNode {
	int32_t value = 0;
	Vector<TreeNode> children;
};

} // namespace

TEST(CowData, AssigningFromAnElementOfTheOwnBufferKeepsTheSourceAlive) {
	TreeNode leaf;
	leaf.value = 7;
	TreeNode inner;
	inner.value = 1;
	inner.children.push_back(leaf);

	// tree[0].children is the only holder of its buffer.
	Vector<TreeNode> tree;
	tree.push_back(TreeNode(inner));
	inner.children = Vector<TreeNode>();
	tree = tree[0].children; // Releasing tree's buffer destroys the very vector being copied.
	ASSERT_EQ(tree.size(), 1);
	EXPECT_EQ(tree[0].value, 7);
	EXPECT_EQ(header_of(tree.ptr()).refcount, 1u);

	inner.children.push_back(leaf);
	Vector<TreeNode> moved;
	moved.push_back(inner);
	inner.children = Vector<TreeNode>();
	moved = std::move(moved.write[0].children);
	ASSERT_EQ(moved.size(), 1);
	EXPECT_EQ(moved[0].value, 7);
	EXPECT_EQ(header_of(moved.ptr()).refcount, 1u);
}

namespace {

// Holds a pointer to itself, so copying its bytes elsewhere would leave it pointing at the old place.
struct SelfPointing {
	static inline int64_t live = 0;
	SelfPointing *self;
	int32_t value;

	explicit SelfPointing(int32_t p_value = 0) :
			self(this), value(p_value) { live++; }
	SelfPointing(const SelfPointing &p_other) :
			self(this), value(p_other.value) { live++; }
	SelfPointing(SelfPointing &&p_other) :
			self(this), value(p_other.value) { live++; }
	SelfPointing &operator=(const SelfPointing &p_other) {
		value = p_other.value;
		return *this;
	}
	~SelfPointing() { live--; }
	bool intact() const { return self == this; }
};

struct MarkedPlain {
	MarkedPlain() {}
	MarkedPlain(const MarkedPlain &) {}
	std::string *owned = nullptr;
};

} // namespace

DECLARE_RELOCATABLE(MarkedPlain);

static_assert(is_relocatable_v<int32_t>);
static_assert(is_relocatable_v<Vector<std::string>>);
static_assert(is_relocatable_v<CowData<SelfPointing>>);
static_assert(is_relocatable_v<MarkedPlain>);
static_assert(!is_relocatable_v<SelfPointing>);
static_assert(!is_relocatable_v<std::string>);

TEST(CowData, TypesNotMarkedRelocatableMoveElementByElement) {
	SelfPointing::live = 0;
	{
		Vector<SelfPointing> v;
		for (int32_t i = 0; i < 50; i++) {
			ASSERT_EQ(v.push_back(SelfPointing(i)), OK);
		}
		v.insert(10, SelfPointing(-1));
		v.remove_at(0);
		v.remove_at(20);
		ASSERT_EQ(v.size(), 49);
		EXPECT_EQ(v[0].value, 1);
		EXPECT_EQ(v[9].value, -1);
		EXPECT_EQ(v[20].value, 21);
		ASSERT_EQ(v.resize(10), OK); // Shrinks the block.
		EXPECT_EQ(v.capacity(), 15u);
		ASSERT_EQ(v.resize(60), OK); // Grows it again.
		ASSERT_EQ(v.size(), 60);
		for (int64_t i = 0; i < v.size(); i++) {
			ASSERT_TRUE(v[i].intact()) << i;
		}
		EXPECT_EQ(v[9].value, -1);
		EXPECT_EQ(v[10].value, 0);
		EXPECT_EQ(SelfPointing::live, 60);
	}
	EXPECT_EQ(SelfPointing::live, 0);

	// std::string keeps short text inside itself; the sanitizer catches any bytewise move.
	Vector<std::string> strings;
	for (int i = 0; i < 100; i++) {
		strings.insert(strings.size() / 2, std::to_string(i));
	}
	for (int i = 0; i < 90; i++) {
		strings.remove_at(strings.size() / 3);
	}
	ASSERT_EQ(strings.size(), 10);
	for (int64_t i = 0; i < strings.size(); i++) {
		EXPECT_FALSE(strings[i].empty());
	}
}

TEST(CowData, SizesThatOverflowAreRefusedAndChangeNothing) {
	ErrorCapture errors;
	struct Case {
		const char *what;
		Vector<int32_t> (*make)();
	};
	const Case cases[] = {
		{ "empty", [] { return Vector<int32_t>(); } },
		{ "unshared", [] { return Vector<int32_t>{ 1, 2, 3 }; } },
	};
	for (const Case &c : cases) {
		for (int64_t huge : { INT64_MAX, INT64_MAX / 4 + 1, int64_t(UINT64_MAX / 8) }) {
			Vector<int32_t> v = c.make();
			const int32_t *before = v.ptr();
			const int64_t size_before = v.size();
			errors.clear();
			EXPECT_EQ(v.resize(huge), ERR_OUT_OF_MEMORY) << c.what << " " << huge;
			EXPECT_EQ(v.reserve(huge), ERR_OUT_OF_MEMORY) << c.what << " " << huge;
			EXPECT_EQ(v.reserve_exact(huge), ERR_OUT_OF_MEMORY) << c.what << " " << huge;
			EXPECT_EQ(v.ptr(), before) << c.what;
			EXPECT_EQ(v.size(), size_before) << c.what;
			int refusals = 0;
			const char *function = before ? "_realloc_exact" : "_alloc_exact";
			for (const CapturedError &e : errors.reports()) {
				refusals += e.error == "Parameter \"mem_new\" is null." && e.function == function;
			}
			EXPECT_EQ(refusals, 3) << c.what << " " << huge;
		}
	}

	// A shared buffer stays shared and intact.
	Vector<int32_t> a = { 1, 2, 3 };
	Vector<int32_t> b = a;
	errors.clear();
	EXPECT_EQ(b.resize(INT64_MAX), ERR_OUT_OF_MEMORY);
	EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_alloc_exact"));
	EXPECT_EQ(b.ptr(), a.ptr());
	EXPECT_EQ(header_of(a.ptr()).refcount, 2u);
	EXPECT_EQ(b.size(), 3);

	// A block the heap cannot give, though its size is representable, is refused the same way.
	Vector<int32_t> c = { 1 };
	errors.clear();
	EXPECT_EQ(c.resize(int64_t(SIZE_MAX / 2 / sizeof(int32_t))), ERR_OUT_OF_MEMORY);
	EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_realloc_exact"));
	EXPECT_EQ(c.size(), 1);
	EXPECT_EQ(c[0], 1);
}

// A smaller buffer only saves memory: when the heap refuses it, the shrink or removal still completes
// in the larger one. Both the reallocating path (plain elements) and the element-by-element path.
TEST(CowData, AShrinkTheHeapRefusesCompletesInTheLargerBuffer) {
	ErrorCapture errors;
	Vector<int32_t> plain;
	ASSERT_EQ(plain.resize(100), OK);
	for (int32_t i = 0; i < 100; i++) {
		plain.write[i] = i;
	}
	memory_fail_allocations(0, 1);
	EXPECT_EQ(plain.resize(24), OK);
	memory_fail_allocations(0, 0);
	EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_realloc_exact"));
	EXPECT_EQ(plain.size(), 24);
	EXPECT_EQ(plain.capacity(), 100u);
	EXPECT_EQ(plain[23], 23);

	ASSERT_EQ(plain.resize(25), OK);
	memory_fail_allocations(0, 1);
	plain.remove_at(0);
	memory_fail_allocations(0, 0);
	EXPECT_EQ(plain.size(), 24);
	EXPECT_EQ(plain.capacity(), 100u);
	EXPECT_EQ(plain[0], 1);
	// With the heap back, the next removal below a quarter shrinks as usual.
	plain.remove_at(0);
	EXPECT_EQ(plain.capacity(), 35u);

	Tracked::live = 0;
	{
		Vector<Tracked> tracked;
		ASSERT_EQ(tracked.resize(40), OK);
		errors.clear();
		memory_fail_allocations(0, 1);
		EXPECT_EQ(tracked.resize(2), OK);
		memory_fail_allocations(0, 0);
		EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_realloc_exact"));
		EXPECT_EQ(tracked.capacity(), 40u);
		EXPECT_EQ(Tracked::live, 2);
	}
	EXPECT_EQ(Tracked::live, 0);
}

// The failure hook refuses exactly the requests it is told to, after the ones it lets through.
TEST(CowData, TheFailureHookRefusesTheChosenRequests) {
	ErrorCapture errors;
	Vector<int32_t> first;
	Vector<int32_t> second;
	Vector<int32_t> third;
	memory_fail_allocations(1, 1);
	EXPECT_EQ(first.push_back(1), OK);
	EXPECT_EQ(second.push_back(2), ERR_OUT_OF_MEMORY);
	EXPECT_EQ(third.push_back(3), OK);
	EXPECT_TRUE(errors.has_error("Parameter \"mem\" is null.", "alloc_static"));
	EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_alloc_exact"));
	EXPECT_TRUE(second.is_empty());

	// A refused enlargement reports from realloc_static and keeps the full buffer.
	errors.clear();
	first.push_back(2);
	memory_fail_allocations(0, 1);
	EXPECT_EQ(first.push_back(3), ERR_OUT_OF_MEMORY);
	memory_fail_allocations(0, 0);
	EXPECT_TRUE(errors.has_error("Condition \"mem == nullptr && p_bytes > 0\" is true. Returning: nullptr",
			"realloc_static"));
	EXPECT_TRUE(errors.has_error("Parameter \"mem_new\" is null.", "_realloc_exact"));
	EXPECT_EQ(first.size(), 2);
	EXPECT_EQ(first[1], 2);
}

TEST(CowData, WriteProxyIsTheVectorItself) {
	Vector<int32_t> v = { 1 };
	EXPECT_EQ(static_cast<void *>(&v.write), static_cast<void *>(&v));
	EXPECT_EQ(sizeof(v), sizeof(void *));
}

TEST(CowData, SortLeavesShortVectorsAlone) {
	Vector<int32_t> one = { 1 };
	Vector<int32_t> sharer = one;
	one.sort();
	EXPECT_EQ(one.ptr(), sharer.ptr()); // Nothing to sort, so nothing is copied.

	Vector<std::string> words = { "pear", "apple", "fig", "banana" };
	words.sort();
	const char *sorted[] = { "apple", "banana", "fig", "pear" };
	for (int64_t i = 0; i < 4; i++) {
		EXPECT_EQ(words[i], sorted[i]);
	}
	words.sort_custom([](const std::string &a, const std::string &b) { return a.size() < b.size(); });
	EXPECT_EQ(words[0], "fig");
	EXPECT_EQ(words[3], "banana");
}

TEST(CowDataDeathTest, BadReadIndicesAreFatal) {
	Vector<int32_t> v = { 1, 2, 3 };
	EXPECT_DEATH((void)v[3], regex_escaped("FATAL: Index p_index = 3 is out of bounds (size() = 3)."));
	EXPECT_DEATH((void)v[-1], regex_escaped("FATAL: Index p_index = -1 is out of bounds (size() = 3)."));
	EXPECT_DEATH(v.write[5] = 1,
			regex_escaped("FATAL: Index p_index = 5 is out of bounds (((Vector<T> *)(this))->_cowdata.size() = 3)."));
	CowData<int32_t> data;
	EXPECT_DEATH((void)data.get(0), regex_escaped("FATAL: Index p_index = 0 is out of bounds (size() = 0)."));
}

TEST(CowData, ThreadsShareOneBufferSafely) {
	const Vector<std::string> source = { "a", "b", "c", "d" };
	std::vector<std::thread> threads;
	for (int t = 0; t < 4; t++) {
		threads.emplace_back([&source, t] {
			for (int i = 0; i < 2000; i++) {
				Vector<std::string> copy = source;
				Vector<std::string> second;
				second = copy;
				if (i % 3 == 0) {
					second.write[0] = std::to_string(t);
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(header_of(source.ptr()).refcount, 1u);
	EXPECT_EQ(source[0], "a");
}
