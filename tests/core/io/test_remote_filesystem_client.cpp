#include "core/io/compression.h"
#include "core/io/file_access.h"
#include "core/io/remote_filesystem_client.h"

#include "tests/core/io/file_access_test_support.h"
#include "tests/core/io/stream_peer_test_support.h"
#include "tests/support/error_capture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The platform layer as the remote server sees it: its name and texture family.
class RemoteTestOS : public FolderTestOS {
public:
	String name = "Windows";
	int32_t texture_preference = 0;

	String get_name() const override { return name; }
	int32_t get_texture_format_preference() const override { return texture_preference; }
};

// What the client sent before the reply.
struct Handshake {
	std::string magic;
	uint32_t version = 0;
	std::string password; // Always 32 bytes.
	std::vector<std::string> tags;
	uint32_t list_length = 0;
	std::string list; // Decompressed.
	bool complete = false;
};

bool read_exact(int p_fd, void *r_bytes, size_t p_count) {
	uint8_t *bytes = static_cast<uint8_t *>(r_bytes);
	size_t total = 0;
	while (total < p_count) {
		const ssize_t received = recv(p_fd, bytes + total, p_count - total, 0);
		if (received <= 0) {
			return false;
		}
		total += size_t(received);
	}
	return true;
}

bool read_u32(int p_fd, uint32_t &r_value) {
	uint8_t bytes[4];
	if (!read_exact(p_fd, bytes, 4)) {
		return false;
	}
	r_value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
	return true;
}

bool read_text(int p_fd, uint32_t p_length, std::string &r_text) {
	r_text.assign(p_length, '\0');
	return p_length == 0 || read_exact(p_fd, r_text.data(), p_length);
}

// The server's reply, written field by field.
class Reply {
public:
	std::string bytes;

	Reply &u32(uint32_t p_value) {
		for (int i = 0; i < 4; i++) {
			bytes.push_back(char(p_value >> (8 * i)));
		}
		return *this;
	}
	Reply &u64(uint64_t p_value) {
		for (int i = 0; i < 8; i++) {
			bytes.push_back(char(p_value >> (8 * i)));
		}
		return *this;
	}
	Reply &text(const std::string &p_text) {
		u32(uint32_t(p_text.size()));
		bytes += p_text;
		return *this;
	}
	Reply &record(const std::string &p_path, uint64_t p_time) { return text(p_path).u64(p_time); }
	Reply &body(const std::string &p_content) {
		u64(p_content.size());
		bytes += p_content;
		return *this;
	}
};

// A file server on the loopback interface that takes one connection, reads the client's handshake,
// answers with a fixed reply and closes.
class FakeServer {
	int listener = -1;
	std::thread thread;

	void serve(std::string p_reply) {
		const int connection = accept(listener, nullptr, nullptr);
		if (connection < 0) {
			return;
		}
		read_handshake(connection);
		size_t sent = 0;
		while (sent < p_reply.size()) {
			const ssize_t count = send(connection, p_reply.data() + sent, p_reply.size() - sent, MSG_NOSIGNAL);
			if (count <= 0) {
				break;
			}
			sent += size_t(count);
		}
		close(connection);
	}

	void read_handshake(int p_fd) {
		char head[40];
		if (!read_exact(p_fd, head, sizeof(head))) {
			return;
		}
		handshake.magic.assign(head, 4);
		memcpy(&handshake.version, head + 4, 4);
		handshake.password.assign(head + 8, 32);
		uint32_t tag_count = 0;
		if (!read_u32(p_fd, tag_count) || tag_count > 16) {
			return;
		}
		for (uint32_t i = 0; i < tag_count; i++) {
			uint32_t length = 0;
			std::string tag;
			if (!read_u32(p_fd, length) || length > 64 || !read_text(p_fd, length, tag)) {
				return;
			}
			handshake.tags.push_back(tag);
		}
		if (!read_u32(p_fd, handshake.list_length)) {
			return;
		}
		if (handshake.list_length > 0) {
			uint32_t compressed_length = 0;
			std::string compressed;
			if (!read_u32(p_fd, compressed_length) || compressed_length > (1u << 20) ||
					!read_text(p_fd, compressed_length, compressed)) {
				return;
			}
			handshake.list.assign(handshake.list_length, '\0');
			const int64_t size = Compression::decompress(reinterpret_cast<uint8_t *>(handshake.list.data()),
					handshake.list_length, reinterpret_cast<const uint8_t *>(compressed.data()), compressed_length,
					Compression::MODE_ZSTD);
			if (size != int64_t(handshake.list_length)) {
				handshake.list = "<corrupt>";
			}
		}
		handshake.complete = true;
	}

public:
	Handshake handshake;
	int port = 0;

