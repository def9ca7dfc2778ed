# Every fuzz target in fuzz/ has its test in this run: compares the targets
# in the source tree now with the fuzz tests ctest knows in the build.
# Run with -DSOURCE_DIR=<tree> -DBUILD_DIR=<build> -DCTEST=<ctest>.
cmake_minimum_required(VERSION 3.20)
file(GLOB sources ${SOURCE_DIR}/fuzz/*_fuzz.cpp)
set(present)
foreach(src ${sources})
  get_filename_component(name ${src} NAME_WE)
  list(APPEND present ${name})
endforeach()

execute_process(COMMAND ${CTEST} -N -R "^fuzz\\." WORKING_DIRECTORY ${BUILD_DIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD_DIR}:\n${listing}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: fuzz\\.[A-Za-z0-9_]+" lines "${listing}")
set(registered)
foreach(line ${lines})
  string(REGEX REPLACE ".*: fuzz\\." "" name "${line}")
  if(NOT name STREQUAL "registered")
    list(APPEND registered ${name})
  endif()
endforeach()

list(SORT present)
list(SORT registered)
set(missing ${present})
set(gone ${registered})
if(registered)
  list(REMOVE_ITEM missing ${registered})
endif()
if(present)
  list(REMOVE_ITEM gone ${present})
endif()
if(missing OR gone OR NOT present)
  message(FATAL_ERROR "Fuzz targets in fuzz/: ${present}\n"
                      "Fuzz tests in this build: ${registered}\n"
                      "Without a test: ${missing}; a test without a target: ${gone}.\n"
                      "Configure the build again (cmake -S . -B <build>) so that every target gets its test.")
endif()
list(LENGTH present n)
message("Each of the ${n} fuzz targets has its test: ${present}")
