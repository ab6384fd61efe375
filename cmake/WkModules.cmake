# wk_module(NAME DEPS...): a static library wk_NAME from every source in src/NAME.
# A folder without sources yet still yields a target, so later folders can depend on it.
set(WK_ALL_MODULES "")
function(wk_module name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp
    ${CMAKE_SOURCE_DIR}/src/${name}/*.h
    ${CMAKE_SOURCE_DIR}/src/${name}/*.ui
    ${CMAKE_SOURCE_DIR}/src/${name}/*.qrc)
  if(srcs)
    add_library(wk_${name} STATIC ${srcs})
    target_include_directories(wk_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(wk_${name} PUBLIC ${ARGN}
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Xml Qt6::Network Qt6::PrintSupport Qt6::Charts Qt6::Svg
      PkgConfig::LIBZIP)
  else()
    add_library(wk_${name} INTERFACE)
    target_include_directories(wk_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(wk_${name} INTERFACE ${ARGN})
  endif()
  set(WK_ALL_MODULES ${WK_ALL_MODULES} wk_${name} PARENT_SCOPE)
endfunction()

# wk_test_folder(NAME): one test program from every test source in tests/NAME.
function(wk_test_folder name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/${name}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE wk_test_support wk_${name})
  add_dependencies(test_${name} template_db program_resources)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 30)
endfunction()
