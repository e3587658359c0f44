# The cases of a gtest program: each a CTest test of its own, or in the Windows build the
# whole program as one test under wine (cmake/Wine.cmake), named NAME. The arguments after
# NAME go to gtest_discover_tests.
include(GoogleTest)
function(bh_gtest target name)
  if(CMAKE_CROSSCOMPILING)
    bh_wine_gtest(${name} ${target})
  else()
    gtest_discover_tests(${target} ${ARGN})
  endif()
endfunction()
