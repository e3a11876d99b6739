# What every library of the reusable fader is: shared, exporting only what its headers declare
# (an export header <fader/NAME_export.h>), with a versioned SONAME, its public headers in
# include/, a name in the package (RateLimitedFader::COMPONENT) that the tree uses too, and
# headers that build where Qt's keywords are switched off.
include(GenerateExportHeader)

function(fader_library target name component)
    generate_export_header(${target} BASE_NAME fader_${name}
        EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/fader/${name}_export.h)
    target_include_directories(${target}
        PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
               $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include> $<INSTALL_INTERFACE:include>)
    target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:project_warnings>)
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${component}
                                               OUTPUT_NAME RateLimitedFader${component}
                                               VERSION ${PROJECT_VERSION} SOVERSION 0
                                               CXX_VISIBILITY_PRESET hidden
                                               VISIBILITY_INLINES_HIDDEN ON)
    add_library(RateLimitedFader::${component} ALIAS ${target})
endfunction()
