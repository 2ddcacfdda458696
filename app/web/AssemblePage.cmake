# Puts the page together. The program and the icons get a piece of their content hash in
# their names (served as never changing); the shell, the manifest and the service worker keep
# theirs and name the hashed ones. The service worker's version is a hash of every file, so
# any change in a build makes a new cache. Each text file gets a gzip and a brotli copy
# beside it for scripts/serve-web.sh. Run by the web-page target:
#   cmake -DSOURCE=app/web -DBUILT=<folder of shopfloor.js> -DICONS=<folder> -DPAGE=<out>
#         -P AssemblePage.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${PAGE})
set(kept)

# Copies `file` into the page as <stem>.<hash>.<ext>; sets `var` to the new name.
function(hashed_copy file var)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "page: ${file} is missing")
  endif()
  file(SHA256 ${file} hash)
  string(SUBSTRING ${hash} 0 10 hash)
  get_filename_component(name ${file} NAME)
  string(REGEX REPLACE "^(.*)\\.([^.]+)$" "\\1.${hash}.\\2" name ${name})
  file(COPY_FILE ${file} ${PAGE}/${name} ONLY_IF_DIFFERENT)
  set(${var} ${name} PARENT_SCOPE)
  set(kept ${kept} ${name} PARENT_SCOPE)
endfunction()

hashed_copy(${BUILT}/shopfloor.js JS_FILE)
hashed_copy(${BUILT}/shopfloor.wasm WASM_FILE)
hashed_copy(${ICONS}/icon-192.png ICON_192)
hashed_copy(${ICONS}/icon-512.png ICON_512)
hashed_copy(${ICONS}/icon-maskable-192.png ICON_MASKABLE_192)
hashed_copy(${ICONS}/icon-maskable-512.png ICON_MASKABLE_512)
hashed_copy(${ICONS}/apple-touch-icon.png APPLE_ICON)
file(SIZE ${BUILT}/shopfloor.wasm WASM_BYTES)

configure_file(${SOURCE}/index.html ${PAGE}/index.html @ONLY)
configure_file(${SOURCE}/manifest.webmanifest ${PAGE}/manifest.webmanifest @ONLY)
list(APPEND kept index.html manifest.webmanifest)

# The service worker keeps what a start needs (the tab's icon too); the larger icons are
# only read when the app is installed, online.
set(all "")
set(files "")
foreach(name ${kept})
  file(SHA256 ${PAGE}/${name} hash)
  string(APPEND all ${hash})
  if(NOT name MATCHES "^(icon-512|icon-maskable|apple-touch-icon)")
    list(APPEND files "\"${name}\"")
  endif()
endforeach()
string(SHA256 PAGE_VERSION "${all}")
string(SUBSTRING ${PAGE_VERSION} 0 12 PAGE_VERSION)
list(JOIN files ", " PAGE_FILES)
configure_file(${SOURCE}/sw.js ${PAGE}/sw.js @ONLY)
list(APPEND kept sw.js)

# Compressed copies of the text files, made again only when their file is newer.
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
foreach(name ${kept})
  if(name MATCHES "\\.png$")
    continue()  # already compressed
  endif()
  set(file ${PAGE}/${name})
  if(NOT EXISTS ${file}.gz OR ${file} IS_NEWER_THAN ${file}.gz)
    execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
  endif()
  list(APPEND kept ${name}.gz)
  if(BROTLI)
    if(NOT EXISTS ${file}.br OR ${file} IS_NEWER_THAN ${file}.br)
      execute_process(COMMAND ${BROTLI} -q 11 -f -o ${file}.br ${file} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    list(APPEND kept ${name}.br)
  endif()
endforeach()
if(NOT BROTLI)
  message(STATUS "page: no brotli (Debian's brotli package); gzip copies only")
endif()

# What earlier builds left: older hashed names, the data file of old.
file(GLOB present RELATIVE ${PAGE} ${PAGE}/*)
foreach(name ${present})
  if(NOT IS_DIRECTORY ${PAGE}/${name} AND NOT name IN_LIST kept)
    file(REMOVE ${PAGE}/${name})
  endif()
endforeach()
