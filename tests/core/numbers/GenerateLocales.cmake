# Compiles the locales named in LOCALES (such as de_DE.UTF-8) from the system's
# locale sources into LOCALE_DIR, to be found there through LOCPATH. A machine
# need not have them installed: only the locale sources (Debian's `locales`).
file(MAKE_DIRECTORY ${LOCALE_DIR})
foreach(locale IN LISTS LOCALES)
  string(REGEX MATCH "^([^.]+)\\.(.+)$" parts "${locale}")
  if(NOT parts)
    message(FATAL_ERROR "'${locale}' is no locale name of the form language_COUNTRY.charset")
  endif()
  execute_process(
    COMMAND localedef -i ${CMAKE_MATCH_1} -f ${CMAKE_MATCH_2} ${LOCALE_DIR}/${locale}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS ${LOCALE_DIR}/${locale}/LC_NUMERIC)
    message(FATAL_ERROR "localedef could not make ${locale} (exit ${result}); "
                        "it needs the locale sources of Debian's package `locales`")
  endif()
endforeach()
