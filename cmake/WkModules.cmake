# wk_module(NAME [DEPS lib...] [UI_DEPS lib...] [WIDGETS])
#   wk_NAME     every source of src/NAME outside folders named "ui"; links DEPS only,
#               so logic that reaches for a widget does not compile.
#   wk_NAME_ui  every source below a folder "ui" of src/NAME (if any); links wk_NAME,
#               Qt Widgets and UI_DEPS.
#   WIDGETS     the whole folder is user interface: wk_NAME links Qt Widgets too.
# A folder without sources still yields wk_NAME, so later folders can depend on it.
set(WK_ALL_MODULES "")
function(wk_module name)
  cmake_parse_arguments(M "WIDGETS" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB_RECURSE alle CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp
    ${CMAKE_SOURCE_DIR}/src/${name}/*.h
    ${CMAKE_SOURCE_DIR}/src/${name}/*.ui
    ${CMAKE_SOURCE_DIR}/src/${name}/*.qrc)
  set(logik "")
  set(oberflaeche "")
  foreach(f ${alle})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src/${name} ${f})
    if(rel MATCHES "(^|/)ui/")
      list(APPEND oberflaeche ${f})
    else()
      list(APPEND logik ${f})
    endif()
  endforeach()
  set(deps ${M_DEPS})
  if(M_WIDGETS)
    list(APPEND deps Qt6::Widgets)
  endif()
  set(module wk_${name})
  if(logik)
    add_library(wk_${name} STATIC ${logik})
    target_include_directories(wk_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(wk_${name} PUBLIC Qt6::Core ${deps})
  else()
    add_library(wk_${name} INTERFACE)
    target_include_directories(wk_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(wk_${name} INTERFACE Qt6::Core ${deps})
  endif()
  set(alle_module ${WK_ALL_MODULES} wk_${name})
  if(oberflaeche)
    add_library(wk_${name}_ui STATIC ${oberflaeche})
    target_link_libraries(wk_${name}_ui PUBLIC wk_${name} Qt6::Widgets ${M_UI_DEPS})
    list(APPEND alle_module wk_${name}_ui)
    set(module wk_${name}_ui)
  endif()
  set(WK_ALL_MODULES ${alle_module} PARENT_SCOPE)
  # What the tests of this folder link: the user-interface part when there is one.
  set(WK_TEST_LINK_${name} ${module} PARENT_SCOPE)
endfunction()

# wk_test_folder(NAME): one test program from every test source in tests/NAME.
function(wk_test_folder name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp
    ${CMAKE_SOURCE_DIR}/tests/${name}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE wk_test_support ${WK_TEST_LINK_${name}})
  add_dependencies(test_${name} template_db program_resources)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 30)
endfunction()
