# Runs zeltor-artgen into OUTPUT and fails unless every file equals the one committed in ASSETS.
file(REMOVE_RECURSE ${OUTPUT})
execute_process(COMMAND ${ARTGEN} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "zeltor-artgen failed: ${status}")
endif()

set(different "")
foreach(name starfield.bmp ship.bmp enemy.bmp shipbom.bmp enemybom.bmp beem.bmp zeltor.ico)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name} ${ASSETS}/${name}
                    RESULT_VARIABLE same)
    if(NOT same EQUAL 0)
        list(APPEND different ${name})
    endif()
endforeach()

# A file the generator writes but nobody committed is a difference too.
file(GLOB written RELATIVE ${OUTPUT} ${OUTPUT}/*)
list(LENGTH written count)
if(NOT count EQUAL 7)
    list(APPEND different "the generator wrote ${count} files instead of 7")
endif()

if(different)
    message(FATAL_ERROR "regenerated art differs from assets/: ${different}\n"
                        "rerun zeltor-artgen into assets/ and commit the result")
endif()
