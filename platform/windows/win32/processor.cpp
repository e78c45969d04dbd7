#include "platform/windows/win32/kernel32.h"
#include "platform/windows/win32/layer_internal.h"

#include <cpuid.h>

namespace win32 {

namespace layer {

EarlyFacts early_facts = { 0, 0, false };

} // namespace layer

namespace {

struct ProcessorFeatureBit {
	DWORD feature;
	int reg; // 0: EDX, 1: ECX of leaf 1; 2: EBX of leaf 7.
	uint32_t mask;
};

const ProcessorFeatureBit PROCESSOR_FEATURE_BITS[] = {
	{ PF_XMMI64_INSTRUCTIONS_AVAILABLE, 0, bit_SSE2 },
	{ PF_SSE3_INSTRUCTIONS_AVAILABLE, 1, bit_SSE3 },
	{ PF_SSSE3_INSTRUCTIONS_AVAILABLE, 1, bit_SSSE3 },
	{ PF_SSE4_1_INSTRUCTIONS_AVAILABLE, 1, bit_SSE4_1 },
	{ PF_SSE4_2_INSTRUCTIONS_AVAILABLE, 1, bit_SSE4_2 },
	{ PF_AVX_INSTRUCTIONS_AVAILABLE, 1, bit_AVX },
	{ PF_AVX2_INSTRUCTIONS_AVAILABLE, 2, bit_AVX2 },
};

} // namespace

BOOL IsProcessorFeaturePresent(DWORD p_feature) {
	if (p_feature < 64 && (layer::early_facts.feature_overridden >> p_feature) & 1) {
		return BOOL((layer::early_facts.feature_present >> p_feature) & 1);
	}
	for (const ProcessorFeatureBit &bit : PROCESSOR_FEATURE_BITS) {
		if (bit.feature != p_feature) {
			continue;
		}
		unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
		if (bit.reg == 2) {
			if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
				return FALSE;
			}
			return (ebx & bit.mask) ? TRUE : FALSE;
		}
		if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
			return FALSE;
		}
		return ((bit.reg == 0 ? edx : ecx) & bit.mask) ? TRUE : FALSE;
	}
	return FALSE;
}

} // namespace win32