	explicit FakeServer(const Reply &p_reply) {
		listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof(address);
		if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 || listen(listener, 1) != 0 ||
				getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
			return;
		}
		port = ntohs(address.sin_port);
		thread = std::thread(&FakeServer::serve, this, p_reply.bytes);
	}
	// Waits for the exchange to end; the handshake may be read after this.
	void finish() {
		if (thread.joinable()) {
			thread.join();
		}
	}
	~FakeServer() {
		finish();
		if (listener >= 0) {
			close(listener);
		}
	}
};

// A port on which nothing listens.
int closed_port() {
	const int fd = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = {};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof(address);
	bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address));
	getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
	close(fd);
	return ntohs(address.sin_port);
}

std::vector<std::string> lines_of(const std::string &p_text) {
	std::vector<std::string> lines;
	size_t start = 0;
	while (start < p_text.size()) {
		const size_t end = p_text.find('\n', start);
		lines.push_back(p_text.substr(start, end == std::string::npos ? std::string::npos : end - start));
		if (end == std::string::npos) {
			break;
		}
		start = end + 1;
	}
	return lines;
}

bool has_message(const ErrorCapture &p_errors, const std::string &p_message) {
	for (const CapturedError &report : p_errors.reports()) {
		if (report.message == p_message) {
			return true;
		}
	}
	return false;
}

class RemoteFilesystemTest : public testing::Test {
protected:
	IoTempFolder folder;
	RemoteTestOS os;

	static void SetUpTestSuite() {
		ensure_network_classes();
		ensure_platform_sockets();
	}

	std::string content(const char *p_name) const { return folder.at("cache/remote_filesystem_files/") + p_name; }
	std::string cache_list() const { return read_native_file(folder.at("cache/remote_filesystem.cache")); }
	uint64_t modified_time(const char *p_name) const {
		return FileAccess::get_modified_time(String(content(p_name).c_str()));
	}
	void make_content_folder() const {
		mkdir(folder.at("cache").c_str(), 0755);
		mkdir(folder.at("cache/remote_filesystem_files").c_str(), 0755);
	}

	Error sync(FakeServer &p_server, const String &p_password, String &r_folder) {
		const Error err = os.setup_remote_filesystem("127.0.0.1", p_server.port, p_password, r_folder);
		p_server.finish();
		return err;
	}
};

TEST_F(RemoteFilesystemTest, TheHandshakeCarriesMagicPasswordAndTags) {
	struct Case {
		const char *name;
		String password;
		int32_t preference;
		std::string expected_password;
		std::vector<std::string> expected_tags;
	};
	const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
	const std::vector<Case> cases = {
		{ "empty password", "", 0, std::string(32, '\0'), { "windows", "bptc", "s3tc" } },
		{ "long password", String(forty.c_str()), 0, forty.substr(0, 32), { "windows", "bptc", "s3tc" } },
		{ "wide characters", String(U"\u0141a"), 1, std::string("\x41" "a") + std::string(30, '\0'),
				{ "windows", "etc2", "astc" } },
		{ "no texture family", "pw", 7, std::string("pw") + std::string(30, '\0'), { "windows" } },
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		os.texture_preference = c.preference;
		FakeServer server(Reply().u32(0));
		String folder_path = folder.text_at("cache");
		ASSERT_EQ(sync(server, c.password, folder_path), OK);
		ASSERT_TRUE(server.handshake.complete);
		EXPECT_EQ(server.handshake.magic, "ORFS");
		EXPECT_EQ(server.handshake.version, 1u);
		EXPECT_EQ(server.handshake.password, c.expected_password);
		EXPECT_EQ(server.handshake.tags, c.expected_tags);
		EXPECT_EQ(server.handshake.list_length, 0u);
		EXPECT_EQ(utf8_of(folder_path), folder.at("cache/remote_filesystem_files"));
	}
}

