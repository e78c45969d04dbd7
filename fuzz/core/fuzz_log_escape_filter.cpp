#include "core/io/dir_access_windows.h"
#include "core/io/file_access_windows.h"
#include "core/io/logger.h"
#include "core/os/atomic_flag.h"
#include "core/os/memory.h"
#include "core/string/print_string.h"

#include "fuzz/core/fuzz_engine_setup.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Printed text from anywhere: whatever a line holds, the log file gets it whole, less exactly the
// terminal sequences (escape, '[', digits and ';', one letter), and nothing else is touched.

namespace {

void check(bool p_condition) {
	if (!p_condition) {
		abort();
	}
}

// The bytes as 7-bit text, with escapes, brackets, digits and semicolons made common so that whole
// and broken sequences turn up often. Zero bytes would end the C text early; they become 'x'.
std::string line_of(const uint8_t *p_data, size_t p_size) {
	static const char common[] = { '\x1b', '[', ';', '0', '7', 'm', 'K', '\x1b' };
	std::string line;
	for (size_t i = 0; i < p_size; i++) {
		const uint8_t byte = p_data[i];
		char c = (byte & 0x80) ? common[byte & 7] : char(byte);
		line += c == 0 ? 'x' : c;
	}
	return line;
}

bool is_digit_or_semicolon(char p_c) {
	return (p_c >= '0' && p_c <= '9') || p_c == ';';
}

bool is_letter(char p_c) {
	return (p_c >= 'a' && p_c <= 'z') || (p_c >= 'A' && p_c <= 'Z');
}

// What the filter must leave: the sequences removed left to right, matches never overlapping.
std::string without_sequences(const std::string &p_line) {
	std::string kept;
	size_t i = 0;
	while (i < p_line.size()) {
		if (p_line[i] == '\x1b' && i + 1 < p_line.size() && p_line[i + 1] == '[') {
			size_t j = i + 2;
			while (j < p_line.size() && is_digit_or_semicolon(p_line[j])) {
				j++;
			}
			if (j < p_line.size() && is_letter(p_line[j])) {
				i = j + 1;
				continue;
			}
		}
		kept += p_line[i];
		i++;
	}
	return kept;
}

std::string log_path;
RotatedFileLogger *logger = nullptr;

long file_size(const std::string &p_path) {
	struct stat info;
	return stat(p_path.c_str(), &info) == 0 ? long(info.st_size) : -1;
}

std::string read_from(const std::string &p_path, long p_offset) {
	FILE *file = fopen(p_path.c_str(), "rb");
	check(file != nullptr);
	fseek(file, p_offset, SEEK_SET);
	std::string bytes;
	char buffer[4096];
	size_t read;
	while ((read = fread(buffer, 1, sizeof(buffer), file)) > 0) {
		bytes.append(buffer, read);
	}
	fclose(file);
	return bytes;
}

void start_logging() {
	fuzz_start_engine();
	// The logger under test writes only while error printing is on; it writes to its file, not to the
	// terminal, so the target stays quiet.
	print_error_messages_enabled.set();
	FileAccessWindows::initialize();
	DirAccessWindows::initialize();
	char folder[] = "/tmp/orvel_fuzz_log_XXXXXX";
	check(mkdtemp(folder) != nullptr);
	log_path = std::string(folder) + "/fuzz.log";
	logger = memnew(RotatedFileLogger(String(log_path.c_str()), 1));
	fuzz_clean_up_classes_at_exit();
	atexit([] {
		memdelete(logger);
		remove(log_path.c_str());
		remove(log_path.substr(0, log_path.rfind('/')).c_str());
	});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *p_data, size_t p_size) {
	if (p_size > 1 << 14) {
		return 0;
	}
	if (logger == nullptr) {
		start_logging();
	}
	const std::string line = line_of(p_data, p_size);
	const long before = file_size(log_path);
	check(before >= 0);
	// Error lines are flushed at once, so the file shows the line now.
	logger->logf_error("%s", line.c_str());
	check(read_from(log_path, before) == without_sequences(line));
	return 0;
}
