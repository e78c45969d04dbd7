#include "tests/core/string/string_test_support.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
	const char *path;
	const char *expected;
};

struct PathPairCase {
	const char *from;
	const char *to;
	const char *expected;
};

} // namespace

TEST(StringPaths, SimplifyPath) {
	const PathCase cases[] = {
		{ "res://a/./b/../c", "res://a/c" },
		{ "res://../a", "res://../a" },
		{ "/../a", "/a" },
		{ "a/../../b", "../b" },
		{ "a/b/../../..", ".." },
		{ "../../a", "../../a" },
		{ "C:/x/../y", "C:/y" },
		{ "C:/..", "C:/" },
		{ "C:\\x\\..\\y", "C:/y" },
		{ "a\\b//c", "a/b/c" },
		{ "\\\\srv\\share\\x", "\\\\srv/share/x" },
		{ "//srv/share/../x", "//srv/x" },
		{ "ftp://h/a/..", "ftp://h" },
		{ "user://saves//./slot1/", "user://saves/slot1" },
		{ "/", "/" },
		{ "./", "" },
		{ "", "" },
		{ "a/b:/c/../d", "a/b:/d" },
	};
	for (const PathCase &c : cases) {
		EXPECT_EQ(String(c.path).simplify_path(), String(c.expected)) << c.path;
	}
	const String simple = "res://a/b";
	EXPECT_EQ(simple.simplify_path().ptr(), simple.ptr());
}

TEST(StringPaths, AbsoluteRelativeAndNetworkPaths) {
	for (const char *absolute : { "/", "\\", "res://x", "C:\\x", "C:/x", "a/b:/c", "//srv/share" }) {
		EXPECT_TRUE(String(absolute).is_absolute_path()) << absolute;
		EXPECT_FALSE(String(absolute).is_relative_path()) << absolute;
	}
	for (const char *relative : { "", "a/b", "a", "C:", "./x" }) {
		EXPECT_FALSE(String(relative).is_absolute_path()) << relative;
		EXPECT_TRUE(String(relative).is_relative_path()) << relative;
	}
	EXPECT_TRUE(String("//srv").is_unc_path());
	EXPECT_TRUE(String("\\\\srv").is_unc_path());
	EXPECT_FALSE(String("/").is_unc_path());
	EXPECT_FALSE(String("/\\srv").is_unc_path());
}

TEST(StringPaths, BaseDirectory) {
	const PathCase cases[] = {
		{ "user://saves/game.dat", "user://saves" },
		{ "res://a/b.png", "res://a" },
		{ "res://b.png", "res://" },
		{ "//srv/share/dir/f", "//srv/share/dir" },
		{ "//srv/share/f", "//srv/share/" },
		{ "//srv/share", "//srv" },
		{ "\\\\srv\\share\\dir\\f", "\\\\srv\\share\\dir" },
		{ "/x", "/" },
		{ "/a/b/", "/a/b" },
		{ "a/b", "a" },
		{ "file.txt", "" },
		{ "C:\\a\\b", "C:\\a" },
		{ "C:/a", "C:/" },
		{ "", "" },
	};
	for (const PathCase &c : cases) {
		EXPECT_EQ(String(c.path).get_base_dir(), String(c.expected)) << c.path;
	}
}

TEST(StringPaths, FileExtensionAndBaseName) {
	EXPECT_EQ(String("res://a/b.png").get_file(), String("b.png"));
	EXPECT_EQ(String("a\\b\\c.txt").get_file(), String("c.txt"));
	EXPECT_EQ(String("name").get_file(), String("name"));
	EXPECT_EQ(String("dir/").get_file(), String());

	EXPECT_EQ(String("a.b/c").get_extension(), String());
	EXPECT_EQ(String("archive.tar.gz").get_extension(), String("gz"));
	EXPECT_EQ(String(".hidden").get_extension(), String("hidden"));
	EXPECT_EQ(String("noext").get_extension(), String());
	EXPECT_EQ(String("a.b\\c").get_extension(), String());

	EXPECT_EQ(String("a.b/c").get_basename(), String("a.b/c"));
	EXPECT_EQ(String("x.png").get_basename(), String("x"));
	EXPECT_EQ(String("res://d/archive.tar.gz").get_basename(), String("res://d/archive.tar"));
}

