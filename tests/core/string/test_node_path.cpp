#include "core/string/node_path.h"

#include "core/string/text_hash.h"
#include "core/templates/hash_map.h"
#include "core/templates/vector.h"

#include "tests/core/string/string_name_test_access.h"
#include "tests/core/string/string_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

class NodePathTest : public testing::Test {
protected:
	static void SetUpTestSuite() { ensure_string_names_configured(); }
};

String text_of(const NodePath &p_path) {
	return String(p_path);
}

Vector<StringName> names_of(std::initializer_list<const char *> p_names) {
	Vector<StringName> names;
	for (const char *name : p_names) {
		names.push_back(StringName(name));
	}
	return names;
}

struct ParseCase {
	const char *text;
	bool absolute;
	std::vector<const char *> names;
	std::vector<const char *> subnames;
	const char *printed;
};

TEST_F(NodePathTest, ParsesNamesAndSubnames) {
	const ParseCase cases[] = {
		{ "/", true, {}, {}, "/" },
		{ "//", true, {}, {}, "/" },
		{ "a:", false, { "a" }, {}, "a" },
		{ ":a", false, {}, { "a" }, ":a" },
		{ ":/x", false, {}, { "/x" }, ":/x" },
		{ "/:a", true, {}, { "a" }, "/:a" },
		{ ":a:b", false, {}, { "a", "b" }, ":a:b" },
		{ "a//b/", false, { "a", "b" }, {}, "a/b" },
		{ "//a", true, { "a" }, {}, "/a" },
		{ "a/b:c", false, { "a", "b" }, { "c" }, "a/b:c" },
		{ "a/b:c:d:", false, { "a", "b" }, { "c", "d" }, "a/b:c:d" },
		{ "/root/Level/Player:position:x", true, { "root", "Level", "Player" }, { "position", "x" },
				"/root/Level/Player:position:x" },
		// Names are taken as written.
		{ "./../%Unique/with space", false, { ".", "..", "%Unique", "with space" }, {}, "./../%Unique/with space" },
		{ "a:b/c", false, { "a" }, { "b/c" }, "a:b/c" },
	};
	ErrorCapture errors;
	for (const ParseCase &c : cases) {
		SCOPED_TRACE(c.text);
		const NodePath path{ String(c.text) };
		EXPECT_FALSE(path.is_empty());
		EXPECT_EQ(path.is_absolute(), c.absolute);
		ASSERT_EQ(path.get_name_count(), int(c.names.size()));
		for (size_t i = 0; i < c.names.size(); i++) {
			EXPECT_TRUE(path.get_name(int(i)) == c.names[i]);
		}
		ASSERT_EQ(path.get_subname_count(), int(c.subnames.size()));
		for (size_t i = 0; i < c.subnames.size(); i++) {
			EXPECT_TRUE(path.get_subname(int(i)) == c.subnames[i]);
		}
		EXPECT_EQ(path.get_total_name_count(), int(c.names.size() + c.subnames.size()));
		EXPECT_EQ(text_of(path), String(c.printed));
		// The printed form reads back as the same path.
		const NodePath reparsed{ String(c.printed) };
		EXPECT_TRUE(reparsed == path);
		EXPECT_EQ(reparsed.hash(), path.hash());
	}
	EXPECT_TRUE(errors.empty());
}

TEST_F(NodePathTest, TextsWithoutAPathGiveTheEmptyPath) {
	ErrorCapture errors;
	for (const char *text : { "", ":" }) {
		const NodePath path{ String(text) };
		EXPECT_TRUE(path.is_empty());
		EXPECT_FALSE(path.is_absolute());
		EXPECT_EQ(text_of(path), String());
		EXPECT_EQ(path.hash(), 0u);
		EXPECT_EQ(path.get_total_name_count(), 0);
		EXPECT_TRUE(path == NodePath());
	}
	EXPECT_TRUE(errors.empty());

	// "/" has a record, so it differs from the empty path.
	EXPECT_FALSE(NodePath(String("/")) == NodePath());
	EXPECT_NE(NodePath(String("/")).hash(), 0u);
}

TEST_F(NodePathTest, AnEmptySubnameInsideTheTextIsRefused) {
	for (const char *text : { "a::b", "::", "a:b::", "/x::y" }) {
		SCOPED_TRACE(text);
		ErrorCapture errors;
		const NodePath path{ String(text) };
		EXPECT_TRUE(path.is_empty());
		ASSERT_EQ(errors.count(), 1u);
		EXPECT_EQ(errors.last().error, "Method/function failed.");
		EXPECT_EQ(errors.last().message, std::string("Invalid NodePath '") + text + "'.");
		EXPECT_EQ(errors.last().function, "NodePath");
	}
}

