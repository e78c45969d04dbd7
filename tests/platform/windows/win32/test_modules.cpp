#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/sim.h"

#include <gtest/gtest.h>

using namespace win32;

class Win32Modules : public testing::Test {
protected:
	void SetUp() override { sim::reset(); }
	void TearDown() override { sim::reset(); }
};

TEST_F(Win32Modules, SystemModulesInAnyCaseFindLayerFunctionsByName) {
	for (const char16_t *name : { u"kernel32.dll", u"KERNEL32.DLL", u"Kernel32" }) {
		HMODULE module = LoadLibraryW(name);
		ASSERT_NE(module, nullptr);
		EXPECT_EQ(GetProcAddress(module, "Sleep"), reinterpret_cast<FARPROC>(&Sleep));
		EXPECT_TRUE(FreeLibrary(module));
	}
	HMODULE user32 = GetModuleHandleW(u"USER32.dll");
	ASSERT_NE(user32, nullptr);
	EXPECT_NE(GetProcAddress(user32, "MessageBoxW"), nullptr);
	EXPECT_NE(LoadLibraryW(u"ntdll.dll"), nullptr);
}

TEST_F(Win32Modules, MissingAndHiddenExportsAnswerNullWithError127) {
	HMODULE kernel32 = LoadLibraryW(u"kernel32.dll");
	SetLastError(ERROR_SUCCESS);
	EXPECT_EQ(GetProcAddress(kernel32, "SetThreadDescription"), nullptr);
	EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);

	ASSERT_NE(GetProcAddress(kernel32, "QueryPerformanceCounter"), nullptr);
	sim::hide_export("KERNEL32", "QueryPerformanceCounter");
	SetLastError(ERROR_SUCCESS);
	EXPECT_EQ(GetProcAddress(kernel32, "QueryPerformanceCounter"), nullptr);
	EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
	// Hiding one export leaves the others.
	EXPECT_NE(GetProcAddress(kernel32, "QueryPerformanceFrequency"), nullptr);
}

TEST_F(Win32Modules, OtherNamesAreSharedLibrariesOnDisk) {
	HMODULE math = LoadLibraryW(u"libm.so.6");
	ASSERT_NE(math, nullptr);
	typedef double (*CosFunction)(double);
	CosFunction cosine = reinterpret_cast<CosFunction>(GetProcAddress(math, "cos"));
	ASSERT_NE(cosine, nullptr);
	EXPECT_EQ(cosine(0.0), 1.0);
	// A second load is the same module, counted.
	EXPECT_EQ(LoadLibraryW(u"libm.so.6"), math);
	EXPECT_TRUE(FreeLibrary(math));
	EXPECT_TRUE(FreeLibrary(math));

	SetLastError(ERROR_SUCCESS);
	EXPECT_EQ(LoadLibraryW(u"C:\\no\\such\\library.dll"), nullptr);
	EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(Win32Modules, HandlesOfTheWrongKindAreRefused) {
	SetLastError(ERROR_SUCCESS);
	EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(GetStdHandle(STD_OUTPUT_HANDLE)), "Sleep"), nullptr);
	EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
	int not_a_handle = 0;
	EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(&not_a_handle)));
	EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
	EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(LoadLibraryW(u"kernel32.dll"))));
	EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
}
