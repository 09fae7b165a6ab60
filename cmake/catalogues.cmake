# The translations: each language's <language>.po compiled by msgfmt with its
# checks (placeholders kept, plural forms complete, a well-formed header).
#
#   toravell_catalogues(NAME <name> SOURCE_DIR <folder of the .po files>
#                       LANGUAGES <language>... [OUTPUT_DIR <folder>] [INSTALL])
#
# Linux: <name> builds OUTPUT_DIR/share/locale/<language>/LC_MESSAGES/toravell.mo,
# the folder a program in OUTPUT_DIR finds its catalogues in; INSTALL installs
# them in the system's locale folder too.
# Windows: <name> is an object library of the catalogues' bytes, which defines
# builtInCatalogues() for the program that links it.
function(toravell_catalogues)
  cmake_parse_arguments(ARG "INSTALL" "NAME;SOURCE_DIR;OUTPUT_DIR" "LANGUAGES" ${ARGN})
  if(ARG_LANGUAGES)
    find_program(MSGFMT msgfmt REQUIRED)
  endif()
  set(compiled "")
  foreach(language IN LISTS ARG_LANGUAGES)
    if(WIN32)
      set(folder ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME})
      set(mo ${folder}/${language}.mo)
    else()
      set(folder ${ARG_OUTPUT_DIR}/share/locale/${language}/LC_MESSAGES)
      set(mo ${folder}/toravell.mo)
    endif()
    add_custom_command(
      OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${MSGFMT} --check -o ${mo} ${ARG_SOURCE_DIR}/${language}.po
      DEPENDS ${ARG_SOURCE_DIR}/${language}.po
      COMMENT "Compiling the ${language} catalogue"
      VERBATIM)
    list(APPEND compiled ${mo})
    if(ARG_INSTALL AND NOT WIN32)
      include(GNUInstallDirs)
      install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
    endif()
  endforeach()

  if(WIN32)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.cpp)
    add_custom_command(
      OUTPUT ${source}
      COMMAND ${CMAKE_COMMAND} -DOUTPUT=${source} "-DLANGUAGES=${ARG_LANGUAGES}" "-DINPUTS=${compiled}"
              -P ${PROJECT_SOURCE_DIR}/cmake/embed_catalogues.cmake
      DEPENDS ${compiled} ${PROJECT_SOURCE_DIR}/cmake/embed_catalogues.cmake
      COMMENT "Building the catalogues into the program"
      VERBATIM)
    add_library(${ARG_NAME} OBJECT ${source})
    target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  else()
    add_custom_target(${ARG_NAME} ALL DEPENDS ${compiled})
  endif()
endfunction()

# The languages of a LINGUAS file: names separated by blanks, "#" to the line's end a comment.
function(toravell_read_linguas file variable)
  file(STRINGS ${file} lines)
  set(languages "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX MATCHALL "[^ \t]+" names "${line}")
    list(APPEND languages ${names})
  endforeach()
  set(${variable} ${languages} PARENT_SCOPE)
endfunction()

# A file for the Linux desktop (a menu entry, AppStream metainfo) whose texts
# scripts/update-po puts in the catalogues, written by msgfmt with each
# language's translation beside the English text:
#
#   toravell_translated_file(NAME <target> DESKTOP|XML TEMPLATE <file> OUTPUT <file> PO_DIR <folder>)
#
# DESKTOP: a desktop entry's Name, GenericName and Comment (the keys
# scripts/update-po extracts); XML: the texts of an AppStream metainfo file
# (named *.metainfo.xml, for msgfmt's rules). Every language of
# PO_DIR/LINGUAS; a text a catalogue leaves as it is gets no line of its own.
function(toravell_translated_file)
  cmake_parse_arguments(ARG "DESKTOP;XML" "NAME;TEMPLATE;OUTPUT;PO_DIR" "" ${ARGN})
  find_program(MSGFMT msgfmt REQUIRED)
  toravell_read_linguas(${ARG_PO_DIR}/LINGUAS languages)
  list(TRANSFORM languages PREPEND ${ARG_PO_DIR}/ OUTPUT_VARIABLE catalogues)
  list(TRANSFORM catalogues APPEND .po)
  if(ARG_DESKTOP)
    set(mode --desktop --keyword --keyword=Name --keyword=GenericName --keyword=Comment)
  else()
    set(mode --xml)
  endif()
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${MSGFMT} ${mode} --template=${ARG_TEMPLATE} -d ${ARG_PO_DIR} -o ${ARG_OUTPUT}
    DEPENDS ${ARG_TEMPLATE} ${ARG_PO_DIR}/LINGUAS ${catalogues}
    COMMENT "Translating ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${ARG_NAME} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
