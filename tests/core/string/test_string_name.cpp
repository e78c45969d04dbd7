#include "core/string/string_name.h"

#include "core/string/narrow_string.h"
#include "core/string/print_string.h"
#include "core/templates/hash_map.h"
#include "core/templates/hash_set.h"
#include "core/templates/vector.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern "C" void __lsan_disable() __attribute__((weak));

namespace {

class StringNameTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_string_names_configured(); }
};

using Access = StringNameTestAccess;

TEST_F(StringNameTest, TheSameTextSharesOneEntry) {
	StringName first("shared entry probe");
	StringName second(String("shared entry probe"));
	EXPECT_EQ(Access::entry(first), Access::entry(second));
	EXPECT_EQ(first, second);
	EXPECT_EQ(Access::refcount(first), 2);
	EXPECT_EQ(Access::static_count(first), 0);

	second = StringName();
	EXPECT_TRUE(second.is_empty());
	EXPECT_EQ(Access::refcount(first), 1);

	// Once both are gone the entry is unlinked: the text comes back as a fresh entry.
	first = StringName();
	StringName again("shared entry probe");
	EXPECT_EQ(Access::refcount(again), 1);
}

TEST_F(StringNameTest, NarrowAndWideTextGiveTheSameName) {
	// The narrow form is Latin-1, so byte 0xE9 is U+00E9.
	StringName narrow("caf\xE9");
	StringName wide(String(U"café"));
	EXPECT_EQ(Access::entry(narrow), Access::entry(wide));
	EXPECT_EQ(narrow.hash(), String(U"café").hash());
	EXPECT_EQ(narrow.length(), 4);
	EXPECT_TRUE(narrow == String(U"café"));
	EXPECT_TRUE(narrow == "caf\xE9");
}

TEST_F(StringNameTest, TheEmptyNameHasNoEntry) {
	ErrorCapture errors;
	const StringName names[] = { StringName(), StringName(""), StringName(static_cast<const char *>(nullptr)), StringName(String()) };
	for (const StringName &name : names) {
		EXPECT_TRUE(name.is_empty());
		EXPECT_EQ(Access::entry(name), nullptr);
		EXPECT_EQ(name.length(), 0);
		EXPECT_EQ(name.hash(), 5381u);
		EXPECT_TRUE(name == "");
		EXPECT_TRUE(name == String());
		EXPECT_FALSE(name == "a");
		EXPECT_FALSE(name == String("a"));
		EXPECT_EQ(name, StringName());
		EXPECT_EQ(String(name), String());
	}
	EXPECT_EQ(StringName::empty_string_hash(), 5381u);
	EXPECT_TRUE(errors.empty());
}

TEST_F(StringNameTest, ComparesWithText) {
	const StringName name("abc");
	EXPECT_TRUE(name == "abc");
	EXPECT_TRUE(name == String("abc"));
	EXPECT_TRUE(String("abc") == name);
	EXPECT_TRUE(name != "abd");
	EXPECT_TRUE(name != "ab");
	EXPECT_TRUE(name != "");
	EXPECT_TRUE(name != String("abcd"));
	EXPECT_NE(name, StringName("abd"));
	EXPECT_EQ(String(name), String("abc"));
}

