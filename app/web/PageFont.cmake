# The page's font: the game's font cut to the glyphs the renderer bakes (page-glyphs.txt) by
# pyftsubset (python3-fonttools), without hinting or layout tables, which the renderer does
# not read; the copyright and licence names stay. 709 KB become about 19 KB.
#   shopfloor_page_font(<source .ttf> <output .ttf>)
find_program(PYFTSUBSET pyftsubset)
set(PAGE_GLYPHS ${CMAKE_CURRENT_LIST_DIR}/page-glyphs.txt)
function(shopfloor_page_font source output)
  if(NOT PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset is missing (python3-fonttools): scripts/install-deps.sh test")
  endif()
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${PYFTSUBSET} ${source} --unicodes-file=${PAGE_GLYPHS} --no-hinting
            --layout-features= --drop-tables+=GPOS,GSUB,kern,GDEF
            --name-IDs=0,1,2,3,4,5,6,13,14 --output-file=${output}
    DEPENDS ${source} ${PAGE_GLYPHS}
    COMMENT "Cutting the page's font to the game's glyphs")
endfunction()
