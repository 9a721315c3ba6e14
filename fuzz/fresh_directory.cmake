# cmake -DDIRECTORY=path -P fresh_directory.cmake: removes the folder and makes it anew,
# empty, so that each run of a fuzz test starts from the corpus in the repository only.
if(NOT DIRECTORY)
  message(FATAL_ERROR "DIRECTORY is not set")
endif()
file(REMOVE_RECURSE "${DIRECTORY}")
file(MAKE_DIRECTORY "${DIRECTORY}")
