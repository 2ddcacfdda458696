# Puts the page together: the built program and its data file beside the shell, whose loading
# bar is told their sizes. Run by the web-page target:
#   cmake -DSOURCE=app/web -DBUILT=<folder of shopfloor.js> -DPAGE=<out> -P AssemblePage.cmake
file(MAKE_DIRECTORY ${PAGE})
foreach(name shopfloor.js shopfloor.wasm shopfloor.data)
  if(NOT EXISTS ${BUILT}/${name})
    message(FATAL_ERROR "page: ${BUILT}/${name} is missing")
  endif()
  file(COPY_FILE ${BUILT}/${name} ${PAGE}/${name} ONLY_IF_DIFFERENT)
endforeach()
file(SIZE ${BUILT}/shopfloor.wasm WASM_BYTES)
file(SIZE ${BUILT}/shopfloor.data DATA_BYTES)
configure_file(${SOURCE}/index.html ${PAGE}/index.html @ONLY)
