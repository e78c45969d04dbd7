#include "platform/windows/entry_cpu_check.h"

#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/user32.h"

using namespace win32;

extern "C" {

__attribute__((visibility("default"), used)) uint32_t NvOptimusEnablement = 1;
__attribute__((visibility("default"), used)) uint32_t AmdPowerXpressRequestHighPerformance = 1;
__attribute__((visibility("default"), used)) void NoHotPatch() {}

bool entry_cpu_check_passes(uint32_t p_cpuid_leaf1_ecx) {
	constexpr uint32_t SSE4_2_FLAG = 0x100000; // ECX bit 20 of CPUID leaf 1.
	if (IsProcessorFeaturePresent(PF_SSE4_2_INSTRUCTIONS_AVAILABLE) || (p_cpuid_leaf1_ecx & SSE4_2_FLAG)) {
		return true;
	}
	MessageBoxW(nullptr, u"A CPU with SSE4.2 instruction set support is required.", u"Orvel Engine",
			MB_OK | MB_ICONWARNING | MB_TASKMODAL);
	return false;
}

} // extern "C"

// The entry keeps what the system hands to the run-time library's start untouched: the stack
// pointer (argc, argv and the environment lie there) and rdx (the dynamic linker's finaliser). Both
// wait in callee-saved registers while the check runs on an aligned stack.
__asm__(R"(
	.text
	.globl entry_cpu_check
	.type entry_cpu_check, @function
entry_cpu_check:
	mov %rdx, %r12
	mov %rsp, %r13
	and $-16, %rsp
	mov $1, %eax
	xor %ecx, %ecx
	cpuid
	mov %ecx, %edi
	call entry_cpu_check_passes
	mov %r13, %rsp
	mov %r12, %rdx
	test %al, %al
	jz 1f
	jmp _start
1:
	mov $231, %eax
	mov $-1, %edi
	syscall
	hlt
	.size entry_cpu_check, .-entry_cpu_check
)");
