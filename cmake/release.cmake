# SPDX-License-Identifier: MIT
# Reads the newest entry of packaging/changelog: its version must be project()'s, and its date
# becomes VELKRIN_RELEASE_DATE (YYYY-MM-DD) and VELKRIN_RELEASE_EPOCH (seconds since 1970, the
# SOURCE_DATE_EPOCH a reproducible package is stamped with).

set(_changelog ${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_changelog})

file(STRINGS ${_changelog} _head LIMIT_COUNT 1)
if(NOT _head MATCHES "^${PROJECT_NAME} \\(([^)]+)\\)")
    message(FATAL_ERROR "packaging/changelog does not start with an entry for ${PROJECT_NAME}: ${_head}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog's newest entry is version ${CMAKE_MATCH_1}, but project() says "
                        "${PROJECT_VERSION}; give both the same version")
endif()

# The entry's trailer line: " -- name <address>  Tue, 22 Dec 2026 08:00:00 +0000".
file(STRINGS ${_changelog} _trailer REGEX "^ -- " LIMIT_COUNT 1)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT _trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "packaging/changelog's newest entry has no date in the changelog's form: ${_trailer}")
endif()
set(_day ${CMAKE_MATCH_1})
list(FIND _months ${CMAKE_MATCH_2} _month)
set(_year ${CMAKE_MATCH_3})
if(_month LESS 0)
    message(FATAL_ERROR "packaging/changelog's newest entry names no month: ${_trailer}")
endif()
math(EXPR _month "${_month} + 1")
math(EXPR _offset "${CMAKE_MATCH_7}1 * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
math(EXPR _clock "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")

# Days from 1970-01-01 to a date of the proleptic Gregorian calendar, counted in eras of 400
# years that start on 1 March (after H. Hinnant's days_from_civil).
set(_y ${_year})
if(_month LESS_EQUAL 2)
    math(EXPR _y "${_y} - 1")
    math(EXPR _shifted "${_month} + 9")
else()
    math(EXPR _shifted "${_month} - 3")
endif()
math(EXPR _era "${_y} / 400")
math(EXPR _yoe "${_y} - ${_era} * 400")
math(EXPR _doy "(153 * ${_shifted} + 2) / 5 + ${_day} - 1")
math(EXPR _doe "${_yoe} * 365 + ${_yoe} / 4 - ${_yoe} / 100 + ${_doy}")
math(EXPR VELKRIN_RELEASE_EPOCH "(${_era} * 146097 + ${_doe} - 719468) * 86400 + ${_clock} - ${_offset}")

string(LENGTH "${_day}" _length)
if(_length EQUAL 1)
    set(_day 0${_day})
endif()
if(_month LESS 10)
    set(_month 0${_month})
endif()
set(VELKRIN_RELEASE_DATE ${_year}-${_month}-${_day})
