# Writes the service worker for one build: sw.js from sw.js.in, with the list of
# files it keeps and a build id made from their contents.
#
#   cmake -DDIR=<build folder> -DTEMPLATE=<sw.js.in> -DFILES=a,b,c -P MakeServiceWorker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(hashes "")
set(quoted "")
foreach(file IN LISTS FILES)
  file(SHA256 "${DIR}/${file}" hash)
  string(APPEND hashes "${hash}")
  if(quoted)
    string(APPEND quoted ", ")
  endif()
  string(APPEND quoted "'${file}'")
endforeach()
string(SHA256 id "${hashes}")
string(SUBSTRING "${id}" 0 16 ORBISK_BUILD_ID)
set(ORBISK_CACHED_FILES "${quoted}")
configure_file("${TEMPLATE}" "${DIR}/sw.js" @ONLY)
