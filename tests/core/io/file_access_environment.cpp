#include "core/io/dir_access_windows.h"
#include "core/io/file_access_windows.h"
#include "core/io/file_access_windows_pipe.h"

#include <gtest/gtest.h>

namespace {

// Like the OS layer's initialisation, installs the system's file and directory kinds in every slot
// before any test touches a file.
class FileAccessEnvironment : public testing::Environment {
public:
	void SetUp() override {
		FileAccessWindows::initialize();
		FileAccessWindowsPipe::initialize();
		DirAccessWindows::initialize();
	}
};

[[maybe_unused]] testing::Environment *const file_access_environment =
		testing::AddGlobalTestEnvironment(new FileAccessEnvironment);

} // namespace