TEST_F(NodePathTest, AZeroUnitEndsANameAndTheUncountedNameIsReported) {
	// The name count does not treat a zero unit as a separator, the filling does: "a\0b" is counted
	// as one name and filled as two.
	const char32_t units[] = { U'a', 0, U'b' };
	String text;
	text.append_utf32_raw(Span<char32_t>(units, 3));
	ErrorCapture errors;
	const NodePath path(text);
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Index slice = 1 is out of bounds (data->path.size() = 1).");
	EXPECT_EQ(errors.last().function, "NodePath");
	ASSERT_EQ(path.get_name_count(), 1);
	EXPECT_TRUE(path.get_name(0) == "a");
}

TEST_F(NodePathTest, BadIndexesReportAndGiveTheEmptyName) {
	const NodePath path(String("a/b:c"));
	ErrorCapture errors;
	EXPECT_TRUE(path.get_name(-1).is_empty());
	EXPECT_TRUE(errors.has_error("Index p_idx = -1 is out of bounds (data->path.size() = 2).", "get_name"));
	EXPECT_TRUE(path.get_name(2).is_empty());
	EXPECT_TRUE(errors.has_error("Index p_idx = 2 is out of bounds (data->path.size() = 2).", "get_name"));
	EXPECT_TRUE(path.get_subname(1).is_empty());
	EXPECT_TRUE(errors.has_error("Index p_idx = 1 is out of bounds (data->subpath.size() = 1).", "get_subname"));

	errors.clear();
	const NodePath empty;
	EXPECT_TRUE(empty.get_name(0).is_empty());
	EXPECT_TRUE(empty.get_subname(0).is_empty());
	EXPECT_TRUE(empty.get_concatenated_names().is_empty());
	EXPECT_TRUE(empty.get_concatenated_subnames().is_empty());
	ASSERT_EQ(errors.count(), 4u);
	for (const CapturedError &report : errors.reports()) {
		EXPECT_EQ(report.error, "Parameter \"data\" is null.");
	}
	EXPECT_EQ(errors.reports()[2].function, "get_concatenated_names");

	// The counts and the name lists never report.
	errors.clear();
	EXPECT_EQ(empty.get_name_count(), 0);
	EXPECT_TRUE(empty.get_names().is_empty());
	EXPECT_TRUE(empty.get_subnames().is_empty());
	EXPECT_TRUE(errors.empty());
}

TEST_F(NodePathTest, ConcatenationsJoinWithoutTheLeadingSlash) {
	const NodePath path(String("/a/b:c:d"));
	EXPECT_TRUE(path.get_concatenated_names() == "a/b");
	EXPECT_TRUE(path.get_concatenated_subnames() == "c:d");
	const NodePath property(String(":x"));
	EXPECT_TRUE(property.get_concatenated_names().is_empty());
	EXPECT_TRUE(property.get_concatenated_subnames() == "x");
}

TEST_F(NodePathTest, ConstructsFromNameLists) {
	EXPECT_TRUE(NodePath(Vector<StringName>(), false).is_empty());
	EXPECT_TRUE(NodePath(Vector<StringName>(), Vector<StringName>(), false).is_empty());
	const NodePath root(Vector<StringName>(), true);
	EXPECT_FALSE(root.is_empty());
	EXPECT_EQ(text_of(root), String("/"));

	const Vector<StringName> names = names_of({ "a", "b" });
	const NodePath path(names, names_of({ "c" }), true);
	EXPECT_EQ(text_of(path), String("/a/b:c"));
	EXPECT_TRUE(path == NodePath(String("/a/b:c")));
	// The lists come back sharing their buffers.
	EXPECT_EQ(path.get_names().ptr(), names.ptr());
}

TEST_F(NodePathTest, EqualPathsHashAlike) {
	const NodePath first(String("/root/a:b"));
	const NodePath second(String("/root/a:b"));
	// Equal with or without a cached hash on either side.
	EXPECT_TRUE(first == second);
	const uint32_t hash = first.hash();
	EXPECT_TRUE(first == second);
	EXPECT_TRUE(second == first);
	EXPECT_EQ(second.hash(), hash);

	const NodePath copy = first;
	EXPECT_TRUE(copy == first);
	EXPECT_EQ(copy.hash(), hash);

	EXPECT_FALSE(first == NodePath(String("/root/a:c")));
	EXPECT_FALSE(first == NodePath(String("/root/a")));
	EXPECT_FALSE(first == NodePath(String("/root/b:b")));
	EXPECT_FALSE(first == NodePath(String("/root:b")));
	EXPECT_FALSE(first == NodePath());
	EXPECT_TRUE(first != NodePath());
}