TEST_F(RemoteFilesystemTest, FilesArriveAndTheNextRunSendsWhatItHolds) {
	make_content_folder();
	ASSERT_TRUE(write_native_file(content("gone.txt"), "old"));
	Reply first;
	first.u32(3).record("a.txt", 100).record("sub/dir/b.bin", 200).record("gone.txt", 0);
	first.body("alpha").body(std::string("\0\1\2", 3));
	FakeServer server(first);
	// A relative folder is made absolute.
	const std::filesystem::path working_folder = std::filesystem::current_path();
	std::filesystem::current_path(folder.get());
	String folder_path = "cache";
	const Error first_err = sync(server, "", folder_path);
	std::filesystem::current_path(working_folder);
	ASSERT_EQ(first_err, OK);
	EXPECT_EQ(utf8_of(folder_path), folder.at("cache/remote_filesystem_files"));
	EXPECT_EQ(read_native_file(content("a.txt")), "alpha");
	EXPECT_EQ(read_native_file(content("sub/dir/b.bin")), std::string("\0\1\2", 3));
	EXPECT_EQ(read_native_file(content("gone.txt")), "<missing>");
	const std::vector<std::string> expected = {
		"1",
		"a.txt::100::" + std::to_string(modified_time("a.txt")),
		"sub/dir/b.bin::200::" + std::to_string(modified_time("sub/dir/b.bin")),
	};
	EXPECT_EQ(lines_of(cache_list()), expected);

	// Nothing changed on the server: the entries are sent, kept and written again.
	FakeServer second(Reply().u32(0));
	folder_path = folder.text_at("cache");
	ASSERT_EQ(sync(second, "", folder_path), OK);
	EXPECT_EQ(second.handshake.list, "a.txt::100\nsub/dir/b.bin::200\n");
	EXPECT_EQ(second.handshake.list_length, second.handshake.list.size());
	EXPECT_EQ(lines_of(cache_list()), expected);
}

TEST_F(RemoteFilesystemTest, TheCacheListKeepsOnlyEntriesThatStillHold) {
	make_content_folder();
	ASSERT_TRUE(write_native_file(content("kept.txt"), "k"));
	ASSERT_TRUE(write_native_file(content("stale.txt"), "s"));
	ASSERT_TRUE(write_native_file(folder.at("outside.txt"), "must stay"));
	const std::string kept_time = std::to_string(modified_time("kept.txt"));
	const std::string list = "1\n"
							 "kept.txt::5::" +
			kept_time + "\n" +
			"stale.txt::6::12345\n"
			"missing.txt::7::1\n"
			"../../outside.txt::8::1\n"
			"two::fields\n"
			"after.txt::9::" +
			kept_time + "\n";
	ASSERT_TRUE(write_native_file(folder.at("cache/remote_filesystem.cache"), list));
	FakeServer server(Reply().u32(0));
	String folder_path = folder.text_at("cache");
	ASSERT_EQ(sync(server, "", folder_path), OK);
	EXPECT_EQ(server.handshake.list, "kept.txt::5\n");
	EXPECT_EQ(read_native_file(content("stale.txt")), "<missing>");
	EXPECT_EQ(read_native_file(folder.at("outside.txt")), "must stay");
	EXPECT_EQ(lines_of(cache_list()), (std::vector<std::string>{ "1", "kept.txt::5::" + kept_time }));

	// A list of another version counts as none.
	ASSERT_TRUE(write_native_file(folder.at("cache/remote_filesystem.cache"), "2\nkept.txt::5::" + kept_time + "\n"));
	FakeServer other(Reply().u32(0));
	folder_path = folder.text_at("cache");
	ASSERT_EQ(sync(other, "", folder_path), OK);
	EXPECT_EQ(other.handshake.list_length, 0u);
}

