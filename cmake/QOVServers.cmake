# Every server address of the program is configuration: the build's defaults are these cache
# variables, handed to the code through one generated header (a change rebuilds one file, not
# every object), and the environment overrides them when the program starts:
#   QOV_SERVER_URL, QOV_SERVER_URL_TEST, QOV_SERVER_URL_DEVELOP  the API base URLs
#   QOV_DOH_ENDPOINTS                                            DNS-over-HTTPS endpoints, comma list
#   QOV_IM_URL                                                   the IM push channel (ws/wss URL)
#   QOV_SMS_SIGN_KEY                                             the SMS-code request's signing key
# The defaults below are placeholders; a release build sets its own with -D.
set(QOV_SERVER_URL_ONLINE "https://api.qovstudio.example" CACHE STRING
    "API base URL of the production server (scheme and host, no path)")
set(QOV_SERVER_URL_TEST "https://api-test.qovstudio.example" CACHE STRING
    "API base URL of the test server (scheme and host, no path)")
set(QOV_SERVER_URL_DEVELOP "https://api-dev.qovstudio.example" CACHE STRING
    "API base URL of the development server (scheme and host, no path)")
set(QOV_DOH_ENDPOINTS "https://dns.qovstudio.example/resolve,https://192.0.2.53/dns-query"
    CACHE STRING "The two DNS-over-HTTPS endpoints (JSON form), comma-separated")
set(QOV_IM_URL "wss://im.qovstudio.example/im/ws" CACHE STRING
    "IM push channel URL (wss, host, path)")
set(QOV_PLAIN_DNS_SERVERS "192.0.2.53,198.51.100.53" CACHE STRING
    "The two plain DNS server addresses, comma-separated")
# The server checks the SMS-code request against this key; the default is the stand-in's.
set(QOV_SMS_SIGN_KEY "standin-sms-sign-key-4c1f" CACHE STRING
    "HMAC key of the SMS-code request, shared with the API server")

# The values land in C++ string literals: allow only what URLs and address lists need.
foreach(_qov_var QOV_SERVER_URL_ONLINE QOV_SERVER_URL_TEST QOV_SERVER_URL_DEVELOP
                 QOV_DOH_ENDPOINTS QOV_PLAIN_DNS_SERVERS QOV_IM_URL QOV_SMS_SIGN_KEY)
  if(NOT "${${_qov_var}}" MATCHES "^[-A-Za-z0-9:/?&=._~,%+]+$")
    message(FATAL_ERROR "${_qov_var} holds characters no server address needs: \"${${_qov_var}}\"")
  endif()
endforeach()
foreach(_qov_var QOV_SERVER_URL_ONLINE QOV_SERVER_URL_TEST QOV_SERVER_URL_DEVELOP)
  if(NOT "${${_qov_var}}" MATCHES "^https://[^/]+$")
    message(FATAL_ERROR "${_qov_var} must be https:// and a host, without a path: \"${${_qov_var}}\"")
  endif()
endforeach()

set(QOV_SERVERS_HEADER_DIR "${CMAKE_BINARY_DIR}/generated/servers")
file(CONFIGURE OUTPUT "${QOV_SERVERS_HEADER_DIR}/QOVServersConfig.h" CONTENT [=[
// Generated from cmake/QOVServers.cmake; do not edit.
#pragma once
#define QOV_SERVER_URL_ONLINE_DEFAULT "@QOV_SERVER_URL_ONLINE@"
#define QOV_SERVER_URL_TEST_DEFAULT "@QOV_SERVER_URL_TEST@"
#define QOV_SERVER_URL_DEVELOP_DEFAULT "@QOV_SERVER_URL_DEVELOP@"
#define QOV_DOH_ENDPOINTS_DEFAULT "@QOV_DOH_ENDPOINTS@"
#define QOV_PLAIN_DNS_SERVERS_DEFAULT "@QOV_PLAIN_DNS_SERVERS@"
#define QOV_IM_URL_DEFAULT "@QOV_IM_URL@"
#define QOV_SMS_SIGN_KEY_DEFAULT "@QOV_SMS_SIGN_KEY@"
]=] @ONLY)

# Only the one reader sees the folder, so the other objects' command lines stay the same in
# every build folder (ccache).
set_source_files_properties("${CMAKE_SOURCE_DIR}/source/Base/Core/Network/ServerEndpoints.cpp"
  DIRECTORY "${CMAKE_SOURCE_DIR}/source"
  PROPERTIES INCLUDE_DIRECTORIES "${QOV_SERVERS_HEADER_DIR}")