TEST_F(NodePathTest, RelativeAndAbsoluteHashesAreComplements) {
	for (const char *text : { "a/b:c", "a", ":c", "x/y/z" }) {
		SCOPED_TRACE(text);
		const NodePath relative{ String(text) };
		const NodePath absolute{ String("/") + String(text) };
		EXPECT_FALSE(relative == absolute);
		EXPECT_EQ(relative.hash(), ~absolute.hash());
	}

	// The names' and subnames' text hashes, mixed as one 64-bit key.
	uint64_t v = (uint64_t(text_hash("a/b")) << 32) | text_hash("c");
	v = ~v + (v << 18);
	v ^= v >> 31;
	v *= 21;
	v ^= v >> 11;
	v += v << 6;
	v ^= v >> 22;
	EXPECT_EQ(NodePath(String("/a/b:c")).hash(), uint32_t(v));
}

TEST_F(NodePathTest, KeysHashMaps) {
	HashMap<NodePath, int> map;
	map.insert(NodePath(String("/root/a")), 1);
	map.insert(NodePath(String("root/a")), 2);
	map.insert(NodePath(String("/root/a:position")), 3);
	EXPECT_EQ(map.get(NodePath(String("/root/a"))), 1);
	EXPECT_EQ(map.get(NodePath(String("root/a"))), 2);
	EXPECT_EQ(map.get(NodePath(String("/root/a:position"))), 3);
	EXPECT_FALSE(map.has(NodePath(String("/root/b"))));
}

struct SliceCase {
	const char *text;
	int begin;
	int end;
	const char *expected;
};

TEST_F(NodePathTest, SlicesNamesAndSubnamesAsOneSequence) {
	const SliceCase cases[] = {
		{ "a/b:c:d", 1, -1, "b:c" },
		{ "/a/b:c", 0, 2, "/a/b" },
		{ "a/b:c", -1, 3, ":c" },
		{ "/a/b", 1, 2, "b" },
		{ "/a/b:c", 0, 100, "/a/b:c" },
		{ "/a/b:c", -100, 1, "/a" },
		{ "a/b:c:d", 2, 4, ":c:d" },
		{ "/a", 1, 1, "" },
		// An absolute path with no names keeps its root when the slice starts at 0.
		{ "/", 0, 0, "/" },
		{ "", 0, 0, "" },
	};
	ErrorCapture errors;
	for (const SliceCase &c : cases) {
		SCOPED_TRACE(testing::Message() << c.text << " " << c.begin << " " << c.end);
		const NodePath sliced = NodePath(String(c.text)).slice(c.begin, c.end);
		EXPECT_EQ(text_of(sliced), String(c.expected));
	}
	EXPECT_TRUE(errors.empty());
}

TEST_F(NodePathTest, ABackwardSliceReportsOnce) {
	ErrorCapture errors;
	const NodePath sliced = NodePath(String("a/b:c")).slice(2, 1);
	EXPECT_TRUE(sliced.is_empty());
	ASSERT_EQ(errors.count(), 1u);
	EXPECT_EQ(errors.last().error, "Condition \"begin > end\" is true. Returning: result");
	EXPECT_EQ(errors.last().function, "slice");
}

TEST_F(NodePathTest, PropertyPathJoinsTheNamesIntoOneSubname) {
	EXPECT_EQ(text_of(NodePath(String("a/b:c")).get_as_property_path()), String(":a/b:c"));
	EXPECT_EQ(text_of(NodePath(String("/a")).get_as_property_path()), String(":a"));
	const NodePath property_only(String(":x:y"));
	const NodePath same = property_only.get_as_property_path();
	EXPECT_TRUE(same == property_only);
	EXPECT_EQ(same.get_subname_count(), 2);
	EXPECT_TRUE(NodePath().get_as_property_path().is_empty());
	const NodePath joined = NodePath(String("a/b:c")).get_as_property_path();
	EXPECT_EQ(joined.get_name_count(), 0);
	EXPECT_TRUE(joined.get_subname(0) == "a/b");
}

struct RelativeCase {
	const char *from;
	const char *to;
	const char *expected;
};

