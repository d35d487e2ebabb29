# The private CUPS scheduler for tests that print: started once before the first test named
# tst_<area>_cups, stopped after the last one whatever their outcome (see start.sh). Those
# tests get CUPS_SERVER (its socket), ZORBEL_CUPS_OUTPUT (the folder its PDFs appear in) and
# ZORBEL_CUPS_ERROR_LOG (the scheduler's error log), and run one at a time, so the next new
# PDF there is the running test's own.
#
# The print filters run as user lp, who must reach every folder of the scheduler: a checkout
# under /root (mode 0700) is out of lp's reach, so the folders lie under /tmp instead, one per
# build folder, with a short socket path whatever the build folder's depth. stop.sh removes
# them. The logs stay in the build folder (the scheduler writes them as root), for reading
# after a failed run.

string(MD5 zorbel_cups_hash "${CMAKE_BINARY_DIR}")
string(SUBSTRING "${zorbel_cups_hash}" 0 12 zorbel_cups_hash)
set(zorbel_cups_dir /tmp/zorbel-cups-${zorbel_cups_hash})
set(zorbel_cups_logs ${CMAKE_BINARY_DIR}/cups-logs)

add_test(NAME cups_scheduler_start COMMAND ${CMAKE_CURRENT_LIST_DIR}/start.sh ${zorbel_cups_dir} ${zorbel_cups_logs})
set_tests_properties(cups_scheduler_start PROPERTIES FIXTURES_SETUP zorbel_cups TIMEOUT 120 LABELS "cups;root")
add_test(NAME cups_scheduler_stop COMMAND ${CMAKE_CURRENT_LIST_DIR}/stop.sh ${zorbel_cups_dir})
set_tests_properties(cups_scheduler_stop PROPERTIES FIXTURES_CLEANUP zorbel_cups TIMEOUT 60 LABELS "cups;root")

foreach(source IN LISTS test_sources)
  get_filename_component(name ${source} NAME_WE)
  if(name MATCHES "_cups$")
    set_tests_properties(${name} PROPERTIES
      FIXTURES_REQUIRED zorbel_cups
      RESOURCE_LOCK zorbel_cups_output
      ENVIRONMENT_MODIFICATION
        "CUPS_SERVER=set:${zorbel_cups_dir}/cups.sock;ZORBEL_CUPS_OUTPUT=set:${zorbel_cups_dir}/pdf;ZORBEL_CUPS_ERROR_LOG=set:${zorbel_cups_logs}/error_log;PRINTER=unset:;LPDEST=unset:")
  endif()
endforeach()
