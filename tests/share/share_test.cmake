# The data folder on a school server: share_test runs inside scripts/smb-share, which starts a
# private Samba server and two smbnetfs mounts ("two PCs") in a mount namespace of their own.
# It needs root and the packages of the `test` group; elsewhere the script says so in one line
# and CTest counts the test as skipped.
add_executable(share_test ${CMAKE_CURRENT_LIST_DIR}/share_test.cpp)
target_link_libraries(share_test PRIVATE test_support)
target_compile_definitions(share_test PRIVATE
  ZORBEL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
  ZORBEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_test(NAME share_smb COMMAND ${CMAKE_SOURCE_DIR}/scripts/smb-share $<TARGET_FILE:share_test>)
set_tests_properties(share_smb PROPERTIES
  SKIP_RETURN_CODE 77
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;XDG_RUNTIME_DIR=${zorbel_test_runtime_dir}"
  LABELS "share;root"
  TIMEOUT 300)
