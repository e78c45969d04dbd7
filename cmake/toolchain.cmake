# Flags shared by every target of the tree.

find_program(ORVEL_CCACHE ccache)
if(ORVEL_CCACHE)
	set(CMAKE_C_COMPILER_LAUNCHER ${ORVEL_CCACHE})
	set(CMAKE_CXX_COMPILER_LAUNCHER ${ORVEL_CCACHE})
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
if(ORVEL_WERROR)
	add_compile_options(-Werror)
endif()

if(ORVEL_SANITIZE)
	add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
	add_link_options(-fsanitize=address,undefined)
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
