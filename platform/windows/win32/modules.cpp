#include "platform/windows/win32/dwrite.h"
#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"
#include "platform/windows/win32/ole32.h"
#include "platform/windows/win32/user32.h"
#include "platform/windows/win32/winmm.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace win32 {

namespace {

struct ModuleExport {
	const char *name;
	FARPROC function;
};

#define MODULES_EXPORT(m_function) { #m_function, reinterpret_cast<FARPROC>(&m_function) }

struct ModuleObject : layer::LayerObject {
	std::string name; // Lower case for built-in modules, the path otherwise.
	const ModuleExport *exports = nullptr; // Built-in modules only.
	size_t export_count = 0;
	void *library = nullptr; // dlopen's handle for modules on disk.
	int references = 0;

	ModuleObject() :
			LayerObject(layer::HandleKind::MODULE) {}
};

struct ModuleTable {
	std::mutex mutex;
	std::vector<ModuleObject *> builtins; // kernel32.dll first.
	std::vector<ModuleObject *> loaded;
	ModuleObject *program = nullptr;
};

template <size_t N>
ModuleObject *modules_make_builtin(const char *p_name, const ModuleExport (&p_exports)[N]) {
	ModuleObject *module = new ModuleObject;
	module->name = p_name;
	module->exports = p_exports;
	module->export_count = N;
	layer::register_handle(module);
	return module;
}

const ModuleExport KERNEL32_EXPORTS[] = {
	MODULES_EXPORT(CloseHandle),
	MODULES_EXPORT(GetLastError),
	MODULES_EXPORT(SetLastError),
	MODULES_EXPORT(FormatMessageW),
	MODULES_EXPORT(LocalFree),
	MODULES_EXPORT(LoadLibraryW),
	MODULES_EXPORT(GetModuleHandleW),
	MODULES_EXPORT(GetProcAddress),
	MODULES_EXPORT(FreeLibrary),
	MODULES_EXPORT(GetCurrentProcess),
	MODULES_EXPORT(GetCurrentProcessId),
	MODULES_EXPORT(GetCurrentThreadId),
	MODULES_EXPORT(QueryPerformanceCounter),
	MODULES_EXPORT(QueryPerformanceFrequency),
	MODULES_EXPORT(Sleep),
	MODULES_EXPORT(GetSystemTimeAsFileTime),
	MODULES_EXPORT(GetSystemTime),
	MODULES_EXPORT(GetLocalTime),
	MODULES_EXPORT(GetTimeZoneInformation),
	MODULES_EXPORT(GetCurrentDirectoryW),
	MODULES_EXPORT(SetCurrentDirectoryW),
	MODULES_EXPORT(GetLongPathNameW),
	MODULES_EXPORT(GetStdHandle),
	MODULES_EXPORT(GetConsoleMode),
	MODULES_EXPORT(SetConsoleMode),
	MODULES_EXPORT(GetConsoleCP),
	MODULES_EXPORT(GetConsoleOutputCP),
	MODULES_EXPORT(SetConsoleCP),
	MODULES_EXPORT(SetConsoleOutputCP),
	MODULES_EXPORT(SetConsoleCtrlHandler),
	MODULES_EXPORT(InitializeCriticalSection),
	MODULES_EXPORT(EnterCriticalSection),
	MODULES_EXPORT(TryEnterCriticalSection),
	MODULES_EXPORT(LeaveCriticalSection),
	MODULES_EXPORT(DeleteCriticalSection),
	MODULES_EXPORT(IsProcessorFeaturePresent),
};
const ModuleExport NTDLL_EXPORTS[] = { { nullptr, nullptr } };
const ModuleExport USER32_EXPORTS[] = {
	MODULES_EXPORT(MessageBoxW),
	MODULES_EXPORT(PostThreadMessageW),
	MODULES_EXPORT(PeekMessageW),
	MODULES_EXPORT(MsgWaitForMultipleObjects),
};
const ModuleExport OLE32_EXPORTS[] = {
	MODULES_EXPORT(CoInitializeEx),
	MODULES_EXPORT(CoUninitialize),
	MODULES_EXPORT(CoCreateInstance),
	MODULES_EXPORT(CoTaskMemAlloc),
	MODULES_EXPORT(CoTaskMemFree),
};
const ModuleExport WINMM_EXPORTS[] = {
	MODULES_EXPORT(timeGetDevCaps),
	MODULES_EXPORT(timeBeginPeriod),
	MODULES_EXPORT(timeEndPeriod),
};
const ModuleExport DWRITE_EXPORTS[] = {
	MODULES_EXPORT(DWriteCreateFactory),
};

ModuleTable &module_table() {
	static ModuleTable *table = [] {
		ModuleTable *made = new ModuleTable;
		made->builtins.push_back(modules_make_builtin("kernel32.dll", KERNEL32_EXPORTS));
		made->builtins.push_back(modules_make_builtin("ntdll.dll", NTDLL_EXPORTS));
		made->builtins.push_back(modules_make_builtin("user32.dll", USER32_EXPORTS));
		made->builtins.push_back(modules_make_builtin("ole32.dll", OLE32_EXPORTS));
		made->builtins.push_back(modules_make_builtin("winmm.dll", WINMM_EXPORTS));
		made->builtins.push_back(modules_make_builtin("dwrite.dll", DWRITE_EXPORTS));
		return made;
	}();
	return *table;
}

// "KERNEL32" and "Kernel32.DLL" both name kernel32.dll.
std::string modules_system_name(const std::string &p_name) {
	std::string lowered;
	for (char c : p_name) {
		lowered += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
	}
	if (lowered.find('.') == std::string::npos) {
		lowered += ".dll";
	}
	return lowered;
}

ModuleObject *modules_find_builtin(const std::string &p_name) {
	if (p_name.find('/') != std::string::npos || p_name.find('\\') != std::string::npos) {
		return nullptr;
	}
	const std::string name = modules_system_name(p_name);
	for (ModuleObject *module : module_table().builtins) {
		if (module->name == name) {
			return module;
		}
	}
	return nullptr;
}

bool modules_export_hidden(const std::string &p_module, const char *p_name) {
	layer::SimState &state = layer::sim_state();
	std::lock_guard<std::mutex> guard(state.mutex);
	return state.hidden_exports.count({ p_module, p_name }) != 0;
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR p_file_name) {
	if (p_file_name == nullptr) {
		SetLastError(ERROR_INVALID_PARAMETER);
		return nullptr;
	}
	if (ModuleObject *builtin = modules_find_builtin(layer::to_utf8(p_file_name))) {
		return reinterpret_cast<HMODULE>(builtin);
	}
	std::string path;
	const DWORD error = layer::posix_path_from_windows(p_file_name, path);
	if (error != ERROR_SUCCESS) {
		SetLastError(error);
		return nullptr;
	}
	void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (library == nullptr) {
		SetLastError(ERROR_MOD_NOT_FOUND);
		return nullptr;
	}
	ModuleTable &table = module_table();
	std::lock_guard<std::mutex> guard(table.mutex);
	for (ModuleObject *module : table.loaded) {
		if (module->library == library) {
			module->references++;
			dlclose(library); // The module already holds dlopen's reference.
			return reinterpret_cast<HMODULE>(module);
		}
	}
	ModuleObject *module = new ModuleObject;
	module->name = path;
	module->library = library;
	module->references = 1;
	table.loaded.push_back(module);
	return reinterpret_cast<HMODULE>(layer::register_handle(module));
}

HMODULE GetModuleHandleW(LPCWSTR p_module_name) {
	if (p_module_name == nullptr) {
		ModuleTable &table = module_table();
		std::lock_guard<std::mutex> guard(table.mutex);
		if (table.program == nullptr) {
			table.program = new ModuleObject;
			table.program->name = "";
			table.program->library = dlopen(nullptr, RTLD_NOW);
			table.program->references = 1;
			layer::register_handle(table.program);
		}
		return reinterpret_cast<HMODULE>(table.program);
	}
	if (ModuleObject *builtin = modules_find_builtin(layer::to_utf8(p_module_name))) {
		return reinterpret_cast<HMODULE>(builtin);
	}
	SetLastError(ERROR_MOD_NOT_FOUND);
	return nullptr;
}

FARPROC GetProcAddress(HMODULE p_module, LPCSTR p_proc_name) {
	ModuleObject *module = static_cast<ModuleObject *>(layer::find_handle(p_module, layer::HandleKind::MODULE));
	if (module == nullptr) {
		SetLastError(ERROR_INVALID_HANDLE);
		return nullptr;
	}
	if (p_proc_name == nullptr) {
		SetLastError(ERROR_PROC_NOT_FOUND);
		return nullptr;
	}
	if (module->exports != nullptr) {
		if (!modules_export_hidden(module->name, p_proc_name)) {
			for (size_t i = 0; i < module->export_count; i++) {
				if (module->exports[i].name != nullptr && std::string(module->exports[i].name) == p_proc_name) {
					return module->exports[i].function;
				}
			}
		}
		SetLastError(ERROR_PROC_NOT_FOUND);
		return nullptr;
	}
	void *symbol = module->library != nullptr ? dlsym(module->library, p_proc_name) : nullptr;
	if (symbol == nullptr) {
		SetLastError(ERROR_PROC_NOT_FOUND);
		return nullptr;
	}
	return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE p_module) {
	ModuleObject *module = static_cast<ModuleObject *>(layer::find_handle(p_module, layer::HandleKind::MODULE));
	if (module == nullptr) {
		SetLastError(ERROR_INVALID_HANDLE);
		return FALSE;
	}
	if (module->exports != nullptr) {
		return TRUE; // Built-in modules stay for the whole process.
	}
	ModuleTable &table = module_table();
	std::lock_guard<std::mutex> guard(table.mutex);
	if (module == table.program) {
		return TRUE;
	}
	if (--module->references > 0) {
		return TRUE;
	}
	for (size_t i = 0; i < table.loaded.size(); i++) {
		if (table.loaded[i] == module) {
			table.loaded.erase(table.loaded.begin() + long(i));
			break;
		}
	}
	layer::unregister_handle(module);
	dlclose(module->library);
	delete module;
	return TRUE;
}

HANDLE GetCurrentProcess() {
	return reinterpret_cast<HANDLE>(intptr_t(-1));
}

DWORD GetCurrentProcessId() {
	return DWORD(getpid());
}

} // namespace win32

