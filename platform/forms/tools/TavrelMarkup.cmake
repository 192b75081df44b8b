set(TAVREL_XAMLC "" CACHE FILEPATH "xamlc of a host build, used when cross-compiling")

# tavrel_add_markup(target PageOne.xaml): generates PageOne.xaml.h (embedded markup, handler
# table, registration) for the target; the page's .cpp includes "PageOne.xaml.h" once.
function(tavrel_add_markup target markup)
    get_filename_component(source ${markup} ABSOLUTE)
    get_filename_component(name ${markup} NAME)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/markup/${target})
    set(header ${folder}/${name}.h)
    if(CMAKE_CROSSCOMPILING)
        if(NOT TAVREL_XAMLC)
            message(FATAL_ERROR "cross-compiling ${target}: set TAVREL_XAMLC to the xamlc of a host build")
        endif()
        set(tool ${TAVREL_XAMLC})
        set(toolDependency ${TAVREL_XAMLC})
    else()
        set(tool $<TARGET_FILE:xamlc>)
        set(toolDependency xamlc)
    endif()
    add_custom_command(
        OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${tool} ${source} ${header}
        DEPENDS ${source} ${toolDependency}
        COMMENT "xamlc ${name}"
        VERBATIM)
    target_sources(${target} PRIVATE ${header})
    target_include_directories(${target} PRIVATE ${folder})
endfunction()
