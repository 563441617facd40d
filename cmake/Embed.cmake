# embed_text(<target> <file>) lets the target's sources #include "<file name>.embedded" to get the file as a string
# literal.

function(embed_text target file)
    cmake_path(GET file FILENAME name)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/embedded)
    file(READ ${file} text)
    file(CONFIGURE OUTPUT ${folder}/${name}.embedded CONTENT "R\"embedded(@text@)embedded\"\n" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    target_include_directories(${target} PRIVATE ${folder})
endfunction()
