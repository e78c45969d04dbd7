# Unity batches: the sources of one folder are compiled a few at a time as one translation unit, so
# the headers they share are parsed and their templates instantiated once per batch, not once per
# file. Batches are written here rather than by CMake's UNITY_BUILD because its batch files include
# the sources by absolute path, which would make every clone miss the compiler cache of the others.
#
# A source joins the batch of its folder by being globbed; it must not define a file-scope name that
# another file of the same folder defines too (see docs/building.md). One that cannot is left out with
# orvel_unity_exclude(path "reason").

option(ORVEL_UNITY "Compile the sources of each folder in unity batches" ON)
# Sixteen measured best for the engine library: about a tenth less compile time than eight, while
# thirty-two costs more than eight (the optimiser's work grows faster than the batch), and the large
# folders still give two cores several batches each.
set(ORVEL_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch (0: one batch per folder)")

# Leaves one source (path from the repository root) out of every batch, with the reason why.
function(orvel_unity_exclude path reason)
	set_property(GLOBAL APPEND PROPERTY ORVEL_UNITY_EXCLUDED "${PROJECT_SOURCE_DIR}/${path}")
endfunction()

# Writes one batch file, rewriting it only when its list changed so that a configure does not force
# a rebuild.
function(orvel_write_unity_batch path)
	set(content "// Generated unity batch: the sources of one folder, compiled as one translation unit.\n")
	foreach(source IN LISTS ARGN)
		file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
		string(APPEND content "#include \"${relative}\"\n")
	endforeach()
	file(CONFIGURE OUTPUT ${path} CONTENT "${content}" @ONLY)
endfunction()

# Sets out_var to what the target compiles for the given sources: batch files and the sources that
# stay alone. The sources themselves are listed too, as headers, so that tools still see them.
function(orvel_unity_sources out_var target)
	if(NOT ORVEL_UNITY)
		set(${out_var} ${ARGN} PARENT_SCOPE)
		return()
	endif()
	get_property(excluded GLOBAL PROPERTY ORVEL_UNITY_EXCLUDED)
	set(result "")
	set(folders "")
	foreach(source IN LISTS ARGN)
		if(source IN_LIST excluded OR NOT source MATCHES "\\.cpp$")
			list(APPEND result ${source})
			continue()
		endif()
		get_filename_component(folder ${source} DIRECTORY)
		string(MAKE_C_IDENTIFIER "${folder}" key)
		if(NOT key IN_LIST folders)
			list(APPEND folders ${key})
			set(folder_${key} ${folder})
		endif()
		list(APPEND sources_${key} ${source})
	endforeach()
	foreach(key IN LISTS folders)
		list(SORT sources_${key})
		file(RELATIVE_PATH folder_name ${PROJECT_SOURCE_DIR} ${folder_${key}})
		string(MAKE_C_IDENTIFIER "${folder_name}" folder_name)
		list(LENGTH sources_${key} count)
		set(size ${ORVEL_UNITY_BATCH_SIZE})
		if(size LESS_EQUAL 0)
			set(size ${count})
		endif()
		# Spread the files evenly: ten files in batches of eight make two batches of five.
		math(EXPR batches "(${count} + ${size} - 1) / ${size}")
		set(index 0)
		foreach(batch RANGE 1 ${batches})
			math(EXPR take "(${count} - ${index} + ${batches} - ${batch}) / (${batches} - ${batch} + 1)")
			list(SUBLIST sources_${key} ${index} ${take} members)
			math(EXPR index "${index} + ${take}")
			if(take EQUAL 1)
				list(APPEND result ${members})
				continue()
			endif()
			set(path ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${folder_name}_${batch}.cpp)
			orvel_write_unity_batch(${path} ${members})
			list(APPEND result ${path})
			set_source_files_properties(${members} PROPERTIES HEADER_FILE_ONLY ON)
			list(APPEND result ${members})
		endforeach()
	endforeach()
	set(${out_var} ${result} PARENT_SCOPE)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/unity_exclusions.cmake)
