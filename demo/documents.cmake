# The documents of the safety notice (file kind 3: "doc\<name>", by language). The notice and
# the support text are UTF-16LE without a byte-order mark, made from the UTF-8 sources in
# demo/doc and packed: English as the neutral file, Japanese in the archive's ja-JP folder.
# manual.pdf is handed to the desktop's opener and index.html (the launcher's information page)
# to a web view, which both need a real file: they are copied beside the program instead, where
# language folders sit below doc\ (doc/manual.pdf, doc/ja-JP/manual.pdf).
set(doc_sources ${CMAKE_CURRENT_SOURCE_DIR}/doc)
set(doc_languages "." ja-JP)

find_program(ICONV_PROGRAM iconv)
if(NOT ICONV_PROGRAM)
  message(WARNING "iconv not found: the demo has no safety-notice texts")
else()
  foreach(language IN LISTS doc_languages)
    if(language STREQUAL ".")
      set(packed doc)
    else()
      set(packed ${language}/doc)
    endif()
    foreach(name emergency.txt support.txt)
      demo_generate(${packed}/${name}
        COMMAND ${ICONV_PROGRAM} -f UTF-8 -t UTF-16LE -o ${DEMO_STAGE}/${packed}/${name}
                ${doc_sources}/${language}/${name}
        DEPENDS ${doc_sources}/${language}/${name})
    endforeach()
  endforeach()
endif()

set(manual_targets "")
foreach(language IN LISTS doc_languages)
  foreach(name manual.pdf index.html)
    set(target ${CMAKE_BINARY_DIR}/bin/doc/${language}/${name})
    cmake_path(NORMAL_PATH target)
    add_custom_command(OUTPUT ${target}
      COMMAND ${CMAKE_COMMAND} -E copy ${doc_sources}/${language}/${name} ${target}
      DEPENDS ${doc_sources}/${language}/${name}
      VERBATIM)
    list(APPEND manual_targets ${target})
  endforeach()
endforeach()
add_custom_target(demo_manual ALL DEPENDS ${manual_targets})
