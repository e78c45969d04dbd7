#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one run of the staged executable wrote and how it ended.
struct OrvelRun {
	std::string out;
	std::string err;
	int exit_code = -1;
};

// A project folder with the executable beside it (it finds its project through its own path, so a
// symbolic link would not do), its own user folders, and a way to run it. Under the sanitizers a
// run that leaves anything behind exits with the leak checker's code, so every exit-code check also
// checks the clean-up.
class StagedProject {
public:
	std::filesystem::path folder;

	explicit StagedProject(const std::string &p_settings = std::string()) {
		char pattern[] = "/tmp/orvel_main_XXXXXX";
		folder = mkdtemp(pattern);
		std::filesystem::create_directories(folder / "appdata");
		std::error_code error;
		std::filesystem::create_hard_link(ORVEL_EXECUTABLE, folder / "orvel", error);
		if (error) {
			std::filesystem::copy_file(ORVEL_EXECUTABLE, folder / "orvel");
		}
		std::ofstream(folder / "project.orvel") << "config_version=5\n\n[application]\n\nconfig/name=\"Staged\"\n"
												<< p_settings;
	}
	~StagedProject() { std::filesystem::remove_all(folder); }

	OrvelRun run(const std::vector<std::string> &p_args) const {
		std::string command = "cd '" + folder.string() + "' && APPDATA='" + (folder / "appdata").string() +
				"' ./orvel";
		for (const std::string &arg : p_args) {
			command += " '" + arg + "'";
		}
		command += " > out.txt 2> err.txt";
		OrvelRun result;
		const int status = std::system(command.c_str());
		result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		result.out = read(folder / "out.txt");
		result.err = read(folder / "err.txt");
		return result;
	}

private:
	// The console writes text-mode line ends; the tests compare lines.
	static std::string read(const std::filesystem::path &p_path) {
		std::ifstream file(p_path);
		std::stringstream text;
		text << file.rdbuf();
		std::string lines = text.str();
		std::erase(lines, '\r');
		return lines;
	}
};

size_t count_lines(const std::string &p_text) {
	size_t lines = 0;
	for (char c : p_text) {
		lines += c == '\n';
	}
	return lines;
}

TEST(MainExecutable, VersionIsOneLineAndACleanExit) {
	StagedProject project;
	for (const std::vector<std::string> &args :
			{ std::vector<std::string>{ "--version" }, std::vector<std::string>{ "--version", "--help" } }) {
		const OrvelRun run = project.run(args);
		EXPECT_EQ(run.exit_code, 0);
		EXPECT_EQ(count_lines(run.out), 1u) << run.out;
		EXPECT_EQ(run.out.rfind("4.7.2.stable.custom_build", 0), 0u) << run.out;
	}
}

TEST(MainExecutable, HelpHeaderAndDriverLists) {
	StagedProject project;
	const OrvelRun help = project.run({ "--help", "--version" });
	EXPECT_EQ(help.exit_code, 0);
	EXPECT_EQ(help.out.rfind("\033[38;5;39mOrvel Engine\033[0m v4.7.2.stable.custom_build", 0), 0u);
	EXPECT_NE(help.out.find("Audio driver [\"Dummy\"].\n"), std::string::npos);
	EXPECT_NE(help.out.find("Display driver (and rendering driver) [\"headless\" (\"dummy\")].\n"),
			std::string::npos)
			<< help.out;
	// The option column is 32 characters wide before its colours go in.
	const std::string padding(32 - std::string("--max-fps <fps>").size(), ' ');
	EXPECT_NE(help.out.find("  \033[92m--max-fps \033[95m<fps>\033[0m" + padding + "  \033[1;92mR\033[0m  Set a maximum"),
			std::string::npos);
	EXPECT_EQ(help.out.find("4.7.2.stable.custom_build\n"), std::string::npos);

	const OrvelRun no_header = project.run({ "--no-header", "--help" });
	EXPECT_EQ(no_header.out.find("Orvel Engine"), std::string::npos);
	const OrvelRun header = project.run({ "--help", "--no-header" });
	EXPECT_NE(header.out.find("Orvel Engine"), std::string::npos);
}

TEST(MainExecutable, CommandLineMessages) {
	StagedProject project;
	const struct {
		std::vector<std::string> args;
		const char *out;
	} cases[] = {
		{ { "--audio-driver" }, "Missing audio driver argument, aborting.\n" },
		{ { "--quit-after" }, "Missing number of iterations, aborting.\n" },
		{ { "--wid" }, "Missing <window_id> argument for --wid <window_id>.\n" },
		{ { "--benchmark-file" }, "Missing <path> argument for --benchmark-file <path>.\n" },
		{ { "--resolution", "1280x" }, "Invalid resolution '1280x', width and height must be above 0.\n" },
		{ { "--resolution", "1280X720" }, "Invalid resolution '1280X720', it should be e.g. '1280x720'.\n" },
		{ { "--wid", "abc" }, "<window_id> argument for --wid <window_id> must be different then 0.\n" },
		{ { "--xr-mode", "Maybe" }, "Unknown --xr-mode argument \"maybe\", aborting.\n" },
		{ { "--accessibility", "x" }, "Accessibility mode argument not recognized, aborting.\n" },
		{ { "--delta-smoothing", "x" }, "Delta-smoothing argument not recognized, aborting.\n" },
		{ { "--display-driver", "vga" }, "Unknown display driver 'vga', aborting.\nValid options are 'headless'.\n" },
		{ { "--embedded" }, "--embedded is only supported on macOS, aborting.\n" },
	};
	for (const auto &entry : cases) {
		const OrvelRun run = project.run(entry.args);
		EXPECT_EQ(run.out, entry.out) << entry.args[0];
		EXPECT_EQ(run.exit_code, 1) << entry.args[0];
	}
}

TEST(MainExecutable, RefusedPathsAreReportedUnderSetup) {
	StagedProject project;
	const OrvelRun run = project.run({ "other/project.orvel" });
	EXPECT_EQ(run.exit_code, 1);
	EXPECT_NE(run.err.find("`project.orvel` path was specified on the command line"), std::string::npos) << run.err;
	EXPECT_NE(run.err.find("at: setup"), std::string::npos);
}

TEST(MainExecutable, RunsTheProjectBesideIt) {
	StagedProject project;
	const OrvelRun plain = project.run({});
	EXPECT_EQ(plain.exit_code, 0) << plain.err;
	EXPECT_EQ(plain.err, "");
	const OrvelRun deprecated = project.run({ "--render-thread", "unsafe", " --headless ", "scene%20one.tscn" });
	EXPECT_EQ(deprecated.exit_code, 0) << deprecated.err;
	EXPECT_EQ(deprecated.out, "The --render-thread unsafe option is unsupported in Orvel 4 and will be removed.\n");
}

TEST(MainExecutable, WithoutAProjectTheStageFails) {
	StagedProject project;
	std::filesystem::remove(project.folder / "project.orvel");
	const OrvelRun run = project.run({});
	EXPECT_EQ(run.exit_code, 1);
}

} // namespace
