# add_gauge_module(NAME source...)
#
# Builds one gauge module: a shared library NAME.gau (a 32-bit DLL when cross-building for
# Windows) that exports exactly ImportTable and Linkage. Everything else is hidden and bound inside
# the module (-Bsymbolic), so two modules compiled from the same sources each keep their own
# statics.
function(add_gauge_module name)
  add_library(${name} MODULE ${ARGN} ${GAUGE_FRAMEWORK_DIR}/module_contract.cpp)
  target_link_libraries(${name} PRIVATE gauge_support)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".gau"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${GAUGE_OUTPUT_DIR}
    LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/gauge_exports.map)
  if(WIN32)
    # A DLL exports what is marked dllexport (ImportTable and Linkage) and binds the rest inside;
    # it carries its own runtime so the simulator needs nothing else.
    target_link_options(${name} PRIVATE -static-libgcc -static-libstdc++ -static)
    target_link_libraries(${name} PRIVATE user32)
  else()
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${CMAKE_SOURCE_DIR}/cmake/gauge_exports.map -Wl,-Bsymbolic)
  endif()
  set_property(GLOBAL APPEND PROPERTY GAUGE_MODULES ${name})
endfunction()