TEST_F(StringNameTest, TextsOnOneChainAreFoundIndependently) {
	// "Aa" and "B@" have the same full hash (65 * 33 + 97 == 66 * 33 + 64).
	ASSERT_EQ(String("Aa").hash(), String("B@").hash());
	StringName a("Aa");
	StringName b("B@");
	EXPECT_NE(Access::entry(a), Access::entry(b));
	// The newer entry heads the chain, with the older one behind it.
	EXPECT_EQ(Access::entry(b)->next, Access::entry(a));
	EXPECT_EQ(Access::entry(a)->prev, Access::entry(b));
	EXPECT_EQ(Access::entry(StringName("Aa")), Access::entry(a));
	EXPECT_EQ(Access::entry(StringName("B@")), Access::entry(b));

	// Two texts whose hashes differ but share the low 16 bits.
	String first;
	String second;
	std::vector<String> seen(1 << 16);
	for (int i = 0; first.is_empty(); i++) {
		const String text = String("chain probe ") + int_to_string(i);
		String &slot = seen[text.hash() & 0xFFFF];
		if (!slot.is_empty() && slot.hash() != text.hash()) {
			first = slot;
			second = text;
		}
		slot = text;
	}
	StringName c(first);
	StringName d(second);
	EXPECT_NE(Access::entry(c), Access::entry(d));
	EXPECT_EQ(Access::entry(d)->next, Access::entry(c));

	// Unlinking the head keeps the rest of the chain reachable, and unlinking from the middle too.
	b = StringName();
	EXPECT_EQ(Access::entry(StringName("Aa")), Access::entry(a));
	EXPECT_EQ(Access::entry(a)->prev, nullptr);
	StringName e("B@");
	const StringName::_Data *after_c = Access::entry(c)->next;
	c = StringName();
	EXPECT_EQ(Access::entry(StringName(second)), Access::entry(d));
	EXPECT_EQ(Access::entry(d)->next, after_c);
	EXPECT_EQ(Access::entry(StringName("Aa")), Access::entry(a));
	EXPECT_EQ(Access::entry(StringName("B@")), Access::entry(e));
}

TEST_F(StringNameTest, StaticReferencesAreCountedApart) {
	StringName held("static count probe", true);
	StringName plain("static count probe");
	StringName other_static("static count probe", true);
	EXPECT_EQ(Access::refcount(held), 3);
	EXPECT_EQ(Access::static_count(held), 2);
	// A copy is an ordinary reference.
	StringName copy(held);
	EXPECT_EQ(Access::refcount(held), 4);
	EXPECT_EQ(Access::static_count(held), 2);

	// Static names are meant to live to the end; releasing every reference is reported once.
	ErrorCapture errors;
	held = plain = other_static = copy = StringName();
	EXPECT_EQ(errors.count(), 1u);
	EXPECT_TRUE(errors.has_error("BUG: Unreferenced static string to 0: static count probe", "unref"));
}

TEST_F(StringNameTest, ReleasingAStaticNameToZeroReports) {
	ErrorCapture errors;
	StringName name("static release probe", true);
	name = StringName();
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "BUG: Unreferenced static string to 0: static release probe");
	EXPECT_EQ(errors.last().function, "unref");

	// An ordinary name goes quietly.
	errors.clear();
	StringName plain("plain release probe");
	plain = StringName();
	EXPECT_TRUE(errors.empty());
}

TEST_F(StringNameTest, SetupTwiceReportsAndKeepsTheTable) {
	StringName kept("setup twice probe");
	ErrorCapture errors;
	StringName::setup();
	EXPECT_TRUE(errors.has_error("Condition \"configured\" is true.", "setup"));
	EXPECT_EQ(errors.count(), 1u);
	StringName again("setup twice probe");
	EXPECT_EQ(Access::entry(again), Access::entry(kept));
	EXPECT_EQ(Access::refcount(kept), 2);
}

TEST_F(StringNameTest, CopiesAndAssignmentsMoveReferences) {
	StringName a("assign probe a");
	StringName b("assign probe b");

	StringName copy(a);
	EXPECT_EQ(Access::refcount(a), 2);

	const StringName &alias = copy;
	copy = alias;
	EXPECT_EQ(Access::refcount(a), 2);
	copy = a;
	EXPECT_EQ(Access::refcount(a), 2);

	copy = b;
	EXPECT_EQ(Access::refcount(a), 1);
	EXPECT_EQ(Access::refcount(b), 2);

	StringName moved(std::move(copy));
	EXPECT_TRUE(copy.is_empty());
	EXPECT_EQ(Access::refcount(b), 2);

	moved = std::move(a);
	EXPECT_TRUE(a.is_empty());
	EXPECT_EQ(moved, StringName("assign probe a"));
	EXPECT_EQ(Access::refcount(moved), 1);
	EXPECT_EQ(Access::refcount(b), 1);

	// Moving a name onto another reference of the same entry drops one reference.
	StringName same(moved);
	same = std::move(moved);
	EXPECT_EQ(Access::refcount(same), 1);
}

