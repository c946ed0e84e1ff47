# Writes OUTPUT, a C++ source that holds every file below DATA_DIR as {relative path, bytes}, for the
# declarations of src/app/default_files.h. Run as: cmake -DDATA_DIR=... -DOUTPUT=... -P embed_files.cmake
if(NOT DATA_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "embed_files.cmake needs DATA_DIR and OUTPUT")
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
list(SORT files)

set(arrays "")
set(entries "")
set(index 0)
string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 32 line_pattern)
foreach(name IN LISTS files)
  file(READ ${DATA_DIR}/${name} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # Every byte as its own \x escape, so no escape can run into the next byte; 32 bytes per line.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "(${line_pattern})" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND arrays "// ${name}\nconst char kFile${index}[] =\n    \"${escaped}\";\n\n")
  string(APPEND entries "    {\"${name}\", std::string_view(kFile${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated from data/ by cmake/embed_files.cmake; edit the files in data/ instead.
#include \"app/default_files.h\"

namespace tavrik {
namespace {

${arrays}const Default_file kDefault_files[] = {
${entries}};

}  // namespace

std::span<const Default_file> Default_files() { return kDefault_files; }

}  // namespace tavrik
")

# An unchanged source keeps its time stamp, so nothing is rebuilt for nothing.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old_content)
  if(old_content STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
