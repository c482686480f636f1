# Generates the program folder's resources from the sources under assets/.
# Nothing generated is kept in the repository.
find_program(MSGFMT_PROGRAM msgfmt REQUIRED)
find_program(RSVG_CONVERT_PROGRAM rsvg-convert)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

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
  file(GLOB_RECURSE field_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/field/*)
  set(field_stamp ${CMAKE_BINARY_DIR}/field-pictures.stamp)
  add_custom_command(OUTPUT ${field_stamp}
    COMMAND ${CMAKE_SOURCE_DIR}/assets/field/make-field-pictures.sh ${CMAKE_SOURCE_DIR}/assets/field ${CDZ_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${field_stamp}
    DEPENDS ${field_sources}
    COMMENT "Making the field's pictures")
  list(APPEND outputs ${field_stamp})

  # The window's chrome: tool-bar buttons, toggles, captions and read-out plates,
  # composed from the glyphs in assets/interface.
  file(GLOB_RECURSE interface_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/interface/*)
  set(interface_stamp ${CMAKE_BINARY_DIR}/interface-pictures.stamp)
  add_custom_command(OUTPUT ${interface_stamp}
    COMMAND ${CMAKE_SOURCE_DIR}/assets/interface/make-interface-pictures.sh ${CMAKE_SOURCE_DIR}/assets/interface ${CDZ_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${interface_stamp}
    DEPENDS ${interface_sources}
    COMMENT "Making the window's pictures")
  list(APPEND outputs ${interface_stamp})

  # The surroundings' models and their configuration files in data/Extras,
  # built by one script from the geometry it describes.
  file(GLOB_RECURSE extras_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/extras/*)
  set(extras_stamp ${CMAKE_BINARY_DIR}/extras-models.stamp)
  add_custom_command(OUTPUT ${extras_stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/extras/make-extras.py ${CDZ_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${extras_stamp}
    DEPENDS ${extras_sources}
    COMMENT "Making the surroundings' models")
  list(APPEND outputs ${extras_stamp})

  # The skinned controls of the tool panels, drawn by one script from assets/skin.
  file(GLOB_RECURSE skin_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/skin/*)
  set(skin_stamp ${CMAKE_BINARY_DIR}/skin-pictures.stamp)
  add_custom_command(OUTPUT ${skin_stamp}
    COMMAND ${CMAKE_SOURCE_DIR}/assets/skin/make-skin-pictures.sh ${CMAKE_SOURCE_DIR}/assets/skin ${CDZ_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${skin_stamp}
    DEPENDS ${skin_sources} ${CMAKE_SOURCE_DIR}/assets/interface/png2gif.py
    COMMENT "Making the skinned controls' pictures")
  list(APPEND outputs ${skin_stamp})

  # The timeline pane's buttons and volume slider, drawn by one script.
  file(GLOB_RECURSE timeline_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/timeline/*)
  set(timeline_stamp ${CMAKE_BINARY_DIR}/timeline-pictures.stamp)
  add_custom_command(OUTPUT ${timeline_stamp}
    COMMAND ${CMAKE_SOURCE_DIR}/assets/timeline/make-timeline-pictures.sh ${CMAKE_SOURCE_DIR}/assets/timeline ${CDZ_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${timeline_stamp}
    DEPENDS ${timeline_sources} ${CMAKE_SOURCE_DIR}/assets/interface/png2gif.py
    COMMENT "Making the timeline's pictures")
  list(APPEND outputs ${timeline_stamp})

  # The 3D models of data/ (bodies, marker, equipment, hats, uniform parts, pit
  # instruments) with their animations, materials, textures and default
  # uniforms, and the pictures of the instruments, built by one script.
  file(GLOB_RECURSE models_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/models/*.py)
  set(models_stamp ${CMAKE_BINARY_DIR}/models.stamp)
  add_custom_command(OUTPUT ${models_stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/models/make-models.py ${CDZ_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${models_stamp}
    DEPENDS ${models_sources}
    COMMENT "Making the 3D models")
  list(APPEND outputs ${models_stamp})

  # The default drum sets and flags (Drums/, Flags/, copied into the user's
  # folders at start-up) and the equipment pictures they share, built by one script.
  file(GLOB_RECURSE equipment_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/equipment-library/*.py)
  set(equipment_stamp ${CMAKE_BINARY_DIR}/equipment-library.stamp)
  add_custom_command(OUTPUT ${equipment_stamp}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/equipment-library/make-equipment.py ${CDZ_PROGRAM_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${equipment_stamp}
    DEPENDS ${equipment_sources}
    COMMENT "Making the default drum sets and flags")
  list(APPEND outputs ${equipment_stamp})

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