TEST_F(StringNameTest, IndexingFollowsTheStringRules) {
	const StringName name("xyz");
	EXPECT_EQ(name[0], U'x');
	EXPECT_EQ(name[2], U'z');
	EXPECT_EQ(name[3], U'\0');
	EXPECT_EQ(name[4], U'\0');
}

TEST_F(StringNameTest, OrdersByEntryWithTheEmptyNameFirst) {
	Vector<StringName> names;
	for (int i = 0; i < 20; i++) {
		names.push_back(StringName(String("order probe ") + int_to_string(i)));
	}
	names.push_back(StringName());
	names.sort();
	EXPECT_TRUE(names[0].is_empty());
	for (int64_t i = 1; i < names.size(); i++) {
		EXPECT_LT(names[i - 1], names[i]);
		EXPECT_LT(Access::entry(names[i - 1]), Access::entry(names[i]));
		EXPECT_TRUE(names[i] > names[i - 1]);
		EXPECT_FALSE(names[i] <= names[i - 1]);
	}
	const StringName x("order probe 3");
	EXPECT_TRUE(x <= StringName("order probe 3"));
	EXPECT_TRUE(x >= StringName("order probe 3"));
}

TEST_F(StringNameTest, KeysHashMapsByTheStoredHash) {
	HashMap<StringName, int> map;
	for (int i = 0; i < 100; i++) {
		map.insert(StringName(String("key ") + int_to_string(i)), i);
	}
	map.insert(StringName(), -1);
	for (int i = 0; i < 100; i++) {
		const int *value = map.getptr(StringName(String("key ") + int_to_string(i)));
		ASSERT_NE(value, nullptr);
		EXPECT_EQ(*value, i);
	}
	EXPECT_EQ(map.get(StringName()), -1);
	EXPECT_FALSE(map.has(StringName("key 100")));

	HashSet<String> texts;
	texts.insert(String("a"));
	EXPECT_TRUE(texts.has(String("a")));
	EXPECT_FALSE(texts.has(String("b")));
}

TEST_F(StringNameTest, ConcurrentInterningAndReleaseKeepOneEntryPerText) {
	constexpr int TEXT_COUNT = 8;
	constexpr int THREAD_COUNT = 4;
	constexpr int ROUNDS = 2000;
	std::vector<String> texts;
	for (int i = 0; i < TEXT_COUNT; i++) {
		texts.push_back(String("concurrent probe ") + int_to_string(i));
	}
	StringName held(texts[0]);
	std::vector<std::thread> threads;
	for (int t = 0; t < THREAD_COUNT; t++) {
		threads.emplace_back([&texts, t] {
			for (int round = 0; round < ROUNDS; round++) {
				StringName name(texts[(round + t) % TEXT_COUNT]);
				StringName copy(name);
				if (copy != texts[(round + t) % TEXT_COUNT]) {
					ADD_FAILURE() << "wrong entry";
					return;
				}
			}
		});
	}
	for (std::thread &thread : threads) {
		thread.join();
	}
	// Every reference taken was given back: the held name is alone on its entry, and the others come
	// back fresh.
	EXPECT_EQ(Access::refcount(held), 1);
	for (int i = 1; i < TEXT_COUNT; i++) {
		StringName name(texts[i]);
		EXPECT_EQ(Access::refcount(name), 1);
	}
}

// Lifecycle scenarios run in child processes: they start from an unconfigured table and end with
// teardown. Each returns whether everything held; failures are written to standard error.