TEST_F(NodePathTest, RelativePathsBetweenAbsolutePaths) {
	const RelativeCase cases[] = {
		{ "/root/a/b", "/root/c", "../../c" },
		{ "/root/a", "/root/a/x", "x" },
		{ "/root/a", "/root/a:position", ".:position" },
		{ "/root/a", "/root/a", "." },
		{ "/root/a", "/other", "../../other" },
		{ "/", "/root/a:x", "root/a:x" },
	};
	ErrorCapture errors;
	for (const RelativeCase &c : cases) {
		SCOPED_TRACE(c.from);
		const NodePath relative = NodePath(String(c.from)).rel_path_to(NodePath(String(c.to)));
		EXPECT_EQ(text_of(relative), String(c.expected));
		EXPECT_FALSE(relative.is_absolute());
	}
	EXPECT_TRUE(errors.empty());

	EXPECT_TRUE(NodePath(String("root/a")).rel_path_to(NodePath(String("/root/b"))).is_empty());
	EXPECT_TRUE(errors.has_error("Condition \"!is_absolute()\" is true. Returning: NodePath()", "rel_path_to"));
	errors.clear();
	EXPECT_TRUE(NodePath(String("/root/a")).rel_path_to(NodePath(String("root/b"))).is_empty());
	EXPECT_TRUE(errors.has_error("Condition \"!p_np.is_absolute()\" is true. Returning: NodePath()", "rel_path_to"));
	EXPECT_EQ(errors.count(), 1u);
}

struct TextCase {
	const char *text;
	const char *expected;
};

TEST_F(NodePathTest, SimplifyFoldsPeriodsAndParents) {
	const TextCase cases[] = {
		{ "./a", "a" },
		{ "a/b/../c", "a/c" },
		{ "a/..", "." },
		{ "../a", "../a" },
		{ "../../b", "../../b" },
		{ "a/../../b", "../b" },
		{ ".", "." },
		{ "a/./.", "a" },
		{ "/root/./a/../b:x", "/root/b:x" },
		{ ":x", ":x" },
	};
	for (const TextCase &c : cases) {
		SCOPED_TRACE(c.text);
		NodePath path{ String(c.text) };
		const uint32_t hash_before = path.hash();
		path.simplify();
		EXPECT_EQ(text_of(path), String(c.expected));
		// The cached text and hash follow the change.
		const NodePath expected{ String(c.expected) };
		EXPECT_EQ(path.hash(), expected.hash());
		EXPECT_TRUE(path == expected);
		if (String(c.text) == String(c.expected)) {
			EXPECT_EQ(path.hash(), hash_before);
		}
	}
	NodePath empty;
	empty.simplify();
	EXPECT_TRUE(empty.is_empty());
}

TEST_F(NodePathTest, SimplifiedLeavesSharersUnchanged) {
	const NodePath path(String("a/./b"));
	const NodePath sharer = path;
	const NodePath simple = path.simplified();
	EXPECT_EQ(text_of(simple), String("a/b"));
	EXPECT_EQ(text_of(path), String("a/./b"));
	EXPECT_EQ(text_of(sharer), String("a/./b"));
	EXPECT_TRUE(NodePath().simplified().is_empty());
}

TEST_F(NodePathTest, InPlaceChangesLeaveCopiesUsedAsKeysAlone) {
	const NodePath key(String("/root/./a"));
	HashMap<NodePath, int> map;
	map.insert(key, 7);

	NodePath changed = key;
	changed.simplify();
	EXPECT_EQ(text_of(changed), String("/root/a"));
	EXPECT_EQ(text_of(key), String("/root/./a"));
	EXPECT_EQ(map.get(key), 7);
	EXPECT_EQ(map.get(NodePath(String("/root/./a"))), 7);
	EXPECT_FALSE(map.has(changed));

	NodePath prepended = key;
	prepended.prepend_period();
	EXPECT_EQ(text_of(prepended), String("/./root/./a"));
	EXPECT_EQ(text_of(key), String("/root/./a"));
	EXPECT_EQ(map.get(key), 7);
}

TEST_F(NodePathTest, PrependPeriodAddsOneLeadingPeriod) {
	NodePath path(String("a/b"));
	const uint32_t hash_before = path.hash();
	path.prepend_period();
	EXPECT_EQ(text_of(path), String("./a/b"));
	EXPECT_NE(path.hash(), hash_before);
	EXPECT_EQ(path.hash(), NodePath(String("./a/b")).hash());

	NodePath already(String("./a"));
	already.prepend_period();
	EXPECT_EQ(text_of(already), String("./a"));

	NodePath property(String(":x"));
	property.prepend_period();
	EXPECT_EQ(text_of(property), String(":x"));

	NodePath empty;
	empty.prepend_period();
	EXPECT_TRUE(empty.is_empty());
}

} // namespace
