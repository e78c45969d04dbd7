#include "core/io/file_access.h"
#include "core/io/pack_registry.h"
#include "core/io/pack_source.h"
#include "core/io/resource_uid.h"

#include "tests/core/io/pack_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A source that registers nothing itself and remembers the paths it was asked to open.
class RecordingSource : public PackSource {
public:
	std::vector<std::string> asked_files;
	bool accepts = false;
	int offers = 0;

	bool try_open_pack(const String &p_path, bool p_replace_files, uint64_t p_offset) override {
		offers++;
		return accepts;
	}
	Ref<FileAccess> get_file(const String &p_path, const PackedFileEntry &p_entry) override {
		asked_files.push_back(utf8_of(p_path));
		return Ref<FileAccess>();
	}
};

class PackRegistryTest : public PackTest {
protected:
	RecordingSource *source = nullptr;
	const uint8_t digest[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };

	void SetUp() override {
		PackTest::SetUp();
		source = memnew(RecordingSource);
		registry->register_source(source);
	}

	void add(const char *p_path, const char *p_pack = "one.pck", bool p_replace = true, bool p_delta = false) {
		registry->register_file(p_pack, p_path, 100, 10, digest, source, p_replace, false, false, p_delta);
	}

	std::string pack_of(const char *p_path) {
		PackedFileEntry entry;
		return registry->get_entry(p_path, entry) ? utf8_of(entry.pack) : "<none>";
	}

	std::vector<std::string> listing(const char *p_dir) {
		Ref<DirAccess> dir = registry->open_packed_directory(p_dir);
		std::vector<std::string> names;
		if (dir.is_null()) {
			return names;
		}
		dir->list_dir_begin();
		for (String name = dir->next_entry(); !name.is_empty(); name = dir->next_entry()) {
			names.push_back(utf8_of(name) + (dir->current_is_dir() ? "/" : ""));
		}
		return names;
	}
};

TEST_F(PackRegistryTest, SpellingsOfOnePathFindOneEntry) {
	add("res://a/b.png");
	const struct {
		const char *path;
		bool found;
	} cases[] = {
		{ "res://a/b.png", true },
		{ "a/b.png", true },
		{ "res://a/./b.png", true },
		{ "res://a//b.png", true },
		{ "res://x/../a/b.png", true },
		{ "res://a\\b.png", true },
		{ "res://A/b.png", false },
		{ "res://a/b.PNG", false },
		{ "user://a/b.png", false },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(registry->contains_file(c.path), c.found) << c.path;
	}
	uint8_t stored[16] = {};
	ASSERT_TRUE(registry->find_file_md5("a/b.png", stored));
	EXPECT_EQ(memcmp(stored, digest, 16), 0);
}

TEST_F(PackRegistryTest, AResourceIdIsResolvedButTheSourceGetsItUnchanged) {
	ResourceUID uids;
	const ResourceUID::ID id = uids.text_to_id("uid://abc");
	ASSERT_NE(id, ResourceUID::INVALID_ID);
	uids.add_id(id, "res://a/b.png");
	add("a/b.png");

	EXPECT_TRUE(registry->contains_file("uid://abc"));
	EXPECT_FALSE(registry->contains_file("uid://abd"));
	EXPECT_TRUE(registry->open_packed_file("uid://abc").is_null());
	EXPECT_EQ(source->asked_files, std::vector<std::string>{ "uid://abc" });
}

TEST_F(PackRegistryTest, ReplaceFilesDecidesWhichPackWins) {
	add("x.txt", "first.pck");
	add("res://x.txt", "second.pck", false);
	EXPECT_EQ(pack_of("x.txt"), "first.pck");
	add("x.txt", "second.pck", true);
	EXPECT_EQ(pack_of("x.txt"), "second.pck");
	EXPECT_EQ(listing("res://"), std::vector<std::string>{ "x.txt" });
}

TEST_F(PackRegistryTest, DeltaPatchesAreListedButAreNoFile) {
	add("d/p.bin", "patch.pck", true, true);
	EXPECT_FALSE(registry->contains_file("d/p.bin"));
	EXPECT_TRUE(registry->has_patches("d/p.bin"));
	EXPECT_EQ(listing("res://d"), std::vector<std::string>{ "p.bin" });

	// A full entry discards the patches before it; later ones pile up in order.
	add("d/p.bin", "full.pck");
	EXPECT_FALSE(registry->has_patches("d/p.bin"));
	add("d/p.bin", "patch2.pck", true, true);
	add("d/p.bin", "patch3.pck", true, true);
	const List<PackedFileEntry> patches = registry->get_patches("d/p.bin");
	ASSERT_EQ(patches.size(), 2);
	EXPECT_EQ(utf8_of(patches.front()->get().pack), "patch2.pck");
	EXPECT_EQ(pack_of("d/p.bin"), "full.pck");
}

TEST_F(PackRegistryTest, RemovalKeepsTheEmptiedDirectory) {
	registry->unregister_file("res://never/there.txt");
	EXPECT_TRUE(registry->collect_file_paths().is_empty());

	add("a/b/c.txt");
	add("a/d.txt");
	registry->unregister_file("a/b/c.txt");
	EXPECT_FALSE(registry->contains_file("a/b/c.txt"));
	EXPECT_TRUE(registry->contains_directory("res://a/b"));
	EXPECT_TRUE(listing("res://a/b").empty());
	EXPECT_EQ(listing("res://a"), (std::vector<std::string>{ "b/", "d.txt" }));
}

TEST_F(PackRegistryTest, MountingAsksSourcesInOrderUntilOneAccepts) {
	EXPECT_EQ(registry->mount_pack("nothing.bin"), ERR_FILE_UNRECOGNIZED);
	EXPECT_EQ(source->offers, 1);
	RecordingSource *later = memnew(RecordingSource);
	registry->register_source(later);
	source->accepts = true;
	EXPECT_EQ(registry->mount_pack("any.bin"), OK);
	EXPECT_EQ(later->offers, 0);
}

TEST_F(PackRegistryTest, CollectedPathsAndClearing) {
	EXPECT_TRUE(registry->collect_file_paths().is_empty());
	add("top.txt");
	add("dir/sub/file.ext");
	const HashSet<String> paths = registry->collect_file_paths();
	EXPECT_EQ(paths.size(), 2);
	EXPECT_TRUE(paths.has("top.txt"));
	EXPECT_TRUE(paths.has("dir/sub/file.ext"));

	registry->clear_all();
	EXPECT_FALSE(registry->contains_file("top.txt"));
	EXPECT_TRUE(registry->collect_file_paths().is_empty());
	EXPECT_TRUE(listing("res://").empty());
}

TEST_F(PackRegistryTest, ADisabledRegistryIsNotAsked) {
	add("res://only/in/pack.txt");
	EXPECT_TRUE(FileAccess::exists("res://only/in/pack.txt"));
	registry->set_disabled(true);
	EXPECT_FALSE(FileAccess::exists("res://only/in/pack.txt"));
}

} // namespace