TEST(StringPaths, PathJoin) {
	EXPECT_EQ(String("a/").path_join("b"), String("a/b"));
	EXPECT_EQ(String("a").path_join("/b"), String("a/b"));
	EXPECT_EQ(String("a").path_join("b"), String("a/b"));
	EXPECT_EQ(String().path_join("b"), String("b"));
	EXPECT_EQ(String("a/").path_join("/b"), String("a//b"));
	EXPECT_EQ(String("a\\").path_join("b"), String("a\\/b"));
	EXPECT_EQ(String("res://").path_join("x.png"), String("res://x.png"));
}

TEST(StringPaths, PathTo) {
	const PathPairCase cases[] = {
		{ "res://a/b/", "res://a/c/", "../c/" },
		{ "res://a/b", "res://a/b/c/d", "c/d/" },
		{ "/x", "/x", "./" },
		{ "/a/b/c", "/a/d", "../../d/" },
		{ "user://saves", "user://saves/old", "old/" },
		{ "C:/a", "C:/b", "../b/" },
		{ "C:\\a\\b", "C:/a/c", "../c/" },
		{ "C:/a", "D:/a", "D:/a" },
		{ "C:\\a", "D:\\a", "D:\\a" },
		{ "a/b", "a/c", "../c/" },
		{ "res://a", "user://a", "user://a" },
		// From the root no level is climbed.
		{ "/", "/a", "a/" },
		{ "res://", "res://a/b", "a/b/" },
		{ "/a", "/", "../" },
	};
	for (const PathPairCase &c : cases) {
		EXPECT_EQ(String(c.from).path_to(c.to), String(c.expected)) << c.from << " -> " << c.to;
	}
}

TEST(StringPaths, PathToFile) {
	const PathPairCase cases[] = {
		{ "res://a/b/", "res://a/c/f.png", "../c/f.png" },
		{ "res://a", "res://a/f.png", "./f.png" },
		{ "C:\\a\\b", "C:\\a\\f.txt", "../f.txt" },
		{ "C:/a", "D:/a/f.txt", "D:/a/f.txt" },
		{ "C:/a", "D:\\a\\f.txt", "D:\\a\\f.txt" },
	};
	for (const PathPairCase &c : cases) {
		EXPECT_EQ(String(c.from).path_to_file(c.to), String(c.expected)) << c.from << " -> " << c.to;
	}
}

TEST(StringPaths, ResourceFiles) {
	EXPECT_TRUE(String("res://a/b.tres").is_resource_file());
	EXPECT_FALSE(String("res://a/b.tres::1").is_resource_file());
	EXPECT_FALSE(String("user://a.tres").is_resource_file());
	EXPECT_FALSE(String("a.tres").is_resource_file());
}

TEST(StringPaths, FileNames) {
	EXPECT_TRUE(String("a.txt").is_valid_filename());
	EXPECT_TRUE(String(U"r\u00e9sum\u00e9 v2.txt").is_valid_filename());
	for (const char *invalid : { " a.txt", "a.txt\t", "", "a:b", "a/b", "a\\b", "a?", "a*", "a\"", "a|", "50%", "<a>" }) {
		EXPECT_FALSE(String(invalid).is_valid_filename()) << invalid;
	}
	EXPECT_EQ(String("a:b?").validate_filename(), String("a_b_"));
	EXPECT_EQ(String("  x<y>|z  ").validate_filename(), String("x_y__z"));
	EXPECT_EQ(String(":/\\?*\"|%<>").validate_filename(), String("__________"));
	const String valid = "fine.txt";
	EXPECT_EQ(valid.validate_filename().ptr(), valid.ptr());
}

TEST(StringPaths, NodeNames) {
	EXPECT_EQ(String("a.b@c").validate_node_name(), String("a_b_c"));
	EXPECT_EQ(String("x:y/z\"w%v").validate_node_name(), String("x_y_z_w_v"));
	const String valid = "Player2";
	EXPECT_EQ(valid.validate_node_name().ptr(), valid.ptr());
	EXPECT_EQ(String::get_invalid_node_name_characters(), String(". : @ / \" %"));
	EXPECT_EQ(String::get_invalid_node_name_characters(true), String(". : / \" %"));
}
