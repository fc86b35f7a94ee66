# Installs the "desktop" component into STAGE and checks what landed there:
# every icon at its size, and the menu entry and AppStream file through their
# validators.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --component desktop --prefix ${STAGE}/usr
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "installing the desktop files failed")
endif()

# Width and height of a PNG: the two big-endian words after the IHDR tag.
function(png_size png out_width out_height)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "missing ${png}")
  endif()
  file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING ${header} 0 8 width)
  string(SUBSTRING ${header} 8 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  set(${out_width} ${width} PARENT_SCOPE)
  set(${out_height} ${height} PARENT_SCOPE)
endfunction()

set(share ${STAGE}/usr/share)
foreach(size IN LISTS SIZES)
  set(png ${share}/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  png_size(${png} width height)
  if(NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${png} is ${width}x${height}")
  endif()
endforeach()

# Every screenshot the metainfo names is in dist/screenshots at the size it states.
file(READ ${SOURCE}/${APP_ID}.metainfo.xml metainfo)
string(REGEX MATCHALL "<image [^>]*>[^<]*</image>" images "${metainfo}")
if(NOT images)
  message(FATAL_ERROR "the metainfo names no screenshot")
endif()
foreach(image IN LISTS images)
  string(REGEX MATCH "width=\"([0-9]+)\" height=\"([0-9]+)\">[^<]*/([^/<]+)</image>" _ "${image}")
  if(NOT CMAKE_MATCH_3)
    message(FATAL_ERROR "screenshot without its size: ${image}")
  endif()
  set(stated_width ${CMAKE_MATCH_1})
  set(stated_height ${CMAKE_MATCH_2})
  png_size(${SOURCE}/screenshots/${CMAKE_MATCH_3} width height)
  if(NOT width EQUAL stated_width OR NOT height EQUAL stated_height)
    message(FATAL_ERROR "screenshots/${CMAKE_MATCH_3} is ${width}x${height}, the metainfo says ${stated_width}x${stated_height}")
  endif()
endforeach()
if(NOT EXISTS ${share}/icons/hicolor/scalable/apps/${APP_ID}.svg)
  message(FATAL_ERROR "missing the scalable icon")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
foreach(check
    "${DESKTOP_FILE_VALIDATE};${share}/applications/${APP_ID}.desktop"
    "${APPSTREAMCLI};validate;--no-net;--pedantic;${share}/metainfo/${APP_ID}.metainfo.xml"
    "${APPSTREAMCLI};validate-tree;--no-net;${STAGE}/usr")
  execute_process(COMMAND ${check} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "${check}:\n${out}")
  endif()
endforeach()
message(STATUS "desktop files valid")
