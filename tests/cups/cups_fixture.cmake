# The private CUPS scheduler for tests that print: started once before the first test named
# tst_<area>_cups, stopped after the last one whatever their outcome (see start.sh). Those
# tests get CUPS_SERVER (its socket) and ZORBEL_CUPS_OUTPUT (the folder its PDFs appear in),
# and run one at a time, so the next new PDF there is the running test's own.

set(zorbel_cups_dir ${CMAKE_BINARY_DIR}/cups-private)
# A Unix socket path must stay short; a deep build folder uses one under /tmp instead.
string(LENGTH "${zorbel_cups_dir}/cups.sock" zorbel_cups_socket_length)
if(zorbel_cups_socket_length GREATER 100)
  string(MD5 zorbel_cups_hash "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${zorbel_cups_hash}" 0 12 zorbel_cups_hash)
  set(zorbel_cups_dir /tmp/zorbel-cups-${zorbel_cups_hash})
endif()

add_test(NAME cups_scheduler_start COMMAND ${CMAKE_CURRENT_LIST_DIR}/start.sh ${zorbel_cups_dir})
set_tests_properties(cups_scheduler_start PROPERTIES FIXTURES_SETUP zorbel_cups TIMEOUT 120)
add_test(NAME cups_scheduler_stop COMMAND ${CMAKE_CURRENT_LIST_DIR}/stop.sh ${zorbel_cups_dir})
set_tests_properties(cups_scheduler_stop PROPERTIES FIXTURES_CLEANUP zorbel_cups TIMEOUT 60)

foreach(source IN LISTS test_sources)
  get_filename_component(name ${source} NAME_WE)
  if(name MATCHES "_cups$")
    set_tests_properties(${name} PROPERTIES
      FIXTURES_REQUIRED zorbel_cups
      RESOURCE_LOCK zorbel_cups_output
      ENVIRONMENT_MODIFICATION
        "CUPS_SERVER=set:${zorbel_cups_dir}/cups.sock;ZORBEL_CUPS_OUTPUT=set:${zorbel_cups_dir}/pdf;PRINTER=unset:;LPDEST=unset:")
  endif()
endforeach()
