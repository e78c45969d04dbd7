# Flags shared by every target of the tree.

# The compiler cache, shared by every clone on the machine: paths under the clone are hashed relative
# to its root and the working directory is left out of the hash, so a fresh clone in another folder
# hits what an earlier one compiled. The precompiled headers need the two sloppiness settings. These
# are set here rather than in the user's ccache configuration; the build never needs a cache.
find_program(ORVEL_CCACHE ccache)
if(ORVEL_CCACHE)
	set(ORVEL_CCACHE_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
		CCACHE_SLOPPINESS=pch_defines,time_macros ${ORVEL_CCACHE})
	set(CMAKE_C_COMPILER_LAUNCHER ${ORVEL_CCACHE_LAUNCHER})
	set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVEL_CCACHE_LAUNCHER})
endif()

# A fast linker: mold when present, else lld.
find_program(ORVEL_MOLD mold)
find_program(ORVEL_LLD ld.lld)
if(ORVEL_MOLD)
	add_link_options(-fuse-ld=mold)
elseif(ORVEL_LLD)
	add_link_options(-fuse-ld=lld)
endif()

# Exact float results: no contraction into fused multiply-adds, no fast-math, SSE4.2 at most.
add_compile_options(
	-msse4.2
	-ffp-contract=off
	-fno-exceptions
	-fno-strict-aliasing
	-Wall
	-Wextra
	-Wno-unused-parameter
)
# Objects and debug information name sources relative to the clone, so they do not depend on where
# it lies (and the cache can share them between clones).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(ORVEL_WERROR)
	add_compile_options(-Werror)
endif()

if(ORVEL_SANITIZE)
	add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
	add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot be combined with AddressSanitizer.
if(ORVEL_TSAN)
	if(ORVEL_SANITIZE)
		message(FATAL_ERROR "ORVEL_TSAN and ORVEL_SANITIZE cannot be combined")
	endif()
	add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
	add_link_options(-fsanitize=thread)
endif()

# Fuzz builds instrument the whole engine for coverage, not only the fuzz entry points, so that the
# fuzzer is guided through the code under test.
if(ORVEL_FUZZ)
	add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Headers are included by their path from the repository root.
include_directories(${PROJECT_SOURCE_DIR})

# Collects a folder's sources so that new files need no edit here.
function(orvel_glob_sources out_var)
	file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARGN})
	set(${out_var} ${found} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/unity.cmake)
