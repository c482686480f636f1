# Generates the program folder's resources from the sources under assets/.
# Nothing generated is kept in the repository.
find_program(MSGFMT_PROGRAM msgfmt REQUIRED)
find_program(RSVG_CONVERT_PROGRAM rsvg-convert)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# A group of the program folder's files made by one command from the sources under
# assets/ that GLOB matches: the command runs again when one of them (or a file of
# DEPENDS) changes, and <NAME>.stamp in the build folder stands for what it made.
# The stamp joins the list named by outputs_var.
function(cdz_add_generated_group outputs_var name)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "GLOB;COMMENT" "COMMAND;DEPENDS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/${arg_GLOB})
  set(stamp ${CMAKE_BINARY_DIR}/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${arg_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${arg_DEPENDS}
    COMMENT "${arg_COMMENT}")
  set(${outputs_var} ${${outputs_var}} ${stamp} PARENT_SCOPE)
endfunction()

function(cdz_add_assets target)
  set(outputs)

  # Translations/<language>/Cadenzia.mo from assets/Translations/<language>/Cadenzia.po
  file(GLOB po_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Translations/*/Cadenzia.po)
  foreach(po ${po_files})
    get_filename_component(lang_dir ${po} DIRECTORY)
    get_filename_component(lang ${lang_dir} NAME)
    set(mo ${CDZ_PROGRAM_DIR}/Translations/${lang}/Cadenzia.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CDZ_PROGRAM_DIR}/Translations/${lang}
      COMMAND ${MSGFMT_PROGRAM} --check-format -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling catalogue ${lang}")
    list(APPEND outputs ${mo})
  endforeach()

  # bitmaps/**.png from assets/bitmaps/**.svg
  file(GLOB_RECURSE svg_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/bitmaps/*.svg)
  foreach(svg ${svg_files})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/bitmaps ${svg})
    string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
    set(png ${CDZ_PROGRAM_DIR}/bitmaps/${rel_png})
    get_filename_component(png_dir ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
      COMMAND ${RSVG_CONVERT_PROGRAM} -o ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering ${rel_png}")
    list(APPEND outputs ${png})
  endforeach()

  # Files copied as they are (scripts under assets/ may add generated ones later).
  foreach(folder bitmaps data Fonts Uniforms)
    file(GLOB_RECURSE plain CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/${folder}/*)
    list(FILTER plain EXCLUDE REGEX "\\.svg$")
    foreach(f ${plain})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets ${f})
      set(out ${CDZ_PROGRAM_DIR}/${rel})
      add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -E copy ${f} ${out}
        DEPENDS ${f})
      list(APPEND outputs ${out})
    endforeach()
  endforeach()

  # The field's pictures (turf, paper, surroundings, digits, dots, marbles,
  # highlighters, markers, equipment), made by one script from assets/field.
  cdz_add_generated_group(outputs field-pictures GLOB field/*
    COMMAND ${CMAKE_SOURCE_DIR}/assets/field/make-field-pictures.sh ${CMAKE_SOURCE_DIR}/assets/field ${CDZ_PROGRAM_DIR}
    COMMENT "Making the field's pictures")

  # The window's chrome: tool-bar buttons, toggles, captions and read-out plates,
  # composed from the glyphs in assets/interface.
  cdz_add_generated_group(outputs interface-pictures GLOB interface/*
    COMMAND ${CMAKE_SOURCE_DIR}/assets/interface/make-interface-pictures.sh ${CMAKE_SOURCE_DIR}/assets/interface ${CDZ_PROGRAM_DIR}
    COMMENT "Making the window's pictures")

  # The surroundings' models and their configuration files in data/Extras,
  # built by one script from the geometry it describes.
  cdz_add_generated_group(outputs extras-models GLOB extras/*
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/extras/make-extras.py ${CDZ_PROGRAM_DIR}
    COMMENT "Making the surroundings' models")

  # Their meshes' binary twins (.cmf beside each .xmf), read by the program in place of
  # the text, written by Cal3D itself from what it reads of the text.
  add_executable(cdz_mesh_twin ${CMAKE_SOURCE_DIR}/assets/extras/mesh-twin.cpp)
  target_link_libraries(cdz_mesh_twin PRIVATE PkgConfig::CAL3D)
  set_target_properties(cdz_mesh_twin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/asset-tools)
  set(twins_stamp ${CMAKE_BINARY_DIR}/extras-mesh-twins.stamp)
  add_custom_command(OUTPUT ${twins_stamp}
    COMMAND cdz_mesh_twin ${CDZ_PROGRAM_DIR}/data/Extras
    COMMAND ${CMAKE_COMMAND} -E touch ${twins_stamp}
    DEPENDS ${CMAKE_BINARY_DIR}/extras-models.stamp cdz_mesh_twin
    COMMENT "Writing the surroundings' binary meshes")
  list(APPEND outputs ${twins_stamp})

  # The skinned controls of the tool panels, drawn by one script from assets/skin.
  cdz_add_generated_group(outputs skin-pictures GLOB skin/*
    COMMAND ${CMAKE_SOURCE_DIR}/assets/skin/make-skin-pictures.sh ${CMAKE_SOURCE_DIR}/assets/skin ${CDZ_PROGRAM_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/interface/png2gif.py
    COMMENT "Making the skinned controls' pictures")

  # The timeline pane's buttons and volume slider, drawn by one script.
  cdz_add_generated_group(outputs timeline-pictures GLOB timeline/*
    COMMAND ${CMAKE_SOURCE_DIR}/assets/timeline/make-timeline-pictures.sh ${CMAKE_SOURCE_DIR}/assets/timeline ${CDZ_PROGRAM_DIR}
    DEPENDS ${CMAKE_SOURCE_DIR}/assets/interface/png2gif.py
    COMMENT "Making the timeline's pictures")

  # The 3D models of data/ (bodies, marker, equipment, hats, uniform parts, pit
  # instruments) with their animations, materials, textures and default
  # uniforms, and the pictures of the instruments, built by one script.
  cdz_add_generated_group(outputs models GLOB models/*.py
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/models/make-models.py ${CDZ_PROGRAM_DIR}
    COMMENT "Making the 3D models")

  # The default drum sets and flags (Drums/, Flags/, copied into the user's
  # folders at start-up) and the equipment pictures they share, built by one script.
  cdz_add_generated_group(outputs equipment-library GLOB equipment-library/*.py
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/equipment-library/make-equipment.py ${CDZ_PROGRAM_DIR}
    COMMENT "Making the default drum sets and flags")

  set(stamp ${CMAKE_BINARY_DIR}/program-folders.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory
      ${CDZ_PROGRAM_DIR}/bitmaps ${CDZ_PROGRAM_DIR}/data ${CDZ_PROGRAM_DIR}/Fonts
      ${CDZ_PROGRAM_DIR}/Translations ${CDZ_PROGRAM_DIR}/Uniforms
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp})
  list(APPEND outputs ${stamp})

  add_custom_target(cadenzia_assets ALL DEPENDS ${outputs})
  add_dependencies(${target} cadenzia_assets)
endfunction()