#define CHILD_CHECK(m_cond)                                                      \
	if (!(m_cond)) {                                                             \
		fprintf(stderr, "child check failed at line %d: %s\n", __LINE__, #m_cond); \
		return false;                                                            \
	} else                                                                       \
		((void)0)

void start_unconfigured() {
	if (Access::is_configured()) {
		StringName::teardown();
	}
}

bool names_outside_the_configured_window() {
	start_unconfigured();
	{
		ErrorCapture errors;
		StringName early("early");
		CHILD_CHECK(early.is_empty());
		CHILD_CHECK(errors.count() == 1);
		CHILD_CHECK(errors.has_error("Condition \"!configured\" is true.", "StringName"));
		StringName early_text(String("early"));
		CHILD_CHECK(early_text.is_empty());
		CHILD_CHECK(errors.count() == 2);
	}

	StringName::setup();
	StringName survivor("survivor");
	StringName other("other");
	CHILD_CHECK(Access::refcount(survivor) == 1);
	StringName::teardown();
	CHILD_CHECK(!Access::is_configured());

	{
		ErrorCapture errors;
		// Its entry is gone: a copy is empty and releasing it only reports.
		StringName copy(survivor);
		CHILD_CHECK(copy.is_empty());
		survivor = other;
		CHILD_CHECK(errors.count() == 1);
		CHILD_CHECK(errors.has_error("Condition \"!configured\" is true.", "unref"));
		errors.clear();
		// Held names die without touching the released entries.
		{
			StringName dropped = other;
		}
		CHILD_CHECK(errors.empty());
	}

	// A later set-up starts a clean table.
	StringName::setup();
	StringName fresh("survivor");
	CHILD_CHECK(Access::refcount(fresh) == 1);
	fresh = StringName();
	StringName::teardown();
	return true;
}

std::vector<std::string> printed_lines;

void record_printed_line(void *, const String &p_string, bool, bool) {
	printed_lines.push_back(p_string.to_utf8_bytes().get_data());
}

bool teardown_lists_orphans() {
	start_unconfigured();
	StringName::setup();
	PrintHandlerRecord printer;
	printer.callback = record_printed_line;
	{
		// Held only statically, then with one more reference: an orphan with static 1 and total 2.
		StringName held_static("orphan probe", true);
		StringName orphan_reference("orphan probe");
		// Static once and non-static once, the non-static one released: not an orphan.
		StringName released_static("settled probe", true);
		{
			StringName released("settled probe");
		}
		// Held only through ordinary references: an orphan.
		StringName forgotten("forgotten probe");
		StringName forgotten_copy(forgotten);

		add_print_handler(&printer);
		Access::teardown_listing_orphans();
		remove_print_handler(&printer);
		// The names above go out of scope after teardown, as static names do at exit.
	}

	CHILD_CHECK(printed_lines.size() == 3);
	std::vector<std::string> orphans(printed_lines.begin(), printed_lines.begin() + 2);
	std::sort(orphans.begin(), orphans.end());
	CHILD_CHECK(orphans[0] == "Orphan StringName: forgotten probe (static: 0, total: 2)");
	CHILD_CHECK(orphans[1] == "Orphan StringName: orphan probe (static: 1, total: 2)");
	CHILD_CHECK(printed_lines[2] == "StringName: 2 unclaimed string names at exit.");

	// With verbose output off (the test process has no OS layer to switch it on) nothing is printed.
	StringName::setup();
	printed_lines.clear();
	{
		StringName again("forgotten probe");
		add_print_handler(&printer);
		StringName::teardown();
		remove_print_handler(&printer);
	}
	CHILD_CHECK(printed_lines.empty());
	return true;
}

void disable_leak_checks() {
	if (__lsan_disable) {
		__lsan_disable();
	}
}

} // namespace

TEST(StringNameDeathTest, NamesOutsideTheConfiguredWindowStayEmpty) {
	EXPECT_EXIT(exit(names_outside_the_configured_window() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(StringNameDeathTest, TeardownListsOrphans) {
	EXPECT_EXIT(exit(teardown_lists_orphans() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(StringNameDeathTest, EntriesLeftAtExitAreReportedByTheAllocator) {
	EXPECT_EXIT(
			{
				disable_leak_checks();
				ensure_string_names_configured();
				new StringName("leaked at exit");
				exit(0);
			},
			testing::ExitedWithCode(0), "Pages in use exist at exit in PagedAllocator: N10StringName5_DataE");
}

TEST(StringNameDeathTest, IndexingBeyondTheTextIsFatal) {
	ensure_string_names_configured();
	const StringName empty;
	EXPECT_DEATH((void)empty[0], "FATAL: Index p_index = 0 is out of bounds \\(0 = 0\\)\\.");
	const StringName name("abc");
	EXPECT_DEATH((void)name[5], "FATAL: Index p_index = 5 is out of bounds");
	EXPECT_DEATH((void)name[-1], "FATAL: Index p_index = -1 is out of bounds");
}