TEST_F(RemoteFilesystemTest, ALostConnectionDeletesTheFilesStillToCome) {
	make_content_folder();
	ASSERT_TRUE(write_native_file(content("b.txt"), "old b"));
	ASSERT_TRUE(write_native_file(content("c.txt"), "old c"));
	Reply reply;
	reply.u32(3).record("a.txt", 1).record("b.txt", 2).record("c.txt", 3).body("new a").u64(100).bytes += "partial";
	FakeServer server(reply);
	ErrorCapture errors;
	String folder_path = folder.text_at("cache");
	ASSERT_EQ(sync(server, "", folder_path), OK);
	EXPECT_TRUE(errors.has_error("Error retrieving file from remote filesystem: 'b.txt'."));
	EXPECT_EQ(read_native_file(content("a.txt")), "new a");
	EXPECT_EQ(read_native_file(content("b.txt")), "<missing>");
	EXPECT_EQ(read_native_file(content("c.txt")), "<missing>");
	EXPECT_EQ(lines_of(cache_list()),
			(std::vector<std::string>{ "1", "a.txt::1::" + std::to_string(modified_time("a.txt")) }));
}

TEST_F(RemoteFilesystemTest, ABodyOfTwoGibibytesOrMoreIsAFailedRead) {
	make_content_folder();
	ASSERT_TRUE(write_native_file(content("big.bin"), "old"));
	Reply reply;
	reply.u32(2).record("big.bin", 1).record("next.txt", 2).u64(uint64_t(1) << 31).body("never read");
	FakeServer server(reply);
	ErrorCapture errors;
	String folder_path = folder.text_at("cache");
	ASSERT_EQ(sync(server, "", folder_path), OK);
	EXPECT_TRUE(errors.has_error("Error retrieving file from remote filesystem: 'big.bin'."));
	EXPECT_EQ(read_native_file(content("big.bin")), "<missing>");
	EXPECT_EQ(read_native_file(content("next.txt")), "<missing>");
	EXPECT_EQ(lines_of(cache_list()), std::vector<std::string>{ "1" });
}

TEST_F(RemoteFilesystemTest, PathsLeavingTheContentFolderFailTheWholeCall) {
	const std::vector<std::string> paths = { "", "..", "../x", "a/../../b", "/abs", "\\abs", "C:/x", "a\\..\\b", "c:x" };
	for (const std::string &path : paths) {
		SCOPED_TRACE(path);
		Reply reply;
		reply.u32(2).record("fine.txt", 1).record(path, 2).body("f").body("x");
		FakeServer server(reply);
		ErrorCapture errors;
		String folder_path = folder.text_at("cache");
		EXPECT_EQ(sync(server, "", folder_path), ERR_CONNECTION_ERROR);
		EXPECT_TRUE(has_message(errors, "Invalid file name received from remote filesystem."));
		EXPECT_EQ(utf8_of(folder_path), folder.at("cache"));
		EXPECT_EQ(read_native_file(content("fine.txt")), "<missing>");
		EXPECT_EQ(cache_list(), "<missing>");
	}
}

TEST_F(RemoteFilesystemTest, HostsThatCannotBeReached) {
	ErrorCapture errors;
	String folder_path = folder.text_at("cache");
	EXPECT_EQ(os.setup_remote_filesystem("no-such-host.invalid", 1, "", folder_path), ERR_INVALID_PARAMETER);
	EXPECT_TRUE(has_message(errors, "Unable to resolve remote filesystem server hostname: 'no-such-host.invalid'."));

	const int port = closed_port();
	EXPECT_EQ(os.setup_remote_filesystem("127.0.0.1", port, "", folder_path), ERR_CANT_CONNECT);
	EXPECT_TRUE(has_message(errors, 
			"Connection to remote file server (127.0.0.1, port " + std::to_string(port) + ") failed."));
	EXPECT_EQ(utf8_of(folder_path), folder.at("cache"));
}

TEST(RemoteFilesystemPaths, OnlyRelativePathsInsideTheFolderAreValid) {
	const std::vector<std::pair<const char *, bool>> cases = {
		{ "a.txt", true },
		{ "dir/sub/file.bin", true },
		{ "dots..in.name", true },
		{ "", false },
		{ "..", false },
		{ "dir/../../x", false },
		{ "dir\\..\\x", false },
		{ "/etc/passwd", false },
		{ "\\\\server\\share", false },
		{ "D:/x", false },
		{ "name:stream", false },
	};
	for (const auto &[path, valid] : cases) {
		EXPECT_EQ(RemoteFilesystemClient::is_valid_relative_path(String(path)), valid) << path;
	}
}

} // namespace