namespace win32 {

namespace {

std::string modules_file_of(HMODULE p_module) {
	if (p_module == nullptr || p_module == GetModuleHandleW(nullptr)) {
		char resolved[PATH_MAX];
		return realpath("/proc/self/exe", resolved) != nullptr ? std::string(resolved) : std::string();
	}
	ModuleObject *module = static_cast<ModuleObject *>(layer::find_handle(p_module, layer::HandleKind::MODULE));
	return module != nullptr ? module->name : std::string();
}

} // namespace

DWORD GetModuleFileNameW(HMODULE p_module, LPWSTR r_file_name, DWORD p_size) {
	const std::string file = modules_file_of(p_module);
	if (file.empty()) {
		SetLastError(ERROR_MOD_NOT_FOUND);
		return 0;
	}
	const std::u16string path = layer::to_utf16(file);
	if (r_file_name == nullptr || p_size == 0) {
		SetLastError(ERROR_INSUFFICIENT_BUFFER);
		return 0;
	}
	if (path.size() < p_size) {
		layer::copy_out(path, r_file_name, p_size);
		return DWORD(path.size());
	}
	path.copy(r_file_name, p_size - 1);
	r_file_name[p_size - 1] = u'\0';
	SetLastError(ERROR_INSUFFICIENT_BUFFER);
	return p_size;
}

} // namespace win32
