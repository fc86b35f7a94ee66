# Precompiled headers. Three holder targets each compile one header set once
# per configuration; every other target reuses the set of its kind:
#   core — Qt Core and the standard library (logic libraries and the CLI),
#   ui   — core plus the widgets (screens, the application, benchmarks),
#   test — ui plus Qt Test (test programs).
# A core target never sees a widget header, so the Qt-Core-only rule still
# holds at compile time.
option(PLUMWICK_PCH "Precompile the Qt and standard library headers" ON)
if(PLUMWICK_BUILD_FUZZ)
  set(PLUMWICK_PCH OFF)
endif()

function(pw_pch_holder kind)
  add_library(pw_pch_${kind} STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
  target_link_libraries(pw_pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(pw_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  set_target_properties(pw_pch_${kind} PROPERTIES AUTOMOC OFF)
endfunction()

if(PLUMWICK_PCH)
  pw_pch_holder(core Qt6::Core)
  pw_pch_holder(ui Qt6::Core Qt6::Gui Qt6::Widgets)
  if(PLUMWICK_BUILD_TESTS)
    pw_pch_holder(test pw_qttest)
  endif()
endif()

# pw_use_pch(KIND target...): the targets reuse the KIND header set. Each
# .cpp includes the moc output of its own header, so AUTOMOC's collected file
# is empty and compiles faster without loading the headers.
function(pw_use_pch kind)
  if(PLUMWICK_PCH)
    foreach(target ${ARGN})
      target_precompile_headers(${target} REUSE_FROM pw_pch_${kind})
      set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                                  TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
  endif()
endfunction()
