# Writes the translations of the desktop entry's and the software catalogue's texts (context
# "DesktopEntry" of translations/tovik_<lang>.ts) into their installed files, so that those
# follow the same .ts files as the program.

# XML's five escapes, undone (semicolons held as a token come back first).
function(_tovik_xml_unescape text out)
  string(REPLACE "@TOVIK_SEMICOLON@" ";" text "${text}")
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets `out` to "lang|translation" for each .ts in `ts_files` that translates `source` in
# the context DesktopEntry.
function(tovik_desktop_translations source ts_files out)
  set(found "")
  foreach(ts IN LISTS ts_files)
    get_filename_component(stem "${ts}" NAME_WE)
    string(REGEX REPLACE "^tovik_" "" lang "${stem}")
    file(READ "${ts}" content)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ts}")
    # Semicolons (keywords have them) would split CMake's lists: held as a token meanwhile.
    string(REPLACE ";" "@TOVIK_SEMICOLON@" content "${content}")
    string(FIND "${content}" "<name>DesktopEntry</name>" start)
    if(start EQUAL -1)
      continue()
    endif()
    string(SUBSTRING "${content}" ${start} -1 content)
    string(FIND "${content}" "</context>" end)
    string(SUBSTRING "${content}" 0 ${end} content)
    # One message at a time: its source, unescaped, against the text asked for.
    string(REPLACE "</message>" "</message>;" messages "${content}")
    foreach(message IN LISTS messages)
      if(NOT message MATCHES "<source>([^<]*)</source>")
        continue()
      endif()
      _tovik_xml_unescape("${CMAKE_MATCH_1}" text)
      if(NOT text STREQUAL source)
        continue()
      endif()
      if(message MATCHES "<translation>([^<]+)</translation>")
        _tovik_xml_unescape("${CMAKE_MATCH_1}" translated)
        string(REPLACE ";" "@TOVIK_SEMICOLON@" translated "${translated}")
        list(APPEND found "${lang}|${translated}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Sets `out` to `template` once for each translation of `source`, with @LANG@ and @TEXT@ in it
# replaced (the text escaped for XML when `xml` is true).
function(_tovik_l10n_lines source ts_files template xml out)
  tovik_desktop_translations("${source}" "${ts_files}" pairs)
  set(lines "")
  foreach(pair IN LISTS pairs)
    string(REPLACE "|" ";" parts "${pair}")
    list(GET parts 0 lang)
    list(GET parts 1 translated)
    string(REPLACE "@TOVIK_SEMICOLON@" ";" translated "${translated}")
    if(xml)
      string(REPLACE "&" "&amp;" translated "${translated}")
      string(REPLACE "<" "&lt;" translated "${translated}")
    endif()
    string(REPLACE "@LANG@" "${lang}" line "${template}")
    string(REPLACE "@TEXT@" "${translated}" line "${line}")
    string(APPEND lines "${line}")
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Sets `out` to the lines "key[lang]=translation" of `source` for a desktop entry, each
# ending in a newline.
function(tovik_desktop_lines key source ts_files out)
  _tovik_l10n_lines("${source}" "${ts_files}" "${key}[@LANG@]=@TEXT@\n" FALSE lines)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# Sets `out` to the AppStream elements <tag xml:lang="lang">translation</tag> of `source`,
# each on a line of its own after `indent`.
function(tovik_appstream_lines tag source ts_files indent out)
  _tovik_l10n_lines("${source}" "${ts_files}" "\n${indent}<${tag} xml:lang=\"@LANG@\">@TEXT@</${tag}>" TRUE lines)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
