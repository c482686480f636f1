# Unity batches whose files include their sources by paths relative to the batch
# file. CMake's own batches name every source by its absolute path, so that each
# clone's batch files differ and the compiler cache cannot serve one clone's
# objects to another without preprocessing every batch again.

# cdz_unity_batches(TARGET SIZE): the target's C++ sources, in their order and less
# those marked SKIP_UNITY_BUILD_INCLUSION, compiled in batches of SIZE.
function(cdz_unity_batches target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  file(REAL_PATH ${binary_dir}/CMakeFiles/${target}.dir/Unity batch_dir)
  set(kept)
  set(batch)
  set(batch_count 0)
  set(batch_text)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    get_source_file_property(skip ${path} DIRECTORY ${source_dir} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT path MATCHES "\\.(cpp|cc|cxx)$" OR skip)
      list(APPEND kept ${source})
      continue()
    endif()
    file(REAL_PATH ${path} real)
    file(RELATIVE_PATH relative ${batch_dir} ${real})
    string(APPEND batch_text "#include \"${relative}\"\n")
    list(APPEND batch ${path})
    list(LENGTH batch length)
    if(length EQUAL size)
      _cdz_write_batch()
    endif()
  endforeach()
  if(batch)
    _cdz_write_batch()
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
endfunction()

# Writes the batch gathered so far (leaving the file untouched when it is the same)
# and counts it among the target's sources. A macro: it works on the caller's variables.
macro(_cdz_write_batch)
  set(batch_file ${batch_dir}/batch_${batch_count}.cxx)
  file(CONFIGURE OUTPUT ${batch_file} CONTENT "// Made by the build: sources compiled as one.\n${batch_text}" @ONLY)
  list(APPEND kept ${batch_file})
  math(EXPR batch_count "${batch_count} + 1")
  set(batch)
  set(batch_text)
endmacro()

# cdz_unity_batches_below(DIR SIZE): batches for every target that compiles, in DIR
# and the folders below it.
function(cdz_unity_batches_below dir size)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      cdz_unity_batches(${target} ${size})
    endif()
  endforeach()
  get_directory_property(children DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(child IN LISTS children)
    cdz_unity_batches_below(${child} ${size})
  endforeach()
endfunction()
